// The project file: which sources to document and where the output goes.
#pragma once

#include <string>

#include "log/logger.h"
#include "model/model.h"
#include "settings/settings.h"

namespace scrivel {

// The places of the three kinds of target, from the project file's texts
// (each cut at its first NUL already). ChmOutputPlace asks the file system
// whether pathOutput names a directory written without its final separator.
OutputPlace ChmOutputPlace(std::string pathOutput, std::string fileOutput);
// A file's: the JSON document's FileOutput.
OutputPlace FileOutputPlace(const std::string& output);
// A folder's: the site's PathOutput, final separators ignored.
OutputPlace FolderOutputPlace(const std::string& output);

// Reads the project file at path into the model's settings and export list,
// logging each value. The output paths end at their first NUL, if any, and
// are parsed into each target's Output. Returns the error line it logged when the file could
// not be read (the settings and export list then stay empty), else "".
std::string ReadProjectFile(const std::string& path, SettingsStore& settings, Model& model,
                            const MainLog& log);

}  // namespace scrivel
