#include "export/export.h"

#include "export/chm/chm_compile.h"
#include "export/chm/chm_contents.h"
#include "export/chm/chm_project.h"
#include "export/chm/html_stage.h"
#include "export/chm/layout.h"
#include "export/json/json_export.h"
#include "export/site/site_export.h"
#include "platform/platform.h"

namespace scrivel {

namespace {

ExportStatus Scrivel_CHM_Export(ExportContext& context, const ExportTarget& target) {
  const std::string& outputDirectory = target.PathOutput;
  const std::string& fileOutput = target.FileOutput;

  // Appended as given: an output directory without its final separator is
  // not corrected.
  const std::string htmlDirectory = outputDirectory + "HTML" + platform::kPathSeparator;
  context.log(">> Create Directory (" + htmlDirectory + ")");
  const bool haveHtmlDirectory =
      platform::MakeDirectory(htmlDirectory) || platform::FileSize(htmlDirectory) == -2;

  // Every stage runs whatever the one before it did, as each reads only the
  // model and the HTML directory. No HTML directory, no pages.
  bool written = true;
  if (haveHtmlDirectory) {
    context.log(">> Scrivel_CHM_GenerateHTML");
    const WriteReport pages =
        Scrivel_CHM_GenerateHTML(context.catalog, context.pages, context.log, htmlDirectory);
    // A stopped run keeps the earlier project and contents files rather
    // than list pages it never wrote.
    if (pages.interrupted) return ExportStatus::kStopped;
    written = pages.Ok();
  }
  context.log(">> Scrivel_CHM_GenerateHHP");
  written = Scrivel_CHM_GenerateHHP(context, outputDirectory, fileOutput) && written;
  context.log(">> Scrivel_CHM_GenerateHHC");
  const RenamedPages renamed = DescribedLayout(context.pages).RenamedPagePaths(context.catalog);
  written = Scrivel_CHM_GenerateHHC(context.log, outputDirectory, fileOutput, renamed) && written;
  context.log(">> Scrivel_CHM_CompileCHM");
  Scrivel_CHM_CompileCHM(context.log, outputDirectory, fileOutput, target.CHM.CHMCompiler);
  return written ? ExportStatus::kWritten : ExportStatus::kIncomplete;
}

}  // namespace

ExportStatus Scrivel_Export(ExportContext& context, std::int32_t type, const ExportTarget& target) {
  if (type == kExportCHM) return Scrivel_CHM_Export(context, target);
  if (type == kExportJSON) return Scrivel_JSON_Export(context, target);
  if (type == kExportHTML) return Scrivel_HTML_Export(context, target);
  return ExportStatus::kSkipped;
}

}  // namespace scrivel
