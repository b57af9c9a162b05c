/*
 * Drives Logging, MainLog and WriteFailures through their public calls and checks the results in
 * real files inside temporary directories. Most tests build a logger with MakeLogger, add
 * messages, then compare the file, read back whole, with the lines expected. Immediate mode is
 * switched off where just the rewrite is of interest, and on where the append itself is tested.
 * The tests share no logger, as each makes its own Logging.
 */
#include "log/logger.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "test_util.h"

namespace scrivel {
namespace {

using testutil::Lines;
using testutil::ReadFile;
using testutil::TempDir;
using testutil::WriteFile;

// Expected file texts use the platform's own line end, so the comparisons hold on every platform.
const std::string kEnd(platform::kLineEnd);

// A logger writing "%content" lines to path, immediate mode as given.
std::int64_t MakeLogger(Logging& log, std::int64_t id, const std::string& path, int immediate) {
  const std::int64_t made = log.CreateLogger(id);
  // For a slot number CreateLogger returns 1, not the handle, so the id itself is used.
  const std::int64_t handle = id == -1 ? made : id;
  // All three settings must come before the first message: a new logger is in immediate mode and
  // would append to LogFile_Debug.txt in the current directory.
  log.SetLoggerFile(handle, path);
  // Leaves out the date, so that file contents can be compared exactly.
  log.SetLoggerFormat(handle, "%content");
  log.SetLoggerImmediate(handle, immediate);
  return handle;
}

// Pins the defaults; no message is added, so the default file is not touched.
TEST(Logger, NewLoggerValues) {
  Logging log;
  const std::int64_t h = log.CreateLogger(-1);
  // Stops the test here, as the getters below would merely report an unknown handle.
  ASSERT_NE(h, 0);
  EXPECT_NE(log.IsLogger(h), 0);
  EXPECT_EQ(log.GetLoggerName(h), "Main");
  EXPECT_EQ(log.GetLoggerLevel(h), 1);
  EXPECT_EQ(log.GetLoggerFormat(h), "[%yyyy.%mm.%dd %hh:%ii:%ss] (%cat) - %level - %content");
  EXPECT_EQ(log.GetLoggerFile(h), platform::CurrentDirectory() + "LogFile_Debug.txt");
  EXPECT_EQ(log.GetLoggerImmediate(h), 1);
}

// Changes name and level between two messages that ask for the defaults. The first must keep
// "Main" and 1, the second takes "Renamed" and 4.
TEST(Logger, MessageTakesLoggerDefaultsAtThatMoment) {
  TempDir dir;
  Logging log;
  const std::int64_t h = MakeLogger(log, -1, dir / "log.txt", 0);
  log.AddLogMessage(h, "first", "", -1);
  log.SetLoggerName(h, "Renamed");
  log.SetLoggerLevel(h, 4);
  log.AddLogMessage(h, "second", "", -1);
  // Shows that -1 is the one level standing for the default: -5 is stored as given.
  log.AddLogMessage(h, "third", "Own", -5);

  // MessageList returns a copy; the const reference keeps that temporary alive to the end of the
  // test.
  const auto& list = log.MessageList();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].Category, "Main");
  EXPECT_EQ(list[0].Level, 1);
  EXPECT_EQ(list[1].Category, "Renamed");
  EXPECT_EQ(list[1].Level, 4);
  EXPECT_EQ(list[2].Category, "Own");
  EXPECT_EQ(list[2].Level, -5);
  for (const LogMessage& m : list) EXPECT_EQ(m.LoggerHandle, h);
  EXPECT_EQ(list[1].Content, "second");
}

// Two loggers, one with a generated handle and one in slot 7, log in turn into the shared list.
TEST(Logger, ImmediateAppendsThenRewriteHoldsOnlyOwnMessages) {
  TempDir dir;
  const std::string fileA = dir / "a.log", fileB = dir / "b.log";
  // A line from before this logger existed: appending must keep it, while the rewrite drops it
  // because it is not in the message list.
  WriteFile(fileA, "old line" + kEnd);
  Logging log;
  const std::int64_t a = MakeLogger(log, -1, fileA, 1);
  const std::int64_t b = MakeLogger(log, 7, fileB, 1);

  log.AddLogMessage(a, "A1", "", -1);
  log.AddLogMessage(b, "B1", "", -1);
  log.AddLogMessage(a, "A2", "", -1);
  EXPECT_EQ(ReadFile(fileA), Lines({"old line", "A1", "A2"}));
  EXPECT_EQ(ReadFile(fileB), Lines({"B1"}));

  // The rewrite of a picks A1 and A2 out of the list A1, B1, A2.
  EXPECT_EQ(log.WriteLogFile(a), 1);
  EXPECT_EQ(ReadFile(fileA), Lines({"A1", "A2"}));
  EXPECT_EQ(log.WriteLogFile(b), 1);
  EXPECT_EQ(ReadFile(fileB), Lines({"B1"}));
}

TEST(Logger, ImmediateSettingAndEffect) {
  struct Case {
    std::int32_t given;
    std::int32_t stored;
  };
  // Values of 1 or more are stored as 1, and zero or less as 0.
  for (const Case c : {Case{0, 0}, Case{1, 1}, Case{5, 1}, Case{-1, 0}}) {
    TempDir dir;
    Logging log;
    const std::int64_t h = MakeLogger(log, -1, dir / "log.txt", c.given);
    EXPECT_EQ(log.GetLoggerImmediate(h), c.stored) << c.given;
    log.AddLogMessage(h, "x", "", -1);
    // With immediate mode off no file is made, and the check expects ReadFile to give the empty
    // text then.
    EXPECT_EQ(ReadFile(dir / "log.txt"), c.stored ? Lines({"x"}) : "") << c.given;
  }
}

// A format without '%' takes the short path of AppendExpandedLogFormat, which must add the line
// end too; two messages give two bare line ends.
TEST(Logger, EmptyExpansionStillWritesLineEnd) {
  TempDir dir;
  Logging log;
  const std::int64_t h = MakeLogger(log, -1, dir / "log.txt", 1);
  log.SetLoggerFormat(h, "");
  log.AddLogMessage(h, "x", "", -1);
  log.AddLogMessage(h, "y", "", -1);
  EXPECT_EQ(ReadFile(dir / "log.txt"), kEnd + kEnd);
}

// Levels rise from 1 to 4 while the categories alternate between A and B, so each filter picks a
// recognisable subset. The same four messages serve every case, since filtering happens at the
// rewrite and removes nothing from the list.
TEST(Logger, FiltersChooseWhatIsWritten) {
  struct Filter {
    std::int32_t kind, op;
    std::string value;
  };
  struct Case {
    const char* note;
    std::vector<Filter> filters;
    std::vector<std::string> written;
  };
  const std::vector<std::string> all = {"one", "two", "three", "four"};
  const std::vector<Case> cases = {
      {"level above 2", {{kLevelFilter, FilterGreater, "2"}}, {"three", "four"}},
      {"level below 3", {{kLevelFilter, FilterLess, "3"}}, {"one", "two"}},
      {"level at most 2", {{kLevelFilter, FilterLessOrEqual, "2"}}, {"one", "two"}},
      {"level at least 3", {{kLevelFilter, FilterGreaterOrEqual, "3"}}, {"three", "four"}},
      {"level equal", {{kLevelFilter, FilterEqual, "2"}}, {"two"}},
      {"level not equal", {{kLevelFilter, FilterNotEqual, "2"}}, {"one", "three", "four"}},
      {"level, hexadecimal value", {{kLevelFilter, FilterGreater, " $2"}}, {"three", "four"}},
      {"negative levels compare signed", {{kLevelFilter, FilterGreater, "-1"}}, all},
      {"unknown operator", {{kLevelFilter, 7, "2"}}, all},
      {"operator 0", {{kLevelFilter, 0, "2"}}, all},
      {"category equal", {{kCategoryFilter, FilterEqual, "A"}}, {"one", "three"}},
      {"category not equal", {{kCategoryFilter, FilterNotEqual, "A"}}, {"two", "four"}},
      {"category is case-sensitive", {{kCategoryFilter, FilterEqual, "a"}}, {}},
      {"category ordering operators filter nothing",
       {{kCategoryFilter, FilterLess, "B"}, {kCategoryFilter, FilterGreater, "A"}},
       all},
      {"unknown kind changes nothing", {{4, FilterEqual, "2"}, {0, FilterEqual, "2"}}, all},
      {"level and category together",
       {{kLevelFilter, FilterGreater, "1"}, {kCategoryFilter, FilterEqual, "B"}},
       {"two", "four"}},
      {"later setting of a kind replaces it",
       {{kLevelFilter, FilterEqual, "1"}, {kLevelFilter, FilterEqual, "4"}},
       {"four"}},
  };
  TempDir dir;
  const std::string file = dir / "log.txt";
  Logging log;
  const std::int64_t h = MakeLogger(log, -1, file, 0);
  log.AddLogMessage(h, "one", "A", 1);
  log.AddLogMessage(h, "two", "B", 2);
  log.AddLogMessage(h, "three", "A", 3);
  log.AddLogMessage(h, "four", "B", 4);

  for (const Case& c : cases) {
    // Filters of different kinds add up, so those of the previous case must go first.
    log.ClearLogFilters(h);
    // Expects 1 for the unknown kinds 4 and 0 as well: the handle is known, though nothing is set.
    for (const Filter& f : c.filters) EXPECT_EQ(log.SetLogFilter(h, f.kind, f.op, f.value), 1);
    EXPECT_EQ(log.WriteLogFile(h), 1);
    EXPECT_EQ(ReadFile(file), Lines(c.written)) << c.note;
  }
  // After all those narrowed rewrites the four messages are still there.
  log.ClearLogFilters(h);
  EXPECT_EQ(log.WriteLogFile(h), 1);
  EXPECT_EQ(ReadFile(file), Lines(all));
}

// The two messages may fall into different seconds, so the limits come from the stored dates
// instead of a fixed time. With the first as lower and the last as upper bound, the cases hold
// whether or not the second changes in between.
TEST(Logger, DateFilter) {
  TempDir dir;
  const std::string file = dir / "log.txt";
  Logging log;
  const std::int64_t h = MakeLogger(log, -1, file, 0);
  log.AddLogMessage(h, "one", "", -1);
  log.AddLogMessage(h, "two", "", -1);
  const std::string last = std::to_string(log.MessageList().back().Date);
  const std::string first = std::to_string(log.MessageList().front().Date);

  struct Case {
    std::int32_t op;
    std::string value;
    std::vector<std::string> written;
  };
  const std::vector<Case> cases = {
      {FilterLessOrEqual, last, {"one", "two"}},
      {FilterGreater, last, {}},
      {FilterLess, first, {}},
      {FilterNotEqual, "no digits", {"one", "two"}},
  };
  for (const Case& c : cases) {
    // No clearing is needed between cases, as each sets the date filter again and so replaces it.
    // "no digits" is read as 0, which differs from the date of any message logged now.
    log.SetLogFilter(h, kDateFilter, c.op, c.value);
    EXPECT_EQ(log.WriteLogFile(h), 1);
    EXPECT_EQ(ReadFile(file), Lines(c.written)) << c.op << " " << c.value;
  }
}

// The filter applies to the immediate append as well, but just to the file: the list keeps both
// messages.
TEST(Logger, ImmediateLineIsFiltered) {
  TempDir dir;
  const std::string file = dir / "log.txt";
  Logging log;
  const std::int64_t h = MakeLogger(log, -1, file, 1);
  log.SetLogFilter(h, kLevelFilter, FilterGreater, "2");
  log.AddLogMessage(h, "low", "", 1);
  log.AddLogMessage(h, "high", "", 3);
  EXPECT_EQ(ReadFile(file), Lines({"high"}));
  EXPECT_EQ(log.MessageList().size(), 2u);
}

// Reading stops at the first character that is no digit of the base: "%102" is binary 10, so 2,
// and "- 3" has no digit after its sign, so 0. Larger numbers keep their low 32 bits as a signed
// value: 4294967297 is 2^32 + 1 and gives 1, while 4294967295 gives -1.
TEST(Logger, ParseLogNumber) {
  struct Case {
    const char* text;
    std::int32_t value;
  };
  const std::vector<Case> cases = {
      {"  -3abc", -3},    {"$ff", 255},
      {"$FF", 255},       {"-$10", -16},
      {"%101", 5},        {"%102", 2},
      {"+7", 7},          {"\t 12", 12},
      {"12a3", 12},       {"", 0},
      {"x", 0},           {"$", 0},
      {"- 3", 0},         {"4294967297", 1},
      {"4294967295", -1}, {"2147483648", std::numeric_limits<std::int32_t>::min()},
      {"$1FFFFFFFF", -1}, {"99999999999999999999999", -159383553},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseLogNumber(c.text), c.value) << '"' << c.text << '"';
}

// Creating slot 3 again resets the logger but not its messages. The old filters would have let
// neither message through, so the two lines at the end also prove that the filters are gone.
TEST(Logger, RecreatingNumberGivesFreshLoggerAndKeepsMessages) {
  TempDir dir;
  const std::string file = dir / "log.txt";
  Logging log;
  MakeLogger(log, 3, file, 0);
  log.SetLoggerName(3, "Old");
  log.SetLogFilter(3, kLevelFilter, FilterEqual, "99");
  log.SetLogFilter(3, kCategoryFilter, FilterEqual, "none");
  log.AddLogMessage(3, "before", "", -1);

  EXPECT_NE(log.CreateLogger(3), 0);
  EXPECT_EQ(log.GetLoggerName(3), "Main");
  EXPECT_EQ(log.GetLoggerImmediate(3), 1);
  EXPECT_EQ(log.GetLoggerFile(3), platform::CurrentDirectory() + "LogFile_Debug.txt");
  // File and immediate mode went back to their defaults, so they must be set again before "after"
  // is logged.
  log.SetLoggerFile(3, file);
  log.SetLoggerFormat(3, "%cat:%content");
  log.SetLoggerImmediate(3, 0);
  log.AddLogMessage(3, "after", "", -1);
  EXPECT_EQ(log.WriteLogFile(3), 1);
  // "before" has the category it was stored with and yet appears in the new format, which is read
  // at the rewrite.
  EXPECT_EQ(ReadFile(file), Lines({"Old:before", "Main:after"}));
}

// Slot 0 is a usable number, and creating slot 100000 must not make its neighbour 99999 exist.
TEST(Logger, SlotZeroAndLargeNumbers) {
  Logging log;
  EXPECT_NE(log.CreateLogger(0), 0);
  EXPECT_NE(log.IsLogger(0), 0);
  EXPECT_NE(log.CreateLogger(100000), 0);
  EXPECT_NE(log.IsLogger(100000), 0);
  EXPECT_EQ(log.IsLogger(99999), 0);
  // Ids that name no slot make nothing.
  for (const std::int64_t id : {std::int64_t{-2}, Logging::kFirstAnyHandle}) {
    // The two ids lie just outside the accepted range, one at each end.
    EXPECT_EQ(log.CreateLogger(id), 0) << id;
    EXPECT_EQ(log.IsLogger(id), 0) << id;
  }
}

// Generated handles start at kFirstAnyHandle, above every slot number; releasing one must leave
// the slots and the other handle alone.
TEST(Logger, AnyHandlesAreDistinctAndNeverSlots) {
  TempDir dir;
  Logging log;
  const std::int64_t slot0 = MakeLogger(log, 0, dir / "0.txt", 0);
  const std::int64_t slot1 = MakeLogger(log, 1, dir / "1.txt", 0);
  const std::int64_t a = MakeLogger(log, -1, dir / "a.txt", 0);
  const std::int64_t b = MakeLogger(log, -1, dir / "b.txt", 0);
  for (const std::int64_t h : {a, b}) {
    EXPECT_GE(h, Logging::kFirstAnyHandle);
    EXPECT_NE(log.IsLogger(h), 0);
  }
  EXPECT_NE(a, b);
  EXPECT_EQ(log.FreeLogger(a), 1);
  EXPECT_EQ(log.IsLogger(a), 0);
  for (const std::int64_t h : {slot0, slot1, b}) EXPECT_NE(log.IsLogger(h), 0) << h;

  // A logger made after a release does not inherit the released one's messages.
  log.AddLogMessage(b, "of b", "", -1);
  log.FreeLogger(b);
  // Gets a new number rather than b's, so the message still stored under b is not picked up.
  const std::int64_t c = MakeLogger(log, -1, dir / "c.txt", 0);
  EXPECT_EQ(log.WriteLogFile(c), 1);
  EXPECT_EQ(ReadFile(dir / "c.txt"), "");
}

// Calls the operations with handles that name no logger, then checks that neither the list, the
// files nor the kept logger changed.
TEST(Logger, UnknownHandleChangesNothing) {
  TempDir dir;
  Logging log;
  const std::int64_t kept = MakeLogger(log, 2, dir / "kept.txt", 0);
  const std::int64_t freed = MakeLogger(log, -1, dir / "freed.txt", 0);
  log.FreeLogger(freed);
  // As an argument of CreateLogger, -1 asks for a new logger; here it is simply an unknown handle
  // and must not release all loggers.
  EXPECT_EQ(log.FreeLogger(-1), 0);
  EXPECT_NE(log.IsLogger(kept), 0);

  // The numbers on either side of slot 2 are not used for 2 itself: 0 and 3 are empty slots, -1 is
  // a creation id, the next was never given out and the last was released.
  for (const std::int64_t h : {std::int64_t{0}, std::int64_t{3}, std::int64_t{-1},
                               Logging::kFirstAnyHandle + 1000, freed}) {
    EXPECT_EQ(log.IsLogger(h), 0) << h;
    EXPECT_EQ(log.AddLogMessage(h, "x", "", -1), 0) << h;
    EXPECT_EQ(log.WriteLogFile(h), 0) << h;
    EXPECT_EQ(log.ClearLogMessages(h), 0) << h;
    EXPECT_EQ(log.SetLogFilter(h, kLevelFilter, FilterEqual, "1"), 0) << h;
    EXPECT_EQ(log.ClearLogFilters(h), 0) << h;
    EXPECT_EQ(log.SetLoggerName(h, "n"), 0) << h;
    EXPECT_EQ(log.GetLoggerName(h), "") << h;
    EXPECT_EQ(log.SetLoggerLevel(h, 5), 0) << h;
    EXPECT_EQ(log.GetLoggerLevel(h), 0) << h;
    EXPECT_EQ(log.SetLoggerFormat(h, "f"), 0) << h;
    EXPECT_EQ(log.GetLoggerFormat(h), "") << h;
    EXPECT_EQ(log.SetLoggerFile(h, dir / "other.txt"), 0) << h;
    EXPECT_EQ(log.GetLoggerFile(h), "") << h;
    EXPECT_EQ(log.SetLoggerImmediate(h, 1), 0) << h;
    EXPECT_EQ(log.GetLoggerImmediate(h), 0) << h;
    EXPECT_EQ(log.FreeLogger(h), 0) << h;
  }
  EXPECT_TRUE(log.MessageList().empty());
  // SetLoggerFile was refused, so nothing could be written to that path.
  EXPECT_FALSE(std::filesystem::exists(dir / "other.txt"));
  EXPECT_EQ(log.GetLoggerName(kept), "Main");
}

// The messages of the two loggers alternate, so removing a's must close the gaps and keep b's in
// order.
TEST(Logger, ClearLogMessagesRemovesOnlyThatLoggers) {
  TempDir dir;
  Logging log;
  const std::int64_t a = MakeLogger(log, -1, dir / "a.txt", 0);
  const std::int64_t b = MakeLogger(log, 5, dir / "b.txt", 0);
  for (const char* text : {"a1", "b1", "a2", "b2"})
    log.AddLogMessage(text[0] == 'a' ? a : b, text, "", -1);
  EXPECT_EQ(log.ClearLogMessages(a), 1);
  std::vector<std::string> left;
  for (const LogMessage& m : log.MessageList()) left.push_back(m.Content);
  EXPECT_EQ(left, (std::vector<std::string>{"b1", "b2"}));
  // With no message left the rewrite still succeeds and leaves an empty file.
  EXPECT_EQ(log.WriteLogFile(a), 1);
  EXPECT_EQ(ReadFile(dir / "a.txt"), "");
}

// The parent directory does not exist, so the append and the rewrite both fail. Adding still
// returns 1 because the message is stored, while WriteLogFile returns 0 and leaves the list as it
// was.
TEST(Logger, UnwritableFile) {
  TempDir dir;
  const std::string file = dir / "missing-dir/log.txt";
  Logging log;
  const std::int64_t h = MakeLogger(log, -1, file, 1);
  EXPECT_EQ(log.AddLogMessage(h, "kept", "", -1), 1);
  EXPECT_EQ(log.MessageList().size(), 1u);
  EXPECT_EQ(log.WriteLogFile(h), 0);
  EXPECT_EQ(log.MessageList().size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(file));
}

// Threads logging at once lose no message, keep each one's order, and the
// immediate lines reach the file in the order of the list.
TEST(Logger, SeveralThreadsLogThroughOneMainLog) {
  TempDir dir;
  Logging log;
  const std::int64_t h = MakeLogger(log, -1, dir / "log.txt", 1);
  WriteFailures failures;
  // One object serves all threads: its calls are const, and the locking happens in log and
  // failures.
  const MainLog mainLog(log, h, &failures);
  constexpr int kThreads = 4;
  constexpr int kEach = 300;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&mainLog, t] {
      for (int i = 0; i < kEach; ++i) mainLog(std::to_string(t) + ":" + std::to_string(i));
      // Comes after the thread's numbered messages and adds one "ERROR" line, which makes 4 * 300
      // + 4 = 1204 messages in all.
      mainLog.CouldNotWrite("file" + std::to_string(t));
    });
  }
  // The threads use locals of this test, so they must end before the results are read and the
  // locals go.
  for (std::thread& thread : threads) thread.join();

  // For each thread, the number its next message must carry. Messages of different threads may
  // interleave freely, but within one thread they must count up without a gap.
  std::vector<int> next(kThreads, 0);
  int written = 0;
  for (const LogMessage& m : log.MessageList()) {
    if (m.Content.starts_with("ERROR")) {
      ++written;
      continue;
    }
    const int t = std::stoi(m.Content.substr(0, m.Content.find(':')));
    // The first mismatch ends the test, since the numbers after it would be out of step as well.
    ASSERT_EQ(m.Content, std::to_string(t) + ":" + std::to_string(next[t])) << "out of order";
    ++next[t];
  }
  // With the order checked above, reaching 300 for every thread means that none was lost or
  // doubled.
  EXPECT_EQ(next, std::vector<int>(kThreads, kEach));
  EXPECT_EQ(written, kThreads);
  EXPECT_EQ(failures.Count(), static_cast<std::size_t>(kThreads));
  // Which thread comes first is not fixed, so just the common start of the path is checked.
  EXPECT_TRUE(failures.First().starts_with("file"));
  // Compares the lines appended one by one with the text composed from the list; they agree only
  // if storing and appending happen under the same lock.
  EXPECT_EQ(ReadFile(dir / "log.txt"), log.ComposeLogFile(h));
}

TEST(Logger, NeverWritesThroughSymbolicLink) {
  if constexpr (platform::kIsWindows) GTEST_SKIP() << "links are refused on POSIX only";
  TempDir dir;
  const std::string target = dir / "target.txt", link = dir / "log.txt";
  WriteFile(target, "precious");
  std::error_code error;
  std::filesystem::create_symlink(target, link, error);
  // Making a link may be refused by the system, which says nothing about the logger, so the test
  // is skipped.
  if (error) GTEST_SKIP() << "cannot make a symbolic link here";

  Logging log;
  const std::int64_t h = MakeLogger(log, -1, link, 1);
  // The message is stored although the append refuses to open the link.
  EXPECT_EQ(log.AddLogMessage(h, "x", "", -1), 1);
  EXPECT_EQ(ReadFile(target), "precious");
  // The rewrite replaces the link by a file of its own.
  EXPECT_EQ(log.WriteLogFile(h), 1);
  EXPECT_EQ(ReadFile(target), "precious");
  EXPECT_FALSE(std::filesystem::is_symlink(link));
  // The line the append had to skip is now in the file, because the rewrite works from the list.
  EXPECT_EQ(ReadFile(link), "x" + kEnd);
}

}  // namespace
}  // namespace scrivel
