// The page list of an HTML output tree and the name stem of the compiled
// help file, shared by the CHM project file and the contents file.
//
// Thread safety: functions of the file system and their arguments; safe
// from any thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "log/logger.h"
#include "platform/platform.h"

namespace scrivel {

// The part of fileOutput before its first "." (all of it when it has none).
std::string FileOutputStem(const std::string& fileOutput);

// Whether the name holds a byte below 0x20 or 0x7F: such a name would break
// the lines of the project and contents files.
bool HoldsControlCharacter(std::string_view name);

// Page paths in one text, each an offset and a size into it: a large
// project's list holds a hundred thousand paths, and a string each would
// cost three times their bytes.
class PageList {
 public:
  PageList() = default;
  // The pages as given, in their order.
  PageList(const std::vector<std::string>& pages);  // NOLINT(google-explicit-constructor)

  // Appends page at the end. Throws std::bad_alloc when the list's text
  // would pass 4 GiB.
  void Add(std::string_view page);
  // Appends other's pages at the end, in their order.
  void Append(const PageList& other);
  // Sorts the pages in name order (NameLess), stably, on up to
  // platform::WorkerThreadCount() threads.
  void SortByName();

  std::size_t size() const { return spans_.size(); }
  bool empty() const { return spans_.empty(); }
  // Valid until the list is next changed.
  std::string_view operator[](std::size_t i) const {
    return std::string_view(text_).substr(spans_[i].offset, spans_[i].size);
  }
  // The bytes of every page together.
  std::size_t TextSize() const { return text_.size(); }
  std::vector<std::string> Names() const;

 private:
  struct Span {
    std::uint32_t offset;
    std::uint32_t size;
  };
  std::string text_;
  std::vector<Span> spans_;
};

// Lists the HTML directory html: every file at its top level by name, and
// the ".html" files of each subdirectory (one level only, opened as the
// platform checks output directories, a directory that may not be used
// left out) as the directory's name, a backslash and the file's name, in
// both builds. Sorted in name order, stably. A name holding a control
// character is left out and logged with log. Empty when the directory
// cannot be listed.
PageList GatherPageList(const platform::OutputDirectory& html, const MainLog& log);

}  // namespace scrivel
