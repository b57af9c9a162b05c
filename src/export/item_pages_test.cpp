/*
 * Runs the HTML stage on small hand-built models and compares the pages it writes with exact
 * markup. Each test fills a Model, passes it to StageOutput::Run and reads pages back by their
 * path in the output. Run also works on the caller's model: the doc sections are checked there
 * afterwards, and page names are worked out from it. Expected strings are spelled out in full, so
 * a change to one tag or space in the page writers shows up here.
 */
#include "export/item_pages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "export/html_stage_test_support.h"

namespace scrivel {
namespace {

using testutil::ExpectedPage;
using testutil::kFooterOpen;
using testutil::kNameSpan;
using testutil::StageOutput;

// kNameSpan is only the opening tag, so the closing one is added here. The text goes in as it is,
// without escaping.
std::string Span(const std::string& text) { return std::string(kNameSpan) + text + "</span>"; }

// The links climb one level with "../" because item pages sit in a folder per kind, such as
// Functions/, while the index pages lie above them. The page argument is the file name of the
// kind's index, and shown is its link text.
std::string Footer(const std::string& page, const std::string& shown) {
  return std::string(kFooterOpen) + "<a href=\"../" + page + "\">" + shown +
         "</a> - <a href=\"../index.html\">Index</a></p>";
}

const std::string kEnd(platform::kLineEnd);

// Compares the file as a whole through Read and ExpectedPage, title included. The other tests
// compare or search what Body returns, so a change to the frame around the body should fail here
// first.
TEST(ItemPages, ProcedureWorkedExampleIsTheWholeFile) {
  Model model;
  ProcedureEntry twice;
  twice.Declaration = ".l Twice(a.l)";
  twice.Name = "Twice";
  twice.ReturnType = "l";
  twice.ParameterNames = "a";
  twice.ParameterTypes = "l";
  twice.Doc = "@desc Doubles a";
  // The body starts with the line end that follows the declaration. It becomes the <br /> between
  // "Procedure.l Twice(a.l)" and the first statement, and "<<" has to arrive as "&lt;&lt;".
  twice.Body = "\r\nProcedureReturn a << 1\r\nEndProcedure";
  model.ProcedureList = {twice};
  StageOutput out;
  out.Run(model);
  EXPECT_EQ(
      out.Read("Functions/Twice.html"),
      ExpectedPage("Twice()",
                   "<h1>Twice()</h1><h2>Syntax</h2><p><span style=\"color:#006666;font-weight:"
                   "bold;\">Twice</span>(a.l)</p><h2>Description</h2><p>Doubles a</p><h2>"
                   "Parameters</h2><p>a.l<br /></p><h2>Returned value</h2><p>l</p><h2>Source"
                   "</h2><p>Procedure.l Twice(a.l)<br />ProcedureReturn a &lt;&lt; 1<br />"
                   "EndProcedure</p><p style=\"text-align:center;margin:15px 0px 0px 0px;\">"
                   "<a href=\"../functions.html\">Functions</a> - <a href=\"../index.html\">"
                   "Index</a></p>"));
  // The stage stores the parsed doc sections in the model it was given, so they can be read here
  // after Run.
  EXPECT_EQ(model.ProcedureList[0].Sections.Desc, "Doubles a");
}

// Pins down which sections appear. Parameters needs parameter names, Description and Example need
// their doc tags, and Source needs a body. Returned value is there in each case and reads "Long"
// when the record has no return type.
TEST(ItemPages, ProcedureSectionsFollowTheRecord) {
  struct Case {
    const char* label;
    ProcedureEntry entry;
    std::string body;
  };
  // Declaration stays empty here, so the expected source lines must come from the other fields:
  // IsC with names "a|b" and types "s| " gives "ProcedureC Run(a.s, b. )".
  auto make = [](std::uint8_t c, std::uint8_t dll, const char* names, const char* types,
                 const char* returnType, const char* doc, const char* body) {
    ProcedureEntry entry;
    entry.IsC = c;
    entry.IsDLL = dll;
    entry.Name = "Run";
    entry.ParameterNames = names;
    entry.ParameterTypes = types;
    entry.ReturnType = returnType;
    entry.Doc = doc;
    entry.Body = body;
    return entry;
  };
  const std::string footer = Footer("functions.html", "Functions");
  // A type of " " marks a parameter without one and is printed as it stands, hence "b. ". In the
  // sample case the tags come in the order sample, desc, yet Description is expected before
  // Example. The markup "<b>x</b>" in the description passes through, while ">" in the source is
  // escaped.
  const std::vector<Case> cases = {
      {"no parameters, no return type, no body", make(0, 0, "", "", "", "", ""),
       "<h1>Run()</h1><h2>Syntax</h2><p>" + Span("Run") +
           "()</p><h2>Returned value</h2><p>Long</p>" + footer},
      {"two parameters, one without type, C keyword",
       make(1, 0, "a|b", "s| ", "", "", "\r\nEndProcedure"),
       "<h1>Run()</h1><h2>Syntax</h2><p>" + Span("Run") +
           "(a.s, b. )</p><h2>Parameters</h2><p>a.s<br />b. <br /></p><h2>Returned value</h2>"
           "<p>Long</p><h2>Source</h2><p>ProcedureC Run(a.s, b. )<br />EndProcedure</p>" +
           footer},
      {"DLL keyword, example from the sample tag",
       make(0, 1, "", "", "s", "@sample Run()\n@desc <b>x</b>", "\r\nx = 1 > 0\r\nEndProcedure"),
       "<h1>Run()</h1><h2>Syntax</h2><p>" + Span("Run") +
           "()</p><h2>Description</h2><p><b>x</b></p><h2>Returned value</h2><p>s</p>"
           "<h2>Example</h2><p>Run()<br /></p><h2>Source</h2><p>ProcedureDLL.s Run()<br />"
           "x = 1 &gt; 0<br />EndProcedure</p>" +
           footer},
      {"C DLL keyword", make(1, 1, "", "", "", "", "\r\nEndProcedure"),
       "<h1>Run()</h1><h2>Syntax</h2><p>" + Span("Run") +
           "()</p><h2>Returned value</h2><p>Long</p><h2>Source</h2><p>ProcedureCDLL Run()"
           "<br />EndProcedure</p>" +
           footer},
  };
  // Each case writes the same page, Functions/Run.html, so each gets a model and an output of its
  // own.
  for (const Case& c : cases) {
    Model model;
    model.ProcedureList = {c.entry};
    StageOutput out;
    out.Run(model);
    EXPECT_EQ(out.Body("Functions/Run.html"), c.body) << c.label;
  }
}

// The page name drops the "#" that the heading and the name keep, so "#Max_Items" is found in
// Max_Items.html. The value "5 " keeps its trailing space.
TEST(ItemPages, ConstantPageShowsNameValueAndDescription) {
  Model model;
  ConstantEntry constant;
  constant.Name = "#Max_Items";
  constant.Value = "5 ";
  constant.Doc = " limit";  // same-line doc without "@" is ignored
  // The copy keeps the value "5 ", so the two pages differ only in name and description.
  ConstantEntry documented = constant;
  documented.Name = "#Min";
  // Doc text counts as markup, so "<bound>" is expected unescaped.
  documented.Doc = "@desc lower <bound>";
  model.ConstantList = {constant, documented};
  StageOutput out;
  out.Run(model);
  const std::string footer = Footer("constants.html", "Constants");
  EXPECT_EQ(out.Body("Constants/Max_Items.html"),
            "<h1>#Max_Items</h1><h2>Name</h2><p>" + Span("#Max_Items") +
                "</p><h2>Value</h2><p><span>5 </span></p>" + footer);
  EXPECT_EQ(out.Body("Constants/Min.html"),
            "<h1>#Min</h1><h2>Name</h2><p>" + Span("#Min") +
                "</p><h2>Value</h2><p><span>5 </span></p><h2>Description</h2><p>lower <bound></p>" +
                footer);
}

// The size is the text between the parentheses. If it is a constant, its value is looked up in the
// model, and the Reference section links to the constant's page.
TEST(ItemPages, ArrayPageResolvesSizeAndReferences) {
  struct Case {
    const char* label;
    std::string name;
    std::vector<ConstantEntry> constants;
    std::string body;
  };
  auto constant = [](const char* name, const char* value) {
    ConstantEntry entry;
    entry.Name = name;
    entry.Value = value;
    return entry;
  };
  const std::string footer = Footer("arrays.html", "Arrays");
  const std::string maxLink = "Constant : <a href=\"../Constants/MAX.html\">#MAX</a>";
  // The lookup is case-sensitive: "#max" with 1 is passed over and "#MAX" gives 64. Of two equal
  // names the first one given counts. With no match the size is empty, but the link to the
  // constant stays. A type such as ".l" gives no structure link, while ".Point" does; its link
  // target is Point.html, but the link text keeps the parentheses.
  const std::vector<Case> cases = {
      {"size from a constant",
       "Grid.l(#MAX)",
       {constant("#max", "1"), constant("#MAX", "64")},
       "<h1>Grid</h1><h2>Syntax</h2><p>" + Span("Grid.l(#MAX)") +
           "</p><h2>Size</h2><p>64</p><h2>Reference</h2><p>" + maxLink + "</p>" + footer},
      {"first constant in sorted order wins",
       "Grid.l(#MAX)",
       {constant("#MAX", "first"), constant("#MAX", "second")},
       "<h1>Grid</h1><h2>Syntax</h2><p>" + Span("Grid.l(#MAX)") +
           "</p><h2>Size</h2><p>first</p><h2>Reference</h2><p>" + maxLink + "</p>" + footer},
      {"missing constant",
       "Grid.l(#MAX)",
       {},
       "<h1>Grid</h1><h2>Syntax</h2><p>" + Span("Grid.l(#MAX)") +
           "</p><h2>Size</h2><p></p><h2>Reference</h2><p>" + maxLink + "</p>" + footer},
      {"structure type",
       "Grid.Point(10)",
       {},
       "<h1>Grid</h1><h2>Syntax</h2><p>" + Span("Grid.Point(10)") +
           "</p><h2>Size</h2><p>10</p><h2>Reference</h2><p>Structure : <a href=\"../Structures/"
           "Point.html\">Point(10)</a><br /></p>" +
           footer},
      {"structure type and constant size",
       "Grid.Point(#MAX)",
       {constant("#MAX", "3")},
       "<h1>Grid</h1><h2>Syntax</h2><p>" + Span("Grid.Point(#MAX)") +
           "</p><h2>Size</h2><p>3</p><h2>Reference</h2><p>Structure : <a href=\"../Structures/"
           "Point.html\">Point(#MAX)</a><br />" +
           maxLink + "</p>" + footer},
      {"no type, no reference",
       "Grid(8)",
       {},
       "<h1>Grid(8)</h1><h2>Syntax</h2><p>" + Span("Grid(8)") + "</p><h2>Size</h2><p>8</p>" +
           footer},
  };
  for (const Case& c : cases) {
    Model model;
    ArrayEntry array;
    array.Name = c.name;
    model.ArrayList = {array};
    model.ConstantList = c.constants;
    StageOutput out;
    out.Run(model);
    // The page name ends before the dot, so "Grid.l(#MAX)" gives "Grid". "Grid(8)" has no dot:
    // find returns npos, substr then keeps the whole name, and the page is "Arrays/Grid(8).html".
    const std::string base = c.name.substr(0, c.name.find('.'));
    EXPECT_EQ(out.Body("Arrays/" + base + ".html"), c.body) << c.label;
  }
}

// List pages are also named by the part before the dot, but their heading keeps the full name,
// unlike that of an array. "Items.Point()" refers to a structure, and "Names.s()" gets no
// Reference section.
TEST(ItemPages, LinkedListAndMacroPages) {
  Model model;
  LinkedListEntry typed;
  typed.Name = "Items.Point()";
  typed.Doc = "@desc all items";
  LinkedListEntry plain;
  plain.Name = "Names.s()";
  model.LinkedListList = {typed, plain};
  MacroEntry macro;
  macro.Name = "Max";
  // Code holds the macro's whole text with its first and last line, so the page adds no
  // declaration line of its own.
  macro.Code = "Macro Max(a, b)\r\n(a > b)\r\nEndMacro";
  model.MacroList = {macro};
  StageOutput out;
  out.Run(model);
  const std::string listFooter = Footer("linkedlists.html", "Linked Lists");
  EXPECT_EQ(out.Body("LinkedLists/Items.html"),
            "<h1>Items.Point()</h1><h2>Syntax</h2><p>" + Span("Items.Point()") +
                "</p><h2>Description</h2><p>all items</p><h2>Reference</h2><p>Structure : <a "
                "href=\"../Structures/Point.html\">Point()</a></p>" +
                listFooter);
  EXPECT_EQ(out.Body("LinkedLists/Names.html"),
            "<h1>Names.s()</h1><h2>Syntax</h2><p>" + Span("Names.s()") + "</p>" + listFooter);
  EXPECT_EQ(out.Body("Macros/Max.html"),
            "<h1>Max</h1><h2>Syntax</h2><p>" + Span("Max") +
                "</p><h2>Source</h2><p>Macro Max(a, b)<br />(a &gt; b)<br />EndMacro</p>" +
                Footer("macros.html", "Macros"));
}

// Enumerations are found by their place in the list, Enum_0 and Enum_1, and the page shows no doc
// text of the enumeration itself.
TEST(ItemPages, EnumerationPagesAreNamedByScanPosition) {
  Model model;
  EnumerationEntry first;
  first.Members = "#A|#B";
  // Docs pair with members by position. There is one doc for two members, so "#B" gets no
  // Description line. The leading space of " first" is kept.
  first.MemberDocs = " first";
  first.Doc = "@desc not shown";
  // An enumeration without members still shows one block with an empty name.
  model.EnumerationList = {first, EnumerationEntry{}};
  StageOutput out;
  out.Run(model);
  const std::string footer = Footer("enumerations.html", "Enumerations");
  EXPECT_EQ(out.Body("Enumerations/Enum_0.html"),
            "<h1>Enumeration</h1><h2>Content</h2><p>Name : " + Span("#A") +
                "<br />Description : <span> first</span></p><p>Name : " + Span("#B") +
                "<br /></p>" + footer);
  EXPECT_EQ(out.Body("Enumerations/Enum_1.html"),
            "<h1>Enumeration</h1><h2>Content</h2><p>Name : " + Span("") + "<br /></p>" + footer);
}

// The two union markers are ordinary entries in Fields, but the page turns them into the start and
// end of a div instead of name blocks.
TEST(ItemPages, StructureUnionsBecomeDivisions) {
  Model model;
  StructureEntry structure;
  structure.Name = "Value";
  structure.Doc = "@desc one of";
  structure.Fields = "Kind.l|StructureUnion|i.l|f.f|EndStructureUnion|next.i";
  // Six parts for the six entries of Fields. The empty ones hold the places of the two markers and
  // of "f.f", so "integer" lands on "i.l" and "last" on "next.i".
  structure.FieldDocs = " kind||integer|||last";
  model.StructureList = {structure, StructureEntry{}};
  model.StructureList[1].Name = "Empty";
  StageOutput out;
  out.Run(model);
  EXPECT_EQ(out.Body("Structures/Value.html"),
            "<h1>Value</h1><h2>Syntax</h2><p>" + Span("Value") +
                "</p><h2>Description</h2><p>one of</p><h2>Content</h2><p>Name : " + Span("Kind.l") +
                "<br />Description :  kind</p><div>StructureUnion<p>Name : " + Span("i.l") +
                "<br />Description : integer</p><p>Name : " + Span("f.f") +
                "<br /></p>EndStructureUnion</div><p>Name : " + Span("next.i") +
                "<br />Description : last</p>" + Footer("structures.html", "Structures"));
  EXPECT_EQ(out.Body("Structures/Empty.html"),
            "<h1>Empty</h1><h2>Syntax</h2><p>" + Span("Empty") + "</p><h2>Content</h2><p>Name : " +
                Span("") + "<br /></p>" + Footer("structures.html", "Structures"));
}

// FileIndex is a position in IncludeList as given here, so 0 must go on meaning z.pbi even though
// a.pbi sorts before it.
TEST(ItemPages, IncludeFilePageListsItsRecordsInCurrentOrder) {
  Model model;
  model.IncludeList = {{"", "z.pbi"}, {"", "a.pbi"}};
  auto procedure = [](const char* name, std::int32_t file) {
    ProcedureEntry entry;
    entry.Name = name;
    entry.FileIndex = file;
    return entry;
  };
  // The index -1 belongs to no include entry, so "Main" must be on neither page. The others are
  // expected as alpha, Beta, Zed, sorted without regard to case.
  model.ProcedureList = {procedure("Zed", 0), procedure("Beta", 0), procedure("Main", -1),
                         procedure("alpha", 0)};
  auto constant = [](const char* name, std::int32_t file) {
    ConstantEntry entry;
    entry.Name = name;
    entry.FileIndex = file;
    return entry;
  };
  // The two "#K" differ only in their file, and the file index becomes the page suffix: K_0 and
  // K_1. "#PB_Hidden" must not be listed.
  model.ConstantList = {constant("#PB_Hidden", 0), constant("#K", 0), constant("#K", 1)};
  ArrayEntry array;
  array.Name = "Grid.l(2)";
  array.FileIndex = 0;
  model.ArrayList = {array};
  StageOutput out;
  out.Run(model);
  const std::string footer = Footer("includefiles.html", "Include Files");
  // Kinds without a record in the file keep their heading and show "None".
  EXPECT_EQ(out.Body("IncludeFiles/z.pbi.html"),
            "<h1>z.pbi</h1><h2>Arrays</h2><p><a href=\"../Arrays/Grid.html\">Grid.l(2)</a><br />"
            "</p><h2>Constants</h2><p><a href=\"../Constants/K_0.html\">#K</a><br /></p>"
            "<h2>LinkedLists</h2><p>None<br /></p><h2>Macros</h2><p>None<br /></p>"
            "<h2>Procedures</h2><p><a href=\"../Functions/alpha.html\">alpha()</a><br />"
            "<a href=\"../Functions/Beta.html\">Beta()</a><br />"
            "<a href=\"../Functions/Zed.html\">Zed()</a><br /></p>"
            "<h2>Structures</h2><p>None<br /></p>" +
                footer);
  EXPECT_EQ(out.Body("IncludeFiles/a.pbi.html"),
            "<h1>a.pbi</h1><h2>Arrays</h2><p>None<br /></p><h2>Constants</h2><p><a href=\"../"
            "Constants/K_1.html\">#K</a><br /></p><h2>LinkedLists</h2><p>None<br /></p>"
            "<h2>Macros</h2><p>None<br /></p><h2>Procedures</h2><p>None<br /></p>"
            "<h2>Structures</h2><p>None<br /></p>" +
                footer);
}

// An include page is written only if its name stays inside the IncludeFiles folder. The index page
// links to it either way.
TEST(ItemPages, UnsafeIncludePageNamesAreNotWritten) {
  struct Case {
    IncludeEntry entry;
    bool written;
  };
  // Two dots count only as a whole path part, so "..x.pbi" and "x..pbi" are written. The last case
  // passes its length, 8, because a string built from the bare literal would end at the NUL.
  const std::vector<Case> cases = {
      {{"", "..\\..\\x.pbi"}, false}, {{"", "../x.pbi"}, false},        {{"a/../", "x.pbi"}, false},
      {{"", "/etc/x.pbi"}, false},    {{"\\\\host\\", "x.pbi"}, false}, {{"C:", "x.pbi"}, false},
      {{"", "d:x.pbi"}, false},       {{"", "..x.pbi"}, true},          {{"", "x..pbi"}, true},
      {{"", "plain.pbi"}, true},
      // Caught a NUL hiding a ".." from the check: "IncludeFiles/..\0x".
      {{"", std::string("..\0x.pbi", 8)}, false},
  };
  for (const Case& c : cases) {
    Model model;
    model.IncludeList = {c.entry};
    StageOutput out;
    out.Run(model);
    // Asks for the name the way the stage does, so the link, the file count and the name check all
    // refer to the same text.
    const std::string name = PageNames(model).IncludeFile(c.entry).name;
    EXPECT_NE(out.Body("includefiles.html").find("<a href=\"IncludeFiles/" + name + ".html\">"),
              std::string::npos)
        << name;
    std::size_t pages = 0;
    // Counts files in the whole output tree, so a page that landed in some other folder below the
    // root is noticed too.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(out.Root())) {
      if (entry.is_regular_file()) ++pages;
    }
    // Nine index pages, plus the include page when it is written.
    EXPECT_EQ(pages, c.written ? 10u : 9u) << name;
    // The check on its own must agree with what the stage did with the same name.
    EXPECT_EQ(IsSafeIncludePageName(name), c.written) << name;
  }
}

}  // namespace
}  // namespace scrivel

namespace scrivel {
namespace {

// Records with the same page name overwrite each other in list order, so the page shows the last
// one.
TEST(ItemPages, PagesSharingANameLeaveTheLastOneWritten) {
  Model model;
  ProcedureEntry first;
  first.Name = "Same";
  first.Doc = "@desc first";
  ProcedureEntry second = first;
  second.Doc = "@desc second";
  ProcedureEntry otherCase = first;
  otherCase.Name = "same";
  otherCase.Doc = "@desc other case";
  ConstantEntry a;
  a.Name = "#MAX";
  a.Value = "1";
  ConstantEntry b = a;
  b.Value = "2";  // same name in the same file: one page, MAX_0
  // The case variant stands between the two equal names. Where "Same.html" and "same.html" are one
  // file, "second" is still the last one written.
  model.ProcedureList = {first, otherCase, second};
  model.ConstantList = {a, b};
  model.IncludeList = {IncludeEntry{"", "x.pbi"}};
  StageOutput out;
  out.Run(model);
  const std::string page = out.Body("Functions/Same.html");
  EXPECT_NE(page.find("<p>second</p>"), std::string::npos) << page;
  // Only a file system that tells the two spellings apart can hold both pages.
  if constexpr (!platform::kIsWindows) {
    EXPECT_NE(out.Body("Functions/same.html").find("<p>other case</p>"), std::string::npos);
  }
  // Caught: on Windows the page took the name "same.html" of the case variant.
  std::vector<std::string> names;
  // Lists the folder because opening "Same.html" would also succeed on Windows if the file on disk
  // were called "same.html".
  for (const auto& file : std::filesystem::directory_iterator(out.HtmlRoot() / "Functions")) {
    names.push_back(file.path().filename().string());
  }
  EXPECT_NE(std::find(names.begin(), names.end(), "Same.html"), names.end());
  EXPECT_NE(out.Body("Constants/MAX_0.html").find("<span>2</span>"), std::string::npos);
  // Every record still gets its doc sections, written or not.
  for (const ProcedureEntry& entry : model.ProcedureList) EXPECT_FALSE(entry.Sections.Desc.empty());
}

}  // namespace
}  // namespace scrivel
