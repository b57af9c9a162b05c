#include "export/chm/item_pages.h"

#include <algorithm>
#include <optional>

#include "export/doc_markup.h"
#include "export/field_parts.h"
#include "export/text_escape.h"
#include "platform/platform.h"
#include "platform/text.h"

namespace scrivel {

namespace {

// The footer of an item page: back to its category index and to the main index.
void FinishItemPage(const PageContext& context, std::int64_t page, Category category) {
  const CategoryRow& row = CategoryOf(category);
  FinishPage(context, page,
             std::string("<a href=\"../") + row.indexFile + "\">" + row.backLinkText +
                 "</a> - <a href=\"../index.html\">Index</a>");
}

void AddNameSpan(const PageContext& context, std::int64_t page, std::string_view text) {
  context.html.HTML_OpenSpan(page, nullptr, &context.styles.name);
  context.html.HTML_AddText(page, std::string(text), nullptr);
  context.html.HTML_CloseSpan(page);
}

void AddPlainSpan(const PageContext& context, std::int64_t page, std::string_view text) {
  context.html.HTML_OpenSpan(page, nullptr, nullptr);
  context.html.HTML_AddText(page, std::string(text), nullptr);
  context.html.HTML_CloseSpan(page);
}

void AddPlainParagraph(const PageContext& context, std::int64_t page, const std::string& text) {
  context.html.HTML_OpenParagraph(page, nullptr, nullptr);
  context.html.HTML_AddText(page, text, nullptr);
  context.html.HTML_CloseParagraph(page);
}

// Section "S" with one paragraph holding the name span.
void AddNameSection(const PageContext& context, std::int64_t page, const std::string& heading,
                    const std::string& name) {
  AddSection(context, page, heading);
  context.html.HTML_OpenParagraph(page, nullptr, nullptr);
  AddNameSpan(context, page, name);
  context.html.HTML_CloseParagraph(page);
}

void AddDescription(const PageContext& context, std::int64_t page, const DocSections& sections) {
  if (sections.Desc.empty()) return;
  AddSection(context, page, "Description");
  AddPlainParagraph(context, page, sections.Desc);
}

// The parameter entries ("a.l", "b. " for one without a type), each followed
// by after and separated by between. Built in one text without a copy per
// entry: a declaration line may hold a very long parameter list.
std::string ParameterEntries(const ProcedureEntry& entry, std::string_view between,
                             std::string_view after) {
  std::string text;
  if (entry.ParameterNames.empty()) return text;
  const std::string_view names = entry.ParameterNames;
  const std::string_view types = entry.ParameterTypes;
  const std::size_t count =
      static_cast<std::size_t>(std::count(names.begin(), names.end(), '|')) + 1;
  text.reserve(names.size() + types.size() + count * (between.size() + after.size() + 1));
  std::size_t name = 0;
  std::size_t type = 0;
  bool first = true;
  while (true) {
    const std::size_t nameEnd = std::min(names.find('|', name), names.size());
    if (!first) text += between;
    first = false;
    text += names.substr(name, nameEnd - name);
    text += '.';
    if (type <= types.size()) {
      const std::size_t typeEnd = std::min(types.find('|', type), types.size());
      text += types.substr(type, typeEnd - type);
      type = typeEnd + 1;
    }
    text += after;
    if (nameEnd == names.size()) break;
    name = nameEnd + 1;
  }
  return text;
}

const char* ProcedureKeyword(const ProcedureEntry& entry) {
  if (entry.IsC && entry.IsDLL) return "ProcedureCDLL";
  if (entry.IsC) return "ProcedureC";
  if (entry.IsDLL) return "ProcedureDLL";
  return "Procedure";
}

// Array and linked-list pages share the derived texts of their name.
struct DeclaredName {
  explicit DeclaredName(const std::string& name)
      : base(FieldPart(name, '.', 1)),
        type(FieldPart(name, '.', 2)),
        typeName(FieldPart(type, '(', 1)),
        size(FieldPart(FieldPart(name, '(', 2), ')', 1)) {}
  std::string base;
  std::string type;
  std::string typeName;
  std::string size;
};

// A type without a structure page of this project (a library's, say) is
// named without a link.
std::string StructureReference(const PageContext& context, const DeclaredName& name) {
  const std::optional<ItemPage> structure = context.names.StructureOfType(name.typeName);
  if (!structure) return "Structure : " + name.type;
  return "Structure : <a href=\"" + LinkFromItem(*structure) + "\">" + name.type + "</a>";
}

// Links the constant whose value the Size section shows, when it has a page.
std::string ConstantReference(const PageContext& context, const ConstantEntry* constant,
                              const std::string& size) {
  if (constant == nullptr || ConstantFacts::IsHidden(*constant)) return "Constant : " + size;
  return "Constant : <a href=\"" + LinkFromItem(context.names.Constant(*constant)) + "\">" + size +
         "</a>";
}

// shownAfter follows each record's Name in its link.
template <typename Record>
void AddIncludeSection(const PageContext& context, std::int64_t page, Category category,
                       const std::vector<Record>& list, const std::vector<std::size_t>& group,
                       PageRule<Record> rule, const char* shownAfter = "") {
  AddSection(context, page, CategoryOf(category).includeSection);
  context.html.HTML_OpenParagraph(page, nullptr, nullptr);
  if (group.empty()) {
    context.html.HTML_AddText(page, "None", nullptr);
    context.html.HTML_AddLineBreak(page);
  }
  for (std::size_t index : group) {
    const Record& record = list[index];
    context.html.HTML_AddText(page,
                              "<a href=\"" + LinkFromItem((context.names.*rule)(record)) + "\">" +
                                  record.Name + shownAfter + "</a>",
                              nullptr);
    context.html.HTML_AddLineBreak(page);
  }
  context.html.HTML_CloseParagraph(page);
}

template <typename Record>
void Group(const std::vector<Record>& list, std::size_t files,
           std::vector<std::vector<std::size_t>>& groups) {
  groups.assign(files + 1, {});
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::int32_t file = list[i].FileIndex;
    if (file == -1) {
      groups[files].push_back(i);
    } else if (file >= 0 && static_cast<std::size_t>(file) < files) {
      groups[static_cast<std::size_t>(file)].push_back(i);
    }
  }
}

}  // namespace

void WriteProcedurePage(const PageContext& context, ProcedureEntry& entry) {
  Scrivel_ParseDocComment(entry.Doc, entry.Sections);
  HtmlWriter& html = context.html;
  const std::string title = entry.Name + "()";
  const std::int64_t page = OpenPage(context, ItemPagePath(context.names.Procedure(entry)), title);
  html.HTML_AddHeading(page, 1, title);

  // Entries are separated by ", " in the syntax and the source line, so
  // "a.l" and "b.s" stay readable.
  const std::string joined = ParameterEntries(entry, ", ", "");
  AddSection(context, page, "Syntax");
  html.HTML_OpenParagraph(page, nullptr, nullptr);
  AddNameSpan(context, page, entry.Name);
  html.HTML_AddText(page, "(", nullptr);
  html.HTML_AddText(page, joined, nullptr);
  html.HTML_AddText(page, ")", nullptr);
  html.HTML_CloseParagraph(page);

  AddDescription(context, page, entry.Sections);

  if (!entry.ParameterNames.empty()) {
    AddSection(context, page, "Parameters");
    html.HTML_OpenParagraph(page, nullptr, nullptr);
    html.HTML_AddText(page, ParameterEntries(entry, "", "<br />"), nullptr);
    html.HTML_CloseParagraph(page);
  }

  AddSection(context, page, "Returned value");
  AddPlainParagraph(context, page, entry.ReturnType.empty() ? "Long" : entry.ReturnType);

  if (!entry.Sections.Sample.empty()) {
    AddSection(context, page, "Example");
    AddPlainParagraph(context, page, entry.Sections.Sample);
  }

  if (!entry.Body.empty()) {
    AddSection(context, page, "Source");
    std::string keyword = ProcedureKeyword(entry);
    if (!entry.ReturnType.empty()) keyword += "." + entry.ReturnType;
    html.HTML_OpenParagraph(page, nullptr, nullptr);
    html.HTML_AddText(page, keyword + " " + entry.Name + "(", nullptr);
    html.HTML_AddText(page, joined, nullptr);
    html.HTML_AddText(page, ")", nullptr);
    html.HTML_AddText(page, EscapeCode(entry.Body), nullptr);
    html.HTML_CloseParagraph(page);
  }

  FinishItemPage(context, page, Category::kProcedures);
}

void WriteConstantPage(const PageContext& context, ConstantEntry& entry) {
  if (ConstantFacts::IsHidden(entry)) return;
  Scrivel_ParseDocComment(entry.Doc, entry.Sections);
  HtmlWriter& html = context.html;
  const std::int64_t page =
      OpenPage(context, ItemPagePath(context.names.Constant(entry)), entry.Name);
  html.HTML_AddHeading(page, 1, entry.Name);
  AddNameSection(context, page, "Name", entry.Name);
  AddSection(context, page, "Value");
  html.HTML_OpenParagraph(page, nullptr, nullptr);
  AddPlainSpan(context, page, entry.Value);
  html.HTML_CloseParagraph(page);
  AddDescription(context, page, entry.Sections);
  FinishItemPage(context, page, Category::kConstants);
}

void WriteLinkedListPage(const PageContext& context, LinkedListEntry& entry) {
  Scrivel_ParseDocComment(entry.Doc, entry.Sections);
  HtmlWriter& html = context.html;
  const DeclaredName name(entry.Name);
  const std::int64_t page =
      OpenPage(context, ItemPagePath(context.names.LinkedList(entry)), entry.Name);
  html.HTML_AddHeading(page, 1, entry.Name);
  AddNameSection(context, page, "Syntax", entry.Name);
  AddDescription(context, page, entry.Sections);
  if (name.typeName.size() > 1) {
    AddSection(context, page, "Reference");
    AddPlainParagraph(context, page, StructureReference(context, name));
  }
  FinishItemPage(context, page, Category::kLinkedLists);
}

void WriteArrayPage(const PageContext& context, ArrayEntry& entry) {
  Scrivel_ParseDocComment(entry.Doc, entry.Sections);
  HtmlWriter& html = context.html;
  const DeclaredName name(entry.Name);
  const bool sizeIsConstant = name.size.starts_with('#');
  const std::int64_t page = OpenPage(context, ItemPagePath(context.names.Array(entry)), name.base);
  html.HTML_AddHeading(page, 1, name.base);
  AddNameSection(context, page, "Syntax", entry.Name);

  AddSection(context, page, "Size");
  std::string size = name.size;
  const ConstantEntry* constant =
      sizeIsConstant ? context.names.Constants().FirstNamed(name.size) : nullptr;
  if (sizeIsConstant) size = constant ? constant->Value : std::string();
  AddPlainParagraph(context, page, size);

  AddDescription(context, page, entry.Sections);

  const bool hasStructure = name.typeName.size() > 1;
  if (hasStructure || sizeIsConstant) {
    std::string reference;
    if (hasStructure) reference += StructureReference(context, name) + "<br />";
    if (sizeIsConstant) reference += ConstantReference(context, constant, name.size);
    AddSection(context, page, "Reference");
    AddPlainParagraph(context, page, reference);
  }
  FinishItemPage(context, page, Category::kArrays);
}

void WriteMacroPage(const PageContext& context, MacroEntry& entry) {
  Scrivel_ParseDocComment(entry.Doc, entry.Sections);
  HtmlWriter& html = context.html;
  const std::int64_t page = OpenPage(context, ItemPagePath(context.names.Macro(entry)), entry.Name);
  html.HTML_AddHeading(page, 1, entry.Name);
  AddNameSection(context, page, "Syntax", entry.Name);
  AddDescription(context, page, entry.Sections);
  if (!entry.Code.empty()) {
    AddSection(context, page, "Source");
    AddPlainParagraph(context, page, EscapeCode(entry.Code));
  }
  FinishItemPage(context, page, Category::kMacros);
}

void WriteEnumerationPage(const PageContext& context, EnumerationEntry& entry,
                          std::size_t position) {
  Scrivel_ParseDocComment(entry.Doc, entry.Sections);
  HtmlWriter& html = context.html;
  const std::int64_t page =
      OpenPage(context, ItemPagePath(context.names.Enumeration(position)), "Enumeration");
  html.HTML_AddHeading(page, 1, "Enumeration");
  AddSection(context, page, "Content");
  const auto docs = SplitParts(entry.MemberDocs, '|');
  const auto members = SplitParts(entry.Members, '|');
  for (std::size_t j = 0; j < members.size(); ++j) {
    html.HTML_OpenParagraph(page, nullptr, nullptr);
    html.HTML_AddText(page, "Name : ", nullptr);
    AddNameSpan(context, page, members[j]);
    html.HTML_AddLineBreak(page);
    if (j < docs.size() && !docs[j].empty()) {
      html.HTML_AddText(page, "Description : ", nullptr);
      AddPlainSpan(context, page, docs[j]);
    }
    html.HTML_CloseParagraph(page);
  }
  FinishItemPage(context, page, Category::kEnumerations);
}

void WriteStructurePage(const PageContext& context, StructureEntry& entry) {
  Scrivel_ParseDocComment(entry.Doc, entry.Sections);
  HtmlWriter& html = context.html;
  const std::int64_t page =
      OpenPage(context, ItemPagePath(context.names.Structure(entry)), entry.Name);
  html.HTML_AddHeading(page, 1, entry.Name);
  AddNameSection(context, page, "Syntax", entry.Name);
  AddDescription(context, page, entry.Sections);
  AddSection(context, page, "Content");
  const auto docs = SplitParts(entry.FieldDocs, '|');
  const auto fields = SplitParts(entry.Fields, '|');
  for (std::size_t j = 0; j < fields.size(); ++j) {
    if (EqualsIgnoringAsciiCase(fields[j], "structureunion")) {
      html.HTML_OpenDiv(page, nullptr, nullptr);
      html.HTML_AddText(page, "StructureUnion", nullptr);
    } else if (EqualsIgnoringAsciiCase(fields[j], "endstructureunion")) {
      html.HTML_AddText(page, "EndStructureUnion", nullptr);
      html.HTML_CloseDiv(page);
    } else {
      html.HTML_OpenParagraph(page, nullptr, nullptr);
      html.HTML_AddText(page, "Name : ", nullptr);
      AddNameSpan(context, page, fields[j]);
      html.HTML_AddLineBreak(page);
      if (j < docs.size() && !docs[j].empty()) {
        html.HTML_AddText(page, "Description : " + std::string(docs[j]), nullptr);
      }
      html.HTML_CloseParagraph(page);
    }
  }
  FinishItemPage(context, page, Category::kStructures);
}

IncludeGroups::IncludeGroups(const Model& model) {
  const std::size_t files = model.IncludeList.size();
  Group(model.ArrayList, files, arrays);
  Group(model.ConstantList, files, constants);
  for (auto& group : constants) {
    std::erase_if(
        group, [&model](std::size_t i) { return ConstantFacts::IsHidden(model.ConstantList[i]); });
  }
  Group(model.LinkedListList, files, linkedLists);
  Group(model.MacroList, files, macros);
  Group(model.ProcedureList, files, procedures);
  Group(model.StructureList, files, structures);
}

void WriteIncludeFilePage(const PageContext& context, const Model& model,
                          const IncludeGroups& groups, const IncludeEntry& entry,
                          std::size_t scanPosition) {
  const std::int64_t page =
      OpenPage(context, ItemPagePath(context.names.IncludeFile(entry)), entry.File);
  context.html.HTML_AddHeading(page, 1, entry.File);
  // The entry that read the file holds its records; the last group is the
  // main source file's, for an entry that names it.
  const std::int32_t records = entry.RecordsOf;
  const std::size_t files = model.IncludeList.size();
  std::size_t p = scanPosition;
  if (records == -1) {
    p = files;
  } else if (records >= 0 && static_cast<std::size_t>(records) < files) {
    p = static_cast<std::size_t>(records);
  }
  AddIncludeSection(context, page, Category::kArrays, model.ArrayList, groups.arrays[p],
                    &PageNames::Array);
  AddIncludeSection(context, page, Category::kConstants, model.ConstantList, groups.constants[p],
                    &PageNames::Constant);
  AddIncludeSection(context, page, Category::kLinkedLists, model.LinkedListList,
                    groups.linkedLists[p], &PageNames::LinkedList);
  AddIncludeSection(context, page, Category::kMacros, model.MacroList, groups.macros[p],
                    &PageNames::Macro);
  AddIncludeSection(context, page, Category::kProcedures, model.ProcedureList, groups.procedures[p],
                    &PageNames::Procedure, "()");
  AddIncludeSection(context, page, Category::kStructures, model.StructureList, groups.structures[p],
                    &PageNames::Structure);
  FinishItemPage(context, page, Category::kIncludeFiles);
}

}  // namespace scrivel
