/*
 * Checks the index pages by running the whole HTML stage on small models and comparing the files
 * it leaves. Each test fills a Model, passes it to StageOutput::Run and then reads pages back,
 * mostly as the body between the body tags. IndexBody builds the frame shared by the category
 * pages, so a test spells out just the entries. The comparisons are exact, so a change to the
 * markup, the listing order or the page naming shows up here.
 */
#include "export/chm/index_pages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "export/chm/html_stage_test_support.h"

namespace scrivel {
namespace {

using testutil::ExpectedPage;
using testutil::kFooterOpen;
using testutil::StageOutput;

// Built when the program starts; kFooterOpen points to a literal and is already set by then,
// although it lives in another header.
const std::string kIndexFooter = std::string(kFooterOpen) + "<a href=\"index.html\">Index</a></p>";

// Each entry has to bring its own "<br />", the last one too, since the category page breaks the
// line after every entry. Empty entries give "<p></p>".
std::string IndexBody(const std::string& title, const std::string& heading,
                      const std::string& entries) {
  return "<h1>" + title + "</h1><h2>" + heading + "</h2><p>" + entries + "</p>" + kIndexFooter;
}

// File index -1 stands for the main source file, which has no include entry.
ProcedureEntry Procedure(const std::string& name) {
  ProcedureEntry entry;
  entry.Name = name;
  entry.FileIndex = -1;
  return entry;
}

// file is a position in IncludeList, or -1 for the main file. The line shows up in the index just
// for names that are shared.
ConstantEntry Constant(const std::string& name, std::int32_t file, std::int32_t line) {
  ConstantEntry entry;
  entry.Name = name;
  entry.Value = "1";
  entry.FileIndex = file;
  entry.Line = line;
  return entry;
}

TEST(IndexPages, FunctionsPageListsProceduresInNameOrder) {
  Model model;
  model.ProcedureList = {Procedure("beta"), Procedure("Alpha")};
  StageOutput out;
  out.Run(model);
  // Spelled out in full, footer included, so this check does not depend on IndexBody.
  EXPECT_EQ(out.Body("functions.html"),
            "<h1>Functions</h1><h2>Command Index</h2><p><a href=\"Functions/Alpha.html\">Alpha</a>"
            "<br /><a href=\"Functions/beta.html\">beta</a><br /></p><p style=\"text-align:center;"
            "margin:15px 0px 0px 0px;\"><a href=\"index.html\">Index</a></p>");
}

TEST(IndexPages, MainIndexIsTheWholeFixedPage) {
  Model model;
  // The project name must not reach the page: title and heading stay "Project".
  model.Settings.Name = "Hidden name";
  StageOutput out;
  out.Run(model);
  // Read compares the head as well as the body. The link texts differ from the category pages' own
  // titles in places: functions.html is listed as "Procedures" and includefiles.html as "Include
  // Files". The last link has no break after it.
  EXPECT_EQ(out.Read("index.html"),
            ExpectedPage("Project",
                         "<h1>Project</h1><h2>Description</h2><p>Description of the project</p>"
                         "<h2>Tables of Contents</h2><p><a href=\"arrays.html\">Arrays</a><br />"
                         "<a href=\"constants.html\">Constants</a><br />"
                         "<a href=\"enumerations.html\">Enumerations</a><br />"
                         "<a href=\"includefiles.html\">Include Files</a><br />"
                         "<a href=\"linkedlists.html\">LinkedLists</a><br />"
                         "<a href=\"macros.html\">Macros</a><br />"
                         "<a href=\"functions.html\">Procedures</a><br />"
                         "<a href=\"structures.html\">Structures</a></p>"));
}

TEST(IndexPages, SortIsStableAndFoldsCapitals) {
  Model model;
  for (const char* name : {"Zeta", "b", "alpha", "B", "_x", "a", "A", "ab"}) {
    model.ProcedureList.push_back(Procedure(name));
    model.ProcedureList.back().Doc = name;  // marks the scan position
  }
  const Catalog catalog(model);
  std::vector<std::string> order;
  for (const std::uint32_t i : catalog.Order(Kind::kProcedure)) {
    order.push_back(model.ProcedureList[i].Doc.str());
  }
  // Names that differ in case alone keep their scan order: "a" comes before "A", and "b" before
  // "B". "_x" leads because the underscore sorts below the small letters; folding to capitals
  // would put it after them.
  EXPECT_EQ(order, (std::vector<std::string>{"_x", "a", "A", "ab", "alpha", "b", "B", "Zeta"}));
  StageOutput out;
  out.Run(model);
  // "Functions/" has 10 characters, so the first "_x" must follow the first link's directory
  // directly, which makes it the first entry. If neither text were found, npos would be compared
  // with 9 and the check would still fail.
  EXPECT_EQ(out.Body("functions.html").find("_x"),
            out.Body("functions.html").find("Functions/") + 10);
}

TEST(IndexPages, EmptyModelGivesNinePagesAndEightDirectories) {
  Model model;
  StageOutput out;
  out.Run(model);
  std::vector<std::string> files;
  std::vector<std::string> directories;
  for (const auto& entry : std::filesystem::directory_iterator(out.HtmlRoot())) {
    (entry.is_directory() ? directories : files).push_back(entry.path().filename().string());
    if (entry.is_directory()) {
      // The directories are made even when no record needs a page in them.
      EXPECT_TRUE(std::filesystem::is_empty(entry.path()));
    }
  }
  // A directory iterator gives its entries in no fixed order, so both lists are sorted before they
  // are compared.
  std::sort(files.begin(), files.end());
  std::sort(directories.begin(), directories.end());
  EXPECT_EQ(files,
            (std::vector<std::string>{"arrays.html", "constants.html", "enumerations.html",
                                      "functions.html", "includefiles.html", "index.html",
                                      "linkedlists.html", "macros.html", "structures.html"}));
  EXPECT_EQ(directories,
            (std::vector<std::string>{"Arrays", "Constants", "Enumerations", "Functions",
                                      "IncludeFiles", "LinkedLists", "Macros", "Structures"}));
  struct Empty {
    const char* file;
    const char* title;
    const char* heading;
  };
  for (const Empty& page :
       std::vector<Empty>{{"functions.html", "Functions", "Command Index"},
                          {"constants.html", "Constants", "Constants Index"},
                          {"linkedlists.html", "LinkedLists", "LinkedLists Index"},
                          {"arrays.html", "Arrays", "Arrays Index"},
                          {"macros.html", "Macros", "Macros Index"},
                          {"enumerations.html", "Enumerations", "Enumerations Index"},
                          {"structures.html", "Structures", "Structures Index"},
                          {"includefiles.html", "IncludeFiles", "IncludeFiles Index"}}) {
    // A category without records still gets its full page, with an empty paragraph and no
    // placeholder text.
    EXPECT_EQ(out.Read(page.file),
              ExpectedPage(page.title, IndexBody(page.title, page.heading, "")))
        << page.file;
  }
}

TEST(IndexPages, ConstantsIndexHidesPbConstantsAndNamesDuplicateFiles) {
  Model model;
  model.Settings.Filename = "/src/proj/main.pb";
  model.IncludeList = {{"", "inc.pbi"}, {"lib", "b.pbi"}};
  // "#MAX" is shared across two include files and "#Twin" within the main file. "#PB_Key" and
  // "##PB_x" are hidden, while "#pb_key" is shown, so the prefix test minds case.
  model.ConstantList = {Constant("#MAX", 1, 7),    Constant("#PB_Key", 0, 1),
                        Constant("#pb_key", 0, 2), Constant("#MAX", 0, 3),
                        Constant("#Solo", 1, 9),   Constant("#Twin", -1, 4),
                        Constant("#Twin", -1, 5),  Constant("##PB_x", 0, 6)};
  StageOutput out;
  out.Run(model);
  // The "#MAX" of file 1 comes first because it stands earlier in the model. Shared names take the
  // file index into the page name, as in MAX_1. Both "#Twin" constants have index -1, so the
  // earlier one also takes its line, giving Twin_-1_4, and the later one keeps Twin_-1. "#pb_key"
  // and "#Solo" show no origin, as their names are not shared.
  EXPECT_EQ(
      out.Body("constants.html"),
      IndexBody(
          "Constants", "Constants Index",
          "<a href=\"Constants/MAX_1.html\">#MAX</a> (<a href=\"IncludeFiles/lib_b.pbi.html\">"
          "b.pbi</a> (l.7))<br />"
          "<a href=\"Constants/MAX_0.html\">#MAX</a> (<a href=\"IncludeFiles/inc.pbi.html\">"
          "inc.pbi</a> (l.3))<br />"
          "<a href=\"Constants/pb_key.html\">#pb_key</a><br />"
          "<a href=\"Constants/Solo.html\">#Solo</a><br />"
          "<a href=\"Constants/Twin_-1_4.html\">#Twin</a> (main.pb (l.4))<br />"
          "<a href=\"Constants/Twin_-1.html\">#Twin</a> (main.pb (l.5))<br />"));
  EXPECT_TRUE(out.Exists("Constants/MAX_0.html"));
  EXPECT_TRUE(out.Exists("Constants/MAX_1.html"));
  EXPECT_TRUE(out.Exists("Constants/pb_key.html"));
  EXPECT_TRUE(out.Exists("Constants/Twin_-1.html"));
  EXPECT_TRUE(out.Exists("Constants/Twin_-1_4.html"));
  // File names ignore case on Windows, where pb_key.html answers to this name too.
  if constexpr (!platform::kIsWindows) {
    EXPECT_FALSE(out.Exists("Constants/PB_Key.html"));
  }
  EXPECT_FALSE(out.Exists("Constants/PB_x.html"));
}

TEST(IndexPages, EntriesUseBaseNamesPositionsAndIncludePaths) {
  Model model;
  ArrayEntry grid;
  // The page name stops at the dot, giving Grid.html, while the link shows the whole declaration.
  // "Cells(4)" has no dot and keeps its brackets in the page name.
  grid.Name = "Grid.Point(10)";
  ArrayEntry plain;
  plain.Name = "Cells(4)";
  model.ArrayList = {grid, plain};
  LinkedListEntry items;
  items.Name = "Items.s()";
  model.LinkedListList = {items};
  // Enumerations have no name to show, so their pages are told apart by position: Enum_0 and
  // Enum_1.
  model.EnumerationList.resize(2);
  model.IncludeList = {{"lib\\", "x.pbi"}, {"", "B.pbi"}, {"", "a.pbi"}};
  StageOutput out;
  out.Run(model);
  EXPECT_EQ(out.Body("arrays.html"),
            IndexBody("Arrays", "Arrays Index",
                      "<a href=\"Arrays/Cells(4).html\">Cells(4)</a><br />"
                      "<a href=\"Arrays/Grid.html\">Grid.Point(10)</a><br />"));
  EXPECT_EQ(out.Body("linkedlists.html"),
            IndexBody("LinkedLists", "LinkedLists Index",
                      "<a href=\"LinkedLists/Items.html\">Items.s()</a><br />"));
  EXPECT_EQ(out.Body("enumerations.html"),
            IndexBody("Enumerations", "Enumerations Index",
                      "<a href=\"Enumerations/Enum_0.html\">Enumeration</a><br />"
                      "<a href=\"Enumerations/Enum_1.html\">Enumeration</a><br />"));
  // Sorted with case ignored, and by path before file name, so "lib\" comes after "B.pbi". In the
  // page name the backslash and the joining slash each become an underscore, hence "lib__x".
  EXPECT_EQ(out.Body("includefiles.html"),
            IndexBody("IncludeFiles", "IncludeFiles Index",
                      "<a href=\"IncludeFiles/a.pbi.html\">a.pbi</a><br />"
                      "<a href=\"IncludeFiles/B.pbi.html\">B.pbi</a><br />"
                      "<a href=\"IncludeFiles/lib__x.pbi.html\">lib\\/x.pbi</a><br />"));
}

// Their page names hold no "<" (no file name on Windows may).
TEST(IndexPages, NamesGoInUnescaped) {
  Model model;
  MacroEntry macro;
  macro.Name = "a<b&c";
  model.MacroList = {macro};
  StructureEntry structure;
  structure.Name = "S&<";
  model.StructureList = {structure};
  StageOutput out;
  out.Run(model);
  // The page name turns "<" into "_" and keeps "&"; the shown text keeps both characters as they
  // are in the model.
  EXPECT_EQ(out.Body("macros.html"),
            IndexBody("Macros", "Macros Index", "<a href=\"Macros/a_b&c.html\">a<b&c</a><br />"));
  EXPECT_EQ(
      out.Body("structures.html"),
      IndexBody("Structures", "Structures Index", "<a href=\"Structures/S&_.html\">S&<</a><br />"));
}

}  // namespace
}  // namespace scrivel
