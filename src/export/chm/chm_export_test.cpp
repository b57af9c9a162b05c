/*
 * Runs the CHM target in temporary directories and checks the returned status, the logged lines
 * and the files left on disk. ChmTarget builds the target and StageLines the exact log expected
 * from a full run with the described pages. The cases cover a full run, an HTML directory that
 * cannot be made, a path prefix without a separator, and site pages with one source file gone.
 */
#include "export/chm/chm_export.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "export/export_test_support.h"
#include "platform/platform.h"
#include "test_util.h"

namespace scrivel {
namespace {

using testutil::Exporter;
using testutil::TempDir;
using testutil::WriteFile;
constexpr char kSep = platform::kPathSeparator;

// directory ends with the separator; prefix is what a PathOutput written
// without one holds after its last.
ExportTarget ChmTarget(const std::string& directory, const std::string& prefix = "") {
  ExportTarget target;
  target.Output = {directory, prefix, "Manual.chm"};
  return target;
}

std::vector<std::string> StageLines(const std::string& htmlDirectory, bool withHtmlStage) {
  std::vector<std::string> lines = {">> Create Directory (" + htmlDirectory + ")"};
  if (withHtmlStage) lines.push_back(">> Scrivel_CHM_GenerateHTML");
  // These stages log their names whatever the stage before them returned, so a run that gets past
  // the HTML directory and is not stopped shows all three in this order.
  for (const char* line :
       {">> Scrivel_CHM_GenerateHHP", ">> Scrivel_CHM_GenerateHHC", ">> Scrivel_CHM_CompileCHM"}) {
    lines.push_back(line);
  }
  // The compiler setting is empty: on Windows that starts nothing and logs nothing.
  if (!platform::kIsWindows)
    lines.push_back(">>> No CHM Compiler existing on this operating system");
  return lines;
}

TEST(ChmExport, RunsItsStagesInOrder) {
  TempDir logDir, out;
  Exporter exporter(logDir);
  // The status covers the pages, the project file and the contents file. The compiler run returns
  // nothing, so kWritten is expected here although no compiler is set.
  EXPECT_EQ(Scrivel_CHM_Export(exporter.Context(), ChmTarget(out.str())), ExportStatus::kWritten);

  const std::string html = out.str() + "HTML" + kSep;
  EXPECT_EQ(exporter.Logged(), StageLines(html, true));
  // FileSize gives -2 for a directory and -1 where nothing exists, so this also tells the
  // directory from a plain file.
  EXPECT_EQ(platform::FileSize(html), -2);
  EXPECT_GT(platform::FileSize(out / "Manual.hhp"), 0);
  EXPECT_GT(platform::FileSize(out / "Manual_TOC.hhc"), 0);
}

// Without an HTML directory the earlier project and contents files stay:
// new ones would list no pages.
TEST(ChmExport, HtmlDirectoryThatCannotBeMadeIsSaidAndEndsTheTarget) {
  TempDir logDir, out;
  Exporter exporter(logDir);
  const std::string missing = out.str() + "missing" + kSep;
  // Opening the missing parent already fails, and the export does not create it, which is why the
  // output directory is still empty below.
  EXPECT_EQ(Scrivel_CHM_Export(exporter.Context(), ChmTarget(missing)), ExportStatus::kIncomplete);
  const std::vector<std::string> lines = {
      ">> Create Directory (" + missing + "HTML" + kSep + ")",
      "ERROR : <" + missing + "HTML" + kSep + "> could not be written"};
  EXPECT_EQ(exporter.Logged(), lines);
  EXPECT_TRUE(std::filesystem::is_empty(out.path()));

  // Here the parent opens, but a plain file holds the name HTML, so making the child directory
  // fails. The export returns before the project stage: the earlier Manual.hhp keeps its text and
  // no contents file appears.
  WriteFile(out / "HTML", "in the way");
  WriteFile(out / "Manual.hhp", "earlier project");
  Exporter again(logDir);
  EXPECT_EQ(Scrivel_CHM_Export(again.Context(), ChmTarget(out.str())), ExportStatus::kIncomplete);
  EXPECT_EQ(again.Logged().back(),
            "ERROR : <" + out.str() + "HTML" + kSep + "> could not be written");
  EXPECT_EQ(testutil::ReadFile(out / "Manual.hhp"), "earlier project");
  EXPECT_EQ(platform::FileSize(out / "Manual_TOC.hhc"), -1);
}

TEST(ChmExport, OutputDirectoryWithoutFinalSeparatorIsUsedAsGiven) {
  TempDir logDir, out;
  Exporter exporter(logDir);
  const std::string doc = out / "doc";
  // The prefix is joined to each name without a separator: "doc" gives docHTML, docManual.hhp and
  // docManual_TOC.hhc, and nothing named just "doc".
  EXPECT_EQ(Scrivel_CHM_Export(exporter.Context(), ChmTarget(out.str(), "doc")),
            ExportStatus::kWritten);

  EXPECT_EQ(exporter.Logged(), StageLines(doc + "HTML" + kSep, true));
  EXPECT_EQ(platform::FileSize(doc + "HTML"), -2);
  EXPECT_GT(platform::FileSize(doc + "Manual.hhp"), 0);
  EXPECT_GT(platform::FileSize(doc + "Manual_TOC.hhc"), 0);
  EXPECT_EQ(platform::FileSize(doc), -1);
}

// The help file of site pages loses the page of a source file gone since
// the parse, says so and fails; its other pages and files are written.
TEST(ChmExport, SitePagesWithASourceFileGoneSinceTheParse) {
  TempDir logDir, out;
  Exporter exporter(logDir);
  testutil::ParsedWithAFileGoneSince(exporter.model, out.str());
  ExportTarget target = ChmTarget(out.str());
  target.CHM.SitePages = true;

  // One unread source is enough for kIncomplete, even when each page and help file that was
  // attempted got written.
  EXPECT_EQ(Scrivel_CHM_Export(exporter.Context(), target), ExportStatus::kIncomplete);

  const std::vector<std::string> logged = exporter.Logged();
  EXPECT_EQ(std::count(logged.begin(), logged.end(),
                       "ERROR : <" + out.str() + "gone.pbi> could not be read"),
            1);
  const std::string html = out.str() + "HTML" + kSep;
  EXPECT_TRUE(std::filesystem::is_regular_file(html + "source" + kSep + "main.pb.html"));
  EXPECT_TRUE(std::filesystem::is_regular_file(html + "procedures" + kSep + "Two.html"));
  const std::string project = testutil::ReadFile(out / "Manual.hhp");
  EXPECT_NE(project.find("HTML\\source\\main.pb.html"), std::string::npos) << project;
  // The project file lists the pages the writer reports as written, so a page never made cannot
  // show up in it.
  EXPECT_EQ(project.find("gone"), std::string::npos) << project;
  const std::string contents = testutil::ReadFile(out / "Manual_TOC.hhc");
  EXPECT_EQ(contents.find("gone.pbi\">"), std::string::npos) << contents;
}

}  // namespace
}  // namespace scrivel
