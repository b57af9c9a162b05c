// Runs the whole program in-process on the fixture project under
// tests/golden/ and compares every output file byte for byte with the
// expected tree of the build: "expected" for Linux, "expected-windows" for
// Windows (CR LF line ends, "\" in output paths). With SCRIVEL_UPDATE_GOLDEN=1
// in the environment the expected tree is rewritten from the output instead
// (scripts/update-golden); check the new files by eye before committing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "run/run.h"
#include "test_util.h"

namespace scrivel {
namespace {

namespace fs = std::filesystem;

// Every file below root, by its path relative to root with "/" separators.
std::map<std::string, std::string> ReadTree(const fs::path& root) {
  std::map<std::string, std::string> files;
  if (!fs::exists(root)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.is_regular_file()) {
      files[fs::relative(entry.path(), root).generic_string()] =
          testutil::ReadFile(entry.path().string());
    }
  }
  return files;
}

// The fixture's project file with the main source file and the output
// directory made absolute, so the run does not depend on the current directory,
// and with the given compiler when there is one.
std::string ProjectFile(const fs::path& fixture, const std::string& output,
                        const std::string& compiler = "") {
  const std::string original = testutil::ReadFile((fixture / "project.ini").string());
  std::string result;
  std::size_t start = 0;
  while (start < original.size()) {
    std::size_t end = original.find('\n', start);
    if (end == std::string::npos) end = original.size();
    std::string line = original.substr(start, end - start);
    if (line.starts_with("Filename = ")) {
      line = "Filename = " + (fixture / "src" / "main.pb").string();
    } else if (line.starts_with("PathOutput = ")) {
      line = "PathOutput = " + output;
    } else if (line.starts_with("CHMCompiler =") && !compiler.empty()) {
      line = "CHMCompiler = " + compiler;
    }
    result += line + "\n";
    start = end + 1;
  }
  return result;
}

fs::path FixtureRoot(const std::string& name) {
  return fs::path(SCRIVEL_SOURCE_DIR) / "tests" / "golden" / name;
}

fs::path ExpectedRoot(const fs::path& fixture) {
  return fixture / (platform::kIsWindows ? "expected-windows" : "expected");
}

// Every expected file is there with the same bytes, and nothing else is.
void ExpectTree(const std::map<std::string, std::string>& actual, const fs::path& expectedRoot) {
  const std::map<std::string, std::string> expected = ReadTree(expectedRoot);
  ASSERT_FALSE(expected.empty()) << "no expected files in " << expectedRoot;
  for (const auto& [path, contents] : expected) {
    const auto found = actual.find(path);
    if (found == actual.end()) {
      ADD_FAILURE() << "missing output file " << path;
    } else {
      EXPECT_EQ(found->second, contents) << path;
    }
  }
  for (const auto& [path, contents] : actual) {
    EXPECT_TRUE(expected.count(path)) << "unexpected output file " << path;
  }
}

void CheckFixture(const std::string& name) {
  const fs::path fixture = FixtureRoot(name);
  testutil::TempDir temp;
  fs::create_directory(temp.path() / "out");
  fs::create_directory(temp.path() / "tmp");
  const std::string output = (temp.path() / "out").string() + platform::kPathSeparator;
  const std::string project = temp / "project.ini";
  testutil::WriteFile(project, ProjectFile(fixture, output));

  std::vector<std::string> messages;
  RunContext context;
  context.parameters = {project};
  context.tempDirectory = (temp.path() / "tmp").string() + platform::kPathSeparator;
  context.showMessage = [&messages](const std::string&, const std::string& text) {
    messages.push_back(text);
  };
  // The files are what this test checks; the exit status is the run tests'.
  Run(context);
  EXPECT_TRUE(messages.empty()) << messages.front();

  const std::map<std::string, std::string> actual = ReadTree(temp.path() / "out");
  const fs::path expectedRoot = ExpectedRoot(fixture);
  const char* update = std::getenv("SCRIVEL_UPDATE_GOLDEN");
  if (update != nullptr && std::string(update) == "1") {
    fs::remove_all(expectedRoot);
    fs::copy(temp.path() / "out", expectedRoot, fs::copy_options::recursive);
    GTEST_SKIP() << "rewrote " << expectedRoot;
  }

  ExpectTree(actual, expectedRoot);
}

TEST(GoldenOutput, ShapesProjectGivesTheExpectedTree) { CheckFixture("shapes"); }

#if defined(SCRIVEL_TOOL_chm_stand_in_tool)
constexpr const char* kStandIn = SCRIVEL_TOOL_chm_stand_in_tool;
#else
constexpr const char* kStandIn = nullptr;
#endif

// The real program on the fixture with the stand-in compiler, which copies
// the bytes of the project file it is given to its output: the log then
// shows every non-blank line of that file, and the output directory holds a
// blank so that a split parameter would show as the stand-in's argument list.
TEST(ProgramWindowsRun, ShapesProjectRunsTheCompilerOnItsProjectFile) {
  if constexpr (!platform::kIsWindows) {
    GTEST_SKIP() << "only the Windows build runs a compiler";
  }
  ASSERT_NE(kStandIn, nullptr) << "the stand-in compiler is not built";
  const fs::path fixture = FixtureRoot("shapes");
  testutil::TempDir temp;
  const fs::path outDir = temp.path() / "out dir";
  fs::create_directory(outDir);
  const std::string project = temp / "project.ini";
  testutil::WriteFile(project,
                      ProjectFile(fixture, outDir.string() + platform::kPathSeparator, kStandIn));
  const std::string logPath =
      platform::TempDirectory() + "Scrivel" + platform::kPathSeparator + "LogFile.log";
  testutil::WriteFile(logPath, "");

  // The system's command interpreter drops the outer quotes of the line.
  const std::string command = "\"\"" SCRIVEL_PROGRAM "\" \"" + project + "\"\"";
  std::system(command.c_str());

  ExpectTree(ReadTree(outDir), ExpectedRoot(fixture));

  const std::string hhp = testutil::ReadFile((outDir / "Shapes.hhp").string());
  std::vector<std::string> compilerLines;
  for (const std::string& line : testutil::LogContents(hhp, "\r\n")) {
    if (!line.empty()) compilerLines.push_back(">>> " + line);
  }
  ASSERT_FALSE(compilerLines.empty());
  const std::vector<std::string> log =
      testutil::LogContents(testutil::ReadFile(logPath), std::string(platform::kLineEnd));
  const auto stage = std::find(log.begin(), log.end(), ">> Scrivel_CHM_CompileCHM");
  ASSERT_NE(stage, log.end());
  std::vector<std::string> after(stage + 1, log.end());
  // The run's closing separator follows the compiler's lines.
  ASSERT_FALSE(after.empty());
  EXPECT_EQ(after.back(), "=====");
  after.pop_back();
  EXPECT_EQ(after, compilerLines);
}

}  // namespace
}  // namespace scrivel
