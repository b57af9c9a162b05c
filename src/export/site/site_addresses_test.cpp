#include "export/site/site_addresses.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/platform.h"

namespace scrivel {
namespace {

TEST(SiteAddresses, PartsHoldNothingALinkOrAFileSystemTakesOtherwise) {
  struct Case {
    const char* text;
    const char* part;
  };
  const Case cases[] = {
      {"Window.Create", "Window.Create"},
      {"Shared Includes", "Shared_Includes"},
      {"a#b?c%d<e>f:g\"h|i*j\\k/l", "a_b_c_d_e_f_g_h_i_j_k_l"},
      {"tab\there", "tab_here"},
      // Windows drops a final "." or blank: the name keeps one of its own.
      {"v1.", "v1._"},
      {"end ", "end_"},
      {"", "_"},
      // Latin-1 read as such, UTF-8 kept.
      {"caf\xE9", "caf\xC3\xA9"},
      {"caf\xC3\xA9", "caf\xC3\xA9"},
      // A Windows device name keeps its "_", a module named so too.
      {"CON", "CON_"},
      {"Aux.Create", "Aux_.Create"},
      {"Create~Main.pb~L12", "Create~Main.pb~L12"},
  };
  for (const Case& c : cases) EXPECT_EQ(SitePart(c.text), c.part) << c.text;
}

TEST(SiteAddresses, PathsFromTheMainFilesFolder) {
  struct Case {
    std::string path;
    std::string main;
    std::vector<std::string> parts;
  };
  const Case cases[] = {
      {"/p/Includes/Window.pbi", "/p/Main.pb", {"Includes", "Window.pbi"}},
      {"/p/./Includes/../Includes/Window.pbi", "/p/Main.pb", {"Includes", "Window.pbi"}},
      {"/p/Main.pb", "/p/Main.pb", {"Main.pb"}},
      {"/work/../shared/p/a.pbi", "/work/../shared/p/Main.pb", {"a.pbi"}},
      // Above the main file's folder, and a sibling folder of it.
      {"/x/Shared Includes/Plugin.pbi",
       "/x/p/q/Main.pb",
       {"..", "..", "Shared Includes", "Plugin.pbi"}},
      {"/x/lib/a.pbi", "/x/p/Main.pb", {"..", "lib", "a.pbi"}},
      // Relative paths as a project file may give them.
      {"src/inc/a.pbi", "src/main.pb", {"inc", "a.pbi"}},
      {"../lib/a.pbi", "main.pb", {"..", "lib", "a.pbi"}},
      // A file named by its root while the main file is named relative.
      {"/usr/lib/a.pbi", "src/main.pb", {"", "usr", "lib", "a.pbi"}},
  };
  for (const Case& c : cases) EXPECT_EQ(PathFromMain(c.path, c.main), c.parts) << c.path;
  // A folder spelled in other letter case is the same folder where the
  // file system says so.
  const std::vector<std::string> folded{"a.pbi"};
  const std::vector<std::string> apart{"..", "P", "a.pbi"};
  EXPECT_EQ(PathFromMain("/P/a.pbi", "/p/Main.pb"), platform::kIsWindows ? folded : apart);
}

}  // namespace
}  // namespace scrivel
