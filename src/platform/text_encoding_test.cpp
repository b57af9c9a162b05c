/*
 * Runs tables of byte strings through the conversions between ISO-8859-1, ISO-8859-15 and UTF-8
 * and compares the results byte for byte. Texts and expected values are written as hex escapes, so
 * the encoding of the source file has no bearing on them. Each table row is independent, and a
 * failed expectation lets the remaining rows run.
 */
#include "platform/text_encoding.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace scrivel {
namespace {

using namespace std::string_literals;

TEST(Latin1Utf8, EncodesEveryByteAsItsCharacter) {
  // The s suffix keeps the zero byte: a plain literal would end at it and compare only "a".
  EXPECT_EQ(Latin1ToUtf8("a\0\x7F"s), "a\0\x7F"s);
  EXPECT_EQ(Latin1ToUtf8("\x80\xE9\xFF"), "\xC2\x80\xC3\xA9\xC3\xBF");
  std::string all;
  // The counter is an int because a char could never reach 256 and the loop would not end.
  for (int c = 0; c < 256; ++c) all += static_cast<char>(c);
  EXPECT_EQ(Utf8ToLatin1(Latin1ToUtf8(all)), all);
}

TEST(Latin1Utf8, DecodingRefusesWhatIsNotLatin1) {
  // whole: Utf8ToLatin1Whole, which refuses every case that loses a byte.
  struct Case {
    const char* what;
    std::string utf8;
    std::string latin1;
    // Tells a refusal from an empty input, which both give an empty latin1.
    std::optional<std::string> whole;
  };
  // C1 BF would decode to 7F, well within U+00FF, so only the check for overlong forms refuses it.
  const std::vector<Case> cases = {
      {"plain ASCII", "abc", "abc", "abc"},
      {"nothing", "", "", ""},
      {"two-byte characters", "\xC3\xA9t\xC3\xA9", "\xE9t\xE9", "\xE9t\xE9"},
      {"beyond U+00FF", "a\xC4\x80", "", std::nullopt},
      {"three-byte character", "\xE2\x82\xAC", "", std::nullopt},
      {"overlong encoding", "\xC1\xBF", "", std::nullopt},
      {"stray continuation byte", "a\x80", "", std::nullopt},
      {"lead without continuation", "\xC3x", "", std::nullopt},
      {"byte never in UTF-8", "a\xFF", "", std::nullopt},
      {"cut two-byte sequence is dropped", "ab\xC3", "ab", std::nullopt},
      {"cut three-byte sequence is dropped", "ab\xE2\x82", "ab", std::nullopt},
      {"cut sequence with a bad byte", "ab\xE2x", "", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Utf8ToLatin1(c.utf8), c.latin1);
    EXPECT_EQ(Utf8ToLatin1Whole(c.utf8), c.whole);
  }
}

TEST(SourceTextUtf8, ValidUtf8StaysAndAnythingElseIsLatin1) {
  struct Case {
    const char* what;
    std::string text;
    std::string utf8;
  };
  // In a fallback row each byte is converted alone: ED A0 80 becomes C3 AD, C2 A0 and C2 80.
  const std::vector<Case> cases = {
      {"valid UTF-8",
       "Gr\xC3\xBC\xC3\x9F"
       "e",
       "Gr\xC3\xBC\xC3\x9F"
       "e"},
      {"four-byte character", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
      {"Latin-1", "caf\xE9", "caf\xC3\xA9"},
      {"byte order mark dropped", "\xEF\xBB\xBFok", "ok"},
      {"overlong form", "\xC0\x80", "\xC3\x80\xC2\x80"},
      {"cut short", "\xE2\x82", "\xC3\xA2\xC2\x82"},
      {"surrogate", "\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xC2\x80"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", "\xC3\xB4\xC2\x90\xC2\x80\xC2\x80"},
      {"one bad byte makes the whole text Latin-1", "\xC3\xA9 \xE9", "\xC3\x83\xC2\xA9 \xC3\xA9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Validity follows from the row: valid text comes back unchanged, except that a leading byte
    // order mark is valid and still dropped.
    EXPECT_EQ(IsValidUtf8(c.text), c.text == c.utf8 || c.text.starts_with("\xEF\xBB\xBF"));
    EXPECT_EQ(SourceTextUtf8(c.text), c.utf8);
    // Texts pass the policy more than once on their way to a page.
    EXPECT_EQ(SourceTextUtf8(c.utf8), c.utf8);
  }
}

TEST(MessageText, Latin9ToUtf8) {
  struct Case {
    std::string latin9;
    std::string utf8;
  };
  // A4 becomes U+20AC, three bytes in UTF-8, while A3 and A5 beside it convert as in ISO-8859-1.
  const std::vector<Case> cases = {
      {"plain ASCII", "plain ASCII"},
      {"", ""},
      {"caf\xE9", "caf\xC3\xA9"},
      {"\xA4", "\xE2\x82\xAC"},
      {"\xA6\xA8\xB4\xB8", "\xC5\xA0\xC5\xA1\xC5\xBD\xC5\xBE"},
      {"\xBC\xBD\xBE", "\xC5\x92\xC5\x93\xC5\xB8"},
      {"\xA3\xA5\xFF", "\xC2\xA3\xC2\xA5\xC3\xBF"},
      {"\x80", "\xC2\x80"},
  };
  for (const Case& c : cases) EXPECT_EQ(Latin9ToUtf8(c.latin9), c.utf8) << c.latin9;
}

}  // namespace
}  // namespace scrivel
