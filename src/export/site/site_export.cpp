#include "export/site/site_export.h"

#include <string>

#include "export/page_writer.h"
#include "export/site/search_index.h"
#include "export/site/search_script.h"
#include "export/site/site_doc.h"
#include "export/site/site_frame.h"
#include "export/site/site_layout.h"
#include "export/site/site_pages.h"
#include "export/site/source_pages.h"
#include "export/site/type_links.h"
#include "platform/platform.h"

namespace scrivel {

namespace {

std::vector<SearchItem> SearchItems(const SiteContext& site) {
  std::vector<SearchItem> items;
  for (const KindTraits& traits : kKinds) {
    for (const std::uint32_t position : site.facts.catalog().Order(traits.kind)) {
      const RecordRef ref{traits.kind, position};
      if (!site.facts.HasPage(ref)) continue;
      items.push_back({SiteUtf8(site.facts.DisplayNameOf(ref)), site.QualifiedName(ref),
                       traits.name, site.layout.ItemPath(ref), site.SummaryOf(ref)});
    }
  }
  return items;
}

}  // namespace

WriteReport WriteSitePages(SiteContext& site, const platform::OutputDirectory& root,
                           const MainLog& log) {
  const SiteFacts& facts = site.facts;
  const SiteLayout& layout = site.layout;
  PageWriter writer(root, log);

  for (const KindTraits& traits : kKinds) {
    if (SiteFacts::IsDeclarationKind(traits.kind) && CountOf(facts.model(), traits.kind) > 0) {
      static_cast<void>(writer.MakeDirectory(SiteLayout::KindFolder(traits.kind)));
    }
  }
  static_cast<void>(writer.MakeDirectory(std::string(kSiteSourceFolder)));
  if (!facts.Modules().empty()) {
    static_cast<void>(writer.MakeDirectory(std::string(kSiteModuleFolder)));
  }

  // Source pages first: the declaration pages link only lines they hold.
  for (const std::int32_t file : facts.SourceFiles()) {
    if (writer.Stopped()) break;
    const std::optional<SourcePageText> source = SourcePage(site, file);
    if (!source) continue;
    site.sourceLines[file] = source->lines;
    static_cast<void>(writer.Write(SiteLayout::FilePath(layout.SourcePath(file)), source->page));
  }
  for (const KindTraits& traits : kKinds) {
    for (const std::uint32_t position : facts.catalog().Order(traits.kind)) {
      if (writer.Stopped()) break;
      const RecordRef ref{traits.kind, position};
      if (!facts.HasPage(ref)) continue;
      static_cast<void>(
          writer.Write(SiteLayout::FilePath(layout.ItemPath(ref)), ItemPage(site, ref)));
    }
  }
  for (const KindTraits& traits : kKinds) {
    if (!SiteFacts::HasIndexPage(traits.kind)) continue;
    static_cast<void>(
        writer.Write(SiteLayout::IndexPath(traits.kind), IndexPage(site, traits.kind)));
  }
  for (const SiteModule& module : facts.Modules()) {
    static_cast<void>(writer.Write(SiteLayout::FilePath(SiteLayout::ModulePath(module.name)),
                                   ModulePage(site, &module)));
  }
  static_cast<void>(writer.Write(std::string(kSiteTopLevel), ModulePage(site, nullptr)));
  static_cast<void>(writer.Write(std::string(kSiteCoverage), CoveragePage(site)));
  static_cast<void>(writer.Write(std::string(kSiteHome), HomePage(site)));
  static_cast<void>(writer.Write(std::string(kSiteStyle), WithBuildLineEnds(SiteStylesheet())));
  if (!site.helpViewer) {
    static_cast<void>(
        writer.Write(std::string(kSiteSearchIndex), SearchIndexScript(SearchItems(site))));
    static_cast<void>(
        writer.Write(std::string(kSiteSearchScript), WithBuildLineEnds(kSearchScript)));
  }

  return writer.TakeReport();
}

ExportStatus Scrivel_HTML_Export(ExportContext& context, const ExportTarget& target) {
  std::string root = target.PathOutput + target.FileOutput;
  if (!root.empty() && !platform::IsPathSeparator(root.back())) root += platform::kPathSeparator;
  context.log(">> Create Directory (" + root + ")");
  // The directory holding the site is the user's choice; the site's own
  // folder and everything in it are checked as the CHM target's are.
  platform::OutputDirectory parent;
  platform::OutputDirectory made;
  const bool opened = parent.Open(target.PathOutput) &&
                      (target.FileOutput.empty() || parent.MakeChild(target.FileOutput, made));
  if (!opened) {
    context.log.CouldNotWrite(root);
    return ExportStatus::kIncomplete;
  }
  const platform::OutputDirectory& siteRoot = target.FileOutput.empty() ? parent : made;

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
  const SiteFacts facts(context.catalog);
  const SiteLayout layout(context.pages, facts);
  const SiteNames names(facts);
  SiteContext site(facts, layout, names, SiteUtf8(home));
  const WriteReport report = WriteSitePages(site, siteRoot, context.log);
  context.log("> HTML : " + std::to_string(site.DocumentedPublicCount()) + " of " +
              std::to_string(site.PublicCount()) + " public declarations documented");
  if (report.interrupted) return ExportStatus::kStopped;
  return report.Ok() && complete ? ExportStatus::kWritten : ExportStatus::kIncomplete;
}

}  // namespace scrivel
