// The project file: which sources to document and where the output goes.
#pragma once

#include <string>

#include "log/logger.h"
#include "model/model.h"
#include "settings/settings.h"

namespace scrivel {

// Reads the project file at path into the model's settings and export list,
// logging each value. The output directory and file end at their first NUL,
// if any. Returns the error line it logged when the file could
// not be read (the settings and export list then stay empty), else "".
std::string ReadProjectFile(const std::string& path, SettingsStore& settings, Model& model,
                            const MainLog& log);

}  // namespace scrivel
