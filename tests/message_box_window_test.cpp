// The Linux message box as a real window: a virtual X server, the message box
// tool showing one box, and a key press that closes it. Processes are driven
// through the shell so that this file needs no operating-system header.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/platform.h"
#include "test_util.h"

namespace {

using scrivel::platform::kIsWindows;

constexpr auto kPatience = std::chrono::seconds(20);

std::string Quote(const std::string& text) {
  std::string out = "'";
  for (char c : text) {
    if (c == '\'') {
      out += "'\\''";
    } else {
      out += c;
    }
  }
  return out + "'";
}

int Shell(const std::string& command) { return std::system(command.c_str()); }

bool OnPath(const std::string& program) {
  return Shell("command -v " + Quote(program) + " >/dev/null 2>&1") == 0;
}

std::string Slurp(const std::filesystem::path& path) {
  return scrivel::testutil::ReadFile(path.string());
}

std::string FirstLine(std::string text) {
  const auto end = text.find('\n');
  if (end != std::string::npos) text.erase(end);
  return text;
}

// Polls until done() holds or the patience runs out; returns done()'s last answer.
template <typename Done>
bool WaitFor(Done done) {
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return done();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

class MessageBoxTool : public ::testing::Test {
 protected:
  void SetUp() override {
    // The Windows box is the system's own and would wait for a user.
    if constexpr (kIsWindows) GTEST_SKIP() << "the Windows message box is not driven here";
    ASSERT_FALSE(dir_.empty());
  }

  std::string File(const char* name) const { return (dir_ / name).string(); }

  // Starts the tool in the background with the given environment settings; its
  // exit code lands in "rc", its output in "out" and "err".
  void StartTool(const std::string& environment, const std::string& text) {
    Shell("( " + environment + " ASAN_OPTIONS=detect_leaks=0 " +
          Quote(SCRIVEL_TOOL_message_box_tool) + " " + Quote(text) + " >" + Quote(File("out")) +
          " 2>" + Quote(File("err")) + " & echo $! >" + Quote(File("tool.pid")) +
          "; wait $!; echo $? >" + Quote(File("rc.tmp")) + "; mv " + Quote(File("rc.tmp")) + " " +
          Quote(File("rc")) + " ) >/dev/null 2>&1 &");
  }

  bool ToolEnded() const { return std::filesystem::exists(dir_ / "rc"); }

  void KillTool() {
    if (!ToolEnded() && WaitFor([&] { return !Slurp(dir_ / "tool.pid").empty(); })) {
      Shell("kill " + FirstLine(Slurp(dir_ / "tool.pid")) + " 2>/dev/null");
      WaitFor([&] { return ToolEnded(); });
    }
  }

  scrivel::testutil::TempDir temp_;
  const std::filesystem::path dir_ = temp_.path();
};

using MessageBoxFallback = MessageBoxTool;

TEST_F(MessageBoxFallback, WithoutDisplayWritesToStandardErrorAndReturns) {
  StartTool("unset DISPLAY;", "Source file not found: caf\xE9.pb");
  const bool ended = WaitFor([&] { return ToolEnded(); });
  if (!ended) KillTool();
  ASSERT_TRUE(ended) << "the message box waited without a display";
  EXPECT_EQ(Slurp(dir_ / "rc"), "0\n");
  EXPECT_EQ(Slurp(dir_ / "out"), "closed\n");
  EXPECT_EQ(Slurp(dir_ / "err"), "Scrivel: Source file not found: caf\xE9.pb\n");
}

class MessageBoxWindow : public MessageBoxTool {
 protected:
  void SetUp() override {
    MessageBoxTool::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    if (!scrivel::platform::HasGraphicalMessageBox()) GTEST_SKIP() << "built without GTK 2";
    if (!OnPath("Xvfb") || !OnPath("xdotool")) GTEST_SKIP() << "Xvfb or xdotool missing";
    // The server picks a free display itself and reports its number when ready.
    Shell("Xvfb -displayfd 3 -nolisten tcp -screen 0 800x600x24 3>" + Quote(File("display")) +
          " >" + Quote(File("xvfb.log")) + " 2>&1 & echo $! >" + Quote(File("xvfb.pid")));
    xvfbPid_ = FirstLine(Slurp(dir_ / "xvfb.pid"));
    ASSERT_TRUE(WaitFor([&] { return Slurp(dir_ / "display").find('\n') != std::string::npos; }))
        << Slurp(dir_ / "xvfb.log");
    display_ = "DISPLAY=:" + FirstLine(Slurp(dir_ / "display"));
  }

  void TearDown() override {
    if (!display_.empty()) KillTool();
    if (!xvfbPid_.empty()) Shell("kill " + xvfbPid_ + " 2>/dev/null");
    MessageBoxTool::TearDown();
  }

  // Runs xdotool on our display; its standard output, or "" when it failed.
  std::string Xdotool(const std::string& arguments) {
    if (Shell(display_ + " xdotool " + arguments + " >" + Quote(File("xdotool.out")) +
              " 2>/dev/null") != 0) {
      return "";
    }
    return Slurp(dir_ / "xdotool.out");
  }

  std::string xvfbPid_;
  std::string display_;
};

TEST_F(MessageBoxWindow, WaitsUntilClosedWithReturn) {
  // A Latin-9 text with bytes that a format or a UTF-8 reader would trip on.
  std::string window;
  // On a loaded machine the new server may turn a first client away; a tool
  // that found no display then says so on standard error and ends, and is
  // started once more.
  for (int attempt = 0; attempt < 2 && window.empty(); ++attempt) {
    if (attempt > 0) {
      if (!ToolEnded() || Slurp(dir_ / "err").rfind("Scrivel: ", 0) != 0) break;
      std::filesystem::remove(dir_ / "rc");
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    StartTool(display_, "Pattern error at 3: caf\xE9 \xA4 100% %s %n");
    ASSERT_TRUE(WaitFor([&] {
      window = Xdotool("search --name '^Scrivel$'");
      return !window.empty() || ToolEnded();
    }));
  }
  ASSERT_FALSE(window.empty()) << "no window titled Scrivel; tool said: " << Slurp(dir_ / "err");
  window = FirstLine(window);
  EXPECT_FALSE(ToolEnded()) << "the call returned while its window was open";

  // Centred on the 800x600 screen.
  const std::string geometry = Xdotool("getwindowgeometry --shell " + window);
  int x = -1, y = -1, width = 0, height = 0;
  std::istringstream lines(geometry);
  for (std::string line; std::getline(lines, line);) {
    const auto equals = line.find('=');
    if (equals == std::string::npos) continue;
    const std::string key = line.substr(0, equals);
    const int value = std::atoi(line.c_str() + equals + 1);
    if (key == "X") x = value;
    if (key == "Y") y = value;
    if (key == "WIDTH") width = value;
    if (key == "HEIGHT") height = value;
  }
  EXPECT_NEAR(x + width / 2, 400, 2) << geometry;
  EXPECT_NEAR(y + height / 2, 300, 2) << geometry;

  Xdotool("key --window " + window + " Return");
  ASSERT_TRUE(WaitFor([&] { return ToolEnded(); })) << "the box stayed open after Return";
  EXPECT_EQ(Slurp(dir_ / "rc"), "0\n");
  EXPECT_EQ(Slurp(dir_ / "out"), "closed\n");
  // The window is gone, not merely unresponsive.
  EXPECT_EQ(Xdotool("search --name '^Scrivel$'"), "");
}

}  // namespace
