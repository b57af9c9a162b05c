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
    const std::string folder = relative.begin()->string();
    const std::string shown = "src/" + relative.generic_string();
    const auto layer = layers.find(folder);
    if (layer == layers.end()) {
      problems += shown + ": folder " + folder + "/ is not in docs/layers.txt\n";
      continue;
    }
    std::ifstream in(path);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
      const std::string name = IncludedName(line);
      const std::size_t slash = name.find('/');
      if (slash == std::string::npos) continue;  // not a header of src/ (test helpers)
      const std::string used = name.substr(0, slash);
      if (used == folder || !layers.contains(used) || layer->second.contains(used)) continue;
      problems += shown + ":" + std::to_string(number) + ": includes \"" + name + "\", but " +
                  folder + "/ may not use " + used + "/ (docs/layers.txt)\n";
    }
  }
  EXPECT_TRUE(problems.empty()) << problems;
}

}  // namespace
}  // namespace scrivel
