#include "export/site/search_script.h"

#include <gtest/gtest.h>

#include <string_view>

namespace scrivel {
namespace {

// The browser test runs the script; these are the promises a browser run
// from file:// would not notice being broken.
TEST(SearchScript, LoadsNothingAndWritesNoMarkup) {
  const std::string_view script = kSearchScript;
  ASSERT_FALSE(script.empty());
  EXPECT_TRUE(script.ends_with(")();\n"));
  for (const char c : script) {
    EXPECT_TRUE(c == '\n' || (c >= ' ' && c <= '~')) << "byte " << static_cast<int>(c);
  }
  for (const char* banned : {"innerHTML", "outerHTML", "insertAdjacentHTML", "document.write",
                             "eval(", "fetch(", "XMLHttpRequest", "import ", "import(", "\r"}) {
    EXPECT_EQ(script.find(banned), std::string_view::npos) << banned;
  }
}

}  // namespace
}  // namespace scrivel
