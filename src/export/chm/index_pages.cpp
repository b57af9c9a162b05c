#include "export/chm/index_pages.h"

#include <algorithm>

namespace scrivel {

namespace {

// Opens a category index page up to its entry paragraph.
std::int64_t OpenIndexPage(const PageContext& context, Category category) {
  const CategoryRow& row = CategoryOf(category);
  const std::int64_t page = OpenPage(context, row.indexFile, row.indexTitle);
  context.html.HTML_AddHeading(page, 1, row.indexTitle);
  context.html.HTML_AddHeading(page, 2, row.indexHeading);
  context.html.HTML_OpenParagraph(page, nullptr, nullptr);
  return page;
}

void AddEntry(const PageContext& context, std::int64_t page, const std::string& entry) {
  context.html.HTML_AddText(page, entry, nullptr);
  context.html.HTML_AddLineBreak(page);
}

void FinishIndexPage(const PageContext& context, std::int64_t page) {
  context.html.HTML_CloseParagraph(page);
  FinishPage(context, page, "<a href=\"index.html\">Index</a>");
}

std::string Link(const std::string& target, const std::string& shown) {
  std::string link;
  link.reserve(target.size() + shown.size() + 15);
  link += "<a href=\"";
  link += target;
  link += "\">";
  link += shown;
  link += "</a>";
  return link;
}

// The entry linking a record's page and showing its Name, with its origin
// when its page name is shared: " (" + the include file's link (the main
// file's name, unlinked) + " (l." + line + "))".
template <typename Record>
std::string EntryText(const PageContext& context, const Origins& origins, const ItemPage& item,
                      const Record& entry) {
  std::string text = Link(LinkFromIndex(item), entry.Name);
  if (!item.shared) return text;
  const std::string line = " (l." + std::to_string(entry.Line) + "))";
  if (entry.FileIndex >= 0 && static_cast<std::size_t>(entry.FileIndex) < origins.includes.size()) {
    const IncludeEntry& include = origins.includes[static_cast<std::size_t>(entry.FileIndex)];
    text += " (" + Link(LinkFromIndex(context.names.IncludeFile(include)), include.File);
    text += line;
  } else if (entry.FileIndex == -1) {
    // The main source file has no page of its own: its name stands unlinked.
    text += " (" + origins.mainFile + line;
  }
  return text;
}

// An index whose entries each link a record's page and show its Name.
template <typename Record>
void WriteNamedIndex(const PageContext& context, Category category, const std::vector<Record>& list,
                     PageRule<Record> rule, const Origins& origins) {
  const std::int64_t page = OpenIndexPage(context, category);
  for (const Record& entry : list) {
    AddEntry(context, page, EntryText(context, origins, (context.names.*rule)(entry), entry));
  }
  FinishIndexPage(context, page);
}

}  // namespace

std::string FileNamePart(const std::string& path) {
  const std::size_t at = path.find_last_of("\\/");
  return at == std::string::npos ? path : path.substr(at + 1);
}

void WriteFunctionsIndex(const PageContext& context, const std::vector<ProcedureEntry>& list,
                         const Origins& origins) {
  WriteNamedIndex(context, Category::kProcedures, list, &PageNames::Procedure, origins);
}

void WriteConstantsIndex(const PageContext& context, const std::vector<ConstantEntry>& list,
                         const Origins& origins) {
  const std::int64_t page = OpenIndexPage(context, Category::kConstants);
  for (const ConstantEntry& entry : list) {
    if (ConstantFacts::IsHidden(entry)) continue;
    AddEntry(context, page, EntryText(context, origins, context.names.Constant(entry), entry));
  }
  FinishIndexPage(context, page);
}

void WriteLinkedListsIndex(const PageContext& context, const std::vector<LinkedListEntry>& list,
                           const Origins& origins) {
  WriteNamedIndex(context, Category::kLinkedLists, list, &PageNames::LinkedList, origins);
}

void WriteArraysIndex(const PageContext& context, const std::vector<ArrayEntry>& list,
                      const Origins& origins) {
  WriteNamedIndex(context, Category::kArrays, list, &PageNames::Array, origins);
}

void WriteMacrosIndex(const PageContext& context, const std::vector<MacroEntry>& list,
                      const Origins& origins) {
  WriteNamedIndex(context, Category::kMacros, list, &PageNames::Macro, origins);
}

void WriteEnumerationsIndex(const PageContext& context, const std::vector<EnumerationEntry>& list) {
  const std::int64_t page = OpenIndexPage(context, Category::kEnumerations);
  for (std::size_t i = 0; i < list.size(); ++i) {
    AddEntry(context, page, Link(LinkFromIndex(context.names.Enumeration(i)), "Enumeration"));
  }
  FinishIndexPage(context, page);
}

void WriteStructuresIndex(const PageContext& context, const std::vector<StructureEntry>& list,
                          const Origins& origins) {
  WriteNamedIndex(context, Category::kStructures, list, &PageNames::Structure, origins);
}

void WriteIncludeFilesIndex(const PageContext& context, const std::vector<IncludeEntry>& list) {
  const std::int64_t page = OpenIndexPage(context, Category::kIncludeFiles);
  for (const IncludeEntry& entry : list) {
    const std::string shown = entry.Path.empty() ? entry.File : entry.Path + "/" + entry.File;
    AddEntry(context, page, Link(LinkFromIndex(context.names.IncludeFile(entry)), shown));
  }
  FinishIndexPage(context, page);
}

void WriteMainIndex(const PageContext& context) {
  HtmlWriter& html = context.html;
  const std::int64_t page = OpenPage(context, "index.html", "Project");
  html.HTML_AddHeading(page, 1, "Project");
  html.HTML_AddHeading(page, 2, "Description");
  html.HTML_OpenParagraph(page, nullptr, nullptr);
  html.HTML_AddText(page, "Description of the project", nullptr);
  html.HTML_CloseParagraph(page);
  html.HTML_AddHeading(page, 2, "Tables of Contents");
  html.HTML_OpenParagraph(page, nullptr, nullptr);
  std::array<const CategoryRow*, kCategories.size()> rows{};
  for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = &kCategories[i];
  std::sort(rows.begin(), rows.end(), [](const CategoryRow* a, const CategoryRow* b) {
    return a->mainIndexPlace < b->mainIndexPlace;
  });
  bool first = true;
  for (const CategoryRow* row : rows) {
    if (!first) html.HTML_AddLineBreak(page);
    first = false;
    html.HTML_AddText(page, Link(row->indexFile, row->mainIndexText), nullptr);
  }
  html.HTML_CloseParagraph(page);
  WritePage(context, page);
}

}  // namespace scrivel
