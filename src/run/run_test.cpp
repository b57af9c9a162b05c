/*
 * Runs the whole program in-process on small projects in temporary directories and checks what a
 * user can see: exit code, error text, message boxes, log and output files. RunWith builds the
 * RunContext, calls Run and then reads the log back from the fixed log directory; tests that need
 * another context or log place do this themselves. Expected logs begin with ProjectLines and are
 * extended phase by phase, so they follow the order of steps in Run and RunPhases. Interruption
 * and write failures are simulated through settings of the platform layer that outlive a run, so
 * each test that sets one must reset it.
 */
#include "run/run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "source/patterns.h"
#include "test_util.h"

namespace scrivel {
namespace {

using testutil::LogContents;
using testutil::ReadFile;
using testutil::TempDir;
using testutil::WriteFile;

using namespace std::string_literals;

// The log ends its lines the platform's way, while the project files written here use a plain \n.
const std::string kLineEnd(platform::kLineEnd);

struct RunResult {
  std::vector<std::string> log;  // contents of the log lines
  // The log file as it stands, with the time stamps that the list above leaves out.
  std::string rawLog;
  std::vector<std::string> messages;  // texts of message boxes shown
  std::string errors;
  // Starts at a value that Run does not return, so a result that was not filled in cannot pass for
  // a success.
  int status = -1;  // the exit code
};

// onMessage, when given, is called at each message box after it is noted.
RunResult RunWith(const TempDir& temp, std::vector<std::string> parameters,
                  std::span<const PatternSpec> table = {},
                  const std::function<void()>& onMessage = {}) {
  RunResult result;
  std::ostringstream errors;
  RunContext context;
  context.parameters = std::move(parameters);
  // Run appends "Scrivel" directly to this, so it must end with a separator, as temp.str() does.
  context.tempDirectory = temp.str();
  // The references to result and onMessage stay valid because the context does not outlive this
  // function. An exception thrown by onMessage passes through the parser up to Run.
  context.showMessage = [&result, &onMessage](const std::string& title, const std::string& text) {
    EXPECT_EQ(title, "Scrivel");
    result.messages.push_back(text);
    if (onMessage) onMessage();
  };
  context.errors = &errors;
  // An empty table makes Run compile the program's own patterns.
  context.patternTable = table;
  result.status = Run(context);
  // Read after Run has returned, when the log has been written whole. Only the fixed directory is
  // looked at: a log that went to the user's own directory must be read by the test itself.
  result.rawLog =
      ReadFile(temp / ("Scrivel" + std::string(1, platform::kPathSeparator) + "LogFile.log"));
  result.log = LogContents(result.rawLog, kLineEnd);
  result.errors = errors.str();
  return result;
}

// Project file lines in the log, for a file that sets these values.
std::vector<std::string> ProjectLines(const std::string& filename, const std::string& name,
                                      const std::string& author) {
  // The first line comes from Run, the other four from reading the project file. Name and author
  // have their lines even when they are empty.
  return {"Initialisation Completed...", "Load Prefs", "> Filename : " + filename,
          "> Name : " + name, "> Author : " + author};
}

// Without a parameter the project path is empty, hence the <> in the message. The usage line
// follows because the file itself could not be read. The main source is not complained about as
// well, since RunPhases names it only when the project file had no error.
TEST(RunSequence, NoParameterLogsTheSizeErrorAndTellsTheTerminal) {
  TempDir temp;
  RunResult result = RunWith(temp, {});
  EXPECT_EQ(result.log, (std::vector<std::string>{"Initialisation Completed...",
                                                  "ERROR : <> has a filesize equal to 0"}));
  // "[yyyy.mm.dd hh:ii:ss](Main) - " with digits where the letters are.
  const std::string firstLine = result.rawLog.substr(0, result.rawLog.find(kLineEnd));
  // Each d in the stamp stands for a digit. The stamp takes 21 characters, positions 0 to 20, so
  // the bound below keeps the d in "Completed" a plain letter.
  const std::string shape = "[dddd.dd.dd dd:dd:dd](Main) - Initialisation Completed...";
  // The loop indexes firstLine by the positions of shape, so the lengths must agree first.
  ASSERT_EQ(firstLine.size(), shape.size()) << firstLine;
  for (std::size_t i = 0; i < shape.size(); ++i) {
    if (shape[i] == 'd' && i < 21) {
      EXPECT_TRUE(firstLine[i] >= '0' && firstLine[i] <= '9') << firstLine;
    } else {
      EXPECT_EQ(firstLine[i], shape[i]) << firstLine;
    }
  }
  // The last line is ended too, not only separated from the one before it.
  EXPECT_EQ(result.rawLog.substr(result.rawLog.size() - kLineEnd.size()), kLineEnd);
  EXPECT_EQ(result.errors, "ERROR : <> has a filesize equal to 0\nUsage: scrivel <project file>\n");
  EXPECT_TRUE(result.messages.empty());
  EXPECT_EQ(result.status, 1);
}

TEST(RunSequence, LogDirectoryIsOwnerOnly) {
  if constexpr (platform::kIsWindows) GTEST_SKIP() << "permissions are a POSIX matter";
  TempDir temp;
  RunWith(temp, {});
  // Masking with all leaves the nine read, write and execute bits, so a set-group or sticky bit
  // taken from the parent directory does not disturb the comparison.
  const auto perms = std::filesystem::status(temp / "Scrivel").permissions();
  EXPECT_EQ(perms & std::filesystem::perms::all, std::filesystem::perms::owner_all);
}

TEST(RunSequence, RerunReplacesTheLogWithThisRunsMessages) {
  TempDir temp;
  RunWith(temp, {});
  RunResult second = RunWith(temp, {});
  // One run without a parameter logs two lines; a log that was appended to would hold four.
  EXPECT_EQ(second.log.size(), 2u);
}

TEST(RunSequence, BrokenPatternShowsItsMessageAndWritesNothing) {
  TempDir temp;
  // A copy, because the default table is shared and read-only.
  std::vector<PatternSpec> table(DefaultPatterns().begin(), DefaultPatterns().end());
  // The parenthesis without its partner makes the pattern invalid.
  table.back().text = "(unclosed";  // compiled last, so the other 21 compile first
  RunResult result = RunWith(temp, {"whatever.ini"}, table);
  ASSERT_EQ(result.messages.size(), 1u);
  // The box shows the pattern's own prefix followed by a reason, hence the check below that the
  // text is longer than the prefix.
  const std::string prefix = table.back().failurePrefix;
  EXPECT_EQ(result.messages[0].rfind(prefix, 0), 0u) << result.messages[0];
  EXPECT_GT(result.messages[0].size(), prefix.size());
  // The patterns are compiled before the log directory is opened, so a failure there leaves
  // nothing on disk and the project file is not looked at either.
  EXPECT_FALSE(std::filesystem::exists(temp / "Scrivel"));
  EXPECT_TRUE(result.errors.empty());
  EXPECT_EQ(result.status, 1);
}

// An empty file, a missing one and a directory share one message, as none of them has a size above
// 0. The text says "equal to 0" in all three cases.
TEST(RunSequence, UnreadableProjectFileRows) {
  TempDir temp;
  const std::string empty = temp / "empty.ini";
  WriteFile(empty, "");
  const std::string missing = temp / "missing.ini";
  const std::string directory = temp.str();
  for (const std::string& path : {empty, missing, directory}) {
    RunResult result = RunWith(temp, {path});
    EXPECT_EQ(result.log,
              (std::vector<std::string>{"Initialisation Completed...",
                                        "ERROR : <" + path + "> has a filesize equal to 0"}))
        << path;
    EXPECT_EQ(result.status, 1) << path;
  }
}

TEST(RunSequence, ProjectFileThatCannotBeOpened) {
  TempDir temp;
  std::string path = temp / "locked.ini";
  WriteFile(path, "[PROJECT]\nFilename = x\n");
  // Taking all permissions away does not stop a privileged user, so the next line tries to open
  // the file before relying on it.
  std::filesystem::permissions(path, std::filesystem::perms::none);
  if (std::ifstream(path).is_open()) {
    // A user who reads any file still cannot read a write-only kernel
    // attribute, whose size is above 0; it is only tried, never written.
    path = "/sys/bus/pci/rescan";
    // The substitute must exist, have a size above 0 and refuse to open; otherwise it would take
    // the path of an empty file and the expected message would be wrong.
    if (platform::kIsWindows || platform::FileSize(path) <= 0 || std::ifstream(path).is_open()) {
      GTEST_SKIP() << "this user reads any file";
    }
  }
  RunResult result = RunWith(temp, {path});
  EXPECT_EQ(result.log, (std::vector<std::string>{
                            "Initialisation Completed...",
                            "ERROR : <" + path + "> can't be opened as a preferences file"}));
  EXPECT_NE(result.errors.find("can't be opened"), std::string::npos);
  EXPECT_EQ(result.status, 1);
}

// The project file is valid here, so the log holds all its lines, and it stops there because the
// first separator is written only once the main source proved readable.
TEST(RunSequence, MainSourceFileThatCannotBeParsedEndsTheLogAfterTheProject) {
  TempDir temp;
  WriteFile(temp / "empty.pb", "");
  std::filesystem::create_directory(temp / "dir.pb");
  // temp / "out" is evaluated first and gives a string, to which the separator is then added.
  const std::string out = temp / "out" + std::string(1, platform::kPathSeparator);
  std::filesystem::create_directory(temp / "out");
  for (const std::string& main : {temp / "missing.pb", temp / "empty.pb", temp / "dir.pb"}) {
    const std::string project = temp / "p.ini";
    WriteFile(project, "[PROJECT]\nFilename = " + main +
                           "\n[PROJECT_FORMAT]\nExportCHM = 1\n[EXPORT_CHM]\nPathOutput = " + out +
                           "\nFileOutput = Doc\n");
    RunResult result = RunWith(temp, {project});
    std::vector<std::string> expected = ProjectLines(main, "", "");
    // The CHM lines appear although nothing is exported: they are logged while the project file is
    // read, before the main source is checked.
    expected.push_back("> CHM : FileOutput : " + out + "Doc");
    expected.push_back("> CHM : CHMCompiler : ");
    EXPECT_EQ(result.log, expected) << main;
    // The output directory exists, so an HTML folder in it could only come from an export that
    // should not have begun.
    EXPECT_FALSE(std::filesystem::exists(temp.path() / "out" / "HTML")) << main;
    EXPECT_EQ(result.status, 1) << main;
    EXPECT_EQ(result.errors, "ERROR : <" + main + "> the main source file is missing or empty\n")
        << main;
  }
}

// A run that is interrupted, or runs out of memory, while it parses: both
// come through the message box of a missing include. The run stops before
// the export, says why in its log and on errors, and writes its whole log.
TEST(RunSequence, InterruptedOrOutOfMemoryRunStopsBeforeTheNextPhase) {
  struct Row {
    const char* what;
    // Runs inside the message box, that is, in the middle of ParseSources.
    std::function<void()> duringParse;
    int status;
    std::string line;
  };
  // The interruption only sets a flag: the box returns, and RunPhases sees the flag once
  // ParseSources is done, giving 128 + 15 = 143. The exception leaves the parser at once and is
  // caught in Run, which frees the model and returns 1.
  const std::vector<Row> rows = {
      {"interrupted", [] { platform::SetInterruptionForTesting(15); }, 128 + 15,
       "ERROR : interrupted"},
      {"out of memory", [] { throw std::bad_alloc(); }, 1, "ERROR : out of memory"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Clears the noted signal when the row ends, also when a failed ASSERT leaves the test early;
    // otherwise the following runs would stop as interrupted.
    struct Forget {
      ~Forget() { platform::SetInterruptionForTesting(0); }
    } forget;
    TempDir temp;
    const std::string main = temp / "main.pb";
    // The include names a file that does not exist, which brings up the message box that calls
    // duringParse.
    WriteFile(main, "IncludeFile \"gone.pbi\"\nProcedure One()\nEndProcedure\n");
    const std::string out = temp / "out" + std::string(1, platform::kPathSeparator);
    std::filesystem::create_directory(temp / "out");
    const std::string project = temp / "p.ini";
    WriteFile(project, "[PROJECT]\nFilename = " + main +
                           "\n[PROJECT_FORMAT]\nExportCHM = 1\n[EXPORT_CHM]\nFileOutput = Doc\n"
                           "PathOutput = " +
                           out + "\n");
    // The check of the log's first line below fails if this line survives the run.
    WriteFile(temp / ("Scrivel" + std::string(1, platform::kPathSeparator) + "LogFile.log"),
              "an earlier run's line" + kLineEnd);
    RunResult result = RunWith(temp, {project}, {}, row.duringParse);
    EXPECT_EQ(result.status, row.status);
    ASSERT_FALSE(result.log.empty());
    EXPECT_EQ(result.log.front(), "Initialisation Completed...");
    EXPECT_EQ(result.log.back(), row.line);
    // ExportAll logs this line before anything else, so its absence shows that the export was not
    // entered.
    EXPECT_EQ(std::count(result.log.begin(), result.log.end(), "Export docs"), 0);
    EXPECT_EQ(result.errors, row.line + "\n");
    EXPECT_FALSE(std::filesystem::exists(temp.path() / "out" / "HTML"));
    EXPECT_FALSE(std::filesystem::exists(out + "Doc.hhp"));
  }
}

// RunPhases looks for an interruption only after ReadProjectFile, so the project's lines are still
// logged. Signal 1 gives 128 + 1 = 129, and no separator is logged because parsing was not
// reached.
TEST(RunSequence, RunInterruptedBeforeItBeganReadsOnlyTheProjectFile) {
  struct Forget {
    ~Forget() { platform::SetInterruptionForTesting(0); }
  } forget;
  TempDir temp;
  const std::string main = temp / "main.pb";
  WriteFile(main, "Procedure One()\nEndProcedure\n");
  const std::string project = temp / "p.ini";
  WriteFile(project, "[PROJECT]\nFilename = " + main + "\n");
  platform::SetInterruptionForTesting(1);
  RunResult result = RunWith(temp, {project});
  std::vector<std::string> expected = ProjectLines(main, "", "");
  expected.push_back("ERROR : interrupted");
  EXPECT_EQ(result.log, expected);
  EXPECT_EQ(result.status, 129);
}

// Caught a main source file of mode 000 scanned as an empty one: its empty
// index pages and project file replaced the good ones, with exit code 0.
TEST(RunSequence, MainSourceFileThatCannotBeReadIsTreatedAsAMissingOne) {
  TempDir temp;
  std::string main = temp / "locked.pb";
  WriteFile(main, "Procedure A()\nEndProcedure\n");
  // The file keeps its size, so only the attempt to open it and read one byte tells it from a good
  // source.
  std::filesystem::permissions(main, std::filesystem::perms::none);
  if (std::ifstream(main).is_open()) {
    main = "/sys/bus/pci/rescan";  // as in ProjectFileThatCannotBeOpened
    if (platform::kIsWindows || platform::FileSize(main) <= 0 || std::ifstream(main).is_open()) {
      GTEST_SKIP() << "this user reads any file";
    }
  }
  const std::string out = temp / "out" + std::string(1, platform::kPathSeparator);
  std::filesystem::create_directory(temp / "out");
  // Stands for the result of an earlier good run, which must still be there at the end.
  WriteFile(out + "Doc.hhp", "old project");
  const std::string project = temp / "p.ini";
  WriteFile(project, "[PROJECT]\nFilename = " + main +
                         "\n[PROJECT_FORMAT]\nExportCHM = 1\n[EXPORT_CHM]\nPathOutput = " + out +
                         "\nFileOutput = Doc\n");
  RunResult result = RunWith(temp, {project});
  std::vector<std::string> expected = ProjectLines(main, "", "");
  expected.push_back("> CHM : FileOutput : " + out + "Doc");
  expected.push_back("> CHM : CHMCompiler : ");
  EXPECT_EQ(result.log, expected);
  EXPECT_EQ(result.status, 1);
  // Differs from the text for a missing or empty file, because this file is there and has
  // contents.
  EXPECT_EQ(result.errors, "ERROR : <" + main + "> the main source file cannot be read\n");
  EXPECT_TRUE(result.messages.empty());
  EXPECT_EQ(ReadFile(out + "Doc.hhp"), "old project");
  EXPECT_FALSE(std::filesystem::exists(temp.path() / "out" / "HTML"));
}

// Caught an output directory holding a NUL: the system cut the path at it and
// the export replaced the user's file named by what came before.
// The system reads a path up to its NUL: the CHM target wrote beside the
// user's notes.txt under the name before it.
TEST(RunSequence, OutputPathHoldingANulIsRefusedBeforeAnythingIsRead) {
  TempDir temp;
  const std::string main = temp / "main.pb";
  WriteFile(main, "Procedure.l One()\nEndProcedure\n");
  const std::string notes = temp / "notes.txt";
  WriteFile(notes, "mine");
  const std::string project = temp / "p.ini";
  // The last literal begins with the NUL. Without its s suffix it would add nothing at all, and
  // the project would hold a valid path.
  WriteFile(project, "[PROJECT]\nFilename = " + main + "\n[PROJECT_FORMAT]\nExportCHM = 1\n"s +
                         "[EXPORT_CHM]\nFileOutput = Doc.chm\nPathOutput = "s + notes +
                         "\0/out/\nCHMCompiler = none\n"s);
  RunResult result = RunWith(temp, {project});
  const std::string error =
      "ERROR : <" + project + "> [EXPORT_CHM] PathOutput cannot be read: it holds a NUL byte";
  EXPECT_EQ(result.status, 1);
  // One character more than the error, so that the line break right after it is checked too.
  EXPECT_EQ(result.errors.substr(0, error.size() + 1), error + "\n");
  // The file was read: the usage line would point at the wrong thing.
  EXPECT_EQ(result.errors.find("Usage"), std::string::npos) << result.errors;
  ASSERT_FALSE(result.log.empty());
  EXPECT_EQ(result.log.back(), error);
  // The first separator is logged just before the parse, so none at all means that the sources
  // were not read.
  EXPECT_EQ(std::count(result.log.begin(), result.log.end(), "====="), 0);
  EXPECT_EQ(ReadFile(notes), "mine");
  // These two names are what a prefix of "notes.txt", the path cut at the NUL, would have
  // produced.
  EXPECT_FALSE(std::filesystem::exists(temp / "notes.txtHTML"));
  EXPECT_FALSE(std::filesystem::exists(temp / "notes.txtDoc.hhp"));
}

TEST(RunSequence, CompleteRunLogsItsPhasesInOrder) {
  TempDir temp;
  const std::string main = temp / "main.pb";
  WriteFile(main, "Procedure.l One()\nEndProcedure\n");
  const std::string out = temp / "out" + std::string(1, platform::kPathSeparator);
  std::filesystem::create_directory(temp / "out");
  const std::string project = temp / "p.ini";
  WriteFile(project, "[PROJECT]\nFilename = " + main +
                         "\nName = Demo\nAuthor = Me\n[PROJECT_FORMAT]\nExportCHM = 1\n"
                         "[EXPORT_CHM]\nFileOutput = Doc\nPathOutput = " +
                         out + "\nCHMCompiler =\n");
  RunResult result = RunWith(temp, {project});
  std::vector<std::string> expected = ProjectLines(main, "Demo", "Me");
  // The s suffixes make each element a std::string; a braced list in a range-for needs a single
  // type.
  for (const std::string& line : {"> CHM : FileOutput : " + out + "Doc", "> CHM : CHMCompiler : "s,
                                  "====="s, "Parsing Files"s, "> Parser : " + main, "====="s,
                                  "Export docs"s, "> Export : Type (0) - File (" + out + "Doc)"}) {
    expected.push_back(line);
  }
  // Guards the iterator arithmetic below: begin() + expected.size() must not go past the end of
  // the log.
  ASSERT_GT(result.log.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(result.log.begin(),
                                     result.log.begin() + static_cast<long>(expected.size())),
            expected);
  // The export's own lines follow, then the closing separator.
  EXPECT_EQ(result.log.back(), "=====");
  // One separator before the parse, one between parse and export, and the closing one.
  EXPECT_EQ(std::count(result.log.begin(), result.log.end(), "====="), 3);
  EXPECT_TRUE(result.messages.empty());
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.errors, "");
}

// A plain file stands where the log directory should be. The context has neither an error stream
// nor a message box, so this also checks that a run copes without both while it looks for another
// place for its log.
TEST(RunSequence, LogDirectoryThatCannotBeMadeDoesNotStopTheRun) {
  TempDir temp;
  WriteFile(temp / "Scrivel", "not a directory");
  const std::string main = temp / "main.pb";
  // One byte is enough, since only a size of 0 or below counts as missing or empty.
  WriteFile(main, "x");
  const std::string out = temp / "out" + std::string(1, platform::kPathSeparator);
  std::filesystem::create_directory(temp / "out");
  const std::string project = temp / "p.ini";
  WriteFile(project, "[PROJECT]\nFilename = " + main +
                         "\n[PROJECT_FORMAT]\nExportCHM = 1\n[EXPORT_CHM]\nPathOutput = " + out +
                         "\nFileOutput = Doc\n");
  RunContext context;
  context.parameters = {project};
  context.tempDirectory = temp.str();
  EXPECT_EQ(scrivel::Run(context), 0);
  EXPECT_EQ(ReadFile(temp / "Scrivel"), "not a directory");
  // The export went ahead although the fixed log directory could not be used.
  EXPECT_TRUE(std::filesystem::is_directory(temp.path() / "out" / "HTML"));
}

TEST(RunSequence, LogGrowsLineByLineAfterWhatTheFileHeldBefore) {
  TempDir temp;
  const std::string logPath =
      temp / ("Scrivel" + std::string(1, platform::kPathSeparator) + "LogFile.log");
  // Made in advance with the same owner-only permissions that LogDirectoryIsOwnerOnly expects of a
  // directory made by the run.
  ASSERT_TRUE(platform::MakeDirectory(temp / "Scrivel", /*ownerOnly=*/true));
  WriteFile(logPath, "old line" + kLineEnd);
  const std::string main = temp / "main.pb";
  // The include that cannot be opened shows a message in the middle of the run.
  WriteFile(main, "IncludeFile \"missing.pbi\"\n");
  const std::string project = temp / "p.ini";
  WriteFile(project, "[PROJECT]\nFilename = " + main + "\n");

  std::vector<std::string> duringRun;
  RunContext context;
  context.parameters = {project};
  context.tempDirectory = temp.str();
  // Reads the log file while the run is still going on, so it sees what has been appended up to
  // the failed include.
  context.showMessage = [&](const std::string&, const std::string&) {
    duringRun = LogContents(ReadFile(logPath), kLineEnd);
  };
  // An include that cannot be opened brings up a box but does not fail the run.
  EXPECT_EQ(scrivel::Run(context), 0);
  const std::vector<std::string> final = LogContents(ReadFile(logPath), kLineEnd);

  // "Initialisation Completed...", four project lines, "=====", "Parsing
  // Files", the main file's and the include's parser lines.
  ASSERT_EQ(duringRun.size(), 10u);
  // During the run new lines are added behind the old contents; only the final write replaces the
  // file, which is why the finished log no longer has this line.
  EXPECT_EQ(duringRun[0], "old line");
  ASSERT_GT(final.size(), duringRun.size() - 1);
  // Skips the old line, then compares the nine lines appended so far with the first nine of the
  // finished log: the final write repeats them unchanged.
  EXPECT_EQ(std::vector<std::string>(duringRun.begin() + 1, duringRun.end()),
            std::vector<std::string>(final.begin(), final.begin() + 9));
  EXPECT_EQ(final.front(), "Initialisation Completed...");
  EXPECT_EQ(final.back(), "=====");
}

TEST(RunSequence, ProjectWithoutExportStillParses) {
  TempDir temp;
  const std::string main = temp / "main.pb";
  WriteFile(main, "x");  // one byte is enough to be parsed
  const std::string project = temp / "p.ini";
  WriteFile(project, "[PROJECT]\nFilename = " + main + "\nName = Demo\nAuthor = Me\n");
  // Only the first parameter is used; the second one must change nothing.
  RunResult result = RunWith(temp, {project, "ignored"});
  std::vector<std::string> expected = ProjectLines(main, "Demo", "Me");
  for (const char* line : {"=====", "Parsing Files"}) expected.push_back(line);
  expected.push_back("> Parser : " + main);
  // With no target ExportAll logs its heading and its loop has nothing to do, so the log can be
  // compared whole, and the run counts as written.
  for (const char* line : {"=====", "Export docs", "====="}) expected.push_back(line);
  EXPECT_EQ(result.log, expected);
  EXPECT_TRUE(result.errors.empty());
  EXPECT_EQ(result.status, 0);
}

TEST(RunSequence, ExportEnabledByTheLowestEightBits) {
  struct Case {
    const char* line;
    bool enabled;
  };
  // A target is on when the low eight bits of the number equal 1. So 257 = 256 + 1 and -255, whose
  // low byte is 01, switch it on, as does 4294967553 = 2^32 + 257. 256 leaves 0, 511 and -1 leave
  // 255, and 2 stays 2, so these do not. Reading stops at the first character that is no digit:
  // 1.9 counts as 1, while 0x1, $1 and "- 1" do not give 1.
  const Case cases[] = {{"ExportCHM = 1", true},
                        {"ExportCHM = 257", true},
                        {"exportchm=1 ; on", true},
                        {"ExportCHM = 0", false},
                        {"ExportCHM = 2", false},
                        {"ExportCHM = 256", false},
                        {"ExportCHM = -1", false},
                        {"ExportCHM =", false},
                        {"Other = 1", false},
                        // signs, trailing text, other bases and values beyond 32 bits
                        {"ExportCHM = +1", true},
                        {"ExportCHM = -255", true},
                        {"ExportCHM = 1.9", true},
                        {"ExportCHM = 4294967553", true},
                        {"ExportCHM = 511", false},
                        {"ExportCHM = 0x1", false},
                        {"ExportCHM = $1", false},
                        {"ExportCHM = - 1", false}};
  for (const Case& c : cases) {
    TempDir temp;
    const std::string project = temp / "p.ini";
    // No Filename is set, so the run ends after the project's lines and the log shows just whether
    // the CHM target was accepted.
    WriteFile(project, std::string("[PROJECT]\nName = N\n[PROJECT_FORMAT]\n") + c.line +
                           "\n[EXPORT_CHM]\nFileOutput = Doc.chm\nPathOutput = C:\\Out\n"
                           "CHMCompiler = hhc.exe\n");
    RunResult result = RunWith(temp, {project});
    std::vector<std::string> expected = ProjectLines("", "N", "");
    if (c.enabled) {
      // C:\Out is not an existing directory here, so it is used as a prefix and the name follows
      // it without a separator.
      expected.push_back("> CHM : FileOutput : C:\\OutDoc.chm");
      expected.push_back("> CHM : CHMCompiler : hhc.exe");
    }
    EXPECT_EQ(result.log, expected) << c.line;
  }
}

TEST(RunSequence, OddProjectFilesEndNormally) {
  struct Case {
    const char* what;
    std::string contents;
    std::string filename;  // expected value of the Filename line
  };
  // 50 MiB in a single value, to show that no line length limit cuts it.
  const std::string longValue(50 * 1024 * 1024, 'v');
  // The s suffix keeps the bytes behind a NUL. The CR-only case shows that a lone CR ends a line,
  // and the binary case that a file without any usable group still yields an empty Filename and a
  // normal end.
  const Case cases[] = {
      // A path keeps its bytes, but the Windows build's file names are ANSI.
      {"byte order mark", "\xEF\xBB\xBF[PROJECT]\r\nFilename = caf\xC3\xA9.pb\r\n",
       platform::kIsWindows ? "caf\xE9.pb" : "caf\xC3\xA9.pb"},
      {"latin-1", "[PROJECT]\nFilename = caf\xE9.pb\n", "caf\xE9.pb"},
      {"CR only", "[PROJECT]\rName = n\rFilename = a.pb\r", "a.pb"},
      {"NUL bytes", "[PROJECT]\nFilename = a\0b\n"s, "a\0b"s},
      {"binary", "\x01\x02\xFF\xFE\x00\x80[x"s, ""},
      {"long line", "[PROJECT]\nFilename = " + longValue + "\n", longValue},
  };
  for (const Case& c : cases) {
    TempDir temp;
    const std::string project = temp / "p.ini";
    WriteFile(project, c.contents);
    RunResult result = RunWith(temp, {project});
    ASSERT_GE(result.log.size(), 3u) << c.what;
    EXPECT_EQ(result.log[1], "Load Prefs") << c.what;
    // The value is logged as it was read, the NUL included, even though such a path is then
    // refused.
    EXPECT_EQ(result.log[2], "> Filename : " + c.filename) << c.what;
    EXPECT_TRUE(result.messages.empty()) << c.what;
  }
}

TEST(RunSequence, HelpAndVersionPrintAndWriteNoLog) {
  for (const char* parameter : {"--help", "-h", "--version"}) {
    TempDir temp;
    std::ostringstream output, errors;
    RunContext context;
    // The first parameter alone decides; what follows it is not read.
    context.parameters = {parameter, "ignored"};
    context.tempDirectory = temp.str();
    context.output = &output;
    context.errors = &errors;
    EXPECT_EQ(scrivel::Run(context), 0) << parameter;
    // The s suffix makes this a comparison of texts; two plain pointers would be compared by
    // address.
    const std::string expected = parameter == "--version"s ? "scrivel " SCRIVEL_VERSION "\n"
                                                           : "Usage: scrivel <project file>\n";
    // rfind with position 0 finds a match only at the very start, so this is a test for the
    // prefix; the rest of the help may change freely.
    EXPECT_EQ(output.str().rfind(expected, 0), 0u) << output.str();
    if (parameter != "--version"s) {
      EXPECT_NE(output.str().find("scrivel --init [main file]\n"), std::string::npos);
    }
    EXPECT_EQ(errors.str(), "") << parameter;
    // Run answers these parameters before it opens its log directory.
    EXPECT_FALSE(std::filesystem::exists(temp / "Scrivel")) << parameter;
  }
}

// A project that documents main.pb into the given output path.
std::string WriteProject(const TempDir& temp, const std::string& pathOutput) {
  // Both file names are fixed, so a second call with the same directory replaces the first
  // project. The source has a procedure and a constant, so there is more than one kind of record
  // to export.
  WriteFile(temp / "main.pb", "Procedure.l One()\nEndProcedure\n#Two = 2\n");
  const std::string project = temp / "p.ini";
  WriteFile(project, "[PROJECT]\nFilename = " + (temp / "main.pb") +
                         "\n[PROJECT_FORMAT]\nExportCHM = 1\n[EXPORT_CHM]\nFileOutput = Doc\n"
                         "PathOutput = " +
                         pathOutput + "\n");
  return project;
}

TEST(RunSequence, OutputPathOfAnExistingDirectoryGetsItsSeparator) {
  const std::string sep(1, platform::kPathSeparator);
  struct Case {
    const char* written;  // relative to the test directory
    const char* used;     // what the log shows and the files are named by
    int status;
  };
  // "out" is logged as out/Doc and gives out/Doc.hhp and out/HTML/index.html. "out/manual-" gives
  // out/manual-Doc.hhp and out/manual-HTML/index.html. In the last two rows the part up to the
  // final separator does not exist, so the run fails, although the target is still logged.
  const Case cases[] = {
      {"out", "out/", 0},                 // an existing directory
      {"out/", "out/", 0},                // already with its separator
      {"out/manual-", "out/manual-", 0},  // a prefix stays as written
      {"missing/", "missing/", 1},        // no such directory
      {"missing/manual-", "missing/manual-", 1},
  };
  for (const Case& c : cases) {
    TempDir temp;
    std::filesystem::create_directory(temp / "out");
    std::string written = temp.str() + c.written, used = temp.str() + c.used;
    std::replace(written.begin(), written.end(), '/', platform::kPathSeparator);
    std::replace(used.begin(), used.end(), '/', platform::kPathSeparator);
    RunResult result = RunWith(temp, {WriteProject(temp, written)});
    EXPECT_EQ(result.status, c.status) << c.written << result.errors;
    EXPECT_NE(
        std::find(result.log.begin(), result.log.end(), "> CHM : FileOutput : " + used + "Doc"),
        result.log.end())
        << c.written;
    if (c.status == 0) {
      EXPECT_GT(platform::FileSize(used + "Doc.hhp"), 0) << c.written;
      EXPECT_EQ(platform::FileSize(used + "HTML" + sep + "index.html") > 0, true) << c.written;
      EXPECT_EQ(result.errors, "") << c.written;
    } else {
      EXPECT_NE(result.errors.find("the output directory does not exist"), std::string::npos)
          << result.errors;
    }
  }
  // Nothing beside the directory: no "outHTML", no "outDoc.hhp".
  TempDir temp;
  std::filesystem::create_directory(temp / "out");
  // Written without the final separator, the form that could be mistaken for a prefix.
  RunWith(temp, {WriteProject(temp, temp / "out")});
  EXPECT_FALSE(std::filesystem::exists(temp / "outHTML"));
  EXPECT_FALSE(std::filesystem::exists(temp / "outDoc.hhp"));
}

// Writes that fail keep the earlier project and contents files, are logged
// one by one, said in one line on standard error, and fail the run.
TEST(RunSequence, FilesThatCannotBeWrittenAreReportedAndKeepTheEarlierOnes) {
  struct Case {
    const char* what;
    // Given the path of a file about to be written; true makes that write fail.
    std::function<bool(const std::string&)> fails;
    std::vector<std::string> notWritten;  // relative to the output directory
    std::string said;
  };
  const std::string sep(1, platform::kPathSeparator);
  // With its folder in front, so that ends_with matches the index directly in HTML and not one in
  // a folder below it.
  const std::string index = "HTML" + sep + "index.html";
  // In the last row many writes fail. The error stream then names the first file and counts the
  // others, so its text ends in "more files", and notWritten stays empty to mean all of them.
  const Case cases[] = {
      {"the project file",
       [](const std::string& p) { return p.find("Doc.hhp") != std::string::npos; },
       {"Doc.hhp"},
       "Doc.hhp> could not be written\n"},
      {"the contents file",
       [](const std::string& p) { return p.find("Doc_TOC.hhc") != std::string::npos; },
       {"Doc_TOC.hhc"},
       "Doc_TOC.hhc> could not be written\n"},
      {"the main index page",
       [index](const std::string& p) { return p.ends_with(index); },
       {index},
       "index.html> could not be written\n"},
      {"every output file",
       [](const std::string& p) { return p.find("out") != std::string::npos; },
       {},
       " more files could not be written\n"},
  };
  for (const Case& c : cases) {
    TempDir temp;
    std::filesystem::create_directory(temp / "out");
    const std::string out = temp / "out" + sep;
    const std::string project = WriteProject(temp, out);
    // Earlier results that the failing writes must leave as they are.
    WriteFile(out + "Doc.hhp", "earlier project");
    WriteFile(out + "Doc_TOC.hhc", "earlier contents");
    platform::SetWriteFailureForTesting(c.fails);
    RunResult result = RunWith(temp, {project});
    // Cleared before the checks, because a failed ASSERT below would leave the function with the
    // failure still set for later tests.
    platform::SetWriteFailureForTesting(nullptr);

    EXPECT_EQ(result.status, 1) << c.what;
    // However many files failed, the error stream gets a single line; the log has one for each
    // file.
    EXPECT_EQ(std::count(result.errors.begin(), result.errors.end(), '\n'), 1) << result.errors;
    EXPECT_TRUE(result.errors.ends_with(c.said)) << result.errors;
    for (const std::string& name : c.notWritten) {
      EXPECT_NE(std::find(result.log.begin(), result.log.end(),
                          "ERROR : <" + out + name + "> could not be written"),
                result.log.end())
          << c.what << " " << name;
    }
    // A failed write does not stop the export: the run still reaches its closing separator.
    EXPECT_EQ(result.log.back(), "=====") << c.what;
    // An earlier file is compared only where its own write was made to fail; in the other rows it
    // is rightly replaced.
    if (c.notWritten.empty() || c.notWritten[0] == "Doc.hhp") {
      EXPECT_EQ(ReadFile(out + "Doc.hhp"), "earlier project") << c.what;
    }
    if (c.notWritten.empty() || c.notWritten[0] == "Doc_TOC.hhc") {
      EXPECT_EQ(ReadFile(out + "Doc_TOC.hhc"), "earlier contents") << c.what;
    }
    std::vector<platform::DirectoryEntry> entries;
    // A write that fails must also remove the temporary file it had begun.
    ASSERT_TRUE(platform::ListDirectory(out, "*.tmp", entries));
    EXPECT_TRUE(entries.empty()) << c.what;
  }
}

// A project asking for both outputs gets both from one parse, the CHM
// target first, each with its own export line and stages.
TEST(RunSequence, ChmAndJsonTargetsAreWrittenInOneRun) {
  TempDir temp;
  std::filesystem::create_directory(temp / "out");
  const std::string out = temp / "out" + std::string(1, platform::kPathSeparator);
  WriteFile(temp / "main.pb", "Procedure.l One()\nEndProcedure\n#Two = 2\n");
  const std::string project = temp / "p.ini";
  // JSON is enabled first here and with 257, whose low eight bits are 1, yet the CHM target is
  // expected to run first.
  WriteFile(project, "[PROJECT]\nFilename = " + (temp / "main.pb") +
                         "\n[PROJECT_FORMAT]\nExportJSON = 257\nExportCHM = 1\n"
                         "[EXPORT_JSON]\nFileOutput = " +
                         out +
                         "m.json\n"
                         "[EXPORT_CHM]\nFileOutput = Doc\nPathOutput = " +
                         out + "\n");
  RunResult result = RunWith(temp, {project});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.errors, "");
  // Type 0 is the CHM target and type 1 the JSON target. Other lines may stand between these.
  const std::vector<std::string> inOrder = {"> CHM : CHMCompiler : ",
                                            "> JSON : FileOutput : " + out + "m.json",
                                            "Export docs",
                                            "> Export : Type (0) - File (" + out + "Doc)",
                                            ">> Scrivel_CHM_CompileCHM",
                                            "> Export : Type (1) - File (" + out + "m.json)",
                                            ">> Scrivel_JSON_GenerateDocument",
                                            ">> Write File (" + out + "m.json)",
                                            "====="};
  // Each search starts where the last one matched, so a line that came too early is not found and
  // the order is checked along with the presence.
  auto at = result.log.begin();
  for (const std::string& line : inOrder) {
    at = std::find(at, result.log.end(), line);
    ASSERT_NE(at, result.log.end()) << line;
  }
  // The first separator after the JSON file was written is also the last line of the log, so no
  // further target ran.
  EXPECT_EQ(at + 1, result.log.end());
  EXPECT_TRUE(std::filesystem::is_regular_file(out + "Doc.hhp"));
  const std::string document = ReadFile(out + "m.json");
  EXPECT_NE(document.find("\"name\":\"One\""), std::string::npos);
  EXPECT_NE(document.find("\"name\":\"#Two\""), std::string::npos);
}

// A JSON file that cannot be written is said, fails the run and leaves the
// earlier document as it was, with no temporary file beside it.
TEST(RunSequence, JsonFileThatCannotBeWrittenKeepsTheEarlierOne) {
  const std::string sep(1, platform::kPathSeparator);
  struct Case {
    const char* what;
    const char* directory;  // below the temporary directory
    bool failWrites;
    std::string said;
  };
  // With a missing directory two errors follow each other: ExportAll names the directory and still
  // tries the target, whose failed write is then reported as well. The expected text spans the end
  // of the first line and the start of the second.
  const Case cases[] = {
      {"a failing write", "out", true, "m.json> could not be written\n"},
      {"a missing directory", "missing", false, "> the output directory does not exist\nERROR : <"},
  };
  for (const Case& c : cases) {
    TempDir temp;
    std::filesystem::create_directory(temp / "out");
    const std::string out = temp / "out" + sep;
    // In the second row this lies in a directory that does not exist, while the earlier m.json in
    // out stays where it is and must not be touched either.
    const std::string json = temp / c.directory + sep + "m.json";
    WriteFile(temp / "main.pb", "Procedure.l One()\nEndProcedure\n");
    WriteFile(out + "m.json", "earlier");
    const std::string project = temp / "p.ini";
    WriteFile(project,
              "[PROJECT]\nFilename = " + (temp / "main.pb") +
                  "\n[PROJECT_FORMAT]\nExportJSON = 1\n[EXPORT_JSON]\nFileOutput = " + json + "\n");
    if (c.failWrites) {
      platform::SetWriteFailureForTesting(
          [](const std::string& p) { return p.find("m.json") != std::string::npos; });
    }
    RunResult result = RunWith(temp, {project});
    platform::SetWriteFailureForTesting(nullptr);

    EXPECT_EQ(result.status, 1) << c.what;
    EXPECT_NE(result.errors.find(c.said), std::string::npos) << c.what << ": " << result.errors;
    EXPECT_NE(std::find(result.log.begin(), result.log.end(),
                        "ERROR : <" + json + "> could not be written"),
              result.log.end())
        << c.what;
    EXPECT_EQ(ReadFile(out + "m.json"), "earlier") << c.what;
    std::vector<platform::DirectoryEntry> entries;
    EXPECT_TRUE(platform::ListDirectory(out, "*.tmp", entries)) << c.what;
    EXPECT_TRUE(entries.empty()) << c.what;
  }
}

// The site's directory is made when missing; what cannot be made, written
// or read is said on the log and fails the run, and the pages that could be
// written are whole.
TEST(RunSequence, HtmlSiteIsWrittenAndItsFailuresAreSaid) {
  const std::string sep(1, platform::kPathSeparator);
  struct Case {
    const char* what;
    const char* site;     // below the temporary directory
    const char* home;     // "" for none
    const char* failing;  // a path part whose writes fail, "" for none
    int status;
    std::string logged;  // "" for none
  };
  // Only the last folder of the path is made: "site" works because its parent exists,
  // "missing/site" does not. The home text that cannot be read fails the run as well, although it
  // is input and not output.
  const Case cases[] = {
      {"a new directory", "site", "home.md", "", 0, ""},
      {"a directory that is there, with its separator", "out/", "", "", 0, ""},
      {"a missing parent", "missing/site", "", "", 1, "could not be written"},
      {"a file in the way", "file", "", "", 1, "could not be written"},
      {"a page that cannot be written", "site", "", "Twice.html", 1,
       "Twice.html> could not be written"},
      {"a home text that cannot be read", "site", "absent.md", "", 1,
       "absent.md> could not be read"},
  };
  for (const Case& c : cases) {
    TempDir temp;
    std::filesystem::create_directory(temp / "out");
    WriteFile(temp / "file", "not a directory");
    WriteFile(temp / "home.md", "Read *me*.");
    // The ;@desc comment documents the procedure, which makes it the "1 of 1" that the log counts
    // below.
    WriteFile(temp / "main.pb", ";@desc Doubles\nProcedure.l Twice(a.l)\nEndProcedure\n");
    const std::string project = temp / "p.ini";
    std::string ini = "[PROJECT]\nFilename = " + (temp / "main.pb") +
                      "\nName = P\n[PROJECT_FORMAT]\nExportHTML = 1\n[EXPORT_HTML]\nPathOutput = " +
                      (temp / c.site) + "\n";
    // Added only when a home text is wanted. It must stay last, so that it falls into
    // [EXPORT_HTML].
    if (*c.home != '\0') ini += "Home = " + (temp / c.home) + "\n";
    WriteFile(project, ini);
    const std::string failing = c.failing;
    if (!failing.empty()) {
      platform::SetWriteFailureForTesting(
          [failing](const std::string& p) { return p.find(failing) != std::string::npos; });
    }
    RunResult result = RunWith(temp, {project});
    platform::SetWriteFailureForTesting(nullptr);

    EXPECT_EQ(result.status, c.status) << c.what << ": " << result.errors;
    // Looks for a part of a line, because the messages also hold paths of the temporary directory.
    const auto logged = [&result](const std::string& part) {
      return std::any_of(result.log.begin(), result.log.end(), [&part](const std::string& line) {
        return line.find(part) != std::string::npos;
      });
    };
    // The path is logged as the project file wrote it, before any failure can occur.
    EXPECT_TRUE(logged("> HTML : PathOutput : " + (temp / c.site))) << c.what;
    if (!c.logged.empty()) {
      EXPECT_TRUE(logged(c.logged)) << c.what;
    }
    // The checks of the pages apply only to rows that succeed.
    if (c.status != 0) continue;
    std::string site = temp / c.site;
    if (!site.ends_with(sep)) site += sep;
    EXPECT_TRUE(logged("> HTML : 1 of 1 public declarations documented")) << c.what;
    const std::string home = ReadFile(site + "index.html");
    EXPECT_NE(home.find("<h1>P</h1>"), std::string::npos) << c.what;
    // The word must appear exactly when a home text was given. Only the plain word is looked for,
    // so the check does not depend on how *me* is marked up.
    EXPECT_EQ(home.find("Read") != std::string::npos, *c.home != '\0') << c.what;
    EXPECT_NE(ReadFile(site + "procedures" + sep + "Twice.html").find("Procedure.l Twice(a.l)"),
              std::string::npos)
        << c.what;
  }
}

TEST(RunSequence, LogDirectoryThatCannotBeUsedIsSaidAndTheUsersOwnIsUsed) {
  if constexpr (platform::kIsWindows) GTEST_SKIP() << "the Windows build keeps its own directory";
  TempDir temp;
  WriteFile(temp / "Scrivel", "not a directory");
  // RunWith looks for the log below "Scrivel", which is a file here, so result.log is of no use
  // and the log is read from the user's own directory further down.
  RunResult result = RunWith(temp, {});
  const std::string own = temp.str() + "Scrivel-" + platform::UserIdText() + "/";
  // Only the start is compared, as the error about the empty project path follows the notice.
  EXPECT_EQ(result.errors.rfind("Scrivel: the log directory " + temp.str() +
                                    "Scrivel/ is not a directory; the log goes to " + own +
                                    "LogFile.log\n",
                                0),
            0u)
      << result.errors;
  EXPECT_EQ(LogContents(ReadFile(own + "LogFile.log"), kLineEnd),
            (std::vector<std::string>{"Initialisation Completed...",
                                      "ERROR : <> has a filesize equal to 0"}));
  // Neither usable: the log goes to standard error.
  std::filesystem::remove_all(own);
  // The final slash is cut off to get a file name. With plain files at both places neither
  // directory can be opened.
  WriteFile(own.substr(0, own.size() - 1), "a file too");
  result = RunWith(temp, {});
  EXPECT_NE(result.errors.find("; the log goes to standard error\n"), std::string::npos);
  // With no directory open, Run prints the composed log on the error stream at the end; the search
  // starts behind the time, which changes from run to run.
  EXPECT_NE(result.errors.find("](Main) - Initialisation Completed...\n"), std::string::npos)
      << result.errors;
}

// Only "Pages = Site" gives the site's pages; any other value, as no key,
// gives the described pages and logs as before.
TEST(RunSequence, OnlyPagesSiteMakesTheHelpFileOfTheSitesPages) {
  // The value is matched with its case, so "site" counts as any other text and keeps the described
  // pages.
  for (const char* pages : {"Site", "site", "Described", ""}) {
    TempDir temp;
    const std::string main = temp / "main.pb";
    WriteFile(main, "Procedure.l One()\nEndProcedure\n");
    const std::string out = temp.str() + "out" + platform::kPathSeparator;
    std::filesystem::create_directory(out);
    const std::string project = temp / "p.ini";
    // Language is set in each row, to show that it is logged and written to the .hhp only together
    // with the site's pages.
    WriteFile(project, "[PROJECT]\nFilename = " + main +
                           "\n[PROJECT_FORMAT]\nExportCHM = 1\n[EXPORT_CHM]\nPathOutput = " + out +
                           "\nFileOutput = Doc.chm\nPages = " + pages + "\nLanguage = 0x407\n");
    RunResult result = RunWith(temp, {project});
    EXPECT_EQ(result.status, 0) << pages;
    const bool site = std::string(pages) == "Site";
    std::vector<std::string> expected = ProjectLines(main, "", "");
    expected.push_back("> CHM : FileOutput : " + out + "Doc.chm");
    expected.push_back("> CHM : CHMCompiler : ");
    if (site) {
      expected.push_back("> CHM : Pages : Site");
      expected.push_back("> CHM : Language : 0x407");
    }
    ASSERT_GT(result.log.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(result.log.begin(),
                                       result.log.begin() + static_cast<long>(expected.size())),
              expected)
        << pages;
    // The keyword index and the style sheet belong to the site's pages alone, so their presence
    // tells which kind was written.
    EXPECT_EQ(std::filesystem::exists(out + "Doc_Index.hhk"), site) << pages;
    EXPECT_EQ(std::filesystem::exists(out + "HTML" + platform::kPathSeparator + "style.css"), site)
        << pages;
    EXPECT_EQ(ReadFile(out + "Doc.hhp").find("Language = 0x407") != std::string::npos, site)
        << pages;
  }
}

}  // namespace
}  // namespace scrivel
