// Every #include of a header of src/ stays within the folders docs/layers.txt lets
// its folder use, so a wrong-way dependency fails here and not in a review.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace scrivel {
namespace {

namespace fs = std::filesystem;

const fs::path kRoot = fs::path(SCRIVEL_SOURCE_DIR);

// Folder name to the folders it may use, as the layers file gives them.
std::map<std::string, std::set<std::string>> ReadLayers(std::string& problems) {
  std::map<std::string, std::set<std::string>> layers;
  std::ifstream in(kRoot / "docs" / "layers.txt");
  if (!in) problems += "docs/layers.txt cannot be read\n";
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos) {
      problems += "docs/layers.txt: not \"folder: used folders\": " + line + "\n";
      continue;
    }
    std::set<std::string>& uses = layers[line.substr(0, colon)];
    std::istringstream words(line.substr(colon + 1));
    for (std::string used; words >> used;) uses.insert(used);
  }
  for (const auto& [layer, uses] : layers) {
    for (const std::string& used : uses) {
      if (!layers.contains(used)) {
        problems += "docs/layers.txt: " + layer + " uses unknown folder " + used + "\n";
      }
    }
  }
  return layers;
}

// The name of an #include "..." or #include <...> line (the compiler finds
// "export/x.h" either way), or the empty text.
std::string IncludedName(const std::string& line) {
  std::size_t at = line.find_first_not_of(" \t");
  if (at == std::string::npos || line[at] != '#') return {};
  at = line.find_first_not_of(" \t", at + 1);
  if (at == std::string::npos || line.compare(at, 7, "include") != 0) return {};
  at = line.find_first_not_of(" \t", at + 7);
  if (at == std::string::npos || (line[at] != '"' && line[at] != '<')) return {};
  const std::size_t end = line.find(line[at] == '"' ? '"' : '>', at + 1);
  return end == std::string::npos ? std::string() : line.substr(at + 1, end - at - 1);
}

// The longest folder of layers that holds path ("export/chm/x.h" lies in
// "export/chm" when the layers file names it, else in "export"); the empty
// text when none does.
std::string FolderOf(const std::map<std::string, std::set<std::string>>& layers,
                     const std::string& path) {
  std::string best;
  for (std::size_t slash = path.find('/'); slash != std::string::npos;
       slash = path.find('/', slash + 1)) {
    const std::string folder = path.substr(0, slash);
    if (layers.contains(folder)) best = folder;
  }
  return best;
}

// Third-party headers and the only files of src/ that may include them, by
// the start of their path from src/: each library stays behind the one file
// that wraps it.
struct ThirdParty {
  const char* header;
  std::vector<const char*> places;
};

const std::vector<ThirdParty> kThirdParty = {
    {"pcre2.h", {"source/patterns.cpp"}},
    {"gtk/gtk.h", {"platform/posix/message_box.cpp"}},
    {"windows.h", {"platform/windows/"}},
    {"io.h", {"platform/windows/"}},
    {"gtest/gtest.h", {"_test.cpp", "_test_support.h"}},
    {"benchmark/benchmark.h", {"_bench.cpp"}},
    {"nlohmann/json.hpp",
     {"export/json/json_document.cpp", "export/site/search_index.cpp", "export/sarif_export.cpp"}},
    {"cmark.h", {"export/site/markdown.cpp"}},
};

bool AllowedPlace(const std::string& path, const char* place) {
  const std::string_view p(place);
  if (p.starts_with('_')) return path.ends_with(p);
  return path.starts_with(p);
}

TEST(Layering, EveryIncludeOfSrcIsAllowedByTheLayersFile) {
  std::string problems;
  const auto layers = ReadLayers(problems);
  ASSERT_FALSE(layers.empty()) << problems;

  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(kRoot / "src")) {
    const fs::path& path = entry.path();
    if (entry.is_regular_file() && (path.extension() == ".cpp" || path.extension() == ".h")) {
      files.push_back(path);
    }
  }
  std::sort(files.begin(), files.end());
  ASSERT_FALSE(files.empty());

  for (const fs::path& path : files) {
    const fs::path relative = path.lexically_relative(kRoot / "src");
    // Files directly in src/ are the entry point, above every folder.
    if (std::distance(relative.begin(), relative.end()) < 2) continue;
    const std::string inSrc = relative.generic_string();
    const std::string shown = "src/" + inSrc;
    const std::string folder = FolderOf(layers, inSrc);
    if (folder.empty()) {
      problems +=
          shown + ": folder " + relative.begin()->string() + "/ is not in docs/layers.txt\n";
      continue;
    }
    const auto& uses = layers.at(folder);
    std::ifstream in(path);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
      const std::string name = IncludedName(line);
      if (name.empty()) continue;
      const std::string where = shown + ":" + std::to_string(number) + ": includes \"" + name;
      for (const ThirdParty& library : kThirdParty) {
        if (name != library.header) continue;
        const bool allowed =
            std::any_of(library.places.begin(), library.places.end(),
                        [&inSrc](const char* p) { return AllowedPlace(inSrc, p); });
        if (!allowed) problems += where + "\", a library that only its wrapper may include\n";
      }
      const std::string used = FolderOf(layers, name);
      if (used.empty() || used == folder || used.starts_with(folder + "/") || uses.contains(used)) {
        continue;  // not a header of src/ (test helpers), its own, nested in it, or allowed
      }
      problems += where + "\", but " + folder + "/ may not use " + used + "/ (docs/layers.txt)\n";
    }
  }
  EXPECT_TRUE(problems.empty()) << problems;
}

}  // namespace
}  // namespace scrivel
