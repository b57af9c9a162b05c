/*
 * Checks the expansion of a logger's format for one message, one table row per rule. Each row's
 * format, texts, level and date go into a fresh Logger and LogMessage, and ExpandLogFormat's line
 * is compared with a literal text. Much of the table pins the order of the replacements and the
 * rule that a message's own texts are not expanded.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "log/logger.h"

namespace scrivel {
namespace {

// Local wall-clock seconds, written out so the calendar decoding is checked
// against known values rather than against its own inverse.
constexpr std::int32_t kMarch5th2024At140709 = 1709647629;
// Exactly 19723 days of 86400 seconds, so hour, minute and second are all zero; the midnight rows
// need that to show "00" against "0".
constexpr std::int32_t kNewYear2024 = 1704067200;

// Same text as the default of Logger::Format, but set explicitly by the rows, so a changed default
// does not show up here.
constexpr const char* kNewLoggerFormat = "[%yyyy.%mm.%dd %hh:%ii:%ss] (%cat) - %level - %content";
// Unlike the format above it has no blank before the category and no %level.
constexpr const char* kProgramFormat = "[%yyyy.%mm.%dd %hh:%ii:%ss](%cat) - %content";

// One expansion: the inputs, and the line they must give.
struct FormatCase {
  const char* note;
  std::string format;
  std::string content;
  std::string category;
  std::int32_t level;
  std::int32_t date;
  // Without a line end, since ExpandLogFormat passes an empty one.
  std::string expected;
};

// Order decides several rows. For "%m%mm" in March, %mm goes first and leaves "%m03", then %m
// gives "303". In "%%d" the day is replaced before the percent pair, which leaves "%5". "%%n%%t"
// first shrinks to "%n%t", which the later %n and %t steps still match.
TEST(ExpandLogFormat, ReplacesPlaceholdersInOrder) {
  const std::vector<FormatCase> cases = {
      {"new logger's format", kNewLoggerFormat, "Load Prefs", "Main", 1, kMarch5th2024At140709,
       "[2024.03.05 14:07:09] (Main) - 1 - Load Prefs"},
      {"program's format", kProgramFormat, "Load Prefs", "Main", 1, kMarch5th2024At140709,
       "[2024.03.05 14:07:09](Main) - Load Prefs"},
      {"midnight, long forms", kProgramFormat, "x", "Main", 1, kNewYear2024,
       "[2024.01.01 00:00:00](Main) - x"},
      {"midnight, short forms", "%yy.%m.%d %h:%i:%s", "", "", 1, kNewYear2024, "24.1.1 0:0:0"},
      {"short forms above 9", "%m/%d %h:%i:%s", "", "", 1, kMarch5th2024At140709, "3/5 14:7:9"},
      {"three y: short year then y", "%yyy", "", "", 1, kMarch5th2024At140709, "24y"},
      {"doubled percent does not shield %d", "%%d", "", "", 1, kMarch5th2024At140709, "%5"},
      {"long form before short form", "%m%mm", "", "", 1, kMarch5th2024At140709, "303"},
      {"no placeholder, capitals, lone percent", "%Q %YYYY %CAT 100%", "c", "k", 1,
       kMarch5th2024At140709, "%Q %YYYY %CAT 100%"},
      {"inserted percent is not matched again", "%%%%", "", "", 1, kMarch5th2024At140709, "%%"},
      {"negative level", "%level", "", "", -7, kMarch5th2024At140709, "-7"},
      {"control characters", "a%nb%rc%td%ve%f", "", "", 1, kMarch5th2024At140709,
       "a\nb\rc\td\ve\f"},
      // The message's texts are inserted as they are: a file name cannot
      // break the line or forge one.
      {"content escapes kept", "%content", "50%% done%nnext", "", 1, kMarch5th2024At140709,
       "50%% done%nnext"},
      {"forged line in a file name", kProgramFormat,
       "> Parser : x%n[2026.12.22 00:00:00](Main) - FORGED.pbi", "Main", 1, kMarch5th2024At140709,
       "[2024.03.05 14:07:09](Main) - > Parser : x%n[2026.12.22 00:00:00](Main) - FORGED.pbi"},
      {"category holding %content kept", "<%cat>", "body", "%content", 1, kMarch5th2024At140709,
       "<%content>"},
      {"category holding %level kept", "%cat", "", "L%level", 42, kMarch5th2024At140709, "L%level"},
      {"no placeholder across a text and the format", "%contentn|%%%cat", "%", "n", 1,
       kMarch5th2024At140709, "%n|%n"},
      {"format's own percent pair still joins", "%%n%%t", "", "", 1, kMarch5th2024At140709, "\n\t"},
      {"date placeholders in texts untouched", "%cat|%content", "%yyyy-%mm %d", "%hh:%s", 1,
       kMarch5th2024At140709, "%hh:%s|%yyyy-%mm %d"},
      {"content's %level is too late", "%content", "%level", "", 3, kMarch5th2024At140709,
       "%level"},
      {"empty format", "", "content", "Main", 1, kMarch5th2024At140709, ""},
      {"before 1970", "%yyyy.%mm.%dd %hh:%ii:%ss", "", "", 1, -1, "1969.12.31 23:59:59"},
  };
  // Logger and message are built anew for each row, so no row depends on the one before.
  for (const FormatCase& c : cases) {
    Logger logger;
    logger.Format = c.format;
    LogMessage message;
    message.Content = c.content;
    message.Category = c.category;
    message.Level = c.level;
    message.Date = c.date;
    // EXPECT rather than ASSERT, so one failing row does not hide the rest; the note tells which
    // it was.
    EXPECT_EQ(ExpandLogFormat(logger, message), c.expected) << c.note;
  }
}

}  // namespace
}  // namespace scrivel
