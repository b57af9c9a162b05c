#include "export/page_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "export/export_test_support.h"
#include "platform/platform.h"

namespace scrivel {
namespace {

using testutil::TempDir;
using testutil::TestLog;

const std::string kSep(1, platform::kPathSeparator);

TEST(PageWriter, ReportsWhatItWroteAndWhatFailed) {
  // A writer told not to list its files counts and logs failures the same.
  for (const bool listWritten : {true, false}) {
    TempDir dir;
    TestLog log(dir);
    platform::OutputDirectory root;
    ASSERT_TRUE(root.Open(dir.str()));
    PageWriter writer(root, log.log, listWritten);
    writer.MakeDirectory("Pages");
    writer.MakeDirectory("Pages");  // already there is as good
    writer.Write("Pages" + kSep + "a.html", "A");
    // A file in the way: the directory cannot be made, and each page meant
    // for it fails at once and is logged, as a page that cannot be created is.
    std::ofstream(dir.path() / "Blocked") << "x";
    writer.MakeDirectory("Blocked");
    writer.Write("Blocked" + kSep + "b.html", "B");
    writer.Write("top.html", "T");

    const WriteReport report = writer.TakeReport();
    EXPECT_EQ(report.written,
              listWritten ? (std::vector<std::string>{"Pages" + kSep + "a.html", "top.html"})
                          : std::vector<std::string>{});
    EXPECT_EQ(report.failed, 1u);
    EXPECT_FALSE(report.Ok());
    EXPECT_EQ(log.Logged(), (std::vector<std::string>{"ERROR : <" + dir.str() + "Blocked" + kSep +
                                                      "b.html> could not be written"}));
    EXPECT_EQ(testutil::ReadFile(dir.str() + "Pages" + kSep + "a.html"), "A");
    EXPECT_EQ(testutil::ReadFile(dir.str() + "top.html"), "T");
    EXPECT_TRUE(writer.TakeReport().written.empty());  // starts afresh
  }
}

TEST(PageWriter, WritesNothingOnceTheRunIsAskedToStop) {
  TempDir dir;
  TestLog log(dir);
  platform::OutputDirectory root;
  ASSERT_TRUE(root.Open(dir.str()));
  PageWriter writer(root, log.log);
  writer.Write("first.html", "1");
  platform::SetInterruptionForTesting(15);
  writer.Write("second.html", "2");
  platform::SetInterruptionForTesting(0);
  EXPECT_TRUE(writer.Stopped());
  writer.Write("third.html", "3");  // stopped stays stopped
  const WriteReport report = writer.TakeReport();
  EXPECT_TRUE(report.interrupted);
  EXPECT_EQ(report.failed, 0u);
  EXPECT_EQ(report.written, (std::vector<std::string>{"first.html"}));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "second.html"));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "third.html"));
  EXPECT_TRUE(log.Logged().empty());
}

// A file given in pieces is the file Write writes: the same bytes, replacing
// what stood there, reported and logged as Write's.
TEST(PageWriter, PiecesMakeTheFileWriteMakes) {
  TempDir dir;
  TestLog log(dir);
  platform::OutputDirectory root;
  ASSERT_TRUE(root.Open(dir.str()));
  PageWriter writer(root, log.log);
  writer.MakeDirectory("Pages");
  std::ofstream(dir.path() / "Pages" / "a.html") << "an earlier run's longer page";
  {
    PageWriter::Pieces pieces(writer, "Pages" + kSep + "a.html");
    pieces.Write("<html>");
    pieces.Write(std::string(100000, 'x'));
    pieces.Finish("</html>");
  }
  EXPECT_EQ(testutil::ReadFile((dir.path() / "Pages" / "a.html").string()),
            "<html>" + std::string(100000, 'x') + "</html>");
  {
    // Nothing before Finish: one write, as Write's.
    PageWriter::Pieces pieces(writer, "small.html");
    pieces.Finish("whole");
  }
  EXPECT_EQ(testutil::ReadFile((dir.path() / "small.html").string()), "whole");
  const WriteReport report = writer.TakeReport();
  EXPECT_EQ(report.written, (std::vector<std::string>{"Pages" + kSep + "a.html", "small.html"}));
  EXPECT_TRUE(report.Ok());
  EXPECT_TRUE(log.Logged().empty());
}

// A file that fails part way, or is dropped unfinished, leaves no file; the
// failure is logged once, as a page that cannot be written is; once the run
// is asked to stop, a file not begun is not written and not logged.
TEST(PageWriter, PiecesLeaveAWholeFileOrNone) {
  TempDir dir;
  TestLog log(dir);
  platform::OutputDirectory root;
  ASSERT_TRUE(root.Open(dir.str()));
  PageWriter writer(root, log.log);
  std::ofstream(dir.path() / "failing.html") << "old";
  int writes = 0;
  platform::SetWriteFailureForTesting([&writes](const std::string& path) {
    return path.ends_with("failing.html") && ++writes >= 3;
  });
  {
    PageWriter::Pieces pieces(writer, "failing.html");
    pieces.Write("one");
    pieces.Write("two");
    pieces.Write("three");
    pieces.Write("four");
    pieces.Finish("end");
  }
  platform::SetWriteFailureForTesting(nullptr);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "failing.html"));
  {
    PageWriter::Pieces pieces(writer, "dropped.html");
    pieces.Write("begun");
  }
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "dropped.html"));
  platform::SetInterruptionForTesting(15);
  {
    PageWriter::Pieces pieces(writer, "stopped.html");
    pieces.Write("never");
    pieces.Finish("written");
  }
  platform::SetInterruptionForTesting(0);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "stopped.html"));
  const WriteReport report = writer.TakeReport();
  EXPECT_TRUE(report.written.empty());
  EXPECT_EQ(report.failed, 1u);
  EXPECT_TRUE(report.interrupted);
  EXPECT_EQ(log.Logged(), (std::vector<std::string>{"ERROR : <" + dir.str() +
                                                    "failing.html> could not be written"}));
}

}  // namespace
}  // namespace scrivel
