/*
 * Keeps the loggers and their shared message list behind one mutex and turns messages into log
 * lines. AddLogMessage stores every message for a known logger, filtered out or not; filters and
 * format are applied when text is produced, by the immediate append, WriteLogFile or
 * ComposeLogFile, all through AppendLogLine. Public operations lock first and then look the handle
 * up with Find. The mutex is not recursive, so a method that holds it must use the private helpers
 * and never call another public method.
 */
#include "log/logger.h"

#include <new>

#include "platform/platform.h"
#include "platform/text.h"

namespace scrivel {
namespace {

// The message's field stands left of the operator: FilterGreater with field 3 and value 2 passes.
// The comparison is signed, so level -5 is below -1.
bool CompareNumber(std::int32_t op, std::int32_t field, std::int32_t value) {
  switch (op) {
    case FilterLess:
      return field < value;
    case FilterLessOrEqual:
      return field <= value;
    case FilterGreater:
      return field > value;
    case FilterGreaterOrEqual:
      return field >= value;
    case FilterEqual:
      return field == value;
    case FilterNotEqual:
      return field != value;
    // An operator outside the six, such as 0 or 7, hides nothing.
    default:
      return true;
  }
}

// The active filters are joined by "and": the first one that fails settles the result and the
// later ones are skipped. With no filter active the message passes.
bool Passes(const Logger& logger, const LogMessage& message) {
  bool passes = true;
  if (logger.LevelFilter.Active == 1) {
    passes = CompareNumber(logger.LevelFilter.Operator, message.Level, logger.LevelFilter.Value);
  }
  if (passes && logger.DateFilter.Active == 1) {
    passes = CompareNumber(logger.DateFilter.Operator, message.Date, logger.DateFilter.Value);
  }
  if (passes && logger.CategoryFilter.Active == 1) {
    // Texts have no order here: only equality operators filter.
    if (logger.CategoryFilter.Operator == FilterEqual) {
      // An exact, case-sensitive comparison. With an ordering operator neither branch runs and
      // passes stays true.
      passes = message.Category == logger.CategoryFilter.TextValue;
    } else if (logger.CategoryFilter.Operator == FilterNotEqual) {
      passes = message.Category != logger.CategoryFilter.TextValue;
    }
  }
  return passes;
}

// Appends the message's line and line end to out when it passes the filters.
void AppendLogLine(const Logger& logger, const LogMessage& message, std::string& out) {
  // A rejected message adds nothing, not even a line end, whereas a passing one whose expansion is
  // empty still adds its line end.
  if (!Passes(logger, message)) return;
  AppendExpandedLogFormat(logger, message, platform::kLineEnd, out);
}

// The name of the logger's file inside its private directory, or "" when
// the file does not lie directly in it.
std::string NameInDirectory(const Logger& logger) {
  // The empty name tells the callers to use the full path instead.
  if (logger.Directory == nullptr) return std::string();
  const std::string& directory = logger.Directory->Path();
  // The directory's path must be a plain text prefix of FileName, with a non-empty rest free of
  // separators. That needs a path ending in its separator: "/tmp/x/" and "/tmp/x/log.txt" give
  // "log.txt", while "/tmp/x/sub/log.txt" gives "". The size test comes first, so the rest cannot
  // be empty and be mistaken for a valid name.
  if (logger.FileName.size() <= directory.size() ||
      logger.FileName.compare(0, directory.size(), directory) != 0 ||
      logger.FileName.find_first_of("/\\", directory.size()) != std::string::npos) {
    return std::string();
  }
  return logger.FileName.substr(directory.size());
}

// Opens the logger's file: inside its private directory when it lies
// there, else by path, never through a link.
bool OpenLogFile(const Logger& logger, platform::OpenMode mode, platform::File& file) {
  // Worked out at each open, so changes of FileName or Directory take effect at once, in whichever
  // order they were made.
  const std::string name = NameInDirectory(logger);
  if (!name.empty()) return logger.Directory->OpenFile(name, mode, file);
  return file.Open(logger.FileName, mode, /*noFollow=*/true);
}

}  // namespace

std::int32_t ParseLogNumber(const std::string& text) {
  const std::size_t start = text.find_first_not_of(" \t");
  // Text that is empty or all blanks must leave here: substr with npos as its start would throw.
  if (start == std::string::npos) return 0;
  return LeadingInt32(std::string_view(text).substr(start), true);
}

Logging::Logging() = default;
Logging::~Logging() = default;

// The pointer leads into loggers_ itself. It must not be used after mutex_ is released, when
// another thread may free or replace the logger.
Logger* Logging::Find(std::int64_t handle) {
  const auto it = loggers_.find(handle);
  return it == loggers_.end() ? nullptr : &it->second;
}

const Logger* Logging::Find(std::int64_t handle) const {
  const auto it = loggers_.find(handle);
  return it == loggers_.end() ? nullptr : &it->second;
}

std::int64_t Logging::CreateLogger(std::int64_t id) {
  const std::lock_guard lock(mutex_);
  // Keeps slot numbers apart from generated handles; a slot at kFirstAnyHandle or above could
  // later be overwritten by a handle that nextAnyHandle_ gives out.
  if (id < -1 || id >= kFirstAnyHandle) return 0;
  try {
    // Built completely before the table is touched, so running out of memory here leaves the
    // logger already in the slot as it was.
    Logger fresh;
    fresh.FileName = platform::CurrentDirectory() + "LogFile_Debug.txt";
    if (id == -1) {
      // Counts up before the insertion, so a failed insertion merely skips a number. The first
      // handle is 4294967296.
      const std::int64_t handle = nextAnyHandle_++;
      loggers_.insert_or_assign(handle, std::move(fresh));
      return handle;
    }
    // Replaces the slot's settings, filters and directory with the defaults. Messages stay in
    // messages_ under the same number and so pass to the new logger.
    loggers_.insert_or_assign(id, std::move(fresh));
    return 1;
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

std::int64_t Logging::FreeLogger(std::int64_t handle) {
  const std::lock_guard lock(mutex_);
  if (Find(handle) == nullptr) return 0;
  // The logger's messages stay in the list. For a slot number they are written again once a logger
  // is created there; a generated handle never comes back.
  loggers_.erase(handle);
  return 1;
}

std::int64_t Logging::IsLogger(std::int64_t handle) const {
  const std::lock_guard lock(mutex_);
  return Find(handle) != nullptr;
}

std::int64_t Logging::AddLogMessage(std::int64_t handle, std::string content,
                                    const std::string& category, std::int32_t level) {
  const std::lock_guard lock(mutex_);
  const Logger* logger = Find(handle);
  if (logger == nullptr) return 0;
  LogMessage message;
  message.LoggerHandle = handle;
  // Level and category are settled now, so a later SetLoggerLevel or SetLoggerName leaves stored
  // messages alone. Format and filters are instead read at the time of writing.
  message.Level = level == -1 ? logger->DefaultLevel : level;
  message.Date = static_cast<std::int32_t>(platform::LocalClockSeconds());
  message.Content = std::move(content);
  message.Category = category.empty() ? logger->Name : category;
  // Stored before any file access, so a failing file cannot lose the message. The local is moved
  // from here, which is why the code below reads messages_.back().
  messages_.push_back(std::move(message));

  if (logger->Immediate == 1) {
    std::string line;
    // The line stays empty when the filters reject the message.
    AppendLogLine(*logger, messages_.back(), line);
    // Opened anew for each message, so the next line follows a path changed by SetLoggerFile or a
    // file that WriteLogFile has replaced.
    platform::File file;
    // Best effort, as for a file that cannot be opened: WriteLogFile writes
    // every message again.
    if (OpenLogFile(*logger, platform::OpenMode::kAppend, file)) {
      static_cast<void>(file.Write(line));
    }
  }
  // Means that the message is stored, not that its line reached the file.
  return 1;
}

// Holds mutex_ during the file work too, so other threads' log calls wait until the rewrite ends.
std::int64_t Logging::WriteLogFile(std::int64_t handle) {
  const std::lock_guard lock(mutex_);
  const Logger* logger = Find(handle);
  if (logger == nullptr) return 0;
  // Held until the new file is in place; a file that cannot be locked (not
  // ours, say) is replaced all the same.
  platform::File fileLock;
  // Append mode leaves the old content in place while the file serves as the lock. Failing to open
  // it does not stop the rewrite either.
  if (OpenLogFile(*logger, platform::OpenMode::kAppend, fileLock) && !fileLock.Lock()) {
    fileLock.Close();
  }

  platform::ReplacingFile file;
  // The same choice between directory and path as in OpenLogFile, so that the locked file and the
  // replaced one are the same.
  const std::string name = NameInDirectory(*logger);
  if (!(name.empty() ? file.Begin(logger->FileName) : file.Begin(*logger->Directory, name))) {
    return 0;
  }
  // Lines are gathered into chunks so a long log costs few system calls.
  constexpr std::size_t kChunk = 64 * 1024;
  // Its size is tested after a whole line was added, so a chunk can exceed 64 KiB and a line is
  // never split between two writes.
  std::string chunk;
  for (const LogMessage& message : messages_) {
    if (message.LoggerHandle != handle) continue;
    AppendLogLine(*logger, message, chunk);
    if (chunk.size() >= kChunk) {
      file.Write(chunk);
      chunk.clear();
    }
  }
  // With no line to write nothing is sent, yet Commit still runs and the log file becomes empty.
  if (!chunk.empty()) file.Write(chunk);
  return file.Commit() ? 1 : 0;
}

std::vector<LogMessage> Logging::MessageList() const {
  const std::lock_guard lock(mutex_);
  return messages_;
}

// Runs the same selection and line building as WriteLogFile, without its chunks; a change to one
// loop belongs in the other too.
std::string Logging::ComposeLogFile(std::int64_t handle) const {
  const std::lock_guard lock(mutex_);
  const Logger* logger = Find(handle);
  if (logger == nullptr) return std::string();
  std::string text;
  for (const LogMessage& message : messages_) {
    if (message.LoggerHandle == handle) AppendLogLine(*logger, message, text);
  }
  return text;
}

std::int64_t Logging::SetLoggerDirectory(
    std::int64_t handle, std::shared_ptr<const platform::PrivateDirectory> directory) {
  const std::lock_guard lock(mutex_);
  Logger* logger = Find(handle);
  if (logger == nullptr) return 0;
  // Nothing is opened or checked here; NameInDirectory decides at each open whether the directory
  // applies.
  logger->Directory = std::move(directory);
  return 1;
}

std::int64_t Logging::ClearLogMessages(std::int64_t handle) {
  const std::lock_guard lock(mutex_);
  if (Find(handle) == nullptr) return 0;
  // The other loggers' messages keep their order. The file keeps its lines until the next
  // WriteLogFile, which then drops them.
  std::erase_if(messages_, [handle](const LogMessage& m) { return m.LoggerHandle == handle; });
  return 1;
}

// A logger has one filter per kind, so a second call for a kind replaces the first. Kind 1 with
// operator 3 and value "$2" keeps levels above 2. The operator is stored unchecked, as
// CompareNumber and Passes let unknown ones through.
std::int64_t Logging::SetLogFilter(std::int64_t handle, std::int32_t kind, std::int32_t op,
                                   const std::string& value) {
  const std::lock_guard lock(mutex_);
  Logger* logger = Find(handle);
  if (logger == nullptr) return 0;
  switch (kind) {
    case kLevelFilter:
    case kDateFilter: {
      LogFilter& filter = kind == kLevelFilter ? logger->LevelFilter : logger->DateFilter;
      filter.Active = 1;
      filter.Operator = op;
      filter.Value = ParseLogNumber(value);
      break;
    }
    case kCategoryFilter:
      logger->CategoryFilter.Active = 1;
      logger->CategoryFilter.Operator = op;
      logger->CategoryFilter.TextValue = value;
      break;
    // Still returns 1, since the result tells only whether the handle is known.
    default:
      break;
  }
  return 1;
}

// Messages that were hidden are still in the list, so the next WriteLogFile brings them back.
std::int64_t Logging::ClearLogFilters(std::int64_t handle) {
  const std::lock_guard lock(mutex_);
  Logger* logger = Find(handle);
  if (logger == nullptr) return 0;
  logger->LevelFilter = LogFilter();
  logger->DateFilter = LogFilter();
  logger->CategoryFilter = LogFilter();
  return 1;
}

std::int64_t Logging::SetLoggerName(std::int64_t handle, const std::string& name) {
  const std::lock_guard lock(mutex_);
  Logger* logger = Find(handle);
  if (logger == nullptr) return 0;
  logger->Name = name;
  return 1;
}

std::string Logging::GetLoggerName(std::int64_t handle) const {
  const std::lock_guard lock(mutex_);
  const Logger* logger = Find(handle);
  return logger == nullptr ? std::string() : logger->Name;
}

std::int64_t Logging::SetLoggerLevel(std::int64_t handle, std::int32_t level) {
  const std::lock_guard lock(mutex_);
  Logger* logger = Find(handle);
  if (logger == nullptr) return 0;
  logger->DefaultLevel = level;
  return 1;
}

std::int32_t Logging::GetLoggerLevel(std::int64_t handle) const {
  const std::lock_guard lock(mutex_);
  const Logger* logger = Find(handle);
  // A logger's level may itself be 0; IsLogger tells that case from an unknown handle.
  return logger == nullptr ? 0 : logger->DefaultLevel;
}

std::int64_t Logging::SetLoggerFormat(std::int64_t handle, const std::string& format) {
  const std::lock_guard lock(mutex_);
  Logger* logger = Find(handle);
  if (logger == nullptr) return 0;
  // Also governs messages stored earlier: the next WriteLogFile expands them with this format.
  logger->Format = format;
  return 1;
}

std::string Logging::GetLoggerFormat(std::int64_t handle) const {
  const std::lock_guard lock(mutex_);
  const Logger* logger = Find(handle);
  return logger == nullptr ? std::string() : logger->Format;
}

std::int64_t Logging::SetLoggerFile(std::int64_t handle, const std::string& path) {
  const std::lock_guard lock(mutex_);
  Logger* logger = Find(handle);
  if (logger == nullptr) return 0;
  // Neither creates nor moves a file. Earlier messages reach the new path only through
  // WriteLogFile.
  logger->FileName = path;
  return 1;
}

std::string Logging::GetLoggerFile(std::int64_t handle) const {
  const std::lock_guard lock(mutex_);
  const Logger* logger = Find(handle);
  return logger == nullptr ? std::string() : logger->FileName;
}

std::int64_t Logging::SetLoggerImmediate(std::int64_t handle, std::int32_t on) {
  const std::lock_guard lock(mutex_);
  Logger* logger = Find(handle);
  if (logger == nullptr) return 0;
  // Stored as exactly 0 or 1, because AddLogMessage tests for 1: 5 becomes 1, and -1 becomes 0.
  logger->Immediate = on >= 1 ? 1 : 0;
  return 1;
}

std::int32_t Logging::GetLoggerImmediate(std::int64_t handle) const {
  const std::lock_guard lock(mutex_);
  const Logger* logger = Find(handle);
  return logger == nullptr ? 0 : logger->Immediate;
}

void WriteFailures::Add(const std::string& path) {
  const std::lock_guard lock(mutex_);
  // The old count is 0 for the first call alone, so later paths raise the count without replacing
  // first_. A path added twice counts twice.
  if (count_++ == 0) first_ = path;
}

std::size_t WriteFailures::Count() const {
  const std::lock_guard lock(mutex_);
  return count_;
}

std::string WriteFailures::First() const {
  const std::lock_guard lock(mutex_);
  return first_;
}

}  // namespace scrivel
