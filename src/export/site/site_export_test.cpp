#include "export/site/site_export.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "export/export_test_support.h"
#include "export/site/signature_wrap.h"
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

// A source file and a declaration past the size at which pages go to their
// files in pieces: the pages are whole, every line and every byte of the
// declaration in them, as a page composed at once would hold them.
TEST(SiteExport, PagesPastTheirPieceSizeAreWrittenWhole) {
  TempDir logDir, out;
  Exporter exporter(logDir);
  constexpr int kLines = 40000;
  std::string source;
  for (int i = 0; i < kLines; ++i) source += "x = " + std::to_string(i) + " ; a comment & more\n";
  std::string parameters;
  for (int i = 0; i < 150000; ++i) parameters += (i > 0 ? ", p" : "p") + std::to_string(i);
  source += "Procedure.l Big(" + parameters + ")\nEndProcedure\n";
  testutil::WriteFile(out.str() + "main.pb", source);
  Model& model = exporter.model;
  model.Settings.Filename = out.str() + "main.pb";
  model.Settings.Name = "P";
  ProcedureEntry& entry = model.ProcedureList.emplace_back();
  entry.Name = "Big";
  entry.Declaration = ".l Big(" + parameters + ")";
  entry.FileIndex = -1;
  entry.Line = kLines + 1;
  ExportTarget target;
  target.Type = kExportHTML;
  target.Output = {out.str(), "", "site"};

  ASSERT_EQ(Scrivel_HTML_Export(exporter.Context(), target), ExportStatus::kWritten);

  const std::string nl(platform::kLineEnd);
  const std::string page =
      testutil::ReadFile((out.path() / "site" / "source" / "main.pb.html").string());
  ASSERT_GT(page.size(), std::size_t{1} << 21);
  EXPECT_TRUE(page.starts_with("<!DOCTYPE html>")) << page.substr(0, 100);
  EXPECT_TRUE(page.ends_with("</html>" + nl));
  EXPECT_NE(page.find(std::to_string(kLines + 2) + " lines"), std::string::npos);
  std::size_t shown = 0;
  for (std::size_t at = page.find("class=\"line\""); at != std::string::npos;
       at = page.find("class=\"line\"", at + 1)) {
    ++shown;
  }
  EXPECT_EQ(shown, static_cast<std::size_t>(kLines + 2));
  EXPECT_NE(page.find("a comment &amp; more"), std::string::npos);
  EXPECT_NE(page.find("id=\"L" + std::to_string(kLines + 2) + "\""), std::string::npos);

  const std::string big =
      testutil::ReadFile((out.path() / "site" / "procedures" / "Big.html").string());
  EXPECT_TRUE(big.starts_with("<!DOCTYPE html>"));
  EXPECT_TRUE(big.ends_with("</html>" + nl));
  // One parameter a line, as every long signature is shown.
  const std::string wrapped =
      WrapSignature("Procedure.l Big(" + parameters + ")", platform::kLineEnd);
  EXPECT_NE(big.find(wrapped.substr(wrapped.size() - 4096)), std::string::npos);
  EXPECT_NE(big.find("p149999"), std::string::npos);
}

}  // namespace
}  // namespace scrivel
