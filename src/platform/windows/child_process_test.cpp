// The child program with its standard output on a pipe; only the Windows
// build starts children.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "test_util.h"

namespace scrivel::platform {
namespace {

class ChildProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if constexpr (!kIsWindows) GTEST_SKIP() << "only the Windows build starts children";
    dir_ = temp_.path();
  }

  // Writes each chunk to a file of its own; the stand-in prints them in order,
  // each in a write of its own.
  std::string ChunkArguments(const std::vector<std::string>& chunks) {
    std::string arguments;
    for (std::size_t i = 0; i < chunks.size(); ++i) {
      // The index keeps the files apart and in order: two chunks give chunk0.txt and chunk1.txt.
      const std::string path = (dir_ / ("chunk" + std::to_string(i) + ".txt")).string();
      EXPECT_TRUE(WriteWholeFile(path, chunks[i]));
      // The leading blank parts this argument from the one before; the quotes keep a path with
      // blanks in one piece.
      arguments += " \"" + path + '"';
    }
    return arguments;
  }

  static std::string Tool() { return std::string("\"") + SCRIVEL_TOOL_chm_stand_in_tool + '"'; }

  static std::vector<std::string> ReadAll(ChildProcess& child) {
    std::vector<std::string> lines;
    std::string line;
    while (child.ReadLine(line)) lines.push_back(line);
    // A ReadLine that returns false must also clear its argument, or the last line read would
    // still be here.
    EXPECT_TRUE(line.empty());
    // Waiting comes after the pipe is drained: a child blocked on a full pipe would never end.
    child.Wait();
    return lines;
  }

  testutil::TempDir temp_;
  std::filesystem::path dir_;
};

TEST_F(ChildProcessTest, SplitsOutputAtEveryLineEnd) {
  struct Case {
    const char* note;
    std::vector<std::string> chunks;
    std::vector<std::string> lines;
  };
  // In "one\r\r\ntwo" the first CR ends "one", the CR LF pair ends an empty line, and the end of
  // output closes "two". A CR that ends one write must be remembered, or the LF opening the next
  // would add an empty line.
  const std::vector<Case> cases = {
      {"blank and empty lines are lines", {"Compiling\n\n   \n"}, {"Compiling", "", "   "}},
      {"CR LF", {"one\r\ntwo\r\n"}, {"one", "two"}},
      {"LF alone", {"one\ntwo\n"}, {"one", "two"}},
      {"CR alone", {"one\rtwo\r"}, {"one", "two"}},
      {"CR then CR LF is two ends", {"one\r\r\ntwo"}, {"one", "", "two"}},
      {"LF then CR is two ends", {"one\n\rtwo"}, {"one", "", "two"}},
      {"leading blanks and tabs kept", {"  lead\n\t\t\r\n"}, {"  lead", "\t\t"}},
      {"last line without an end", {"first\nlast"}, {"first", "last"}},
      {"nothing at all", {""}, {}},
      {"one empty line", {"\n"}, {""}},
      {"CR ending one write, LF starting the next", {"one\r", "\ntwo\r", "\n"}, {"one", "two"}},
      {"CR ending one write, text next", {"one\r", "two"}, {"one", "two"}},
      {"CR ending one write, CR LF next", {"one\r", "\r\n"}, {"one", ""}},
      {"a line split over writes", {"on", "e\n", "two"}, {"one", "two"}},
      {"a line longer than one read",
       {std::string(10000, 'x') + "\r\ny"},
       {std::string(10000, 'x'), "y"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    ChildProcess child;
    ASSERT_TRUE(child.Start(Tool() + ChunkArguments(c.chunks)));
    EXPECT_EQ(ReadAll(child), c.lines);
    std::string line = "stale";
    EXPECT_FALSE(child.ReadLine(line)) << "the ended pipe stays ended";
    EXPECT_TRUE(line.empty());
  }
}

TEST_F(ChildProcessTest, PassesTheCommandLineAsGiven) {
  ChildProcess child;
  ASSERT_TRUE(child.Start(Tool() + " plain \"C:\\with blank\\project.hhp\""));
  EXPECT_EQ(ReadAll(child),
            (std::vector<std::string>{"ARGC=2", "plain", "C:\\with blank\\project.hhp"}));
}

TEST_F(ChildProcessTest, StartsInOurCurrentDirectory) {
  // A relative parameter is found only when the child runs where we do.
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(dir_);
  ASSERT_TRUE(WriteWholeFile("relative.txt", "here\n"));
  ChildProcess child;
  // Kept rather than asserted at once: a failed ASSERT_TRUE leaves the test, and the current
  // directory has to be restored first.
  const bool started = child.Start(Tool() + " relative.txt");
  std::filesystem::current_path(previous);
  ASSERT_TRUE(started);
  EXPECT_EQ(ReadAll(child), std::vector<std::string>{"here"});
}

TEST_F(ChildProcessTest, ProgramThatCannotStart) {
  // This file exists but holds only text, so its start fails on the contents, not on a missing
  // path.
  const std::string notAProgram = (dir_ / "not_a_program.exe").string();
  ASSERT_TRUE(WriteWholeFile(notAProgram, "plain text"));
  for (const std::string& commandLine :
       {std::string(), "\"" + (dir_ / "missing.exe").string() + '"', '"' + notAProgram + '"'}) {
    SCOPED_TRACE(commandLine);
    ChildProcess child;
    EXPECT_FALSE(child.Start(commandLine));
    std::string line = "stale";
    EXPECT_FALSE(child.ReadLine(line));
    EXPECT_TRUE(line.empty());
    // Wait has to return even though no child was started.
    child.Wait();
  }
}

}  // namespace
}  // namespace scrivel::platform
