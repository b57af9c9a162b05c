#include "export/chm/page_list.h"

#include <algorithm>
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

std::vector<std::string> GatherPageList(const platform::OutputDirectory& html, const MainLog& log) {
  // Windows takes "*.*" as every name, dotless directory names included.
  constexpr std::string_view kEveryEntry = platform::kIsWindows ? "*.*" : "*";

  std::vector<std::string> pages;
  std::vector<platform::DirectoryEntry> entries;
  if (!html.List(kEveryEntry, entries)) return pages;

  const auto add = [&](std::string page, std::string_view path) {
    if (HoldsControlCharacter(page)) {
      log("WARNING : <" + Shown(html.Path()) + Shown(path) +
          "> is left out of the project and contents files: its name holds a control character");
      return;
    }
    pages.push_back(std::move(page));
  };
  std::vector<platform::DirectoryEntry> inner;
  for (const platform::DirectoryEntry& entry : entries) {
    if (!entry.isDirectory) {
      add(entry.name, entry.name);
      continue;
    }
    if (entry.name == "." || entry.name == "..") continue;
    platform::OutputDirectory directory;
    if (!html.OpenChild(entry.name, directory) || !directory.List("*.html", inner)) continue;
    for (const platform::DirectoryEntry& file : inner) {
      // Paths inside the CHM files always use the backslash.
      if (!file.isDirectory) {
        add(entry.name + '\\' + file.name, entry.name + platform::kPathSeparator + file.name);
      }
    }
  }
  std::stable_sort(pages.begin(), pages.end(),
                   [](const std::string& a, const std::string& b) { return NameLess(a, b); });
  return pages;
}

}  // namespace scrivel
