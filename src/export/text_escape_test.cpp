#include "export/text_escape.h"

#include <gtest/gtest.h>

namespace scrivel {
namespace {

TEST(TextEscape, EscapeCodeEscapesOnlyBracketsAndLineEnds) {
  EXPECT_EQ(EscapeCode("a<b>&c\r\nd\ne\rf"), "a&lt;b&gt;&c<br />d<br />e\rf");
  EXPECT_EQ(EscapeCode(""), "");
}

}  // namespace
}  // namespace scrivel
