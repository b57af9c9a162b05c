#include "export/site/site_layout.h"

#include <gtest/gtest.h>

#include <string>

#include "export/page_identities.h"

namespace scrivel {
namespace {

TEST(SiteLayout, PageNamesAreUtf8AndNeverAWindowsDevice) {
  struct Case {
    const char* name;
    const char* page;
  };
  const Case cases[] = {
      {"Area", "Area"},
      {"caf\xE9.pbi", "caf\xC3\xA9.pbi"},
      {"caf\xC3\xA9.pbi", "caf\xC3\xA9.pbi"},
      {"CON", "CON_"},
      {"nul.pbi", "nul_.pbi"},
      {"Aux.tar.pbi", "Aux_.tar.pbi"},
      {"com1", "com1_"},
      {"LPT9", "LPT9_"},
      {"prn ", "prn _"},
      // A name that is one already takes one more, so the two never meet.
      {"CON_", "CON__"},
      {"nul__.pbi", "nul___.pbi"},
      // Not devices.
      {"COM0", "COM0"},
      {"COM10", "COM10"},
      {"CONSOLE", "CONSOLE"},
      {"my.con", "my.con"},
      {"_CON", "_CON"},
  };
  for (const Case& c : cases) EXPECT_EQ(SiteLayout::SitePageName(c.name), c.page) << c.name;
  // A long Latin-1 name still fits once it is UTF-8.
  EXPECT_LE(SiteLayout::SitePageName(std::string(250, '\xE9')).size(), kMaxPageName);
}

}  // namespace
}  // namespace scrivel
