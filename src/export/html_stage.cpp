#include "export/html_stage.h"

#include <numeric>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "export/doc_markup.h"
#include "export/index_pages.h"
#include "export/item_pages.h"
#include "platform/platform.h"
#include "source/text.h"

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

// Item pages of one category that share a file name replace one another, the
// last one written staying. Writing only that last one leaves the same files
// and spares the rewrites: a project whose constants all share a name would
// otherwise empty and write one file over and over. Names are compared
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
      std::string folded = nameOf(list[i]);
      for (char& c : folded) c = FoldAscii(c);
      if (seen.insert(std::move(folded)).second) isLast[i] = true;
    }
  }
  return isLast;
}

// Writes the page of every record whose page is not replaced later; the
// others still get their doc sections.
template <typename Record, typename NameOf, typename Write>
void WriteItemPages(std::vector<Record>& list, NameOf nameOf, Write write) {
  const std::vector<bool> isLast = LastOfEachName(list, nameOf);
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (isLast[i]) {
      write(list[i]);
    } else {
      Scrivel_ParseDocComment(list[i].Doc, list[i].Sections);
    }
  }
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
  const PageContext pages{context.html, styles, htmlDirectory, context.log};
  const auto makeDirectory = [&htmlDirectory](const char* name) {
    platform::MakeDirectory(htmlDirectory + name);
  };

  SortByName(model.ProcedureList,
             [](const ProcedureEntry& r) -> const std::string& { return r.Name; });
  WriteFunctionsIndex(pages, model.ProcedureList);
  makeDirectory("Functions");
  WriteItemPages(
      model.ProcedureList, [](const ProcedureEntry& r) { return r.Name; },
      [&pages](ProcedureEntry& r) { WriteProcedurePage(pages, r); });

  // Constants go while the include list is still in scan order: duplicates
  // name their include file by FileIndex.
  SortByName(model.ConstantList,
             [](const ConstantEntry& r) -> const std::string& { return r.Name; });
  const ConstantFacts facts(model.ConstantList);
  WriteConstantsIndex(pages, model.ConstantList, facts, model.IncludeList,
                      FileNamePart(model.Settings.Filename));
  makeDirectory("Constants");
  WriteItemPages(
      model.ConstantList, [&facts](const ConstantEntry& r) { return facts.PageName(r); },
      [&pages, &facts](ConstantEntry& r) { WriteConstantPage(pages, facts, r); });

  SortByName(model.LinkedListList,
             [](const LinkedListEntry& r) -> const std::string& { return r.Name; });
  WriteLinkedListsIndex(pages, model.LinkedListList);
  makeDirectory("LinkedLists");
  WriteItemPages(
      model.LinkedListList, [](const LinkedListEntry& r) { return BaseName(r.Name); },
      [&pages](LinkedListEntry& r) { WriteLinkedListPage(pages, r); });

  SortByName(model.ArrayList, [](const ArrayEntry& r) -> const std::string& { return r.Name; });
  WriteArraysIndex(pages, model.ArrayList);
  makeDirectory("Arrays");
  WriteItemPages(
      model.ArrayList, [](const ArrayEntry& r) { return BaseName(r.Name); },
      [&pages, &facts](ArrayEntry& r) { WriteArrayPage(pages, facts, r); });

  SortByName(model.MacroList, [](const MacroEntry& r) -> const std::string& { return r.Name; });
  WriteMacrosIndex(pages, model.MacroList);
  makeDirectory("Macros");
  WriteItemPages(
      model.MacroList, [](const MacroEntry& r) { return r.Name; },
      [&pages](MacroEntry& r) { WriteMacroPage(pages, r); });

  WriteEnumerationsIndex(pages, model.EnumerationList);
  makeDirectory("Enumerations");
  for (std::size_t i = 0; i < model.EnumerationList.size(); ++i) {
    WriteEnumerationPage(pages, model.EnumerationList[i], i);
  }

  SortByName(model.StructureList,
             [](const StructureEntry& r) -> const std::string& { return r.Name; });
  WriteStructuresIndex(pages, model.StructureList);
  makeDirectory("Structures");
  WriteItemPages(
      model.StructureList, [](const StructureEntry& r) { return r.Name; },
      [&pages](StructureEntry& r) { WriteStructurePage(pages, r); });

  // Grouped after every sort, so each include page lists records in the
  // order their lists now have.
  const IncludeGroups groups(model);
  const std::vector<std::size_t> scanPositions = SortIncludes(model.IncludeList);
  WriteIncludeFilesIndex(pages, model.IncludeList);
  makeDirectory("IncludeFiles");
  const std::vector<bool> lastInclude = LastOfEachName(model.IncludeList, IncludePageName);
  for (std::size_t i = 0; i < model.IncludeList.size(); ++i) {
    if (!lastInclude[i]) continue;
    WriteIncludeFilePage(pages, model, facts, groups, model.IncludeList[i], scanPositions[i]);
  }

  WriteMainIndex(pages);
}

}  // namespace scrivel
