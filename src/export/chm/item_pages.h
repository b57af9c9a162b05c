// The item pages of the HTML stage: one page per declaration record and per
// include entry, written into the category directories. Each writer but the
// include-file one first fills the record's Sections from its Doc text.
// Nothing is reported: a page whose file cannot be created is skipped.
#pragma once

#include <cstddef>
#include <vector>

#include "export/page_categories.h"
#include "export/chm/page_frame.h"
#include "model/model.h"

namespace scrivel {

void WriteProcedurePage(const PageContext& context, ProcedureEntry& entry);
// Hidden ("PB_") constants get no page.
void WriteConstantPage(const PageContext& context, ConstantEntry& entry);
void WriteLinkedListPage(const PageContext& context, LinkedListEntry& entry);
// The size of an array named by a constant is that constant's value.
void WriteArrayPage(const PageContext& context, ArrayEntry& entry);
void WriteMacroPage(const PageContext& context, MacroEntry& entry);
// position: the record's 0-based position in the enumeration list.
void WriteEnumerationPage(const PageContext& context, EnumerationEntry& entry,
                          std::size_t position);
void WriteStructurePage(const PageContext& context, StructureEntry& entry);

// Record positions of each list, grouped by the include file they came from
// (by FileIndex, in each list's current order); main-file records are in
// the last group, after those of the include list's positions. Built in one
// pass over the lists.
struct IncludeGroups {
  explicit IncludeGroups(const Model& model);
  std::vector<std::vector<std::size_t>> arrays;
  std::vector<std::vector<std::size_t>> constants;  // hidden constants left out
  std::vector<std::vector<std::size_t>> linkedLists;
  std::vector<std::vector<std::size_t>> macros;
  std::vector<std::vector<std::size_t>> procedures;
  std::vector<std::vector<std::size_t>> structures;
};

// scanPosition: the entry's position in the include list before its sort.
// The page lists the records of the file the entry names (its RecordsOf).
void WriteIncludeFilePage(const PageContext& context, const Model& model,
                          const IncludeGroups& groups, const IncludeEntry& entry,
                          std::size_t scanPosition);

}  // namespace scrivel
