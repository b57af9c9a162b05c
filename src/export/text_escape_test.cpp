#include "export/text_escape.h"

#include <gtest/gtest.h>

namespace scrivel {
namespace {

TEST(TextEscape, EscapeCodeEscapesAmpersandsBracketsAndLineEnds) {
  EXPECT_EQ(EscapeCode("a<b>c\r\nd\ne\rf"), "a&lt;b&gt;c<br />d<br />e\rf");
  EXPECT_EQ(EscapeCode(""), "");
  // An entity in the source stays visible, and "&" never starts one in the page.
  EXPECT_EQ(EscapeCode("Text$ = \"&copy 2026\""), "Text$ = \"&amp;copy 2026\"");
  EXPECT_EQ(EscapeCode("If a & b < &lt;"), "If a &amp; b &lt; &amp;lt;");
}

TEST(TextEscape, LineEndsToBreaksLeavesMarkup) {
  EXPECT_EQ(LineEndsToBreaks("a & <b>\r\nc"), "a & <b><br />c");
}

}  // namespace
}  // namespace scrivel
