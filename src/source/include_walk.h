// The parse phase: the main source file, then every include entry.
#pragma once

#include "log/logger.h"
#include "source/scanner.h"

namespace scrivel {

// Scans the main source file named by the model's settings (file index -1)
// and then walks the include list by position, also over the entries that
// the walk itself adds.
//
// An entry's path: for one named from the directory of the file that holds
// its line (FromHoldingFile), that directory + Path + File; else its File as
// written when that is absolute ("/", "\" or a
// drive letter and ":"); else, for an entry written in an included file, that
// file's directory + Path + File when a file is there; else the main source
// file's directory + Path + File (when that names no file and Path is
// absolute, Path + File on its own). Linux only: a path that names no file
// is tried with "\" read as "/", then with its components matched without
// regard to ASCII case.
//
// With readDeclarations, the declaration reader reads each file beside the
// scanner (source/file_parse.h), one reader for the whole parse, finished
// after the last file.
//
// Each file is scanned once, the first time an entry names it, with that
// entry's position as file index; the main source file counts as scanned.
// Every entry stays in the list, gets the file index of its file's records
// in RecordsOf, and logs "> Parser : " + its path, followed by
// " (already scanned)" when the file was scanned before. After each file,
// each of its include lines that names what the run cannot know logs
// "WARNING : <" + the file's path + "> line " + its number + ": " + the
// statement + " is not followed: the run does not know the file it names".
void ParseSources(const ScanContext& context, const MainLog& log, bool readDeclarations = true);

}  // namespace scrivel
