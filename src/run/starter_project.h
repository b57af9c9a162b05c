// "scrivel --init": a project file to start from, written into the current
// directory, that names every group and key the run reads.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace scrivel {

// The name of the file --init writes.
inline constexpr const char* kStarterProjectName = "scrivel.ini";

// The starter project file: every group and key the run reads, each after a
// one-line comment, with its default value, except that the CHM files, the
// site and the JSON document are turned on and given outputs beside the
// project file (the help file and the document named after mainFile's name,
// the site in "site"). mainFile is the Filename value; when empty, the
// comment above it asks for one. The keys a later run may also take are
// there as comments. Lines end with the build's line end. mainFile must be
// writable as a value (WritableAsValue).
std::string StarterProjectText(const std::string& mainFile);

// Whether text reads back as written when it is a key's value: no line
// break or NUL, no blank or tab at either end.
bool WritableAsValue(const std::string& text);

// The first file (no directory) of directory ("" for the current one) whose name
// ends with ".pb" (ASCII letter case ignored, so both builds agree), in
// name order; "" when there is none or the directory cannot be listed.
std::string FirstMainFile(const std::string& directory);

// Runs "--init [main file]": writes directory + kStarterProjectName
// (directory "" for the current one, else ending with a separator) for the
// main file given in parameters[0], else for FirstMainFile. Never replaces
// anything at that path. Returns the exit code: 0 when written (one line on
// output says so), 1 with one line on errors when something is there
// already, the main file's name cannot be written, or the file could not be
// written whole (nothing is then left). Writes no log.
int InitProject(const std::vector<std::string>& parameters, const std::string& directory,
                std::ostream* output, std::ostream* errors);

}  // namespace scrivel
