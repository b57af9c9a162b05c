// The source file scanner: one pass over one file, appending what it
// recognises to the model.
#pragma once

#include <cstdint>
#include <string>

#include "model/model.h"
#include "platform/platform.h"
#include "source/patterns.h"

namespace scrivel {

class DeclarationReader;  // source/declarations.h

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
  // After the scan, the declaration reader (declarations.h) reads the file
  // again for what the scanner does not keep; false: the scanner's records
  // alone.
  bool readDeclarations = true;
  // The parse's reader, which holds what spans files; nullptr: a reader of
  // this file alone.
  DeclarationReader* declarations = nullptr;
};

// Scans the file at path; fileIndex goes into every declaration record (-1
// for the main source file). A file that cannot be opened is reported in a
// message box titled "Scrivel" and adds nothing; false then.
bool ScanFile(const ScanContext& context, const std::string& path, std::int32_t fileIndex);

}  // namespace scrivel
