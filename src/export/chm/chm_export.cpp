#include "export/chm/chm_export.h"

#include <algorithm>
#include <string>
#include <utility>

#include "export/chm/chm_compile.h"
#include "export/chm/chm_contents.h"
#include "export/chm/chm_project.h"
#include "export/chm/help_files.h"
#include "export/chm/help_stylesheet.h"
#include "export/chm/html_stage.h"
#include "export/chm/layout.h"
#include "export/chm/page_list.h"
#include "export/page_writer.h"
#include "export/site/site_export.h"
#include "export/site/site_facts.h"
#include "export/site/site_frame.h"
#include "export/site/site_layout.h"
#include "export/site/site_pages.h"
#include "export/site/source_pages.h"
#include "export/site/type_links.h"
#include "platform/platform.h"

namespace scrivel {

namespace {

// The help file with the site's pages, made for the help viewer: the
// project file lists what the site writer wrote, the contents and keyword
// index come from the site's own facts.
[[nodiscard]] ExportStatus HelpWithSitePages(ExportContext& context, const ExportTarget& target,
                                             const platform::OutputDirectory& html) {
  const std::string outputDirectory = target.Output.Base();
  const std::string& fileOutput = target.Output.name;
  context.log(">> Scrivel_CHM_GenerateSitePages");
  const SiteFacts facts(context.facts);
  const SiteLayout layout(facts, SiteLayout::Names::kAscii);
  const SiteNames names(facts);
  PageWriter writer(html, context.log, /*listWritten=*/true);
  MakeSiteFolders(facts, layout, writer);
  SourcePages sources = WriteSourcePages(facts, layout, /*helpViewer=*/true, writer, context.log);
  const SiteContext site(facts, layout, names, "", std::move(sources.lines), /*helpViewer=*/true);
  WriteSitePages(site, context.diagnostics, writer);
  writer.Write(std::string(kSiteStyle), WithBuildLineEnds(HelpStylesheet()));
  // The pages the keyword index opens go into the project file's list.
  context.log(">> Scrivel_CHM_GenerateHHK");
  const HelpIndex index = ComposeHelpIndex(site);
  if (!index.pages.empty()) writer.MakeDirectory(std::string(kHelpKeywordFolder));
  for (const HelpPage& page : index.pages) {
    writer.Write(SiteLayout::FilePath(page.path), page.text);
  }
  const WriteReport report = writer.TakeReport();
  if (report.interrupted) return ExportStatus::kStopped;
  // A source file gone since the parse has no page; the rest is written.
  bool written = report.Ok() && sources.unread == 0;

  PageList pages;
  for (std::string path : report.written) {
    std::replace(path.begin(), path.end(), platform::kPathSeparator, '\\');
    if (!HoldsControlCharacter(path)) pages.Add(path);
  }
  context.log(">> Scrivel_CHM_GenerateHHP");
  written = Scrivel_CHM_GenerateSiteHHP(context, outputDirectory, fileOutput, target.CHM.Language,
                                        pages) &&
            written;
  const std::string stem = FileOutputStem(fileOutput);
  context.log(">> Scrivel_CHM_GenerateHHC");
  const HelpFileText contents = ComposeHelpContents(site);
  if (stem.empty()) {
    // A hidden "_TOC.hhc" would be no help file's.
    context.log.CouldNotWrite(outputDirectory + HelpContentsName(stem));
    context.log.CouldNotWrite(outputDirectory + HelpIndexName(stem));
    written = false;
  } else {
    written = WriteHelpFile(context.log, outputDirectory + HelpContentsName(stem), contents.text) &&
              written;
    written = WriteHelpFile(context.log, outputDirectory + HelpIndexName(stem), index.file.text) &&
              written;
  }
  context.log("> CHM : " + std::to_string(index.file.entries) + " index entries, " +
              std::to_string(contents.shared) + " contents labels shared within a module");
  context.log(">> Scrivel_CHM_CompileCHM");
  Scrivel_CHM_CompileCHM(context.log, outputDirectory, fileOutput, target.CHM.CHMCompiler);
  return written ? ExportStatus::kWritten : ExportStatus::kIncomplete;
}

}  // namespace

ExportStatus Scrivel_CHM_Export(ExportContext& context, const ExportTarget& target) {
  const OutputPlace& place = target.Output;
  const std::string outputDirectory = place.Base();
  const std::string& fileOutput = place.name;

  // Appended as given: an output directory without its final separator is
  // not corrected.
  const std::string htmlName = place.prefix + "HTML";
  const std::string htmlDirectory = outputDirectory + "HTML" + platform::kPathSeparator;
  context.log(">> Create Directory (" + htmlDirectory + ")");
  // The directory holding it is the user's choice; "HTML" is checked.
  platform::OutputDirectory parent;
  platform::OutputDirectory html;
  if (!parent.Open(place.directory) || !parent.MakeChild(htmlName, html)) {
    // Without pages the project and contents files would list nothing:
    // the earlier ones stay.
    context.log.CouldNotWrite(htmlDirectory);
    return ExportStatus::kIncomplete;
  }

  if (target.CHM.SitePages) return HelpWithSitePages(context, target, html);

  // Every later stage runs whatever the one before it did, as each reads
  // only the model and the HTML directory.
  context.log(">> Scrivel_CHM_GenerateHTML");
  bool written = true;
  {
    // The described files list the HTML directory, not the report: its list
    // of pages goes before the directory's list is made.
    const WriteReport report = Scrivel_CHM_GenerateHTML(context.describedCatalog,
                                                        context.describedPages, context.log, html);
    // A stopped run keeps the earlier project and contents files rather than
    // list pages it never wrote.
    if (report.interrupted) return ExportStatus::kStopped;
    written = report.Ok();
  }
  context.log(">> Scrivel_CHM_GenerateHHP");
  // Listed once for both files, so a name left out is logged once.
  const PageList pages = GatherPageList(html, context.log);
  written = Scrivel_CHM_GenerateHHP(context, outputDirectory, fileOutput, pages) && written;
  context.log(">> Scrivel_CHM_GenerateHHC");
  const RenamedPages renamed =
      DescribedLayout(context.describedPages).RenamedPagePaths(context.describedCatalog);
  written =
      Scrivel_CHM_GenerateHHC(context.log, outputDirectory, fileOutput, pages, renamed) && written;
  context.log(">> Scrivel_CHM_CompileCHM");
  Scrivel_CHM_CompileCHM(context.log, outputDirectory, fileOutput, target.CHM.CHMCompiler);
  return written ? ExportStatus::kWritten : ExportStatus::kIncomplete;
}

}  // namespace scrivel
