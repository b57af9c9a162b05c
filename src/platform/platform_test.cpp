#include "platform/platform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#if !defined(_WIN32)
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "test_util.h"

namespace scrivel::platform {
namespace {

using namespace std::string_literals;

// A private directory per test, removed with its contents afterwards.
class PlatformTest : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so no test goes on without a directory
  // of its own.
  void SetUp() override { ASSERT_FALSE(temp_.path().empty()); }

  // Plain joining, which relies on dir_ ending in a separator.
  std::string Path(const std::string& name) const { return dir_ + name; }

  std::string Write(const std::string& name, const std::string& contents) const {
    testutil::WriteFile(Path(name), contents);
    return Path(name);
  }

  // A failed open is recorded but does not stop the helper: ReadLine on a reader that is not open
  // returns false, so the caller gets an empty list and its own comparison fails as well.
  static std::vector<std::string> ReadLines(const std::string& path) {
    std::vector<std::string> lines;
    LineReader reader;
    EXPECT_TRUE(reader.Open(path));
    std::string line;
    while (reader.ReadLine(line)) lines.push_back(line);
    // The call that returns false must also clear the string, so that a caller cannot take the
    // previous line for one more.
    EXPECT_TRUE(line.empty());
    return lines;
  }

  // The line rule applied to a whole text at once: the reader must agree
  // with it however the text falls into buffer fills.
  static std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string current;
    // Tells whether characters follow the last line end. Without it a text such as "a\n" would
    // yield "a" and an extra empty line.
    bool pending = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
      const char c = text[i];
      if (c == '\r' || c == '\n' || c == '\0') {
        lines.push_back(current);
        current.clear();
        pending = false;
        // Steps over the LF of a CR LF pair. In "a\r\nb" the CR at index 1 stores "a", i moves to
        // the LF at 2, and the loop goes on with "b" at 3.
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      } else {
        current += c;
        pending = true;
      }
    }
    // A last line without a line end still counts, but a text that stops right after a line end
    // adds nothing.
    if (pending) lines.push_back(current);
    return lines;
  }

  // Must stay declared before dir_, which is initialised from it: members are built in the order
  // of their declaration.
  scrivel::testutil::TempDir temp_;
  const std::string dir_ = temp_.str();
};

using LineReading = PlatformTest;

TEST_F(LineReading, EveryLineEnd) {
  struct Case {
    const char* what;
    std::string contents;
    std::vector<std::string> lines;
  };
  // Contents with a NUL carry the s suffix, because a plain literal turned into a string would
  // stop at the NUL. In "a\r\r\n\nb\n\n" the first CR ends "a", the CR LF and the LF after it each
  // end an empty line, then come "b" and one more empty line.
  const std::vector<Case> cases = {
      {"LF", "a\nbb\n", {"a", "bb"}},
      {"CR only", "a\rbb\rccc", {"a", "bb", "ccc"}},
      {"CR LF is one end", "a\r\nbb\r\n", {"a", "bb"}},
      {"LF CR is two ends", "a\n\rb", {"a", "", "b"}},
      {"mixed with empty lines", "a\r\r\n\nb\n\n", {"a", "", "", "b", ""}},
      {"NUL ends the line and is dropped", "ab\0cd\0"s, {"ab", "cd"}},
      {"CR then NUL", "a\r\0b"s, {"a", "", "b"}},
      {"last line without end", "x\ny", {"x", "y"}},
      {"empty file", "", {}},
      {"only a line end", "\n", {""}},
      {"only CR LF", "\r\n", {""}},
      {"blanks and tabs kept", " \t a \t\n", {" \t a \t"}},
      {"high bytes", "\xE9\xFF\x80\n", {"\xE9\xFF\x80"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadLines(Write("lines.txt", c.contents)), c.lines) << c.what;
  }
}

TEST_F(LineReading, LineEndOnBufferBoundary) {
  // A CR as the last byte of one fill and its LF as the first of the next.
  const std::size_t n = LineReader::kBufferSize;
  // The position of the CR equals the length of the first line. At n - 1 the pair is split between
  // two fills of n bytes, at n - 2 it lies at the end of the first, at n it opens the second, and
  // at n + 1 it lies one byte further in.
  for (std::size_t crAt : {n - 2, n - 1, n, n + 1}) {
    const std::string first(crAt, 'a');
    const std::string text = first + "\r\nnext\r\n";
    EXPECT_EQ(ReadLines(Write("edge.txt", text)), (std::vector<std::string>{first, "next"}))
        << "CR at " << crAt;
  }
  // The file is exactly n bytes long and ends in a CR, so the reader has to look for a LF that
  // never comes. It must not report an empty line for that.
  const std::string onlyCr = std::string(n - 1, 'b') + "\r";
  EXPECT_EQ(ReadLines(Write("cr.txt", onlyCr)),
            (std::vector<std::string>{std::string(n - 1, 'b')}));
}

TEST_F(LineReading, AgreesWithWholeTextSplitOverManyFills) {
  // A fixed seed, with the raw numbers reduced by % instead of a library distribution, gives the
  // same text on each run, so a failure can be repeated.
  std::mt19937 random(12345);
  const char ends[][3] = {"\n", "\r", "\r\n", "\0"};
  std::string text;
  // At least five buffers of text, so line ends fall at many different places relative to the
  // fills.
  while (text.size() < 5 * LineReader::kBufferSize) {
    // Mostly short lines, now and then one longer than a buffer.
    const std::size_t length =
        random() % 50 == 0 ? LineReader::kBufferSize + random() % 5000 : random() % 200;
    text.append(length, static_cast<char>('a' + random() % 26));
    const char* end = ends[random() % 4];
    // A NUL end has a measured length of 0, so its one byte is counted by hand. A length of 0
    // above can also put a "\n" right after a "\r", which then make one line end; that is why the
    // expected lines come from SplitLines and not from the loop.
    text.append(end, end[0] == '\0' ? 1 : std::char_traits<char>::length(end));
  }
  // Ends the text without a line end, so the last fill has to hand over an unfinished line.
  text += "tail";
  EXPECT_EQ(ReadLines(Write("many.txt", text)), SplitLines(text));
}

TEST_F(LineReading, TenMegabyteLine) {
  // Line length has no fixed limit: 10,485,760 characters must come back as one line, and the line
  // after it must still be found.
  const std::string big(10 * 1024 * 1024, 'z');
  const auto lines = ReadLines(Write("big.txt", big + "\nend"));
  // Fatal, because the checks below index both lines.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].size(), big.size());
  EXPECT_EQ(lines[0], big);
  EXPECT_EQ(lines[1], "end");
}

// A file is read up to the size it had when it was opened: what is written
// to it later, or a pseudo file that never ends, is not read.
TEST_F(LineReading, StopsAtTheSizeFoundOnOpening) {
  const std::string path = Write("growing.txt", "a\nb");
  LineReader reader;
  ASSERT_TRUE(reader.Open(path));
  {
    // The inner scope closes the stream, which puts the added bytes in the file before the reader
    // goes on. The file then holds "a\nbc\nd\n", but the reader stops after the three bytes it
    // found on opening, so its last line is "b" and not "bc".
    std::ofstream more(path, std::ios::binary | std::ios::app);
    more << "c\nd\n";
  }
  std::vector<std::string> lines;
  std::string line;
  while (reader.ReadLine(line)) lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<std::string>{"a", "b"}));
  std::string whole;
  // A fresh open takes the new size, so here the added text is included: 7 bytes in all.
  ASSERT_TRUE(ReadWholeFile(path, whole));
  EXPECT_EQ(whole.size(), testutil::ReadFile(path).size());
  if constexpr (!kIsWindows) {
    // Gigabytes if read to its end; its size is 0.
    const std::string pseudo = "/proc/self/pagemap";
    // Runs only where the pseudo file exists, reports size 0 and may be opened; elsewhere this
    // part is passed over without a failure.
    if (FileSize(pseudo) == 0 && reader.Open(pseudo)) {
      EXPECT_FALSE(reader.ReadLine(line));
      EXPECT_TRUE(ReadWholeFile(pseudo, whole));
      EXPECT_EQ(whole, "");
    }
  }
}

TEST_F(LineReading, OpenFailsOnMissingFileAndDirectory) {
  LineReader reader;
  std::string line = "stale";
  // A reader that was never opened returns false and also clears the stale string.
  EXPECT_FALSE(reader.ReadLine(line));
  EXPECT_EQ(line, "");
  EXPECT_FALSE(reader.Open(Path("missing.txt")));
  EXPECT_FALSE(reader.Open(dir_));
  EXPECT_FALSE(reader.Open(""));
  // A reader opened again starts afresh.
  ASSERT_TRUE(reader.Open(Write("one.txt", "1\r")));
  ASSERT_TRUE(reader.ReadLine(line));
  // The first file ended in a CR, after which a LF would be skipped as part of the same line end.
  // That state must not reach the next file: its leading LF is an empty line, and if it were
  // swallowed the first line would read "2".
  ASSERT_TRUE(reader.Open(Write("two.txt", "\n2")));
  ASSERT_TRUE(reader.ReadLine(line));
  EXPECT_EQ(line, "");
}

// A read that fails ends the lines early, as the end of the file would:
// only Failed tells the two apart, until the reader is opened again.
TEST_F(LineReading, ReadThatFailsEndsTheLinesAndSaysSo) {
  const std::string path = Write("cut.txt", "a\n" + std::string(3 * LineReader::kBufferSize, 'b'));
  struct Lift {
    ~Lift() { FailReadsAfter(-1); }
  } lift;
  LineReader reader;
  ASSERT_TRUE(reader.Open(path));
  FailReadsAfter(LineReader::kBufferSize);
  std::string line;
  ASSERT_TRUE(reader.ReadLine(line));
  EXPECT_EQ(line, "a");
  EXPECT_FALSE(reader.Failed());
  while (reader.ReadLine(line)) {
  }
  EXPECT_TRUE(reader.Failed());
  FailReadsAfter(-1);
  ASSERT_TRUE(reader.Open(path));
  EXPECT_FALSE(reader.Failed());
  while (reader.ReadLine(line)) {
  }
  EXPECT_FALSE(reader.Failed());
}

using FileSystem = PlatformTest;

TEST_F(FileSystem, Sizes) {
  Write("empty.txt", "");
  Write("three.txt", "abc");
  struct Case {
    std::string path;
    std::int64_t size;
  };
  // FileSize tells three things apart: -1 when nothing is found, the empty name included, -2 for a
  // directory, and otherwise the number of bytes, where 0 is a valid size.
  const std::vector<Case> cases = {
      {Path("missing.txt"), -1}, {"", -1}, {dir_, -2}, {Path("empty.txt"), 0},
      {Path("three.txt"), 3},
  };
  for (const Case& c : cases) EXPECT_EQ(FileSize(c.path), c.size) << "'" << c.path << "'";
}

TEST_F(FileSystem, ListingWithWildcards) {
  // The two HTML names differ in more than case, so both can exist on a file system that ignores
  // case.
  Write("a.html", "");
  Write("B.HTML", "");
  Write("c.txt", "");
  ASSERT_TRUE(MakeDirectory(Path("sub")));

  // Puts "/" after directories, so one comparison checks names and the isDirectory flag. The
  // result is sorted because a file system promises no order for its entries.
  auto names = [&](std::string_view pattern) {
    std::vector<DirectoryEntry> entries;
    EXPECT_TRUE(ListDirectory(dir_, pattern, entries)) << pattern;
    std::vector<std::string> out;
    for (const auto& e : entries) out.push_back(e.name + (e.isDirectory ? "/" : ""));
    std::sort(out.begin(), out.end());
    return out;
  };
  using Names = std::vector<std::string>;
  // The order is by byte: "." comes before "/", so "../" precedes "./", and the capital B precedes
  // the small a.
  EXPECT_EQ(names("*"), (Names{"../", "./", "B.HTML", "a.html", "c.txt", "sub/"}));
  EXPECT_EQ(names("?.txt"), (Names{"c.txt"}));
  EXPECT_EQ(names("s*"), (Names{"sub/"}));
  // The pattern follows the platform's habit for file names: case is ignored on Windows and counts
  // elsewhere.
  if constexpr (kIsWindows) {
    EXPECT_EQ(names("*.html"), (Names{"B.HTML", "a.html"}));
  } else {
    EXPECT_EQ(names("*.html"), (Names{"a.html"}));
    EXPECT_EQ(names("*.HTML"), (Names{"B.HTML"}));
  }
  // A directory given without its trailing separator lists the same.
  std::vector<DirectoryEntry> entries;
  EXPECT_TRUE(ListDirectory(Path("sub"), "*", entries));
  // An empty directory still lists "." and "..".
  EXPECT_EQ(entries.size(), 2u);

  // Starts with an entry in the list to show that a failed listing empties it.
  entries = {{"stale", false}};
  EXPECT_FALSE(ListDirectory(Path("missing"), "*", entries));
  EXPECT_TRUE(entries.empty());
}

TEST(Wildcard, Matching) {
  struct Case {
    const char* pattern;
    const char* name;
    bool caseInsensitive;
    bool matches;
  };
  // The pattern has to cover the whole name: "*" takes any run of characters, even none, and "?"
  // exactly one. For "a.html.html" the star cannot stop at the first ".html", since text would be
  // left over; it has to stretch over "a.html" so that the rest matches.
  const std::vector<Case> cases = {
      {"*", "", false, true},
      {"*", "anything", false, true},
      {"", "", false, true},
      {"", "a", false, false},
      {"?", "", false, false},
      {"?", "a", false, true},
      {"*.html", "index.html", false, true},
      {"*.html", "index.htm", false, false},
      {"*.html", "index.html.bak", false, false},
      {"*.html", "a.html.html", false, true},
      {"a*b*c", "aXbYbZc", false, true},
      {"a*b*c", "aXbYbZ", false, false},
      {"??.txt", "ab.txt", false, true},
      {"??.txt", "a.txt", false, false},
      {"**x", "x", false, true},
      {"*.HTML", "page.html", false, false},
      {"*.HTML", "page.html", true, true},
      {"Ab?", "aBc", true, true},
      {"\xC9*", "\xE9t\xE9", true, false},  // only ASCII letters fold
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WildcardMatch(c.pattern, c.name, c.caseInsensitive), c.matches)
        << c.pattern << " ~ " << c.name;
  }
}

TEST_F(FileSystem, AppendKeepsAndTruncateEmpties) {
  const std::string path = Path("out.txt");
  // One object serves the steps below, which also shows that a File can be opened again after
  // Close.
  File file;
  ASSERT_TRUE(file.Open(path, OpenMode::kAppend));  // created when missing
  ASSERT_TRUE(file.Write("abc"));
  file.Close();
  ASSERT_TRUE(file.Open(path, OpenMode::kAppend));
  ASSERT_TRUE(file.Write("def\r\n"));
  file.Close();
  EXPECT_EQ(testutil::ReadFile(path), "abcdef\r\n");

  // The earlier 8 bytes must be gone, not just overwritten at the front.
  ASSERT_TRUE(file.Open(path, OpenMode::kTruncate));
  ASSERT_TRUE(file.Write("x"));
  file.Close();
  EXPECT_EQ(testutil::ReadFile(path), "x");

  ASSERT_TRUE(file.Open(path, OpenMode::kRead));
  char buffer[8];
  // Read returns the number of bytes it got, here fewer than asked for, and then 0 at the end of
  // the file.
  EXPECT_EQ(file.Read(buffer, sizeof buffer), 1);
  EXPECT_EQ(file.Read(buffer, sizeof buffer), 0);
  EXPECT_FALSE(file.Write("no"));  // opened for reading
  file.Close();
  EXPECT_FALSE(file.IsOpen());
  EXPECT_FALSE(file.Write("closed"));

  EXPECT_FALSE(file.Open(Path("missing.txt"), OpenMode::kRead));
  // Opening for writing creates a missing file but not missing directories above it.
  EXPECT_FALSE(file.Open(Path("no/such/dir.txt"), OpenMode::kTruncate));
  EXPECT_FALSE(file.Open(dir_, OpenMode::kRead));

  File moved;
  ASSERT_TRUE(file.Open(path, OpenMode::kAppend));
  // The handle changes owner: the source counts as closed afterwards, so the two objects do not
  // both close it. The target goes on in append mode, which gives "xy".
  moved = std::move(file);
  EXPECT_FALSE(file.IsOpen());
  EXPECT_TRUE(moved.Write("y"));
  moved.Close();
  EXPECT_EQ(testutil::ReadFile(path), "xy");
}

TEST_F(FileSystem, WholeFilesKeepEveryByte) {
  // Holds the bytes that text handling would change or stop at: CR LF, NUL and 0xFF. The s suffix
  // keeps what follows the NUL.
  const std::string bytes = "a\r\nb\0c\xFF\n"s + std::string(200000, 'q');
  const std::string path = Path("whole.bin");
  ASSERT_TRUE(WriteWholeFile(path, bytes));
  std::string read;
  ASSERT_TRUE(ReadWholeFile(path, read));
  EXPECT_EQ(read, bytes);
  // The new content is shorter than the old, so a leftover tail would show up in the next
  // comparison.
  ASSERT_TRUE(WriteWholeFile(path, "short"));
  ASSERT_TRUE(ReadWholeFile(path, read));
  EXPECT_EQ(read, "short");
  EXPECT_FALSE(ReadWholeFile(Path("missing"), read));
  // A failed read empties the string instead of leaving the earlier content in it.
  EXPECT_EQ(read, "");
  EXPECT_FALSE(WriteWholeFile(Path("missing/x"), "x"));
}

// A read error part way through used to be taken for the end of the file, so
// a cut-off text came back as the whole file.
TEST_F(FileSystem, WholeFileReadFailingPartWayReportsFalse) {
  const std::string path = Path("cut.bin");
  ASSERT_TRUE(WriteWholeFile(path, std::string(200000, 'q')));
  // The destructor lifts the limit however the test ends, so reads in later tests are not cut.
  struct Lift {
    ~Lift() { FailReadsAfter(-1); }
  } lift;
  // The limits cover no byte at all, a single byte, two places in the middle, and all but the last
  // of the 200000 bytes. Each must give false and an empty string, not a shortened text.
  for (const std::int64_t limit : {0, 1, 65536, 100000, 199999}) {
    SCOPED_TRACE(limit);
    FailReadsAfter(limit);
    std::string read = "stale";
    EXPECT_FALSE(ReadWholeFile(path, read));
    EXPECT_EQ(read, "");
  }
  FailReadsAfter(200000);  // every byte comes; only a further read would fail
  std::string read;
  EXPECT_TRUE(ReadWholeFile(path, read));  // the size on opening tells the end
  EXPECT_EQ(read.size(), 200000u);
  FailReadsAfter(-1);
  EXPECT_TRUE(ReadWholeFile(path, read));
  EXPECT_EQ(read.size(), 200000u);
}

// The splitter shared by the line reader and the child program's output,
// fed in the given pieces: a CR at the end of one piece and a LF at the start
// of the next are one line end.
TEST(LineSplitter, LinesAreTheSameHoweverTheBytesArrive) {
  struct Case {
    std::vector<std::string> pieces;
    bool nulEndsLine;
    std::vector<std::string> lines;
  };
  // In the third row the first CR ends "a", the CR LF of the next piece ends an empty line, and
  // the last LF ends another. The two rows with "x\0y\n" differ only in the flag: without it the
  // NUL stays in the line, with it the line is split there.
  const std::vector<Case> cases = {
      {{"a\r", "\nb"}, false, {"a", "b"}},
      {{"a\r", "", "\nb\r"}, false, {"a"}},  // an empty piece ends the stream
      {{"a\r", "\r\n", "\n"}, false, {"a", "", ""}},
      {{"x\0y\n"s}, false, {"x\0y"s}},
      {{"x\0y\n"s}, true, {"x", "y"}},
      {{"one", "two", "\r"}, false, {"onetwo"}},
      {{"no end"}, false, {"no end"}},
      {{"\n\n"}, true, {"", ""}},
  };
  for (const Case& c : cases) {
    // A read size of 1 puts CR and LF in separate reads even within one piece; 4096 is larger than
    // each piece, so there the boundaries between pieces decide.
    for (const std::size_t readSize : {std::size_t{1}, std::size_t{2}, std::size_t{4096}}) {
      SCOPED_TRACE(testutil::Lines(c.pieces, "|") + " read size " + std::to_string(readSize));
      LineSplitter splitter(readSize, c.nulEndsLine);
      std::size_t piece = 0;
      std::size_t used = 0;
      bool ended = false;
      // Plays the source of the bytes: it copies at most size bytes and returns the count, with 0
      // for the end. Once it has returned 0 it must not be called again, which the first check
      // watches.
      auto read = [&](char* data, std::size_t size) -> std::size_t {
        EXPECT_FALSE(ended) << "read again after the end";
        EXPECT_GT(size, 0u);
        // An empty piece ends the stream even if others follow, which is why the second row of the
        // table yields only "a".
        if (piece == c.pieces.size() || c.pieces[piece].empty()) {
          ended = true;
          return 0;
        }
        // A piece longer than the request is handed out over several calls, with used as the
        // position in it: "one" at two bytes a time comes as "on" and "e".
        const std::size_t n = std::min(size, c.pieces[piece].size() - used);
        std::copy_n(c.pieces[piece].data() + used, n, data);
        used += n;
        if (used == c.pieces[piece].size()) {
          ++piece;
          used = 0;
        }
        return n;
      };
      std::vector<std::string> lines;
      std::string line;
      while (splitter.ReadLine(line, read)) lines.push_back(line);
      EXPECT_EQ(lines, c.lines);
      // The end is lasting: a further call returns false again, and the check inside read shows
      // that it does not go back to the source.
      EXPECT_FALSE(splitter.ReadLine(line, read));
    }
  }
}

TEST_F(FileSystem, MakeAndRemove) {
  EXPECT_TRUE(MakeDirectory(Path("d")));
  EXPECT_EQ(FileSize(Path("d")), -2);
  EXPECT_FALSE(MakeDirectory(Path("d")));                         // exists already
  EXPECT_FALSE(MakeDirectory(Path("x") + kPathSeparator + "y"));  // one level only
  EXPECT_FALSE(MakeDirectory(""));

  Write("gone.txt", "1");
  // The result tells whether a file was really removed, so the second attempt on the same name
  // below is false.
  EXPECT_TRUE(RemoveFile(Path("gone.txt")));
  EXPECT_EQ(FileSize(Path("gone.txt")), -1);
  EXPECT_FALSE(RemoveFile(Path("gone.txt")));
}

TEST_F(FileSystem, OwnerOnlyDirectory) {
  // The skip alone is not enough: outside a template both branches of if constexpr are still
  // compiled, so the POSIX calls also need the #if.
  if constexpr (kIsWindows) GTEST_SKIP() << "permission bits are POSIX";
#if !defined(_WIN32)
  ASSERT_TRUE(MakeDirectory(Path("private"), true));
  struct stat info {};
  ASSERT_EQ(::stat(Path("private").c_str(), &info), 0);
  // The mask 07777 drops the file type bits from st_mode and leaves the permission and special
  // bits, which must be exactly 0700.
  EXPECT_EQ(info.st_mode & 07777, 0700u);
#endif
}

// Every spelling of one place, made yet or not, gives one text, and a
// folder's text begins its files' texts up to a "/": the run compares its
// outputs with what it reads by these texts.
TEST_F(FileSystem, ComparablePathIsOneTextForEverySpellingOfAPlace) {
  ASSERT_TRUE(MakeDirectory(Path("sub")));
  Write("sub/file.txt", "x");
  const std::string sep(1, kPathSeparator);
  struct Case {
    std::string one, other;
  };
  std::vector<Case> same = {
      {Path("sub"), Path("sub") + sep},
      {Path("sub/file.txt"), Path("sub/./file.txt")},
      {Path("sub/file.txt"), Path("sub/../sub/file.txt")},
      {Path("sub/new/deeper.txt"), Path("sub/new/./deeper.txt")},
  };
  std::vector<Case> different = {{Path("sub/file.txt"), Path("sub/file.tx")}};
  // Windows compares names as its file system does: case folded on UTF-16,
  // letters beyond ASCII too ("\xE9" and "\xC9" are "\u00E9" and "\u00C9"
  // in the ANSI code page).
  (kIsWindows ? same : different)
      .insert((kIsWindows ? same : different).end(), {{Path("sub/file.txt"), Path("SUB/File.TXT")},
                                                      {Path("sub/new.txt"), Path("Sub/NEW.txt")},
                                                      {Path("caf\xE9.pbi"), Path("CAF\xC9.PBI")}});
  for (const Case& c : same) {
    EXPECT_EQ(ComparablePath(c.one), ComparablePath(c.other)) << c.one << " | " << c.other;
  }
  for (const Case& c : different) {
    EXPECT_NE(ComparablePath(c.one), ComparablePath(c.other)) << c.one << " | " << c.other;
  }
  const std::string folder = ComparablePath(Path("sub"));
  EXPECT_TRUE(ComparablePath(Path("sub/file.txt")).starts_with(folder + "/")) << folder;
  EXPECT_NE(folder.back(), '/');

  // Through a link to the folder, for a file there and one not made yet
  // (Windows: windows/file_system_test.cpp, with the system's own links).
  if constexpr (kIsWindows) return;
  std::filesystem::create_directory_symlink(std::filesystem::path(Path("sub")),
                                            std::filesystem::path(Path("link")));
  EXPECT_EQ(ComparablePath(Path("link/file.txt")), ComparablePath(Path("sub/file.txt")));
  EXPECT_EQ(ComparablePath(Path("link/new/deeper.txt")),
            ComparablePath(Path("sub/new/deeper.txt")));
}

TEST_F(FileSystem, NoFollowRefusesSymbolicLink) {
  if constexpr (kIsWindows) GTEST_SKIP() << "symbolic links are POSIX here";
#if !defined(_WIN32)
  const std::string target = Write("target.txt", "mine");
  ASSERT_EQ(::symlink(target.c_str(), Path("link.txt").c_str()), 0);
  File file;
  // Truncating is among the modes because the refusal has to come before the target is emptied;
  // the text "mine" read back below shows that it does.
  for (OpenMode mode : {OpenMode::kAppend, OpenMode::kTruncate, OpenMode::kRead}) {
    EXPECT_FALSE(file.Open(Path("link.txt"), mode, true));
  }
  EXPECT_EQ(testutil::ReadFile(target), "mine");
  // A plain file opens with noFollow, and the link opens without it.
  EXPECT_TRUE(file.Open(target, OpenMode::kAppend, true));
  // Opening over an open file closes the earlier one first, so no Close is needed in between.
  EXPECT_TRUE(file.Open(Path("link.txt"), OpenMode::kAppend));
  EXPECT_TRUE(file.Write("+"));
  file.Close();
  EXPECT_EQ(testutil::ReadFile(target), "mine+");
#endif
}

// Only regular files are opened: a FIFO or a device would block the run or
// never end.
TEST_F(FileSystem, OnlyRegularFilesOpenAndNothingWaits) {
  if constexpr (kIsWindows) GTEST_SKIP() << "FIFOs and devices are POSIX here";
#if !defined(_WIN32)
  // Nothing holds the other end of this FIFO, so an ordinary open would wait for a partner and the
  // test would hang instead of failing.
  ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);
  File file;
  for (const std::string& path : {Path("fifo"), "/dev/zero"s, "/dev/null"s}) {
    for (OpenMode mode : {OpenMode::kRead, OpenMode::kAppend, OpenMode::kTruncate}) {
      EXPECT_FALSE(file.Open(path, mode)) << path;
    }
    // The line reader has to apply the same rule as File: /dev/zero would otherwise supply bytes
    // without end.
    LineReader reader;
    EXPECT_FALSE(reader.Open(path)) << path;
  }
#endif
}

TEST_F(FileSystem, WholeFileReplacesALinkInsteadOfWritingThroughIt) {
  if constexpr (kIsWindows) GTEST_SKIP() << "symbolic links are POSIX here";
#if !defined(_WIN32)
  const std::string target = Write("target.txt", "mine");
  ASSERT_EQ(::symlink(target.c_str(), Path("link.txt").c_str()), 0);
  EXPECT_TRUE(IsSymbolicLink(Path("link.txt")));
  // The new file takes over the name of the link. The target keeps its text, and the name no
  // longer stands for a link.
  EXPECT_TRUE(WriteWholeFile(Path("link.txt"), "new"));
  EXPECT_EQ(testutil::ReadFile(target), "mine");
  EXPECT_FALSE(IsSymbolicLink(Path("link.txt")));
  EXPECT_EQ(testutil::ReadFile(Path("link.txt")), "new");
#endif
}

// A new file never replaces what is there, whatever it is, and is whole or
// absent.
TEST_F(FileSystem, NewFileIsMadeOnlyWhereNothingIs) {
  EXPECT_EQ(WriteNewFile(Path("new.txt"), "a\r\nb"), NewFileResult::kWritten);
  EXPECT_EQ(testutil::ReadFile(Path("new.txt")), "a\r\nb");
  EXPECT_EQ(WriteNewFile(Path("new.txt"), "other"), NewFileResult::kExists);
  EXPECT_EQ(testutil::ReadFile(Path("new.txt")), "a\r\nb");
  ASSERT_TRUE(MakeDirectory(Path("folder")));
  EXPECT_EQ(WriteNewFile(Path("folder"), "x"), NewFileResult::kExists);
  EXPECT_EQ(WriteNewFile(Path("no/such/dir.txt"), "x"), NewFileResult::kFailed);

  SetWriteFailureForTesting([](const std::string& path) { return path.ends_with("bad.txt"); });
  EXPECT_EQ(WriteNewFile(Path("bad.txt"), "x"), NewFileResult::kFailed);
  SetWriteFailureForTesting(nullptr);
  EXPECT_EQ(FileSize(Path("bad.txt")), -1) << "a file that could not be written is removed";
#if !defined(_WIN32)
  // A link, even one that names nothing, is never written through.
  ASSERT_EQ(::symlink(Path("nowhere.txt").c_str(), Path("dangling.txt").c_str()), 0);
  EXPECT_EQ(WriteNewFile(Path("dangling.txt"), "x"), NewFileResult::kExists);
  EXPECT_EQ(FileSize(Path("nowhere.txt")), -1);
#endif
}

// The write seam fails the chosen files only, and whole-file writes say so.
TEST_F(FileSystem, FailedWritesAreReported) {
  // The hook is cleared further down, with no ASSERT in between: one would leave the test early
  // and let the failing writes reach later tests.
  SetWriteFailureForTesting([](const std::string& path) { return path.ends_with("bad.txt"); });
  EXPECT_FALSE(WriteWholeFile(Path("bad.txt"), "x"));
  EXPECT_TRUE(WriteWholeFile(Path("good.txt"), "x"));
  SetWriteFailureForTesting(nullptr);
  // The same name works once the hook is gone, so the failure above came from the hook and not
  // from the path.
  EXPECT_TRUE(WriteWholeFile(Path("bad.txt"), "x"));
}

TEST_F(FileSystem, ReplacingFileIsWholeOrNothing) {
  Write("target.txt", "old");
  {
    ReplacingFile file;
    ASSERT_TRUE(file.Begin(Path("target.txt")));
    EXPECT_TRUE(file.Write("new "));
    // Another writer may fill the temporary file by name; Write appends.
    EXPECT_TRUE(WriteWholeFile(file.TemporaryPath(), "first "));
    // Write has to add at the current end of the file. The other writer left 6 bytes, which gives
    // "first text"; going on from its own offset of 4 would give "firstext".
    EXPECT_TRUE(file.Write("text"));
    EXPECT_EQ(testutil::ReadFile(Path("target.txt")), "old");
    EXPECT_TRUE(file.Commit());
  }
  EXPECT_EQ(testutil::ReadFile(Path("target.txt")), "first text");

  // A failed write keeps the old file and leaves no temporary file.
  SetWriteFailureForTesting([](const std::string& path) { return path.ends_with(".tmp"); });
  {
    ReplacingFile file;
    ASSERT_TRUE(file.Begin(Path("target.txt")));
    EXPECT_FALSE(file.Write("cut"));
    // A failed write is remembered: Commit refuses although the temporary file exists and could be
    // renamed.
    EXPECT_FALSE(file.Commit());
  }
  SetWriteFailureForTesting(nullptr);
  {
    // Goes out of scope without Commit, which must count as giving up: the target stays and the
    // temporary file goes.
    ReplacingFile abandoned;
    ASSERT_TRUE(abandoned.Begin(Path("target.txt")));
    abandoned.Write("never committed");
  }
  EXPECT_EQ(testutil::ReadFile(Path("target.txt")), "first text");
  std::vector<DirectoryEntry> entries;
  ASSERT_TRUE(ListDirectory(dir_, "*", entries));
  EXPECT_EQ(entries.size(), 3u);  // ".", ".." and target.txt
  ReplacingFile missing;
  EXPECT_FALSE(missing.Begin(Path("missing/target.txt")));
}

// A target whose name nearly fills the file system's limit (a long output
// stem) is replaced too: the temporary name is cut to fit, never inside a
// character.
TEST_F(FileSystem, ReplacingFileTakesNamesNearTheLimit) {
  std::string accented;
  for (int i = 0; i < 122; ++i) accented += "\xC3\xA9";  // 122 times "é": 244 bytes
  for (const std::string& stem : {std::string(244, 's'), accented}) {
    // The names are 248 and 252 bytes long. Even the shortest ending, such as ".1-0.tmp" with 8
    // bytes, would take them past 255, so the name has to be cut in each case.
    for (const std::string& name : {stem + ".hhp", stem + "_TOC.hhc"}) {
      // Windows' limit on the whole path comes first there.
      if (!WriteWholeFile(Path(name), "old")) {
        GTEST_SKIP() << "no file named with " << name.size() << " bytes can be made here";
      }
      ReplacingFile file;
      ASSERT_TRUE(file.Begin(Path(name))) << name.size();
      const std::string temporary = file.TemporaryPath().substr(dir_.size());
      EXPECT_LE(temporary.size(), 255u);
      // What is kept of the name comes before "." + process id + "-" + attempt.
      const std::size_t kept = temporary.rfind('.', temporary.rfind('-'));
      EXPECT_EQ(temporary.compare(0, kept, name, 0, kept), 0) << temporary;
      // Each accented letter takes two bytes from an even offset, so an odd length would mean that
      // one was cut in half. Past the stem the name is plain ASCII and may be cut anywhere.
      if (stem == accented && kept < stem.size()) {
        EXPECT_EQ(kept % 2, 0u) << temporary;
      }
      EXPECT_TRUE(file.Write("new"));
      EXPECT_TRUE(file.Commit());
      EXPECT_EQ(testutil::ReadFile(Path(name)), "new");
    }
  }
  std::vector<DirectoryEntry> entries;
  // After the commits above no temporary file may remain beside the targets.
  ASSERT_TRUE(ListDirectory(dir_, "*.tmp", entries));
  EXPECT_TRUE(entries.empty());
}

TEST_F(FileSystem, PrivateDirectoryRefusesWhatOthersCouldReachOrSwap) {
  std::string problem;
  PrivateDirectory made;
  ASSERT_TRUE(made.Open(Path("logs") + kPathSeparator, problem)) << problem;
  // The path comes back as given, with its separator, so a file name can be joined straight to it.
  EXPECT_EQ(made.Path(), Path("logs") + kPathSeparator);
  File file;
  ASSERT_TRUE(made.OpenFile("log.txt", OpenMode::kAppend, file));
  EXPECT_TRUE(file.Write("a"));
  // Lock is expected to succeed on POSIX and to return false on Windows.
  EXPECT_EQ(file.Lock(), !kIsWindows);
  EXPECT_TRUE(file.Close());
  {
    ReplacingFile replaced;
    // This form of Begin works inside the opened directory. The old "a" is replaced as a whole, so
    // the file then reads "b" and not "ab".
    ASSERT_TRUE(replaced.Begin(made, "log.txt"));
    replaced.Write("b");
    EXPECT_TRUE(replaced.Commit());
  }
  EXPECT_EQ(testutil::ReadFile(Path("logs") + kPathSeparator + "log.txt"), "b");
  if constexpr (kIsWindows) return;
#if !defined(_WIN32)
  struct stat info {};
  ASSERT_EQ(::stat(Path("logs").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0700u);
  ASSERT_EQ(::stat(Path("logs/log.txt").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0600u);

  // Files inside: no link, no hard link, no FIFO.
  const std::string outside = Write("outside.txt", "mine");
  ASSERT_EQ(::symlink(outside.c_str(), Path("logs/link").c_str()), 0);
  ASSERT_EQ(::link(outside.c_str(), Path("logs/hard").c_str()), 0);
  ASSERT_EQ(::mkfifo(Path("logs/fifo").c_str(), 0600), 0);
  // Each name meets a different check: the link is not followed, the hard link gives the file a
  // link count of 2, and the FIFO is no regular file.
  for (const char* name : {"link", "hard", "fifo"}) {
    EXPECT_FALSE(made.OpenFile(name, OpenMode::kAppend, file)) << name;
  }
  EXPECT_EQ(testutil::ReadFile(outside), "mine");

  struct Case {
    const char* what;
    std::function<void(const std::string& path)> make;
    const char* problem;
  };
  // In the case open to all, chmod sets the mode again because the umask takes bits away from the
  // mode given to mkdir. The last case builds nothing, since its directory's parent is what is
  // missing.
  const Case cases[] = {
      {"a link to a private directory",
       [this](const std::string& path) {
         ::mkdir(Path("real").c_str(), 0700);
         ASSERT_EQ(::symlink(Path("real").c_str(), path.c_str()), 0);
       },
       "is a symbolic link"},
      {"open to the group", [](const std::string& path) { ::mkdir(path.c_str(), 0750); },
       "is open to other users"},
      {"open to all",
       [](const std::string& path) {
         ::mkdir(path.c_str(), 0777);
         ::chmod(path.c_str(), 0777);
       },
       "is open to other users"},
      {"a file", [](const std::string& path) { testutil::WriteFile(path, "x"); },
       "is not a directory"},
      {"in a missing directory", [](const std::string&) {}, "cannot be created"},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string path = std::string(c.problem) == "cannot be created"
                                 ? Path("missing/dir")
                                 : Path("case" + std::to_string(n++));
    c.make(path);
    PrivateDirectory directory;
    // The added "/" is part of the test: with it the system would look through a link at its
    // target, so Open has to strip it before it can report the link.
    EXPECT_FALSE(directory.Open(path + "/", problem)) << c.what;
    EXPECT_EQ(problem, c.problem) << c.what;
    EXPECT_FALSE(directory.IsOpen()) << c.what;
  }
#endif
}

TEST(Directories, EndWithSeparator) {
  const std::string temp = TempDirectory();
  const std::string current = CurrentDirectory();
  ASSERT_FALSE(temp.empty());
  ASSERT_FALSE(current.empty());
  // Callers add a file name directly, so the separator must be there.
  EXPECT_EQ(temp.back(), kPathSeparator);
  EXPECT_EQ(current.back(), kPathSeparator);
  if constexpr (!kIsWindows) {
    EXPECT_EQ(temp, "/tmp/");
  }
  // Joining an empty name to a path adds a trailing separator, which makes the two sides
  // comparable.
  EXPECT_EQ(std::filesystem::path(current), std::filesystem::current_path() / "");
}

TEST(Clock, ConversionsBothWays) {
  struct Case {
    LocalDateTime when;
    std::int64_t seconds;
  };
  // The conversion applies no time zone: the fields count as they stand, from 1970-01-01 00:00:00
  // as 0. The second before that is -1, so negative values must round down to the earlier day.
  // 1600 and 2000 have a 29 February while 1900 has none.
  const std::vector<Case> cases = {
      {{1970, 1, 1, 0, 0, 0}, 0},           {{2024, 1, 1, 0, 0, 0}, 1704067200},
      {{2024, 3, 5, 14, 7, 9}, 1709647629}, {{2024, 2, 29, 23, 59, 59}, 1709251199},
      {{2000, 2, 29, 0, 0, 0}, 951782400},  {{1969, 12, 31, 23, 59, 59}, -1},
      {{1900, 3, 1, 0, 0, 0}, -2203891200}, {{1600, 2, 29, 12, 0, 0}, -11670955200},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToClockSeconds(c.when), c.seconds) << c.seconds;
    const LocalDateTime back = FromClockSeconds(c.seconds);
    EXPECT_EQ(
        (std::vector<int>{back.year, back.month, back.day, back.hour, back.minute, back.second}),
        (std::vector<int>{c.when.year, c.when.month, c.when.day, c.when.hour, c.when.minute,
                          c.when.second}))
        << c.seconds;
  }
  // Every day over several centuries maps back to itself and follows the day before.
  std::int64_t previous = ToClockSeconds({1590, 1, 1, 0, 0, 0}) - 86400;
  for (std::int64_t s = previous + 86400; s < ToClockSeconds({2410, 1, 1, 0, 0, 0}); s += 86400) {
    // Takes the last second of the day, where a rounding error would slip into the next date.
    const LocalDateTime d = FromClockSeconds(s + 86399);
    ASSERT_EQ(ToClockSeconds(d), s + 86399);
    // Midnight of the date found must lie exactly one day after the previous midnight, so no date
    // is skipped or given twice.
    ASSERT_EQ(ToClockSeconds({d.year, d.month, d.day, 0, 0, 0}) - previous, 86400);
    previous = s;
  }
}

TEST(Clock, NowIsALocalDate) {
  const LocalDateTime now = Now();
  EXPECT_GE(now.year, 2020);
  EXPECT_TRUE(now.month >= 1 && now.month <= 12);
  EXPECT_TRUE(now.day >= 1 && now.day <= 31);
  EXPECT_TRUE(now.hour >= 0 && now.hour <= 23);
  EXPECT_TRUE(now.minute >= 0 && now.minute <= 59);
  // 60 is not allowed even during a leap second, which the POSIX clock reports as 59.
  EXPECT_TRUE(now.second >= 0 && now.second <= 59);
  // The wall clock read twice in a row: apart by less than a clock change.
  EXPECT_NEAR(static_cast<double>(LocalClockSeconds()), static_cast<double>(ToClockSeconds(now)),
              2 * 3600.0);
}

// The run's day: SOURCE_DATE_EPOCH's when it is a whole number of seconds,
// else today's.
TEST(RunDate, TheDayOfSourceDateEpochElseToday) {
  const auto setEpoch = [](const char* value) {
#if defined(_WIN32)
    _putenv_s("SOURCE_DATE_EPOCH", value);
#else
    setenv("SOURCE_DATE_EPOCH", value, 1);
#endif
  };
  EXPECT_EQ(DateOfSeconds(0), "1970-01-01");
  EXPECT_EQ(DateOfSeconds(951782400), "2000-02-29");
  EXPECT_EQ(DateOfSeconds(1700000000), "2023-11-14");
  EXPECT_EQ(DateOfSeconds(4102444799), "2099-12-31");
  setEpoch("");
  const std::string today = RunDate();
  ASSERT_EQ(today.size(), 10u);
  EXPECT_GE(today, "2024-01-01");
  setEpoch("1700000000");
  EXPECT_EQ(RunDate(), "2023-11-14");
  for (const char* unusable : {"-5", "17e8", "1700000000 ", "x"}) {
    setEpoch(unusable);
    EXPECT_EQ(RunDate().size(), 10u) << unusable;
    EXPECT_NE(RunDate(), "2023-11-14") << unusable;
  }
  setEpoch("");
}

// The environment's count, when it is one the pool takes; the seam wins.
TEST(WorkerThreads, EnvironmentCountFromOneToEightElseTheMachinesAtMostEight) {
  // An empty value removes the variable on Windows but leaves it set and empty on POSIX, so the
  // count must treat both alike.
  const auto setThreads = [](const char* value) {
#if defined(_WIN32)
    _putenv_s("SCRIVEL_THREADS", value);
#else
    setenv("SCRIVEL_THREADS", value, 1);
#endif
  };
  setThreads("");
  const int machine = WorkerThreadCount();
  EXPECT_GE(machine, 1);
  EXPECT_LE(machine, kMaxWorkerThreads);
  struct Case {
    const char* value;
    int threads;  // 0: the machine's
  };
  // Values outside 1 to 8 are ignored, not moved to the nearest limit: "9" gives the machine's
  // count. A leading blank or a sign also rules a value out.
  for (const Case c : {Case{"1", 1}, Case{"4", 4}, Case{"8", 8}, Case{"0", 0}, Case{"9", 0},
                       Case{"12", 0}, Case{"-2", 0}, Case{" 3", 0}, Case{"two", 0}}) {
    setThreads(c.value);
    EXPECT_EQ(WorkerThreadCount(), c.threads == 0 ? machine : c.threads) << c.value;
  }
  setThreads("2");
  SetWorkerThreadsForTesting(5);
  EXPECT_EQ(WorkerThreadCount(), 5);
  // Zero takes the override away, and the count of 2 from the environment applies again.
  SetWorkerThreadsForTesting(0);
  EXPECT_EQ(WorkerThreadCount(), 2);
  setThreads("");
}

}  // namespace
}  // namespace scrivel::platform
