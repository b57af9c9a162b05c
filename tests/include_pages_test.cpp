// Include-file pages of entries that did not read their file themselves: the
// file was read once, through an earlier entry or as the main source file,
// and every entry naming it lists its declarations.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "run_in_process.h"
#include "test_util.h"

namespace scrivel {
namespace {

namespace fs = std::filesystem;

// The body's sections from "<h2>Arrays</h2>" to the footer.
std::string Sections(const std::string& page) {
  const std::size_t begin = page.find("<h2>Arrays</h2>");
  const std::size_t end = page.find("<p style=\"text-align:center;");
  if (begin == std::string::npos || end == std::string::npos || end < begin) return page;
  return page.substr(begin, end - begin);
}

std::string ProcedureSections(const std::string& links) {
  return "<h2>Arrays</h2><p>None<br /></p><h2>Constants</h2><p>None<br /></p>"
         "<h2>LinkedLists</h2><p>None<br /></p><h2>Macros</h2><p>None<br /></p>"
         "<h2>Procedures</h2><p>" +
         links + "</p><h2>Structures</h2><p>None<br /></p>";
}

// Runs the program in-process on temp/main.pb with its output in temp/out/.
void RunOn(const testutil::TempDir& temp) {
  const std::string output = testutil::OutputDirectory(temp);
  const testutil::InProcessRun run = testutil::RunInProcess(
      temp, "[PROJECT]\nFilename = " + (temp / "main.pb") +
                "\n[PROJECT_FORMAT]\nExportCHM = 1\n[EXPORT_CHM]\nFileOutput = Doc.chm\n"
                "PathOutput = " +
                output + "\n");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(run.messages.empty()) << run.messages.front();
}

TEST(IncludePages, EveryEntryListsTheDeclarationsOfTheFileItNames) {
  testutil::TempDir temp;
  // a.pbi is read by the main file's first line; b.pbi names it again, the
  // second time in capitals (found on Linux by ignoring case); the main file
  // names itself.
  testutil::WriteFile(temp / "main.pb",
                      "IncludeFile \"a.pbi\"\nIncludeFile \"b.pbi\"\nIncludeFile \"main.pb\"\n"
                      "Procedure Main()\nEndProcedure\n");
  testutil::WriteFile(temp / "a.pbi", "Procedure FromA()\nEndProcedure\n");
  testutil::WriteFile(temp / "b.pbi",
                      "XIncludeFile \"a.pbi\"\nIncludeFile \"A.PBI\"\n"
                      "Procedure FromB()\nEndProcedure\n");
  RunOn(temp);

  const fs::path pages = temp.path() / "out" / "HTML" / "IncludeFiles";
  const std::string fromA = "<a href=\"../Functions/FromA.html\">FromA()</a><br />";
  // Every entry of the file, whatever its case, links the one page of the
  // entry that read it.
  EXPECT_EQ(Sections(testutil::ReadFile((pages / "a.pbi.html").string())),
            ProcedureSections(fromA));
  const std::string index =
      testutil::ReadFile((temp.path() / "out" / "HTML" / "includefiles.html").string());
  EXPECT_NE(index.find("<a href=\"IncludeFiles/a.pbi.html\">A.PBI</a>"), std::string::npos)
      << index;
  EXPECT_EQ(Sections(testutil::ReadFile((pages / "main.pb.html").string())),
            ProcedureSections("<a href=\"../Functions/Main.html\">Main()</a><br />"));
  EXPECT_EQ(Sections(testutil::ReadFile((pages / "b.pbi.html").string())),
            ProcedureSections("<a href=\"../Functions/FromB.html\">FromB()</a><br />"));
}

// Two files of one name, each found beside the file that includes it: each
// entry's page lists its own file's declarations, and its index entry links
// that page.
TEST(IncludePages, FilesOfOneNameInTwoDirectoriesGetAPageEach) {
  testutil::TempDir temp;
  fs::create_directory(temp.path() / "A");
  fs::create_directory(temp.path() / "B");
  testutil::WriteFile(temp / "main.pb", "IncludeFile \"A/a.pbi\"\nIncludeFile \"B/b.pbi\"\n");
  testutil::WriteFile(temp / "A/a.pbi", "IncludeFile \"util.pbi\"\n");
  testutil::WriteFile(temp / "B/b.pbi", "IncludeFile \"Util.pbi\"\n");
  testutil::WriteFile(temp / "A/util.pbi", "Procedure InA()\nEndProcedure\n");
  testutil::WriteFile(temp / "B/Util.pbi", "Procedure InB()\nEndProcedure\n");
  RunOn(temp);

  const fs::path html = temp.path() / "out" / "HTML";
  // Entries 0 and 1 read A/a.pbi and B/b.pbi; 2 reads A/util.pbi, 3 B/Util.pbi.
  EXPECT_EQ(Sections(testutil::ReadFile((html / "IncludeFiles" / "util.pbi_2.html").string())),
            ProcedureSections("<a href=\"../Functions/InA.html\">InA()</a><br />"));
  EXPECT_EQ(Sections(testutil::ReadFile((html / "IncludeFiles" / "Util.pbi.html").string())),
            ProcedureSections("<a href=\"../Functions/InB.html\">InB()</a><br />"));
  const std::string index = testutil::ReadFile((html / "includefiles.html").string());
  EXPECT_NE(index.find("<a href=\"IncludeFiles/util.pbi_2.html\">"), std::string::npos) << index;
  EXPECT_NE(index.find("<a href=\"IncludeFiles/Util.pbi.html\">"), std::string::npos) << index;
  const std::string project = testutil::ReadFile((temp.path() / "out" / "Doc.hhp").string());
  EXPECT_NE(project.find("IncludeFiles\\util.pbi_2.html"), std::string::npos) << project;
}

// A path whose separators become "_" names the page of a file named so
// already: that file keeps its page, though it was read first.
TEST(IncludePages, AFileNamedAsWrittenKeepsItsPage) {
  testutil::TempDir temp;
  fs::create_directory(temp.path() / "ui");
  testutil::WriteFile(temp / "main.pb",
                      "IncludeFile \"ui_window.pbi\"\nIncludeFile \"ui/window.pbi\"\n");
  testutil::WriteFile(temp / "ui_window.pbi", "Procedure Flat()\nEndProcedure\n");
  testutil::WriteFile(temp / "ui/window.pbi", "Procedure Nested()\nEndProcedure\n");
  RunOn(temp);

  const fs::path pages = temp.path() / "out" / "HTML" / "IncludeFiles";
  EXPECT_EQ(Sections(testutil::ReadFile((pages / "ui_window.pbi.html").string())),
            ProcedureSections("<a href=\"../Functions/Flat.html\">Flat()</a><br />"));
  EXPECT_EQ(Sections(testutil::ReadFile((pages / "ui_window.pbi_1.html").string())),
            ProcedureSections("<a href=\"../Functions/Nested.html\">Nested()</a><br />"));
}

}  // namespace
}  // namespace scrivel
