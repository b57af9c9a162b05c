#include "export/json/json_export.h"

#include <string>
#include <string_view>

#include "export/json/json_document.h"
#include "platform/platform.h"

namespace scrivel {

ExportStatus Scrivel_JSON_Export(ExportContext& context, const ExportTarget& target) {
  const std::string path = target.Output.Path();
  context.log(">> Scrivel_JSON_GenerateDocument");
  context.log(">> Write File (" + path + ")");
  // Composed into the temporary file; the earlier document stays until the
  // new one is whole.
  platform::ReplacingFile file;
  const JsonSink toFile = [&file](std::string_view bytes) { return file.Write(bytes); };
  if (!file.Begin(path) ||
      !Scrivel_JSON_Write(context.facts, context.pages, context.diagnostics, target.JsonIndent,
                          toFile) ||
      !file.Commit()) {
    context.log.CouldNotWrite(path);
    return ExportStatus::kIncomplete;
  }
  return ExportStatus::kWritten;
}

}  // namespace scrivel
