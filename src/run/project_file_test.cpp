/*
 * Checks how an output path is split into directory, prefix and name, and how the values of a
 * project file reach the model. The first test calls the place functions directly. The others go
 * through Read, which writes the given text to project.ini in the test's temporary directory, has
 * ReadProjectFile parse it and hands back the error line with the model. Expected values are
 * compared byte by byte, and several differ between Windows and POSIX because only the Windows
 * build converts paths.
 */
#include "run/project_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "log/logger.h"
#include "platform/platform.h"
#include "settings/settings.h"
#include "test_util.h"

namespace scrivel {
namespace {

using namespace std::string_literals;

using testutil::TempDir;
// A string and not a char: "docs" plus a char would move the literal's pointer instead of joining
// text.
const std::string kSep(1, platform::kPathSeparator);

// Every output reads the place as parsed here: the directory that must exist
// never holds the name the target makes in it.
TEST(OutputPlaces, SplitIntoTheDirectoryThatMustExistAndWhatIsMadeInIt) {
  TempDir temp;
  std::filesystem::create_directory(temp / "out");
  // Ends with a separator, so root + "out" names the directory just made.
  const std::string root = temp.str();
  struct Case {
    const char* what;
    OutputPlace place;
    OutputPlace expected;
  };
  // For a CHM the disk decides: "out" exists, so it gains a separator and becomes the directory,
  // while "manual-" does not exist, so it is cut after its last separator and the rest is put
  // before the name. A site's final separators are dropped to find its name, unless the path holds
  // nothing else.
  const Case cases[] = {
      {"CHM, a directory with its separator",
       ChmOutputPlace(root + "out" + kSep, "Doc.chm"),
       {root + "out" + kSep, "", "Doc.chm"}},
      {"CHM, an existing directory without it",
       ChmOutputPlace(root + "out", "Doc.chm"),
       {root + "out" + kSep, "", "Doc.chm"}},
      {"CHM, a prefix used as written",
       ChmOutputPlace(root + "manual-", "Doc.chm"),
       {root, "manual-", "Doc.chm"}},
      {"CHM, nothing", ChmOutputPlace("", ""), {"", "", ""}},
      {"JSON, a path", FileOutputPlace("docs" + kSep + "m.json"), {"docs" + kSep, "", "m.json"}},
      {"JSON, a bare name", FileOutputPlace("m.json"), {"", "", "m.json"}},
      {"JSON, a directory", FileOutputPlace("docs" + kSep), {"docs" + kSep, "", ""}},
      {"site, a folder", FolderOutputPlace("docs" + kSep + "site"), {"docs" + kSep, "", "site"}},
      {"site, final separators",
       FolderOutputPlace("docs" + kSep + "site" + kSep + kSep),
       {"docs" + kSep, "", "site"}},
      {"site, a bare name", FolderOutputPlace("site"), {"", "", "site"}},
      {"site, the root alone", FolderOutputPlace(kSep + kSep), {kSep + kSep, "", ""}},
      {"site, nothing", FolderOutputPlace(""), {"", "", ""}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.place, c.expected) << c.what;
  // Base stops before the name, so a caller can put other names behind the same prefix; Path
  // includes the name.
  EXPECT_EQ(ChmOutputPlace(root + "manual-", "Doc.chm").Base(), root + "manual-");
  EXPECT_EQ(FolderOutputPlace("docs" + kSep + "site" + kSep).Path(), "docs" + kSep + "site");
}

struct ReadBack {
  std::string error;
  Model model;
};

// Replaces project.ini on each call, so one temporary directory serves several reads, and fills a
// new model, so no value of an earlier read can show up in a later one. An empty error means that
// the file was accepted.
ReadBack Read(const TempDir& temp, const std::string& text) {
  const std::string path = temp / "project.ini";
  testutil::WriteFile(path, text);
  Logging logging;
  const std::int64_t handle = logging.CreateLogger(-1);
  logging.SetLoggerImmediate(handle, 0);
  SettingsStore settings;
  ReadBack back;
  back.error = ReadProjectFile(path, settings, back.model, MainLog(logging, handle)).line;
  return back;
}

// With this mark in front the text is read as UTF-8 and values are converted where they can be;
// the same bytes without it stay untouched.
const std::string kBom = "\xEF\xBB\xBF";

// A UTF-8 project file's values lost their characters beyond U+00FF, their
// invalid bytes or their cut last sequence (an output path became "": the
// current directory).
TEST(ProjectValues, NoValueBecomesEmptyOrShorter) {
  TempDir temp;
  // Paths the Windows build refuses (see the next test) are POSIX only.
  const std::string wide = platform::kIsWindows ? "out/site" : "out/\xE6\x97\xA5\xE6\x9C\xAC/site";
  // Ends in the first byte of a two-byte sequence whose second byte is absent, to show that the
  // end of a value is not lost.
  const std::string json = platform::kIsWindows ? "d.json" : "d.js\xC3";
  // The snowman after ExportHTML = 1 checks that text beyond Latin-1 behind a number does not
  // switch the target off.
  const ReadBack back =
      Read(temp, kBom +
                     "[PROJECT]\nFilename = m\xC3\xA9.pb\nName = \xE6\x97\xA5\nAuthor = A\xFF\n"
                     "[PROJECT_FORMAT]\nExportHTML = 1 \xE2\x98\x83\nExportJSON = 1\n"
                     "[EXPORT_JSON]\nFileOutput = " +
                     json + "\n[EXPORT_HTML]\nPathOutput = " + wide + "\nHome = h\xC3\xA9.md\n");
  ASSERT_EQ(back.error, "");
  // Texts for the pages: Latin-1 where they convert, else their bytes.
  EXPECT_EQ(back.model.Settings.Name, "\xE6\x97\xA5");
  EXPECT_EQ(back.model.Settings.Author, "A\xFF");
  // Stops the test here when a target is absent, since the next lines index the list.
  ASSERT_EQ(back.model.ExportList.size(), 2u);
  // JSON comes first although the file enables HTML first: the list does not follow the order of
  // the keys.
  EXPECT_EQ(back.model.ExportList[0].Output.Path(), json);
  EXPECT_EQ(back.model.ExportList[1].Output.Path(), wide);
  if constexpr (platform::kIsWindows) {
    EXPECT_EQ(back.model.Settings.Filename, "m\xE9.pb");
  } else {
    // Paths name files: the bytes as written.
    EXPECT_EQ(back.model.Settings.Filename, "m\xC3\xA9.pb");
    EXPECT_EQ(back.model.ExportList[1].Home, "h\xC3\xA9.md");
  }
  // Without the byte order mark every value is its bytes, as always.
  const ReadBack plain =
      Read(temp, "[PROJECT]\nName = caf\xC3\xA9\nAuthor = caf\xE9\nVersion = 2.0 r\xE9vis\xE9\n");
  EXPECT_EQ(plain.model.Settings.Name, "caf\xC3\xA9");
  EXPECT_EQ(plain.model.Settings.Author, "caf\xE9");
  EXPECT_EQ(plain.model.Settings.Version, "2.0 r\xE9vis\xE9");
  // The same five bytes as in the read before, now behind the mark: C3 A9 becomes the single byte
  // E9.
  const ReadBack converted = Read(temp, kBom + "[PROJECT]\nName = caf\xC3\xA9\n");
  EXPECT_EQ(converted.model.Settings.Name, "caf\xE9");
}

// A path that cannot be used as written is refused, naming its group and
// key, and nothing is left to parse or export.
TEST(ProjectValues, APathThatCannotBeUsedAsWrittenIsAnError) {
  TempDir temp;
  // Must be the path that Read writes to, because the error line quotes it.
  const std::string project = temp / "project.ini";
  struct Case {
    const char* what;
    std::string text;
    std::string error;  // after "ERROR : <project.ini> "
  };
  // The s suffix keeps what follows the \0; a plain literal would end there and the case would
  // test an ordinary value.
  std::vector<Case> cases = {
      {"a NUL in the site's folder",
       "[PROJECT]\nFilename = m.pb\n[PROJECT_FORMAT]\nExportHTML = 1\n[EXPORT_HTML]\n"
       "PathOutput = site\0x\n"s,
       "[EXPORT_HTML] PathOutput cannot be read: it holds a NUL byte"},
      {"a NUL in the main file's name", "[PROJECT]\nFilename = m.pb\0.ini\n"s,
       "[PROJECT] Filename cannot be read: it holds a NUL byte"},
      {"a NUL in the CHM's output directory",
       "[PROJECT]\nFilename = m.pb\n[PROJECT_FORMAT]\nExportCHM = 1\n[EXPORT_CHM]\n"
       "FileOutput = D.chm\nPathOutput = out/\0\n"s,
       "[EXPORT_CHM] PathOutput cannot be read: it holds a NUL byte"},
  };
  // "http:" has the right scheme but no address behind it, so the scheme's name alone is not
  // enough.
  for (const char* address : {"javascript:alert(1)", "file:///etc/passwd", "//example.org/{path}",
                              "example.org/{path}", "http:", "ftp://example.org/{path}"}) {
    cases.push_back({address,
                     "[PROJECT]\nFilename = m.pb\n[PROJECT_FORMAT]\nExportHTML = 1\n"
                     "[EXPORT_HTML]\nPathOutput = site\nSourceURL = " +
                         std::string(address) + "\n",
                     "[EXPORT_HTML] SourceURL cannot be read: only an http or https address can "
                     "be used"});
  }
  if constexpr (platform::kIsWindows) {
    cases.push_back({"a character the build's file names cannot hold",
                     kBom + "[PROJECT]\nFilename = m.pb\n[PROJECT_FORMAT]\nExportJSON = 1\n"
                            "[EXPORT_JSON]\nFileOutput = \xE6\x97\xA5.json\n",
                     "[EXPORT_JSON] FileOutput cannot be read: a character beyond U+00FF or bytes "
                     "that are not UTF-8 cannot be a file name"});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ReadBack back = Read(temp, c.text);
    EXPECT_EQ(back.error, "ERROR : <" + project + "> " + c.error);
    // Filename is emptied even where it was valid itself, so that the run finds no main source to
    // parse.
    EXPECT_EQ(back.model.Settings.Filename, "");
    EXPECT_TRUE(back.model.ExportList.empty());
  }
}

// A repository address is taken as written, in either case of its scheme;
// a project without one has none.
TEST(ProjectValues, SourceUrlIsAWebAddressOrNothing) {
  TempDir temp;
  // Ends inside [EXPORT_HTML], so that a line added behind it belongs to that group.
  const std::string head =
      "[PROJECT]\nFilename = m.pb\n[PROJECT_FORMAT]\nExportHTML = 1\n[EXPORT_HTML]\n"
      "PathOutput = site\n";
  for (const char* address :
       {"https://example.org/o/r/blob/v1.0/{path}#L{line}", "HTTP://example.org/{path}?l={line}"}) {
    const ReadBack back = Read(temp, head + "SourceURL = " + address + "\n");
    ASSERT_EQ(back.error, "") << address;
    ASSERT_EQ(back.model.ExportList.size(), 1u);
    EXPECT_EQ(back.model.ExportList[0].SourceURL, address);
  }
  const ReadBack none = Read(temp, head);
  ASSERT_EQ(none.error, "");
  EXPECT_EQ(none.model.ExportList.at(0).SourceURL, "");
}

}  // namespace
}  // namespace scrivel
