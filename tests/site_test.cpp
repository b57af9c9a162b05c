// The HTML site of the site fixture as a reader's browser sees it: every
// link names a file of the site (and, with "#", an id of that page), nothing
// is loaded from the network, the coverage line counts the public API.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>

#include "platform/platform.h"
#include "run_in_process.h"
#include "test_util.h"

namespace scrivel {
namespace {

namespace fs = std::filesystem;

const fs::path kFixture = fs::path(SCRIVEL_SOURCE_DIR) / "tests" / "golden" / "site";

struct SiteRun {
  int exitCode = -1;
  fs::path site;
  std::string log;
};

// The fixture with the CHM target beside the site, as one run writes both.
SiteRun RunSite(const testutil::TempDir& temp) {
  const std::string out = testutil::OutputDirectory(temp);
  const std::string project =
      "[PROJECT]\nFilename = " + (kFixture / "src" / "main.pb").string() +
      "\nName = Atlas\nAuthor = Golden Team\n[PROJECT_FORMAT]\nExportCHM = 1\nExportHTML = 1\n"
      "[EXPORT_CHM]\nFileOutput = Atlas.chm\nPathOutput = " +
      out + "\n[EXPORT_HTML]\nPathOutput = " + out +
      "site\nHome = " + (kFixture / "README.md").string() + "\n";
  SiteRun run;
  run.exitCode = testutil::RunInProcess(temp, project).exitCode;
  run.site = temp.path() / "out" / "site";
  run.log = testutil::ReadFile((temp.path() / "tmp" / "Scrivel" / "LogFile.log").string());
  return run;
}

std::string Decoded(const std::string& href) {
  std::string path;
  for (std::size_t i = 0; i < href.size(); ++i) {
    if (href[i] == '%' && i + 2 < href.size()) {
      path += static_cast<char>(std::stoi(href.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      path += href[i];
    }
  }
  return path;
}

TEST(Site, EveryLinkAndAnchorResolvesInsideTheSite) {
  testutil::TempDir temp;
  const SiteRun run = RunSite(temp);
  ASSERT_EQ(run.exitCode, 0);
  ASSERT_TRUE(fs::is_regular_file(temp.path() / "out" / "Atlas.hhp")) << "the CHM target ran too";
  const fs::path root = fs::canonical(run.site);

  std::map<fs::path, std::set<std::string>> ids;
  std::map<fs::path, std::string> pages;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".html") continue;
    const std::string page = testutil::ReadFile(entry.path().string());
    static const std::regex id(" id=\"([^\"]*)\"");
    for (auto m = std::sregex_iterator(page.begin(), page.end(), id); m != std::sregex_iterator();
         ++m) {
      EXPECT_TRUE(ids[entry.path()].insert((*m)[1]).second)
          << entry.path() << " holds id " << (*m)[1] << " twice";
    }
    pages[entry.path()] = page;
  }
  ASSERT_GT(pages.size(), 20u);

  std::size_t links = 0, anchors = 0;
  for (const auto& [path, page] : pages) {
    static const std::regex reference("(href|src)=\"([^\"]*)\"");
    for (auto m = std::sregex_iterator(page.begin(), page.end(), reference);
         m != std::sregex_iterator(); ++m) {
      const std::string href = (*m)[2];
      ++links;
      EXPECT_EQ(href.find(':'), std::string::npos)
          << path << ": " << href << " is no relative link";
      EXPECT_FALSE(href.starts_with("/")) << path << ": " << href;
      const std::size_t hash = href.find('#');
      const std::string file = Decoded(href.substr(0, hash));
      const fs::path target =
          file.empty() ? path : fs::weakly_canonical(path.parent_path() / fs::path(file));
      EXPECT_TRUE(fs::is_regular_file(target)) << path << " links " << href;
      EXPECT_TRUE(target.string().starts_with(root.string()))
          << path << " leaves the site: " << href;
      if (hash != std::string::npos) {
        ++anchors;
        EXPECT_TRUE(ids[target].count(href.substr(hash + 1))) << path << " links " << href;
      }
    }
  }
  EXPECT_GT(anchors, 40u);
  EXPECT_GT(links, 200u);

  // Doc texts and the home text are escaped: no script of the sources runs.
  for (const auto& [path, page] : pages) {
    EXPECT_EQ(page.find("<script>"), std::string::npos) << path;
    EXPECT_EQ(page.find("href=\"javascript"), std::string::npos) << path;
  }
}

TEST(Site, CoverageLineAndPageCountThePublicDeclarations) {
  testutil::TempDir temp;
  const SiteRun run = RunSite(temp);
  ASSERT_EQ(run.exitCode, 0);
  // 18 public declarations with pages (the hidden PB_ constant has none, the
  // module's own helper is private, its Declare public); the procedure
  // without any comment and the string constant are undocumented, a
  // constant with only its group's comment is documented.
  EXPECT_NE(run.log.find("> HTML : 16 of 18 public declarations documented"), std::string::npos)
      << run.log;
  const std::string coverage = testutil::ReadFile((run.site / "coverage.html").string());
  for (const char* page : {"procedures/Undocumented.html", "constants/Atlas_Title$.html"}) {
    EXPECT_NE(coverage.find(std::string("href=\"") + page + "\""), std::string::npos) << page;
  }
  EXPECT_EQ(coverage.find("Private_Helper"), std::string::npos);
  EXPECT_EQ(coverage.find("PlanRoute"), std::string::npos);
  EXPECT_EQ(coverage.find("Bold"), std::string::npos);
}

}  // namespace
}  // namespace scrivel
