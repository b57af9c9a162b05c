/*
 * Runs NameLess over a table of name pairs, checking each answer against the expected one.
 */
#include "model/model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace scrivel {
namespace {

TEST(NameOrder, ComparesCapitalsAsSmallLettersAndBytesUnsigned) {
  struct Case {
    const char* a;
    const char* b;
    bool less;
  };
  // "_" (0x5F) sorts before "A" (0x41) only because "A" is compared as "a" (0x61).
  const Case cases[] = {
      {"alpha", "Zeta", true}, {"Zeta", "alpha", false},
      {"_x", "a", true},       {"_x", "A", true},
      {"abc", "abcd", true},   {"abcd", "abc", false},
      {"ABC", "abc", false},   {"abc", "ABC", false},
      {"a", "\xE9", true},     {"arrays.html", "Arrays\\A.html", true},  // "." sorts before "\"
      {"", "a", true},
  };
  // A mismatch does not stop the loop; the streamed pair identifies its row.
  for (const Case& c : cases) EXPECT_EQ(NameLess(c.a, c.b), c.less) << c.a << " < " << c.b;
}

}  // namespace
}  // namespace scrivel
