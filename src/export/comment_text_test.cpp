/*
 * Table-driven tests for the functions that turn a PureBasic comment into documentation, its
 * summary and its display blocks, and for the test that tells commented-out code from prose. Most
 * tests loop over rows of input and expected result and label a failure with the row's name or
 * line. The rows pair cases that look alike but must come out differently, so a change to one rule
 * shows up as a failure in its neighbour. Texts are UTF-8 with LF between lines, as the functions
 * under test take them.
 */
#include "export/comment_text.h"

#include <gtest/gtest.h>

namespace scrivel {
namespace {

// One row of a table. The fields' roles shift by test: the summary test puts finished
// documentation in comment and the expected summary in documentation.
struct Case {
  const char* name;
  const char* comment;  // as the model keeps it: ";" and one blank off each line
  const char* documentation;
};

TEST(CommentDocumentation, KeepsWhatAuthorsWroteAndDropsTheRest) {
  // Several rows are near misses of each other. "######## Procedures ########" goes because runs
  // frame it on both sides, while "#### Works for any sign!" stays because its run stands on one
  // side only. "x = Foo(1)" goes as code, but "    result = SQ(a + b)" stays because it is
  // indented below a line of prose.
  const Case cases[] = {
      {"prose", "Opens the file.\nReturns 0 on failure.", "Opens the file.\nReturns 0 on failure."},
      {"separator lines", "=====\nOpens the file.\n-----", "Opens the file."},
      {"banner of hashes", "######## Procedures ########", ""},
      {"banner of dashes before prose", "---- Structures ----\nA point.", "A point."},
      {"a title between rules", "----------\nTest Procedures\n----------", ""},
      {"letters spaced out between rules", "=====\nM O D U L E   T E S T\n=====", ""},
      {"star box around one title", "**********\n* Procedures *\n**********", ""},
      {"box of '=' around one title", "=====\n=  Tools.pbi  =\n=====", ""},
      {"fold markers", "{\nInside the fold\n}", "Inside the fold"},
      {"fold marker with a title, closing label dropped", "{ TODO: speed up\n} end of it",
       "TODO: speed up"},
      {"prefixes taken off", "// Light Gray\n/ Version 1.05\n* Starred line",
       "Light Gray\nVersion 1.05\nStarred line"},
      {"the editor's marker line", "/ ***", ""},
      {"blank lines at the ends go, runs become one", "\n\nFirst\n\n\n\nSecond\n\n",
       "First\n\nSecond"},
      {"indentation kept", "Width and height:\n  may be negative",
       "Width and height:\n  may be negative"},
      {"a run of '#' before a text is the text's", "#### Works for any sign!",
       "#### Works for any sign!"},
      {"an example indented below its prose kept", "Squares a value:\n    result = SQ(a + b)",
       "Squares a value:\n    result = SQ(a + b)"},
      {"commented-out procedure", "Procedure Undo_Add_temp(*Object, Size.i)\nKeeps one step.",
       "Keeps one step."},
      {"commented-out structure and members", "Structure Node\n*next.Node\nsize.i\nEndStructure",
       ""},
      {"C prototypes above a Declare", "int foo(char* p);\nvoid bar(void);", ""},
      {"an assignment, a pointer's, a call", "x = Foo(1)\n*Object\\Redraw = #True\nCloseWindow(0)",
       ""},
      {"only letters count as text", "+-+-+\n| |", ""},
      {"letters of any script", "Ändert die Farbe", "Ändert die Farbe"},
  };
  // EXPECT rather than ASSERT lets the remaining rows run after one fails. The second check feeds
  // the expected text back in, so a rule that strips a little more on each pass fails here.
  for (const Case& c : cases) {
    EXPECT_EQ(CommentDocumentation(c.comment), c.documentation) << c.name;
    // Documentation read again is itself.
    EXPECT_EQ(CommentDocumentation(c.documentation), c.documentation) << c.name;
  }
}

TEST(CommentDocumentation, BoxesAroundSeveralLinesStayWhole) {
  // Two rows of text make this box stay, where the star box around the single title "Procedures"
  // above yields "". The row with only blanks between its stars must survive too, since the box is
  // kept as written.
  const std::string star =
      "****************\n* Hash by Ann, *\n* public domain *\n*               *\n****************";
  EXPECT_EQ(CommentDocumentation(star), star);
  // Border characters here take several bytes each in UTF-8, so this also covers frames that are
  // not ASCII punctuation. The rule rows hold no letter or digit and would go as separators if
  // they stood outside a box.
  const std::string table =
      "╔══════╤═════════╗\n║      │ Windows ║\n╟──────┼─────────╢\n║ long │ 32 bit  ║\n"
      "╚══════╧═════════╝";
  // Prose directly before and after the table, with no blank line between, must neither break the
  // table up nor be taken into it.
  EXPECT_EQ(CommentDocumentation("Sizes:\n" + table + "\nSo it is."),
            "Sizes:\n" + table + "\nSo it is.");
}

// A comment at a line's end is its author's note on that line, even where
// it reads as code; banners and prefixes go as in any comment.
TEST(CommentDocumentation, ALineCommentKeepsWhatReadsAsCode) {
  // The first two rows are kept although they have the form of a call and an assignment; the last
  // two show that prefixes and banners are still removed.
  const Case cases[] = {
      {"a call", "GCD(A, B)", "GCD(A, B)"},
      {"a constant's other name", "#TAB = 9", "#TAB = 9"},
      {"a prefix", "// Light Gray", "Light Gray"},
      {"a banner", "---- Sizes ----", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LineCommentDocumentation(c.comment), c.documentation) << c.name;
  }
}

// Keyword lines need more than the keyword to count as code: "Select mode" does, "Select the mode
// first" does not, and a bare "Procedure" or "Default" is prose while "EndProcedure" is code.
// Widening a rule for one row tends to flip its counterpart among the false rows.
TEST(ReadsAsCode, StatementsAgainstProseThatStartsWithAKeyword) {
  const struct {
    const char* line;
    bool code;
  } cases[] = {
      {"Procedure.i Add(a, b)", true},
      {"ProcedureC Cb(*p) ; the callback", true},
      {"Declare Foo(x.l = 1)", true},
      {"EndProcedure", true},
      {"Structure Point Extends Base", true},
      {"Global NewList items.s(), count.i = 0", true},
      {"If a > 1 And b", true},
      {"For i = 1 To 10 Step 2", true},
      {"ForEach items()", true},
      {"Select mode", true},
      {"Case 1, 3 To 5", true},
      {"*Try + SizeOf(Integer)", true},
      {"Macro is_mutable(t) : ((t)->mutabl) : EndMacro", true},
      {"XIncludeFile \"x.pbi\"", true},
      {"ProcedureReturn #True", true},
      {"If the file is missing, nothing is read", false},
      {"Select the mode first", false},
      {"Structure of the file", false},
      {"Global variables are set once", false},
      {"Procedure", false},
      {"Default", false},
      {"String", false},
      {"NAME: GrayEncode", false},
      {"VAR(N.i): The number to encode", false},
      {"RET.i: encoded value of N", false},
      {"Returns *jl_value_t.jl_value_t", false},
      {"how - allocation style", false},
      {"= #PB_Long (Unsigned)", false},
      {"0 = data is inlined", false},
      {"SUBTYPE OF (kinematic_pair);", false},
      {"Callback for BindGadgetEvent()", false},
      {"TODO: test on Linux", false},
      {"for singletons", false},
      {"Define Variables", false},
      {"RET.i : *OUT", false},
      {"VAR(X): X-Coordinate", false},
      {"Object.h", false},
      {"VAR(X):", false},
      {"size.i", true},
      {"x = Foo(1)", true},
      {"_XMMA = _vec1 + _vec2", false},
      {"R = 299", false},
      {"Vector_Add(*OUT.TVector, *IN1.TVector)", false},
      {"Add(*out, 1)", true},
  };
  // The line serves as its own label, so the rows need no name.
  for (const auto& c : cases) EXPECT_EQ(ReadsAsCode(c.line), c.code) << c.line;
}

TEST(CommentSummary, FirstSentenceOrABoxsFirstRow) {
  // In the table row the outer frame goes but the inner column border stays, giving "a │ b".
  const Case cases[] = {
      {"first sentence", "Opens the file. Then reads it.", "Opens the file."},
      {"lines joined", "Opens the\nfile", "Opens the file"},
      {"first paragraph only", "Opens\n\nReads", "Opens"},
      {"a box's first row, not its border", "*********\n* Hash by Ann *\n* public *\n*********",
       "Hash by Ann"},
      {"a table's first row", "║ a │ b ║\n║ c │ d ║", "a │ b"},
      {"nothing", "", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(CommentSummary(c.comment), c.documentation) << c.name;
}

TEST(CommentBlocks, ParagraphsPreformattedBlocksAndLists) {
  // The text packs each change of block kind into one input: prose to aligned columns, a blank
  // line, prose to list, list back to prose, and a lone "- " line.
  const std::string text =
      "Each state:\n  NONE:  no vararg     Tuple{Int}\n  INT:   with length  Tuple{Int,2}\n\n"
      "Modes:\n- fast\n- safe, and\n  slower\nthe end\n\n- alone is text";
  // The text has to be a named string: the blocks hold views into it, and views into a temporary
  // would dangle in the checks below.
  const std::vector<CommentBlock> blocks = CommentBlocks(text);
  // ASSERT stops the test here on a wrong count, since the lines below index up to blocks[5].
  ASSERT_EQ(blocks.size(), 6u);
  using Kind = CommentBlock::Kind;
  EXPECT_EQ(blocks[0].kind, Kind::kParagraph);
  EXPECT_EQ(blocks[0].lines, (std::vector<std::string_view>{"Each state:"}));
  EXPECT_EQ(blocks[1].kind, Kind::kPreformatted);
  EXPECT_EQ(blocks[1].lines.size(), 2u);
  EXPECT_EQ(blocks[2].lines, (std::vector<std::string_view>{"Modes:"}));
  EXPECT_EQ(blocks[3].kind, Kind::kList);
  // An item takes the lines indented deeper than its "- " after it.
  EXPECT_EQ(blocks[3].lines, (std::vector<std::string_view>{"fast", "safe, and\n  slower"}));
  // A line that is not indented ends the list even without a blank line before it.
  EXPECT_EQ(blocks[4].lines, (std::vector<std::string_view>{"the end"}));
  EXPECT_EQ(blocks[5].kind, Kind::kParagraph);
  // A single "- " line makes no list, so it stays a paragraph and keeps its "- ".
  EXPECT_EQ(blocks[5].lines, (std::vector<std::string_view>{"- alone is text"}));
}

}  // namespace
}  // namespace scrivel
