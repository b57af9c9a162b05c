// What the Windows file system layer adds to the shared behaviour: the
// system's own wildcard rules, and files that stay usable while shared.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "test_util.h"

namespace scrivel::platform {
namespace {

// Checks directory listings, size codes and shared opening against real files in a temporary
// directory. SetUp sets dir_, from which Path builds full names, and Names turns a listing into
// sorted strings that can be compared whole. Builds other than Windows skip these tests, since the
// expected wildcard and separator behaviour is the system's own.
class WindowsFileSystem : public ::testing::Test {
 protected:
  void SetUp() override {
    if constexpr (!kIsWindows) GTEST_SKIP() << "Windows rules";
    dir_ = temp_.path();
  }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  std::vector<std::string> Names(std::string_view pattern) const {
    std::vector<DirectoryEntry> entries;
    EXPECT_TRUE(ListDirectory(dir_.string() + '\\', pattern, entries)) << pattern;
    std::vector<std::string> names;
    // The added backslash shows the kind of entry in the name itself, so one comparison covers
    // both.
    for (const DirectoryEntry& e : entries) names.push_back(e.name + (e.isDirectory ? "\\" : ""));
    // The system promises no order. Sorting goes by bytes: "..\" precedes ".\" because '.' is
    // below '\', and "README" precedes "index.html" because capitals come first.
    std::sort(names.begin(), names.end());
    return names;
  }

  testutil::TempDir temp_;
  std::filesystem::path dir_;
};

TEST_F(WindowsFileSystem, ListingFollowsTheSystemWildcardRules) {
  ASSERT_TRUE(MakeDirectory(Path("Arrays")));
  ASSERT_TRUE(WriteWholeFile(Path("index.html"), "x"));
  ASSERT_TRUE(WriteWholeFile(Path("README"), "x"));
  using Names_ = std::vector<std::string>;
  // "*.*" takes names without a dot too, as every Windows program sees it.
  EXPECT_EQ(Names("*.*"), (Names_{"..\\", ".\\", "Arrays\\", "README", "index.html"}));
  EXPECT_EQ(Names("*.HTML"), (Names_{"index.html"}));
  EXPECT_EQ(Names("*.txt"), Names_{}) << "no match is an empty listing, not a failure";
  std::vector<DirectoryEntry> entries;
  // Unlike a pattern without matches, a missing directory must be reported as a failure.
  EXPECT_FALSE(ListDirectory(Path("missing"), "*", entries));
}

TEST_F(WindowsFileSystem, SizesOfDirectoriesWithEitherSeparator) {
  ASSERT_TRUE(MakeDirectory(Path("sub")));
  EXPECT_EQ(FileSize(Path("sub")), -2);
  EXPECT_EQ(FileSize(Path("sub") + '\\'), -2);
  EXPECT_EQ(FileSize(dir_.generic_string() + "/sub/"), -2);
  EXPECT_EQ(FileSize(Path("sub\\missing.txt")), -1);
}

TEST_F(WindowsFileSystem, FilesStayUsableWhileAnotherHandleHasThem) {
  const std::string path = Path("log.txt");
  File writer;
  ASSERT_TRUE(writer.Open(path, OpenMode::kAppend));
  ASSERT_TRUE(writer.Write("one\r\n"));
  File second;
  // The first writer is still open here; the second starts after its five bytes, so neither text
  // overwrites the other.
  ASSERT_TRUE(second.Open(path, OpenMode::kAppend)) << "a second writer appends at the end";
  ASSERT_TRUE(second.Write("two\r\n"));
  std::string contents;
  ASSERT_TRUE(ReadWholeFile(path, contents));
  EXPECT_EQ(contents, "one\r\ntwo\r\n");
  File reader;
  EXPECT_FALSE(reader.Open(dir_.string(), OpenMode::kRead)) << "a directory is not a file";
}

}  // namespace
}  // namespace scrivel::platform
