// The parse phase: the main source file, then every include entry.
#pragma once

#include "log/logger.h"
#include "source/scanner.h"

namespace scrivel {

// Scans the main source file named by the model's settings and then walks
// the include list, logging each file it scans.
void ParseSources(const ScanContext& context, const MainLog& log);

}  // namespace scrivel
