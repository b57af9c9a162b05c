/*
 * Checks SettingsStore, which reads and rewrites INI-like files of groups, keys and comments, by
 * comparing its results and the exact bytes it leaves on disk. The fixture gives a test a
 * directory of its own; a test puts a file there, opens or creates it through the store, selects a
 * group, reads or writes, closes, and looks at the file again. Order matters throughout: reads and
 * writes apply to the group selected last, and the file is compared after the close, which writes
 * the changes back. The tables cover line syntax, number conversion, where new lines go, and the
 * two encodings, Latin-1 and UTF-8 behind a byte order mark.
 */
#include "settings/settings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "test_util.h"

namespace scrivel {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// The platform's line end as a string, for the empty line that some rewritten files must begin
// with.
const std::string kEnd(platform::kLineEnd);

using testutil::Lines;

// The members are set up before SetUp runs, and TearDown runs before they are destroyed, so
// permissions are restored while the directory object still exists.
class SettingsFileTest : public ::testing::Test {
 protected:
  // A fatal failure here skips the test body, so no test builds its paths from an empty directory
  // name.
  void SetUp() override { ASSERT_FALSE(dir_.empty()); }
  // Files made unreadable by a test are given back to their owner first.
  void TearDown() override {
    std::error_code ignored;
    // With an error code the iterator does not throw when the directory can't be opened; it starts
    // at the end and the loop has nothing to do.
    for (const auto& entry : fs::directory_iterator(dir_, ignored)) {
      fs::permissions(entry.path(), fs::perms::owner_all, ignored);
    }
  }

  // Builds a name and creates nothing, so it also serves for files that must be missing and for a
  // path in a folder that does not exist.
  std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }

  // Loops over cases use the same name again and again, so a later Put must replace the earlier
  // bytes completely.
  std::string Put(const std::string& name, const std::string& bytes) const {
    const std::string path = PathOf(name);
    testutil::WriteFile(path, bytes);
    return path;
  }

  static std::string Get(const std::string& path) { return testutil::ReadFile(path); }

  testutil::TempDir temp_;
  // Must stay declared after temp_: members are initialised in declaration order, and this one
  // calls temp_.path().
  const fs::path dir_ = temp_.path();
};

// File, group, key and value are std::string because some rows hold NUL bytes. Those rows need the
// s suffix, as a plain literal would end at the first NUL.
struct TextCase {
  const char* what;
  std::string file;
  std::string group;
  std::string key;
  std::string expected;  // "<default>" when the default must come back
};

// A row names a whole file, the group and key to ask for, and the value that must come back. Group
// and key names match without regard to ASCII letter case, but blanks inside the brackets count:
// "[ G ]" is not found as "G", while " g " finds it.
TEST_F(SettingsFileTest, ReadsTextValuesAsTheLineSyntaxSays) {
  const std::vector<TextCase> cases = {
      {"no blanks around =", "[G]\nkey=v\n", "G", "key", "v"},
      {"one blank each side", "[G]\nkey = v\n", "G", "key", "v"},
      {"leading blanks, tabs around =, trailing blanks", "[G]\n  \t key\t=\t v \t\n", "G", "key",
       "v"},
      {"key and group in other letter case", "[g]\nKEY=v\n", "G", "kEy", "v"},
      {"blanks inside brackets are part of the name", "[ G ]\nkey=v\n", "G", "key", "<default>"},
      {"name with its blanks matches", "[ G ]\nkey=v\n", " g ", "key", "v"},
      {"header without ] runs to the line end", "[G\nkey=v\n", "G", "key", "v"},
      {"text after ] is ignored", "[G] ; note\nkey=v\n", "G", "key", "v"},
      {"only the first of two same headers", "[G]\na=1\n[G]\na=2\nb=3\n", "G", "b", "<default>"},
      {"first of two same keys", "[G]\na=1\na=2\n", "G", "a", "1"},
      {"missing group gives the default", "[G]\na=1\n", "H", "a", "<default>"},
      {"missing key gives the default", "[G]\na=1\n", "G", "b", "<default>"},
      {"key of the next section is not seen", "[G]\na=1\n[H]\nb=2\n", "G", "b", "<default>"},
      {"number then comment is all text", "[G]\nn=12 ; word\n", "G", "n", "12 ; word"},
      {"= with nothing after is empty", "[G]\nkey =\n", "G", "key", ""},
      {"no = at all is empty", "[G]\nkey\n", "G", "key", ""},
      {"value keeps = and ;", "[G]\nk = a=b;c = d\n", "G", "k", "a=b;c = d"},
      {"brackets in a key name", "[G]\nx[1] = 5\n", "G", "x[1]", "5"},
      {"comment lines are passed over", "[G]\n;a=1\n  ; a = 2\na=3\n", "G", "a", "3"},
      {"CR only", "[G]\ra=1\rb=2\r", "G", "b", "2"},
      {"CR LF with empty lines", "[G]\r\n\r\n\r\na=1\r\nb=2", "G", "b", "2"},
      {"LF with a last line without end", "[G]\na=1\nb=2", "G", "b", "2"},
      {"section before the first header", "a=0\n[G]\na=1\n", "", "a", "0"},
      {"empty key name", "[G]\n = v\n", "G", "", "v"},
      {"NUL is an ordinary byte", "[G]\nk=x\0y \n"s, "G", "k", "x\0y"s},
      {"NUL in a key name", "[G]\nk\0k=v\n"s, "G", "k\0k"s, "v"},
      {"Latin-1 bytes without a byte order mark stay", "[G]\nk\xE9=\xE9t\xE9\n", "G", "k\xE9",
       "\xE9t\xE9"},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A new store per row, so that no open file or selected group carries over from the row
    // before.
    SettingsStore store;
    ASSERT_NE(store.OpenSettingsFile(Put("case.ini", c.file)), 0);
    // The result is not checked, because some rows name a group that is missing; the read after it
    // must then give the default.
    store.SelectSettingsGroup(c.group);
    // "dflt" is no row's real value, so a key that is present but empty, which must give "", can't
    // be confused with a missing one.
    const std::string expected = c.expected == "<default>" ? "dflt" : c.expected;
    EXPECT_EQ(store.ReadSettingText(c.key, "dflt"), expected);
  }
}

// Blanks, one optional sign, then digits up to the first other character; without digits the
// number is 0, not the default. "- 5" is 0 because the blank after the sign ends the number.
// Larger values keep their low 32 bits: 4294967297 is 2^32 + 1 and gives 1, and -2147483649 wraps
// round to 2147483647.
TEST_F(SettingsFileTest, ReadsNumbersAsLeadingDecimalIntegerCutTo32Bits) {
  // The lowest 32-bit value is spelled -2147483647 - 1 because 2147483648 does not fit a 32-bit
  // int before the minus is applied. The last row is 10^20 - 1, whose remainder modulo 2^32 is
  // 1661992959.
  const std::vector<std::pair<std::string, std::int32_t>> cases = {
      {"12 ; word", 12},
      {"  \t-7", -7},
      {"+5", 5},
      {"42abc", 42},
      {"abc", 0},
      {"- 5", 0},
      {"", 0},
      {"257", 257},
      {"2147483647", 2147483647},
      {"2147483648", -2147483647 - 1},
      {"-2147483649", 2147483647},
      {"4294967297", 1},
      // far beyond 64 bits: must not overflow into undefined behaviour
      {"99999999999999999999", 1661992959},
  };
  for (const auto& [value, expected] : cases) {
    SCOPED_TRACE(value);
    SettingsStore store;
    ASSERT_NE(store.OpenSettingsFile(Put("n.ini", "[G]\nn=" + value + "\n")), 0);
    store.SelectSettingsGroup("G");
    // No row expects 99, so a read that fell back to the default would fail here.
    EXPECT_EQ(store.ReadSettingNumber("n", 99), expected);
  }
  SettingsStore store;
  ASSERT_NE(store.OpenSettingsFile(Put("n.ini", "[G]\nn=3\n")), 0);
  // Selecting returns 0 for a group the file lacks and 1 for one it has. The missing group still
  // becomes the current one, so n, which stands in G, is not found.
  EXPECT_EQ(store.SelectSettingsGroup("Missing"), 0);
  EXPECT_EQ(store.ReadSettingNumber("n", 99), 99);
  EXPECT_EQ(store.SelectSettingsGroup("G"), 1);
  EXPECT_EQ(store.ReadSettingNumber("other", -4), -4);
}

TEST_F(SettingsFileTest, WithoutCurrentFileNothingIsSelectedReadOrWritten) {
  SettingsStore store;
  EXPECT_EQ(store.SelectSettingsGroup(""), 0);
  EXPECT_EQ(store.ReadSettingText("k", "d"), "d");
  EXPECT_EQ(store.ReadSettingNumber("k", 5), 5);
  EXPECT_EQ(store.WriteSettingsComment("c"), 0);

  // The parent folder does not exist and must not be made, so creating the file fails.
  const std::string unmakeable = PathOf("no-such-dir/x.ini");
  EXPECT_EQ(store.CreateSettingsFile(unmakeable), 0);
  // Has no result to check; that the write went nowhere shows in the file still being absent
  // below.
  store.WriteSettingText("k", "v");
  EXPECT_EQ(store.WriteSettingsComment("c"), 0);
  // Closing when no file is open counts as success.
  EXPECT_EQ(store.CloseSettingsFile(), 1);
  EXPECT_FALSE(fs::exists(unmakeable));

  // A directory can be neither opened nor created as a settings file, and the attempt must leave
  // it in place.
  EXPECT_EQ(store.OpenSettingsFile(dir_.string()), 0);
  EXPECT_EQ(store.CreateSettingsFile(dir_.string()), 0);
  EXPECT_TRUE(fs::is_directory(dir_));
}

// The 0 from opening has two meanings by platform: on Windows the missing file still becomes
// current and takes writes, elsewhere the writes are dropped and no file appears.
TEST_F(SettingsFileTest, MissingFileOpensAsEmptyAndIsCreatedOnCloseOnlyOnWindows) {
  const std::string path = PathOf("missing.ini");
  SettingsStore store;
  EXPECT_EQ(store.OpenSettingsFile(path), 0);
  EXPECT_EQ(store.ReadSettingText("k", "d"), "d");
  store.SelectSettingsGroup("G");
  store.WriteSettingText("k", "v");
  EXPECT_EQ(store.CloseSettingsFile(), 1);
  if constexpr (platform::kIsWindows) {
    EXPECT_EQ(Get(path), Lines({"[G]", "k = v"}));
  } else {
    EXPECT_FALSE(fs::exists(path));
  }
}

TEST_F(SettingsFileTest, FileOnlyReadIsLeftUntouched) {
  // Holds what a rewrite would change: indentation, mixed line ends, an empty line, "k=v" without
  // blanks and ";c" without one. Even a rewrite without new values would therefore show in the
  // bytes.
  const std::string bytes = "\xEF\xBB\xBF  [G]\r\n\r\nk=v\n;c\n\0x\n"s;
  // The second mode lets the owner write, so the file must stay untouched by the store's choice
  // and not just because the system refuses.
  for (const fs::perms perms :
       {fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read,  // 0444
        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
            fs::perms::others_read}) {
    SCOPED_TRACE(static_cast<int>(perms));
    const std::string path = Put("ro.ini", bytes);
    // Set two days back, so that a rewrite with identical bytes would still show as a newer time.
    const auto old = fs::last_write_time(path) - std::chrono::hours(48);
    fs::last_write_time(path, old);
    fs::permissions(path, perms);
    {
      // The inner block destroys the store before the file is compared, so whatever its
      // destruction does is covered too.
      SettingsStore store;
      ASSERT_NE(store.OpenSettingsFile(path), 0);
      EXPECT_EQ(store.SelectSettingsGroup("g"), 1);
      EXPECT_EQ(store.ReadSettingText("k", "d"), "v");
      // A missing group is merely pending; without a write after it, no header is added and the
      // file does not count as changed.
      EXPECT_EQ(store.SelectSettingsGroup("Pending"), 0);
      EXPECT_EQ(store.CloseSettingsFile(), 1);
    }
    EXPECT_EQ(Get(path), bytes);
    EXPECT_EQ(fs::last_write_time(path), old);
    // Without this the next round's Put could not overwrite the file left at 0444.
    fs::permissions(path, fs::perms::owner_all);
  }
}

TEST_F(SettingsFileTest, CreatedFileIsWrittenLineByLineWithoutByteOrderMark) {
  const std::string path = Put("out.hhp", "old content that must go\n");
  SettingsStore store;
  ASSERT_NE(store.CreateSettingsFile(path), 0);
  // Creating empties an existing file at once, not at the close.
  EXPECT_EQ(Get(path), "");
  EXPECT_EQ(store.WriteSettingsComment("c"), 1);
  EXPECT_EQ(store.SelectSettingsGroup("OPTIONS"), 0);
  store.WriteSettingText("Compiled file", "Manual.chm");
  store.WriteSettingText("Title", "");
  // The literal is split because a hex escape takes all hex digits that follow: "\xE7a" would be
  // read as one escape, not as a byte and the letter a.
  store.WriteSettingText("Language",
                         "0x40c Fran\xE7"
                         "ais (France)");
  EXPECT_EQ(store.CloseSettingsFile(), 1);
  EXPECT_EQ(Get(path), Lines({"; c", "[OPTIONS]", "Compiled file = Manual.chm", "Title = ",
                              "Language = 0x40c Fran\xE7"
                              "ais (France)"}));
}

// For kSelect, a is the group; for kWrite, a is the key and b the value; for kComment, a is the
// text and b is unused.
struct Op {
  enum Kind { kSelect, kWrite, kComment } kind;
  std::string a;
  std::string b;
};

struct WriteCase {
  const char* what;
  std::string file;
  std::vector<Op> ops;
  std::vector<std::string> expected;
};

// A new key goes to the end of its group, an existing one is replaced where it stands. A comment
// goes after the line last selected, written or commented, which is why "c" and then "d" after
// selecting A stay in that order. Any write rebuilds the whole file: "[ H ] tail" becomes "[ H ]",
// "b" becomes "b = ", and empty lines go.
TEST_F(SettingsFileTest, WritesGoToTheirPlacesAndTheFileIsRebuilt) {
  const std::vector<WriteCase> cases = {
      {"new key ends its group, before the next header",
       "[A]\nx=1\n[B]\ny=2\n",
       {{Op::kSelect, "a", ""}, {Op::kWrite, "z", "3"}},
       {"[A]", "x = 1", "z = 3", "[B]", "y = 2"}},
      {"new key in the section before the first header",
       "x=1\n[A]\ny=2\n",
       {{Op::kSelect, "", ""}, {Op::kWrite, "z", "3"}},
       {"x = 1", "z = 3", "[A]", "y = 2"}},
      {"existing key takes the caller's name and value",
       "[A]\nKey = 1 ; old\n",
       {{Op::kSelect, "A", ""}, {Op::kWrite, "KEY", "2"}},
       {"[A]", "KEY = 2"}},
      {"only the first of two same keys is replaced",
       "[A]\nk=1\nk=2\n",
       {{Op::kSelect, "A", ""}, {Op::kWrite, "k", "3"}},
       {"[A]", "k = 3", "k = 2"}},
      {"pending group becomes a header at the end",
       "[A]\nx=1\n",
       {{Op::kSelect, "B", ""}, {Op::kWrite, "y", "2"}, {Op::kWrite, "z", "3"}},
       {"[A]", "x = 1", "[B]", "y = 2", "z = 3"}},
      {"comment after the selected header",
       "[A]\nx=1\n[B]\n",
       {{Op::kSelect, "A", ""}, {Op::kComment, "c", ""}, {Op::kComment, "d", ""}},
       {"[A]", "; c", "; d", "x = 1", "[B]"}},
      {"comment after the key just written",
       "[A]\nx=1\ny=2\n[B]\n",
       {{Op::kSelect, "A", ""}, {Op::kWrite, "x", "5"}, {Op::kComment, "c", ""}},
       {"[A]", "x = 5", "; c", "y = 2", "[B]"}},
      {"comment at the start when nothing was selected",
       "[A]\nx=1\n",
       {{Op::kComment, "top", ""}, {Op::kWrite, "y", "2"}},
       {"; top", "y = 2", "[A]", "x = 1"}},
      {"comment before a pending group that it pushes down",
       "; c\n",
       {{Op::kSelect, "", ""},
        {Op::kWrite, "a", "1"},
        {Op::kSelect, "G", ""},
        {Op::kComment, "d", ""},
        {Op::kWrite, "k", "v"}},
       {"; c", "a = 1", "; d", "[G]", "k = v"}},
      {"rewrite drops empty lines and blanks, normalises spellings",
       "\n\n  a=1\n\t;c\n;  d\n[ H ] tail\nb\n",
       {{Op::kSelect, " h ", ""}, {Op::kWrite, "c", "x"}},
       {"a = 1", "; c", ";  d", "[ H ]", "b = ", "c = x"}},
  };
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = Put("w.ini", c.file);
    SettingsStore store;
    ASSERT_NE(store.OpenSettingsFile(path), 0);
    for (const Op& op : c.ops) {
      switch (op.kind) {
        case Op::kSelect:
          // The result is ignored because the cases select both groups that exist and groups that
          // are still pending.
          store.SelectSettingsGroup(op.a);
          break;
        case Op::kWrite:
          store.WriteSettingText(op.a, op.b);
          break;
        case Op::kComment:
          EXPECT_EQ(store.WriteSettingsComment(op.a), 1);
          break;
      }
    }
    EXPECT_EQ(store.CloseSettingsFile(), 1);
    EXPECT_EQ(Get(path), Lines(c.expected));
  }
}

TEST_F(SettingsFileTest, WrittenValuesReadBackAfterReopening) {
  const std::string path = Put("rt.ini", "[A]\nx = 1\n");
  SettingsStore store;
  ASSERT_NE(store.OpenSettingsFile(path), 0);
  store.SelectSettingsGroup("A");
  store.WriteSettingText("y", "  two words  ");
  // The blanks around the value are already gone before the file is closed, so a value reads the
  // same now as after reopening.
  EXPECT_EQ(store.ReadSettingText("Y", "d"), "two words");
  store.SelectSettingsGroup("B");
  store.WriteSettingText("n", "257");
  // opening closes the current file, which writes it back first
  ASSERT_NE(store.OpenSettingsFile(path), 0);
  store.SelectSettingsGroup("a");
  EXPECT_EQ(store.ReadSettingText("x", "d"), "1");
  EXPECT_EQ(store.ReadSettingText("y", "d"), "two words");
  store.SelectSettingsGroup("b");
  EXPECT_EQ(store.ReadSettingNumber("n", 0), 257);
}

// Reads before the first write look the file's text up, later ones its
// entries: both must find the same values in the same sections.
TEST_F(SettingsFileTest, ReadsGiveTheSameBeforeAndAfterTheFirstWrite) {
  // Key x stands in both A and B with different values, so a lookup that strayed into the wrong
  // section would give a wrong number and not just a default.
  const std::string path = Put("mix.ini", "top=0\n\n[A]\nx=1\n  ; c\n[B]\ny=2\nx=3\n");
  SettingsStore store;
  ASSERT_NE(store.OpenSettingsFile(path), 0);
  const auto readAll = [&store](const char* when) {
    SCOPED_TRACE(when);
    // The empty name selects the section before the first header.
    EXPECT_EQ(store.SelectSettingsGroup(""), 1);
    EXPECT_EQ(store.ReadSettingText("top", "d"), "0");
    EXPECT_EQ(store.ReadSettingText("x", "d"), "d");
    EXPECT_EQ(store.SelectSettingsGroup("b"), 1);
    EXPECT_EQ(store.ReadSettingNumber("X", 0), 3);
    EXPECT_EQ(store.ReadSettingText("top", "d"), "d");
    EXPECT_EQ(store.SelectSettingsGroup("A"), 1);
    EXPECT_EQ(store.ReadSettingText("x", "d"), "1");
    EXPECT_EQ(store.ReadSettingText("y", "d"), "d");
    // Leaves the missing group C pending, so a caller of readAll must select a group again before
    // it writes; otherwise the key would go into a new [C].
    EXPECT_EQ(store.SelectSettingsGroup("C"), 0);
    EXPECT_EQ(store.ReadSettingText("x", "d"), "d");
  };
  readAll("before");
  store.SelectSettingsGroup("B");
  store.WriteSettingText("z", "4");
  readAll("after");
  store.SelectSettingsGroup("B");
  EXPECT_EQ(store.ReadSettingText("z", "d"), "4");
  EXPECT_EQ(store.CloseSettingsFile(), 1);
  // No [C] here, although it was selected twice: a pending group gets its header with its first
  // write.
  EXPECT_EQ(Get(path), Lines({"top = 0", "[A]", "x = 1", "; c", "[B]", "y = 2", "x = 3", "z = 4"}));
}

// Caught writing back a file whose first key began with the mark's bytes:
// it read back as a UTF-8 file with a different key.
TEST_F(SettingsFileTest, FirstNameStartingLikeAByteOrderMarkReadsBackAsWritten) {
  // The leading line end keeps the mark's bytes away from the start of the file, so the file is
  // read as Latin-1 and the three bytes belong to the key's name.
  const std::string path = Put("mark.ini", "\n\xEF\xBB\xBFk = 1\n[G]\n");
  SettingsStore store;
  ASSERT_NE(store.OpenSettingsFile(path), 0);
  // With no group selected after opening, the write goes to the section before the first header
  // and replaces the key there.
  store.WriteSettingText("\xEF\xBB\xBFk", "\xE9");
  EXPECT_EQ(store.CloseSettingsFile(), 1);
  // Empty lines are otherwise dropped in a rewrite. Here one must come first, or the key's bytes
  // would land at offset 0 and be taken for a byte order mark.
  EXPECT_EQ(Get(path), kEnd + Lines({"\xEF\xBB\xBFk = \xE9", "[G]"}));
  ASSERT_NE(store.OpenSettingsFile(path), 0);
  EXPECT_EQ(store.ReadSettingText("\xEF\xBB\xBFk", "d"), "\xE9");
  // Would be found if the mark had been cut off the key's name.
  EXPECT_EQ(store.ReadSettingText("k", "d"), "d");
}

TEST_F(SettingsFileTest, ByteOrderMarkMeansUtf8NamesAndValues) {
  // An empty file opens successfully, unlike a missing one. After a mark, the rewritten file has a
  // line end before its first entry. Two of the mark's three bytes are an ordinary key without
  // "=", so they come back as a name with an empty value.
  const std::vector<std::pair<std::string, std::string>> shortFiles = {
      {"", Lines({"k = v"})},
      {"\xEF\xBB\xBF", "\xEF\xBB\xBF" + kEnd + Lines({"k = v"})},
      {"\xEF\xBB", Lines({"\xEF\xBB = ", "k = v"})},  // too short to be a byte order mark
  };
  for (const auto& [bytes, written] : shortFiles) {
    SCOPED_TRACE(bytes.size());
    SettingsStore store;
    const std::string path = Put("short.ini", bytes);
    ASSERT_NE(store.OpenSettingsFile(path), 0);
    EXPECT_EQ(store.SelectSettingsGroup(""), 1);
    EXPECT_EQ(store.ReadSettingText("k", "d"), "d");
    store.WriteSettingText("k", "v");
    EXPECT_EQ(store.CloseSettingsFile(), 1);
    EXPECT_EQ(Get(path), written);
  }
  // One value of each difficult sort: wide holds U+20AC, which Latin-1 lacks, bad holds a byte
  // that is never valid in UTF-8, and cut ends in the middle of a character.
  const std::string path =
      Put("utf8.ini",
          "\xEF\xBB\xBF[Gr\xC3\xA9]\ncl\xC3\xA9 = val\xC3\xA9\nwide = \xE2\x82\xAC\nbad = a\xFF\n"
          "cut = ab\xC3\nn = 12\xC3\xA9\n");
  SettingsStore store;
  ASSERT_NE(store.OpenSettingsFile(path), 0);
  // Callers pass and receive Latin-1 while the file holds UTF-8: the byte E9 given here matches C3
  // A9 in the header.
  EXPECT_EQ(store.SelectSettingsGroup("GR\xE9"), 1);
  EXPECT_EQ(store.ReadSettingText("cl\xE9", "d"), "val\xE9");
  EXPECT_EQ(store.ReadSettingText("cl\xC3\xA9", "d"), "d");  // caller's bytes are Latin-1
  // A value that can't be converted reads as empty, not as the default, since the key does exist.
  EXPECT_EQ(store.ReadSettingText("wide", "d"), "");
  EXPECT_EQ(store.ReadSettingText("bad", "d"), "");
  // An unfinished character at the end is dropped and the text before it kept.
  EXPECT_EQ(store.ReadSettingText("cut", "d"), "ab");
  EXPECT_EQ(store.ReadSettingNumber("n", 0), 12);
  // As written: what the conversion would lose is kept, and numbers are read
  // from it, so a value that does not convert still gives its digits.
  EXPECT_EQ(store.ReadSettingAsWritten("wide"), "\xE2\x82\xAC");
  EXPECT_EQ(store.ReadSettingAsWritten("cut"), "ab\xC3");
  // Tells a missing key from an empty value without needing a default.
  EXPECT_EQ(store.ReadSettingAsWritten("missing"), std::nullopt);
  EXPECT_TRUE(store.IsUtf8());
  store.WriteSettingText("cl\xE9", "\xE9t\xE9");
  // Goes below the key just written, and A9 is stored as C2 A9.
  EXPECT_EQ(store.WriteSettingsComment("\xA9"), 1);
  // A new group's header is stored in UTF-8 too, so it is found again.
  EXPECT_EQ(store.SelectSettingsGroup("Fen\xEAtre"), 0);
  store.WriteSettingText("\xE9", "1");
  EXPECT_EQ(store.SelectSettingsGroup("FEN\xEATRE"), 1);
  EXPECT_EQ(store.ReadSettingText("\xE9", "d"), "1");
  EXPECT_EQ(store.CloseSettingsFile(), 1);
  // Lines that were not written keep their bytes, even those that do not convert: the FF in bad
  // and the lone C3 in cut survive the rewrite.
  EXPECT_EQ(Get(path), "\xEF\xBB\xBF" + kEnd +
                           Lines({"[Gr\xC3\xA9]", "cl\xC3\xA9 = \xC3\xA9t\xC3\xA9", "; \xC2\xA9",
                                  "wide = \xE2\x82\xAC", "bad = a\xFF", "cut = ab\xC3",
                                  "n = 12\xC3\xA9", "[Fen\xC3\xAAtre]", "\xC3\xA9 = 1"}));
}

// A number whose value also holds a character beyond U+00FF kept its
// digits only as written: the converted text is empty.
TEST_F(SettingsFileTest, NumberOfAUtf8ValueThatDoesNotConvertKeepsItsDigits) {
  SettingsStore store;
  // The literal is split after the mark because e is a hex digit and would be taken into the last
  // escape.
  ASSERT_NE(store.OpenSettingsFile(Put("n.ini",
                                       "\xEF\xBB\xBF"
                                       "e = 1 \xE2\x98\x83\n")),
            0);
  EXPECT_EQ(store.ReadSettingText("e", "d"), "");
  EXPECT_EQ(store.ReadSettingNumber("e", 0), 1);
}

TEST_F(SettingsFileTest, LongBinaryValueIsKeptWhole) {
  std::string value;
  value.reserve(8u << 20);
  for (std::size_t i = 0; value.size() < (8u << 20); ++i) {
    // Since 7 and 256 have no common factor, 256 steps give each byte value once, NUL, "=" and ";"
    // among them.
    const char c = static_cast<char>(i * 7 % 256);
    // CR and LF would end the line and so cut the value short.
    if (c != '\r' && c != '\n') value += c;
  }
  value.front() = 'x';  // no leading blank to skip
  value.back() = 'y';   // nor a trailing one to trim
  SettingsStore store;
  ASSERT_NE(store.OpenSettingsFile(Put("big.ini", "[G]\nk=" + value + "\nafter=1\n")), 0);
  store.SelectSettingsGroup("G");
  // Compared inside EXPECT_TRUE so that a failure does not print two texts of 8 MiB.
  EXPECT_TRUE(store.ReadSettingText("k", "d") == value);
  // Shows that the long line ended where it should and that the next one is still found.
  EXPECT_EQ(store.ReadSettingNumber("after", 0), 1);
}

}  // namespace
}  // namespace scrivel
