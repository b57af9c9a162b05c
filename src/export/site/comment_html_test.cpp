/*
 * Pins the exact HTML that RenderPlainCommentUtf8 gives, one plain comment a case. The prose
 * argument stays null, so the expected texts hold no links to names.
 */
#include "export/site/comment_html.h"

#include <gtest/gtest.h>

namespace scrivel {
namespace {

TEST(PlainComment, ShownAsWrittenNotAsMarkup) {
  // Leading blanks of a paragraph line come out as one no-break space each, while a preformatted
  // block loses the indent its lines share: "  long" gives "long". In the control character case a
  // hex digit after "\x01" would be read as part of the escape; "z" is none.
  const struct {
    const char* name;
    const char* comment;
    const char* html;
  } cases[] = {
      {"line breaks kept", "Opens the file\nand reads it",
       "<p>Opens the file<br />\nand reads it</p>\n"},
      {"paragraphs", "First\n\nSecond", "<p>First</p>\n<p>Second</p>\n"},
      {"no heading", "#### Works for any sign", "<p>#### Works for any sign</p>\n"},
      {"no emphasis", "x1*x2+y1*y2 and *a* _b_ **c**", "<p>x1*x2+y1*y2 and *a* _b_ **c**</p>\n"},
      {"an indented line is no code block", "Width:\n    may be negative",
       "<p>Width:<br />\n&#160;&#160;&#160;&#160;may be negative</p>\n"},
      {"everything is text", "a <b> & [x](javascript:y) `c`",
       "<p>a &lt;b&gt; &amp; [x](javascript:y) `c`</p>\n"},
      {"control characters replaced", "a\x01z", "<p>a\xEF\xBF\xBDz</p>\n"},
      {"a run of \"- \" lines is a list", "Modes:\n- fast\n- safe,\n  slower",
       "<p>Modes:</p>\n<ul>\n<li>fast</li>\n<li>safe,<br />\nslower</li>\n</ul>\n"},
      {"a box preformatted with its borders", "+-----+\n| a<b |\n| c   |\n+-----+",
       "<pre class=\"comment\">+-----+\n| a&lt;b |\n| c   |\n+-----+</pre>\n"},
      {"columns preformatted", "Sizes:\n  long    32 bit\n  quad    64 bit",
       "<p>Sizes:</p>\n<pre class=\"comment\">long    32 bit\nquad    64 bit</pre>\n"},
      {"prefixes off", "// Light Gray", "<p>Light Gray</p>\n"},
      {"nothing of it documentation", "######## Procedures ########\nProcedure Old(x)", ""},
  };
  // EXPECT_EQ lets the loop go on after a failure, and the name tells which case it was.
  for (const auto& c : cases) EXPECT_EQ(RenderPlainCommentUtf8(c.comment), c.html) << c.name;
}

}  // namespace
}  // namespace scrivel
