// The page list of an HTML output tree and the name stem of the compiled
// help file, shared by the CHM project file and the contents file.
//
// Thread safety: functions of the file system and their arguments; safe
// from any thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "log/logger.h"
#include "platform/platform.h"

namespace scrivel {

// The part of fileOutput before its first "." (all of it when it has none).
std::string FileOutputStem(const std::string& fileOutput);

// Whether the name holds a byte below 0x20 or 0x7F: such a name would break
// the lines of the project and contents files.
bool HoldsControlCharacter(std::string_view name);

// Lists the HTML directory html: every file at its top level by name, and
// the ".html" files of each subdirectory (one level only, opened as the
// platform checks output directories, a directory that may not be used
// left out) as the directory's name, a backslash and the file's name, in
// both builds. Sorted in name order, stably. A name holding a control
// character is left out and logged with log. Empty when the directory
// cannot be listed.
std::vector<std::string> GatherPageList(const platform::OutputDirectory& html, const MainLog& log);

}  // namespace scrivel
