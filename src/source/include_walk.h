// The parse phase: the main source file, then every include entry.
#pragma once

#include "log/logger.h"
#include "source/scanner.h"

namespace scrivel {

// Scans the main source file named by the model's settings (file index -1)
// and then walks the include list by position, also over the entries that
// the walk itself adds. An entry of the main source file is always scanned;
// an entry added by an included file only when its path has not been
// scanned yet, so cycles and self-includes end. Each scanned entry gets its
// position as file index and a "> Parser : " line in the log; one that is
// passed over gets that line followed by " (already scanned)". Every entry
// stays in the list.
void ParseSources(const ScanContext& context, const MainLog& log);

}  // namespace scrivel
