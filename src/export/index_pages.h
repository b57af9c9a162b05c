// The nine index pages of the HTML stage: one per category and the main
// "index.html". Their files, titles and links come from the category table.
#pragma once

#include <string>
#include <vector>

#include "export/page_categories.h"
#include "export/page_frame.h"
#include "source/model.h"

namespace scrivel {

// The file-name part of a path (after its last separator).
std::string FileNamePart(const std::string& path);

void WriteFunctionsIndex(const PageContext& context, const std::vector<ProcedureEntry>& list);
// The include list must still be in scan order: duplicates name the include
// file at their FileIndex. mainFile names the main source file.
void WriteConstantsIndex(const PageContext& context, const std::vector<ConstantEntry>& list,
                         const ConstantFacts& facts, const std::vector<IncludeEntry>& includes,
                         const std::string& mainFile);
void WriteLinkedListsIndex(const PageContext& context, const std::vector<LinkedListEntry>& list);
void WriteArraysIndex(const PageContext& context, const std::vector<ArrayEntry>& list);
void WriteMacrosIndex(const PageContext& context, const std::vector<MacroEntry>& list);
void WriteEnumerationsIndex(const PageContext& context, const std::vector<EnumerationEntry>& list);
void WriteStructuresIndex(const PageContext& context, const std::vector<StructureEntry>& list);
void WriteIncludeFilesIndex(const PageContext& context, const std::vector<IncludeEntry>& list);
void WriteMainIndex(const PageContext& context);

}  // namespace scrivel
