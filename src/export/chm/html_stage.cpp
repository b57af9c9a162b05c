#include "export/chm/html_stage.h"

#include <numeric>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "export/doc_markup.h"
#include "export/chm/index_pages.h"
#include "export/chm/item_pages.h"
#include "export/page_categories.h"
#include "platform/platform.h"
#include "platform/text.h"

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

// Constant and include pages that share a file name replace one another,
// the last one written staying. Writing only that last one leaves the same
// files and spares the rewrites: a project whose constants all share a name
// would otherwise empty and write one file over and over. Names are compared
// exactly, so pages whose names the file system folds together are each
// still written.
template <typename Record, typename NameOf>
std::vector<bool> LastOfEachName(const std::vector<Record>& list, NameOf nameOf) {
  std::unordered_map<std::string, std::size_t> last;
  last.reserve(list.size());
  for (std::size_t i = 0; i < list.size(); ++i) last[nameOf(list[i])] = i;
  std::vector<bool> isLast(list.size(), false);
  for (const auto& entry : last) isLast[entry.second] = true;
  if constexpr (platform::kIsWindows) {
    // The file keeps the case its name had when first written, so the first
    // page of names that differ only in case is written as well.
    std::unordered_set<std::string> seen;
    seen.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (seen.insert(FoldedAscii(nameOf(list[i]))).second) isLast[i] = true;
    }
  }
  return isLast;
}

// Writes the page of every record whose page is not replaced later; the
// others still get their doc sections.
template <typename Record, typename Write>
void WriteItemPages(std::vector<Record>& list, const PageNames& names, PageRule<Record> rule,
                    Write write) {
  const std::vector<bool> isLast =
      LastOfEachName(list, [&names, rule](const Record& r) { return (names.*rule)(r).name; });
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (isLast[i]) {
      write(list[i]);
    } else {
      Scrivel_ParseDocComment(list[i].Doc, list[i].Sections);
    }
  }
}

template <typename Record>
void SortByRecordName(std::vector<Record>& list) {
  SortByName(list, [](const Record& r) -> const std::string& { return r.Name; });
}

}  // namespace

RenamedPages Scrivel_CHM_GenerateHTML(ExportContext& context, const std::string& htmlDirectory) {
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

  // Every declaration list is sorted before any page is written, so that
  // page names are known for the whole stage; enumerations keep their scan
  // order. The include list keeps its scan order until the constants are
  // written: duplicates name their include file by FileIndex.
  SortByRecordName(model.ProcedureList);
  SortByRecordName(model.ConstantList);
  SortByRecordName(model.LinkedListList);
  SortByRecordName(model.ArrayList);
  SortByRecordName(model.MacroList);
  SortByRecordName(model.StructureList);
  const PageNames names(model);
  const PageStyles styles = MakePageStyles();
  const PageContext pages{context.html, styles, htmlDirectory, names, context.log};
  const auto makeDirectory = [&htmlDirectory](Category category) {
    platform::MakeDirectory(htmlDirectory + CategoryOf(category).directory);
  };

  // Every procedure, linked list, array, macro and structure has a page name
  // of its own (ASCII case ignored), so each of their pages is written.
  const std::string mainFile = FileNamePart(model.Settings.Filename);
  const Origins origins{model.IncludeList, mainFile};
  WriteFunctionsIndex(pages, model.ProcedureList, origins);
  makeDirectory(Category::kProcedures);
  for (ProcedureEntry& r : model.ProcedureList) WriteProcedurePage(pages, r);

  WriteConstantsIndex(pages, model.ConstantList, origins);
  makeDirectory(Category::kConstants);
  WriteItemPages(model.ConstantList, names, &PageNames::Constant,
                 [&pages](ConstantEntry& r) { WriteConstantPage(pages, r); });

  WriteLinkedListsIndex(pages, model.LinkedListList, origins);
  makeDirectory(Category::kLinkedLists);
  for (LinkedListEntry& r : model.LinkedListList) WriteLinkedListPage(pages, r);

  WriteArraysIndex(pages, model.ArrayList, origins);
  makeDirectory(Category::kArrays);
  for (ArrayEntry& r : model.ArrayList) WriteArrayPage(pages, r);

  WriteMacrosIndex(pages, model.MacroList, origins);
  makeDirectory(Category::kMacros);
  for (MacroEntry& r : model.MacroList) WriteMacroPage(pages, r);

  WriteEnumerationsIndex(pages, model.EnumerationList);
  makeDirectory(Category::kEnumerations);
  for (std::size_t i = 0; i < model.EnumerationList.size(); ++i) {
    WriteEnumerationPage(pages, model.EnumerationList[i], i);
  }

  WriteStructuresIndex(pages, model.StructureList, origins);
  makeDirectory(Category::kStructures);
  for (StructureEntry& r : model.StructureList) WriteStructurePage(pages, r);

  // Grouped after every sort, so each include page lists records in the
  // order their lists now have.
  const IncludeGroups groups(model);
  const std::vector<std::size_t> scanPositions = SortIncludes(model.IncludeList);
  WriteIncludeFilesIndex(pages, model.IncludeList);
  makeDirectory(Category::kIncludeFiles);
  const std::vector<bool> lastInclude = LastOfEachName(
      model.IncludeList, [&names](const IncludeEntry& r) { return names.IncludeFile(r).name; });
  for (std::size_t i = 0; i < model.IncludeList.size(); ++i) {
    if (!lastInclude[i]) continue;
    WriteIncludeFilePage(pages, model, groups, model.IncludeList[i], scanPositions[i]);
  }

  WriteMainIndex(pages);
  // Before the name tables go: the contents stage needs only this.
  return names.RenamedPagePaths();
}

}  // namespace scrivel
