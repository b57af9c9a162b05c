#include "run/project_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/platform.h"
#include "test_util.h"

namespace scrivel {
namespace {

using testutil::TempDir;
const std::string kSep(1, platform::kPathSeparator);

// Every output reads the place as parsed here: the directory that must exist
// never holds the name the target makes in it.
TEST(OutputPlaces, SplitIntoTheDirectoryThatMustExistAndWhatIsMadeInIt) {
  TempDir temp;
  std::filesystem::create_directory(temp / "out");
  const std::string root = temp.str();
  struct Case {
    const char* what;
    OutputPlace place;
    OutputPlace expected;
  };
  const Case cases[] = {
      {"CHM, a directory with its separator",
       ChmOutputPlace(root + "out" + kSep, "Doc.chm"),
       {root + "out" + kSep, "", "Doc.chm"}},
      {"CHM, an existing directory without it",
       ChmOutputPlace(root + "out", "Doc.chm"),
       {root + "out" + kSep, "", "Doc.chm"}},
      {"CHM, a prefix used as written",
       ChmOutputPlace(root + "manual-", "Doc.chm"),
       {root, "manual-", "Doc.chm"}},
      {"CHM, nothing", ChmOutputPlace("", ""), {"", "", ""}},
      {"JSON, a path", FileOutputPlace("docs" + kSep + "m.json"), {"docs" + kSep, "", "m.json"}},
      {"JSON, a bare name", FileOutputPlace("m.json"), {"", "", "m.json"}},
      {"JSON, a directory", FileOutputPlace("docs" + kSep), {"docs" + kSep, "", ""}},
      {"site, a folder", FolderOutputPlace("docs" + kSep + "site"), {"docs" + kSep, "", "site"}},
      {"site, final separators",
       FolderOutputPlace("docs" + kSep + "site" + kSep + kSep),
       {"docs" + kSep, "", "site"}},
      {"site, a bare name", FolderOutputPlace("site"), {"", "", "site"}},
      {"site, the root alone", FolderOutputPlace(kSep + kSep), {kSep + kSep, "", ""}},
      {"site, nothing", FolderOutputPlace(""), {"", "", ""}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.place, c.expected) << c.what;
  EXPECT_EQ(ChmOutputPlace(root + "manual-", "Doc.chm").Base(), root + "manual-");
  EXPECT_EQ(FolderOutputPlace("docs" + kSep + "site" + kSep).Path(), "docs" + kSep + "site");
}

}  // namespace
}  // namespace scrivel
