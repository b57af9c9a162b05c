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
  // The pattern table to compile; empty means the program's own.
  std::span<const PatternSpec> patternTable;
};

// The real surroundings: the system's temporary directory and message box.
RunContext SystemContext(int argc, char** argv);

// Runs Scrivel once. Always returns 0, the process's exit code.
int Run(const RunContext& context);

}  // namespace scrivel
