#include "export/export.h"

#include "export/chm/chm_compile.h"
#include "export/chm/chm_contents.h"
#include "export/chm/chm_project.h"
#include "export/chm/html_stage.h"
#include "export/page_categories.h"
#include "platform/platform.h"

namespace scrivel {

namespace {

void Scrivel_CHM_Export(ExportContext& context, const ExportTarget& target) {
  // Own copies: the stages may reorder the model's lists while they run.
  const std::string outputDirectory = target.PathOutput;
  const std::string fileOutput = target.FileOutput;
  const std::string compiler = target.CHM.CHMCompiler;

  // Appended as given: an output directory without its final separator is
  // not corrected.
  const std::string htmlDirectory = outputDirectory + "HTML" + platform::kPathSeparator;
  context.log(">> Create Directory (" + htmlDirectory + ")");
  platform::MakeDirectory(htmlDirectory);

  // Every stage runs whatever the one before it did; none reports back. No
  // HTML directory, no pages: nothing is renamed.
  RenamedPages renamed;
  if (platform::FileSize(htmlDirectory) == -2) {
    context.log(">> Scrivel_CHM_GenerateHTML");
    renamed = Scrivel_CHM_GenerateHTML(context, htmlDirectory);
  }
  context.log(">> Scrivel_CHM_GenerateHHP");
  Scrivel_CHM_GenerateHHP(context, outputDirectory, fileOutput);
  context.log(">> Scrivel_CHM_GenerateHHC");
  Scrivel_CHM_GenerateHHC(context.log, outputDirectory, fileOutput, renamed);
  context.log(">> Scrivel_CHM_CompileCHM");
  Scrivel_CHM_CompileCHM(context.log, outputDirectory, fileOutput, compiler);
}

}  // namespace

void Scrivel_Export(ExportContext& context, std::int32_t type, const ExportTarget& target) {
  if (type == 0) Scrivel_CHM_Export(context, target);
}

}  // namespace scrivel
