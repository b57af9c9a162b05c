// The one interface to the operating system. Everything else in Scrivel
// reaches files, directories, the clock, message boxes and child programs
// through these calls; posix/ and windows/ implement them.
//
// All texts are 8-bit strings passed through unchanged, except where a call
// says otherwise. Files are always opened in binary mode, so every line end
// written is the caller's.
//
// Thread safety: the free functions may be called from several threads at
// once (calls on one path race only as they would in two processes), except
// ShowMessage, which GTK allows on one thread at a time, and the test seams,
// which are atomic but meant to be set while no file is in use. An object
// (File, LineReader, ReplacingFile, ChildProcess) is used from one thread at
// a time; a PrivateDirectory, once open, may be shared for its const calls.
// Windows: two ChildProcess::Start calls at once may let each child inherit
// the other's pipe, whose output then ends only when both children have.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/line_splitter.h"

namespace scrivel::platform {

#if defined(_WIN32)
inline constexpr bool kIsWindows = true;
inline constexpr char kPathSeparator = '\\';
inline constexpr std::string_view kLineEnd = "\r\n";
#else
inline constexpr bool kIsWindows = false;
inline constexpr char kPathSeparator = '/';
inline constexpr std::string_view kLineEnd = "\n";
#endif

// What separates the parts of a path here: "/", and on Windows "\" too.
inline constexpr std::string_view kPathSeparators = kIsWindows ? "\\/" : "/";
constexpr bool IsPathSeparator(char c) { return kPathSeparators.find(c) != std::string_view::npos; }

// Size of the file at path in bytes; -1 when the path names nothing (the
// empty path too), -2 when it names a directory.
[[nodiscard]] std::int64_t FileSize(const std::string& path);

// Creates one directory level; its parent must exist. Returns false when the
// directory was not made (it exists already, or it cannot be made). With
// ownerOnly, the directory is readable and writable by its owner only (POSIX).
[[nodiscard]] bool MakeDirectory(const std::string& path, bool ownerOnly = false);

// Deletes the file at path. Returns false when nothing was deleted.
bool RemoveFile(const std::string& path);

struct DirectoryEntry {
  std::string name;
  bool isDirectory = false;
};

// Takes one entry of a listing: its name (valid during the call only) and
// whether it is a directory.
using EntryVisitor = std::function<void(std::string_view name, bool isDirectory)>;

// Matches a name against a wildcard pattern of "*" (any run of characters)
// and "?" (one character); caseInsensitive compares ASCII letters without
// regard to case.
bool WildcardMatch(std::string_view pattern, std::string_view name, bool caseInsensitive);

// Lists the entries of one directory whose names match the wildcard pattern,
// "." and ".." included, in the order the system gives them. Matching ignores
// letter case on Windows and respects it elsewhere. Returns false (and leaves
// entries empty) when the directory cannot be listed.
[[nodiscard]] bool ListDirectory(const std::string& directory, std::string_view pattern,
                                 std::vector<DirectoryEntry>& entries);

// Finds an existing file whose path matches path one component at a time
// without regard to ASCII letter case, for sources written where the file
// system ignores case: a component takes the name written when it exists,
// else the first matching name in byte order (a directory for all but the
// last, which must not be one); "." and ".." are taken as written. Returns
// the path found, or the empty text when no file matches. Windows: the path
// itself when it names a file, since the system ignores case already.
[[nodiscard]] std::string FindFileIgnoringCase(const std::string& path);

// Finds files as FindFileIgnoringCase does, but lists a directory only the
// first time a lookup needs it and keeps its names by folded name, so many
// lookups in one directory cost one listing and a hash lookup each. Names
// made in a directory after it was listed are not seen; meant for one run.
// Windows: as FindFileIgnoringCase, without listings.
class CaseInsensitiveFinder {
 public:
  CaseInsensitiveFinder();
  ~CaseInsensitiveFinder();
  CaseInsensitiveFinder(const CaseInsensitiveFinder&) = delete;
  CaseInsensitiveFinder& operator=(const CaseInsensitiveFinder&) = delete;

  // The path found for path, or the empty text when no file matches.
  std::string Find(const std::string& path);
  // How many directories were listed so far.
  std::size_t DirectoriesListed() const;

 private:
  struct Listings;
  std::unique_ptr<Listings> listings_;
};

// A text that is the same for two paths naming the same existing file or
// directory (through links too), and the empty text when the path names
// nothing.
[[nodiscard]] std::string FileIdentity(const std::string& path);

// The path as the file system resolves it, to compare with others: absolute,
// "." and ".." resolved, components separated by "/" and no separator at
// its end but the root's. The symbolic links of the part that exists are
// resolved too. Windows: the path read in the ANSI code page, links and
// junctions resolved as far as the path exists, and the result in UTF-8 in
// upper case, as the file system folds case to compare names. A directory
// holding a path is a prefix of it up to a "/".
[[nodiscard]] std::string ComparablePath(const std::string& path);

enum class OpenMode {
  kRead,       // existing file, read only
  kAppend,     // write without truncation, created when missing, positioned at its end
  kTruncate,   // write anew: created when missing, emptied when it exists
  kCreateNew,  // write a new file: refused when anything (a link too) is at the path
};

class OutputDirectory;
class OutputFile;
class PrivateDirectory;
class ReplacingFile;

// An open file. Writes go straight to the system (no buffering of ours).
class File {
 public:
  File() = default;
  ~File();
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  // Opens path in the given mode. Only regular files are opened, and the
  // open never waits (POSIX: a FIFO, device or directory fails at once, as a
  // file that cannot be opened). Any file open before is closed first. With
  // noFollow, a symbolic link at path is refused (the open fails) instead of
  // being followed (POSIX).
  [[nodiscard]] bool Open(const std::string& path, OpenMode mode, bool noFollow = false);
  bool IsOpen() const { return handle_ != -1; }
  // Writes all bytes; false when the system refused some of them.
  [[nodiscard]] bool Write(std::string_view bytes);
  // Reads up to size bytes into data; returns the number read, 0 at the end
  // of the file (or for size 0), -1 when nothing is open or the system
  // reports an error.
  [[nodiscard]] std::int64_t Read(char* data, std::size_t size);
  // The size of the open file now; -1 when nothing is open or the system
  // cannot tell.
  std::int64_t Size() const;
  // Takes an advisory exclusive lock, waiting for it, held until Close.
  // False when no lock was taken (always in the Windows build).
  [[nodiscard]] bool Lock();
  // False when the system reported a failure on closing (data not written).
  bool Close();

 private:
  friend class OutputDirectory;
  friend class OutputFile;
  friend class PrivateDirectory;
  friend class ReplacingFile;
  std::int64_t SystemRead(char* data, std::size_t size);
  std::intptr_t handle_ = -1;
  std::string path_;  // as opened, for the write-failure seam
};

// Test seam: once limit more bytes have been read through File::Read, every
// further read fails as a system read error does. A negative limit (the
// state at start) lifts it. The budget is one for the process, shared by
// every thread's reads.
void FailReadsAfter(std::int64_t limit);

// Test seam: while set, File::Write fails for every file whose path (as
// opened) the function accepts. Cleared with an empty function. The
// function may be called from several threads at once.
void SetWriteFailureForTesting(std::function<bool(const std::string& path)> fails);

// True when path itself is a symbolic link (POSIX; false on Windows).
bool IsSymbolicLink(const std::string& path);

// A directory for private files, such as the log. POSIX: used only when it
// is a real directory (not a symbolic link) owned by the running user with
// no access for group or others; created 0700 when missing; its files are
// opened relative to it, so the path cannot be swapped once checked.
// Windows: any directory, created when missing.
class PrivateDirectory {
 public:
  PrivateDirectory() = default;
  ~PrivateDirectory();
  PrivateDirectory(const PrivateDirectory&) = delete;
  PrivateDirectory& operator=(const PrivateDirectory&) = delete;

  // path ends with the separator. False, with a short reason in problem
  // ("is a symbolic link", "belongs to another user", ...), when the
  // directory cannot be used.
  [[nodiscard]] bool Open(const std::string& path, std::string& problem);
  bool IsOpen() const { return !path_.empty(); }
  const std::string& Path() const { return path_; }
  // Opens the file name of this directory: never through a link, never
  // waiting, and (POSIX) only a regular file of the running user with one
  // link; created 0600 when missing.
  [[nodiscard]] bool OpenFile(const std::string& name, OpenMode mode, File& file) const;

 private:
  friend class ReplacingFile;
  std::intptr_t handle_ = -1;
  std::string path_;
};

// A directory of an output tree, worked in through its handle so that no
// path can be swapped once checked. POSIX: a directory below the one the
// user named is opened without following links and used only when the
// running user owns it; a link is followed only when the link and the
// directory it names are both the running user's. Windows: paths, unchecked.
//
// Thread safety: a handle may be shared by threads once opened; Open and
// assignment are not.
class OutputDirectory {
 public:
  OutputDirectory() = default;
  ~OutputDirectory();
  OutputDirectory(OutputDirectory&& other) noexcept;
  OutputDirectory& operator=(OutputDirectory&& other) noexcept;
  OutputDirectory(const OutputDirectory&) = delete;
  OutputDirectory& operator=(const OutputDirectory&) = delete;

  // Opens the directory the user named (the current one for the empty
  // text), through links and whoever owns it: choosing it is the user's
  // call. path is kept as given; Path() adds a missing final separator.
  // False when it is not a directory that can be opened.
  [[nodiscard]] bool Open(const std::string& path);
  // Opens the subdirectory name (one path component) as checked above into
  // child; MakeChild creates it first when missing. False (child closed)
  // when it cannot be made or may not be used.
  [[nodiscard]] bool OpenChild(const std::string& name, OutputDirectory& child) const;
  [[nodiscard]] bool MakeChild(const std::string& name, OutputDirectory& child) const;
  bool IsOpen() const { return open_; }
  // The directory's path, ending with the separator ("" for the current
  // directory).
  const std::string& Path() const { return path_; }
  // From now on the names given to this open directory and to those opened
  // from it (children, files) are UTF-8, while its own path keeps the
  // system's encoding: Windows then makes and opens them through the wide
  // calls, so a file is named by the name's text and not by the ANSI
  // reading of its bytes. Elsewhere names are bytes and nothing changes.
  void UseUtf8Names();

  // Writes the file name of this directory with bytes. An existing file of
  // that name (or a link) is never written into: it is removed and the file
  // created anew, so no file ever holds two runs' bytes and other hard links
  // to the old one keep it unchanged. False, and no part-written file left,
  // when the file cannot be written whole. One OutputFile of one write.
  [[nodiscard]] bool WriteFile(const std::string& name, std::string_view bytes) const;
  // Lists this directory as ListDirectory does (POSIX: through the handle;
  // isDirectory tells what a link names).
  [[nodiscard]] bool List(std::string_view pattern, std::vector<DirectoryEntry>& entries) const;
  // Lists it the same way, handing each entry to visit as it is read, so
  // no listing is held. False when the directory cannot be listed, maybe
  // after some entries were handed over: what visit took is then no
  // listing. An exception of visit ends the listing and passes through.
  [[nodiscard]] bool List(std::string_view pattern, const EntryVisitor& visit) const;

 private:
  friend class OutputFile;
  void Close();
  std::intptr_t handle_ = -1;
  bool open_ = false;
  std::string path_;
  // Where the UTF-8 names begin in path_; npos while there are none.
  std::size_t utf8From_ = std::string::npos;
};

// A file of an output directory written in pieces, for a file too large to
// be composed whole first. It is created as OutputDirectory::WriteFile
// creates one (an existing file of that name removed, never written into)
// and is whole or absent: a file whose writes or close failed, or that is
// destroyed unfinished, is removed.
class OutputFile {
 public:
  OutputFile() = default;
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Creates the file name (one path component) of directory, which must
  // outlive this; false when it cannot be created.
  [[nodiscard]] bool Create(const OutputDirectory& directory, const std::string& name);
  // Appends bytes; false once any write failed (later writes are dropped).
  bool Write(std::string_view bytes);
  // Closes the file; false, and the file removed, when nothing was created
  // or a write or the close failed.
  [[nodiscard]] bool Finish();

 private:
  void Remove();   // each build's own
  void Abandon();  // closes and removes a file left unfinished
  File file_;
  const OutputDirectory* directory_ = nullptr;
  std::string name_;
  bool failed_ = false;
};

// A file written whole or not at all. The bytes go to a new temporary file
// beside the target (created exclusively, never through a link); Commit
// renames it over the target, so a reader sees the old file or the new one,
// never a mix, and a link at the target is replaced, not followed. Until a
// Commit succeeds the target keeps what it held; an uncommitted temporary
// file is removed.
class ReplacingFile {
 public:
  ReplacingFile() = default;
  ~ReplacingFile();
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  [[nodiscard]] bool Begin(const std::string& path);
  // The target is the file name inside directory (which must outlive this).
  [[nodiscard]] bool Begin(const PrivateDirectory& directory, const std::string& name);
  // The temporary file's full path, for writers that fill it by name; Write
  // always appends, after whatever they wrote.
  const std::string& TemporaryPath() const { return temporaryPath_; }
  // False once any write failed; later writes are then dropped.
  bool Write(std::string_view bytes);
  // Closes the temporary file and renames it over the target; false (and
  // the temporary file removed) when anything failed before or now.
  [[nodiscard]] bool Commit();
  void Abandon();

 private:
  File file_;
  const PrivateDirectory* directory_ = nullptr;
  std::string temporaryName_;  // relative to directory_ when set
  std::string temporaryPath_;
  std::string targetName_;
  bool failed_ = false;
};

// The running user's numeric id as text ("" on Windows, which has none).
std::string UserIdText();

// Reads a file as lines. A line ends at CR, LF, a CR LF pair, a NUL byte
// (dropped) or the end of the file; a last line without a line end is read
// too, and a file ending with a line end gives no extra empty line. Memory
// use is bounded by the longest line, not by the file. A read error ends the
// lines as the end of the file does, and Failed says so. The file ends at the size it had when
// it was opened: what is written to it later is not read, and a pseudo file
// that gives bytes without end (a size of 0) gives no lines.
class LineReader {
 public:
  // Bytes asked of the system per read; the buffer grows only for longer lines.
  static constexpr std::size_t kBufferSize = 64 * 1024;

  LineReader() = default;
  ~LineReader() = default;
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // Opens path for reading; false when it cannot be opened (a directory
  // cannot be opened either).
  [[nodiscard]] bool Open(const std::string& path);
  // Reads the next line into line, without its line end. Returns false at
  // the end of the file (line is then empty), and when nothing is open.
  [[nodiscard]] bool ReadLine(std::string& line);
  // The same, giving a view into the reader's buffer, valid until the next
  // call or Close: a long line is then held once, not twice.
  [[nodiscard]] bool ReadLine(std::string_view& line);
  // A read failed since the file was opened: its lines ended there, early.
  bool Failed() const { return failed_; }
  void Close();

 private:
  File file_;
  std::int64_t unread_ = 0;  // of the size found on opening
  bool failed_ = false;
  LineSplitter lines_{kBufferSize, true};
};

// Reads the whole file, up to the size it had when it was opened, into
// contents; false (contents empty) when it cannot be opened or a read fails.
[[nodiscard]] bool ReadWholeFile(const std::string& path, std::string& contents);
// Creates path as a new file and writes contents: kExists, and nothing
// touched, when anything is at path already (a file, a directory, a link,
// dangling or not); kFailed when it cannot be made or written whole (a file
// made is then removed).
enum class NewFileResult { kWritten, kExists, kFailed };
[[nodiscard]] NewFileResult WriteNewFile(const std::string& path, std::string_view contents);
// Creates (or empties) path and writes contents with one write; false when
// the file cannot be created or written whole. Never writes through a
// symbolic link: a link at path is removed and the file made in its place.
[[nodiscard]] bool WriteWholeFile(const std::string& path, std::string_view contents);

// Interruptions: SIGINT, SIGTERM and SIGHUP (Windows: Ctrl+C, Ctrl+Break and
// closing the console window, all given SIGINT's number) no longer end the
// process at once once CatchInterruptions ran; the handler only notes the
// first one, and the run asks at its file boundaries and ends itself. A
// signal ignored when the process started (nohup) stays ignored. Call once,
// from the main thread, before the run.
void CatchInterruptions();
// The number of the first interruption noted since the start, 0 while none
// was. Safe to ask from any thread, as often as needed (one atomic load).
int InterruptionSignal();
inline bool Interrupted() { return InterruptionSignal() != 0; }
// Test seam: notes signal as if it had been caught; 0 forgets it.
void SetInterruptionForTesting(int signal);

// The day of the run, "YYYY-MM-DD" in UTC: the day of SOURCE_DATE_EPOCH
// when it holds a whole number of seconds, so that a build can be made again
// byte for byte; else today's. Read anew on every call.
[[nodiscard]] std::string RunDate();
// The UTC day of a count of seconds since 1970, "YYYY-MM-DD".
[[nodiscard]] std::string DateOfSeconds(std::int64_t seconds);

// Threads a run writes its pages with: SCRIVEL_THREADS from the environment
// when it is a number from 1 to kMaxWorkerThreads, else the hardware threads,
// at most kMaxWorkerThreads (more only contend for the output directories),
// 1 when the system cannot tell. Read anew on every call.
inline constexpr int kMaxWorkerThreads = 8;
[[nodiscard]] int WorkerThreadCount();
// Test seam: a count from 1 to kMaxWorkerThreads stands in for the
// environment's; 0 forgets it.
void SetWorkerThreadsForTesting(int count);
// Makes threads started from now on allocate from the heap the first thread
// uses, so that what one thread's page frees serves the next page of any
// thread instead of staying in a heap of that thread's (glibc keeps one per
// thread: eight threads held 80 MiB more at the peak). Call before starting
// threads; it may be called again. Windows: nothing to do, the process has
// one heap.
void UseOneHeap();
// Gives memory the heap holds free back to the system (glibc keeps what a
// phase freed for later use, which would count toward the run's peak).
// Windows: nothing to do.
void GiveBackFreeMemory();

// The system's temporary directory ("/tmp/" on Linux) and the process's
// current directory, each with a trailing path separator (CurrentDirectory
// gives the empty text when the system cannot tell it).
std::string TempDirectory();
std::string CurrentDirectory();

struct LocalDateTime {
  int year = 1970;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;
};

LocalDateTime Now();
// Seconds since 1970-01-01 00:00:00 counted on the local wall clock: the local
// date and time encoded as if they were UTC.
std::int64_t LocalClockSeconds();
// Days-from-civil arithmetic on the proleptic Gregorian calendar, shared by
// both builds and the log line format.
std::int64_t ToClockSeconds(const LocalDateTime& when);
LocalDateTime FromClockSeconds(std::int64_t seconds);

using MessageBoxFn = std::function<void(const std::string& title, const std::string& text)>;

// Shows a modal message box with an OK button and waits until it is closed.
// On Linux a GTK 2 dialog (texts taken as ISO-8859-15); without GTK or a
// display the message goes to standard error as title + ": " + text and a
// newline, and the call returns at once.
void ShowMessage(const std::string& title, const std::string& text);

// True when ShowMessage can open a window at all: always on Windows, on Linux
// when the build has GTK 2 (a display is still needed at run time).
bool HasGraphicalMessageBox();

// A child program whose standard output is a pipe read by us; its standard
// input and standard error are ours, its window is hidden. Only the Windows
// build starts children: elsewhere Start fails.
class ChildProcess {
 public:
  ChildProcess();
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Starts the program with the given full command line (program path and
  // parameters, quoted by the caller), in our current directory. Returns
  // false when it cannot be started.
  [[nodiscard]] bool Start(const std::string& commandLine);
  // Reads one line of output (up to CR, LF or CR LF, without it), waiting for
  // more output while the child runs. When the pipe ends, what came so far is
  // the line. Returns false when the pipe has ended and nothing is left.
  [[nodiscard]] bool ReadLine(std::string& line);
  // Waits for the child to end.
  void Wait();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace scrivel::platform
