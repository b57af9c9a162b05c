// The page writer: writes the files of one output tree, each whole with one
// write, logs every file that cannot be written, and reports what it wrote
// and what it could not.
//
// Thread safety: a writer is used by one thread at a time; threads that write
// at once each hold their own and their reports are merged in order.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "log/logger.h"

namespace scrivel {

struct [[nodiscard]] WriteReport {
  // Paths relative to the tree's root, with the build's separator, in the
  // order written.
  std::vector<std::string> written;
  // Files and directories that could not be written.
  std::size_t failed = 0;
  // The run was asked to stop (platform::Interrupted): files after that point
  // were not written, and are not counted as failed.
  bool interrupted = false;

  bool Ok() const { return failed == 0 && !interrupted; }
  // Appends other's files after this report's.
  void Merge(WriteReport other);
};

class PageWriter {
 public:
  // root ends with the path separator; failures go to log.CouldNotWrite.
  PageWriter(std::string root, MainLog log) : root_(std::move(root)), log_(log) {}

  const std::string& Root() const { return root_; }

  // Creates the directory root + relative (one level) when missing. When it
  // is not a directory afterwards, every file written into it fails at once,
  // logged as any file that cannot be written, and false is returned.
  bool MakeDirectory(const std::string& relative);
  // Writes root + relative anew with bytes; false and logged when the file
  // cannot be written whole. Once the run is asked to stop, nothing more is
  // written (false, not logged): every file written is whole.
  bool Write(const std::string& relative, std::string_view bytes);
  // The run was asked to stop: callers need not compose more files.
  bool Stopped() const { return report_.interrupted; }

  // What was written since the last call; the writer starts afresh.
  [[nodiscard]] WriteReport TakeReport();

 private:
  std::string root_;
  MainLog log_;
  WriteReport report_;
  // Directories that could not be made, each with its separator.
  std::vector<std::string> missing_;
};

}  // namespace scrivel
