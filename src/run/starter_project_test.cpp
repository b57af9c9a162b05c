/*
 * Holds the starter project text and the --init command that writes it to what the rest of the
 * program reads. The tests go from the text alone, through the search for a main file and the
 * cases where InitProject refuses, to whole runs of the program in-process. Texts are compared by
 * reading them back with ReadProjectFile, not character by character, so wording may change while
 * meaning may not. Two pieces of process-wide state are touched, the write-failure hook and the
 * current directory, and both are put back before the checks that follow.
 */
#include "run/starter_project.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "log/logger.h"
#include "platform/platform.h"
#include "run/project_file.h"
#include "run/run.h"
#include "settings/settings.h"
#include "test_util.h"

namespace scrivel {
namespace {

using testutil::TempDir;

// What one reading of a project text leaves behind. Two texts count as the same project when their
// export lists and log lines agree.
struct ReadBack {
  std::string error;
  Model model;
  std::vector<std::string> log;
};

ReadBack Read(const TempDir& temp, const std::string& text) {
  // Both texts of a comparison go through this one path, one after the other, so a message that
  // names the project file cannot make their logs differ.
  const std::string path = temp / "read.ini";
  testutil::WriteFile(path, text);
  Logging logging;
  const std::int64_t handle = logging.CreateLogger(-1);
  logging.SetLoggerImmediate(handle, 0);
  logging.SetLoggerFormat(handle, "%content");
  // A new store for each reading: no group or entry of the previous text can carry over.
  SettingsStore settings;
  ReadBack back;
  back.error = ReadProjectFile(path, settings, back.model, MainLog(logging, handle)).line;
  back.log = testutil::LogContents(logging.ComposeLogFile(handle), std::string(platform::kLineEnd));
  return back;
}

// Each key's written default must read as the key's absence: the starter
// file is the same project as one holding only the values it sets.
TEST(StarterProject, ReadsAsTheProjectOfTheValuesItSets) {
  TempDir temp;
  const std::string sep(1, platform::kPathSeparator);
  struct Case {
    std::string mainFile;
    std::string stem;
  };
  // The stem is the file name without its directory, cut at the first dot: "My Game.v2.pb" gives
  // "My Game", not "My Game.v2". An empty name and ".pb" both leave nothing before the dot, so the
  // outputs fall back to "Project".
  const Case cases[] = {
      {"main.pb", "main"},
      {"src" + sep + "My Game.v2.pb", "My Game"},
      {"", "Project"},
      {".pb", "Project"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mainFile);
    const ReadBack starter = Read(temp, StarterProjectText(c.mainFile));
    // Sets only the values that --init turns on or fills in. A key the starter text spells out
    // with something other than the reader's default then shows up as a difference in the export
    // list or the log.
    const ReadBack plain =
        Read(temp, "[PROJECT]\nFilename = " + c.mainFile +
                       "\n[PROJECT_FORMAT]\nExportCHM = 1\nExportHTML = 1\nExportJSON = 1\n"
                       "[EXPORT_CHM]\nFileOutput = " +
                       c.stem + ".chm\n[EXPORT_HTML]\nPathOutput = site\n[EXPORT_JSON]\n" +
                       "FileOutput = " + c.stem + ".json\n");
    EXPECT_EQ(starter.error, "");
    EXPECT_EQ(starter.model.Settings.Filename, c.mainFile);
    // One entry each for CHM, HTML and JSON. Without this count, two empty lists would compare
    // equal and the next check would prove nothing.
    ASSERT_EQ(starter.model.ExportList.size(), 3u);
    EXPECT_EQ(starter.model.ExportList, plain.model.ExportList);
    EXPECT_EQ(starter.log, plain.log);
  }
  const std::string none = StarterProjectText("");
  EXPECT_NE(none.find("; the main source file: none was found here, fill it in"),
            std::string::npos);
  // Every line ends as the build's text lines do.
  for (std::size_t at = none.find('\n'); at != std::string::npos; at = none.find('\n', at + 1)) {
    ASSERT_EQ(at > 0 && none[at - 1] == '\r', platform::kIsWindows) << at;
  }
  // Together with the loop above, this rules out a carriage return that stands alone inside a
  // line: on Windows there are as many as there are newlines, elsewhere none.
  EXPECT_EQ(std::count(none.begin(), none.end(), '\r'),
            platform::kIsWindows ? std::count(none.begin(), none.end(), '\n') : 0);
}

// The starter file names every key the project-file table of the README
// lists, under its group: as a key, or as a comment for keys whose reading
// lives elsewhere. A key added to the program and its README is missed here.
TEST(StarterProject, NamesEveryKeyOfTheReadmesTable) {
  std::ifstream readme(std::string(SCRIVEL_SOURCE_DIR) + "/README.md");
  ASSERT_TRUE(readme.is_open());
  const std::string text = StarterProjectText("main.pb");
  // Takes a table row whose first two cells are in backquotes, group then key: a row starting "|
  // `EXPORT_CHM` | `FileOutput` |" gives the pair EXPORT_CHM, FileOutput. Headings and prose do
  // not match.
  const std::regex row(R"(^\| `([A-Z_]+)` \| `([A-Za-z]+)` \|)");
  std::set<std::pair<std::string, std::string>> keys;
  std::string line;
  while (std::getline(readme, line)) {
    std::smatch match;
    if (std::regex_search(line, match, row)) keys.insert({match[1], match[2]});
  }
  // Guards the loop below, which would pass without checking anything if the table's layout
  // changed and no row matched.
  ASSERT_GE(keys.size(), 10u) << "the README's table was not found";
  for (const auto& [group, key] : keys) {
    const std::size_t header = text.find("\n[" + group + "]");
    ASSERT_NE(header, std::string::npos) << group;
    // For the last group this is npos, and the length computed from it is still larger than what
    // remains, so substr takes everything to the end.
    const std::size_t next = text.find("\n[", header + 1);
    const std::string section = text.substr(header, next - header);
    // The newline before the name and the " =" after it make the match whole: a key that is only
    // the beginning or the end of a longer key's name is not taken for it.
    const bool named = section.find("\n" + key + " =") != std::string::npos ||
                       section.find("\n; " + key + " =") != std::string::npos;
    EXPECT_TRUE(named) << group << " " << key;
  }
}

TEST(StarterProject, FirstMainFileIsTheFirstPbFileInNameOrder) {
  struct Case {
    const char* what;
    std::vector<std::string> files;
    std::vector<std::string> folders;
    std::string expected;
  };
  // Each wrong candidate sorts before the right one where it matters: "b.pbf" would win if ".pb"
  // could match inside a name, and the folder "0.pb" if folders were not skipped.
  std::vector<Case> cases = {
      {"letter case ignored in the order", {"b.pb", "A.pb", "c.pb"}, {}, "A.pb"},
      {"other extensions are no main files", {"a.pbi", "b.pbf", "c.txt", "d.pb"}, {}, "d.pb"},
      {"the extension in capitals", {"Main.PB", "x.pbi"}, {}, "Main.PB"},
      {"a folder is no file", {"m.pb"}, {"0.pb"}, "m.pb"},
      {"nothing", {"notes.txt"}, {"src"}, ""},
  };
  // 'A' is byte 65 and 'a' is 97, so "A.pb" comes first although it is created second. On Windows
  // both names would normally be one file, so the case is left out there.
  if constexpr (!platform::kIsWindows) {
    // Names one file system holds apart: their bytes decide.
    cases.push_back({"names equal but for case", {"a.pb", "A.pb"}, {}, "A.pb"});
  }
  for (const Case& c : cases) {
    TempDir temp;
    for (const std::string& file : c.files) testutil::WriteFile(temp / file, "; x\n");
    for (const std::string& folder : c.folders) std::filesystem::create_directory(temp / folder);
    EXPECT_EQ(FirstMainFile(temp.str()), c.expected) << c.what;
  }
}

struct InitResult {
  int status;
  std::string output;
  std::string errors;
};

InitResult Init(const TempDir& temp, const std::vector<std::string>& parameters) {
  std::ostringstream output, errors;
  const int status = InitProject(parameters, temp.str(), &output, &errors);
  return {status, output.str(), errors.str()};
}

TEST(StarterProject, InitWritesOnlyWhereNothingIsAndOnlyNamesItCanWrite) {
  const std::string project = kStarterProjectName;
  {
    SCOPED_TRACE("a main file given is taken over the ones found");
    TempDir temp;
    testutil::WriteFile(temp / "a.pb", "");
    // Neither name exists in the folder: --init does not require the main file to be there, and
    // parameters after the first have no effect.
    const InitResult init = Init(temp, {"src/other.pb", "ignored"});
    EXPECT_EQ(init.status, 0) << init.errors;
    EXPECT_EQ(init.errors, "");
    EXPECT_EQ(init.output,
              "Scrivel: wrote " + (temp / project) + " for the main file src/other.pb\n");
    EXPECT_EQ(testutil::ReadFile(temp / project), StarterProjectText("src/other.pb"));
  }
  {
    SCOPED_TRACE("an existing file is never replaced");
    TempDir temp;
    testutil::WriteFile(temp / project, "[PROJECT]\nFilename = mine.pb\n");
    const InitResult init = Init(temp, {});
    EXPECT_EQ(init.status, 1);
    EXPECT_EQ(init.output, "");
    EXPECT_EQ(init.errors,
              "ERROR : <" + (temp / project) + "> exists already: --init never replaces it\n");
    EXPECT_EQ(testutil::ReadFile(temp / project), "[PROJECT]\nFilename = mine.pb\n");
    // The file has to go first, since create_directory cannot make a folder where a regular file
    // stands.
    std::filesystem::remove(temp / project);
    std::filesystem::create_directory(temp / project);
    EXPECT_EQ(Init(temp, {}).status, 1) << "a folder of that name";
  }
  {
    SCOPED_TRACE("a name the project file would read otherwise");
    for (const std::string name : {"a\nb.pb", "a\rb.pb", " lead.pb", "trail.pb ", "tab.pb\t"}) {
      TempDir temp;
      const InitResult init = Init(temp, {name});
      EXPECT_EQ(init.status, 1) << name;
      EXPECT_EQ(init.errors.find('\n'), init.errors.size() - 1) << "one line";
      EXPECT_FALSE(std::filesystem::exists(temp / project)) << name;
    }
  }
  {
    SCOPED_TRACE("a file that cannot be written whole is not left");
    TempDir temp;
    // Fails only writes to the project file's path. The hook outlives this block unless cleared,
    // so it is reset right after the call, before it can break the writes of later tests.
    platform::SetWriteFailureForTesting(
        [](const std::string& path) { return path.ends_with(kStarterProjectName); });
    const InitResult init = Init(temp, {"m.pb"});
    platform::SetWriteFailureForTesting(nullptr);
    EXPECT_EQ(init.status, 1);
    EXPECT_EQ(init.errors, "ERROR : <" + (temp / project) + "> could not be written\n");
    EXPECT_FALSE(std::filesystem::exists(temp / project));
  }
}

// Runs the program in-process in directory, as if started there.
int RunIn(const TempDir& temp, const std::vector<std::string>& parameters, std::string& output) {
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(temp.path());
  // Called several times on one folder; create_directory does nothing when "tmp" is already there.
  std::filesystem::create_directory(temp.path() / "tmp");
  std::ostringstream out, errors;
  RunContext context;
  context.parameters = parameters;
  context.tempDirectory = (temp.path() / "tmp").string() + platform::kPathSeparator;
  context.showMessage = [](const std::string&, const std::string&) {};
  context.output = &out;
  context.errors = &errors;
  const int status = Run(context);
  // The current directory belongs to the whole process, so it is restored before returning; the
  // temporary folder is then no longer in use as such when it is removed.
  std::filesystem::current_path(before);
  output = out.str() + errors.str();
  return status;
}

// "--init" in an empty folder, the main file filled in, a run: all three
// outputs; and in a folder with a source the file names it at once.
TEST(StarterProject, InitThenARunWritesEveryOutput) {
  const std::string source = "; Counts.\nProcedure Count(n)\n  ProcedureReturn n\nEndProcedure\n";
  for (const bool empty : {true, false}) {
    SCOPED_TRACE(empty ? "an empty folder" : "a folder with main.pb");
    TempDir temp;
    if (!empty) testutil::WriteFile(temp / "main.pb", source);
    std::string said;
    ASSERT_EQ(RunIn(temp, {"--init"}, said), 0) << said;
    // Has to come before the first real run, which may itself create logs under "tmp".
    EXPECT_FALSE(std::filesystem::exists(temp.path() / "tmp" / "Scrivel")) << "no log";
    std::string text = testutil::ReadFile(temp / kStarterProjectName);
    const std::string written = empty ? "Filename =" : "Filename = main.pb";
    const std::size_t at = text.find(written);
    ASSERT_NE(at, std::string::npos) << text;
    if (empty) {
      EXPECT_NE(said.find("fill in"), std::string::npos) << said;
      ASSERT_NE(RunIn(temp, {kStarterProjectName}, said), 0) << "no main file yet";
      // Swaps just the 10 characters of "Filename =" for the full setting. A blank left behind
      // them does no harm, because values are read without blanks at their ends.
      text.replace(at, written.size(), "Filename = main.pb");
      std::filesystem::remove(temp / kStarterProjectName);
      testutil::WriteFile(temp / kStarterProjectName, text);
      testutil::WriteFile(temp / "main.pb", source);
    }
    EXPECT_EQ(RunIn(temp, {"--init"}, said), 1) << "the file is there now";
    // Output names are fixed when --init writes the file. Filling in main.pb afterwards does not
    // rename them, so the empty folder keeps "Project".
    const std::string stem = empty ? "Project" : "main";
    ASSERT_EQ(RunIn(temp, {kStarterProjectName}, said), 0) << said;
    // Covers all three exports: the HTML pages, .hhp and _TOC.hhc of the help file, the site's
    // index and the JSON document. Count.html takes its name from the procedure in the source.
    for (const std::string& output :
         std::vector<std::string>{"HTML/index.html", "HTML/Functions/Count.html", stem + ".hhp",
                                  stem + "_TOC.hhc", "site/index.html", stem + ".json"}) {
      EXPECT_TRUE(std::filesystem::is_regular_file(temp.path() / output)) << output;
    }
  }
}

}  // namespace
}  // namespace scrivel
