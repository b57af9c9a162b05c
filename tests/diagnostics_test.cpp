// Whole runs of the diagnostics fixture (tests/fixtures/diagnostics): each
// diagnostic once with its path, line and column, as standard error shows
// it (expected-stderr.txt; SCRIVEL_UPDATE_GOLDEN=1 rewrites it), the same
// in the log, the JSON document, the site's report page and the SARIF file;
// Warnings choosing them and Strict failing the run on them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "run/run.h"
#include "test_util.h"

namespace scrivel {
namespace {

namespace fs = std::filesystem;

fs::path Fixture() { return fs::path(SCRIVEL_SOURCE_DIR) / "tests" / "fixtures" / "diagnostics"; }

// What one run leaves behind. The two forms of standard error differ only on Windows: errors is
// for comparing with texts written down in advance, written for comparing with the run's other
// outputs.
struct DiagnosticsRun {
  int exitCode = 0;
  std::string errors;
  std::string written;  // standard error as written, before the wine mend below
  std::vector<std::string> log;
};

// Runs projectText from the folder from, with temp/tmp/ as the temporary
// directory.
DiagnosticsRun RunFrom(const testutil::TempDir& temp, const fs::path& from,
                       const std::string& projectText) {
  fs::create_directories(temp.path() / "tmp");
  const std::string project = temp / "project.ini";
  testutil::WriteFile(project, projectText);
  std::ostringstream errors;
  RunContext context;
  context.parameters = {project};
  // The separator at the end is part of the value; the log is later read from Scrivel/LogFile.log
  // below this folder.
  context.tempDirectory = (temp.path() / "tmp").string() + platform::kPathSeparator;
  // Messages are dropped, so the run's text is taken from the errors stream and the log alone.
  context.showMessage = [](const std::string&, const std::string&) {};
  context.errors = &errors;
  // The current directory belongs to the whole process. It is put back right after the run, and
  // tests that use this function must not run at the same time in one process.
  const fs::path before = fs::current_path();
  fs::current_path(from);
  DiagnosticsRun run;
  run.exitCode = Run(context);
  fs::current_path(before);
  run.errors = errors.str();
  run.written = run.errors;
  if constexpr (platform::kIsWindows) {
    // Under wine the current directory reads as a drive's and the fixture's
    // path as a Linux one, so the paths stay whole: given here from the
    // folder run from, with "/" separators.
    const std::string whole = from.string() + platform::kPathSeparator;
    std::istringstream in(run.errors);
    run.errors.clear();
    for (std::string line; std::getline(in, line);) {
      // The search for ":" starts at ".pb", so the colon of a drive such as "C:" is not taken for
      // the end of the path. ".pbi" is found the same way. A line without ".pb" gives npos from
      // both searches and stays as it is.
      const std::size_t end = line.find(':', line.find(".pb"));
      if (end != std::string::npos) {
        std::string path = line.substr(0, end);
        if (path.starts_with(whole)) path.erase(0, whole.size());
        // Backslashes are turned in the path only; those in the message are left alone.
        for (char& c : path) c = c == '\\' ? '/' : c;
        line = path + line.substr(end);
      }
      // getline takes the line end away, so it is put back here.
      run.errors += line + "\n";
    }
  }
  const std::string log =
      testutil::ReadFile((temp.path() / "tmp" / "Scrivel" / "LogFile.log").string());
  run.log = testutil::LogContents(log, std::string(platform::kLineEnd));
  return run;
}

// Runs the fixture from its own folder (so its paths read "src/..."), with
// the project file's [PROJECT] lines given and every output in temp/out/.
DiagnosticsRun RunFixture(const testutil::TempDir& temp, const std::string& projectLines) {
  fs::create_directories(temp.path() / "out");
  const std::string out = (temp.path() / "out").string() + platform::kPathSeparator;
  // projectLines must follow Filename directly, before the next section header, to count as
  // [PROJECT] lines, and each must end with a line end of its own. The JSON document then lies at
  // temp/out/d.json and the site in temp/out/site.
  return RunFrom(temp, Fixture(),
                 "[PROJECT]\nFilename = " + (Fixture() / "src" / "main.pb").string() + "\n" +
                     projectLines +
                     "[PROJECT_FORMAT]\nExportJSON = 1\nExportHTML = 1\n"
                     "[EXPORT_JSON]\nFileOutput = " +
                     out + "d.json\n[EXPORT_HTML]\nPathOutput = " + out + "site\n");
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> WarningLines(const std::string& errors) {
  std::vector<std::string> warnings;
  for (const std::string& line : Lines(errors)) {
    // The colons on both sides keep out other lines, such as "ERROR : 3 warnings and Strict = 1".
    if (line.find(": warning: ") != std::string::npos) warnings.push_back(line);
  }
  return warnings;
}

TEST(DiagnosticsRun, FixtureGivesEachOnceInEveryOutput) {
  testutil::TempDir temp;
  const DiagnosticsRun run = RunFixture(temp, "Warnings = all\n");
  // This stops the test before the block below, so a failed run does not overwrite the expected
  // file.
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  const fs::path expectedFile = Fixture() / "expected-stderr.txt";
  const char* update = std::getenv("SCRIVEL_UPDATE_GOLDEN");
  // Rewriting needs the value "1" exactly and is left out on Windows, where the paths have been
  // changed above. The skip ends the test, so a rewriting run does not count as a passed
  // comparison.
  if (update != nullptr && std::string(update) == "1" && !platform::kIsWindows) {
    testutil::WriteFile(expectedFile.string(), run.errors);
    GTEST_SKIP() << "rewrote " << expectedFile;
  }
  // Standard error holds the warnings alone, in their order.
  EXPECT_EQ(run.errors, testutil::ReadFile(expectedFile.string()));
  // Taken from the unchanged text, because the log and the JSON document are compared with the
  // paths as the run gave them.
  const std::vector<std::string> expected = WarningLines(run.written);
  // Without this, empty lists on all sides would compare equal and prove nothing.
  ASSERT_FALSE(expected.empty());

  std::vector<std::string> logged;
  for (const std::string& line : run.log) {
    if (line.starts_with("WARNING : ") && line.find(": warning: ") != std::string::npos) {
      // "WARNING : " has 10 characters; what follows them must be the line from standard error.
      logged.push_back(line.substr(10));
    }
  }
  EXPECT_EQ(logged, expected) << "the log's WARNING lines";

  const nlohmann::json json = nlohmann::json::parse(testutil::ReadFile(temp / "out/d.json"));
  std::vector<std::string> listed;
  for (const nlohmann::json& d : json.at("diagnostics")) {
    // Builds the line "path:line:column: warning: text [name]" again from the separate fields, so
    // one comparison of the lists covers each field, the order and the count.
    listed.push_back(d.at("path").get<std::string>() + ":" +
                     std::to_string(d.at("line").get<int>()) + ":" +
                     std::to_string(d.at("column").get<int>()) +
                     ": warning: " + d.at("text").get<std::string>() + " [" +
                     d.at("name").get<std::string>() + "]");
  }
  EXPECT_EQ(listed, expected) << "the JSON document's diagnostics";

  // The report page lists each by file, named as the sources name it,
  // linked to its source line.
  const std::string report = testutil::ReadFile(temp / "out/site/coverage.html");
  EXPECT_NE(report.find("<h3>my parts/lib.pbi</h3>"), std::string::npos);
  // The line number stands both in the link's fragment and in its text. Both are tied to the
  // fixture: moving the constant in main.pb changes them.
  EXPECT_NE(report.find("<a href=\"source/main.pb.html#L33\">line 33</a>, column 14: constant "
                        "#Limit is declared again; first declared at line 30 [duplicate]"),
            std::string::npos)
      << report;
}

// Strict fails a run only on warnings it printed, after every output.
TEST(DiagnosticsRun, StrictFailsTheRunOnPrintedWarningsOnly) {
  struct Case {
    const char* lines;
    int exitCode;
    bool warnings;
  };
  // Strict without a Warnings line prints nothing and so passes, which the fourth case fixes. An
  // empty Warnings value is something else: it chooses all names, as the next test shows.
  const Case cases[] = {
      {"Warnings = all\nStrict = 1\n", 1, true},     {"Warnings = all\n", 0, true},
      {"Warnings = none\nStrict = 1\n", 0, false},   {"Strict = 1\n", 0, false},
      {"Warnings = include\nStrict = 1\n", 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    // A new folder for each case, so the files looked for below cannot come from the case before.
    testutil::TempDir temp;
    const DiagnosticsRun run = RunFixture(temp, c.lines);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.errors;
    const std::vector<std::string> warnings = WarningLines(run.errors);
    EXPECT_EQ(!warnings.empty(), c.warnings) << run.errors;
    // The number in the message must be that of the warnings printed, and the message must appear
    // exactly in the cases that exit with 1.
    const std::string line =
        "ERROR : " + std::to_string(warnings.size()) + " warnings and Strict = 1";
    EXPECT_EQ(run.errors.find(line) != std::string::npos, c.exitCode == 1) << run.errors;
    // Checked in the failing cases too: Strict changes the exit code but does not hold back the
    // outputs.
    EXPECT_TRUE(fs::exists(temp / "out/d.json"));
    EXPECT_TRUE(fs::exists(temp / "out/site/coverage.html"));
  }
}

TEST(DiagnosticsRun, WarningsChoosesTheNamesPrinted) {
  struct Case {
    const char* value;
    std::vector<std::string> names;
  };
  // Names may be separated by commas or blanks. The order given here does not matter, since both
  // lists are sorted before they are compared.
  const Case cases[] = {
      {"include, duplicate", {"include", "duplicate"}},
      {"declare param", {"param", "declare"}},
      {"", {"undocumented", "broken-link", "param", "include", "duplicate", "declare"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    testutil::TempDir temp;
    const DiagnosticsRun run = RunFixture(temp, std::string("Warnings = ") + c.value + "\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    std::vector<std::string> seen;
    for (const std::string& line : WarningLines(run.errors)) {
      // The name stands between the last "[" and the "]" that ends the line, hence the 2 taken
      // off: for "x [param]" the size is 9 and the "[" is at 2, which leaves 5 characters from 3
      // on. Searching from the right passes over brackets in the message.
      const std::string name = line.substr(line.rfind('[') + 1, line.size() - line.rfind('[') - 2);
      if (std::find(seen.begin(), seen.end(), name) == seen.end()) seen.push_back(name);
    }
    std::vector<std::string> want = c.names;
    std::sort(want.begin(), want.end());
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, want) << run.errors;
  }
  testutil::TempDir temp;
  // One unknown name fails the run even though "include" beside it is valid.
  const DiagnosticsRun run = RunFixture(temp, "Warnings = include, typos\n");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.errors.find("[PROJECT] Warnings cannot be read: \"typos\" is no diagnostic name"),
            std::string::npos)
      << run.errors;
  EXPECT_FALSE(fs::exists(temp / "out/d.json")) << "nothing is written";
}

// 100,000 diagnostics come sorted, each once; a name of 1 MiB is cut; a
// path with blanks, ":" and bytes beyond ASCII is written as it is, since an
// editor reads "path:line:column:" from its right end.
TEST(DiagnosticsRun, ManyLongAndOddlyPlaced) {
  if constexpr (platform::kIsWindows) GTEST_SKIP() << "\":\" names no file on Windows";
  testutil::TempDir temp;
  const std::string folder = "odd dir: caf\xC3\xA9";
  fs::create_directories(temp.path() / folder);
  constexpr int kConstants = 100000;
  std::string source = "; Documented.\nProcedure Documented()\nEndProcedure\n";
  for (int i = kConstants; i > 0; --i) source += "#C" + std::to_string(i) + " = 1\n";
  const std::string longName(std::size_t{1} << 20, 'N');
  source += "Procedure " + longName + "()\nEndProcedure\n";
  testutil::WriteFile((temp.path() / folder / "main.pb").string(), source);
  // Run from the temporary folder with a relative Filename, so each printed path begins with the
  // odd folder name itself.
  const DiagnosticsRun run = RunFrom(
      temp, temp.path(), "[PROJECT]\nFilename = " + folder + "/main.pb\nWarnings = undocumented\n");
  ASSERT_EQ(run.exitCode, 0);
  const std::vector<std::string> warnings = WarningLines(run.errors);
  // One for each constant and one for the procedure with the long name.
  ASSERT_EQ(warnings.size(), static_cast<std::size_t>(kConstants) + 1);
  long previous = 0;
  for (const std::string& line : warnings) {
    ASSERT_TRUE(line.starts_with(folder + "/main.pb:")) << line.substr(0, 80);
    // "/main.pb:" has 9 characters, so the number starts right after them, and stol stops at the
    // next ":". Looking for the first ":" would fail, as the folder name contains one.
    const long number = std::stol(line.substr(folder.size() + 9));
    // Strictly greater, so a repeated line fails as well. This works because the source puts at
    // most one undocumented item on a line.
    ASSERT_GT(number, previous) << "sorted by line, each once";
    previous = number;
  }
  const std::string& last = warnings.back();
  // Far below the 1,048,576 characters of the name, with room for the path and the fixed text. The
  // failure messages below are cut to 120 characters so that an uncut name does not flood the
  // output.
  EXPECT_LT(last.size(), 400u);
  EXPECT_NE(last.find(":1: warning: procedure NNN"), std::string::npos) << last.substr(0, 120);
  EXPECT_TRUE(last.ends_with("N... is not documented [undocumented]")) << last.substr(0, 120);
}

TEST(DiagnosticsRun, SarifFileValidatesAndPlacesEachResult) {
  testutil::TempDir temp;
  const std::string sarif = temp / "out/d.sarif";
  // No Warnings line is given: the SARIF file must hold the full set of results without it.
  const DiagnosticsRun run = RunFixture(temp, "SARIF = " + sarif + "\n");
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_TRUE(WarningLines(run.errors).empty()) << "SARIF alone prints nothing";
  const nlohmann::json log = nlohmann::json::parse(testutil::ReadFile(sarif));
  const nlohmann::json& results = log.at("runs").at(0).at("results");
  std::size_t lib = 0;
  for (const nlohmann::json& result : results) {
    const nlohmann::json& location = result.at("locations").at(0).at("physicalLocation");
    const std::string uri = location.at("artifactLocation").at("uri");
    EXPECT_EQ(location.at("artifactLocation").at("uriBaseId"), "SRCROOT");
    // The paths are relative to the fixture's src folder, unlike the "src/..." on standard error,
    // and the blank is percent-encoded as a URI needs.
    EXPECT_TRUE(uri == "main.pb" || uri == "my%20parts/lib.pbi") << uri;
    lib += uri == "my%20parts/lib.pbi" ? 1 : 0;
    // Columns count from 1, so a 0 would mean a position passed on without being converted.
    EXPECT_GE(location.at("region").at("startColumn").get<int>(), 1);
  }
  EXPECT_EQ(lib, 2u) << "the link of several and the include not found";
  // The expected file has one line for each warning, so its line count is the number of results.
  // Adding a diagnostic to the fixture changes both.
  EXPECT_EQ(results.size(),
            Lines(testutil::ReadFile((Fixture() / "expected-stderr.txt").string())).size());

  // Both paths are quoted, since the shell would split them at blanks.
  const std::string command =
      "python3 \"" + (fs::path(SCRIVEL_SOURCE_DIR) / "tests" / "sarif" / "validate.py").string() +
      "\" \"" + sarif + "\"";
  // The checks above have run on Windows by now; only the schema validation is left out there.
  if constexpr (platform::kIsWindows) GTEST_SKIP() << "validated by the Linux build";
  // A POSIX wait status: the exit status in its second byte.
  const int status = std::system(command.c_str());
  // A status of -1 means no child was started, and the low 7 bits hold a signal. Exit status 2
  // arrives as 0x0200 and skips the test; 1 arrives as 0x0100 and fails it below.
  if (status != -1 && (status & 0x7F) == 0 && ((status >> 8) & 0xFF) == 2) {
    GTEST_SKIP() << "python3-jsonschema is not installed";
  }
  EXPECT_EQ(status, 0) << command;
}

}  // namespace
}  // namespace scrivel
