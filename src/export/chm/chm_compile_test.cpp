#include "export/chm/chm_compile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "export/export_test_support.h"
#include "platform/platform.h"
#include "test_util.h"

namespace scrivel {
namespace {

using testutil::TempDir;
using testutil::TestLog;
using testutil::WriteFile;

TEST(ChmCompilerCommandLine, QuotesTheProgramAndAProjectPathWithBlanks) {
  struct Case {
    std::string compiler;
    std::string project;
    std::string commandLine;
  };
  // The third row passes a compiler already in quotes and expects no second pair. The last row has
  // a tab in the project path, which must bring quotes just as a blank does.
  const std::vector<Case> cases = {
      {"C:\\Tools\\hhc.exe", "C:\\doc\\Manual.hhp", "\"C:\\Tools\\hhc.exe\" C:\\doc\\Manual.hhp"},
      {"C:\\Program Files\\hhc.exe", "C:\\doc\\Manual.hhp",
       "\"C:\\Program Files\\hhc.exe\" C:\\doc\\Manual.hhp"},
      {"\"C:\\Program Files\\hhc.exe\"", "C:\\doc\\Manual.hhp",
       "\"C:\\Program Files\\hhc.exe\" C:\\doc\\Manual.hhp"},
      {"hhc.exe", "C:\\my doc\\Manual.hhp", "\"hhc.exe\" \"C:\\my doc\\Manual.hhp\""},
      {"hhc.exe", "C:\\tab\tdoc\\Manual.hhp", "\"hhc.exe\" \"C:\\tab\tdoc\\Manual.hhp\""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CompilerCommandLine(c.compiler, c.project), c.commandLine) << c.compiler;
  }
}

TEST(ChmCompilerOutput, LinesBlankAfterTrimmingSpacesAreDropped) {
  struct Case {
    std::string line;
    bool logged;
  };
  // Tabs count as content here: the filter looks for the first character that is not a space.
  const std::vector<Case> cases = {
      {"Compiling", true}, {"  indented", true}, {"\t\t", true}, {"", false}, {"   ", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsLoggedCompilerLine(c.line), c.logged) << '"' << c.line << '"';
}

TEST(ChmCompilerRun, OnlyWindowsHasACompiler) {
  if constexpr (platform::kIsWindows) {
    GTEST_SKIP() << "Windows runs the compiler";
  }
  TempDir dir;
  // A non-empty file stands at the compiler path, so the expected line can only come from the
  // platform check; the size check would return without logging.
  WriteFile(dir / "hhc", "#!/bin/sh\n");
  TestLog log(dir);
  Scrivel_CHM_CompileCHM(log.log, dir.str(), "Manual.chm", dir / "hhc");
  EXPECT_EQ(log.Logged(),
            std::vector<std::string>{">>> No CHM Compiler existing on this operating system"});
}

#if defined(SCRIVEL_TOOL_chm_stand_in_tool)
constexpr const char* kStandIn = SCRIVEL_TOOL_chm_stand_in_tool;
#else
// Null when the build defines no tool path. The run test must skip then, because passing the
// pointer on builds a std::string, which null does not allow.
constexpr const char* kStandIn = nullptr;
#endif

// The stand-in compiler prints the bytes of the file named by its parameter,
// so the project file itself holds the output to be logged.
TEST(ChmCompilerRun, OutputLinesReachTheLog) {
  if constexpr (!platform::kIsWindows) {
    GTEST_SKIP() << "no compiler runs on this system";
  }
  if (kStandIn == nullptr) {
    GTEST_SKIP() << "the stand-in compiler is not built";
  }
  struct Case {
    std::string output;
    std::vector<std::string> logged;
  };
  // The pair "\r\n", a lone "\n" and a lone "\r" each end a line, so the fourth row gives four
  // entries. Text after the last line end still counts as a line, and leading spaces survive
  // behind the ">>> " prefix.
  const std::vector<Case> cases = {
      {"Compiling\r\n\r\n   \r\n", {">>> Compiling"}},
      {"  leading\r\n", {">>>   leading"}},
      {"\t\t\r\n", {">>> \t\t"}},
      {"a\r\nb\nc\rd\r\n", {">>> a", ">>> b", ">>> c", ">>> d"}},
      {"first\r\nlast without end", {">>> first", ">>> last without end"}},
      {"", {}},
  };
  for (const Case& c : cases) {
    TempDir root;
    // A blank in the project file's path must not split the parameter.
    const std::string out = root.str() + "with blank" + platform::kPathSeparator;
    ASSERT_TRUE(platform::MakeDirectory(out));
    WriteFile(out + "Manual.hhp", c.output);
    TestLog log(root);
    Scrivel_CHM_CompileCHM(log.log, out, "Manual.chm", kStandIn);
    EXPECT_EQ(log.Logged(), c.logged) << c.output;
  }
}

TEST(ChmCompilerRun, UnusableCompilerPaths) {
  if constexpr (!platform::kIsWindows) {
    GTEST_SKIP() << "no compiler runs on this system";
  }
  TempDir dir;
  // With a project file in place, each result depends on the compiler path alone.
  WriteFile(dir / "Manual.hhp", "Compiling\r\n");
  WriteFile(dir / "empty.exe", "");
  WriteFile(dir / "text.exe", "not a program\r\n");
  struct Case {
    std::string compiler;
    std::vector<std::string> logged;
  };
  // The first four rows fail the size check and leave the log empty. The 15 bytes of text.exe pass
  // it, so that row gets as far as Start and its failure is logged.
  const std::vector<Case> cases = {
      {"", {}},
      {dir / "missing.exe", {}},
      {dir / "empty.exe", {}},
      {dir.str(), {}},
      {dir / "text.exe", {">>> No Return of the CHM Compiler"}},
  };
  for (const Case& c : cases) {
    TestLog log(dir);
    Scrivel_CHM_CompileCHM(log.log, dir.str(), "Manual.chm", c.compiler);
    EXPECT_EQ(log.Logged(), c.logged) << c.compiler;
  }
}

}  // namespace
}  // namespace scrivel
