// The run of the external CHM compiler on the project file.
//
// Thread safety: one call at a time (it starts a child program and waits).
#pragma once

#include <string>
#include <string_view>

#include "log/logger.h"

namespace scrivel {

// The command line that starts the compiler: its path in double quotes
// (left as it is when it already begins with one), a blank, and the project
// file path, in double quotes when it holds a blank or a tab.
std::string CompilerCommandLine(const std::string& compiler, const std::string& projectFile);

// True when a line of compiler output goes to the log: it is not empty once
// spaces (only spaces) are trimmed from both ends.
bool IsLoggedCompilerLine(std::string_view line);

// Windows: runs compiler on outputDirectory + stem + ".hhp" when compiler
// names a non-empty file, logging ">>> " + each output line that is not blank
// and waiting until the compiler has ended; ">>> No Return of the CHM
// Compiler" when it cannot be started. Other systems log that there is no
// compiler. Nothing is returned.
void Scrivel_CHM_CompileCHM(const MainLog& log, const std::string& outputDirectory,
                            const std::string& fileOutput, const std::string& compiler);

}  // namespace scrivel
