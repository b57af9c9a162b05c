#include "export/chm/page_list.h"

#include <gtest/gtest.h>

#include <algorithm>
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

TEST(PageList, SortsInNameOrderKeepingTheOrderOfNamesThatDifferInCaseOnly) {
  PageList pages(
      std::vector<std::string>{"b.html", "Sub\\x.html", "A.html", "", "a.html", "B.html", "a.htm"});
  pages.Add("sub\\X.html");
  pages.SortByName();
  EXPECT_EQ(pages.Names(), (std::vector<std::string>{"", "a.htm", "A.html", "a.html", "b.html",
                                                     "B.html", "Sub\\x.html", "sub\\X.html"}));
  EXPECT_EQ(pages.size(), 8u);
  EXPECT_EQ(pages[0], "");
  EXPECT_EQ(pages.TextSize(), 49u);
}

TEST(PageList, TopLevelFilesAndHtmlPagesOneLevelDownInNameOrder) {
  TempDir dir;
  testutil::TestLog log(dir);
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
  EXPECT_EQ(testutil::ListedPages(dir.str(), log.log), expected);
}

// Such a name would add lines to the project file: it is left out, and
// logged once with its control characters spelt out.
TEST(PageList, NamesWithControlCharactersAreLeftOutAndLogged) {
  if constexpr (platform::kIsWindows)
    GTEST_SKIP() << "Windows file names hold no control characters";
  TempDir dir;
  testutil::TestLog log(dir);
  const std::string html = dir.str() + "HTML" + kSep;
  ASSERT_TRUE(platform::MakeDirectory(html));
  ASSERT_TRUE(platform::MakeDirectory(html + "Arrays"));
  WriteFile(html + "x\r\n[OPTIONS]", "x");
  WriteFile(html + "tab\there.html", "x");
  WriteFile(html + "del\x7F.html", "x");
  WriteFile(html + "Arrays" + kSep + "a\nb.html", "x");
  WriteFile(html + "caf\xC3\xA9.html", "x");

  EXPECT_EQ(testutil::ListedPages(dir.str(), log.log),
            (std::vector<std::string>{"caf\xC3\xA9.html"}));
  const std::vector<std::string> logged = log.Logged();
  ASSERT_EQ(logged.size(), 4u);
  const std::string tail =
      "> is left out of the project and contents files: its name holds a "
      "control character";
  EXPECT_NE(
      std::find(logged.begin(), logged.end(), "WARNING : <" + html + "x\\x0D\\x0A[OPTIONS]" + tail),
      logged.end());
  EXPECT_NE(std::find(logged.begin(), logged.end(),
                      "WARNING : <" + html + "Arrays" + kSep + "a\\x0Ab.html" + tail),
            logged.end());
}

TEST(PageList, EmptyWhenThereIsNoHtmlDirectory) {
  TempDir dir;
  testutil::TestLog log(dir);
  EXPECT_TRUE(testutil::ListedPages(dir.str(), log.log).empty());
  EXPECT_TRUE(testutil::ListedPages(dir.str() + "missing" + kSep, log.log).empty());
}

}  // namespace
}  // namespace scrivel
