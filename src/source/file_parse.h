// One read of one source file: each line goes to the scanner and then, when
// there is one, to the declaration reader, so the two see the same bytes
// and the file is opened once.
#pragma once

#include <cstdint>
#include <string>

#include "source/declarations.h"
#include "source/scanner.h"

namespace scrivel {

// Reads the file at path line by line into a FileScan with fileIndex and,
// unless declarations is nullptr, into that reader (BeginFile, Line and
// EndFile). A file that cannot be opened is reported in a message box
// titled "Scrivel" and adds nothing; false then.
bool ParseFile(const ScanContext& context, const std::string& path, std::int32_t fileIndex,
               DeclarationReader* declarations = nullptr);

}  // namespace scrivel
