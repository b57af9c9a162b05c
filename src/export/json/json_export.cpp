#include "export/json/json_export.h"

#include <string>

#include "export/json/json_document.h"
#include "platform/platform.h"

namespace scrivel {

ExportStatus Scrivel_JSON_Export(ExportContext& context, const ExportTarget& target) {
  const std::string path = target.Output.Path();
  context.log(">> Scrivel_JSON_GenerateDocument");
  const std::string document = Scrivel_JSON_Document(context.facts, context.pages);
  context.log(">> Write File (" + path + ")");
  platform::ReplacingFile file;
  if (!file.Begin(path) || !file.Write(document) || !file.Commit()) {
    context.log.CouldNotWrite(path);
    return ExportStatus::kIncomplete;
  }
  return ExportStatus::kWritten;
}

}  // namespace scrivel
