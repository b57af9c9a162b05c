/*
 * Composes the two sidebars as HTML text: OverviewSidebar for pages about the whole project,
 * ModuleSidebar for a declaration's page. Both are put together from the same small helpers, which
 * join finished HTML, so names must be escaped, by Markup::Text or EscapeHtmlText, before they get
 * there. OverviewSidebar needs just the facts and the layout and so works before a SiteContext
 * exists; ModuleSidebar reads the groups the context holds.
 */
#include "export/site/site_sidebar.h"

#include "html/markup.h"
#include "platform/platform.h"

namespace scrivel {

namespace {

const std::string_view kNl = platform::kLineEnd;

// A link whose fragment is added after the path is escaped, which would
// take its "#".
std::string LinkTo(std::string_view from, std::string_view to, std::string_view fragment,
                   const Markup& shown, std::string_view attributes = {}) {
  // Works on the text Link gives: the first quote followed by a closing bracket ends the address,
  // as long as href is the last attribute, and position 2 is just past the tag's name. With
  // fragment "s", an href of x.html becomes x.html#s. If Link wrote its tag otherwise, find could
  // return npos and insert would throw.
  std::string link = Link(SiteLayout::Relative(from, to), shown).Html();
  if (!fragment.empty()) link.insert(link.find("\">"), "#" + std::string(fragment));
  if (!attributes.empty()) link.insert(2, " " + std::string(attributes));
  return link;
}

// Takes html as it stands; the caller has escaped it.
std::string Head(std::string_view html) {
  return "<p class=\"side-head\">" + std::string(html) + "</p>" + std::string(kNl);
}

void Item(std::string& side, std::string_view html) {
  side += "<li>";
  side += html;
  side += "</li>";
  side += kNl;
}

}  // namespace

std::string OverviewSidebar(const SiteFacts& facts, const SiteLayout& layout, std::string_view from,
                            bool helpViewer) {
  // An empty fragment makes LinkTo name the page alone.
  const std::string_view list = helpViewer ? std::string_view() : kHomeModulesId;
  std::string side;
  side += Head(LinkTo(from, kSiteHome, list, Markup::Text("Modules")));
  side += "<ul>";
  side += kNl;
  const auto& modules = facts.ModulesByName();
  // The bound itself still counts as short: 200 modules are listed by name, 201 become the single
  // link "All 201 modules".
  if (modules.size() <= kSidebarLinks) {
    for (const ModuleFacts* module : modules) {
      Item(side, LinkTo(from, layout.ModulePath(module->name), {}, Markup::Text(module->name)));
    }
  } else {
    Item(side, LinkTo(from, kSiteHome, list,
                      Markup::Text("All " + std::to_string(modules.size()) + " modules")));
  }
  Item(side, LinkTo(from, kSiteTopLevel, {}, Markup::Text("Top level")));
  side += "</ul>";
  side += kNl;
  // Composed apart, so that the heading and its list are left out when no kind has an index page.
  std::string indexes;
  for (const KindTraits& traits : kKinds) {
    if (!facts.HasIndexPage(traits.kind)) continue;
    Item(indexes, LinkTo(from, SiteLayout::IndexPath(traits.kind), {},
                         Markup::Text(SiteLayout::KindHeading(traits.kind))) +
                      " <span class=\"side-count\">" +
                      std::to_string(facts.IndexCount(traits.kind)) + "</span>");
  }
  if (!indexes.empty()) {
    side += Head("Indexes");
    side += "<ul>";
    side += kNl;
    side += indexes;
    side += "</ul>";
    side += kNl;
  }
  return side;
}

std::string ModuleSidebar(const SiteContext& site, RecordRef current, std::string_view from) {
  const std::string module = site.records.ModuleOf(current);
  const std::string modulePath = site.layout.ModulePath(module);
  const KindGroups& groups = site.GroupsOf(module);
  // Counts across all kinds, public and private alike, since the bound is on the length of the
  // whole sidebar.
  std::size_t count = 0;
  for (const auto& refs : groups) count += refs.size();
  std::string side =
      Head(LinkTo(from, modulePath, {},
                  Markup::Text(module.empty() ? std::string("Top level") : "Module " + module)));
  const bool whole = count <= kSidebarLinks;
  // The short form has one list around all kinds, opened here and closed after the loop; the whole
  // form opens and closes a list for each kind instead.
  if (!whole) side += "<ul>" + std::string(kNl);
  for (const KindTraits& traits : kKinds) {
    const auto& refs = groups[IndexOf(traits.kind)];
    if (refs.empty()) continue;
    const std::string heading = SiteLayout::KindHeading(traits.kind);
    if (!whole) {
      // The public section where the module has one, as its page lists it first.
      bool anyPublic = false;
      for (const RecordRef ref : refs) anyPublic = anyPublic || site.records.IsPublic(ref);
      const std::string section = SiteLayout::KindSection(traits.kind, module.empty() ? ""
                                                                       : anyPublic    ? "public"
                                                                                      : "private");
      // The declaration itself is not listed in this form, so its kind is marked. It gets no
      // aria-current, as the link leads to the module's page and not to this one.
      const bool here = traits.kind == current.kind;
      // The help compiler resolves a fragment by the page's name alone, which
      // pages of two folders may share: there the module's page itself.
      Item(side, LinkTo(from, modulePath, site.helpViewer ? std::string() : section,
                        Markup::Text(heading), here ? "class=\"current\"" : "") +
                     " <span class=\"side-count\">" + std::to_string(refs.size()) + "</span>");
      continue;
    }
    side += "<p class=\"side-kind\">" + EscapeHtmlText(heading) + "</p>" + std::string(kNl);
    side += "<ul>";
    side += kNl;
    for (const RecordRef ref : refs) {
      // A position is unique within its kind alone, so both must match.
      const bool here = ref.kind == current.kind && ref.position == current.position;
      Item(side, LinkTo(from, site.layout.ItemPath(ref), {},
                        Markup::Text(site.records.DisplayNameOf(ref)),
                        here ? "class=\"current\" aria-current=\"page\"" : ""));
    }
    side += "</ul>";
    side += kNl;
  }
  if (!whole) side += "</ul>" + std::string(kNl);
  return side;
}

}  // namespace scrivel
