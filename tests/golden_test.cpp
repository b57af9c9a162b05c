// Runs the whole program in-process on the fixture project under
// tests/golden/ and compares every output file byte for byte with the
// expected tree of the Linux build. With SCRIVEL_UPDATE_GOLDEN=1 in the
// environment the expected tree is rewritten from the output instead
// (scripts/update-golden); check the new files by eye before committing.
#include <gtest/gtest.h>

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
          testing::ReadFile(entry.path().string());
    }
  }
  return files;
}

// The fixture's project file with the main source file and the output
// directory made absolute, so the run does not depend on the current directory.
std::string ProjectFile(const fs::path& fixture, const std::string& output) {
  const std::string original = testing::ReadFile((fixture / "project.ini").string());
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
    }
    result += line + "\n";
    start = end + 1;
  }
  return result;
}

void CheckFixture(const std::string& name) {
  if constexpr (platform::kIsWindows) {
    GTEST_SKIP() << "the expected tree is the Linux build's";
  }
  const fs::path fixture = fs::path(SCRIVEL_SOURCE_DIR) / "tests" / "golden" / name;
  testing::TempDir temp;
  fs::create_directory(temp.path() / "out");
  fs::create_directory(temp.path() / "tmp");
  const std::string output = (temp.path() / "out").string() + platform::kPathSeparator;
  const std::string project = temp / "project.ini";
  testing::WriteFile(project, ProjectFile(fixture, output));

  std::vector<std::string> messages;
  RunContext context;
  context.parameters = {project};
  context.tempDirectory = (temp.path() / "tmp").string() + platform::kPathSeparator;
  context.showMessage = [&messages](const std::string&, const std::string& text) {
    messages.push_back(text);
  };
  EXPECT_EQ(Run(context), 0);
  EXPECT_TRUE(messages.empty()) << messages.front();

  const std::map<std::string, std::string> actual = ReadTree(temp.path() / "out");
  const fs::path expectedRoot = fixture / "expected";
  const char* update = std::getenv("SCRIVEL_UPDATE_GOLDEN");
  if (update != nullptr && std::string(update) == "1") {
    fs::remove_all(expectedRoot);
    fs::copy(temp.path() / "out", expectedRoot, fs::copy_options::recursive);
    GTEST_SKIP() << "rewrote " << expectedRoot;
  }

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

TEST(GoldenOutput, ShapesProjectGivesTheExpectedTree) { CheckFixture("shapes"); }

}  // namespace
}  // namespace scrivel
