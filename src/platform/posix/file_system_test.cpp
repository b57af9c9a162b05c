// What the POSIX file system layer adds for sources written where letter
// case does not count, and the identity of files reached by several paths.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "test_util.h"

namespace scrivel::platform {
namespace {

struct CaseLookup {
  const char* name;
  std::vector<std::string> files;  // a trailing "/" makes a directory
  std::string written;
  std::string found;  // "" for none
};

void PrintTo(const CaseLookup& c, std::ostream* out) { *out << c.name; }

class FindIgnoringCase : public ::testing::TestWithParam<CaseLookup> {};

TEST_P(FindIgnoringCase, ChoosesPerComponent) {
  if constexpr (kIsWindows) GTEST_SKIP() << "the Windows file system ignores case itself";
  const CaseLookup& c = GetParam();
  testutil::TempDir dir;
  for (const std::string& file : c.files) {
    const std::filesystem::path path = dir.path() / file;
    if (file.ends_with('/')) {
      std::filesystem::create_directories(path);
    } else {
      std::filesystem::create_directories(path.parent_path());
      testutil::WriteFile(path.string(), "x");
    }
  }
  EXPECT_EQ(FindFileIgnoringCase(dir.str() + c.written),
            c.found.empty() ? "" : dir.str() + c.found);
  // A finder gives the same, also when it answers from its listings.
  CaseInsensitiveFinder finder;
  EXPECT_EQ(finder.Find(dir.str() + c.written), c.found.empty() ? "" : dir.str() + c.found);
  EXPECT_EQ(finder.Find(dir.str() + c.written), c.found.empty() ? "" : dir.str() + c.found);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, FindIgnoringCase,
    ::testing::Values(
        CaseLookup{"AsWritten", {"lib/a.pbi"}, "lib/a.pbi", "lib/a.pbi"},
        CaseLookup{"EveryComponent",
                   {"Modules/PbFw_Bit.pb"},
                   "modules/PBFW_BIT.pb",
                   "Modules/PbFw_Bit.pb"},
        // Several matches: the first in byte order ("MIX" < "Mix" < "mix").
        CaseLookup{"FirstInByteOrder", {"mix.pbi", "Mix.pbi", "MIX.pbi"}, "mIx.pbi", "MIX.pbi"},
        // The name as written wins over one that sorts before it.
        CaseLookup{"WrittenNameFirst", {"Lib/other.pbi", "lib/y.pbi"}, "lib/Y.pbi", "lib/y.pbi"},
        CaseLookup{"InnerComponentIsADirectory", {"inc", "INC/x.pbi"}, "inc/x.pbi", "INC/x.pbi"},
        CaseLookup{"LastComponentIsNotADirectory", {"a.pbi/", "A.pbi"}, "a.pbi", "A.pbi"},
        CaseLookup{"DotsTakenAsWritten",
                   {"lib/a.pbi", "src/"},
                   "src/../LIB/./A.pbi",
                   "src/../lib/./a.pbi"},
        CaseLookup{"NoMatch", {"lib/a.pbi"}, "lib/b.pbi", ""},
        CaseLookup{"DirectoryOnly", {"lib/"}, "LIB", ""}),
    [](const ::testing::TestParamInfo<CaseLookup>& info) { return std::string(info.param.name); });

// Many lookups in one directory list it once, so a project of many files
// written in the wrong case is found in linear time.
TEST(CaseInsensitiveFinder, ListsEachDirectoryOnce) {
  if constexpr (kIsWindows) GTEST_SKIP() << "the Windows file system ignores case itself";
  testutil::TempDir dir;
  std::filesystem::create_directory(dir.path() / "Lib");
  constexpr int kFiles = 300;
  for (int i = 0; i < kFiles; ++i) {
    testutil::WriteFile(dir.str() + "Lib/File" + std::to_string(i) + ".pbi", "x");
  }
  CaseInsensitiveFinder finder;
  ASSERT_EQ(finder.Find(dir.str() + "lib/file0.PBI"), dir.str() + "Lib/File0.pbi");
  const std::size_t listed = finder.DirectoriesListed();
  EXPECT_GE(listed, 1u);
  for (int i = 0; i < kFiles; ++i) {
    const std::string n = std::to_string(i);
    EXPECT_EQ(finder.Find(dir.str() + "LIB/file" + n + ".pbi"),
              dir.str() + "Lib/File" + n + ".pbi");
  }
  EXPECT_EQ(finder.Find(dir.str() + "lib/missing.pbi"), "");
  EXPECT_EQ(finder.DirectoriesListed(), listed);
}

TEST(FileIdentity, SameFileByAnyPath) {
  testutil::TempDir dir;
  std::filesystem::create_directory(dir.path() / "sub");
  testutil::WriteFile(dir / "a.pbi", "a");
  testutil::WriteFile(dir / "b.pbi", "a");
  const std::string a = FileIdentity(dir / "a.pbi");
  ASSERT_FALSE(a.empty());
  EXPECT_EQ(FileIdentity(dir.str() + "sub/../a.pbi"), a);
  EXPECT_EQ(FileIdentity(dir.str() + "./a.pbi"), a);
  EXPECT_NE(FileIdentity(dir / "b.pbi"), a);
  EXPECT_EQ(FileIdentity(dir / "missing.pbi"), "");
  EXPECT_EQ(FileIdentity(""), "");
  if constexpr (!kIsWindows) {
    std::filesystem::create_symlink(dir.path() / "a.pbi", dir.path() / "link.pbi");
    std::filesystem::create_hard_link(dir.path() / "a.pbi", dir.path() / "hard.pbi");
    EXPECT_EQ(FileIdentity(dir / "link.pbi"), a);
    EXPECT_EQ(FileIdentity(dir / "hard.pbi"), a);
  }
}

}  // namespace
}  // namespace scrivel::platform
