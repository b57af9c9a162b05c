/*
 * Gathers what the site's search can find and composes the page that shows its results. One walk
 * fills two lists: modules, declarations and import functions become items with a path of their
 * own, while fields, enumeration members and methods become members that carry no path and point
 * to their declaration by its index among the items. Both functions read the finished SiteContext
 * and change nothing in it.
 */
#include "export/site/site_search.h"

#include <cstdint>
#include <string>
#include <unordered_set>
#include <utility>

#include "export/comment_text.h"
#include "export/site/site_frame.h"
#include "html/markup.h"
#include "platform/platform.h"
#include "platform/text.h"

namespace scrivel {

namespace {

// The kind a member of a record of kind is found as; null for kinds
// without members.
const char* MemberKind(Kind kind) {
  // The switch names the kinds one by one and has no default, so a compiler that warns of
  // unhandled enumerators points here when a kind is added.
  switch (kind) {
    case Kind::kStructure:
      return "field";
    case Kind::kEnumeration:
      return "enumeration member";
    case Kind::kInterface:
      return "method";
    case Kind::kImport:
      return "import function";
    case Kind::kProcedure:
    case Kind::kConstant:
    case Kind::kLinkedList:
    case Kind::kArray:
    case Kind::kMacro:
    case Kind::kIncludeFile:
    case Kind::kModule:
    case Kind::kPrototype:
    case Kind::kVariable:
    case Kind::kMap:
    case Kind::kDeclare:
      return nullptr;
  }
  return nullptr;
}

}  // namespace

SearchEntries SearchEntriesOf(const SiteContext& site) {
  SearchEntries entries;
  // Shared by the whole walk, so the first import to name a function wins. The module is part of
  // the key: the same name in two modules gives two entries.
  std::unordered_set<std::string> functions;
  for (const ModuleFacts& module : site.records.Modules()) {
    entries.items.push_back({module.name, "", "module", site.layout.ModulePath(module.name),
                             CommentSummary(CommentDocumentation(module.comment))});
  }
  for (const KindTraits& traits : kKinds) {
    for (const std::uint32_t position : site.facts.catalog().Order(traits.kind)) {
      const RecordRef ref{traits.kind, position};
      // Without a page there is nothing to link, so the members are passed over too.
      if (!site.facts.HasPage(ref)) continue;
      // Taken before the push, so it is the index the declaration is about to get: after three
      // modules the first declaration has parent 3. Items must not be reordered or removed
      // afterwards, or members would point to the wrong declaration.
      const std::size_t parent = entries.items.size();
      entries.items.push_back({site.records.DisplayNameOf(ref), site.records.ModuleOf(ref),
                               traits.name, site.layout.ItemPath(ref), site.SummaryOf(ref)});
      const char* const memberKind = MemberKind(traits.kind);
      if (memberKind == nullptr) continue;
      if (traits.kind == Kind::kImport) {
        // An import's functions are found at their rows, each once where
        // another CompilerIf branch writes them again.
        for (const MemberFacts& function : site.records.MembersOf(ref)) {
          const std::string module = site.records.ModuleOf(ref);
          if (!functions.insert(FoldedAscii(module + "::" + function.name)).second) continue;
          entries.items.push_back({function.name, module, memberKind,
                                   site.layout.ItemPath(ref) + "#" + function.anchor,
                                   CommentSummary(LineCommentDocumentation(function.comment))});
        }
        continue;
      }
      for (const MemberFacts& member : site.records.MembersOf(ref)) {
        std::string name = SearchMemberName(member.name);
        if (name.empty()) continue;
        entries.members.push_back({std::move(name), memberKind, parent,
                                   CommentSummary(LineCommentDocumentation(member.comment))});
      }
    }
  }
  return entries;
}

// The markup is fixed text with nothing from the sources in it, so it can go in raw; a text of the
// sources would have to be escaped first.
std::string SearchPage(const SiteContext& site) {
  const std::string nl(platform::kLineEnd);
  const std::string title = "Search";
  // The search script fills the page from its address ("?q=...&kind=...").
  const Markup main =
      Markup::Raw("<main>" + nl + "<h1>Search</h1>" + nl +
                  "<div id=\"site-search-page\"><p>The search needs JavaScript.</p></div>" + nl +
                  "</main>" + nl);
  return ComposeSitePage(
      SiteFrameOf(site.facts, site.layout, kSiteSearchPage, title, site.helpViewer), main);
}

}  // namespace scrivel
