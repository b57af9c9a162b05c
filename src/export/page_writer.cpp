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
  // A directory that is already there is as good as a new one, once checked.
  platform::OutputDirectory directory;
  const bool made = root_.MakeChild(relative, directory);
  for (auto& [name, known] : directories_) {
    if (name == relative) {
      known = std::move(directory);
      return made;
    }
  }
  directories_.emplace_back(relative, std::move(directory));
  return made;
}

const platform::OutputDirectory* PageWriter::Directory(const std::string& relative) {
  for (const auto& [name, known] : directories_) {
    if (name == relative) return known.IsOpen() ? &known : nullptr;
  }
  platform::OutputDirectory directory;
  root_.OpenChild(relative, directory);
  directories_.emplace_back(relative, std::move(directory));
  const platform::OutputDirectory& opened = directories_.back().second;
  return opened.IsOpen() ? &opened : nullptr;
}

bool PageWriter::Write(const std::string& relative, std::string_view bytes) {
  if (report_.interrupted || platform::Interrupted()) {
    report_.interrupted = true;
    return false;
  }
  const std::size_t separator = relative.rfind(platform::kPathSeparator);
  const platform::OutputDirectory* directory =
      separator == std::string::npos ? &root_ : Directory(relative.substr(0, separator));
  const std::string name =
      separator == std::string::npos ? relative : relative.substr(separator + 1);
  if (directory == nullptr || !directory->WriteFile(name, bytes)) {
    ++report_.failed;
    log_.CouldNotWrite(root_.Path() + relative);
    return false;
  }
  report_.written.push_back(relative);
  return true;
}

WriteReport PageWriter::TakeReport() { return std::exchange(report_, WriteReport{}); }

}  // namespace scrivel
