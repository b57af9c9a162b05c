// The project file: which sources to document and where the output goes.
#pragma once

#include <string>

#include "log/logger.h"
#include "model/model.h"
#include "settings/settings.h"

namespace scrivel {

// The places of the three kinds of target, from the project file's texts
// (never holding a NUL). ChmOutputPlace asks the file system
// whether pathOutput names a directory written without its final separator.
OutputPlace ChmOutputPlace(std::string pathOutput, std::string fileOutput);
// A file's: the JSON document's FileOutput.
OutputPlace FileOutputPlace(const std::string& output);
// A folder's: the site's PathOutput, final separators ignored.
OutputPlace FolderOutputPlace(const std::string& output);

// What went wrong reading a project file: the error line logged ("" for
// nothing), and whether the file was read but a value of it cannot be used,
// where a usage line would point the user at the wrong thing.
struct ProjectFileError {
  std::string line;
  bool inValue = false;
};

// Reads the project file at path into the model's settings and export list,
// logging each value. Paths keep the bytes written (see ProjectValues in the
// .cpp for the Windows build); texts for the pages are converted from a
// UTF-8 file to ISO-8859-1 where they can be and keep their bytes where they
// cannot. Returns the error line it logged when the file could not be read
// or a value cannot be used as written ("ERROR : <path> [GROUP] Key cannot
// be read: why", inValue; the settings and export list then stay empty).
ProjectFileError ReadProjectFile(const std::string& path, SettingsStore& settings, Model& model,
                                 const MainLog& log);

}  // namespace scrivel
