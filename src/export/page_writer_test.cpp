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
  TempDir dir;
  TestLog log(dir);
  platform::OutputDirectory root;
  ASSERT_TRUE(root.Open(dir.str()));
  PageWriter writer(root, log.log);
  EXPECT_TRUE(writer.MakeDirectory("Pages"));
  EXPECT_TRUE(writer.MakeDirectory("Pages"));  // already there is as good
  EXPECT_TRUE(writer.Write("Pages" + kSep + "a.html", "A"));
  // A file in the way: the directory cannot be made, and each page meant for
  // it fails at once and is logged, as a page that cannot be created is.
  std::ofstream(dir.path() / "Blocked") << "x";
  EXPECT_FALSE(writer.MakeDirectory("Blocked"));
  EXPECT_FALSE(writer.Write("Blocked" + kSep + "b.html", "B"));
  EXPECT_TRUE(writer.Write("top.html", "T"));

  const WriteReport report = writer.TakeReport();
  EXPECT_EQ(report.written, (std::vector<std::string>{"Pages" + kSep + "a.html", "top.html"}));
  EXPECT_EQ(report.failed, 1u);
  EXPECT_FALSE(report.Ok());
  EXPECT_EQ(log.Logged(), (std::vector<std::string>{"ERROR : <" + dir.str() + "Blocked" + kSep +
                                                    "b.html> could not be written"}));
  EXPECT_TRUE(writer.TakeReport().written.empty());  // starts afresh
}

TEST(PageWriter, WritesNothingOnceTheRunIsAskedToStop) {
  TempDir dir;
  TestLog log(dir);
  platform::OutputDirectory root;
  ASSERT_TRUE(root.Open(dir.str()));
  PageWriter writer(root, log.log);
  EXPECT_TRUE(writer.Write("first.html", "1"));
  platform::SetInterruptionForTesting(15);
  EXPECT_FALSE(writer.Write("second.html", "2"));
  platform::SetInterruptionForTesting(0);
  EXPECT_TRUE(writer.Stopped());
  EXPECT_FALSE(writer.Write("third.html", "3"));  // stopped stays stopped
  const WriteReport report = writer.TakeReport();
  EXPECT_TRUE(report.interrupted);
  EXPECT_EQ(report.failed, 0u);
  EXPECT_EQ(report.written, (std::vector<std::string>{"first.html"}));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "second.html"));
  EXPECT_TRUE(log.Logged().empty());
}

}  // namespace
}  // namespace scrivel
