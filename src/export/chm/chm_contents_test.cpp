/*
 * Checks the contents file from the inside out: the number test, the shown names, then whole
 * files. Small helpers rebuild the expected entries without using the composer, and a fixed head
 * and tail frame them. The tests that write files take their page list from the directory on disk,
 * so the HTML pages must exist before the list is read.
 */
#include "export/chm/chm_contents.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "export/chm/page_list.h"
#include "export/export_test_support.h"
#include "platform/platform.h"
#include "test_util.h"

namespace scrivel {
namespace {

using testutil::ReadFile;
using testutil::TempDir;
using testutil::WriteFile;

TEST(ChmIsNumeric, DigitsWithOptionalMinusAfterTrimmingSpaces) {
  struct Case {
    std::string text;
    bool numeric;
  };
  // Three spaces and a lone "-" are numeric because no character is left to refuse once spaces and
  // sign are gone. Only one minus is dropped, so "--1" fails on the second, and a tab is not
  // trimmed, so "\t12" fails on it.
  const std::vector<Case> cases = {
      {"12", true},    {"-12", true},  {"   ", true},  {"-", true},
      {" 7 ", true},   {"", false},    {"+12", false}, {"1.5", false},
      {"\t12", false}, {"--1", false}, {"1 2", false}, {"\xB2", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Scrivel_IsNumeric(c.text), c.numeric) << '"' << c.text << '"';
}

TEST(ChmDisplayName, FromPagePath) {
  struct Case {
    std::string page;
    std::string name;
  };
  // "a_b_-4.html" loses only its last part, "-4" being numeric, and gives "A_b". "Trail_.html"
  // keeps its "_", since the text after it is empty and the empty text is not numeric. A directory
  // is dropped only when the path has exactly one backslash, so "a\b\c.html" keeps both.
  // "x.htmly_2.html" first becomes "xy_2", then "Xy".
  const std::vector<Case> cases = {
      {"arrays.html", "Arrays"},
      {"Functions\\OpenWindow.html", "OpenWindow"},
      {"Enumerations\\Enum_3.html", "Enum"},
      {"Constants\\my_value.html", "My_value"},
      {"2024.html", ""},
      {"_3.html", ""},
      {"a_b_-4.html", "A_b"},
      {"Trail_.html", "Trail_"},
      {"readme.txt", "Readme.txt"},
      {"", ""},
      {"a\\b\\c.html", "A\\b\\c"},
      // ".html" removed wherever it stands, not only at the end.
      {"x.htmly_2.html", "Xy"},
      {"Functions\\a.html.html", "A"},
  };
  for (const Case& c : cases) EXPECT_EQ(ContentsDisplayName(c.page), c.name) << c.page;
}

std::string Line(int indent, const std::string& text) {
  return std::string(static_cast<std::size_t>(indent), ' ') + text +
         std::string(platform::kLineEnd);
}
// Name and page go in as given, so a case with special characters must pass them already escaped.
std::string Entry(int indent, const std::string& name, const std::string& page) {
  return Line(indent, "<li> <object type=\"text/sitemap\">") +
         Line(indent + 1, "<param name=\"Name\" value=\"" + name + "\">") +
         Line(indent + 1, "<param name=\"Local\" value=\"HTML\\" + page + "\">") +
         Line(indent + 1, "</object>");
}
// Leaves its list open: each Book in an expected text needs a BookEnd after its items.
std::string Book(const std::string& name, const std::string& page) {
  return Entry(3, name, page) + Line(4, "<ul>");
}
// The indent is 5 outside a book too, as the composer writes every item at one depth.
std::string Item(const std::string& name, const std::string& page) {
  return Entry(5, name, page) + Line(5, "</li>");
}
std::string BookEnd() { return Line(4, "</ul>") + Line(3, "</li>"); }

// Each "|" stands for a line end. The Home entry belongs to the head, so it is expected even for
// an empty page list. The text is compared byte for byte, including the mixed case of "PUBliC".
const std::string kHead =
    "<!DOCTYPE HTML PUBliC \"-//IETF//DTD HTML//EN\">|<html>| <head>|  <!-- Sitemap 1.0 -->|"
    " </head>| <body>|  <object type=\"text/site properties\">|"
    "   <param name=\"Window Styles\" value=\"0x800025\">|  </object>|  <ul>|"
    "   <li> <object type=\"text/sitemap\">|    <param name=\"Name\" value=\"Home\">|"
    "    <param name=\"Local\" value=\"HTML\\index.html\">|    </object>|   </li>|";
const std::string kTail = "  </ul>| </body>|</html>|";

// Meant for the fixed head and tail only: it would also replace a "|" within a page name, so the
// entries are joined on after the conversion.
std::string WithLineEnds(std::string text) {
  std::string out;
  for (const char c : text) {
    if (c == '|') {
      out += platform::kLineEnd;
    } else {
      out += c;
    }
  }
  return out;
}

TEST(ChmContentsFile, BooksAndItemsOneStepLate) {
  struct Case {
    const char* what;
    std::vector<std::string> pages;
    std::string entries;
  };
  // In the second case "constants.html" is held until "Constants\X.html" arrives and makes it a
  // book; "functions.html" then writes the held Y as an item and closes the book. When the first
  // page already lies in a subdirectory nothing is held yet, which gives a book with empty name
  // and page. A skipped "index.html" leaves the held page as it is.
  const std::vector<Case> cases = {
      {"index page opens a book",
       {"arrays.html", "Arrays\\A.html", "index.html"},
       Book("Arrays", "arrays.html") + Item("A", "Arrays\\A.html") + BookEnd()},
      {"book closed by a top-level page",
       {"constants.html", "Constants\\X.html", "Constants\\Y.html", "functions.html"},
       Book("Constants", "constants.html") + Item("X", "Constants\\X.html") +
           Item("Y", "Constants\\Y.html") + BookEnd() + Item("Functions", "functions.html")},
      {"first page in a subdirectory",
       {"Arrays\\A.html", "Arrays\\B.html"},
       Book("", "") + Item("A", "Arrays\\A.html") + Item("B", "Arrays\\B.html") + BookEnd()},
      {"top-level pages only",
       {"a.html", "index.html", "z_1.html"},
       Item("A", "a.html") + Item("Z", "z_1.html")},
      {"index page only", {"index.html"}, ""},
      {"no pages", {}, ""},
      {"Index.html is a page like any other", {"Index.html"}, Item("Index", "Index.html")},
      {"characters the syntax reads are escaped",
       {"a\"><b>&c.html"},
       Item("A&quot;&gt;&lt;b&gt;&amp;c", "a&quot;&gt;&lt;b&gt;&amp;c.html")},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ComposeContentsFile(c.pages), WithLineEnds(kHead) + c.entries + WithLineEnds(kTail))
        << c.what;
  }
}

// A page renamed to tell records of one name apart shows what its plain page
// shows, also where the plain name itself ends in a number ("Item_2").
TEST(ChmContentsFile, RenamedPagesShowTheirPlainPageName) {
  const std::vector<std::string> pages = {"functions.html", "Functions\\Item_2.html",
                                          "Functions\\Item_2_0.html", "Functions\\Run_1_7.html",
                                          "Functions\\Zz~0123456789abcdef.html"};
  // Without this map "Item_2_0.html" would show "Item_2" and "Run_1_7.html" would show "Run_1",
  // because a single numeric suffix is cut. Looked up through their plain pages they show "Item"
  // and "Run". "Item_2.html" has no entry and is shown from its own path.
  const RenamedPages renamed = {{"Functions\\Item_2_0.html", "Functions\\Item_2.html"},
                                {"Functions\\Run_1_7.html", "Functions\\run.html"},
                                {"Functions\\Zz~0123456789abcdef.html", "Functions\\Zzzz.html"}};
  EXPECT_EQ(ComposeContentsFile(pages, renamed),
            WithLineEnds(kHead) + Book("Functions", "functions.html") +
                Item("Item", "Functions\\Item_2.html") + Item("Item", "Functions\\Item_2_0.html") +
                Item("Run", "Functions\\Run_1_7.html") +
                Item("Zzzz", "Functions\\Zz~0123456789abcdef.html") + BookEnd() +
                WithLineEnds(kTail));
}

TEST(ChmContentsFile, WrittenAnewFromTheHtmlDirectory) {
  TempDir dir;
  testutil::TestLog log(dir);
  const std::string html = dir.str() + "HTML" + platform::kPathSeparator;
  ASSERT_TRUE(platform::MakeDirectory(html));
  ASSERT_TRUE(platform::MakeDirectory(html + "Arrays"));
  WriteFile(html + "index.html", "x");
  WriteFile(html + "arrays.html", "x");
  WriteFile(html + "Arrays" + platform::kPathSeparator + "A.html", "x");
  // The old file is longer than the new contents, so any bytes left over from it would fail the
  // comparison. The output name "Manual.v2.chm" must lead to this same file, its stem being just
  // "Manual".
  WriteFile(dir / "Manual_TOC.hhc", std::string(5000, 'x'));

  (void)Scrivel_CHM_GenerateHHC(log.log, dir.str(), "Manual.v2.chm",
                                testutil::ListedPages(dir.str(), log.log));
  const std::string expected = WithLineEnds(kHead) + Book("Arrays", "arrays.html") +
                               Item("A", "Arrays\\A.html") + BookEnd() + WithLineEnds(kTail);
  EXPECT_EQ(ReadFile(dir / "Manual_TOC.hhc"), expected);
}

// A large contents file is written in pieces: none may be lost or repeated.
TEST(ChmContentsFile, LargeContentsWrittenInPiecesMatchTheComposedText) {
  TempDir dir;
  testutil::TestLog log(dir);
  const std::string html = dir.str() + "HTML" + platform::kPathSeparator;
  const std::string functions = html + "Functions" + platform::kPathSeparator;
  ASSERT_TRUE(platform::MakeDirectory(html));
  ASSERT_TRUE(platform::MakeDirectory(functions));
  WriteFile(html + "functions.html", "x");
  // About 470 bytes of contents per page, names short enough for Windows
  // paths: more than one piece in all.
  const std::string longName(150, 'p');
  for (int i = 0; i < 2400; ++i) WriteFile(functions + longName + std::to_string(i) + ".html", "x");

  (void)Scrivel_CHM_GenerateHHC(log.log, dir.str(), "Big.chm",
                                testutil::ListedPages(dir.str(), log.log));
  // This text is composed without a file behind it and so is never flushed midway, which makes it
  // the reference for the version written in pieces.
  const std::string expected = ComposeContentsFile(testutil::ListedPages(dir.str(), log.log));
  // Guards the test itself: up to 1,048,576 bytes the comparison might cover a single write. At
  // about 470 bytes each, 2400 pages give roughly 1,128,000.
  ASSERT_GT(expected.size(), std::size_t{1} << 20);
  EXPECT_EQ(ReadFile(dir / "Big_TOC.hhc"), expected);
}

TEST(ChmContentsFile, HeadAndTailOnlyWithoutHtmlDirectory) {
  TempDir dir;
  testutil::TestLog log(dir);
  (void)Scrivel_CHM_GenerateHHC(log.log, dir.str(), "Manual",
                                testutil::ListedPages(dir.str(), log.log));
  const std::string bytes = ReadFile(dir / "Manual_TOC.hhc");
  // A missing HTML directory counts as an empty page list, not as a failure, so a complete file is
  // still written.
  EXPECT_EQ(bytes, WithLineEnds(kHead) + WithLineEnds(kTail));
  EXPECT_TRUE(bytes.ends_with(std::string("</html>") + std::string(platform::kLineEnd)));
}

}  // namespace
}  // namespace scrivel
