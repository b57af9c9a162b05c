/*
 * Starts the external help compiler on the project file and copies its output to the log line by
 * line until it ends. Two helpers decide how the command line is quoted and which lines are
 * logged.
 */
#include "export/chm/chm_compile.h"

#include "export/chm/page_list.h"
#include "platform/platform.h"

namespace scrivel {

std::string CompilerCommandLine(const std::string& compiler, const std::string& projectFile) {
  // The empty check must come before front(), which needs at least one character.
  std::string commandLine =
      (!compiler.empty() && compiler.front() == '"') ? compiler : '"' + compiler + '"';
  commandLine += ' ';
  // Unquoted, a path with blanks would reach the compiler as several words.
  if (projectFile.find_first_of(" \t") != std::string::npos) {
    commandLine += '"' + projectFile + '"';
  } else {
    commandLine += projectFile;
  }
  return commandLine;
}

bool IsLoggedCompilerLine(std::string_view line) {
  // A line of two tabs is logged, one of three spaces is not.
  return line.find_first_not_of(' ') != std::string_view::npos;
}

void Scrivel_CHM_CompileCHM(const MainLog& log, const std::string& outputDirectory,
                            const std::string& fileOutput, const std::string& compiler) {
  // Outside a template the branch not taken is still compiled, so the Windows branch must build on
  // every system.
  if constexpr (!platform::kIsWindows) {
    log(">>> No CHM Compiler existing on this operating system");
  } else {
    // A missing path, a directory and an empty file all start nothing.
    if (platform::FileSize(compiler) <= 0) return;
    platform::ChildProcess child;
    if (!child.Start(
            CompilerCommandLine(compiler, outputDirectory + FileOutputStem(fileOutput) + ".hhp"))) {
      log(">>> No Return of the CHM Compiler");
      return;
    }
    std::string line;
    while (child.ReadLine(line)) {
      if (IsLoggedCompilerLine(line)) log(">>> " + line);
    }
    child.Wait();
  }
}

}  // namespace scrivel
