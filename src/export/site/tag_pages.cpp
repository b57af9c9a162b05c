/*
 * Builds the text of two listing pages, one of deprecated declarations and one of to-dos, from the
 * tag lists held in the site facts. Both public functions only choose a list, a title and a
 * counted introduction. ListPage then groups the entries by module, turns each into a list item
 * through EntryItem and wraps the result in the site frame. The finished page is returned as a
 * string; nothing is written to disk here.
 */
#include "export/site/tag_pages.h"

#include <unordered_map>
#include <vector>

#include "export/site/markdown.h"
#include "export/site/site_frame.h"
#include "html/markup.h"
#include "platform/platform.h"

namespace scrivel {

namespace {

const std::string_view kNl = platform::kLineEnd;

Markup Line() { return Markup::Raw(std::string(kNl)); }

// Only content is already Markup; name and attributes go into the tag unescaped, so callers pass
// fixed text for them.
Markup Element(std::string_view name, const Markup& content, std::string_view attributes = {}) {
  std::string html = "<" + std::string(name);
  if (!attributes.empty()) html += " " + std::string(attributes);
  html += ">" + content.Html() + "</" + std::string(name) + ">";
  return Markup::Raw(std::move(html));
}

// One entry: its declaration linked, its kind, the line of a to-do inside
// the declaration linked to the source page, then its text.
Markup EntryItem(const SiteContext& site, std::string_view path, const TagEntry& entry) {
  Markup item = Link(SiteLayout::Relative(path, site.layout.ItemPath(entry.ref)),
                     Markup::Text(site.QualifiedName(entry.ref))) +
                Markup::Text(" (" + std::string(TraitsOf(entry.ref.kind).name) + ")");
  // A line of 0 or less adds no source link, and the item goes from the kind straight to the text.
  if (entry.line > 0) {
    item += Markup::Text(", ") +
            SourceLineLink(site, path, FileIndexOf(site.facts.model(), entry.ref), entry.line);
  }
  if (!entry.text.empty()) {
    item += Markup::Raw(WithBuildLineEnds(RenderCommentUtf8(entry.text)));
  }
  return Element("li", item) + Line();
}

std::string ListPage(const SiteContext& site, std::string_view path, std::string_view title,
                     std::string_view intro, const std::vector<TagEntry>& entries) {
  Markup main = Element("h1", Markup::Text(title)) + Line();
  main += Element("p", Markup::Text(intro), "class=\"facts\"") + Line();
  // The map points into entries, which must stay unchanged until the lists are built; each group
  // keeps the order of entries.
  std::unordered_map<std::string, std::vector<const TagEntry*>> byModule;
  for (const TagEntry& entry : entries)
    byModule[site.records.ModuleOf(entry.ref)].push_back(&entry);
  std::vector<std::string> modules;
  for (const ModuleFacts* module : site.facts.ModulesByName()) modules.push_back(module->name);
  // The empty name is the key of top-level entries; added last, it puts their group after the
  // modules. The loop follows this vector because the map has no order of its own.
  modules.push_back(std::string());
  for (const std::string& module : modules) {
    const auto found = byModule.find(module);
    if (found == byModule.end()) continue;
    const Markup heading = module.empty()
                               ? Markup::Text("Top level")
                               : Link(SiteLayout::Relative(path, site.layout.ModulePath(module)),
                                      Markup::Text(module));
    main += Element("h2", heading) + Line();
    Markup list = Markup::Raw("<ul class=\"entries\">") + Line();
    for (const TagEntry* entry : found->second) list += EntryItem(site, path, *entry);
    main += list + Markup::Raw("</ul>") + Line();
  }
  return ComposeSitePage(SiteFrameOf(site.facts, site.layout, path, title, site.helpViewer),
                         Element("main", Line() + main) + Line());
}

// Only 1 takes the singular: 1 gives "1 to-do", 0 gives "0 to-dos".
std::string Count(std::size_t n, std::string_view one, std::string_view many) {
  return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

}  // namespace

std::string DeprecatedPage(const SiteContext& site) {
  const std::vector<TagEntry>& entries = site.facts.Tags().deprecated;
  return ListPage(
      site, kSiteDeprecated, "Deprecated",
      Count(entries.size(), "declaration", "declarations") + " marked deprecated by their authors.",
      entries);
}

std::string TodoPage(const SiteContext& site) {
  const std::vector<TagEntry>& entries = site.facts.Tags().todos;
  return ListPage(site, kSiteTodo, "To do",
                  Count(entries.size(), "to-do", "to-dos") +
                      " in the documentation of declarations and in the comments inside them.",
                  entries);
}

}  // namespace scrivel
