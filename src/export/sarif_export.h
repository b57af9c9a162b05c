// The SARIF target ([PROJECT] SARIF): the run's diagnostics as one SARIF
// 2.1.0 log, so that a code-scanning service shows them on the lines of a
// change. One run; the tool "Scrivel" with its version and a rule per
// diagnostic name; each result a warning with its message and its place:
// the file's URI relative to the main source file's folder (base id
// SRCROOT, given as an absolute file URI), else absolute, and its line and
// column (characters, as the diagnostics count them).
//
// Thread safety: one call at a time per output file.
#pragma once

#include <string>

#include "export/context.h"
#include "export/diagnostics.h"

namespace scrivel {

// The log as one UTF-8 document (two blanks a level, "\n" line ends);
// current is the current directory with its separator, which relative
// paths are read from.
std::string SarifDocument(const Diagnostics& diagnostics, const RecordFacts& facts,
                          const std::string& current);

// Writes it to target.Output.Path() through a temporary file renamed into
// place; logs the file that could not be written. kWritten or kIncomplete.
[[nodiscard]] ExportStatus Scrivel_SARIF_Export(ExportContext& context, const ExportTarget& target);

}  // namespace scrivel
