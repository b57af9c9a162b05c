#include "source/file_parse.h"

#include <string_view>

#include "platform/platform.h"

namespace scrivel {

bool ParseFile(const ScanContext& context, const std::string& path, std::int32_t fileIndex,
               DeclarationReader* declarations) {
  platform::LineReader reader;
  if (!reader.Open(path)) {
    if (context.showMessage)
      context.showMessage("Scrivel", "Can't open the file : \"" + path + "\"");
    return false;
  }
  // Before the first line: the reader counts the scanner's records of this
  // file from the lists' sizes now.
  if (declarations != nullptr) declarations->BeginFile(fileIndex);
  FileScan scan(context, fileIndex, path);
  std::string_view line;
  while (reader.ReadLine(line)) {
    scan.Line(line);
    if (declarations != nullptr) declarations->Line(line);
  }
  if (declarations != nullptr) declarations->EndFile();
  return true;
}

}  // namespace scrivel
