// A whole run on a fuzzed project file and main source file, in a private
// area of its own: after the run nothing may have been written anywhere but
// the output the project file names and the log directory (in the temporary
// directory the run is given).
//
// The input is the project file, a line "%%main%%", then the main source
// file; without that line it is all main source file under a fixed project
// file. The run starts in <area>/work/ (with an empty out/ in it) and gets
// <area>/tmp/ as its temporary directory. Inputs whose output paths leave
// the area, or whose main file or includes leave the scratch directory, are
// passed over: such runs would read or write the machine's own files.
#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "export/chm/help_files.h"
#include "export/chm/page_list.h"
#include "fuzz_support.h"
#include "log/logger.h"
#include "run/project_file.h"
#include "run/run.h"
#include "settings/settings.h"
#include "source/file_parse.h"
#include "source/scan_test_support.h"

namespace {

namespace fs = std::filesystem;
using scrivel::fuzz::Below;
using scrivel::fuzz::Check;

constexpr std::string_view kMainMarker = "\n%%main%%\n";
constexpr std::string_view kDefaultProject =
    "[PROJECT]\nFilename = main.pb\nName = Fuzz\nAuthor = Fuzz\n"
    "[PROJECT_FORMAT]\nExportCHM = 1\n"
    "[EXPORT_CHM]\nPathOutput = out/\nFileOutput = Fuzz.chm\n";

// The area sits a few levels below the scratch directory, and the whole
// scratch directory is checked: a path that climbs out of the area is seen.
struct Layout {
  fs::path root = scrivel::fuzz::Scratch().path();
  fs::path area = root / "a" / "b" / "area";
  fs::path work = area / "work";
  fs::path temp = area / "tmp";
  std::string mainFile = (work / "main.pb").string();
};

const Layout& Places() {
  static const Layout layout;
  return layout;
}

// Whether path, taken from the work directory, stays inside tree.
bool Inside(const std::string& path, const fs::path& tree) {
  return Below((Places().work / path).lexically_normal(), tree);
}

// The include entries of a file scanned as a source. The project file is
// scanned too: its values reach the log, which an include may name.
bool IncludesStayInside(const std::string& file, const std::string& mainFile) {
  using namespace scrivel;
  Model model;
  const platform::MessageBoxFn box = [](const std::string&, const std::string&) {};
  static_cast<void>(ParseFile(ScanContext{testutil::CompiledMatcher(), model, box}, file, -1));
  const std::size_t slash = mainFile.find_last_of("\\/");
  const std::string directory = slash == std::string::npos ? "" : mainFile.substr(0, slash + 1);
  return std::all_of(
      model.IncludeList.begin(), model.IncludeList.end(),
      [&](const IncludeEntry& e) { return Inside(directory + e.Path + e.File, Places().root); });
}

struct Allowed {
  std::vector<fs::path> trees;  // the directory and everything below it
  std::set<fs::path> files;
};

// What the export targets may write: the HTML directory and the CHM
// project and contents files (and, with "Pages = Site", the keyword index),
// also for an output directory given without its final separator, the JSON
// document and the site's directory.
bool AllowedOutput(const fs::path& projectFile, Allowed& allowed) {
  using namespace scrivel;
  Logging logging;
  const std::int64_t handle = logging.CreateLogger(-1);
  logging.SetLoggerImmediate(handle, 0);
  SettingsStore settings;
  Model model;
  ReadProjectFile(projectFile.string(), settings, model, MainLog(logging, handle));
  const std::string& mainFile = model.Settings.Filename;
  if (!Inside(mainFile, Places().root) || !IncludesStayInside(Places().mainFile, mainFile) ||
      !IncludesStayInside(projectFile.string(), mainFile)) {
    return false;
  }
  const fs::path& work = Places().work;
  for (const ExportTarget& target : model.ExportList) {
    if (target.Type == scrivel::kExportJSON) {
      const std::string path = target.Output.Path();
      if (!Inside(path, Places().area)) return false;
      allowed.files.insert((work / path).lexically_normal());
      continue;
    }
    if (target.Type == scrivel::kExportHTML) {
      // An empty site path is the current directory: too wide to check.
      const std::string path = target.Output.Path();
      if (path.empty() || !Inside(path, Places().area)) return false;
      allowed.trees.push_back((work / path).lexically_normal());
      continue;
    }
    const std::string base = target.Output.Base();
    std::vector<std::string> prefixes{base};
    if (!base.empty() && !base.ends_with('/')) prefixes.push_back(base + "/");
    const std::string stem = FileOutputStem(target.Output.name);
    for (const std::string& prefix : prefixes) {
      std::vector<std::string> files{prefix + stem + ".hhp", prefix + HelpContentsName(stem)};
      // The site's pages in the help file come with a keyword index.
      if (target.CHM.SitePages) files.push_back(prefix + HelpIndexName(stem));
      if (!Inside(prefix + "HTML", Places().area)) return false;
      for (const std::string& path : files) {
        if (!Inside(path, Places().area)) return false;
        allowed.files.insert((work / path).lexically_normal());
      }
      allowed.trees.push_back((work / (prefix + "HTML")).lexically_normal());
    }
  }
  return true;
}

std::string Describe(const fs::directory_entry& entry) {
  return entry.path().string() + (entry.is_directory() ? "/" : "");
}

}  // namespace

// The run happens in the area, so a crash file named relative to the current
// directory would land there: without a prefix of its own, libFuzzer is told
// to write crash files where it was started.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  static std::vector<std::string> texts;
  static std::vector<char*> arguments;
  for (int i = 0; i < *argc; ++i) {
    if (std::string_view((*argv)[i]).starts_with("-artifact_prefix=")) return 0;
  }
  texts.push_back("-artifact_prefix=" + (fs::current_path() / "").string());
  arguments.assign(*argv, *argv + *argc);
  arguments.insert(arguments.begin() + 1, texts.back().data());
  arguments.push_back(nullptr);
  *argc += 1;
  *argv = arguments.data();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace scrivel;
  const std::string_view input = fuzz::AsText(data, size);
  const std::size_t marker = input.find(kMainMarker);
  const std::string project(marker == std::string_view::npos ? kDefaultProject
                                                             : input.substr(0, marker));
  const std::string main(
      marker == std::string_view::npos ? input : input.substr(marker + kMainMarker.size()));
  const Layout& places = Places();
  fuzz::Empty(places.area);
  fs::create_directories(places.work / "out");
  fs::create_directories(places.temp);
  const fs::path projectFile = places.work / "project.ini";
  const fs::path mainFile = places.mainFile;
  testutil::WriteFile(projectFile.string(), project);
  testutil::WriteFile(mainFile.string(), main);

  Allowed allowed;
  if (!AllowedOutput(projectFile, allowed)) return -1;
  // The log directory, and any other the run picks for its log, lies in the
  // temporary directory the run was given.
  allowed.trees.push_back(places.temp);
  const std::set<fs::path> before{places.root / "a",   places.root / "a" / "b",
                                  places.area,         places.work,
                                  places.work / "out", places.temp,
                                  projectFile,         mainFile};

  RunContext context;
  context.parameters = {"project.ini"};
  context.tempDirectory = (places.temp / "").string();
  context.showMessage = [](const std::string&, const std::string&) {};
  std::ostringstream errors;
  context.errors = &errors;

  const fs::path home = fs::current_path();
  fs::current_path(places.work);
  Run(context);
  fs::current_path(home);

  std::string strays;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(places.root)) {
    const fs::path path = entry.path().lexically_normal();
    if (before.contains(path)) continue;
    if (allowed.files.contains(path) && !entry.is_directory()) continue;
    if (std::any_of(allowed.trees.begin(), allowed.trees.end(),
                    [&path](const fs::path& tree) { return Below(path, tree); })) {
      continue;
    }
    strays += Describe(entry) + "\n";
  }
  Check(strays.empty(), "the run wrote outside its output and log directories", strays);
  Check(testutil::ReadFile(projectFile.string()) == project, "the run changed the project file");
  Check(testutil::ReadFile(mainFile.string()) == main, "the run changed the main source file");
  return 0;
}
