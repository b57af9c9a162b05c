/*
 * Compares the text appended by the HtmlWriter element methods, and the CSS built from block and
 * font styles, with exact expected strings. Most tests are tables whose loop gives each case a
 * fresh writer or style, so no output carries over from one case to the next. Since whole strings
 * are compared, a change to declaration order, spacing or fallback values in the element code
 * fails here even where a browser would show the same page.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "html/html_document.h"

namespace scrivel {
namespace {

// One row of the operation table: op runs on a new document and must return 1, and body is the
// complete Body expected afterwards, not just a part of it.
struct BodyCase {
  const char* name;
  // std::function lets lambdas without captures and those that capture a font by reference sit in
  // the same table.
  std::function<int(HtmlWriter&, std::int64_t)> op;
  std::string body;
};

// Each operation on a fresh document: it returns 1 and its text is the body.
TEST(HtmlElements, EachOperationAppendsItsExactText) {
  // The lambdas below capture these fonts by reference, so the fonts must stay alive until the
  // loop has run the last case.
  HtmlFontStyle emptyFont;
  HtmlFontStyle red;
  red.Color = "red";
  const std::vector<BodyCase> cases = {
      {"heading 2",
       [](HtmlWriter& w, std::int64_t id) { return w.HTML_AddHeading(id, 2, "Syntax"); },
       "<h2>Syntax</h2>"},
      {"heading 0", [](HtmlWriter& w, std::int64_t id) { return w.HTML_AddHeading(id, 0, "x"); },
       "<h1>x</h1>"},
      {"heading -3", [](HtmlWriter& w, std::int64_t id) { return w.HTML_AddHeading(id, -3, "x"); },
       "<h1>x</h1>"},
      {"heading 6", [](HtmlWriter& w, std::int64_t id) { return w.HTML_AddHeading(id, 6, "x"); },
       "<h6>x</h6>"},
      {"heading 9", [](HtmlWriter& w, std::int64_t id) { return w.HTML_AddHeading(id, 9, "x"); },
       "<h6>x</h6>"},
      {"heading huge",
       [](HtmlWriter& w, std::int64_t id) { return w.HTML_AddHeading(id, 2147483647, "x"); },
       "<h6>x</h6>"},
      {"plain text unescaped",
       [](HtmlWriter& w, std::int64_t id) { return w.HTML_AddText(id, "a < b & c", nullptr); },
       "a < b & c"},
      {"text with empty font",
       [&](HtmlWriter& w, std::int64_t id) { return w.HTML_AddText(id, "t", &emptyFont); },
       "<span style=\"\">t</span>"},
      {"text with font",
       [&](HtmlWriter& w, std::int64_t id) { return w.HTML_AddText(id, "t", &red); },
       "<span style=\"color:red;\">t</span>"},
      {"image", [](HtmlWriter& w, std::int64_t id) { return w.HTML_AddImage(id, "i/a.png"); },
       "<img src=\"i/a.png\">"},
      {"list item", [](HtmlWriter& w, std::int64_t id) { return w.HTML_AddListItem(id, "<b>x"); },
       "<li><b>x</li>"},
      {"line break", [](HtmlWriter& w, std::int64_t id) { return w.HTML_AddLineBreak(id); },
       "<br />"},
      {"ordered list",
       [](HtmlWriter& w, std::int64_t id) {
         // Each call returns 1, so 1 + 1 - 1 brings the pair back to the single 1 the loop
         // expects; one failed call would make it 0.
         return w.HTML_OpenList(id, 1) + w.HTML_CloseList(id, 1) - 1;
       },
       "<ol></ol>"},
      {"list kind 0",
       [](HtmlWriter& w, std::int64_t id) {
         return w.HTML_OpenList(id, 0) + w.HTML_CloseList(id, 0) - 1;
       },
       "<ul></ul>"},
      {"list kind 2",
       [](HtmlWriter& w, std::int64_t id) {
         // A kind just above 1 shows that the test is for equality with 1, not for any nonzero
         // value.
         return w.HTML_OpenList(id, 2) + w.HTML_CloseList(id, 2) - 1;
       },
       "<ul></ul>"},
      {"list kind -1",
       [](HtmlWriter& w, std::int64_t id) {
         return w.HTML_OpenList(id, -1) + w.HTML_CloseList(id, -1) - 1;
       },
       "<ul></ul>"},
      {"plain span",
       [](HtmlWriter& w, std::int64_t id) {
         // Two null styles must leave the tag without a style attribute.
         return w.HTML_OpenSpan(id, nullptr, nullptr) + w.HTML_CloseSpan(id) - 1;
       },
       "<span></span>"},
      {"plain paragraph",
       [](HtmlWriter& w, std::int64_t id) {
         return w.HTML_OpenParagraph(id, nullptr, nullptr) + w.HTML_CloseParagraph(id) - 1;
       },
       "<p></p>"},
      {"plain div",
       [](HtmlWriter& w, std::int64_t id) {
         return w.HTML_OpenDiv(id, nullptr, nullptr) + w.HTML_CloseDiv(id) - 1;
       },
       "<div></div>"},
      {"table",
       [](HtmlWriter& w, std::int64_t id) {
         // Eight calls returning 1 each, less 7, give the expected 1.
         return w.HTML_OpenTable(id) + w.HTML_OpenRow(id) + w.HTML_OpenHeaderCell(id) +
                w.HTML_CloseHeaderCell(id) + w.HTML_OpenCell(id) + w.HTML_CloseCell(id) +
                w.HTML_CloseRow(id) + w.HTML_CloseTable(id) - 7;
       },
       "<table><tr><th></th><td></td></tr></table>"},
      {"closing without opening",
       [](HtmlWriter& w, std::int64_t id) {
         // Closing tags are appended and reported as successful although nothing was opened, which
         // pins down that the writer does not check nesting.
         return w.HTML_CloseDiv(id) + w.HTML_CloseTable(id) - 1;
       },
       "</div></table>"},
  };
  for (const BodyCase& c : cases) {
    HtmlWriter writer;
    // The id is taken from the return value here, while the next test passes 2 and then uses 2
    // itself.
    const std::int64_t id = writer.HTML_CreateDocument(-1, "unused.html");
    // The operation has to run before Body is read below. EXPECT rather than ASSERT lets the
    // remaining cases run after a mismatch, with the name telling which one failed.
    EXPECT_EQ(c.op(writer, id), 1) << c.name;
    EXPECT_EQ(writer.Find(id)->Body, c.body) << c.name;
  }
}

TEST(HtmlElements, OperationsAppendInCallOrderWithNothingBetween) {
  HtmlWriter writer;
  // ASSERT ends the test if creation fails, because the last line dereferences what Find(2)
  // returns.
  ASSERT_NE(writer.HTML_CreateDocument(2, "unused.html"), 0);
  writer.HTML_OpenParagraph(2, nullptr, nullptr);
  writer.HTML_AddText(2, "one", nullptr);
  writer.HTML_AddLineBreak(2);
  // The line ending must come through as the same two bytes; it is not turned into a "<br />".
  writer.HTML_AddText(2, "two\r\n", nullptr);
  writer.HTML_CloseParagraph(2);
  writer.HTML_AddHeading(2, 3, "end");
  EXPECT_EQ(writer.Find(2)->Body, "<p>one<br />two\r\n</p><h3>end</h3>");
}

// Covers which pointers are null as well as what the styles hold: no attribute for two nulls, an
// empty one for a style with nothing set, and the block's declarations ahead of the font's when
// both are given.
TEST(HtmlElements, StyleAttributeCarriesBlockThenFontDeclarations) {
  HtmlBlockStyle centre;
  centre.Align = 3;
  HtmlBlockStyle emptyBlock;
  HtmlFontStyle bold;
  bold.Bold = 1;
  HtmlFontStyle emptyFont;
  struct Case {
    // Points at the local styles above, which therefore have to outlive the table.
    const HtmlBlockStyle* block;
    const HtmlFontStyle* font;
    std::string open;
  };
  const std::vector<Case> cases = {
      {nullptr, nullptr, "<p>"},
      {&centre, nullptr, "<p style=\"text-align:center;\">"},
      {nullptr, &bold, "<p style=\"font-weight:bold;\">"},
      {&centre, &bold, "<p style=\"text-align:center;font-weight:bold;\">"},
      {&emptyBlock, nullptr, "<p style=\"\">"},
      {nullptr, &emptyFont, "<p style=\"\">"},
      {&emptyBlock, &emptyFont, "<p style=\"\">"},
  };
  // The cases have no name, so the index identifies a failing one.
  for (std::size_t i = 0; i < cases.size(); ++i) {
    HtmlWriter writer;
    const std::int64_t id = writer.HTML_CreateDocument(-1, "unused.html");
    EXPECT_EQ(writer.HTML_OpenParagraph(id, cases[i].block, cases[i].font), 1);
    EXPECT_EQ(writer.Find(id)->Body, cases[i].open) << "case " << i;
  }
  // Spans and divs share the attribute.
  HtmlWriter writer;
  const std::int64_t id = writer.HTML_CreateDocument(-1, "unused.html");
  writer.HTML_OpenSpan(id, &centre, &bold);
  // The div follows while the span is still open, so the expected text is two opening tags side by
  // side.
  writer.HTML_OpenDiv(id, &centre, &bold);
  EXPECT_EQ(writer.Find(id)->Body,
            "<span style=\"text-align:center;font-weight:bold;\">"
            "<div style=\"text-align:center;font-weight:bold;\">");
}

TEST(HtmlElements, BlockCss) {
  struct Case {
    const char* name;
    // Changes a default-constructed style, so a case states only the fields that matter to it.
    std::function<void(HtmlBlockStyle&)> fill;
    std::string css;
  };
  const std::vector<Case> cases = {
      {"nothing set", [](HtmlBlockStyle&) {}, ""},
      {"centre and margin top",
       [](HtmlBlockStyle& s) {
         s.Align = 3;
         s.HasMargin = 1;
         // One side is enough to show the filling: the other three come out as "0px", giving "15px
         // 0px 0px 0px".
         s.Margin.Top = "15px";
       },
       "text-align:center;margin:15px 0px 0px 0px;"},
      {"margin left only",
       [](HtmlBlockStyle& s) {
         s.HasMargin = 1;
         s.Margin.Left = "20px";
       },
       "margin:0px 0px 0px 20px;"},
      {"sides written top right bottom left",
       [](HtmlBlockStyle& s) {
         s.HasPadding = 1;
         // The initialiser follows the box's storage order of bottom, top, left, right. Each
         // letter names its side, so the output "t r b l" shows the reordering directly.
         s.Padding = {"b", "t", "l", "r"};
       },
       "padding:t r b l;"},
      {"empty border groups take their defaults", [](HtmlBlockStyle& s) { s.HasBorder = 1; },
       "border-width:0px 0px 0px 0px;border-style:solid solid solid solid;"
       "border-color:\t#000000 \t#000000 \t#000000 \t#000000;"},
      {"border groups with sides",
       [](HtmlBlockStyle& s) {
         // Width, style and colour each get a different single side, which shows that every group
         // fills its gaps with its own fallback.
         s.HasBorder = 1;
         s.BorderWidth.Bottom = "2px";
         s.BorderStyle.Top = "dotted";
         s.BorderColor.Right = "red";
       },
       "border-width:0px 0px 2px 0px;border-style:dotted solid solid solid;"
       "border-color:\t#000000 red \t#000000 \t#000000;"},
      {"every group in order",
       [](HtmlBlockStyle& s) {
         // The fields are set in a different order from the output: margin is assigned last but
         // written straight after the alignment, so the order comes from the CSS code.
         s.Align = 4;
         s.HasBorder = 1;
         s.HasPadding = 1;
         s.HasMargin = 1;
       },
       "text-align:justify;margin:0px 0px 0px 0px;padding:0px 0px 0px 0px;"
       "border-width:0px 0px 0px 0px;border-style:solid solid solid solid;"
       "border-color:\t#000000 \t#000000 \t#000000 \t#000000;"},
      {"group flags other than 1 are off",
       [](HtmlBlockStyle& s) {
         // Neither 2, -1 nor -127 equals 1, so all three groups stay off, and the margin side
         // filled below must not appear either.
         s.HasMargin = 2;
         s.HasPadding = -1;
         s.HasBorder = static_cast<std::int8_t>(-127);
         s.Margin.Top = "5px";
       },
       ""},
      {"align left", [](HtmlBlockStyle& s) { s.Align = 1; }, "text-align:left;"},
      {"align right", [](HtmlBlockStyle& s) { s.Align = 2; }, "text-align:right;"},
      {"align 5", [](HtmlBlockStyle& s) { s.Align = 5; }, ""},
      {"align negative", [](HtmlBlockStyle& s) { s.Align = -3; }, ""},
  };
  for (const Case& c : cases) {
    HtmlBlockStyle style;
    c.fill(style);
    EXPECT_EQ(HTML_BlockStyleCss(&style), c.css) << c.name;
  }
  // A null style is valid input and gives an empty string, the same as a style with nothing set.
  EXPECT_EQ(HTML_BlockStyleCss(nullptr), "");
}

TEST(HtmlElements, FontCss) {
  struct Case {
    const char* name;
    std::function<void(HtmlFontStyle&)> fill;
    std::string css;
  };
  const std::vector<Case> cases = {
      {"nothing set", [](HtmlFontStyle&) {}, ""},
      {"family and background",
       [](HtmlFontStyle& s) {
         s.FontFamily = "Arial";
         s.BackgroundColor = "#FFFFDF";
       },
       "font-family:Arial;background-color:#FFFFDF;"},
      {"bold 200 reads as negative",
       [](HtmlFontStyle& s) {
         s.FontFamily = "Arial";
         s.BackgroundColor = "#FFFFDF";
         // As a signed byte 200 is 200 - 256 = -56, which is not above zero, so no font-weight is
         // written.
         s.Bold = static_cast<std::int8_t>(200);
       },
       "font-family:Arial;background-color:#FFFFDF;"},
      {"italic and oblique both",
       [](HtmlFontStyle& s) {
         s.Oblique = 1;
         // 127 is the largest signed byte and still counts as on, so these flags are not limited
         // to 1.
         s.Italic = 127;
       },
       "font-style:italic;font-style:oblique;"},
      {"every field in order",
       [](HtmlFontStyle& s) {
         // The assignments run in exactly the reverse of the output order, so a match cannot come
         // from the order of setting.
         s.BackgroundColor = "#fff";
         s.Oblique = 1;
         s.Italic = 1;
         s.Bold = 1;
         s.FontSize = "12px";
         s.FontFamily = "Courier New";
         s.Color = "#123456";
       },
       "color:#123456;font-family:Courier New;font-size:12px;font-weight:bold;"
       "font-style:italic;font-style:oblique;background-color:#fff;"},
  };
  for (const Case& c : cases) {
    HtmlFontStyle style;
    c.fill(style);
    EXPECT_EQ(HTML_FontStyleCss(&style), c.css) << c.name;
  }
  // As with block styles, null gives an empty string.
  EXPECT_EQ(HTML_FontStyleCss(nullptr), "");
}

}  // namespace
}  // namespace scrivel
