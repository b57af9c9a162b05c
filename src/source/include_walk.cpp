#include "source/include_walk.h"

#include <string>
#include <unordered_set>

namespace scrivel {

namespace {

std::string DirectoryPart(const std::string& path) {
  const std::size_t last = path.find_last_of("\\/");
  return last == std::string::npos ? std::string() : path.substr(0, last + 1);
}

}  // namespace

void ParseSources(const ScanContext& context, const MainLog& log) {
  const std::string mainFile = context.model.Settings.Filename;
  log("Parsing Files");
  log("> Parser : " + mainFile);
  ScanFile(context, mainFile, -1);

  std::vector<IncludeEntry>& includes = context.model.IncludeList;
  const std::size_t mainEntries = includes.size();
  const std::string directory = DirectoryPart(mainFile);
  // Paths compared as formed text; the main file counts as scanned.
  std::unordered_set<std::string> scanned{mainFile};
  // By index: scanning appends to the list and may move its storage.
  for (std::size_t i = 0; i < includes.size(); ++i) {
    std::string path = directory + includes[i].Path + includes[i].File;
    const bool isNew = scanned.insert(path).second;
    if (i >= mainEntries && !isNew) {
      log("> Parser : " + path + " (already scanned)");
      continue;
    }
    log("> Parser : " + path);
    ScanFile(context, path, static_cast<std::int32_t>(i));
  }
}

}  // namespace scrivel
