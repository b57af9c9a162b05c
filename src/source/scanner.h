// The source file scanner: one pass over one file's lines, appending what
// it recognises to the model.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "model/model.h"
#include "platform/platform.h"
#include "source/patterns.h"

namespace scrivel {

// Thread safety: a scan appends to its model and matches through its
// matcher, so a context is used from one thread at a time; scans with
// contexts of their own (models and matchers not shared) may run at once.
struct ScanContext {
  PatternMatcher& matcher;  // the caller's, so the table itself stays read-only
  Model& model;
  const platform::MessageBoxFn& showMessage;
  // Skips a pattern when a cheap test (its keyword absent from the line, case
  // ignored) shows it cannot match. The records are the same either way.
  bool keywordFilter = true;
};

// The scan of one file, fed its lines in order (source/file_parse.h reads
// them); fileIndex goes into every declaration record (-1 for the main
// source file), path is where the file was read (what #PB_Compiler_File
// names). Each line's records are appended when Line returns.
class FileScan {
 public:
  FileScan(const ScanContext& context, std::int32_t fileIndex, std::string_view path = {});
  ~FileScan();
  FileScan(const FileScan&) = delete;
  FileScan& operator=(const FileScan&) = delete;

  // The next physical line as read, without its line end.
  void Line(std::string_view line);

 private:
  class Scan;
  std::unique_ptr<Scan> scan_;
};

}  // namespace scrivel
