#include "export/page_writer.h"

#include <utility>

#include "platform/platform.h"

namespace scrivel {

void WriteReport::Merge(WriteReport other) {
  written.reserve(written.size() + other.written.size());
  for (std::string& path : other.written) written.push_back(std::move(path));
  failed += other.failed;
}

bool PageWriter::MakeDirectory(const std::string& relative) {
  const std::string path = root_ + relative;
  // A directory that is already there is as good as a new one.
  if (platform::MakeDirectory(path) || platform::FileSize(path) == -2) return true;
  missing_.push_back(relative + platform::kPathSeparator);
  return false;
}

bool PageWriter::Write(const std::string& relative, std::string_view bytes) {
  if (report_.interrupted || platform::Interrupted()) {
    report_.interrupted = true;
    return false;
  }
  const std::string path = root_ + relative;
  bool inMissing = false;
  for (const std::string& directory : missing_)
    inMissing = inMissing || relative.starts_with(directory);
  if (inMissing || !platform::WriteWholeFile(path, bytes)) {
    ++report_.failed;
    log_.CouldNotWrite(path);
    return false;
  }
  report_.written.push_back(relative);
  return true;
}

WriteReport PageWriter::TakeReport() { return std::exchange(report_, WriteReport{}); }

}  // namespace scrivel
