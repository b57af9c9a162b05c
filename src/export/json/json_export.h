// The JSON export target: the model's JSON document written to one file.
//
// Thread safety: one call at a time per output file.
#pragma once

#include "export/context.h"

namespace scrivel {

// Writes the document to target.Output.Path() through a
// temporary file renamed into place, so a failure keeps the old file; logs
// its stages and, on failure, the file that could not be written. Returns
// kWritten or kIncomplete.
[[nodiscard]] ExportStatus Scrivel_JSON_Export(ExportContext& context, const ExportTarget& target);

}  // namespace scrivel
