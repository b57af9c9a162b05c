/*
 * Checks the page list both by hand and against real directories. Some tests fill a PageList
 * through its constructor, Add and joined Parts, then compare Names() with a written-out order or
 * with std::stable_sort over the same whole paths by NameLess. Others build an HTML tree in a
 * temporary directory and compare what testutil::ListedPages returns and what was logged. The
 * worker thread count is state outside the list, so the tests that change it set it back to 0 at
 * their end.
 */
#include "export/chm/page_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "export/export_test_support.h"
#include "platform/platform.h"
#include "test_util.h"

namespace scrivel {
namespace {

using testutil::TempDir;
using testutil::WriteFile;
// For paths on disk only: listed paths hold a backslash on every platform, so the expected values
// spell it out.
constexpr char kSep = platform::kPathSeparator;

TEST(FileOutputStem, PartBeforeTheFirstDot) {
  struct Case {
    std::string fileOutput;
    std::string stem;
  };
  // The cut is at the first dot, not the last, so "Manual.v2.chm" loses "v2" as well, and a name
  // that starts with a dot has an empty stem.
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
  // Added last, so it must end up behind "Sub\x.html", from which it differs in case only.
  pages.Add("sub\\X.html");
  pages.SortByName();
  EXPECT_EQ(pages.Names(), (std::vector<std::string>{"", "a.htm", "A.html", "a.html", "b.html",
                                                     "B.html", "Sub\\x.html", "sub\\X.html"}));
  EXPECT_EQ(pages.size(), 8u);
  EXPECT_EQ(pages[0].Path(), "");
  // 6 + 10 + 6 + 0 + 6 + 6 + 5 for the pages given and 10 for the one added: the empty name counts
  // as a page but adds no bytes.
  EXPECT_EQ(pages.TextSize(), 49u);
}

// Long enough to be sorted in runs on several threads and merged.
TEST(PageList, SortedOnThreadsAsOneStableSortOrdersIt) {
  std::vector<std::string> names;
  // 5003 is prime and does not divide 7919, so the numbers take 5003 different values before they
  // repeat, and each comes up five or six times.
  for (std::size_t i = 0; i < 30011; ++i) {
    std::string name = "Dir\\" + std::to_string((i * 7919) % 5003) + ".html";
    // Every third name in another case, so that ties must keep their order.
    if (i % 3 == 0) name[0] = 'd';
    // Makes some names a longer form of others: number 0 gives "dir\0.html" at i = 0 and
    // "Dir\0.htmlxxx" at i = 5003.
    names.push_back(name + (i % 2 == 0 ? "" : std::string(i % 5, 'x')));
  }
  std::vector<std::string> expected = names;
  std::stable_sort(expected.begin(), expected.end(),
                   [](const std::string& a, const std::string& b) { return NameLess(a, b); });
  // One expected order serves all three counts: how the work is split must not show in the result.
  for (const int threads : {1, 3, 8}) {
    platform::SetWorkerThreadsForTesting(threads);
    PageList pages(names);
    pages.SortByName();
    EXPECT_EQ(pages.Names(), expected) << threads;
  }
  platform::SetWorkerThreadsForTesting(0);
}

// Parts joined in turn, small ones and one of many blocks, with names of
// every length around a word and the bytes on either side of the capitals,
// sort as the stable sort of their whole paths.
TEST(PageList, JoinedPartsSortAsTheirPaths) {
  // 0xC1 and 0xDA are "A" and "Z" with the high bit set: a case fold that overlooked that bit
  // would take them for capitals.
  const std::string alphabet = std::string("@AZ[`az{") + "\x7F\x80\xC1\xDA\xFF\\_.";
  std::vector<std::string> paths;
  PageList pages;
  const std::vector<std::string> directories = {"Functions", "functions", "Fun", "A"};
  std::vector<std::uint32_t> ids;
  for (const std::string& d : directories) ids.push_back(pages.AddDirectory(d));
  std::uint32_t seed = 7;
  // A fixed seed gives the same names on every run. The low 8 bits are dropped because those of
  // such a generator repeat after short cycles.
  const auto next = [&seed]() { return seed = seed * 1103515245u + 12345u, seed >> 8; };
  std::vector<PageList::Part> parts(9);
  std::vector<std::vector<std::string>> partPaths(parts.size());
  for (std::size_t p = 0; p < parts.size(); ++p) {
    // Names average 9.5 bytes, so part 4 holds about 190,000 bytes of text, more than one block's
    // 16-bit offsets can reach. The other parts get 0 to 39 pages.
    const std::size_t count = p == 4 ? 20000 : next() % 40;
    // Part 0 is top-level files; the others one directory each.
    const std::uint32_t directory = p == 0 ? 0 : ids[p % ids.size()];
    for (std::size_t i = 0; i < count; ++i) {
      std::string name;
      const std::size_t size = next() % 20;
      for (std::size_t c = 0; c < size; ++c) name += alphabet[next() % alphabet.size()];
      parts[p].Add(directory, name);
      // Directory numbers start at 1, hence the - 1. An empty name in a directory still gives the
      // directory and its backslash.
      partPaths[p].push_back(directory == 0 ? name : directories[directory - 1] + "\\" + name);
    }
  }
  // Longer than the 65,536 bytes a 16-bit offset spans, so this one record outgrows an ordinary
  // block. It also gives part 7 a second directory, its other pages being in ids[3].
  const std::string longName(70000, 'Q');
  parts[7].Add(ids[0], longName);
  partPaths[7].push_back("Functions\\" + longName);
  // Gives the list text of its own before the first part is joined; "late.html" below checks that
  // Add still works after the joins.
  pages.Add("solo.html");
  paths.push_back("solo.html");
  for (std::size_t p = 0; p < parts.size(); ++p) {
    pages.Append(std::move(parts[p]));
    paths.insert(paths.end(), partPaths[p].begin(), partPaths[p].end());
  }
  pages.Add(ids[2], "late.html");
  paths.push_back("Fun\\late.html");
  std::size_t bytes = 0;
  for (const std::string& path : paths) bytes += path.size();
  EXPECT_EQ(pages.Names(), paths);
  // The directory name and backslash count for each page, although the list stores a directory's
  // name once.
  EXPECT_EQ(pages.TextSize(), bytes);

  std::stable_sort(paths.begin(), paths.end(),
                   [](const std::string& a, const std::string& b) { return NameLess(a, b); });
  for (const int threads : {1, 5}) {
    platform::SetWorkerThreadsForTesting(threads);
    // Sorts a copy, so that each thread count starts from the unsorted order.
    PageList sorted = pages;
    sorted.SortByName();
    EXPECT_EQ(sorted.Names(), paths) << threads;
  }
  platform::SetWorkerThreadsForTesting(0);
  PageList::Part stranger;
  // Add takes any number, as a part does not know the list's directories; the check comes when the
  // part is joined.
  stranger.Add(99, "x.html");
  EXPECT_THROW(pages.Append(std::move(stranger)), std::invalid_argument);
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

  // "arrays.html" comes before the pages of "Arrays" because "." (0x2E) sorts below the backslash
  // (0x5C). The top level keeps "readme.txt", while "notes.txt" one level down and "C.html" two
  // levels down are left out.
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
  // Written as it is, this name would put a line reading "[OPTIONS]", a section header, into the
  // project file.
  WriteFile(html + "x\r\n[OPTIONS]", "x");
  WriteFile(html + "tab\there.html", "x");
  WriteFile(html + "del\x7F.html", "x");
  WriteFile(html + "Arrays" + kSep + "a\nb.html", "x");
  // Bytes from 0x80 up are not control characters, so this UTF-8 name is the one page that stays.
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

// The directories are listed on several threads; what is left out is
// logged in the order one thread lists it.
TEST(PageList, LeftOutNamesAreLoggedInListingOrderWithAnyNumberOfThreads) {
  if constexpr (platform::kIsWindows)
    GTEST_SKIP() << "Windows file names hold no control characters";
  TempDir dir;
  const std::string html = dir.str() + "HTML" + kSep;
  ASSERT_TRUE(platform::MakeDirectory(html));
  // The control character in the last directory's own name spoils the path of every page in it.
  for (const char* sub : {"Arrays", "Macros", "Functions", "Odd\x01"}) {
    ASSERT_TRUE(platform::MakeDirectory(html + sub));
    // Six of the 40 names get a tab (i = 0, 7, 14, 21, 28 and 35), which leaves 34 good ones.
    for (int i = 0; i < 40; ++i) {
      WriteFile(html + sub + kSep + "p" + std::to_string(i) + (i % 7 == 0 ? "\t" : "") + ".html",
                "x");
    }
    WriteFile(html + sub + ".html", "x");
    WriteFile(html + sub + "\x02.html", "x");
  }
  std::vector<std::string> oneLogged;
  std::vector<std::string> onePages;
  // The single thread goes first, as its lists are what the second round is compared with.
  for (const int threads : {1, 4}) {
    platform::SetWorkerThreadsForTesting(threads);
    testutil::TestLog log(dir);
    const std::vector<std::string> pages = testutil::ListedPages(dir.str(), log.log);
    const std::vector<std::string> logged = log.Logged();
    if (threads == 1) {
      // Five at the top level (four "\x02" names and "Odd\x01.html"), six in each of the three
      // good directories, and all 40 pages of "Odd\x01", logged one by one.
      ASSERT_EQ(logged.size(), 5u + 3u * 6u + 40u);
      ASSERT_EQ(pages.size(), 3u + 3u * 34u);
      oneLogged = logged;
      onePages = pages;
    } else {
      EXPECT_EQ(logged, oneLogged);
      EXPECT_EQ(pages, onePages);
    }
  }
  platform::SetWorkerThreadsForTesting(0);
}

TEST(PageList, EmptyWhenThereIsNoHtmlDirectory) {
  TempDir dir;
  testutil::TestLog log(dir);
  EXPECT_TRUE(testutil::ListedPages(dir.str(), log.log).empty());
  // Here even the directory that would hold "HTML" does not exist.
  EXPECT_TRUE(testutil::ListedPages(dir.str() + "missing" + kSep, log.log).empty());
}

}  // namespace
}  // namespace scrivel
