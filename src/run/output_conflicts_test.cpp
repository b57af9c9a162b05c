/*
 * Checks that outputs are refused when they would land on, or around, a file the run reads or
 * another target's output. Small builders make export targets through the place functions the
 * project file reader uses, and the tests hand these with a list of read files to
 * FindOutputConflict. One test compares whole error lines from a table; the other asks only
 * whether differently spelled paths meet. Both work in a temporary directory, because path
 * comparison depends on the file system.
 */
#include "run/output_conflicts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "run/project_file.h"
#include "test_util.h"

namespace scrivel {
namespace {

using testutil::TempDir;
namespace fs = std::filesystem;
const std::string kSep(1, platform::kPathSeparator);

ExportTarget Chm(const std::string& pathOutput, const std::string& fileOutput = "Doc.chm",
                 bool sitePages = false) {
  ExportTarget target;
  target.Type = kExportCHM;
  target.Output = ChmOutputPlace(pathOutput, fileOutput);
  target.CHM.SitePages = sitePages;
  return target;
}

ExportTarget Json(const std::string& fileOutput) {
  ExportTarget target;
  target.Type = kExportJSON;
  target.Output = FileOutputPlace(fileOutput);
  return target;
}

ExportTarget Sarif(const std::string& path) {
  ExportTarget target;
  target.Type = kExportSARIF;
  target.Output = FileOutputPlace(path);
  return target;
}

// FolderOutputPlace drops final separators, so the expected lines show Site(out) without the one
// that out ends with.
ExportTarget Site(const std::string& pathOutput, const std::string& home = "") {
  ExportTarget target;
  target.Type = kExportHTML;
  target.Output = FolderOutputPlace(pathOutput);
  target.Home = home;
  return target;
}

// An output that named an input replaced it, and two targets in one place
// mixed their files; each case gives the one line that refuses it.
TEST(OutputConflicts, AnOutputThatIsOrHoldsAnInputOrAnotherOutputIsRefused) {
  TempDir temp;
  // Names are appended to root directly, so it has to end with a separator.
  const std::string root = temp.str();
  fs::create_directories(temp.path() / "out");
  fs::create_directories(temp.path() / "src");
  fs::create_directories(temp.path() / "docs");
  for (const char* name : {"p.ini", "src/main.pb", "src/inc.pbi", "docs/README.md"}) {
    testutil::WriteFile(temp / name, "x");
  }
  const std::string out = root + "out" + kSep;
  const std::string main = root + "src" + kSep + "main.pb";
  const std::string inc = root + "src" + kSep + "inc.pbi";
  const std::string home = root + "docs" + kSep + "README.md";
  Model model;
  model.Settings.Filename = main;
  model.IncludePaths = {inc, root + "src" + kSep + "missing.pbi"};
  // Matched to IncludePaths by index: the 0 keeps missing.pbi out of the read files, which is why
  // an output at that very path is expected to pass.
  model.IncludeRead = {1, 0};
  // The order shapes the expected lines, since the first conflict wins: project file, main file,
  // then inc.pbi. A site in src holds both main.pb and inc.pbi, and the line names main.pb.
  const std::vector<ReadFile> base = FilesTheRunReads(root + "p.ini", model);

  struct Case {
    const char* what;
    std::vector<ExportTarget> targets;
    std::string error;  // "" for none
  };
  // Between two outputs at one path, the target listed first is named first: Doc.hhp is registered
  // for the CHM target at index 0, and the clash shows when the JSON document of target 1 is
  // looked up. Paths are expected as the output spells them, "." and ".." included, although the
  // comparison resolves them.
  const std::vector<Case> cases = {
      {"every output apart", {Chm(out), Json(out + "d.json"), Site(out + "site", home)}, ""},
      {"the JSON document names an include file",
       {Json(root + "src" + kSep + "." + kSep + "inc.pbi")},
       "ERROR : <" + root + "src" + kSep + "." + kSep + "inc.pbi> the JSON document is <" + inc +
           ">, an include file, which the run reads"},
      {"an include the parse could not read is no input",
       {Json(root + "src" + kSep + "missing.pbi")},
       ""},
      {"the JSON document names the project file through \"..\"",
       {Json(out + ".." + kSep + "p.ini")},
       "ERROR : <" + out + ".." + kSep + "p.ini> the JSON document is <" + root +
           "p.ini>, the project file, which the run reads"},
      {"the site's folder holds the main file",
       {Site(root + "src")},
       "ERROR : <" + root + "src> the site's folder holds <" + main +
           ">, the main source file, which the run reads"},
      {"the site's folder holds its Home file",
       {Site(root + "docs" + kSep, home)},
       "ERROR : <" + root + "docs> the site's folder holds <" + home +
           ">, the Home file, which the run reads"},
      {"the compiled help file is the main file",
       {Chm(root + "src" + kSep, "main.pb")},
       "ERROR : <" + main + "> the compiled help file is <" + main +
           ">, the main source file, which the run reads"},
      {"the site in the CHM pages' folder",
       {Chm(out), Site(out + "HTML" + kSep + "site")},
       "ERROR : <" + out + "HTML> the CHM pages' folder holds <" + out + "HTML" + kSep +
           "site>, the site's folder"},
      {"the CHM files in the site's folder",
       {Chm(out), Site(out)},
       "ERROR : <" + root + "out> the site's folder holds <" + out +
           "HTML>, the CHM pages' folder"},
      {"the JSON document is the CHM project file",
       {Chm(out), Json(out + "Doc.hhp")},
       "ERROR : <" + out + "Doc.hhp> the CHM project file is <" + out +
           "Doc.hhp>, the JSON document"},
      {"the keyword index only with the site's pages",
       {Chm(out, "Doc.chm", true), Json(out + "Doc_Index.hhk")},
       "ERROR : <" + out + "Doc_Index.hhk> the CHM keyword index is <" + out +
           "Doc_Index.hhk>, the JSON document"},
      {"no keyword index without them", {Chm(out), Json(out + "Doc_Index.hhk")}, ""},
      {"the SARIF file is the main file",
       {Sarif(main)},
       "ERROR : <" + main + "> the SARIF file is <" + main +
           ">, the main source file, which the run reads"},
      {"the SARIF file in the site's folder",
       {Site(out + "site"), Sarif(out + "site" + kSep + "d.sarif")},
       "ERROR : <" + out + "site> the site's folder holds <" + out + "site" + kSep +
           "d.sarif>, the SARIF file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh copy for each case, so one case's Home file does not become an input of the next.
    std::vector<ReadFile> read = base;
    for (const ExportTarget& target : c.targets) {
      // The model's export list is empty when base is built, so Home files are added here; targets
      // without one are skipped, as in FilesTheRunReads.
      if (!target.Home.empty()) read.push_back({target.Home, "the Home file"});
    }
    EXPECT_EQ(FindOutputConflict(c.targets, read), c.error);
  }
}

TEST(OutputConflicts, PathsCompareAsTheFileSystemResolvesThem) {
  TempDir temp;
  fs::create_directories(temp.path() / "real");
  testutil::WriteFile((temp.path() / "real" / "main.pb").string(), "x");
  const std::string root = temp.str();
  const std::string main = root + "real" + kSep + "main.pb";
  const std::vector<ReadFile> read = {{main, "the main source file"}};
  if constexpr (platform::kIsWindows) {
    // File names ignore letter case there.
    EXPECT_NE(FindOutputConflict({Json(root + "REAL" + kSep + "Main.PB")}, read), "");
  } else {
    fs::create_directory_symlink(temp.path() / "real", temp.path() / "link");
    // link resolves to real, so this output is main.pb itself; the site below, given as a folder,
    // holds it.
    EXPECT_NE(FindOutputConflict({Json(root + "link/main.pb")}, read), "");
    EXPECT_NE(FindOutputConflict({Site(root + "link/")}, read), "");
    // Outside Windows the test takes letter case as part of the name, so REAL/main.pb is not
    // real/main.pb.
    EXPECT_EQ(FindOutputConflict({Json(root + "REAL/main.pb")}, read), "");
  }
  // A folder whose name only begins like the other's does not hold it.
  EXPECT_EQ(FindOutputConflict({Site(root + "rea")}, read), "");
  // Holders are cut only at slashes, so the lookup for real/HTMLsite tries real but never
  // real/HTML, the CHM pages' folder. The empty list leaves only the two targets to compare.
  EXPECT_EQ(
      FindOutputConflict({Chm(root + "real" + kSep), Site(root + "real" + kSep + "HTMLsite")}, {}),
      "");
}

}  // namespace
}  // namespace scrivel
