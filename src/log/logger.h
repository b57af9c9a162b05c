// The logger library: loggers addressed by integer handles, one message list
// shared by all of them, filters applied when lines are written, immediate
// mode, and the rewrite of a logger's file from its buffered messages.
//
// Every operation on a handle that names no logger changes nothing and
// returns 0 (text getters: the empty text).
//
// Thread safety: every call of Logging, MainLog and WriteFailures may be made
// from several threads at once; one lock per Logging orders the messages
// (and the lines appended in immediate mode) as the calls took it.
// ExpandLogFormat and ParseLogNumber only read their arguments.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace scrivel {

namespace platform {
class PrivateDirectory;
}

enum LogFilterKind : std::int32_t { kLevelFilter = 1, kDateFilter = 2, kCategoryFilter = 3 };

enum LogFilterOperator : std::int32_t {
  FilterLess = 1,
  FilterLessOrEqual = 2,
  FilterGreater = 3,
  FilterGreaterOrEqual = 4,
  FilterEqual = 5,
  FilterNotEqual = 6,
};

struct LogFilter {
  std::int32_t Active = 0;  // in force when exactly 1
  std::int32_t Operator = 0;
  std::int32_t Value = 0;  // level and date filters
  std::string TextValue;   // category filter
};

struct Logger {
  std::int32_t DefaultLevel = 1;
  std::string Name = "Main";
  std::string Format = "[%yyyy.%mm.%dd %hh:%ii:%ss] (%cat) - %level - %content";
  std::string FileName;  // current directory + "LogFile_Debug.txt" at creation
  std::int32_t Immediate = 1;
  LogFilter LevelFilter;
  LogFilter DateFilter;
  LogFilter CategoryFilter;
  // When set, a FileName directly inside it is opened relative to it, with
  // its checks for private files.
  std::shared_ptr<const platform::PrivateDirectory> Directory;
};

struct LogMessage {
  std::int64_t LoggerHandle = 0;
  std::int32_t Level = 0;
  std::int32_t Date = 0;  // seconds since 1970 on the local wall clock
  std::string Content;
  std::string Category;
};

// Expands the logger's Format for one message (the line, without line end).
std::string ExpandLogFormat(const Logger& logger, const LogMessage& message);
// Appends the expanded line and then end to out, making room for both at
// once: the message's texts are copied once, however long.
void AppendExpandedLogFormat(const Logger& logger, const LogMessage& message, std::string_view end,
                             std::string& out);

// Reads a filter value: blanks, a sign, then "$" hex, "%" binary or decimal
// digits; the low 32 bits of the result, 0 without digits.
std::int32_t ParseLogNumber(const std::string& text);

// The object table of loggers and the shared message list. Handles made for
// the id -1 are kFirstAnyHandle and up, never reused, so they never collide
// with a slot number (0 up to kFirstAnyHandle - 1).
class Logging {
 public:
  Logging();
  ~Logging();
  Logging(const Logging&) = delete;
  Logging& operator=(const Logging&) = delete;

  static constexpr std::int64_t kFirstAnyHandle = std::int64_t{1} << 32;

  // id -1: a new logger, returns its handle. A slot number: releases the
  // logger in that slot first, returns 1 (the handle is the number itself).
  // Returns 0 for ids below -1, numbers from kFirstAnyHandle up, and when
  // memory runs out.
  [[nodiscard]] std::int64_t CreateLogger(std::int64_t id);
  std::int64_t FreeLogger(std::int64_t handle);
  std::int64_t IsLogger(std::int64_t handle) const;
  // Stores the message (level -1: the logger's DefaultLevel; empty category:
  // its Name); in immediate mode also appends its line to the logger's file,
  // silently skipping the line when the file cannot be opened.
  std::int64_t AddLogMessage(std::int64_t handle, std::string content, const std::string& category,
                             std::int32_t level);
  // Rewrites the logger's file with its messages that pass the filters; 0
  // when the file cannot be created or written whole, the old file then
  // staying as it was. The new text goes to a temporary file renamed over
  // the old one, under an advisory lock on the log file, so concurrent
  // rewrites never mix. Log files are never opened through a symbolic link.
  [[nodiscard]] std::int64_t WriteLogFile(std::int64_t handle);
  // The text WriteLogFile would write ("" for an unknown handle).
  std::string ComposeLogFile(std::int64_t handle) const;
  // Files of the logger that lie directly in directory are opened inside it
  // (see platform::PrivateDirectory); a null directory drops that.
  std::int64_t SetLoggerDirectory(std::int64_t handle,
                                  std::shared_ptr<const platform::PrivateDirectory> directory);
  std::int64_t ClearLogMessages(std::int64_t handle);
  // Kinds 1 and 2 take the value read by ParseLogNumber, kind 3 the text;
  // other kinds change nothing.
  std::int64_t SetLogFilter(std::int64_t handle, std::int32_t kind, std::int32_t op,
                            const std::string& value);
  std::int64_t ClearLogFilters(std::int64_t handle);
  std::int64_t SetLoggerName(std::int64_t handle, const std::string& name);
  std::string GetLoggerName(std::int64_t handle) const;
  std::int64_t SetLoggerLevel(std::int64_t handle, std::int32_t level);
  std::int32_t GetLoggerLevel(std::int64_t handle) const;
  std::int64_t SetLoggerFormat(std::int64_t handle, const std::string& format);
  std::string GetLoggerFormat(std::int64_t handle) const;
  std::int64_t SetLoggerFile(std::int64_t handle, const std::string& path);
  std::string GetLoggerFile(std::int64_t handle) const;
  // 1 or more turns immediate mode on, anything else off.
  std::int64_t SetLoggerImmediate(std::int64_t handle, std::int32_t on);
  std::int32_t GetLoggerImmediate(std::int64_t handle) const;

  // A copy, since other threads may be adding to the list.
  std::vector<LogMessage> MessageList() const;

 private:
  // The caller holds mutex_.
  Logger* Find(std::int64_t handle);
  const Logger* Find(std::int64_t handle) const;

  mutable std::mutex mutex_;  // guards everything below

  // Node-based, so a logger's address is stable and a high slot number costs
  // no memory for the slots below it.
  std::unordered_map<std::int64_t, Logger> loggers_;
  std::int64_t nextAnyHandle_ = kFirstAnyHandle;
  std::vector<LogMessage> messages_;
};

// The output files a run could not write, for its closing report.
class WriteFailures {
 public:
  void Add(const std::string& path);
  std::size_t Count() const;
  // Path of the first one added ("" while none was).
  std::string First() const;

 private:
  mutable std::mutex mutex_;
  std::size_t count_ = 0;
  std::string first_;
};

// How the rest of the program logs: a message to the main logger with an
// empty category and level -1. Holds no state of its own: what it writes goes
// to the Logging and WriteFailures given, which lock.
class MainLog {
 public:
  MainLog(Logging& logging, std::int64_t handle, WriteFailures* failures = nullptr)
      : logging_(&logging), handle_(handle), failures_(failures) {}
  // By value: a composed line is moved into the log, not copied again.
  void operator()(std::string content) const {
    logging_->AddLogMessage(handle_, std::move(content), std::string(), -1);
  }
  // Logs "ERROR : <" + path + "> could not be written" and counts the file.
  void CouldNotWrite(const std::string& path) const {
    (*this)("ERROR : <" + path + "> could not be written");
    if (failures_ != nullptr) failures_->Add(path);
  }

 private:
  Logging* logging_;
  std::int64_t handle_;
  WriteFailures* failures_;
};

}  // namespace scrivel
