#include "export/html_stage.h"

#include <numeric>

#include "export/index_pages.h"
#include "export/item_pages.h"
#include "platform/platform.h"

namespace scrivel {

namespace {

// Stable sort of the include list by File; returns, for each entry in its
// new place, the position it had before (its records' FileIndex).
std::vector<std::size_t> SortIncludes(std::vector<IncludeEntry>& includes) {
  std::vector<std::size_t> order(includes.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&includes](std::size_t a, std::size_t b) {
    return NameLess(includes[a].File, includes[b].File);
  });
  std::vector<IncludeEntry> sorted;
  sorted.reserve(includes.size());
  for (std::size_t i : order) sorted.push_back(std::move(includes[i]));
  includes = std::move(sorted);
  return order;
}

}  // namespace

void Scrivel_CHM_GenerateHTML(ExportContext& context, const std::string& htmlDirectory) {
  Model& model = context.model;
  // The parse leaves up to half of each list's capacity unused: give it back
  // before the pages add their own memory on top. The largest list goes last,
  // when the others' slack is already free for its copy.
  model.ConstantList.shrink_to_fit();
  model.LinkedListList.shrink_to_fit();
  model.ArrayList.shrink_to_fit();
  model.MacroList.shrink_to_fit();
  model.EnumerationList.shrink_to_fit();
  model.StructureList.shrink_to_fit();
  model.IncludeList.shrink_to_fit();
  model.ProcedureList.shrink_to_fit();
  const PageStyles styles = MakePageStyles();
  const PageContext pages{context.html, styles, htmlDirectory};
  const auto makeDirectory = [&htmlDirectory](const char* name) {
    platform::MakeDirectory(htmlDirectory + name);
  };

  SortByName(model.ProcedureList,
             [](const ProcedureEntry& r) -> const std::string& { return r.Name; });
  WriteFunctionsIndex(pages, model.ProcedureList);
  makeDirectory("Functions");
  for (ProcedureEntry& entry : model.ProcedureList) WriteProcedurePage(pages, entry);

  // Constants go while the include list is still in scan order: duplicates
  // name their include file by FileIndex.
  SortByName(model.ConstantList,
             [](const ConstantEntry& r) -> const std::string& { return r.Name; });
  const ConstantFacts facts(model.ConstantList);
  WriteConstantsIndex(pages, model.ConstantList, facts, model.IncludeList,
                      FileNamePart(model.Settings.Filename));
  makeDirectory("Constants");
  for (ConstantEntry& entry : model.ConstantList) WriteConstantPage(pages, facts, entry);

  SortByName(model.LinkedListList,
             [](const LinkedListEntry& r) -> const std::string& { return r.Name; });
  WriteLinkedListsIndex(pages, model.LinkedListList);
  makeDirectory("LinkedLists");
  for (LinkedListEntry& entry : model.LinkedListList) WriteLinkedListPage(pages, entry);

  SortByName(model.ArrayList, [](const ArrayEntry& r) -> const std::string& { return r.Name; });
  WriteArraysIndex(pages, model.ArrayList);
  makeDirectory("Arrays");
  for (ArrayEntry& entry : model.ArrayList) WriteArrayPage(pages, facts, entry);

  SortByName(model.MacroList, [](const MacroEntry& r) -> const std::string& { return r.Name; });
  WriteMacrosIndex(pages, model.MacroList);
  makeDirectory("Macros");
  for (MacroEntry& entry : model.MacroList) WriteMacroPage(pages, entry);

  WriteEnumerationsIndex(pages, model.EnumerationList);
  makeDirectory("Enumerations");
  for (std::size_t i = 0; i < model.EnumerationList.size(); ++i) {
    WriteEnumerationPage(pages, model.EnumerationList[i], i);
  }

  SortByName(model.StructureList,
             [](const StructureEntry& r) -> const std::string& { return r.Name; });
  WriteStructuresIndex(pages, model.StructureList);
  makeDirectory("Structures");
  for (StructureEntry& entry : model.StructureList) WriteStructurePage(pages, entry);

  // Grouped after every sort, so each include page lists records in the
  // order their lists now have.
  const IncludeGroups groups(model);
  const std::vector<std::size_t> scanPositions = SortIncludes(model.IncludeList);
  WriteIncludeFilesIndex(pages, model.IncludeList);
  makeDirectory("IncludeFiles");
  for (std::size_t i = 0; i < model.IncludeList.size(); ++i) {
    WriteIncludeFilePage(pages, model, facts, groups, model.IncludeList[i], scanPositions[i]);
  }

  WriteMainIndex(pages);
}

}  // namespace scrivel
