#include "export/chm/page_list.h"

#include <algorithm>
#include <string_view>

#include "model/model.h"
#include "platform/platform.h"

namespace scrivel {

std::string FileOutputStem(const std::string& fileOutput) {
  return fileOutput.substr(0, fileOutput.find('.'));
}

std::vector<std::string> GatherPageList(const std::string& outputDirectory) {
  // Windows takes "*.*" as every name, dotless directory names included.
  constexpr std::string_view kEveryEntry = platform::kIsWindows ? "*.*" : "*";
  const std::string htmlDirectory = outputDirectory + "HTML" + platform::kPathSeparator;

  std::vector<std::string> pages;
  std::vector<platform::DirectoryEntry> entries;
  if (!platform::ListDirectory(htmlDirectory, kEveryEntry, entries)) return pages;

  std::vector<platform::DirectoryEntry> inner;
  for (const platform::DirectoryEntry& entry : entries) {
    if (!entry.isDirectory) {
      pages.push_back(entry.name);
      continue;
    }
    if (entry.name == "." || entry.name == "..") continue;
    inner.clear();
    if (!platform::ListDirectory(htmlDirectory + entry.name + platform::kPathSeparator, "*.html",
                                 inner)) {
      continue;
    }
    for (const platform::DirectoryEntry& file : inner) {
      // Paths inside the CHM files always use the backslash.
      if (!file.isDirectory) pages.push_back(entry.name + '\\' + file.name);
    }
  }
  std::stable_sort(pages.begin(), pages.end(),
                   [](const std::string& a, const std::string& b) { return NameLess(a, b); });
  return pages;
}

}  // namespace scrivel
