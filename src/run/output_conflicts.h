// The check made after the parse and before the first target writes: no
// output may replace a file the run reads, nor share a place with another
// target's output.
//
// Thread safety: reads the file system; safe from any thread.
#pragma once

#include <string>
#include <vector>

#include "model/model.h"

namespace scrivel {

struct ReadFile {
  std::string path;       // as the run opened it
  const char* what = "";  // for the error line: "the main source file"
};

// The files a run read: the project file, the main source file, every
// include file the parse read, each site's Home file.
std::vector<ReadFile> FilesTheRunReads(const std::string& projectPath, const Model& model);

// The first conflict as one error line naming both paths, "" when none: an
// output file or folder that is, or holds, a file of read; an output of one
// target that is, or lies in, another target's output (two identical files,
// a file in another's folder, nested folders). Paths compare as the file
// system resolves them (platform::ComparablePath); the cost is linear in the
// length of the paths of read, the handful of outputs aside.
std::string FindOutputConflict(const std::vector<ExportTarget>& targets,
                               const std::vector<ReadFile>& read);

}  // namespace scrivel
