/*
 * Checks the Latin-1 and UTF-8 conversions with a round trip over all 256 byte values and a table
 * of valid, malformed and truncated inputs.
 */
#include "settings/latin1_utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace scrivel {
namespace {

using namespace std::string_literals;

TEST(Latin1Utf8, EncodesEveryByteAsItsCharacter) {
  // The s suffix keeps the literal's full length; a plain literal would end at the embedded NUL.
  EXPECT_EQ(Latin1ToUtf8("a\0\x7F"s), "a\0\x7F"s);
  EXPECT_EQ(Latin1ToUtf8("\x80\xE9\xFF"), "\xC2\x80\xC3\xA9\xC3\xBF");
  std::string all;
  // An int counter, since an unsigned char would wrap after 255 and never end the loop.
  for (int c = 0; c < 256; ++c) all += static_cast<char>(c);
  EXPECT_EQ(Utf8ToLatin1(Latin1ToUtf8(all)), all);
}

TEST(Latin1Utf8, DecodingRefusesWhatIsNotLatin1) {
  struct Case {
    const char* what;
    std::string utf8;
    std::string latin1;
  };
  // Continuation bytes are checked before the cut is noticed, so "ab\xE2x" gives "" but
  // "ab\xE2\x82" gives "ab".
  const std::vector<Case> cases = {
      {"plain ASCII", "abc", "abc"},
      {"two-byte characters", "\xC3\xA9t\xC3\xA9", "\xE9t\xE9"},
      {"beyond U+00FF", "a\xC4\x80", ""},
      {"three-byte character", "\xE2\x82\xAC", ""},
      {"overlong encoding", "\xC1\xBF", ""},
      {"stray continuation byte", "a\x80", ""},
      {"lead without continuation", "\xC3x", ""},
      {"byte never in UTF-8", "a\xFF", ""},
      {"cut two-byte sequence is dropped", "ab\xC3", "ab"},
      {"cut three-byte sequence is dropped", "ab\xE2\x82", "ab"},
      {"cut sequence with a bad byte", "ab\xE2x", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Utf8ToLatin1(c.utf8), c.latin1);
  }
}

}  // namespace
}  // namespace scrivel
