// The parts of the platform layer that are the same in every build.
#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string_view>
#include <thread>

#include "platform/internal.h"
#include "platform/platform.h"
#include "platform/text.h"

namespace scrivel::platform {

namespace {

using WriteFailureTest = std::function<bool(const std::string&)>;

// The write-failure seam. Writers check the flag alone (one relaxed load)
// unless a test has set a function; the function is shared, so one that is
// replaced while a write calls it lives until that call ends.
struct WriteFailureSeam {
  std::atomic<bool> set{false};
  std::mutex mutex;  // guards fails
  std::shared_ptr<const WriteFailureTest> fails;
};

WriteFailureSeam& TheWriteFailureSeam() {
  static WriteFailureSeam seam;
  return seam;
}

char FoldCase(char c, bool caseInsensitive) { return caseInsensitive ? FoldAscii(c) : c; }

// A signal handler may only touch a lock-free atomic.
std::atomic<int> interruption{0};
static_assert(std::atomic<int>::is_always_lock_free);

// The worker-thread seam; 0 while unset.
std::atomic<int> workerThreadsForTesting{0};

// Bytes File::Read may still deliver before it fails; negative: no limit.
// Shared by every thread: reads claim their bytes before they are made.
std::atomic<std::int64_t> readBudget{-1};

// Claims up to size bytes of the read budget: size itself when there is no
// limit, 0 when it is spent.
std::size_t ClaimReadBudget(std::size_t size) {
  std::int64_t budget = readBudget.load(std::memory_order_relaxed);
  for (;;) {
    if (budget < 0) return size;
    const std::int64_t take = std::min(budget, static_cast<std::int64_t>(size));
    if (readBudget.compare_exchange_weak(budget, budget - take, std::memory_order_relaxed)) {
      return static_cast<std::size_t>(take);
    }
  }
}

// Hands back claimed bytes that were not read, unless the limit was lifted.
void ReturnReadBudget(std::int64_t unused) {
  std::int64_t budget = readBudget.load(std::memory_order_relaxed);
  while (budget >= 0 &&
         !readBudget.compare_exchange_weak(budget, budget + unused, std::memory_order_relaxed)) {
  }
}

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// Days from 1970-01-01 to the given civil date (proleptic Gregorian).
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
  y -= m <= 2 ? 1 : 0;
  const std::int64_t era = FloorDiv(y, 400);
  const std::int64_t yoe = y - era * 400;
  const std::int64_t mp = (m + 9) % 12;
  const std::int64_t doy = (153 * mp + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

}  // namespace

// A file's handle moves with it; the system calls behind Close are the
// build's own.
File::~File() { Close(); }

File::File(File&& other) noexcept : handle_(other.handle_), path_(std::move(other.path_)) {
  other.handle_ = -1;
}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    Close();
    handle_ = other.handle_;
    path_ = std::move(other.path_);
    other.handle_ = -1;
  }
  return *this;
}

std::int64_t File::Read(char* data, std::size_t size) {
  if (handle_ == -1) return -1;
  if (size == 0) return 0;
  if (readBudget.load(std::memory_order_relaxed) < 0) return SystemRead(data, size);
  const std::size_t claimed = ClaimReadBudget(size);
  if (claimed == 0) return -1;
  const std::int64_t got = SystemRead(data, claimed);
  const std::int64_t used = got > 0 ? got : 0;
  if (used < static_cast<std::int64_t>(claimed)) {
    ReturnReadBudget(static_cast<std::int64_t>(claimed) - used);
  }
  return got;
}

namespace internal {

void NoteInterruption(int signal) noexcept {
  int none = 0;
  interruption.compare_exchange_strong(none, signal);
}

}  // namespace internal

int InterruptionSignal() { return interruption.load(); }

void SetInterruptionForTesting(int signal) { interruption.store(signal); }

void FailReadsAfter(std::int64_t limit) { readBudget.store(limit < 0 ? -1 : limit); }

int WorkerThreadCount() {
  const int forced = workerThreadsForTesting.load();
  if (forced > 0) return forced;
  if (const char* text = std::getenv("SCRIVEL_THREADS"); text != nullptr) {
    const std::string_view value(text);
    if (value.size() == 1 && value[0] >= '1' && value[0] <= '0' + kMaxWorkerThreads) {
      return value[0] - '0';
    }
  }
  const unsigned hardware = std::thread::hardware_concurrency();
  if (hardware == 0) return 1;
  return static_cast<int>(std::min<unsigned>(hardware, kMaxWorkerThreads));
}

std::string DateOfSeconds(std::int64_t seconds) {
  const std::chrono::sys_days day = std::chrono::floor<std::chrono::days>(
      std::chrono::sys_seconds(std::chrono::seconds(seconds)));
  const std::chrono::year_month_day date(day);
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
  return text;
}

std::string RunDate() {
  if (const char* text = std::getenv("SOURCE_DATE_EPOCH"); text != nullptr && *text != '\0') {
    std::int64_t seconds = 0;
    const char* end = text + std::strlen(text);
    const auto [at, error] = std::from_chars(text, end, seconds);
    if (error == std::errc() && at == end && seconds >= 0) return DateOfSeconds(seconds);
  }
  return DateOfSeconds(std::chrono::duration_cast<std::chrono::seconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count());
}

void SetWorkerThreadsForTesting(int count) {
  workerThreadsForTesting.store(count >= 1 && count <= kMaxWorkerThreads ? count : 0);
}

void SetWriteFailureForTesting(std::function<bool(const std::string& path)> fails) {
  WriteFailureSeam& seam = TheWriteFailureSeam();
  const std::lock_guard lock(seam.mutex);
  seam.fails = fails ? std::make_shared<const WriteFailureTest>(std::move(fails)) : nullptr;
  seam.set.store(seam.fails != nullptr);
}

namespace internal {

bool WriteFailsForTesting(const std::string& path) {
  WriteFailureSeam& seam = TheWriteFailureSeam();
  if (!seam.set.load(std::memory_order_relaxed)) return false;
  std::shared_ptr<const WriteFailureTest> fails;
  {
    const std::lock_guard lock(seam.mutex);
    fails = seam.fails;
  }
  return fails != nullptr && (*fails)(path);
}

std::string NameWithin(const std::string& target, std::string_view suffix, std::size_t nameLimit) {
  const std::size_t slash = target.find_last_of(kPathSeparators);
  const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  std::size_t keep = target.size() - nameStart;
  if (keep + suffix.size() > nameLimit) {
    keep = nameLimit > suffix.size() ? nameLimit - suffix.size() : 0;
    // Never end inside a UTF-8 sequence.
    while (keep > 0 && (static_cast<unsigned char>(target[nameStart + keep]) & 0xC0) == 0x80) {
      --keep;
    }
  }
  std::string name = target.substr(0, nameStart + keep);
  name += suffix;
  return name;
}

}  // namespace internal

ReplacingFile::~ReplacingFile() { Abandon(); }

bool ReplacingFile::Write(std::string_view bytes) {
  if (failed_ || !file_.IsOpen()) return false;
  if (!file_.Write(bytes)) failed_ = true;
  return !failed_;
}

bool WildcardMatch(std::string_view pattern, std::string_view name, bool caseInsensitive) {
  // Greedy matching with one backtrack point (the last "*"): linear in practice
  // and never exponential.
  std::size_t p = 0, n = 0;
  std::size_t starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (p < pattern.size() &&
               (pattern[p] == '?' ||
                FoldCase(pattern[p], caseInsensitive) == FoldCase(name[n], caseInsensitive))) {
      ++p;
      ++n;
    } else if (starP != std::string_view::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

std::int64_t ToClockSeconds(const LocalDateTime& when) {
  const std::int64_t days = DaysFromCivil(when.year, when.month, when.day);
  return days * 86400 + static_cast<std::int64_t>(when.hour) * 3600 +
         static_cast<std::int64_t>(when.minute) * 60 + when.second;
}

LocalDateTime FromClockSeconds(std::int64_t seconds) {
  const std::int64_t days = FloorDiv(seconds, 86400);
  const std::int64_t rest = seconds - days * 86400;
  const std::int64_t z = days + 719468;
  const std::int64_t era = FloorDiv(z, 146097);
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  LocalDateTime out;
  out.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  out.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  out.year = static_cast<int>(yoe + era * 400 + (out.month <= 2 ? 1 : 0));
  out.hour = static_cast<int>(rest / 3600);
  out.minute = static_cast<int>(rest / 60 % 60);
  out.second = static_cast<int>(rest % 60);
  return out;
}

bool ReadWholeFile(const std::string& path, std::string& contents) {
  contents.clear();
  File file;
  if (!file.Open(path, OpenMode::kRead)) return false;
  // A pseudo file (/proc) may never end; what it had on opening is all.
  std::int64_t unread = std::max<std::int64_t>(file.Size(), 0);
  contents.reserve(static_cast<std::size_t>(unread));
  char chunk[64 * 1024];
  while (unread > 0) {
    const std::int64_t got =
        file.Read(chunk, static_cast<std::size_t>(std::min<std::int64_t>(unread, sizeof chunk)));
    if (got < 0) {
      contents.clear();
      return false;
    }
    if (got == 0) break;
    contents.append(chunk, static_cast<std::size_t>(got));
    unread -= got;
  }
  return true;
}

NewFileResult WriteNewFile(const std::string& path, std::string_view contents) {
  File file;
  if (!file.Open(path, OpenMode::kCreateNew)) {
    return FileSize(path) != -1 || IsSymbolicLink(path) ? NewFileResult::kExists
                                                        : NewFileResult::kFailed;
  }
  const bool written = file.Write(contents);
  if (file.Close() && written) return NewFileResult::kWritten;
  RemoveFile(path);
  return NewFileResult::kFailed;
}

bool WriteWholeFile(const std::string& path, std::string_view contents) {
  File file;
  if (!file.Open(path, OpenMode::kTruncate, /*noFollow=*/true)) {
    // A link at an output path is replaced, never written through.
    if (!IsSymbolicLink(path) || !RemoveFile(path)) return false;
    if (!file.Open(path, OpenMode::kTruncate, /*noFollow=*/true)) return false;
  }
  const bool written = file.Write(contents);
  return file.Close() && written;
}

bool LineReader::Open(const std::string& path) {
  Close();
  if (!file_.Open(path, OpenMode::kRead)) return false;
  // A pseudo file (/proc) may never end; what it had on opening is all.
  unread_ = std::max<std::int64_t>(file_.Size(), 0);
  lines_.LimitStream(static_cast<std::size_t>(unread_));
  return true;
}

void LineReader::Close() {
  file_.Close();
  unread_ = 0;
  failed_ = false;
  lines_.Reset();
}

bool LineReader::ReadLine(std::string& line) {
  std::string_view view;
  const bool got = ReadLine(view);
  line.assign(view);
  return got;
}

bool LineReader::ReadLine(std::string_view& line) {
  if (!file_.IsOpen()) {
    line = std::string_view();
    return false;
  }
  // A read error ends the lines like the end of the file.
  return lines_.ReadLine(line, [this](char* data, std::size_t size) -> std::size_t {
    if (unread_ <= 0) return 0;
    const std::int64_t got = file_.Read(data, static_cast<std::size_t>(std::min<std::int64_t>(
                                                  unread_, static_cast<std::int64_t>(size))));
    if (got < 0) failed_ = true;
    if (got <= 0) return 0;
    unread_ -= got;
    return static_cast<std::size_t>(got);
  });
}

// The parts of output files that both builds share; creating and removing
// one is each build's own.
bool OutputDirectory::WriteFile(const std::string& name, std::string_view bytes) const {
  OutputFile file;
  if (!file.Create(*this, name)) return false;
  file.Write(bytes);
  return file.Finish();
}

void OutputDirectory::UseUtf8Names() {
  if (open_ && utf8From_ == std::string::npos) utf8From_ = path_.size();
}

OutputFile::~OutputFile() { Abandon(); }

void OutputFile::Abandon() {
  if (!file_.IsOpen()) return;
  file_.Close();
  Remove();
}

bool OutputFile::Write(std::string_view bytes) {
  if (failed_) return false;
  if (!file_.Write(bytes)) failed_ = true;
  return !failed_;
}

bool OutputFile::Finish() {
  if (!file_.IsOpen()) return false;
  if (file_.Close() && !failed_) return true;
  Remove();
  return false;
}

bool HasGraphicalMessageBox() {
#if defined(_WIN32) || defined(SCRIVEL_HAVE_GTK)
  return true;
#else
  return false;
#endif
}

bool OutputDirectory::List(std::string_view pattern, std::vector<DirectoryEntry>& entries) const {
  entries.clear();
  const bool listed = List(pattern, [&entries](std::string_view name, bool isDirectory) {
    entries.push_back({std::string(name), isDirectory});
  });
  if (!listed) entries.clear();
  return listed;
}

}  // namespace scrivel::platform
