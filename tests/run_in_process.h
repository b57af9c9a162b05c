// Whole runs of the program in-process, for tests that look at what a run
// wrote into its output directory.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "run/run.h"
#include "test_util.h"

namespace scrivel::testutil {

// temp/out/, made when missing, with its final separator: where the project
// file of RunInProcess should send the output.
inline std::string OutputDirectory(const TempDir& temp) {
  std::filesystem::create_directory(temp.path() / "out");
  return (temp.path() / "out").string() + platform::kPathSeparator;
}

struct InProcessRun {
  int exitCode;
  std::vector<std::string> messages;  // the texts of the message boxes shown
};

// Writes projectText to temp/project.ini and runs the program on it, with
// temp/tmp/ as its temporary directory.
inline InProcessRun RunInProcess(const TempDir& temp, const std::string& projectText) {
  std::filesystem::create_directory(temp.path() / "tmp");
  const std::string project = temp / "project.ini";
  WriteFile(project, projectText);
  InProcessRun run{0, {}};
  RunContext context;
  context.parameters = {project};
  context.tempDirectory = (temp.path() / "tmp").string() + platform::kPathSeparator;
  context.showMessage = [&run](const std::string&, const std::string& text) {
    run.messages.push_back(text);
  };
  run.exitCode = Run(context);
  return run;
}

}  // namespace scrivel::testutil
