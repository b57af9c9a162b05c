// The run: start-up, initialisation, parse, export, final flush, shutdown.
#pragma once

#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "source/patterns.h"

namespace scrivel {

using platform::MessageBoxFn;

// What a run takes from its surroundings, so tests can run it in-process.
struct RunContext {
  std::vector<std::string> parameters;  // program parameters, without the program name
  std::string tempDirectory;            // with its trailing separator
  MessageBoxFn showMessage;
  // Where a person at a terminal is told why nothing happened; may be null.
  std::ostream* errors = nullptr;
  // Where the help and the version are printed; may be null.
  std::ostream* output = nullptr;
  // The pattern table to compile; empty means the program's own.
  std::span<const PatternSpec> patternTable;
};

// The real surroundings: the system's temporary directory and message box.
RunContext SystemContext(int argc, char** argv);

// Runs Scrivel once and returns the process's exit code:
// - 0 when every export target was written whole, and for "--help", "-h"
//   and "--version", which print and write no log, and for "--init" when it
//   wrote its file (run/starter_project.h: 1 when it did not);
// - 1 when the project file cannot be read, the main source file is
//   missing, empty or cannot be read, an output directory does not exist, an
//   output would replace a file the run reads or overlap another target's
//   (run/output_conflicts.h), an output file could not be written, a pattern
//   does not compile (after its message box), or memory ran out ("ERROR :
//   out of memory" logged and on errors, the log still written);
// - 128 + the signal number when an interruption was noted
//   (platform::Interrupted): the run then stops at its next boundary, logs
//   "ERROR : interrupted" (errors too) and writes its whole log.
int Run(const RunContext& context);

}  // namespace scrivel
