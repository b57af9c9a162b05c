/*
 * Builds small models in memory, runs the HTML stage over them and compares the pages it writes
 * with the expected markup, byte for byte or by a part that must occur. A test fills a Model,
 * hands it to StageOutput::Run and only then reads pages with Read (whole file) or Body (what lies
 * inside the page frame). The first tests fix the sections of the item page kinds; the later ones
 * fix which file a record gets when names collide, hold characters a link or file name cannot
 * carry, or are too long. There RunPages computes the page names from the same model, so that
 * names, files and links can be checked against each other.
 */
#include "export/chm/item_pages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "export/chm/chm_contents.h"
#include "export/chm/doc_markup.h"
#include "export/chm/html_stage_test_support.h"
#include "export/chm/page_frame.h"
#include "export/text_escape.h"

namespace scrivel {
namespace {

using testutil::ExpectedPage;
using testutil::kFooterOpen;
using testutil::kNameSpan;
using testutil::RunPages;
using testutil::StageOutput;

// The text goes in unescaped, as a record's name does on the page. A caller expecting text from
// code must pass it escaped already, for example "#A = 1&lt;&lt;2".
std::string Span(const std::string& text) { return std::string(kNameSpan) + text + "</span>"; }

// Item pages lie one directory below the index pages, so both links begin with "../". The text
// closes the paragraph that kFooterOpen opens and is the last thing in a body, so tests append it
// to their expected sections. Index pages need another footer, without "../" and with one link
// only.
std::string Footer(const std::string& page, const std::string& shown) {
  return std::string(kFooterOpen) + "<a href=\"../" + page + "\">" + shown +
         "</a> - <a href=\"../index.html\">Index</a></p>";
}

const std::string kEnd(platform::kLineEnd);

// Read rather than Body is used here, so the title and the frame around the sections are covered
// too; the tests that compare bodies leave those to this one.
TEST(ItemPages, ProcedureWorkedExampleIsTheWholeFile) {
  Model model;
  ProcedureEntry twice;
  // The source line on the page is rebuilt from ReturnType, Name and the parameter lists, so the
  // expected "Procedure.l Twice(a.l)" comes from the fields below and not from this text.
  twice.Declaration = ".l Twice(a.l)";
  twice.Name = "Twice";
  twice.ReturnType = "l";
  twice.ParameterNames = "a";
  twice.ParameterTypes = "l";
  twice.Doc = "@desc Doubles a";
  // A body starts with the line end that follows the declaration. The page adds no break of its
  // own after ")", so the first "<br />" in the expected source comes from this CR LF.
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
  EXPECT_EQ(DescribedSections(model, {Kind::kProcedure, 0}).Desc, "Doubles a");
}

// Sections without content are left out, except Returned value, which falls back to "Long". The
// cases also run through the four keywords chosen from IsC and IsDLL.
TEST(ItemPages, ProcedureSectionsFollowTheRecord) {
  struct Case {
    const char* label;
    ProcedureEntry entry;
    std::string body;
  };
  // The arguments are positional: the C flag, the DLL flag, then names and types as parallel lists
  // separated by "|". A parameter without a type has a single space in its place in the types
  // list, which keeps the two lists in step.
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
  // In the second case "a|b" and "s| " pair up to "a.s" and "b. ". The same entries appear three
  // times: joined by ", " in the syntax and the source line, and each followed by "<br />" under
  // Parameters. In the third case the sample tag comes first in the doc, yet Description precedes
  // Example, since the page fixes the order of sections. The line end after the sample's text
  // shows up as "<br />".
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
  // Each case needs a model of its own: the entries are all named Run, and within one model they
  // would share that name and get suffixed pages instead of Run.html.
  for (const Case& c : cases) {
    Model model;
    model.ProcedureList = {c.entry};
    StageOutput out;
    out.Run(model);
    EXPECT_EQ(out.Body("Functions/Run.html"), c.body) << c.label;
  }
}

TEST(ItemPages, ConstantPageShowsNameValueAndDescription) {
  Model model;
  ConstantEntry constant;
  constant.Name = "#Max_Items";
  // The trailing space must reach the page: the value is escaped but not trimmed.
  constant.Value = "5 ";
  constant.Doc = " limit";  // same-line doc without "@" is ignored
  // The copy takes over the value "5 ", so the two expected pages differ only in the name and in
  // the Description section, which the first constant lacks.
  ConstantEntry documented = constant;
  documented.Name = "#Min";
  // "<bound>" is expected unchanged, because doc texts are inserted as markup; the same characters
  // in a value would be escaped.
  documented.Doc = "@desc lower <bound>";
  model.ConstantList = {constant, documented};
  StageOutput out;
  out.Run(model);
  const std::string footer = Footer("constants.html", "Constants");
  // The page name drops the leading "#", while the heading and the Name section keep it.
  EXPECT_EQ(out.Body("Constants/Max_Items.html"),
            "<h1>#Max_Items</h1><h2>Name</h2><p>" + Span("#Max_Items") +
                "</p><h2>Value</h2><p><span>5 </span></p>" + footer);
  EXPECT_EQ(out.Body("Constants/Min.html"),
            "<h1>#Min</h1><h2>Name</h2><p>" + Span("#Min") +
                "</p><h2>Value</h2><p><span>5 </span></p><h2>Description</h2><p>lower <bound></p>" +
                footer);
}

// References link only pages that are written: the structure of the type
// (ASCII case ignored, as the language does) and the constant whose value
// the Size section shows.
TEST(ItemPages, ArrayPageResolvesSizeAndReferences) {
  struct Case {
    const char* label;
    std::string name;
    std::vector<ConstantEntry> constants;
    std::vector<std::string> structures;
    std::string body;
  };
  // The file index matters only where two constants share a name, as it then becomes the suffix of
  // the page: index 1 gives MAX_1. The other cases leave it at 0.
  auto constant = [](const char* name, const char* value, std::int32_t file = 0) {
    ConstantEntry entry;
    entry.Name = name;
    entry.Value = value;
    entry.FileIndex = file;
    return entry;
  };
  const std::string footer = Footer("arrays.html", "Arrays");
  const std::string maxLink = "Constant : <a href=\"../Constants/MAX.html\">#MAX</a>";
  const std::string syntax = "<h1>Grid</h1><h2>Syntax</h2><p>";
  // An array name is cut at fixed characters: "Grid.Point(10)" gives the base "Grid", the type
  // "Point(10)", the type name "Point" and the size "10". A type name of one character, as in
  // "Grid.l", is a basic type and gets no structure reference. In the first case #max holds 1 and
  // #MAX holds 64, so the size 64 shows that constants are matched by exact case, unlike
  // structures. A missing constant leaves the Size paragraph empty but is still named under
  // Reference.
  const std::vector<Case> cases = {
      {"size from a constant",
       "Grid.l(#MAX)",
       {constant("#max", "1"), constant("#MAX", "64")},
       {},
       syntax + Span("Grid.l(#MAX)") + "</p><h2>Size</h2><p>64</p><h2>Reference</h2><p>" + maxLink +
           "</p>" + footer},
      // Caught: the link named the unsuffixed page, which a duplicate never has.
      {"first constant in sorted order wins, its own page linked",
       "Grid.l(#MAX)",
       {constant("#MAX", "first", 1), constant("#MAX", "second", 0)},
       {},
       syntax + Span("Grid.l(#MAX)") +
           "</p><h2>Size</h2><p>first</p><h2>Reference</h2><p>Constant : <a "
           "href=\"../Constants/MAX_1.html\">#MAX</a></p>" +
           footer},
      {"missing constant: named, not linked",
       "Grid.l(#MAX)",
       {},
       {},
       syntax + Span("Grid.l(#MAX)") +
           "</p><h2>Size</h2><p></p><h2>Reference</h2><p>Constant : #MAX</p>" + footer},
      {"hidden constant: its value, no link",
       "Grid.l(#PB_Max)",
       {constant("#PB_Max", "9")},
       {},
       syntax + Span("Grid.l(#PB_Max)") +
           "</p><h2>Size</h2><p>9</p><h2>Reference</h2><p>Constant : #PB_Max</p>" + footer},
      {"structure type, case ignored",
       "Grid.Point(10)",
       {},
       {"point"},
       syntax + Span("Grid.Point(10)") +
           "</p><h2>Size</h2><p>10</p><h2>Reference</h2><p>Structure : <a href=\"../Structures/"
           "point.html\">Point(10)</a><br /></p>" +
           footer},
      {"structure type of no page of this project",
       "Grid.Point(10)",
       {},
       {"Pointer"},
       syntax + Span("Grid.Point(10)") +
           "</p><h2>Size</h2><p>10</p><h2>Reference</h2><p>Structure : Point(10)<br /></p>" +
           footer},
      {"structure type and constant size",
       "Grid.Point(#MAX)",
       {constant("#MAX", "3")},
       {"Point"},
       syntax + Span("Grid.Point(#MAX)") +
           "</p><h2>Size</h2><p>3</p><h2>Reference</h2><p>Structure : <a href=\"../Structures/"
           "Point.html\">Point(#MAX)</a><br />" +
           maxLink + "</p>" + footer},
      {"no type, no reference",
       "Grid(8)",
       {},
       {},
       "<h1>Grid(8)</h1><h2>Syntax</h2><p>" + Span("Grid(8)") + "</p><h2>Size</h2><p>8</p>" +
           footer},
  };
  for (const Case& c : cases) {
    Model model;
    ArrayEntry array;
    array.Name = c.name;
    model.ArrayList = {array};
    model.ConstantList = {c.constants.begin(), c.constants.end()};
    for (const std::string& name : c.structures) model.StructureList.emplace_back().Name = name;
    // Two include entries, so that the file indexes 0 and 1 of the constants both point at an
    // entry.
    model.IncludeList = {{"", "a.pbi"}, {"", "b.pbi"}};
    StageOutput out;
    out.Run(model);
    // "Grid(8)" has no ".", so find returns npos and substr keeps the whole name. That agrees with
    // the page, whose base name is then "Grid(8)" including the size.
    const std::string base = c.name.substr(0, c.name.find('.'));
    EXPECT_EQ(out.Body("Arrays/" + base + ".html"), c.body) << c.label;
  }
}

// Linked-list pages are named by the part before the "." but show the full name in heading and
// syntax. Three lists cover the three outcomes of the type: a structure with a page, a one-letter
// type without a Reference section, and a type that names no structure here.
TEST(ItemPages, LinkedListAndMacroPages) {
  Model model;
  LinkedListEntry typed;
  typed.Name = "Items.Point()";
  typed.Doc = "@desc all items";
  LinkedListEntry plain;
  plain.Name = "Names.s()";
  LinkedListEntry untyped;
  // The type is "Missing", which no structure of the model has, so the reference is expected as
  // plain text and not as a link to a page that is not written.
  untyped.Name = "Other.Missing()";
  model.LinkedListList = {typed, plain, untyped};
  model.StructureList.emplace_back().Name = "Point";
  MacroEntry macro;
  macro.Name = "Max";
  // The code holds the whole macro including its first and last line, so unlike a procedure's
  // source nothing is put in front of it.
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
  EXPECT_EQ(out.Body("LinkedLists/Other.html"),
            "<h1>Other.Missing()</h1><h2>Syntax</h2><p>" + Span("Other.Missing()") +
                "</p><h2>Reference</h2><p>Structure : Missing()</p>" + listFooter);
  EXPECT_EQ(out.Body("LinkedLists/Names.html"),
            "<h1>Names.s()</h1><h2>Syntax</h2><p>" + Span("Names.s()") + "</p>" + listFooter);
  EXPECT_EQ(out.Body("Macros/Max.html"),
            "<h1>Max</h1><h2>Syntax</h2><p>" + Span("Max") +
                "</p><h2>Source</h2><p>Macro Max(a, b)<br />(a &gt; b)<br />EndMacro</p>" +
                Footer("macros.html", "Macros"));
}

TEST(ItemPages, EnumerationPagesAreNamedByScanPosition) {
  Model model;
  EnumerationEntry first;
  first.Members = "#A|#B";
  // One doc for two members: the list may be shorter than Members, and the second member then gets
  // its name and line break but no Description. The leading space is kept inside the span.
  first.MemberDocs = " first";
  first.Doc = "@desc not shown";
  // An entry without members still produces a page with one paragraph and an empty name, since
  // splitting the empty list yields one empty part.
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

TEST(ItemPages, StructureUnionsBecomeDivisions) {
  Model model;
  StructureEntry structure;
  structure.Name = "Value";
  structure.Doc = "@desc one of";
  structure.Fields = "Kind.l|StructureUnion|i.l|f.f|EndStructureUnion|next.i";
  // Docs run parallel to the fields, and the union markers take up a place too. The six parts are
  // " kind", "", "integer", "", "", "last", so "integer" belongs to i.l at position 2 and "last"
  // to next.i at position 5. Dropping the empty parts would shift the later descriptions onto the
  // wrong fields.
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

// Caught: a Value "1<<31" reached the page as markup ("<<31"), and members,
// fields, parameter entries and types the same way; doc texts stay markup.
TEST(ItemPages, TextsFromCodeAreEscapedAndDocTextsAreNot) {
  Model model;
  ConstantEntry constant;
  constant.Name = "#Top";
  constant.Value = "1<<31 & $FF";
  constant.Doc = "@desc <b>top</b> bit";
  model.ConstantList = {constant};
  EnumerationEntry enumeration;
  // The first member must appear as "#A = 1&lt;&lt;2" while its doc keeps its "<i>" tags. The "|"
  // at the end of the docs gives the second member an empty doc, for which no Description is
  // written.
  enumeration.Members = "#A = 1<<2|#B = #A & 3";
  enumeration.MemberDocs = " <i>shifted</i>|";
  model.EnumerationList = {enumeration};
  StructureEntry structure;
  structure.Name = "Box";
  structure.Fields = "*next.Box<T>|flags.l & 1";
  structure.FieldDocs = " <b>link</b>|";
  model.StructureList = {structure};
  ProcedureEntry procedure;
  procedure.Name = "Shift";
  // Names and types are escaped separately and then joined with ".", so "b<c" and "s&" become
  // "b&lt;c.s&amp;". The page writes these entries in three sections, and each of the three has
  // its own expected part below.
  procedure.ParameterNames = "a|b<c";
  procedure.ParameterTypes = "l = 1<<2|s&";
  procedure.ReturnType = "Map<s>";
  procedure.Body = "\r\nEndProcedure";
  model.ProcedureList = {procedure};
  ArrayEntry array;
  // The type name is "Point<2>" and the size "1<<3". No structure has that name, so the reference
  // shows the escaped type without a link.
  array.Name = "Grid.Point<2>(1<<3)";
  model.ArrayList = {array};
  StageOutput out;
  out.Run(model);

  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Constants/Top.html",
       "<h2>Value</h2><p><span>1&lt;&lt;31 &amp; $FF</span></p>"
       "<h2>Description</h2><p><b>top</b> bit</p>"},
      {"Enumerations/Enum_0.html", "<p>Name : " + Span("#A = 1&lt;&lt;2") +
                                       "<br />Description : <span> <i>shifted</i></span></p>"
                                       "<p>Name : " +
                                       Span("#B = #A &amp; 3") + "<br /></p>"},
      {"Structures/Box.html", "<p>Name : " + Span("*next.Box&lt;T&gt;") +
                                  "<br />Description :  <b>link</b></p><p>Name : " +
                                  Span("flags.l &amp; 1") + "<br /></p>"},
      {"Functions/Shift.html", Span("Shift") + "(a.l = 1&lt;&lt;2, b&lt;c.s&amp;)</p>"},
      {"Functions/Shift.html",
       "<h2>Parameters</h2><p>a.l = 1&lt;&lt;2<br />b&lt;c.s&amp;<br />"
       "</p><h2>Returned value</h2><p>Map&lt;s&gt;</p>"},
      {"Functions/Shift.html",
       "<p>Procedure.Map&lt;s&gt; Shift(a.l = 1&lt;&lt;2, b&lt;c.s&amp;)"
       "<br />EndProcedure</p>"},
      {"Arrays/Grid.html",
       "<h2>Size</h2><p>1&lt;&lt;3</p><h2>Reference</h2><p>Structure : "
       "Point&lt;2&gt;(1&lt;&lt;3)<br /></p>"},
  };
  // Only the part in question is searched for, so changes to other sections do not disturb this
  // test; on failure the whole body is printed.
  for (const auto& [page, part] : cases) {
    EXPECT_NE(out.Body(page).find(part), std::string::npos) << page << "\n" << out.Body(page);
  }
}

// Records are listed under the file their FileIndex names: 0 is z.pbi, 1 is a.pbi, and -1 is the
// main file, so Main appears on neither page. The entries set no RecordsOf, and each page then
// shows the records of its own position. Procedures come out as alpha, Beta, Zed, sorted with case
// ignored and not in model order.
TEST(ItemPages, IncludeFilePageListsItsRecordsInCurrentOrder) {
  Model model;
  model.IncludeList = {{"", "z.pbi"}, {"", "a.pbi"}};
  auto procedure = [](const char* name, std::int32_t file) {
    ProcedureEntry entry;
    entry.Name = name;
    entry.FileIndex = file;
    return entry;
  };
  model.ProcedureList = {procedure("Zed", 0), procedure("Beta", 0), procedure("Main", -1),
                         procedure("alpha", 0)};
  auto constant = [](const char* name, std::int32_t file) {
    ConstantEntry entry;
    entry.Name = name;
    entry.FileIndex = file;
    return entry;
  };
  // The hidden constant has no page, so it must not be listed. The two #K are told apart by their
  // file index, giving K_0 on the page of z.pbi and K_1 on that of a.pbi.
  model.ConstantList = {constant("#PB_Hidden", 0), constant("#K", 0), constant("#K", 1)};
  ArrayEntry array;
  array.Name = "Grid.l(2)";
  array.FileIndex = 0;
  model.ArrayList = {array};
  StageOutput out;
  out.Run(model);
  const std::string footer = Footer("includefiles.html", "Include Files");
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

// Include names come from the sources: whatever they hold, each page lies
// directly in "IncludeFiles" and its index entry links it.
TEST(ItemPages, IncludePagesStayInTheirDirectory) {
  struct Case {
    IncludeEntry entry;
    const char* page;
  };
  // A path that is not empty is joined to the file with "/", and then separators, colons and NUL
  // each become "_". So "lib\" and "x.pbi" give "lib\/x.pbi" and then "lib__x.pbi", with two
  // underscores. The name ".." may stay as it is, because the added ".html" makes it an ordinary
  // file name. The string with the embedded NUL needs its length of 8, or it would end after the
  // two dots.
  const std::vector<Case> cases = {
      {{"", "..\\..\\x.pbi"}, ".._.._x.pbi"},
      {{"", "../x.pbi"}, ".._x.pbi"},
      {{"a/../", "x.pbi"}, "a_..__x.pbi"},
      {{"", "/etc/x.pbi"}, "_etc_x.pbi"},
      {{"\\\\host\\", "x.pbi"}, "__host__x.pbi"},
      {{"C:", "x.pbi"}, "C__x.pbi"},
      {{"", "C:\\Tools\\Lib.pbi"}, "C__Tools_Lib.pbi"},
      {{"lib\\", "x.pbi"}, "lib__x.pbi"},
      {{"", "Includes/Editor.pbi"}, "Includes_Editor.pbi"},
      {{"", ".."}, ".."},
      {{"", std::string("..\0x.pbi", 8)}, ".._x.pbi"},
      {{"", "plain.pbi"}, "plain.pbi"},
  };
  for (const Case& c : cases) {
    Model model;
    model.IncludeList = {c.entry};
    StageOutput out;
    out.Run(model);
    const std::string name = RunPages(model).Name(Kind::kIncludeFile, 0);
    EXPECT_EQ(name, c.page);
    EXPECT_EQ(name.find_first_of("/\\:"), std::string::npos) << name;
    EXPECT_NE(out.Body("includefiles.html").find("<a href=\"IncludeFiles/" + name + ".html\">"),
              std::string::npos)
        << name;
    // The walk starts at the root of the output and not at the HTML directory, so a page written
    // beside that directory would be counted as well.
    std::vector<std::string> written;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(out.Root())) {
      if (entry.is_regular_file()) written.push_back(entry.path().string());
    }
    // Nine index pages and the include page, which lies in its directory.
    EXPECT_EQ(written.size(), 10u) << name;
    const auto page = out.HtmlRoot() / "IncludeFiles" / (name + ".html");
    EXPECT_TRUE(std::filesystem::is_regular_file(page)) << name;
    // rfind with position 0 can match only at the start, so this asks whether the body begins with
    // the heading. The heading shows the file as written, not the replaced page name.
    EXPECT_EQ(out.Body("IncludeFiles/" + name + ".html").rfind("<h1>" + c.entry.File + "</h1>", 0),
              0u)
        << name;
  }
}

}  // namespace
}  // namespace scrivel

namespace scrivel {
namespace {

// The description tells apart records that share a name: a page is recognised by the text it
// shows, whatever file it ended up in.
ProcedureEntry Procedure(const char* name, std::int32_t file, std::int32_t line, const char* desc) {
  ProcedureEntry entry;
  entry.Name = name;
  entry.FileIndex = file;
  entry.Line = line;
  entry.Doc = std::string("@desc ") + desc;
  return entry;
}

// The order of a directory iterator is unspecified, so the names are sorted before they are
// compared. The sort is by bytes, which puts "A.html" before "a_0.html".
std::vector<std::string> FilesIn(const std::filesystem::path& directory) {
  std::vector<std::string> names;
  for (const auto& file : std::filesystem::directory_iterator(directory)) {
    names.push_back(file.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Caught: records of one name (ASCII case ignored) shared one page, the last
// written staying, so the other entries opened another module's page.
TEST(ItemPages, EveryDeclarationOfASharedNameHasItsOwnPage) {
  Model model;
  model.Settings.Filename = "src/main.pb";
  model.IncludeList = {{"", "a.pbi"}, {"mod/", "b.pbi"}};
  // The main file's Init keeps the plain name. The one in file 0 would be Init_0, but a procedure
  // really has that name, so its line is added: Init_0_3. In file 1, init becomes init_1, and
  // Init_1 would equal it with case ignored, so that record becomes Init_1_9.
  model.ProcedureList = {
      Procedure("Init", 0, 3, "a init"),   Procedure("init", 1, 5, "b init lower"),
      Procedure("Init", 1, 9, "b second"), Procedure("Init", -1, 2, "main init"),
      Procedure("Init_0", 0, 20, "real"),  Procedure("Solo", 0, 30, "alone"),
  };
  ArrayEntry small;
  small.Name = "a.l(1)";
  ArrayEntry capital;
  capital.Name = "A.s(2)";
  capital.FileIndex = 1;
  model.ArrayList = {capital, small};
  ConstantEntry a;
  a.Name = "#MAX";
  a.Value = "1";
  ConstantEntry b = a;
  b.Value = "2";  // same name in the same file: the last keeps MAX_0
  model.ConstantList = {a, b};
  StageOutput out;
  out.Run(model);

  // The record the described rule kept keeps its page; the others get the
  // file index, then the line where that is taken (here by a real Init_0).
  const std::vector<std::pair<std::string, std::string>> pages = {
      {"Init", "main init"},    {"Init_0_3", "a init"}, {"init_1", "b init lower"},
      {"Init_1_9", "b second"}, {"Init_0", "real"},     {"Solo", "alone"}};
  for (const auto& [page, desc] : pages) {
    EXPECT_NE(out.Body("Functions/" + page + ".html").find("<p>" + desc + "</p>"),
              std::string::npos)
        << page;
  }
  // Counting the files shows that no page was lost to another and none was written twice under
  // different names.
  EXPECT_EQ(FilesIn(out.HtmlRoot() / "Functions").size(), pages.size());
  EXPECT_EQ(FilesIn(out.HtmlRoot() / "Arrays"), (std::vector<std::string>{"A.html", "a_0.html"}));
  EXPECT_NE(out.Body("Arrays/a_0.html").find(Span("a.l(1)")), std::string::npos);

  // Entries of a shared name show where they come from, as duplicate constants do.
  const std::string index = out.Body("functions.html");
  for (const char* entry : {
           "<a href=\"Functions/Init.html\">Init</a> (main.pb (l.2))<br />",
           "<a href=\"Functions/Init_0_3.html\">Init</a> (<a "
           "href=\"IncludeFiles/a.pbi.html\">a.pbi</a> (l.3))<br />",
           "<a href=\"Functions/init_1.html\">init</a> (<a "
           "href=\"IncludeFiles/mod__b.pbi.html\">b.pbi</a> (l.5))<br />",
           "<a href=\"Functions/Init_0.html\">Init_0</a><br />",
           "<a href=\"Functions/Solo.html\">Solo</a><br />",
       }) {
    EXPECT_NE(index.find(entry), std::string::npos) << entry << "\n" << index;
  }
  EXPECT_NE(out.Body("arrays.html")
                .find("<a href=\"Arrays/a_0.html\">a.l(1)</a> (<a "
                      "href=\"IncludeFiles/a.pbi.html\">a.pbi</a> (l.0))"),
            std::string::npos);
  // The visible text stays the record's name, "Init()", though the link goes to Init_0_3.html.
  EXPECT_NE(out.Body("IncludeFiles/a.pbi.html")
                .find("<a href=\"../Functions/Init_0_3.html\">Init()</a><br /><a "
                      "href=\"../Functions/Init_0.html\">Init_0()</a><br />"),
            std::string::npos);
  EXPECT_NE(out.Body("Constants/MAX_0.html").find("<span>2</span>"), std::string::npos);
  EXPECT_NE(out.Body("Constants/MAX_0_0.html").find("<span>1</span>"), std::string::npos);
  const RunPages run(model);
  for (std::uint32_t i = 0; i < model.ProcedureList.size(); ++i) {
    EXPECT_FALSE(DescribedSections(run.catalog.model(), {Kind::kProcedure, i}).Desc.empty());
  }

  // The contents show the name of the plain page for each renamed one.
  const RenamedPages renamed = run.Renamed();
  // Keys and values are paths with backslashes, from the page written to the page the plain name
  // would have given. The value keeps the record's own case, so a_0 maps to "a" and not to "A".
  // Pages without an entry keep their name in the contents; MAX_0 is one of them in spite of its
  // suffix.
  EXPECT_EQ(renamed.at("Functions\\Init_0_3.html"), "Functions\\Init.html");
  EXPECT_EQ(renamed.at("Arrays\\a_0.html"), "Arrays\\a.html");
  EXPECT_EQ(renamed.count("Functions\\Init.html"), 0u);
  EXPECT_EQ(renamed.count("Constants\\MAX_0.html"), 0u);
}

// Caught: page names of a kind collided, exactly or with case ignored (one
// file on Windows): one page was lost and its entry linked the other's.
TEST(ItemPages, PageNamesOfAKindDifferWithCaseIgnored) {
  const auto constant = [](const char* name, const char* value, std::int32_t file,
                           std::int32_t line) {
    ConstantEntry entry;
    entry.Name = name;
    entry.Value = value;
    entry.FileIndex = file;
    entry.Line = line;
    return entry;
  };
  struct Case {
    const char* label;
    std::vector<ConstantEntry> constants;
    std::vector<IncludeEntry> includes;
    // Per record (in model order), its page name.
    std::vector<std::string> names;
  };
  const std::vector<Case> cases = {
      {"a duplicate's suffix is another constant's name",
       {constant("#X", "1", -1, 1), constant("#X_0", "3", -1, 2), constant("#X", "2", 0, 4)},
       {{"", "inc.pbi", 0}},
       {"X_-1", "X_0", "X_0_4"}},
      {"names equal but for case",
       {constant("#ab", "1", -1, 1), constant("#AB", "2", -1, 2)},
       {},
       {"ab_-1", "AB"}},
      {"one name twice in one file: each its page, the last keeps the name",
       {constant("#MAX", "1", 0, 3), constant("#MAX", "2", 0, 8), constant("#MAX", "3", 0, 8),
        constant("#MAX", "4", 0, 8)},
       {{"", "inc.pbi", 0}},
       {"MAX_0_3", "MAX_0_8", "MAX_0_8_2", "MAX_0"}},
      {"an include name suffixed by its file is another entry's name",
       {},
       {{"", "a/x.pbi", 0}, {"", "a_x.pbi", 1}, {"", "a_x.pbi_0", 2}},
       {"a_x.pbi_0_2", "a_x.pbi", "a_x.pbi_0"}},
      {"include names equal but for case, two files",
       {},
       {{"", "Lib.pbi", 0}, {"sub/", "x.pbi", 1}, {"", "LIB.PBI", 2}},
       {"Lib.pbi_0", "sub__x.pbi", "LIB.PBI"}},
  };
  for (const Case& c : cases) {
    Model model;
    model.Settings.Filename = "main.pb";
    model.ConstantList = {c.constants.begin(), c.constants.end()};
    model.IncludeList = c.includes;
    StageOutput out;
    out.Run(model);
    EXPECT_EQ(out.DeadLinksAndTwins(), std::vector<std::string>()) << c.label;
    const RunPages run(model);
    // The expected names belong to the constants where a case has any; its include entries then
    // only give the file indexes something to point at.
    const Kind kind = c.constants.empty() ? Kind::kIncludeFile : Kind::kConstant;
    for (std::uint32_t i = 0; i < c.names.size(); ++i) {
      const std::string name = run.Name(kind, i);
      EXPECT_EQ(name, c.names[i]) << c.label;
      // Each page shows its own record.
      const std::string shown = kind == Kind::kConstant
                                    ? "<span>" + c.constants[i].Value + "</span>"
                                    : "<h1>" + c.includes[i].File + "</h1>";
      const std::string directory = kind == Kind::kConstant ? "Constants/" : "IncludeFiles/";
      EXPECT_NE(out.Body(directory + name + ".html").find(shown), std::string::npos)
          << c.label << ": " << name;
    }
  }
}

// Caught: "Dim Grid(#MAX)" got the page "Grid(#MAX).html", whose links a
// browser reads as "Grid(" and a fragment; "?" and "%" broke links the same
// way, and names a Windows file name cannot hold gave no page.
TEST(ItemPages, PageNamesHoldNoCharacterThatBreaksALinkOrAFileName) {
  struct Case {
    std::string name;  // an array's Name: its base name names the page
    std::string page;
  };
  // None of these names has a ".", so the whole text including the parentheses names the page. The
  // second column is the name a record would get alone; all are put into one model, where
  // "Grid(#MAX)" and "Grid(_MAX)" meet, and the loop below treats that one separately.
  const std::vector<Case> cases = {
      {"Grid(#MAX)", "Grid(_MAX)"}, {"q?x(1)", "q_x(1)"},      {"p%20(1)", "p_20(1)"},
      {"a<b>(1)", "a_b_(1)"},       {"c:d(1)", "c_d(1)"},      {"e\"f(1)", "e_f(1)"},
      {"g|h*(1)", "g_h_(1)"},       {"i/j\\k(1)", "i_j_k(1)"}, {"l\tm\x01(1)", "l_m_(1)"},
      {"Grid(_MAX)", "Grid(_MAX)"},  // named as written: keeps its name beside Grid(#MAX)
      {"n&o~(1)", "n&o~(1)"},        // what a link and a file name may hold stays
  };
  Model model;
  model.Settings.Filename = "main.pb";
  for (const Case& c : cases) model.ArrayList.emplace_back().Name = c.name;
  model.IncludeList = {{"", "lib#1.pbi"}, {"", "q?x.pbi"}, {"", "50%.pbi"}};
  ProcedureEntry uses;
  uses.Name = "Uses";
  uses.FileIndex = 0;
  model.ProcedureList = {uses};
  StageOutput out;
  out.Run(model);
  EXPECT_EQ(out.DeadLinksAndTwins(), std::vector<std::string>());

  const RunPages run(model);
  for (std::uint32_t i = 0; i < cases.size(); ++i) {
    const std::string& expected = cases[i].page;
    const std::string name = run.Name(Kind::kArray, i);
    if (cases[i].name == "Grid(#MAX)") {
      EXPECT_EQ(name, "Grid(_MAX)_0");  // the clash takes the next suffix
    } else {
      EXPECT_EQ(name, expected) << cases[i].name;
    }
    // The page shows the name as written.
    EXPECT_NE(out.Body("Arrays/" + name + ".html").find(Span(cases[i].name)), std::string::npos)
        << cases[i].name;
  }
  EXPECT_EQ(run.Name(Kind::kIncludeFile, 0), "lib_1.pbi");
  EXPECT_EQ(run.Name(Kind::kIncludeFile, 1), "q_x.pbi");
  EXPECT_EQ(run.Name(Kind::kIncludeFile, 2), "50_.pbi");
  EXPECT_NE(
      out.Body("includefiles.html").find("<a href=\"IncludeFiles/lib_1.pbi.html\">lib#1.pbi</a>"),
      std::string::npos);
  // The contents show the names as written.
  const RenamedPages renamed = run.Renamed();
  // The values are names to show, not files to open, so they may hold "#" or "?".
  EXPECT_EQ(renamed.at("IncludeFiles\\lib_1.pbi.html"), "IncludeFiles\\lib#1.pbi.html");
  EXPECT_EQ(renamed.at("Arrays\\q_x(1).html"), "Arrays\\q?x(1).html");
}

// Caught: a name too long for a file name gave no page and dead links.
// Pages past the size at which they go to their file in pieces hold the
// bytes they would hold composed whole: names, values and bodies of several
// MiB, a CR LF astride every slice the code is escaped in.
TEST(ItemPages, PagesWrittenInPiecesHaveTheBytesOfWholePages) {
  std::string code;
  // Each round pads with "v" to one byte short of a 64 KiB boundary, so the CR is the last byte of
  // a block and the LF the first of the next. AddCode must lengthen its first slice of the value
  // by one byte there, or the pair would be escaped as two line ends. The second line adds markup
  // characters, lone CRs and a lone LF. After 48 rounds the text has 3,145,742 bytes.
  while (code.size() < (std::size_t{3} << 20)) {
    code += std::string(65535 - code.size() % 65536, 'v') + "\r\n";
    code += "a<b & c>d\r\re\n";
  }
  // This name alone exceeds the spill size, so the heading, the syntax and the source line each
  // carry a text larger than what a page holds before writing.
  const std::string name(StagePage::kSpillBytes + 100, 'n');
  Model model;
  ConstantEntry constant;
  constant.Name = "#Long";
  constant.Value = code;
  model.ConstantList = {constant};
  ProcedureEntry procedure;
  procedure.Name = name;
  procedure.Body = "\r\n" + code;
  model.ProcedureList = {procedure};
  StageOutput out;
  out.Run(model);
  const std::string fitted = RunPages(model).Name(Kind::kProcedure, 0);
  // The expected text escapes the code in a single call, which makes it the reference for the
  // sliced escaping in the page.
  EXPECT_EQ(out.Read("Constants/Long.html"),
            ExpectedPage("#Long", "<h1>#Long</h1><h2>Name</h2><p>" + Span("#Long") +
                                      "</p><h2>Value</h2><p><span>" + EscapeCode(code) +
                                      "</span></p>" + Footer("constants.html", "Constants")));
  EXPECT_EQ(out.Read("Functions/" + fitted + ".html"),
            ExpectedPage(name + "()", "<h1>" + name + "()</h1><h2>Syntax</h2><p>" + Span(name) +
                                          "()</p><h2>Returned value</h2><p>Long</p><h2>Source"
                                          "</h2><p>Procedure " +
                                          name + "()" + EscapeCode("\r\n" + code) + "</p>" +
                                          Footer("functions.html", "Functions")));
  EXPECT_EQ(out.Body("functions.html"),
            "<h1>Functions</h1><h2>Command Index</h2><p><a href=\"Functions/" + fitted +
                ".html\">" + name + "</a><br /></p>" + std::string(kFooterOpen) +
                "<a href=\"index.html\">Index</a></p>");
}

TEST(ItemPages, OverlongNamesGetAStableShortenedPage) {
  const std::string longName(10000, 'p');
  // 300 characters that differ from the second structure's name only in the last one. Cutting
  // alone would make both equal, so the shortened name has to depend on the part cut off as well.
  const std::string nearlyLong = std::string(299, 's') + "A";
  Model model;
  model.ProcedureList.emplace_back().Name = longName;
  model.StructureList.emplace_back().Name = nearlyLong;
  model.StructureList.emplace_back().Name = std::string(299, 's') + "B";
  model.IncludeList = {{"", std::string(400, 'i') + ".pbi"}};
  const std::string fitted = RunPages(model).Name(Kind::kProcedure, 0);
  // The 5 is the length of ".html"; 255 is the usual limit of file systems for one name. A name of
  // 250 characters just fits and must come back unchanged, as checked below.
  EXPECT_LE(fitted.size() + 5, 255u);
  EXPECT_EQ(fitted, FitPageName(longName));  // stable
  EXPECT_NE(FitPageName(nearlyLong), FitPageName(std::string(299, 's') + "B"));
  EXPECT_EQ(FitPageName("Short"), "Short");
  EXPECT_EQ(FitPageName(std::string(250, 'x')), std::string(250, 'x'));

  // Caught: the cut split a UTF-8 sequence, and the help compiler found no
  // page of that name. Names of another encoding are cut where they were.
  const std::string filler(300, 'n');
  // A name too long keeps at most 120 bytes, followed by "~". Where byte 120 falls inside a
  // complete UTF-8 sequence, the cut moves back to its start: 119 letters and a two-byte character
  // keep 119. Bytes that form no complete sequence do not move it: 0xE9 announces three bytes, but
  // an "x" follows, so 120 stay. The filler makes each name long enough to be cut.
  const struct {
    std::string name;
    std::size_t kept;
  } cuts[] = {
      {std::string(119, 'a') + "\xC3\xA9" + filler, 119},          // two-byte sequence
      {std::string(118, 'a') + "\xE2\x82\xAC" + filler, 118},      // three bytes, cut at the last
      {std::string(117, 'a') + "\xF0\x9F\x98\x80" + filler, 117},  // four bytes
      {std::string(120, 'a') + "\xC3\xA9" + filler, 120},          // ends before a sequence
      {std::string(119, 'a') + "\xE9x" + filler, 120},             // Latin-1 "e acute"
      {std::string(119, 'a') + "\xE2\x82x" + filler, 120},         // a broken sequence
      {std::string(119, 'a') + "\xA9\xA9" + filler, 120},          // continuation bytes alone
  };
  for (const auto& cut : cuts) {
    const std::string name = FitPageName(cut.name);
    // The names hold no "~" themselves, so the first one found marks the end of the part that was
    // kept.
    EXPECT_EQ(name.substr(0, name.find('~')), cut.name.substr(0, cut.kept)) << cut.kept;
  }

  StageOutput out;
  out.Run(model);
  EXPECT_NE(out.Body("functions.html").find("Functions/" + fitted + ".html"), std::string::npos);
  EXPECT_NE(out.Body("Functions/" + fitted + ".html").find("<h1>" + longName + "()</h1>"),
            std::string::npos);
  // Two files prove that the structures differing in their last character did not overwrite each
  // other.
  EXPECT_EQ(FilesIn(out.HtmlRoot() / "Structures").size(), 2u);
  EXPECT_EQ(FilesIn(out.HtmlRoot() / "IncludeFiles").size(), 1u);
  EXPECT_EQ(RunPages(model).Renamed().at("Functions\\" + fitted + ".html"),
            "Functions\\" + longName + ".html");
}

}  // namespace
}  // namespace scrivel
