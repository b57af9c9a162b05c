// The nine index pages of the HTML stage: one per category and the main
// "index.html". Their files, titles and links come from the category table.
#pragma once

#include <string>
#include <vector>

#include "export/page_categories.h"
#include "export/chm/page_frame.h"
#include "model/model.h"

namespace scrivel {

// The file-name part of a path (after its last separator).
std::string FileNamePart(const std::string& path);

// Where a record of a shared name comes from, shown after its entry: the
// include file at its FileIndex (the include list must still be in scan
// order) or the main source file, named mainFile, and its line.
struct Origins {
  const std::vector<IncludeEntry>& includes;
  const std::string& mainFile;
};

void WriteFunctionsIndex(const PageContext& context, const std::vector<ProcedureEntry>& list,
                         const Origins& origins);
void WriteConstantsIndex(const PageContext& context, const std::vector<ConstantEntry>& list,
                         const Origins& origins);
void WriteLinkedListsIndex(const PageContext& context, const std::vector<LinkedListEntry>& list,
                           const Origins& origins);
void WriteArraysIndex(const PageContext& context, const std::vector<ArrayEntry>& list,
                      const Origins& origins);
void WriteMacrosIndex(const PageContext& context, const std::vector<MacroEntry>& list,
                      const Origins& origins);
void WriteEnumerationsIndex(const PageContext& context, const std::vector<EnumerationEntry>& list);
void WriteStructuresIndex(const PageContext& context, const std::vector<StructureEntry>& list,
                          const Origins& origins);
void WriteIncludeFilesIndex(const PageContext& context, const std::vector<IncludeEntry>& list);
void WriteMainIndex(const PageContext& context);

}  // namespace scrivel
