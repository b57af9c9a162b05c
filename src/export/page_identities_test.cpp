#include "export/page_identities.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace scrivel {
namespace {

bool IsAscii(const std::string& name) {
  return std::all_of(name.begin(), name.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The help file's names: ASCII whatever the name, one per name, and the
// ASCII names as they were.
TEST(AsciiPageName, EveryNameTurnsAsciiAndKeepsWhatTellsItApart) {
  struct Case {
    std::string name;
    std::string kept;  // what comes before the hash; the whole name when it has none
  };
  const Case cases[] = {
      {"Area", "Area"},
      {"parts__routes.pbi", "parts__routes.pbi"},
      {"caf\xC3\xA9.pbi", "caf_.pbi~"},
      {"Gr\xC3\xB6\xC3\x9F"
       "e",
       "Gr__e~"},
      {"\xE6\x97\xA5\xE6\x9C\xAC", "__~"},
      {"\xF0\x9F\x98\x80x", "_x~"},
  };
  for (const Case& c : cases) {
    const std::string ascii = AsciiPageName(c.name);
    EXPECT_TRUE(IsAscii(ascii)) << ascii;
    if (IsAscii(c.name)) {
      EXPECT_EQ(ascii, c.name);
    } else {
      EXPECT_TRUE(ascii.starts_with(c.kept)) << c.name << " -> " << ascii;
      EXPECT_EQ(ascii.size(), c.kept.size() + 16) << ascii;
    }
    EXPECT_EQ(AsciiPageName(c.name), ascii) << "the same name, the same page";
  }
  // Names that differ beyond ASCII alone stay apart.
  EXPECT_NE(AsciiPageName("caf\xC3\xA9"), AsciiPageName("caf\xC3\xA8"));
  EXPECT_NE(AsciiPageName("caf\xC3\xA9"), AsciiPageName("caf_"));
  const std::string longest = AsciiPageName(std::string(kMaxPageName, '\xE9'));
  EXPECT_TRUE(IsAscii(longest));
  EXPECT_LE(longest.size(), kMaxPageName);
}

}  // namespace
}  // namespace scrivel
