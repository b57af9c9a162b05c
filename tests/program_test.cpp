// Runs the real program. These tests share its fixed log path, so their
// suite names start with "Program" and CTest never runs two at once (run as
// root, each test process has its own /tmp: see private_tmp.cpp).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "test_util.h"

namespace scrivel {
namespace {

std::string LogPath() {
  return platform::TempDirectory() + "Scrivel" + platform::kPathSeparator + "LogFile.log";
}

int RunProgram(const std::string& arguments) {
  const std::string command = std::string("\"") + SCRIVEL_PROGRAM + "\"" + arguments;
  return std::system(command.c_str());
}

TEST(ProgramRun, NoParameterFailsAndLogsWhy) {
  testutil::WriteFile(LogPath(), "old line\n");
  EXPECT_NE(RunProgram(""), 0);
  const std::vector<std::string> log =
      testutil::LogContents(testutil::ReadFile(LogPath()), std::string(platform::kLineEnd));
  EXPECT_EQ(log, (std::vector<std::string>{"Initialisation Completed...",
                                           "ERROR : <> has a filesize equal to 0"}));
}

}  // namespace
}  // namespace scrivel
