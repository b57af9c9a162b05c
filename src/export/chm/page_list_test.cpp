#include "export/chm/page_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "export/export_test_support.h"
#include "platform/platform.h"
#include "test_util.h"

namespace scrivel {
namespace {

using testutil::TempDir;
using testutil::WriteFile;
constexpr char kSep = platform::kPathSeparator;

TEST(FileOutputStem, PartBeforeTheFirstDot) {
  struct Case {
    std::string fileOutput;
    std::string stem;
  };
  const std::vector<Case> cases = {
      {"Manual.chm", "Manual"},
      {"Manual.v2.chm", "Manual"},
      {"Manual", "Manual"},
      {".chm", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(FileOutputStem(c.fileOutput), c.stem) << c.fileOutput;
}

TEST(PageList, TopLevelFilesAndHtmlPagesOneLevelDownInNameOrder) {
  TempDir dir;
  const std::string html = dir.str() + "HTML" + kSep;
  ASSERT_TRUE(platform::MakeDirectory(html));
  ASSERT_TRUE(platform::MakeDirectory(html + "Arrays"));
  ASSERT_TRUE(platform::MakeDirectory(html + "Arrays" + kSep + "Deeper"));
  for (const char* name : {"index.html", "arrays.html", "readme.txt"}) WriteFile(html + name, "x");
  const std::string arrays = html + "Arrays" + kSep;
  for (const char* name : {"b.html", "A.html", "notes.txt"}) WriteFile(arrays + name, "x");
  WriteFile(arrays + "Deeper" + kSep + "C.html", "x");

  const std::vector<std::string> expected = {"arrays.html", "Arrays\\A.html", "Arrays\\b.html",
                                             "index.html", "readme.txt"};
  EXPECT_EQ(testutil::ListedPages(dir.str()), expected);
}

TEST(PageList, EmptyWhenThereIsNoHtmlDirectory) {
  TempDir dir;
  EXPECT_TRUE(testutil::ListedPages(dir.str()).empty());
  EXPECT_TRUE(testutil::ListedPages(dir.str() + "missing" + kSep).empty());
}

}  // namespace
}  // namespace scrivel
