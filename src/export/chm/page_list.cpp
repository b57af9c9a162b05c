#include "export/chm/page_list.h"

#include <algorithm>
#include <limits>
#include <new>
#include <string_view>

#include "model/model.h"
#include "platform/platform.h"

namespace scrivel {

std::string FileOutputStem(const std::string& fileOutput) {
  return fileOutput.substr(0, fileOutput.find('.'));
}

bool HoldsControlCharacter(std::string_view name) {
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) return true;
  }
  return false;
}

namespace {

// The path as a log line can hold it: control characters as "\x" + two
// hex digits.
std::string Shown(std::string_view path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string shown;
  for (const char c : path) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      shown += "\\x";
      shown += kHex[byte >> 4];
      shown += kHex[byte & 0xF];
    } else {
      shown += c;
    }
  }
  return shown;
}

}  // namespace

PageList::PageList(const std::vector<std::string>& pages) {
  for (const std::string& page : pages) Add(page);
}

void PageList::Add(std::string_view page) {
  constexpr std::size_t kMost = std::numeric_limits<std::uint32_t>::max();
  if (page.size() > kMost - text_.size()) throw std::bad_alloc();
  spans_.push_back(
      {static_cast<std::uint32_t>(text_.size()), static_cast<std::uint32_t>(page.size())});
  text_ += page;
}

void PageList::SortByName() {
  std::stable_sort(spans_.begin(), spans_.end(), [this](const Span& a, const Span& b) {
    return NameLess(std::string_view(text_).substr(a.offset, a.size),
                    std::string_view(text_).substr(b.offset, b.size));
  });
}

std::vector<std::string> PageList::Names() const {
  std::vector<std::string> names;
  names.reserve(size());
  for (std::size_t i = 0; i < size(); ++i) names.emplace_back((*this)[i]);
  return names;
}

PageList GatherPageList(const platform::OutputDirectory& html, const MainLog& log) {
  // Windows takes "*.*" as every name, dotless directory names included.
  constexpr std::string_view kEveryEntry = platform::kIsWindows ? "*.*" : "*";

  PageList pages;
  std::vector<platform::DirectoryEntry> entries;
  if (!html.List(kEveryEntry, entries)) return pages;

  const auto leftOut = [&](std::string_view path) {
    log("WARNING : <" + Shown(html.Path()) + Shown(path) +
        "> is left out of the project and contents files: its name holds a control character");
  };
  std::vector<platform::DirectoryEntry> inner;
  std::string page;
  for (const platform::DirectoryEntry& entry : entries) {
    if (!entry.isDirectory) {
      if (HoldsControlCharacter(entry.name)) {
        leftOut(entry.name);
      } else {
        pages.Add(entry.name);
      }
      continue;
    }
    if (entry.name == "." || entry.name == "..") continue;
    platform::OutputDirectory directory;
    if (!html.OpenChild(entry.name, directory) || !directory.List("*.html", inner)) continue;
    for (const platform::DirectoryEntry& file : inner) {
      if (file.isDirectory) continue;
      if (HoldsControlCharacter(entry.name) || HoldsControlCharacter(file.name)) {
        leftOut(entry.name + platform::kPathSeparator + file.name);
        continue;
      }
      // Paths inside the CHM files always use the backslash.
      page.assign(entry.name);
      page += '\\';
      page += file.name;
      pages.Add(page);
    }
  }
  // What the last directory's listing held is not needed by the files.
  std::vector<platform::DirectoryEntry>().swap(inner);
  pages.SortByName();
  return pages;
}

}  // namespace scrivel
