// What each export target writes, so that the run can refuse a target
// whose output would replace a file it reads or another target's output.
//
// Thread safety: a pure function of the target; safe from any thread.
#pragma once

#include <string>
#include <vector>

#include "model/model.h"

namespace scrivel {

struct TargetOutput {
  std::string path;  // as the target writes it, from the project file's texts
  bool folder = false;
  const char* what = "";  // for the error line: "the JSON document"
};

// The files and folders target writes or has its compiler write: the CHM
// target's HTML directory, project file, contents file (and keyword index
// with "Pages = Site") and compiled help file; the JSON document; the
// site's folder; the SARIF file. A name the target refuses to write (an empty stem) is left
// out. Nothing for a type without an output.
std::vector<TargetOutput> TargetOutputs(const ExportTarget& target);

}  // namespace scrivel
