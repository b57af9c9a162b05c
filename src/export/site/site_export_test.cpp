#include "export/site/site_export.h"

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
namespace fs = std::filesystem;

// A source file gone between the parse and its page is said as a file that
// cannot be read and fails the target; every other page is written, and no
// page links the one that is missing. A file the parse could not open has
// no page and is not said again.
TEST(SiteExport, SourceFileGoneSinceTheParseIsSaidAndTheRestWritten) {
  TempDir logDir, out;
  Exporter exporter(logDir);
  testutil::ParsedWithAFileGoneSince(exporter.model, out.str());
  ExportTarget target;
  target.Type = kExportHTML;
  target.Output = {out.str(), "", "site"};

  EXPECT_EQ(Scrivel_HTML_Export(exporter.Context(), target), ExportStatus::kIncomplete);

  const std::vector<std::string> logged = exporter.Logged();
  const auto said = [&logged](const std::string& part) {
    return std::count_if(logged.begin(), logged.end(), [&part](const std::string& line) {
      return line.find(part) != std::string::npos;
    });
  };
  EXPECT_EQ(said("ERROR : <" + out.str() + "gone.pbi> could not be read"), 1);
  EXPECT_EQ(said("missing.pbi"), 0);
  EXPECT_EQ(said("ERROR"), 1);
  std::vector<std::string> sources;
  for (const auto& entry : fs::directory_iterator(out.path() / "site" / "source")) {
    sources.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(sources, (std::vector<std::string>{"main.pb.html"}));
  const std::string one =
      testutil::ReadFile((out.path() / "site" / "procedures" / "One.html").string());
  const std::string two =
      testutil::ReadFile((out.path() / "site" / "procedures" / "Two.html").string());
  EXPECT_NE(one.find("main.pb.html#L1\""), std::string::npos) << one;
  EXPECT_NE(two.find("Defined in gone.pbi, line 2"), std::string::npos) << two;
  EXPECT_TRUE(fs::is_regular_file(out.path() / "site" / "index.html"));
}

}  // namespace
}  // namespace scrivel
