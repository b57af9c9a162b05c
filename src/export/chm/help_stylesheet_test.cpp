#include "export/chm/help_stylesheet.h"

#include <gtest/gtest.h>

#include <string_view>

namespace scrivel {
namespace {

// What the help viewer's engine does not know from its version 7 standards
// mode on: a rule with one of these would be dropped, or a colour given
// through a custom property lost with it.
TEST(HelpStylesheet, UsesNothingTheViewersEngineLacks) {
  const std::string_view css = HelpStylesheet();
  for (const char* feature : {"var(",
                              "--",
                              "prefers-color-scheme",
                              "@media (",
                              "@media screen and",
                              "flex",
                              "grid",
                              "gap:",
                              "sticky",
                              "rem",
                              "vh",
                              "vw",
                              "calc(",
                              "rgba(",
                              "hsl",
                              ":target",
                              ":not(",
                              ":last-child",
                              ":empty",
                              "max-content",
                              "min-content",
                              "box-sizing",
                              "border-radius",
                              "box-shadow",
                              "overflow-wrap",
                              "user-select",
                              "scroll-margin",
                              "color-scheme",
                              "::",
                              "system-ui",
                              "text-size-adjust",
                              "inherit",
                              "transform",
                              "transition",
                              "opacity"}) {
    EXPECT_EQ(css.find(feature), std::string_view::npos) << feature;
  }
  // Each rule's braces close, so a dropped rule takes none after it.
  int depth = 0;
  for (const char c : css) {
    depth += c == '{' ? 1 : c == '}' ? -1 : 0;
    ASSERT_GE(depth, 0);
  }
  EXPECT_EQ(depth, 0);
}

}  // namespace
}  // namespace scrivel
