#include "export/site/site_export.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "export/comment_text.h"
#include "export/page_pool.h"
#include "export/page_writer.h"
#include "export/site/search_index.h"
#include "export/site/search_script.h"
#include "export/site/site_frame.h"
#include "export/site/site_layout.h"
#include "export/site/site_pages.h"
#include "export/site/source_pages.h"
#include "export/site/tag_pages.h"
#include "export/site/type_links.h"
#include "platform/platform.h"
#include "platform/text.h"

namespace scrivel {

namespace {

std::vector<SearchItem> SearchItems(const SiteContext& site) {
  std::vector<SearchItem> items;
  // An import's functions written again in another CompilerIf branch are
  // found once, at their first row.
  std::unordered_set<std::string> functions;
  for (const KindTraits& traits : kKinds) {
    for (const std::uint32_t position : site.facts.catalog().Order(traits.kind)) {
      const RecordRef ref{traits.kind, position};
      if (!site.facts.HasPage(ref)) continue;
      items.push_back({site.records.DisplayNameOf(ref), site.QualifiedName(ref), traits.name,
                       site.layout.ItemPath(ref), site.SummaryOf(ref)});
      if (traits.kind != Kind::kImport) continue;
      // Each function of an import is found by its name, at its row.
      const std::string module = site.records.ModuleOf(ref);
      for (const MemberFacts& function : site.records.MembersOf(ref)) {
        std::string qualified = module.empty() ? function.name : module + "::" + function.name;
        if (!functions.insert(FoldedAscii(qualified)).second) continue;
        items.push_back({function.name, std::move(qualified), "import function",
                         site.layout.ItemPath(ref) + "#" + function.anchor,
                         CommentSummary(CommentDocumentation(function.comment))});
      }
    }
  }
  return items;
}

}  // namespace

void MakeSiteFolders(const SiteFacts& facts, PageWriter& writer) {
  for (const KindTraits& traits : kKinds) {
    if (SiteFacts::IsDeclarationKind(traits.kind) && CountOf(facts.model(), traits.kind) > 0) {
      writer.MakeDirectory(SiteLayout::KindFolder(traits.kind));
    }
  }
  writer.MakeDirectory(std::string(kSiteSourceFolder));
  if (!facts.records().Modules().empty()) writer.MakeDirectory(std::string(kSiteModuleFolder));
}

void WriteSitePages(const SiteContext& site, const Diagnostics& diagnostics, PageWriter& writer) {
  const SiteFacts& facts = site.facts;
  const SiteLayout& layout = site.layout;
  const Catalog& catalog = facts.catalog();

  // In the order one thread writes them, the declaration pages kind by kind
  // (start[k] is the place of kind k's first), the index of each kind that
  // has one and the module pages.
  std::array<std::size_t, kKindCount + 1> start{};
  for (std::size_t k = 0; k < kKindCount; ++k) {
    start[k + 1] = start[k] + catalog.Order(kKinds[k].kind).size();
  }
  std::vector<Kind> indexed;
  for (const KindTraits& traits : kKinds) {
    if (SiteFacts::HasIndexPage(traits.kind)) indexed.push_back(traits.kind);
  }
  const std::size_t indexes = start[kKindCount];
  const std::size_t modules = indexes + indexed.size();
  std::array<std::size_t, kKindCount + 2> groups{};
  std::copy(start.begin(), start.end() - 1, groups.begin());
  groups[kKindCount] = indexes;
  groups[kKindCount + 1] = modules;
  WritePages(
      writer, modules + site.records.Modules().size(),
      [&](std::size_t index, PageWriter& own) {
        if (index >= modules) {
          const ModuleFacts& module = site.records.Modules()[index - modules];
          own.Write(SiteLayout::FilePath(layout.ModulePath(module.name)),
                    ModulePage(site, &module));
        } else if (index >= indexes) {
          const Kind kind = indexed[index - indexes];
          own.Write(SiteLayout::IndexPath(kind), IndexPage(site, kind));
        } else {
          const std::size_t k =
              static_cast<std::size_t>(std::upper_bound(start.begin(), start.end(), index) -
                                       start.begin()) -
              1;
          const Kind kind = kKinds[k].kind;
          const RecordRef ref{kind, catalog.Order(kind)[index - start[k]]};
          if (!facts.HasPage(ref)) return;
          WriteItemPage(site, ref, own, SiteLayout::FilePath(layout.ItemPath(ref)));
        }
      },
      groups);
  writer.Write(std::string(kSiteTopLevel), ModulePage(site, nullptr));
  writer.Write(std::string(kSiteCoverage), ReportPage(site, diagnostics));
  if (!facts.Tags().deprecated.empty()) {
    writer.Write(std::string(kSiteDeprecated), DeprecatedPage(site));
  }
  if (!facts.Tags().todos.empty()) writer.Write(std::string(kSiteTodo), TodoPage(site));
  writer.Write(std::string(kSiteHome), HomePage(site));
  writer.Write(std::string(kSiteStyle), WithBuildLineEnds(SiteStylesheet()));
  if (!site.helpViewer) {
    writer.Write(std::string(kSiteSearchIndex), SearchIndexScript(SearchItems(site)));
    writer.Write(std::string(kSiteSearchScript), WithBuildLineEnds(kSearchScript));
  }
}

ExportStatus Scrivel_HTML_Export(ExportContext& context, const ExportTarget& target) {
  const OutputPlace& place = target.Output;
  std::string root = place.Path();
  if (!root.empty() && !platform::IsPathSeparator(root.back())) root += platform::kPathSeparator;
  context.log(">> Create Directory (" + root + ")");
  // The directory holding the site is the user's choice; the site's own
  // folder and everything in it are checked as the CHM target's are.
  platform::OutputDirectory parent;
  platform::OutputDirectory made;
  const bool opened =
      parent.Open(place.directory) && (place.name.empty() || parent.MakeChild(place.name, made));
  if (!opened) {
    context.log.CouldNotWrite(root);
    return ExportStatus::kIncomplete;
  }
  // The site's folder is named as the project file wrote it; the page
  // names below it are UTF-8, as their links ask for them.
  platform::OutputDirectory& siteRoot = place.name.empty() ? parent : made;
  siteRoot.UseUtf8Names();

  bool complete = true;
  std::string home;
  if (!target.Home.empty()) {
    context.log(">> Read File (" + target.Home + ")");
    if (!platform::ReadWholeFile(target.Home, home)) {
      context.log("ERROR : <" + target.Home + "> could not be read");
      complete = false;
    }
  }

  context.log(">> Scrivel_HTML_GenerateSite");
  const SiteFacts facts(context.facts);
  const SiteLayout layout(context.pages, facts);
  const SiteNames names(facts);
  PageWriter writer(siteRoot, context.log, /*listWritten=*/false);
  MakeSiteFolders(facts, writer);
  SourcePages sources = WriteSourcePages(facts, layout, /*helpViewer=*/false, writer, context.log);
  const SiteContext site(facts, layout, names, RecordFacts::Utf8(home), std::move(sources.lines),
                         /*helpViewer=*/false);
  WriteSitePages(site, context.diagnostics, writer);
  const WriteReport report = writer.TakeReport();
  context.log("> HTML : " + std::to_string(site.DocumentedPublicCount()) + " of " +
              std::to_string(site.PublicCount()) + " public declarations documented");
  if (report.interrupted) return ExportStatus::kStopped;
  complete = complete && sources.unread == 0;
  return report.Ok() && complete ? ExportStatus::kWritten : ExportStatus::kIncomplete;
}

}  // namespace scrivel
