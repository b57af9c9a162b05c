/*
 * Checks that dispatching a type without an exporter returns kSkipped and leaves both log and
 * output directory empty.
 */
#include "export/export.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "export/export_test_support.h"
#include "test_util.h"

namespace scrivel {
namespace {

using testutil::Exporter;
using testutil::TempDir;

ExportTarget ChmTarget(const std::string& directory) {
  ExportTarget target;
  target.Output = {directory, "", "Manual.chm"};
  return target;
}

TEST(ExportDispatch, OtherTypesDoNothing) {
  for (const std::int32_t type : {4, 22, 23, -1}) {
    // The log gets its own directory, so a log file cannot upset the emptiness check on out.
    TempDir logDir, out;
    Exporter exporter(logDir);
    // The target names a real directory, so only the type can cause the skip.
    EXPECT_EQ(Scrivel_Export(exporter.Context(), type, ChmTarget(out.str())),
              ExportStatus::kSkipped)
        << type;
    EXPECT_TRUE(exporter.Logged().empty()) << type;
    EXPECT_TRUE(std::filesystem::is_empty(out.path())) << type;
  }
}

}  // namespace
}  // namespace scrivel
