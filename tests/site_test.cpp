// The HTML site of the site fixture as a reader's browser sees it: every
// link names a file of the site (and, with "#", an id of that page), nothing
// is loaded from the network, the coverage line counts the public API.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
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

// Paths by their UTF-8, the pages' text policy, in both builds.
std::string Utf8(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}
fs::path FromUtf8(const std::string& text) {
  return fs::path(std::u8string(text.begin(), text.end()));
}

std::string ReadPath(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

struct LinkedPages {
  std::map<fs::path, std::string> pages;  // every page below the root, by path
  std::size_t links = 0;
  std::size_t anchors = 0;
  std::map<fs::path, std::set<std::string>> ids;  // the ids of each page
};

// Reads every page below root and checks that each id is given once per
// page and every link is relative and names a file below root (and, with
// "#", an id of that page).
LinkedPages CheckEveryLink(const fs::path& root) {
  LinkedPages site;
  std::map<fs::path, std::set<std::string>>& ids = site.ids;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".html") continue;
    const std::string page = ReadPath(entry.path());
    static const std::regex id(" id=\"([^\"]*)\"");
    for (auto m = std::sregex_iterator(page.begin(), page.end(), id); m != std::sregex_iterator();
         ++m) {
      EXPECT_TRUE(ids[entry.path()].insert((*m)[1]).second)
          << Utf8(entry.path()) << " holds id " << (*m)[1] << " twice";
    }
    site.pages[entry.path()] = page;
  }
  for (const auto& [path, page] : site.pages) {
    static const std::regex reference("(href|src)=\"([^\"]*)\"");
    for (auto m = std::sregex_iterator(page.begin(), page.end(), reference);
         m != std::sregex_iterator(); ++m) {
      const std::string href = (*m)[2];
      ++site.links;
      EXPECT_EQ(href.find(':'), std::string::npos)
          << Utf8(path) << ": " << href << " is no relative link";
      EXPECT_FALSE(href.starts_with("/")) << Utf8(path) << ": " << href;
      const std::size_t hash = href.find('#');
      const std::string file = Decoded(href.substr(0, hash));
      const fs::path target =
          file.empty() ? path : fs::weakly_canonical(path.parent_path() / FromUtf8(file));
      EXPECT_TRUE(fs::is_regular_file(target)) << Utf8(path) << " links " << href;
      const fs::path inside = target.lexically_relative(root);
      EXPECT_TRUE(!inside.empty() && *inside.begin() != "..")
          << Utf8(path) << " leaves the site: " << href;
      if (hash != std::string::npos) {
        ++site.anchors;
        EXPECT_TRUE(ids[target].count(href.substr(hash + 1))) << Utf8(path) << " links " << href;
      }
    }
  }
  return site;
}

TEST(Site, EveryLinkAndAnchorResolvesInsideTheSite) {
  testutil::TempDir temp;
  const SiteRun run = RunSite(temp);
  ASSERT_EQ(run.exitCode, 0);
  ASSERT_TRUE(fs::is_regular_file(temp.path() / "out" / "Atlas.hhp")) << "the CHM target ran too";
  const LinkedPages site = CheckEveryLink(fs::canonical(run.site));
  ASSERT_GT(site.pages.size(), 20u);
  EXPECT_GT(site.anchors, 40u);
  EXPECT_GT(site.links, 200u);
  // The search finds pages and, for an import's functions, their rows.
  const fs::path root = fs::canonical(run.site);
  const std::string search = testutil::ReadFile((root / "search-index.js").string());
  // An item: [name, kind, module, address, summary].
  static const std::regex url("\\[\"(?:[^\"\\\\]|\\\\.)*\",[0-9]+,[0-9]+,\"([^\"]*)\"");
  std::size_t rows = 0;
  for (auto m = std::sregex_iterator(search.begin(), search.end(), url);
       m != std::sregex_iterator(); ++m) {
    const std::string href = (*m)[1];
    const std::size_t hash = href.find('#');
    const fs::path target = fs::weakly_canonical(root / fs::path(href.substr(0, hash)));
    EXPECT_TRUE(fs::is_regular_file(target)) << "the search finds " << href;
    if (hash == std::string::npos) continue;
    ++rows;
    const auto page = site.ids.find(target);
    EXPECT_TRUE(page != site.ids.end() && page->second.count(href.substr(hash + 1)))
        << "the search finds " << href;
  }
  EXPECT_GT(rows, 0u);

  // Doc texts and the home text are escaped: no script of the sources runs.
  for (const auto& [path, page] : site.pages) {
    EXPECT_EQ(page.find("<script>"), std::string::npos) << path;
    EXPECT_EQ(page.find("href=\"javascript"), std::string::npos) << path;
  }
}

// Include files named beyond ASCII, in UTF-8 and in Latin-1 as projects made
// on Windows name them (one name in both): the site names their pages by the names' text (in
// UTF-8, which its links escape), so each page is where its links lead in
// both builds; the help file of site pages, whose lists the help compiler
// reads in the ANSI code page, names them in ASCII, and its lists name the
// pages it wrote.
TEST(Site, PagesOfNamesBeyondAsciiAreWhereTheirLinksLead) {
  testutil::TempDir temp;
  fs::create_directory(temp.path() / "src");
  testutil::WriteFile(temp / "src/main.pb",
                      "IncludeFile \"caf\xC3\xA9.pbi\"\r\nXIncludeFile \"d\xE9j\xE0.pbi\"\r\n"
                      "IncludeFile \"caf\xE9.pbi\"\r\n"
                      "; Starts.\r\nProcedure Main()\r\nEndProcedure\r\n");
  // Named by the program's own calls (and no std::filesystem::path, whose
  // 8-bit texts differ by build), so both builds read the names' bytes as
  // the program does.
  const std::string src = temp.str() + "src" + platform::kPathSeparator;
  ASSERT_TRUE(platform::WriteWholeFile(
      src + "caf\xC3\xA9.pbi",
      "; Adds.\r\nProcedure Add(a.l)\r\n  ProcedureReturn a\r\nEndProcedure\r\n"));
  ASSERT_TRUE(platform::WriteWholeFile(src + "d\xE9j\xE0.pbi", "#Seen = 1\r\n"));
  // Read alike, yet two files: two pages.
  ASSERT_TRUE(platform::WriteWholeFile(src + "caf\xE9.pbi", "#Latin = 1\r\n"));
  const std::string out = testutil::OutputDirectory(temp);
  const std::string project = "[PROJECT]\nFilename = " + (temp / "src/main.pb") +
                              "\nName = Names\n[PROJECT_FORMAT]\nExportCHM = 1\nExportHTML = 1\n"
                              "[EXPORT_CHM]\nFileOutput = Names.chm\nPathOutput = " +
                              out + "\nPages = Site\n[EXPORT_HTML]\nPathOutput = " + out + "site\n";
  ASSERT_EQ(testutil::RunInProcess(temp, project).exitCode, 0);

  const fs::path site = fs::canonical(temp.path() / "out" / "site");
  for (const char* page : {"source/caf\xC3\xA9.pbi.html", "source/d\xC3\xA9j\xC3\xA0.pbi.html"}) {
    EXPECT_TRUE(fs::is_regular_file(site / FromUtf8(page))) << page;
  }
  std::size_t cafes = 0;
  for (const auto& entry : fs::directory_iterator(site / "source")) {
    cafes += Utf8(entry.path().filename()).starts_with("caf\xC3\xA9.pbi") ? 1 : 0;
  }
  EXPECT_EQ(cafes, 2u);
  const LinkedPages pages = CheckEveryLink(site);
  const std::string& includes = pages.pages.at(site / "include-files.html");
  EXPECT_NE(includes.find("href=\"source/caf%C3%A9.pbi.html\""), std::string::npos) << includes;
  EXPECT_NE(includes.find("href=\"source/d%C3%A9j%C3%A0.pbi.html\""), std::string::npos);

  // The help file's pages, its project file's list, contents and index.
  const fs::path help = fs::canonical(temp.path() / "out");
  CheckEveryLink(help / "HTML");
  const auto isAscii = [](const std::string& name) {
    return std::all_of(name.begin(), name.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  };
  const auto named = [&](std::string name) {
    std::replace(name.begin(), name.end(), '\\', '/');
    return fs::is_regular_file(help / FromUtf8(name));
  };
  const std::string hhp = ReadPath(help / "Names.hhp");
  const std::size_t files = hhp.find("[FILES]");
  ASSERT_NE(files, std::string::npos) << hhp;
  std::size_t listed = 0;
  std::istringstream lines(hhp.substr(files + 7));
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    ++listed;
    EXPECT_TRUE(isAscii(line)) << line;
    EXPECT_TRUE(named(line)) << line;
  }
  EXPECT_GE(listed, 3u);
  for (const char* list : {"Names_TOC.hhc", "Names_Index.hhk"}) {
    const std::string text = ReadPath(help / list);
    static const std::regex local("name=\"Local\" value=\"([^\"]*)\"");
    std::size_t sources = 0;
    for (auto m = std::sregex_iterator(text.begin(), text.end(), local);
         m != std::sregex_iterator(); ++m) {
      const std::string name = (*m)[1];
      EXPECT_TRUE(isAscii(name)) << list << ": " << name;
      EXPECT_TRUE(named(name)) << list << ": " << name;
      sources += name.starts_with("HTML\\source\\") ? 1 : 0;
    }
    if (std::string(list).ends_with(".hhc")) {
      EXPECT_EQ(sources, 4u) << "every source page in the contents";
    }
  }
}

// Every page below root, by its path from root ("/" between folders).
std::set<std::string> PagesBelow(const fs::path& root) {
  std::set<std::string> pages;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.is_regular_file() && entry.path().extension() == ".html") {
      pages.insert(entry.path().lexically_relative(root).generic_string());
    }
  }
  return pages;
}

// A project whose names meet: an enumeration without a name of its own in
// two files and three times in one, a library imported twice (and one
// import of no library, named by its function), a procedure of the
// same name in a module and at top level, a file above the main file's
// folder. The second run adds a file and swaps two include lines: no
// address the first run gave changes, in the site or in the help file of
// site pages, and each declaration is where its rule says.
TEST(Site, AddressesSurviveAnAddedFileAndReorderedIncludes) {
  testutil::TempDir temp;
  for (const char* folder : {"p", "p/Includes", "Shared Includes"}) {
    fs::create_directories(temp.path() / folder);
  }
  const std::string window =
      "DeclareModule Window\r\n  Declare Create()\r\nEndDeclareModule\r\n"
      "Module Window\r\n  Procedure Create()\r\n  EndProcedure\r\nEndModule\r\n"
      "Enumeration\r\n  #Event_Undo\r\n  #Event_Redo\r\nEndEnumeration\r\n"
      "Import \"user32.lib\"\r\n  MessageBeep(type)\r\nEndImport\r\n"
      "ImportC \"\"\r\n  memcpy(*to, *from, size)\r\nEndImport\r\n";
  const std::string tools =
      "Procedure Create()\r\nEndProcedure\r\n"
      "Enumeration\r\n  #Event_Undo = 10\r\nEndEnumeration\r\n"
      "Enumeration\r\n  #Event_Undo = 20\r\nEndEnumeration\r\n"
      "Enumeration\r\n  #Event_Undo = 30\r\nEndEnumeration\r\n"
      "Import \"user32.lib\"\r\n  GetTickCount()\r\nEndImport\r\n";
  testutil::WriteFile(temp / "p/Includes/Window.pbi", window);
  testutil::WriteFile(temp / "p/Includes/Tools.pbi", tools);
  testutil::WriteFile(temp / "Shared Includes/Plugin.pbi", "Macro Plug()\r\nEndMacro\r\n");
  testutil::WriteFile(temp / "p/Includes/Zoom.pbi",
                      "Procedure Zoom()\r\nEndProcedure\r\nEnumeration\r\n  #Event_Undo\r\n"
                      "EndEnumeration\r\n");
  const std::string out = testutil::OutputDirectory(temp);
  const std::string project = "[PROJECT]\nFilename = " + (temp / "p/Main.pb") +
                              "\nName = Moves\n[PROJECT_FORMAT]\nExportCHM = 1\nExportHTML = 1\n"
                              "[EXPORT_CHM]\nFileOutput = Moves.chm\nPathOutput = " +
                              out + "\nPages = Site\n[EXPORT_HTML]\nPathOutput = " + out + "site\n";
  const auto run = [&](const std::string& includes) {
    testutil::WriteFile(temp / "p/Main.pb", includes + "Procedure Main()\r\nEndProcedure\r\n");
    fs::remove_all(temp.path() / "out");
    fs::create_directory(temp.path() / "out");
    EXPECT_EQ(testutil::RunInProcess(temp, project).exitCode, 0);
    return std::pair{PagesBelow(temp.path() / "out" / "site"),
                     PagesBelow(temp.path() / "out" / "HTML")};
  };
  const auto [site, help] =
      run("IncludeFile \"Includes/Window.pbi\"\r\nIncludeFile \"Includes/Tools.pbi\"\r\n"
          "IncludeFile \"../Shared Includes/Plugin.pbi\"\r\n");
  for (const char* page : {
           "procedures/Main.html",
           "procedures/Window.Create.html",
           "procedures/Create.html",
           "enumerations/Event_Undo.html",
           "enumerations/Event_Undo~Includes_Tools.pbi.html",
           "enumerations/Event_Undo~Includes_Tools.pbi~L9.html",
           "enumerations/Event_Undo~Includes_Window.pbi.html",
           "imports/user32.lib.html",
           "imports/user32.lib~Includes_Window.pbi.html",
           "imports/memcpy.html",
           "macros/Plug.html",
           "source/Main.pb.html",
           "source/Includes/Window.pbi.html",
           "source/_up/Shared_Includes/Plugin.pbi.html",
       }) {
    EXPECT_TRUE(site.count(page)) << page;
    EXPECT_TRUE(help.count(page)) << page;
  }
  for (const std::string& page : site) {
    EXPECT_EQ(page.find(' '), std::string::npos) << page;
    EXPECT_EQ(page.find(".."), std::string::npos) << page;
  }

  const auto [movedSite, movedHelp] = run(
      "IncludeFile \"Includes/Tools.pbi\"\r\nIncludeFile \"Includes/Zoom.pbi\"\r\n"
      "IncludeFile \"Includes/Window.pbi\"\r\nIncludeFile \"../Shared Includes/Plugin.pbi\"\r\n");
  for (const std::string& page : site) EXPECT_TRUE(movedSite.count(page)) << page;
  for (const std::string& page : help) EXPECT_TRUE(movedHelp.count(page)) << page;
  for (const char* page : {"procedures/Zoom.html", "enumerations/Event_Undo~Includes_Zoom.pbi.html",
                           "source/Includes/Zoom.pbi.html"}) {
    EXPECT_TRUE(movedSite.count(page)) << page;
  }
  EXPECT_EQ(movedSite.size(), site.size() + 3);
}

TEST(Site, CoverageLineAndPageCountThePublicDeclarations) {
  testutil::TempDir temp;
  const SiteRun run = RunSite(temp);
  ASSERT_EQ(run.exitCode, 0);
  // 29 public declarations with pages (the hidden PB_ constant has none, the
  // module's own helper is private, each Declare is counted with its
  // procedure, the procedure and the constant of two CompilerIf branches
  // once each); the procedure without any comment, the string constant and
  // those of the branches, the constant under a banner only, the
  // structure and the variable of a procedure body and the two imports are
  // undocumented; a constant with only its group's comment is documented.
  EXPECT_NE(run.log.find("> HTML : 20 of 29 public declarations documented"), std::string::npos)
      << run.log;
  const std::string coverage = testutil::ReadFile((run.site / "coverage.html").string());
  for (const char* page : {"procedures/Undocumented.html", "constants/Atlas_Title$.html",
                           "procedures/RouteFolder.html", "constants/Route_Folder$.html",
                           "constants/Colour_Gray.html"}) {
    EXPECT_NE(coverage.find(std::string("href=\"") + page + "\""), std::string::npos) << page;
  }
  // The diagnostics below the lists may name any declaration.
  const std::string listed = coverage.substr(0, coverage.find("<h2>Diagnostics</h2>"));
  EXPECT_EQ(listed.find("Private_Helper"), std::string::npos);
  EXPECT_EQ(listed.find("PlanRoute"), std::string::npos);
  EXPECT_EQ(listed.find("declares/"), std::string::npos);
  EXPECT_EQ(listed.find("Measure"), std::string::npos) << "documented on its Declare";
  EXPECT_EQ(listed.find("Bold"), std::string::npos);
}

// A project with a repository address, an include in a folder whose names
// need escaping, and a home text naming images inside and outside the
// project's folder.
struct RepositoryRun {
  int exitCode = -1;
  fs::path site;
};

RepositoryRun RunRepositoryProject(const testutil::TempDir& temp, const std::string& sourceUrl) {
  const fs::path project = temp.path() / "project";
  fs::create_directories(project / "sub dir");
  fs::create_directories(project / "img");
  testutil::WriteFile((project / "main.pb").string(),
                      "XIncludeFile \"sub dir/x y.pbi\"\nProcedure One()\nEndProcedure\n");
  testutil::WriteFile((project / "sub dir" / "x y.pbi").string(),
                      "Procedure Two()\nEndProcedure\n");
  testutil::WriteFile((project / "img" / "logo.png").string(), "PNG inside");
  testutil::WriteFile((temp.path() / "outside.png").string(), "PNG outside");
  std::error_code linked;
  fs::create_symlink(temp.path() / "outside.png", project / "img" / "leak.png", linked);
  testutil::WriteFile((project / "README.md").string(),
                      "![in](img/logo.png) ![up](../outside.png) ![abs](" +
                          Utf8(temp.path() / "outside.png") +
                          ") ![leak](img/leak.png) ![gone](img/none.png)\n");
  const std::string out = testutil::OutputDirectory(temp);
  std::string text =
      "[PROJECT]\nFilename = " + (project / "main.pb").string() +
      "\nName = R\n[PROJECT_FORMAT]\nExportHTML = 1\n[EXPORT_HTML]\nPathOutput = " + out +
      "site\nHome = " + (project / "README.md").string() + "\n";
  if (!sourceUrl.empty()) text += "SourceURL = " + sourceUrl + "\n";
  RepositoryRun run;
  run.exitCode = testutil::RunInProcess(temp, text).exitCode;
  run.site = temp.path() / "out" / "site";
  return run;
}

// "{path}" is the file's path below the main file's folder, each segment
// escaped, "{line}" its line; without the key no page says it.
TEST(Site, DeclarationsLinkTheirLineInTheRepositoryWhenTheProjectNamesIt) {
  testutil::TempDir with;
  const RepositoryRun run =
      RunRepositoryProject(with, "https://example.org/o/r/blob/v1.0/{path}#L{line}");
  ASSERT_EQ(run.exitCode, 0);
  const std::string one = testutil::ReadFile((run.site / "procedures" / "One.html").string());
  const std::string two = testutil::ReadFile((run.site / "procedures" / "Two.html").string());
  EXPECT_NE(one.find("(<a href=\"https://example.org/o/r/blob/v1.0/main.pb#L2\">in the "
                     "repository</a>)"),
            std::string::npos)
      << one;
  EXPECT_NE(two.find("href=\"https://example.org/o/r/blob/v1.0/sub%20dir/x%20y.pbi#L1\""),
            std::string::npos)
      << two;

  testutil::TempDir without;
  const RepositoryRun plain = RunRepositoryProject(without, "");
  ASSERT_EQ(plain.exitCode, 0);
  for (const auto& entry : fs::recursive_directory_iterator(plain.site)) {
    if (entry.path().extension() != ".html") continue;
    EXPECT_EQ(ReadPath(entry.path()).find("repository"), std::string::npos) << entry.path();
  }
}

// An image inside the project's folder is copied and shown; one above it,
// at an absolute path, behind a link leading out or missing stays a link.
TEST(Site, HomeImagesInsideTheProjectAreCopiedAndShown) {
  testutil::TempDir temp;
  const RepositoryRun run = RunRepositoryProject(temp, "");
  ASSERT_EQ(run.exitCode, 0);
  EXPECT_EQ(testutil::ReadFile((run.site / "images" / "img_logo.png").string()), "PNG inside");
  std::vector<std::string> copied;
  for (const auto& entry : fs::recursive_directory_iterator(run.site / "images")) {
    if (!entry.is_regular_file()) continue;
    const std::u8string relative = entry.path().lexically_relative(run.site).generic_u8string();
    copied.emplace_back(relative.begin(), relative.end());
  }
  EXPECT_EQ(copied, (std::vector<std::string>{"images/img_logo.png"}));
  const std::string home = testutil::ReadFile((run.site / "index.html").string());
  EXPECT_NE(home.find("<img src=\"images/img_logo.png\" alt=\"in\" />"), std::string::npos) << home;
  EXPECT_NE(home.find("<a href=\"../outside.png\">up</a>"), std::string::npos) << home;
  EXPECT_NE(home.find("<a href=\"img/leak.png\">leak</a>"), std::string::npos) << home;
  EXPECT_NE(home.find("<a href=\"img/none.png\">gone</a>"), std::string::npos) << home;
  EXPECT_EQ(home.find("<img src=\"" + Utf8(temp.path())), std::string::npos);
}

}  // namespace
}  // namespace scrivel
