// Runs the whole program in-process on the fixture projects under
// tests/golden/ and compares every output file byte for byte with the
// expected tree of the build. Each tree is stored once: "expected" holds the
// Linux output; the Windows tree is made from it by writing every LF that
// does not follow a CR as CR LF (the line end of text written line by line;
// JSON documents end their lines with LF on both builds and stay as they
// are), then taking each file of "expected-windows-overlay" in place of its
// namesake, for the few files whose bytes differ beyond that rule. With
// SCRIVEL_UPDATE_GOLDEN=1 in the environment the Linux build rewrites
// "expected" and the Windows build the overlay from their output instead
// (scripts/update-golden runs both, in that order); check the new files by
// eye before committing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "run_in_process.h"
#include "test_util.h"

namespace scrivel {
namespace {

namespace fs = std::filesystem;

// Every file below root, by its path relative to root with "/" separators.
std::map<std::string, std::string> ReadTree(const fs::path& root) {
  std::map<std::string, std::string> files;
  if (!fs::exists(root)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.is_regular_file()) {
      files[fs::relative(entry.path(), root).generic_string()] =
          testutil::ReadFile(entry.path().string());
    }
  }
  return files;
}

std::string MainSourcePath(const fs::path& fixture) {
  return (fixture / "src" / "main.pb").string();
}

// The fixture's project file with the main source file and the output
// directory made absolute, so the run does not depend on the current directory,
// and with the given compiler when there is one.
std::string ProjectFile(const fs::path& fixture, const std::string& output,
                        const std::string& compiler = "",
                        const std::string& projectName = "project.ini") {
  const std::string original = testutil::ReadFile((fixture / projectName).string());
  std::string result;
  std::string group;
  // A site folder named below the CHM output directory ("out/site" beside
  // "out/") stays below the test's output directory.
  std::string chmOutput;
  std::size_t start = 0;
  while (start < original.size()) {
    std::size_t end = original.find('\n', start);
    if (end == std::string::npos) end = original.size();
    std::string line = original.substr(start, end - start);
    if (line.starts_with("[")) group = line;
    if (line.starts_with("Filename = ")) {
      line = "Filename = " + MainSourcePath(fixture);
    } else if (line.starts_with("PathOutput = ") && group == "[EXPORT_HTML]") {
      std::string site = line.substr(13);
      if (!chmOutput.empty() && site.starts_with(chmOutput)) site.erase(0, chmOutput.size());
      line = "PathOutput = " + output + site;
    } else if (line.starts_with("PathOutput = ")) {
      chmOutput = line.substr(13);
      line = "PathOutput = " + output;
    } else if (line.starts_with("Home = ")) {
      line = "Home = " + (fixture / line.substr(7)).string();
    } else if (line.starts_with("FileOutput = ") && group == "[EXPORT_JSON]") {
      line = "FileOutput = " + output + line.substr(13);
    } else if (line.starts_with("CHMCompiler =") && !compiler.empty()) {
      line = "CHMCompiler = " + compiler;
    }
    result += line + "\n";
    start = end + 1;
  }
  return result;
}

fs::path FixtureRoot(const std::string& name) {
  return fs::path(SCRIVEL_SOURCE_DIR) / "tests" / "golden" / name;
}

fs::path LinuxRoot(const fs::path& fixture) { return fixture / "expected"; }

fs::path OverlayRoot(const fs::path& fixture) { return fixture / "expected-windows-overlay"; }

// The text with every LF that does not follow a CR written as CR LF.
std::string WithWindowsLineEnds(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
    out += text[i];
  }
  return out;
}

// The Windows tree as the Linux one makes it, before the overlay.
std::map<std::string, std::string> DerivedWindowsTree(const fs::path& fixture) {
  std::map<std::string, std::string> tree = ReadTree(LinuxRoot(fixture));
  for (auto& [path, contents] : tree) {
    if (!path.ends_with(".json")) contents = WithWindowsLineEnds(contents);
  }
  return tree;
}

// The expected output of this build.
std::map<std::string, std::string> ExpectedTree(const fs::path& fixture) {
  if constexpr (!platform::kIsWindows) return ReadTree(LinuxRoot(fixture));
  std::map<std::string, std::string> tree = DerivedWindowsTree(fixture);
  for (auto& [path, contents] : ReadTree(OverlayRoot(fixture))) tree[path] = std::move(contents);
  return tree;
}

// Writes the build's expected files of a fixture from its output: the Linux
// tree whole, the Windows overlay with only the files that the line-end rule
// does not give. A file of the Linux tree that the Windows run lacks cannot
// be said by an overlay, so it fails.
void RewriteExpected(const fs::path& fixture, const fs::path& out,
                     const std::map<std::string, std::string>& actual) {
  if constexpr (!platform::kIsWindows) {
    fs::remove_all(LinuxRoot(fixture));
    fs::copy(out, LinuxRoot(fixture), fs::copy_options::recursive);
    return;
  }
  const std::map<std::string, std::string> derived = DerivedWindowsTree(fixture);
  ASSERT_FALSE(derived.empty()) << "no Linux tree in " << LinuxRoot(fixture);
  for (const auto& [path, contents] : derived) {
    if (!actual.count(path)) ADD_FAILURE() << "the Windows run wrote no " << path;
  }
  fs::remove_all(OverlayRoot(fixture));
  for (const auto& [path, contents] : actual) {
    const auto found = derived.find(path);
    if (found != derived.end() && found->second == contents) continue;
    const fs::path target = OverlayRoot(fixture) / fs::path(path);
    fs::create_directories(target.parent_path());
    testutil::WriteFile(target.string(), contents);
  }
}

// Every expected file is there with the same bytes, and nothing else is.
void ExpectTree(const std::map<std::string, std::string>& actual, const fs::path& fixture) {
  const std::map<std::string, std::string> expected = ExpectedTree(fixture);
  ASSERT_FALSE(expected.empty()) << "no expected files in " << LinuxRoot(fixture);
  for (const auto& [path, contents] : expected) {
    const auto found = actual.find(path);
    if (found == actual.end()) {
      ADD_FAILURE() << "missing output file " << path;
    } else {
      EXPECT_EQ(found->second, contents) << path;
    }
  }
  for (const auto& [path, contents] : actual) {
    EXPECT_TRUE(expected.count(path)) << "unexpected output file " << path;
  }
}

// Runs the program in-process on a project and returns its output directory.
fs::path RunProject(const testutil::TempDir& temp, const fs::path& fixture,
                    const std::string& projectName = "project.ini") {
  const std::string output = testutil::OutputDirectory(temp);
  // Paths of diagnostics are relative to the current directory where they
  // lie in it: from temp, every path of the fixture is absolute.
  const fs::path before = fs::current_path();
  fs::current_path(temp.path());
  const testutil::InProcessRun run =
      testutil::RunInProcess(temp, ProjectFile(fixture, output, "", projectName));
  fs::current_path(before);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(run.messages.empty()) << run.messages.front();
  return temp.path() / "out";
}

// The JSON documents of out with the paths below the fixture, which the test
// made absolute (the main source file) or the parse found there (the files
// read), given back relative to the fixture, as its project file writes
// the main source file.
void RelativeMainPathInJson(const fs::path& fixture, const fs::path& out) {
  const auto escaped = [](const std::string& path) {
    std::string json;
    for (const char c : path) {
      if (c == '\\' || c == '"') json += '\\';
      json += c;
    }
    return json;
  };
  const std::pair<std::string, std::string> replaced[] = {
      {escaped(MainSourcePath(fixture)), "src/main.pb"},
      {escaped(fixture.string() + platform::kPathSeparator), ""},
  };
  for (const auto& entry : fs::recursive_directory_iterator(out)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
    std::string text = testutil::ReadFile(entry.path().string());
    for (const auto& [absolute, relative] : replaced) {
      for (std::size_t at = text.find(absolute); at != std::string::npos;
           at = text.find(absolute, at + relative.size())) {
        text.replace(at, absolute.size(), relative);
      }
    }
    testutil::WriteFile(entry.path().string(), text);
  }
}

// The run's log lines (contents only), with temp's path as "<temp>".
std::vector<std::string> RunLog(const testutil::TempDir& temp) {
  std::vector<std::string> lines = testutil::LogContents(
      testutil::ReadFile((temp.path() / "tmp" / "Scrivel" / "LogFile.log").string()),
      std::string(platform::kLineEnd));
  for (std::string& line : lines) {
    for (std::size_t at = line.find(temp.str()); at != std::string::npos;
         at = line.find(temp.str(), at)) {
      line.replace(at, temp.str().size(), "<temp>");
    }
  }
  return lines;
}

// Page writers run with one thread and with several: the trees and the logs
// are the same.
constexpr int kThreadCounts[] = {1, 4};

// The day the site's footer shows, fixed as a reproducible build fixes it.
void FixTheRunDate() {
#if defined(_WIN32)
  _putenv_s("SOURCE_DATE_EPOCH", "1700000000");
#else
  setenv("SOURCE_DATE_EPOCH", "1700000000", 1);
#endif
}

void CheckFixture(const std::string& name) {
  FixTheRunDate();
  const fs::path fixture = FixtureRoot(name);
  std::vector<std::string> firstLog;
  for (const int threads : kThreadCounts) {
    SCOPED_TRACE(std::to_string(threads) + " threads");
    platform::SetWorkerThreadsForTesting(threads);
    testutil::TempDir temp;
    const fs::path out = RunProject(temp, fixture);
    platform::SetWorkerThreadsForTesting(0);
    RelativeMainPathInJson(fixture, out);
    const std::map<std::string, std::string> actual = ReadTree(out);
    const char* update = std::getenv("SCRIVEL_UPDATE_GOLDEN");
    if (update != nullptr && std::string(update) == "1") {
      RewriteExpected(fixture, out, actual);
      if (::testing::Test::HasFailure()) return;
      GTEST_SKIP() << "rewrote the expected files of " << fixture;
    }
    ExpectTree(actual, fixture);
    const std::vector<std::string> log = RunLog(temp);
    if (firstLog.empty()) {
      firstLog = log;
    } else {
      EXPECT_EQ(log, firstLog);
    }
  }
}

// Every quoted value after marker in text.
std::vector<std::string> QuotedAfter(const std::string& text, const std::string& marker) {
  std::vector<std::string> values;
  for (std::size_t at = text.find(marker); at != std::string::npos;
       at = text.find(marker, at + 1)) {
    const std::size_t begin = at + marker.size();
    const std::size_t end = text.find('"', begin);
    if (end == std::string::npos) break;
    values.push_back(text.substr(begin, end - begin));
  }
  return values;
}

// A path written with "\" (CHM files) or "/" (links) below base.
fs::path Below(const fs::path& base, const std::string& relative) {
  fs::path path = base;
  std::size_t start = 0;
  while (start <= relative.size()) {
    std::size_t end = relative.find_first_of("/\\", start);
    if (end == std::string::npos) end = relative.size();
    path /= relative.substr(start, end - start);
    start = end + 1;
  }
  return path.lexically_normal();
}

// Every link of every page, every contents entry and every project-file entry
// names a file of the HTML tree.
void ExpectNoDeadLink(const fs::path& out, const std::string& stem) {
  const fs::path html = (out / "HTML").lexically_normal();
  const auto expectFile = [&html](const fs::path& target, const std::string& from) {
    EXPECT_TRUE(fs::is_regular_file(target)) << from << " names " << target;
    const std::string inside = fs::relative(target, html).generic_string();
    EXPECT_FALSE(inside.starts_with("..")) << from << " leaves the tree: " << target;
  };
  std::size_t pages = 0;
  for (const auto& entry : fs::recursive_directory_iterator(html)) {
    if (!entry.is_regular_file()) continue;
    ++pages;
    const std::string page = testutil::ReadFile(entry.path().string());
    for (std::string link : QuotedAfter(page, "href=\"")) {
      if (link.starts_with("#")) continue;    // within the page
      link = link.substr(0, link.find('#'));  // a line of a source page
      expectFile(Below(entry.path().parent_path(), link), entry.path().string());
    }
  }
  EXPECT_GT(pages, 9u);
  const std::string contents = testutil::ReadFile((out / (stem + "_TOC.hhc")).string());
  for (const std::string& local : QuotedAfter(contents, "value=\"HTML\\")) {
    expectFile(Below(html, local), "contents entry");
  }
  const std::string project = testutil::ReadFile((out / (stem + ".hhp")).string());
  const std::size_t files = project.find("[FILES]");
  ASSERT_NE(files, std::string::npos);
  std::size_t listed = 0;
  for (const std::string& line : testutil::LogContents(project.substr(files), "\n")) {
    std::string entry = line;
    if (!entry.empty() && entry.back() == '\r') entry.pop_back();
    if (!entry.starts_with("HTML\\")) continue;
    ++listed;
    expectFile(Below(html, entry.substr(5)), "project file entry");
  }
  EXPECT_EQ(listed, pages);
}

TEST(GoldenOutput, ShapesProjectGivesTheExpectedTree) { CheckFixture("shapes"); }

TEST(GoldenOutput, ModulesProjectGivesTheExpectedTree) { CheckFixture("modules"); }

TEST(GoldenOutput, JsonProjectGivesTheExpectedDocument) { CheckFixture("json"); }

TEST(GoldenOutput, SiteProjectGivesTheExpectedSite) { CheckFixture("site"); }
// To-dos, notes and deprecations labelled on their pages and listed on pages of their own.
TEST(GoldenOutput, TagsProjectGivesTheExpectedSite) { CheckFixture("tags"); }
// Modules, comments, continued lines and the kinds only the JSON document holds.
TEST(GoldenOutput, DeclarationsProjectGivesTheExpectedDocument) { CheckFixture("json_modules"); }

// The help file with the site's pages: pages for the viewer, project file
// with window and index, contents by module and kind, keyword index.
TEST(GoldenOutput, HelpWithSitePagesGivesTheExpectedTree) { CheckFixture("chmsite"); }

// An overlay file says what the line-end rule cannot: one that the rule
// already gives would hide a later change of the Linux tree from the Windows
// build. The modules, site, chmsite and tags projects are written alike by
// both builds.
TEST(GoldenOutput, OverlayHoldsOnlyFilesTheLineEndRuleDoesNotGive) {
  for (const char* name :
       {"shapes", "modules", "json", "json_modules", "site", "chmsite", "tags"}) {
    const fs::path fixture = FixtureRoot(name);
    const std::map<std::string, std::string> derived = DerivedWindowsTree(fixture);
    ASSERT_FALSE(derived.empty()) << "no Linux tree in " << LinuxRoot(fixture);
    for (const auto& [path, contents] : ReadTree(OverlayRoot(fixture))) {
      const auto found = derived.find(path);
      EXPECT_TRUE(found == derived.end() || found->second != contents)
          << name << ": the overlay's " << path << " is the Linux file with CR LF line ends";
    }
  }
  EXPECT_FALSE(fs::exists(OverlayRoot(FixtureRoot("modules"))));
  EXPECT_FALSE(fs::exists(OverlayRoot(FixtureRoot("site"))));
  EXPECT_FALSE(fs::exists(OverlayRoot(FixtureRoot("chmsite"))));
  EXPECT_FALSE(fs::exists(OverlayRoot(FixtureRoot("tags"))));
}

// Caught: include pages of entries with a separator were never written,
// declarations of one name shared a page, references named missing pages.
TEST(WholeProject, NoLinkIsDeadAndEachDeclarationHasItsPage) {
  testutil::TempDir temp;
  const fs::path out = RunProject(temp, FixtureRoot("modules"));
  ExpectNoDeadLink(out, "Modules");

  // Each index entry opens the page of its own declaration.
  std::set<std::pair<std::string, std::string>> described;
  std::set<std::string> targets;
  std::size_t entries = 0;
  for (const char* index : {"functions.html", "structures.html"}) {
    const std::string page = testutil::ReadFile((out / "HTML" / index).string());
    for (const std::string& link : QuotedAfter(page, "href=\"")) {
      if (link.starts_with("IncludeFiles/") || link == "index.html") continue;
      ++entries;
      targets.insert(link);
      const std::string target = testutil::ReadFile(Below(out / "HTML", link).string());
      const std::size_t h1 = target.find("<h1>") + 4;
      const std::size_t desc = target.find("<h2>Description</h2><p>") + 23;
      described.emplace(target.substr(h1, target.find("</h1>") - h1),
                        target.substr(desc, target.find("</p>", desc) - desc));
    }
  }
  EXPECT_EQ(targets.size(), entries);
  const std::set<std::pair<std::string, std::string>> expected = {
      {"Init()", "Sets up the bit module"},
      {"Init()", "Sets up the text module"},
      {"Main()", "Entry point: shows the copyright line"},
      {"Reset()", "Clears the editor"},
      {"reset()", "Puts the gadget back to its first state"},
      {"Main", "State of the bit module"},
      {"Main", "State of the text module"},
      {"Panel", "A panel docked at one side"},
  };
  EXPECT_EQ(described, expected);

  const std::string main = testutil::ReadFile((out / "HTML" / "Functions" / "Main.html").string());
  EXPECT_NE(main.find("Text$ = \"&amp;copy 2026 &lt;Modules&gt;\""), std::string::npos);
  EXPECT_NE(main.find("If Len(Text$) &amp; 1"), std::string::npos);
}

// The viewer runs little script: the site's pages for it need none, and
// every keyword opens a page of the tree. The help compiler cannot check the
// anchors of pages in folders: each link to one names its page in an src,
// and its anchor is there, as an id and, for a source line, a name too.
TEST(WholeProject, HelpWithSitePagesHasNoDeadLinkAndNoScript) {
  testutil::TempDir temp;
  const fs::path out = RunProject(temp, FixtureRoot("chmsite"));
  ExpectNoDeadLink(out, "Atlas");
  std::size_t anchors = 0;
  for (const auto& entry : fs::recursive_directory_iterator(out / "HTML")) {
    if (!entry.is_regular_file()) continue;
    EXPECT_NE(entry.path().extension(), ".js") << entry.path();
    const std::string page = testutil::ReadFile(entry.path().string());
    EXPECT_EQ(page.find("<script"), std::string::npos) << entry.path();
    EXPECT_EQ(page.find("id=\"site-search\""), std::string::npos) << entry.path();
    for (std::size_t at = page.find("<a href=\""); at != std::string::npos;
         at = page.find("<a href=\"", at + 1)) {
      const std::string tag = page.substr(at, page.find('>', at) - at);
      const std::string href = QuotedAfter(tag, "href=\"").front();
      const std::size_t hash = href.find('#');
      if (hash == std::string::npos) continue;
      ++anchors;
      const std::string file = href.substr(0, hash);
      const std::string fragment = href.substr(hash + 1);
      const std::vector<std::string> src = QuotedAfter(tag, " src=\"");
      ASSERT_EQ(src.size(), 1u) << entry.path() << ": " << tag;
      const std::string target = file.empty() ? entry.path().filename().string() : file;
      EXPECT_EQ(src[0], target) << entry.path() << ": " << tag;
      const std::string linked =
          testutil::ReadFile(Below(entry.path().parent_path(), target).string());
      EXPECT_NE(linked.find(" id=\"" + fragment + "\""), std::string::npos) << tag;
      if (fragment.starts_with("L")) {
        EXPECT_NE(linked.find("id=\"" + fragment + "\" name=\"" + fragment + "\""),
                  std::string::npos)
            << tag;
      }
    }
  }
  EXPECT_GT(anchors, 10u);
  const std::string index = testutil::ReadFile((out / "Atlas_Index.hhk").string());
  const std::vector<std::string> locals = QuotedAfter(index, "name=\"Local\" value=\"HTML\\");
  EXPECT_FALSE(locals.empty());
  for (const std::string& local : locals) {
    EXPECT_TRUE(fs::is_regular_file(Below(out / "HTML", local))) << local;
  }
}

// The bundled example shows a nested include and a name declared twice.
TEST(WholeProject, TheBundledExampleHasNoDeadLink) {
  testutil::TempDir temp;
  const fs::path out =
      RunProject(temp, fs::path(SCRIVEL_SOURCE_DIR) / "examples" / "demo", "demo.ini");
  ExpectNoDeadLink(out, "Demo");
}

// Pages that cannot be written in the middle of both page writers (the
// CHM target's HTML stage and the site): with any number of threads the run
// logs the same lines in the same order, says the same and writes the same.
TEST(WholeProject, FailedPagesAreLoggedAsOneThreadLogsThem) {
  const fs::path fixture = FixtureRoot("site");
  struct Result {
    int exitCode = -1;
    std::vector<std::string> messages;
    std::vector<std::string> log;
    std::map<std::string, std::string> tree;
  };
  const auto run = [&fixture](int threads) {
    testutil::TempDir temp;
    const std::string out = testutil::OutputDirectory(temp);
    const std::string project = "[PROJECT]\nFilename = " + MainSourcePath(fixture) +
                                "\nName = Atlas\n[PROJECT_FORMAT]\nExportCHM = 1\nExportHTML = 1\n"
                                "[EXPORT_CHM]\nFileOutput = Atlas.chm\nPathOutput = " +
                                out + "\n[EXPORT_HTML]\nPathOutput = " + out + "site\n";
    // Every page whose name has an odd length, scattered through the lists.
    platform::SetWriteFailureForTesting([](const std::string& path) {
      const std::size_t name = path.find_last_of(platform::kPathSeparators);
      return path.ends_with(".html") && (path.size() - name) % 2 == 0;
    });
    platform::SetWorkerThreadsForTesting(threads);
    const testutil::InProcessRun done = testutil::RunInProcess(temp, project);
    platform::SetWorkerThreadsForTesting(0);
    platform::SetWriteFailureForTesting(nullptr);
    Result result{done.exitCode, done.messages, RunLog(temp), ReadTree(temp.path() / "out")};
    for (std::string& message : result.messages) {
      for (std::size_t at = message.find(temp.str()); at != std::string::npos;
           at = message.find(temp.str(), at)) {
        message.replace(at, temp.str().size(), "<temp>");
      }
    }
    return result;
  };
  const Result one = run(1);
  EXPECT_EQ(one.exitCode, 1);
  const auto failed = std::count_if(one.log.begin(), one.log.end(), [](const std::string& line) {
    return line.starts_with("ERROR : <") && line.ends_with(".html> could not be written");
  });
  EXPECT_GT(failed, 10);
  for (const int threads : {2, 3, 8}) {
    const Result many = run(threads);
    EXPECT_EQ(many.exitCode, one.exitCode) << threads;
    EXPECT_EQ(many.messages, one.messages) << threads;
    EXPECT_EQ(many.log, one.log) << threads;
    EXPECT_TRUE(many.tree == one.tree) << threads;
  }
}

#if defined(SCRIVEL_TOOL_chm_stand_in_tool)
constexpr const char* kStandIn = SCRIVEL_TOOL_chm_stand_in_tool;
#else
constexpr const char* kStandIn = nullptr;
#endif

// The real program on the fixture with the stand-in compiler, which copies
// the bytes of the project file it is given to its output: the log then
// shows every non-blank line of that file, and the output directory holds a
// blank so that a split parameter would show as the stand-in's argument list.
// Both the described pages (shapes) and the site's pages (chmsite).
class ProgramWindowsRun : public ::testing::TestWithParam<const char*> {};

TEST_P(ProgramWindowsRun, ProjectRunsTheCompilerOnItsProjectFile) {
  if constexpr (!platform::kIsWindows) {
    GTEST_SKIP() << "only the Windows build runs a compiler";
  }
  ASSERT_NE(kStandIn, nullptr) << "the stand-in compiler is not built";
  // The program started below inherits it.
  FixTheRunDate();
  const fs::path fixture = FixtureRoot(GetParam());
  testutil::TempDir temp;
  const fs::path outDir = temp.path() / "out dir";
  fs::create_directory(outDir);
  const std::string project = temp / "project.ini";
  testutil::WriteFile(project,
                      ProjectFile(fixture, outDir.string() + platform::kPathSeparator, kStandIn));
  const std::string logPath =
      platform::TempDirectory() + "Scrivel" + platform::kPathSeparator + "LogFile.log";
  testutil::WriteFile(logPath, "");

  // The system's command interpreter drops the outer quotes of the line.
  const std::string command = "\"\"" SCRIVEL_PROGRAM "\" \"" + project + "\"\"";
  EXPECT_EQ(std::system(command.c_str()), 0);

  ExpectTree(ReadTree(outDir), fixture);

  const std::string hhp = testutil::ReadFile(
      (outDir / (std::string(GetParam()) == "shapes" ? "Shapes.hhp" : "Atlas.hhp")).string());
  std::vector<std::string> compilerLines;
  for (const std::string& line : testutil::LogContents(hhp, "\r\n")) {
    if (!line.empty()) compilerLines.push_back(">>> " + line);
  }
  ASSERT_FALSE(compilerLines.empty());
  const std::vector<std::string> log =
      testutil::LogContents(testutil::ReadFile(logPath), std::string(platform::kLineEnd));
  const auto stage = std::find(log.begin(), log.end(), ">> Scrivel_CHM_CompileCHM");
  ASSERT_NE(stage, log.end());
  std::vector<std::string> after(stage + 1, log.end());
  // The run's closing separator follows the compiler's lines.
  ASSERT_FALSE(after.empty());
  EXPECT_EQ(after.back(), "=====");
  after.pop_back();
  EXPECT_EQ(after, compilerLines);
}

// The instances' names begin with "Program", so CTest gives them the lock of
// the log file they share.
INSTANTIATE_TEST_SUITE_P(ProgramFixtures, ProgramWindowsRun,
                         ::testing::Values("shapes", "chmsite"));

}  // namespace
}  // namespace scrivel
