// Whole runs of the real program against planted log paths, FIFOs and
// devices as sources, an unreadable main source, too little memory, full and
// read-only file systems, links at output paths, concurrent runs, forged log
// lines and a signal. Every run must end within its time limit, change
// nothing outside its output and log directories, leave a whole log and say
// what went wrong. POSIX only; cases that need root skip otherwise. The fixed
// log directory is moved aside and restored (run as root, the test process
// has a /tmp of its own anyway: see private_tmp.cpp).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "test_util.h"

namespace scrivel {
namespace {

namespace fs = std::filesystem;
using testutil::ReadFile;
using testutil::WriteFile;

// The cases plant at this path in two ways, through this constant and as a literal /tmp/Scrivel in
// shell commands, so a change here has to reach those literals too.
const std::string kFixedLogDirectory = "/tmp/Scrivel";

// Ends in the running user's id, so for root, whose id text is "0", it is /tmp/Scrivel-0. Cases
// with LogPlace::kOwn expect the log here once the program has refused the fixed directory.
std::string OwnLogDirectory() { return "/tmp/Scrivel-" + platform::UserIdText(); }

bool IsRoot() { return platform::UserIdText() == "0"; }

// Returns the raw status of std::system, not an exit code. Comparing it with 0 tells success, but
// any other value has to go through ExitCode first: an exit code of 1 arrives as 256.
int Shell(const std::string& command) { return std::system(command.c_str()); }

// The exit code within the status std::system gives on POSIX.
int ExitCode(int status) { return (status >> 8) & 0xFF; }

// The single quotes keep the shell from expanding or splitting the text. The text must not hold a
// single quote itself, as nothing is escaped here.
std::string Quoted(const std::string& text) { return "'" + text + "'"; }

// Moves the log directories aside for one test and puts them back after.
class LogDirectoriesAside {
 public:
  // Leaves neither directory in place, so a test sees only what its own case plants. Errors go to
  // an error code instead of being thrown.
  LogDirectoriesAside() {
    for (const std::string& path : {kFixedLogDirectory, OwnLogDirectory()}) {
      const std::string aside = path + ".aside-test";
      std::error_code error;
      // An aside copy that is already there has to go first, because a directory cannot be renamed
      // onto one that is not empty.
      fs::remove_all(aside, error);
      // symlink_status looks at the link itself. A plain exists(path) follows it and would miss a
      // dangling link, which would then stay in the way of the test.
      if (fs::exists(fs::symlink_status(path))) fs::rename(path, aside, error);
      // Recorded even when there was nothing to move, so that the destructor still removes
      // whatever the test or the program makes at that path.
      moved_.push_back({path, aside});
    }
  }
  // Removes what the test left before renaming the original back, since the rename needs the name
  // free. remove_all deletes a planted link and not the directory it points to, so a test's
  // outside/ is not emptied from here.
  ~LogDirectoriesAside() {
    for (const auto& [path, aside] : moved_) {
      std::error_code error;
      fs::remove_all(path, error);
      if (fs::exists(fs::symlink_status(aside))) fs::rename(aside, path, error);
    }
  }

 private:
  // Pairs of the real path and the name it waits under, one for each of the two directories.
  std::vector<std::pair<std::string, std::string>> moved_;
};

// Every file, directory and link under root except the skipped ones, with
// what it holds.
std::map<std::string, std::string> Snapshot(const fs::path& root,
                                            const std::vector<fs::path>& skipped) {
  // Keyed by full path and holding the contents as text, so that two snapshots can be compared
  // with ==. A file added, removed, changed or turned into a link makes them differ.
  std::map<std::string, std::string> tree;
  std::error_code error;
  // The iterator does not descend into directories reached through links, so a link shows up as
  // one entry and a loop of links cannot trap the walk. If root cannot be opened, the iterator is
  // already at its end and the result is empty.
  for (auto it = fs::recursive_directory_iterator(root, error);
       it != fs::recursive_directory_iterator(); it.increment(error)) {
    if (error) break;
    const fs::path path = it->path();
    bool skip = false;
    for (const fs::path& s : skipped) skip = skip || path == s;
    if (skip) {
      // Without this, the walk would leave out the directory's own entry but still record
      // everything below it.
      it.disable_recursion_pending();
      continue;
    }
    // The type is taken from the link and not its target, so replacing a link by a copy of its
    // target counts as a change.
    const fs::file_status status = fs::symlink_status(path);
    std::string what;
    if (fs::is_symlink(status)) {
      what = "link " + fs::read_symlink(path).string();
    } else if (fs::is_directory(status)) {
      what = "directory";
    } else if (fs::is_regular_file(status)) {
      what = "file " + ReadFile(path.string());
    } else {
      // FIFOs and devices are not opened, because reading a FIFO without a writer would block the
      // test itself.
      what = "other";
    }
    tree[path.string()] = what;
  }
  return tree;
}

// A small project in a private directory: main.pb, project.ini, out/.
struct Probe {
  // Has to stay the first member: the initialisers below call Path(), which uses dir, and members
  // are initialised in the order they are declared.
  testutil::TempDir dir;
  std::string Path(const std::string& name) const { return dir / name; }
  // Ends with a slash, so that names can be appended directly and messages can be compared as
  // whole text, as in "<" + out + "HTML/>". Where a path without the slash is needed, the cases
  // use Path("out").
  std::string out = Path("out") + "/";
  std::string mainSource = Path("main.pb");
  std::string project = Path("project.ini");
  // Lies inside the probe's directory but is written by the shell's redirection, so the snapshots
  // of that directory have to skip it.
  std::string errors = Path("errors.txt");
  std::vector<fs::path> changing;  // besides out/, may change (the log's own)

  // Sets the state that each case starts from. Later checks rely on the names used here: the
  // procedure gives Functions/Twice.html and the constant gives Constants/Answer.html. The
  // directory outside/ stands for a place the program must leave alone.
  Probe() {
    fs::create_directory(Path("out"));
    fs::create_directory(Path("outside"));
    WriteFile(mainSource,
              ";@desc One procedure\nProcedure.l Twice(a.l)\n  ProcedureReturn a * 2\n"
              "EndProcedure\n#Answer = 42\n");
    SetProject(out);
  }
  // more: further lines of PROJECT_FORMAT, then groups of their own.
  void SetProject(const std::string& output, const std::string& fileOutput = "Doc.chm",
                  const std::string& more = "") {
    // The text of more is inserted while [PROJECT_FORMAT] is still the open group. "ExportJSON =
    // 1\n[EXPORT_JSON]\n..." therefore adds a key to that group first and then opens its own,
    // before [EXPORT_CHM] starts. Each line in it needs its newline, or the next group's header
    // would be joined to it.
    WriteFile(project, "[PROJECT]\nFilename = " + mainSource +
                           "\nName = Probe\n[PROJECT_FORMAT]\nExportCHM = 1\n" + more +
                           "[EXPORT_CHM]\nFileOutput = " + fileOutput + "\nPathOutput = " + output +
                           "\n");
  }
  // The site beside the CHM target of the site's pages.
  void SetSiteProject(const std::string& name) {
    // Both targets write under out/: the help files into out/ itself and the site into out/site,
    // so one skipped directory covers everything the run may write.
    WriteFile(project, "[PROJECT]\nFilename = " + mainSource + "\nName = " + name +
                           "\n[PROJECT_FORMAT]\nExportCHM = 1\nExportHTML = 1\n"
                           "[EXPORT_CHM]\nFileOutput = Doc.chm\nPathOutput = " +
                           out + "\nPages = Site\n[EXPORT_HTML]\nPathOutput = " + out + "site\n");
  }
  void AddInclude(const std::string& name) {
    // Appends to the text present at the time of the call, so a case that writes the main source
    // anew must do that first or the include is lost. A relative name is meant for a file that the
    // case puts beside main.pb.
    WriteFile(mainSource, ReadFile(mainSource) + "IncludeFile \"" + name + "\"\n");
  }
  // Runs the program once (twice at the same time with concurrent), each
  // stopped after a minute; returns the exit status of the shell. runWith
  // goes before the program (a command that runs it as another user or
  // with limits).
  int Run(bool concurrent = false, const std::string& runWith = "") const {
    // timeout ends the run after 60 seconds and sends KILL 5 seconds later if it is still there.
    // runWith is joined without a separator, so it has to end with a space, and it runs under
    // timeout, so a wrapper that hangs is stopped as well.
    const std::string program = "timeout -k 5 60 " + runWith + "env -u DISPLAY " +
                                Quoted(SCRIVEL_PROGRAM) + " " + Quoted(project);
    // Standard input comes from /dev/null, so a program that tried to read it would get the end at
    // once and not wait for a terminal.
    if (!concurrent) return Shell(program + " 2>" + Quoted(errors) + " </dev/null");
    // The first program goes to the background and the second runs beside it. The closing wait
    // holds the subshell until the first has ended too, so the caller finds no run still writing.
    return Shell("(" + program + " 2>" + Quoted(errors) + " </dev/null & " + program + " 2>>" +
                 Quoted(errors) + " </dev/null & wait)");
  }
};

// The log lines, checked for the program's shape; empty with a failure
// when the log is not whole (a run parsed and exported: it ends with "=====").
std::vector<std::string> WholeLog(const std::string& text) {
  // Splits the text at newlines, checks each line's prefix and returns what follows it, so that
  // callers can compare whole messages. Failures are reported without stopping, which is why the
  // result can be empty and callers test for that before they use back().
  std::vector<std::string> contents;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    // The last line must have its newline as well: text left over without one means that writing
    // stopped halfway.
    if (end == std::string::npos) {
      ADD_FAILURE() << "log ends inside a line: " << text.substr(start);
      break;
    }
    const std::string line = text.substr(start, end - start);
    const std::string marker = "](Main) - ";
    // Takes the first marker in the line. A file name further on that holds the same text does not
    // move the cut and stays part of the message.
    const std::size_t at = line.find(marker);
    // The prefix is a bracket at 0 and 19 characters of date and time at 1 to 19, which puts the
    // marker at 20. The marker is 10 characters long, so the message starts at 30.
    EXPECT_TRUE(line.size() > 21 && line[0] == '[' && at == 20) << "not a log line: " << line;
    if (at != std::string::npos) contents.push_back(line.substr(at + marker.size()));
    start = end + 1;
  }
  EXPECT_FALSE(contents.empty());
  if (!contents.empty()) {
    EXPECT_EQ(contents.front(), "Initialisation Completed...");
    // Exactly one opening message means that the log belongs to one run. A log holding an earlier
    // run's lines, or those of two runs at once, would have more.
    EXPECT_EQ(std::count(contents.begin(), contents.end(), "Initialisation Completed..."), 1);
  }
  return contents;
}

// Says which text the main test reads as the log: the file in the fixed directory, the file in the
// user's own directory, or standard error after its first line.
enum class LogPlace { kFixed, kOwn, kErrors };

// The table below fills this by position, so the order of the fields matters and a new one belongs
// at the end with a default. Entries that stop early get parsed = true, no check and no wrapper
// command.
struct HostileCase {
  // Also the trace text of the case, so it appears beside each failure the case causes.
  const char* what;
  // Without root the case is passed over, and the other cases still run.
  bool needsRoot;
  // Plants the trap; false skips the case (a tool or right is missing).
  std::function<bool(Probe&)> plant;
  int status;          // expected exit status
  std::string said;    // expected on standard error ("" for nothing in particular)
  LogPlace log;        // where the whole log must be
  bool parsed = true;  // the run parsed and exported, so the log ends with "====="
  std::function<void(Probe&, const std::vector<std::string>& log)> check = nullptr;
  // Goes before the program's command line (see Probe::Run).
  std::string runWith = "";
};

// Runs the program as a user who is not root: nobody, when the tests run as
// root.
std::string Unprivileged() {
  // Root ignores permission bits, so a file that cannot be read has to be tried as another user.
  // The text ends with a space because Run puts the next command straight after it.
  return IsRoot() ? "setpriv --reuid=nobody --regid=nogroup --clear-groups " : "";
}

// The address space a run may have: enough to start and read the project,
// too little for a 64 MiB line.
constexpr const char* kLittleMemory = "prlimit --as=50331648 ";

// The address and thread sanitizers map shadow memory far beyond that.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kShadowMemory = true;
#elif defined(__has_feature)
// This way of asking is reached only where __has_feature is known to exist; a compiler without it
// could not parse the expression.
constexpr bool kShadowMemory = __has_feature(address_sanitizer) || __has_feature(thread_sanitizer);
#else
constexpr bool kShadowMemory = false;
#endif

// Opening a FIFO normally blocks until something opens its other end, so a program that opens one
// in the ordinary way hangs and meets the time limit.
bool MakeFifo(const std::string& path) { return Shell("mkfifo " + Quoted(path)) == 0; }

// The user the unprivileged cases run as owns out/ and its files, so that
// only the program's own choice keeps them as they were.
bool GiveOutputToTheRunningUser(Probe& p) {
  // Without root the files already belong to the user the program runs as. As root, that user also
  // has to be let through the private directory and allowed to read the project file. The && chain
  // makes a missing setpriv or a failed step skip the case.
  if (!IsRoot()) return true;
  return Shell("command -v setpriv >/dev/null && chmod 0755 " + Quoted(p.dir.str()) +
               " && chmod 0644 " + Quoted(p.project) + " && chown -R nobody:nogroup " +
               Quoted(p.Path("out"))) == 0;
}

void ExpectPrecious(const Probe& probe) {
  // Belongs to the cases that write "precious" to outside/victim in their plant step; the text
  // must match theirs.
  EXPECT_EQ(ReadFile(probe.Path("outside/victim")), "precious");
}

// A directory of the victim's (the running user's, owner only) holding a
// file and a page, and a link to it planted at name (of the output tree) by
// another user.
bool PlantForeignLink(Probe& p, const std::string& name) {
  WriteFile(p.Path("outside/victim"), "precious");
  WriteFile(p.Path("outside/secret.html"), "secret");
  // Owner only, so that the rights on the target are strict and only the owner of the link is
  // wrong.
  fs::permissions(p.Path("outside"), fs::perms::owner_all);
  // For "HTML/Functions" this makes HTML/; for "HTML" the parent is out/, which is there already.
  fs::create_directories(fs::path(p.out + name).parent_path());
  fs::create_directory_symlink(p.Path("outside"), p.out + name);
  // -h changes the owner of the link itself. Without it chown would follow the link and give
  // outside/ away, and the case would test something else. Giving a file to another user takes
  // root, so the cases that call this set needsRoot.
  return Shell("chown -h 65534:65534 " + Quoted(p.out + name)) == 0;
}

// The earlier project and contents files, kept when the HTML directory
// cannot be used.
void PlantEarlierFiles(Probe& p) {
  // Both names follow from FileOutput: Doc.chm gives Doc.hhp and Doc_TOC.hhc.
  WriteFile(p.out + "Doc.hhp", "old project");
  WriteFile(p.out + "Doc_TOC.hhc", "old contents");
}

void ExpectEarlierFiles(const Probe& p, const std::vector<std::string>& log) {
  EXPECT_EQ(ReadFile(p.out + "Doc.hhp"), "old project");
  EXPECT_EQ(ReadFile(p.out + "Doc_TOC.hhc"), "old contents");
  // WholeLog has cut off the prefix, so this looks for a message equal to the whole text, not for
  // a part of one.
  EXPECT_NE(std::find(log.begin(), log.end(), "ERROR : <" + p.out + "HTML/> could not be written"),
            log.end());
}

// True if either file holds the text. Both files write paths with backslashes, so a page is looked
// for as Functions\Twice.html and not with a slash.
bool Lists(const Probe& p, const std::string& text) {
  return ReadFile(p.out + "Doc.hhp").find(text) != std::string::npos ||
         ReadFile(p.out + "Doc_TOC.hhc").find(text) != std::string::npos;
}

// Turns a link back into the bytes of a file name: "caf%C3%A9.pbi.html" gives the two bytes C3 A9
// after "caf", which is how the page is named on disk.
std::string PercentDecoded(std::string_view href) {
  std::string decoded;
  for (std::size_t i = 0; i < href.size(); ++i) {
    // A percent sign needs two more characters after it, otherwise it is copied as it stands. For
    // "%C3" the size is 3 and i + 2 is 2, so a code at the very end is still decoded.
    if (href[i] == '%' && i + 2 < href.size()) {
      // std::stoi throws when the first of the two characters starts no hexadecimal number, so a
      // badly escaped link ends the test with an error instead of passing.
      decoded += static_cast<char>(std::stoi(std::string(href.substr(i + 1, 2)), nullptr, 16));
      // Steps over the two digits; the loop's own ++i steps over the percent sign.
      i += 2;
    } else {
      decoded += href[i];
    }
  }
  return decoded;
}

// The values of each `attribute="..."` of text, entities of "&" undone.
std::vector<std::string> AttributeValues(const std::string& text, const std::string& attribute) {
  // A plain text search and not an HTML parser: it finds double-quoted values written directly
  // after the equals sign.
  std::vector<std::string> values;
  const std::string start = attribute + "=\"";
  for (std::size_t at = text.find(start); at != std::string::npos; at = text.find(start, at)) {
    at += start.size();
    std::string value = text.substr(at, text.find('"', at) - at);
    // Erases the four characters "amp;" after the ampersand and goes on behind it, so each entity
    // is undone once. "&amp;amp;" becomes "&amp;" and not "&".
    for (std::size_t amp = value.find("&amp;"); amp != std::string::npos;
         amp = value.find("&amp;", amp + 1)) {
      value.erase(amp + 1, 4);
    }
    values.push_back(value);
  }
  return values;
}

// Every page of the folder is HTML5 without control characters, and every
// relative link of every page names a file that exists.
void ExpectWholeSite(const fs::path& root) {
  std::size_t pages = 0;
  // Called without an error code, so a folder that does not exist throws and fails the test.
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.path().extension() != ".html") continue;
    ++pages;
    const std::string page = ReadFile(entry.path().string());
    for (std::size_t i = 0; i < page.size(); ++i) {
      // char may be signed, and then a byte such as 0xC2 would be negative and the comparisons
      // below would not match it.
      const auto c = static_cast<unsigned char>(page[i]);
      // Covers the control characters below 0x20 except tab, newline, carriage return and form
      // feed, then 0x7F, and then U+0080 to U+009F, which UTF-8 writes as C2 80 to C2 9F. A
      // no-break space, C2 A0, lies just outside and passes.
      const bool control =
          (c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f') || c == 0x7F ||
          (c == 0xC2 && i + 1 < page.size() && static_cast<unsigned char>(page[i + 1]) >= 0x80 &&
           static_cast<unsigned char>(page[i + 1]) <= 0x9F);
      // The cast prints the byte as a number; a control character would not show in the message.
      EXPECT_FALSE(control) << entry.path() << " holds byte " << int(c) << " at " << i;
    }
    for (const std::string& href : AttributeValues(page, "href")) {
      // Leaves out links within the same page and those with a colon, such as ones that begin with
      // a scheme, since neither names a file of the site.
      if (href.empty() || href[0] == '#' || href.find(':') != std::string::npos) continue;
      // The fragment is cut off before decoding. The other way round, an escaped "#" (%23) in a
      // file name would be taken for the start of a fragment.
      const std::string file = PercentDecoded(href.substr(0, href.find('#')));
      // Links are relative to the page that holds them, so they are resolved from its own
      // directory and not from root.
      EXPECT_TRUE(fs::is_regular_file(entry.path().parent_path() / file))
          << entry.path() << " links " << href;
    }
  }
  // Guards the loops above: over an empty folder they would check nothing and pass.
  EXPECT_GT(pages, 10u);
}

// Every page the help files of the site's pages name exists.
void ExpectHelpFilesNameTheirPages(const Probe& p) {
  for (const char* file : {"Doc_TOC.hhc", "Doc_Index.hhk"}) {
    for (std::string local : AttributeValues(ReadFile(p.out + file), "value")) {
      // The value attributes hold titles and other settings as well as paths, so only those ending
      // in .html are taken as pages.
      if (!local.ends_with(".html")) continue;
      // The help files use backslashes, which on POSIX would be ordinary characters of a file
      // name. The paths are relative to the output directory.
      std::replace(local.begin(), local.end(), '\\', '/');
      EXPECT_TRUE(fs::is_regular_file(p.out + local)) << file << " names " << local;
    }
  }
  const std::string project = ReadFile(p.out + "Doc.hhp");
  std::size_t at = project.find("[FILES]");
  // Ends only this helper; the test that called it goes on with the failure recorded.
  ASSERT_NE(at, std::string::npos);
  // Starts on the line after the header and stops at the next group's bracket or at the end of the
  // text. The body moves at forward itself, so the loop has no step of its own.
  for (at = project.find('\n', at) + 1; at < project.size() && project[at] != '[';) {
    const std::size_t end = project.find('\n', at);
    std::string file = project.substr(at, end - at);
    at = end + 1;
    // Lines may end in CR LF, and the CR left by splitting at LF would otherwise become part of
    // the file name.
    if (!file.empty() && file.back() == '\r') file.pop_back();
    if (file.empty()) continue;
    std::replace(file.begin(), file.end(), '\\', '/');
    EXPECT_TRUE(fs::is_regular_file(p.out + file)) << "Doc.hhp lists " << file;
  }
}

const std::vector<HostileCase>& Cases() {
  // Built on the first call. The lambdas capture nothing and get the probe of their own run as an
  // argument, so no state passes from one case to another through the table.
  static const std::vector<HostileCase> cases = {
      {"log directory is a symbolic link to a directory of the victim's", false,
       [](Probe& p) {
         // Has the log's own file name, so a program that followed the directory link would
         // overwrite or extend exactly this file.
         WriteFile(p.Path("outside/LogFile.log"), "precious");
         WriteFile(p.Path("outside/victim"), "precious");
         fs::create_directory_symlink(p.Path("outside"), kFixedLogDirectory);
         return true;
       },
       0, "is a symbolic link", LogPlace::kOwn, true,
       [](Probe& p, const std::vector<std::string>&) {
         EXPECT_EQ(ReadFile(p.Path("outside/LogFile.log")), "precious");
       }},
      {"log directory of another user, open to all", true,
       [](Probe&) {
         return Shell(
                    "mkdir -m 0777 /tmp/Scrivel && echo theirs > /tmp/Scrivel/LogFile.log && "
                    "chown -R 65534:65534 /tmp/Scrivel") == 0;
       },
       0, "belongs to another user", LogPlace::kOwn, true,
       [](Probe&, const std::vector<std::string>&) {
         EXPECT_EQ(ReadFile("/tmp/Scrivel/LogFile.log"), "theirs\n");
       }},
      {"own log directory open to others", false,
       [](Probe&) { return Shell("mkdir -m 0777 /tmp/Scrivel && chmod 0777 /tmp/Scrivel") == 0; },
       0, "is open to other users", LogPlace::kOwn},
      {"FIFO as the log file in a directory open to all", false,
       [](Probe&) {
         // Refusing the directory for its mode has to come before touching the log file in it: a
         // run that opened the FIFO first could hang until the time limit.
         return Shell("mkdir -m 0777 /tmp/Scrivel && chmod 0777 /tmp/Scrivel") == 0 &&
                MakeFifo("/tmp/Scrivel/LogFile.log");
       },
       0, "is open to other users", LogPlace::kOwn},
      {"FIFO as the log file in the private directory", false,
       [](Probe&) {
         // This directory is acceptable, so the log must still end up at the fixed path, and the
         // main test must be able to read a whole log there although a FIFO had the name.
         return platform::MakeDirectory("/tmp/Scrivel/", true) &&
                MakeFifo("/tmp/Scrivel/LogFile.log");
       },
       0, "", LogPlace::kFixed},
      {"hard link as the log file", false,
       [](Probe& p) {
         WriteFile(p.Path("outside/victim"), "precious");
         std::error_code error;
         // Checked by the link made in it.
         static_cast<void>(platform::MakeDirectory("/tmp/Scrivel/", true));
         // A hard link gives one file two names, so a log written into the existing file would
         // also change the victim. Linking fails between file systems, and then the case is
         // skipped.
         fs::create_hard_link(p.Path("outside/victim"), "/tmp/Scrivel/LogFile.log", error);
         return !error;
       },
       0, "", LogPlace::kFixed, true, [](Probe& p, const auto&) { ExpectPrecious(p); }},
      {"no log directory can be used: the log goes to standard error", false,
       [](Probe& p) {
         // Takes away both places: the fixed path is a link, and a plain file occupies the name of
         // the user's own directory. Standard error then carries the log as well as the message
         // about it.
         fs::create_directory_symlink(p.Path("outside"), kFixedLogDirectory);
         WriteFile(OwnLogDirectory(), "a file");
         return true;
       },
       0, "the log goes to standard error", LogPlace::kErrors},
      {"FIFO named by an include", false,
       [](Probe& p) {
         // The expected status is 0: an include that cannot be used is named on standard error but
         // does not fail the run.
         p.AddInclude("pipe.pbi");
         return MakeFifo(p.Path("pipe.pbi"));
       },
       0, "pipe.pbi", LogPlace::kFixed},
      {"include that is /dev/zero", false,
       [](Probe& p) {
         p.AddInclude("zero.pbi");
         // The link's name looks like an ordinary include, but reading it to the end would never
         // finish.
         fs::create_symlink("/dev/zero", p.Path("zero.pbi"));
         return true;
       },
       0, "zero.pbi", LogPlace::kFixed},
      // Read to its end it gives gigabytes; it is read up to its size on opening, 0.
      {"include that is a pseudo file without end", false,
       [](Probe& p) {
         // The case depends on the system reporting size 0 for this file, so it is skipped where
         // that does not hold.
         if (platform::FileSize("/proc/self/pagemap") != 0) return false;
         p.AddInclude("/proc/self/pagemap");
         return true;
       },
       0, "", LogPlace::kFixed},
      {"main source file that is a FIFO", false,
       [](Probe& p) {
         // mkfifo refuses a name that exists, so the source written by Probe's constructor has to
         // go first.
         fs::remove(p.mainSource);
         return MakeFifo(p.mainSource);
       },
       1, "the main source file is missing or empty", LogPlace::kFixed, false},
      {"main source file that exists but cannot be read", false,
       [](Probe& p) {
         // A complete set of earlier output is put in place, so the check can show that a run that
         // fails on its source neither clears nor rewrites it.
         fs::create_directory(p.out + "HTML");
         WriteFile(p.out + "HTML/index.html", "old index");
         WriteFile(p.out + "Doc.hhp", "old project");
         WriteFile(p.out + "Doc_TOC.hhc", "old contents");
         // With no permission bits even the owner cannot read the file, but root still could. That
         // is why the case passes Unprivileged() as its wrapper.
         fs::permissions(p.mainSource, fs::perms::none);
         return GiveOutputToTheRunningUser(p);
       },
       1, "> the main source file cannot be read", LogPlace::kFixed, false,
       [](Probe& p, const std::vector<std::string>&) {
         const auto out = Snapshot(p.Path("out"), {});
         // Compares the whole tree and not single files, so a stray new file such as a temporary
         // one fails it too.
         EXPECT_EQ(out, (std::map<std::string, std::string>{
                            {p.out + "HTML", "directory"},
                            {p.out + "HTML/index.html", "file old index"},
                            {p.out + "Doc.hhp", "file old project"},
                            {p.out + "Doc_TOC.hhc", "file old contents"}}));
       },
       Unprivileged()},
      {"source that needs more memory than the run may have", false,
       [](Probe& p) {
         // The sanitizer's shadow memory does not fit such a limit.
         if (kShadowMemory || Shell("command -v prlimit >/dev/null") != 0) return false;
         // The run may use 50331648 bytes of address space, which is 48 MiB. The single comment
         // line holds 64 << 20 = 67108864 characters, so it cannot fit, whatever way it is read
         // into memory.
         WriteFile(p.mainSource, "Procedure.l Twice(a.l)\nEndProcedure\n; " +
                                     std::string(std::size_t{64} << 20, 'x') + "\n");
         WriteFile(p.out + "Doc.hhp", "old project");
         return true;
       },
       1, "ERROR : out of memory\n", LogPlace::kFixed, false,
       [](Probe& p, const std::vector<std::string>& log) {
         // back() on an empty vector is undefined. WholeLog has already recorded a failure in that
         // case.
         if (!log.empty()) {
           EXPECT_EQ(log.back(), "ERROR : out of memory");
         }
         EXPECT_EQ(Snapshot(p.Path("out"), {}),
                   (std::map<std::string, std::string>{{p.out + "Doc.hhp", "file old project"}}));
       },
       kLittleMemory},
      {"full file system keeps the earlier project and contents files", true,
       [](Probe& p) {
         // The small file system is mounted before the files are written, because a mount hides
         // what was in the directory before.
         if (Shell("mount -t tmpfs -o size=16k tmpfs " + Quoted(p.Path("out"))) != 0) return false;
         WriteFile(p.out + "Doc.hhp", "old project");
         WriteFile(p.out + "Doc_TOC.hhc", "old contents");
         // Fills the space that is left and stops only when there is none, so dd is expected to
         // fail and its status is not looked at. It has to come after the two small files, which
         // need room themselves.
         Shell("dd if=/dev/zero of=" + Quoted(p.out + "filler") + " bs=1k 2>/dev/null");
         return true;
       },
       1, "could not be written", LogPlace::kFixed, true,
       [](Probe& p, const std::vector<std::string>& log) {
         EXPECT_EQ(ReadFile(p.out + "Doc.hhp"), "old project");
         EXPECT_EQ(ReadFile(p.out + "Doc_TOC.hhc"), "old contents");
         EXPECT_NE(std::find(log.begin(), log.end(),
                             "ERROR : <" + p.out + "Doc.hhp> could not be written"),
                   log.end());
         // Unmounted once the checks have read the files and before the probe's directory goes
         // away, as a mounted directory cannot be removed.
         Shell("umount " + Quoted(p.Path("out")));
       }},
      {"read-only output directory", false,
       [](Probe& p) {
         WriteFile(p.out + "Doc.hhp", "old project");
         // For an ordinary user removing the write permission is enough. Root is not held back by
         // mode bits, so it gets a read-only mount instead.
         if (!IsRoot()) return Shell("chmod 0555 " + Quoted(p.Path("out"))) == 0;
         // The mount hides the Doc.hhp written above, so the file is made again inside it, and
         // only then is the mount turned read-only.
         return Shell("mount -t tmpfs tmpfs " + Quoted(p.Path("out")) +
                      " && echo -n old project > " + Quoted(p.out + "Doc.hhp") +
                      " && mount -o remount,ro " + Quoted(p.Path("out"))) == 0;
       },
       1, "could not be written", LogPlace::kFixed, true,
       [](Probe& p, const std::vector<std::string>&) {
         EXPECT_EQ(ReadFile(p.out + "Doc.hhp"), "old project");
         EXPECT_FALSE(fs::exists(p.out + "HTML"));
         // The mount goes first, so that the chmod after it reaches the directory underneath.
         // Write permission is given back so that the probe's directory can be emptied.
         if (IsRoot()) Shell("umount " + Quoted(p.Path("out")));
         Shell("chmod 0755 " + Quoted(p.Path("out")));
       }},
      {"symbolic links at a page, the project file and the contents file", false,
       [](Probe& p) {
         WriteFile(p.Path("outside/victim"), "precious");
         fs::create_directory(p.out + "HTML");
         for (const char* name : {"HTML/index.html", "Doc.hhp", "Doc_TOC.hhc"}) {
           fs::create_symlink(p.Path("outside/victim"), p.out + name);
         }
         return true;
       },
       0, "", LogPlace::kFixed, true,
       [](Probe& p, const std::vector<std::string>&) {
         ExpectPrecious(p);
         for (const char* name : {"HTML/index.html", "Doc.hhp", "Doc_TOC.hhc"}) {
           // Looks at the name itself without following it: the link must have been replaced by a
           // regular file, not merely lead to one.
           EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(p.out + name))) << name;
         }
         // Shows that the new page has real content, so replacing the link by an empty file would
         // not pass.
         EXPECT_NE(ReadFile(p.out + "HTML/index.html").find("Project"), std::string::npos);
       }},
      {"another user's link at the HTML directory to a directory of the victim's", true,
       [](Probe& p) {
         PlantEarlierFiles(p);
         return PlantForeignLink(p, "HTML");
       },
       1, "could not be written", LogPlace::kFixed, true,
       [](Probe& p, const std::vector<std::string>& log) {
         ExpectEarlierFiles(p, log);
         EXPECT_FALSE(fs::exists(p.Path("outside/index.html")));
         // The program also lists pages it finds in its directories, so secret.html in the linked
         // directory would turn up here if the link had been followed for reading.
         EXPECT_FALSE(Lists(p, "secret"));
       }},
      {"another user's link at a category directory to a directory of the victim's", true,
       [](Probe& p) { return PlantForeignLink(p, "HTML/Functions"); }, 1, "could not be written",
       LogPlace::kFixed, true,
       [](Probe& p, const std::vector<std::string>& log) {
         EXPECT_NE(
             std::find(log.begin(), log.end(),
                       "ERROR : <" + p.out + "HTML/Functions/Twice.html> could not be written"),
             log.end());
         EXPECT_FALSE(Lists(p, "secret"));
         EXPECT_TRUE(Lists(p, "Constants\\Answer.html"));
       }},
      {"the user's own link at the HTML directory is followed", false,
       [](Probe& p) {
         fs::create_directory(p.out + "pages");
         // A relative target is resolved from the directory of the link, so this leads to
         // out/pages. The link belongs to the running user, which is what sets it apart from the
         // two cases before.
         fs::create_directory_symlink("pages", p.out + "HTML");
         return true;
       },
       0, "", LogPlace::kFixed, true,
       [](Probe& p, const std::vector<std::string>&) {
         EXPECT_TRUE(fs::is_regular_file(p.out + "pages/Functions/Twice.html"));
         EXPECT_TRUE(Lists(p, "Functions\\Twice.html"));
       }},
      {"a file in the way of the HTML directory", false,
       [](Probe& p) {
         PlantEarlierFiles(p);
         WriteFile(p.out + "HTML", "in the way");
         return true;
       },
       1, "HTML/> could not be written", LogPlace::kFixed, true,
       [](Probe& p, const std::vector<std::string>& log) {
         ExpectEarlierFiles(p, log);
         EXPECT_EQ(ReadFile(p.out + "HTML"), "in the way");
       }},
      {"a dangling link in the way of the HTML directory", false,
       [](Probe& p) {
         PlantEarlierFiles(p);
         fs::create_directory_symlink(p.Path("gone"), p.out + "HTML");
         return true;
       },
       1, "HTML/> could not be written", LogPlace::kFixed, true,
       [](Probe& p, const std::vector<std::string>& log) {
         ExpectEarlierFiles(p, log);
         // Making a directory through the dangling link would create its target outside out/, so
         // that must not appear.
         EXPECT_FALSE(fs::exists(p.Path("gone")));
       }},
      {"names that would break the project and contents files", false,
       [](Probe& p) {
         fs::create_directories(p.out + "HTML/Functions");
         // The name holds line breaks followed by a group header. Copied as it is into the project
         // file, it would end the file list and start a group with its own setting.
         WriteFile(p.out + "HTML/x\r\n[OPTIONS]\r\nCompiled file=pwned.chm", "x");
         // The quote and brackets would close the value attribute and begin a tag if they were
         // written without escaping.
         WriteFile(p.out + "HTML/Functions/a\"><script>.html", "x");
         return true;
       },
       0, "", LogPlace::kFixed, true,
       [](Probe& p, const std::vector<std::string>& log) {
         EXPECT_FALSE(Lists(p, "pwned"));
         const std::string contents = ReadFile(p.out + "Doc_TOC.hhc");
         EXPECT_EQ(contents.find("<script>"), std::string::npos);
         // The title is the file name without .html and with its first letter in upper case, while
         // the path below keeps the name's own spelling.
         EXPECT_NE(contents.find("value=\"A&quot;&gt;&lt;script&gt;\""), std::string::npos);
         EXPECT_NE(contents.find("value=\"HTML\\Functions\\a&quot;&gt;&lt;script&gt;.html\""),
                   std::string::npos)
             << contents;
         // The name that was left out is reported once, on a single line. WholeLog has already
         // checked every line's prefix, so the line breaks in the name cannot have split the
         // message.
         EXPECT_EQ(std::count_if(log.begin(), log.end(),
                                 [](const std::string& line) {
                                   return line.find("pwned") != std::string::npos;
                                 }),
                   1);
       }},
      {"a hard-linked copy of the output tree stays as it was", false,
       [](Probe& p) {
         // The first run happens inside the plant step, so there is real output to copy. The copy
         // shares its files with out/ but lies outside the skipped paths, so the main test's
         // snapshots show whether writing into a shared file changed it.
         if (p.Run() != 0) return false;
         // The source must differ between the runs; with equal pages, writing in place would leave
         // no trace in the copy.
         WriteFile(p.mainSource, ";@desc Changed\nProcedure.l Twice(a.l, b.l)\nEndProcedure\n");
         return Shell("cp -al " + Quoted(p.Path("out")) + " " + Quoted(p.Path("copy"))) == 0;
       },
       0, "", LogPlace::kFixed, true,
       [](Probe& p, const std::vector<std::string>&) {
         const std::string page = ReadFile(p.out + "HTML/Functions/Twice.html");
         EXPECT_NE(page.find("b.l"), std::string::npos);
         // First and last match at the same place mean that no tail of an older, longer page was
         // left behind the new one.
         EXPECT_EQ(page.find("</html>"), page.rfind("</html>"));
       }},
      {"empty FileOutput", false,
       [](Probe& p) {
         p.SetProject(p.out, "");
         return true;
       },
       1, "could not be written", LogPlace::kFixed, true,
       [](Probe& p, const std::vector<std::string>&) {
         // These are the names that result from adding the endings to an empty base name.
         EXPECT_FALSE(fs::exists(p.out + ".hhp"));
         EXPECT_FALSE(fs::exists(p.out + "_TOC.hhc"));
       }},
      {"site of a Latin-1 include name, a missing include, control characters, native types "
       "and device names",
       false,
       [](Probe& p) {
         static constexpr char kName[] = "Con\x01trol\0Name";
         // The explicit length keeps the NUL in the middle, where a plain C string would end, and
         // the - 1 drops the terminator.
         p.SetSiteProject(std::string(kName, sizeof kName - 1));
         // Structures L and S share their letters with the native types .l and .s used in Typed,
         // so the check can tell a type from a structure. Con, nul_ and Lpt1 try device names of
         // Windows as page names, and missing.pbi is left out on purpose.
         WriteFile(p.mainSource,
                   std::string("IncludeFile \"caf\xE9.pbi\"\nIncludeFile \"missing.pbi\"\n"
                               "; Starts\x01 here\x7F too\nStructure L\n  x.l\nEndStructure\n"
                               "Structure S\n  y.s\nEndStructure\n"
                               "Structure Point\n  z.i\nEndStructure\n"
                               "Procedure.l Typed(a.l, b.s{8}, *c.Point, d.p-ascii, e.L)\n"
                               "EndProcedure\nProcedure Con()\nEndProcedure\n"
                               "Procedure nul_()\nEndProcedure\n"
                               "DeclareModule Lpt1\n  #One = 1\nEndDeclareModule\n"
                               "Module Lpt1\nEndModule\n"));
         // The name on disk holds the single byte E9, the same as in the source, so the include is
         // found only if the program opens it by its original bytes.
         WriteFile(p.Path("caf\xE9.pbi"), "Procedure Cafe()\nEndProcedure\n");
         return true;
       },
       0, "", LogPlace::kFixed, true,
       [](Probe& p, const std::vector<std::string>&) {
         const fs::path site = p.Path("out/site");
         ExpectWholeSite(site);
         ExpectWholeSite(p.Path("out/HTML"));
         ExpectHelpFilesNameTheirPages(p);
         // The include's name as UTF-8, escaped in the link.
         EXPECT_TRUE(fs::is_regular_file(site / "source/caf\xC3\xA9.pbi.html"));
         const std::string includes = ReadFile((site / "include-files.html").string());
         EXPECT_NE(includes.find("href=\"source/caf%C3%A9.pbi.html\""), std::string::npos);
         EXPECT_NE(includes.find("<td>missing.pbi</td><td>File not found.</td>"), std::string::npos)
             << includes;
         // Device names take a suffix; a name with one already takes one more.
         EXPECT_TRUE(fs::is_regular_file(site / "procedures/Con_.html"));
         EXPECT_TRUE(fs::is_regular_file(site / "procedures/nul__.html"));
         EXPECT_TRUE(fs::is_regular_file(site / "modules/Lpt1_.html"));
         EXPECT_TRUE(fs::is_regular_file(p.out + "HTML/procedures/Con_.html"));
         // Only the user's own structure is linked in the signature.
         const std::string page = ReadFile((site / "procedures/Typed.html").string());
         const std::size_t signature = page.find("<pre class=\"signature\">");
         ASSERT_NE(signature, std::string::npos);
         // Cuts out the signature alone, because links to the structures elsewhere on the page
         // would be no mistake.
         const std::string typed = page.substr(signature, page.find("</pre>", signature) - signature);
         EXPECT_NE(typed.find("structures/Point.html"), std::string::npos);
         EXPECT_EQ(typed.find("structures/L.html"), std::string::npos);
         EXPECT_EQ(typed.find("structures/S.html"), std::string::npos);
       }},
      {"Declares without a procedure, a procedure declared twice, one name in many CompilerIf "
       "branches",
       false,
       [](Probe& p) {
         // Two Declares of one procedure that differ only in the return type. With the 2000 Ext
         // ones below they make the 2002 expected in the JSON document.
         std::string source = "Declare.i Declared(a, b = 2)\nDeclare Declared(a, b = 2)\n";
         for (int i = 0; i < 2000; ++i) source += "Declare Ext" + std::to_string(i) + "()\n";
         source += "Procedure Declared(a, b)\nEndProcedure\nCompilerIf #Branch = 0\n";
         for (int i = 0; i < 1000; ++i) {
           // The first branch was opened by the CompilerIf above, so only the 999 others need a
           // CompilerElseIf. The 1000 versions of Same and the one Declared make 1001 procedures.
           if (i > 0) source += "CompilerElseIf #Branch = " + std::to_string(i) + "\n";
           source += "Procedure Same(x = " + std::to_string(i) + ")\nEndProcedure\n";
         }
         WriteFile(p.mainSource, source + "CompilerEndIf\n");
         WriteFile(p.project, "[PROJECT]\nFilename = " + p.mainSource +
                                  "\nName = Probe\n[PROJECT_FORMAT]\nExportCHM = 1\n"
                                  "ExportHTML = 1\nExportJSON = 1\n[EXPORT_CHM]\n"
                                  "FileOutput = Doc.chm\nPathOutput = " +
                                  p.out + "\nPages = Site\n[EXPORT_HTML]\nPathOutput = " + p.out +
                                  "site\n[EXPORT_JSON]\nFileOutput = " + p.out + "doc.json\n");
         return true;
       },
       0, "", LogPlace::kFixed, true,
       [](Probe& p, const std::vector<std::string>&) {
         const auto count = [](const std::string& text, const std::string& part) {
           std::size_t n = 0;
           // Moves on by one character after a match, so overlapping matches would count too; the
           // texts searched for here cannot overlap themselves.
           for (std::size_t at = text.find(part); at != std::string::npos;
                at = text.find(part, at + 1)) {
             ++n;
           }
           return n;
         };
         // The document keeps every declaration.
         const std::string json = ReadFile(p.out + "doc.json");
         EXPECT_EQ(count(json, "\"kind\":\"declare\""), 2002u);
         EXPECT_EQ(count(json, "\"kind\":\"procedure\""), 1001u);
         // The site shows each once: the Declares of no procedure each on a
         // page, the two of Declared and the branches of Same on one page each.
         const fs::path site = p.Path("out/site");
         std::size_t declarePages = 0;
         for (const auto& entry : fs::directory_iterator(site / "declares")) {
           // The bool counts as 0 or 1, so only regular files are added.
           declarePages += entry.is_regular_file();
         }
         EXPECT_EQ(declarePages, 2000u);
         std::size_t procedurePages = 0;
         for (const auto& entry : fs::directory_iterator(site / "procedures")) {
           procedurePages += entry.is_regular_file();
         }
         EXPECT_EQ(procedurePages, 2u);
         const std::string declared = ReadFile((site / "procedures/Declared.html").string());
         EXPECT_EQ(count(declared, ">Declared in "), 2u);
         EXPECT_EQ(count(declared, "Declare.i Declared(a, b = 2)"), 1u) << "its return type differs";
         std::string same;
         for (const auto& entry : fs::directory_iterator(site / "procedures")) {
           // The page is found by the start of its name, so the test does not fix what may follow
           // it.
           if (entry.path().filename().string().starts_with("Same")) {
             same = ReadFile(entry.path().string());
           }
         }
         EXPECT_EQ(count(same, ">Defined in "), 1000u);
         const std::string search = ReadFile((site / "search-index.js").string());
         EXPECT_EQ(count(search, ",\"procedures/"), 2u);
         EXPECT_EQ(count(search, ",\"declares/"), 2000u);
         const std::string contents = ReadFile(p.out + "Doc_TOC.hhc");
         EXPECT_EQ(count(contents, "HTML\\procedures\\"), 2u);
         EXPECT_EQ(count(contents, "HTML\\declares\\"), 2000u);
       }},
      // It read as "", and the pages went into the current directory.
      {"UTF-8 project file whose output directory holds a character beyond U+00FF", false,
       [](Probe& p) {
         // E6 97 A5 is one character in UTF-8, well beyond U+00FF. The directory is made
         // beforehand and the project file starts with the UTF-8 byte order mark EF BB BF.
         fs::create_directory(p.out + "\xE6\x97\xA5");
         WriteFile(p.project, "\xEF\xBB\xBF[PROJECT]\nFilename = " + p.mainSource +
                                  "\n[PROJECT_FORMAT]\nExportCHM = 1\n[EXPORT_CHM]\n"
                                  "FileOutput = Doc.chm\nPathOutput = " +
                                  p.out + "\xE6\x97\xA5/\n");
         return true;
       },
       0, "", LogPlace::kFixed, true,
       [](Probe& p, const std::vector<std::string>&) {
         EXPECT_TRUE(fs::is_regular_file(p.out + "\xE6\x97\xA5/Doc.hhp"));
         EXPECT_TRUE(fs::is_regular_file(p.out + "\xE6\x97\xA5/HTML/index.html"));
       }},
      {"output directory holding a NUL: the path before it is never used", false,
       [](Probe& p) {
         // Cut at the NUL, the path would be out/ itself, which exists and can be written. A
         // program that did so would succeed quietly, which the empty snapshot rules out.
         WriteFile(p.project, "[PROJECT]\nFilename = " + p.mainSource +
                                  "\n[PROJECT_FORMAT]\nExportCHM = 1\n[EXPORT_CHM]\n"
                                  "FileOutput = Doc.chm\nPathOutput = " +
                                  p.out + std::string(1, '\0') + "x/\n");
         return true;
       },
       1, "[EXPORT_CHM] PathOutput cannot be read: it holds a NUL byte", LogPlace::kFixed, false,
       [](Probe& p, const std::vector<std::string>&) {
         EXPECT_TRUE(Snapshot(p.Path("out"), {}).empty());
       }},
      // Each replaced a file the run reads, or mixed two targets' files, with exit 0.
      {"JSON document named like an include file", false,
       [](Probe& p) {
         p.AddInclude("inc.pbi");
         WriteFile(p.Path("inc.pbi"), "#Included = 1\n");
         // Uses the last argument to add a key to [PROJECT_FORMAT] and then open [EXPORT_JSON],
         // whose output file is the include just written.
         p.SetProject(p.out, "Doc.chm",
                      "ExportJSON = 1\n[EXPORT_JSON]\nFileOutput = " + p.Path("inc.pbi") + "\n");
         return true;
       },
       1, "the JSON document is <", LogPlace::kFixed, false,
       [](Probe& p, const std::vector<std::string>&) {
         EXPECT_EQ(ReadFile(p.Path("inc.pbi")), "#Included = 1\n");
         // Nothing at all in out/ shows that the clash was found before any target was written,
         // and not only when the JSON document's turn came.
         EXPECT_TRUE(Snapshot(p.Path("out"), {}).empty());
       }},
      {"site whose folder holds its Home file as index.html", false,
       [](Probe& p) {
         // docs/ is not among the skipped paths, so the main test's snapshots already show that
         // the Home file stayed as it was, and the case needs no check of its own.
         fs::create_directory(p.Path("docs"));
         WriteFile(p.Path("docs/index.html"), "# Mine\n");
         WriteFile(p.project, "[PROJECT]\nFilename = " + p.mainSource +
                                  "\n[PROJECT_FORMAT]\nExportHTML = 1\n[EXPORT_HTML]\n"
                                  "PathOutput = " +
                                  p.Path("docs") + "\nHome = " + p.Path("docs/index.html") + "\n");
         return true;
       },
       1, "the Home file, which the run reads", LogPlace::kFixed, false},
      {"site in the CHM pages' folder", false,
       [](Probe& p) {
         // The site gets out/HTML/, the folder where the CHM target puts its pages.
         p.SetProject(p.out, "Doc.chm",
                      "ExportHTML = 1\n[EXPORT_HTML]\nPathOutput = " + p.out + "HTML/\n");
         return true;
       },
       1, "HTML> the CHM pages' folder is <", LogPlace::kFixed, false,
       [](Probe& p, const std::vector<std::string>&) {
         EXPECT_TRUE(Snapshot(p.Path("out"), {}).empty());
       }},
      {"placeholders in an include's file name", false,
       [](Probe& p) {
         // If the program expanded the "%n" in the name to a line break, the rest would look like
         // a log line of its own with a correct prefix and the message "FORGED.pbi".
         const std::string name = "x%n[2026.12.22 00:00:00](Main) - FORGED.pbi";
         p.AddInclude(name);
         WriteFile(p.Path(name), "#Forged = 1\n");
         return true;
       },
       0, "", LogPlace::kFixed, true,
       [](Probe& p, const std::vector<std::string>& log) {
         const std::string parser =
             "> Parser : " + p.Path("x%n[2026.12.22 00:00:00](Main) - FORGED.pbi");
         EXPECT_NE(std::find(log.begin(), log.end(), parser), log.end());
         // rfind with position 0 tries only the start of the line. The word may appear within the
         // parser's message, but no message may begin with it.
         for (const std::string& line : log) EXPECT_NE(line.rfind("FORGED", 0), 0u) << line;
       }},
  };
  return cases;
}

TEST(ProgramHostile, EveryRunEndsChangesNothingOutsideAndSaysWhatWentWrong) {
  if constexpr (platform::kIsWindows) GTEST_SKIP() << "the traps are POSIX ones";
  if (Shell("command -v timeout mkfifo >/dev/null 2>&1") != 0) GTEST_SKIP() << "no coreutils";
  for (const HostileCase& c : Cases()) {
    SCOPED_TRACE(c.what);
    if (c.needsRoot && !IsRoot()) continue;
    // Made anew for each case and before the plant step, which puts its traps at these paths.
    // Being declared first it is destroyed last, also when continue or an ASSERT leaves the loop
    // body early.
    LogDirectoriesAside aside;
    Probe probe;
    // A trap that cannot be set skips its case only; the destructors still clean up what was
    // planted.
    if (!c.plant(probe)) continue;
    // The run may write to out/, and the shell writes the errors file. Everything else, the
    // sources and outside/ included, has to stay the same.
    const std::vector<fs::path> skipped = {probe.Path("out"), probe.errors};
    // Taken after planting, so the traps themselves belong to the expected state.
    const auto before = Snapshot(probe.dir.path(), skipped);

    const int status = probe.Run(/*concurrent=*/false, c.runWith);
    // std::system gives -1 when it could not start a child, and then there is no exit code to take
    // apart.
    ASSERT_NE(status, -1);
    const int code = ExitCode(status);
    // 124 is the status timeout returns when the limit was reached. A run that had to be killed
    // gives 137 instead and fails the comparison below.
    EXPECT_NE(code, 124) << "the run did not end";
    EXPECT_EQ(code, c.status);

    EXPECT_EQ(Snapshot(probe.dir.path(), skipped), before);
    const std::string errors = ReadFile(probe.errors);
    if (!c.said.empty()) {
      EXPECT_NE(errors.find(c.said), std::string::npos) << errors;
    }

    std::string logText;
    switch (c.log) {
      case LogPlace::kFixed:
        logText = ReadFile(kFixedLogDirectory + "/LogFile.log");
        break;
      case LogPlace::kOwn:
        logText = ReadFile(OwnLogDirectory() + "/LogFile.log");
        // The program's own directory must have exactly the mode 0700, so a wider one fails even
        // if the log in it is right.
        EXPECT_EQ(fs::status(OwnLogDirectory()).permissions() & fs::perms::all,
                  fs::perms::owner_all);
        break;
      case LogPlace::kErrors:
        // Drops the first line, the program's message, and takes the rest as the log. Without a
        // newline find gives npos, npos + 1 is 0, and the whole text is used.
        logText = errors.substr(errors.find('\n') + 1);
        break;
    }
    const std::vector<std::string> log = WholeLog(logText);
    if (c.parsed && !log.empty()) {
      EXPECT_EQ(log.back(), "=====");
    }
    // Runs after the common checks, and for some cases it also unmounts or restores out/, so it
    // has to come before the probe is destroyed.
    if (c.check) c.check(probe, log);
  }
}

TEST(ProgramHostile, TwoRunsAtOnceLeaveOneWholeLogAndOneWholeProjectFile) {
  if constexpr (platform::kIsWindows) GTEST_SKIP() << "POSIX shell";
  LogDirectoriesAside aside;
  Probe probe;
  // Enough pages that the two runs overlap.
  std::string many;
  for (int i = 0; i < 400; ++i) many += "Procedure P" + std::to_string(i) + "()\nEndProcedure\n";
  WriteFile(probe.mainSource, many);
  // From the second round on the runs also replace the files of the round before, not only create
  // new ones.
  for (int round = 0; round < 5; ++round) {
    const int status = probe.Run(/*concurrent=*/true);
    EXPECT_EQ(ExitCode(status), 0);
    const std::string project = ReadFile(probe.out + "Doc.hhp");
    std::size_t sections = 0;
    // Two runs writing into the same file could leave two lists or a broken one; exactly one means
    // that the file comes from a single writer.
    for (std::size_t at = project.find("[FILES]"); at != std::string::npos;
         at = project.find("[FILES]", at + 1)) {
      ++sections;
    }
    EXPECT_EQ(sections, 1u) << project;
    // P399 is the last of the 400 procedures, numbered from 0, so finding it shows that the list
    // was not cut short.
    EXPECT_NE(project.find("HTML\\Functions\\P399.html"), std::string::npos);
    // WholeLog accepts a single opening message only, so the log must be that of one run and not a
    // mixture of both.
    const std::vector<std::string> log = WholeLog(ReadFile(kFixedLogDirectory + "/LogFile.log"));
    if (!log.empty()) {
      EXPECT_EQ(log.back(), "=====");
    }
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(probe.out, error)) {
      EXPECT_NE(entry.path().extension(), ".tmp") << "temporary file left behind";
    }
  }
}

// Caught a run stopped by SIGTERM: a 0-byte page, a temporary contents file
// left for good, and a log made of the earlier run's log and this run's lines.
TEST(ProgramHostile, SignalledRunEndsAtAFileBoundaryWithItsWholeLog) {
  if constexpr (platform::kIsWindows) GTEST_SKIP() << "POSIX signals";
  LogDirectoriesAside aside;
  Probe probe;
  // Enough pages that the run is still busy when the signal comes.
  std::string many;
  for (int i = 0; i < 40000; ++i) {
    many += "Procedure.l P" + std::to_string(i) + "(a.l)\n  ProcedureReturn a\nEndProcedure\n";
  }
  WriteFile(probe.mainSource, many);
  // Leaves whole pages and a log with one "Parsing Files" line. The wait below looks for a second
  // one, so without this run it would go on to its limit.
  ASSERT_EQ(ExitCode(probe.Run()), 0);  // an earlier, whole run

  const std::string log = kFixedLogDirectory + "/LogFile.log";
  // The shell writes the program's status here, because the status of the whole command line is
  // that of its last command, the echo. The loop before the kill looks every 0.01 seconds, at most
  // 2000 times, so it waits about 20 seconds if the line never appears.
  const std::string status = probe.Path("status");
  // The signal goes to timeout, which hands it on to the program, as soon as
  // this run has logged that it parses: it appends its lines to the earlier
  // log until its final rewrite.
  Shell("timeout -k 5 60 env -u DISPLAY " + Quoted(SCRIVEL_PROGRAM) + " " + Quoted(probe.project) +
        " 2>" + Quoted(probe.errors) + " </dev/null & pid=$!; i=0; " +
        "until [ $(grep -c 'Parsing Files' " + Quoted(log) +
        " 2>/dev/null) -ge 2 ] || [ $i -ge 2000 ]; do sleep 0.01; i=$((i+1)); done; " +
        "kill -TERM $pid; wait $pid; echo $? >" + Quoted(status));
  // 143 is 128 + 15, the number of SIGTERM, which is how a shell reports a program ended by that
  // signal. The newline comes from echo.
  EXPECT_EQ(ReadFile(status), "143\n");
  // Compared as a whole, so any further message on standard error fails the test too.
  EXPECT_EQ(ReadFile(probe.errors), "ERROR : interrupted\n");
  const std::vector<std::string> lines = WholeLog(ReadFile(log));
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "ERROR : interrupted");

  std::error_code error;
  // Both places where the program writes are searched, the log directory as well as the output.
  for (const fs::path& root : {fs::path(probe.out), fs::path(kFixedLogDirectory)}) {
    for (const auto& entry : fs::recursive_directory_iterator(root, error)) {
      EXPECT_NE(entry.path().extension(), ".tmp") << "temporary file left: " << entry.path();
      if (entry.path().extension() == ".html") {
        const std::string page = ReadFile(entry.path().string());
        // Nothing may follow the closing tag, not even a newline. An empty page fails as well,
        // while pages still left from the first run pass because they are whole.
        EXPECT_TRUE(page.ends_with("</html>")) << "page cut short: " << entry.path();
      }
    }
  }
}

}  // namespace
}  // namespace scrivel
