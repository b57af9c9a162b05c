/*
 * Turns the records of the model into one HTML page each and links those pages to one another. The
 * page writers for documented records share a pattern: parse the doc comment into Sections, open
 * the page through the shared frame, add the sections, then finish with a footer that leads back
 * to the category index. Include file pages differ in that they list the records of other
 * categories, which IncludeGroups has sorted by file beforehand. The groups hold positions in the
 * record lists and are looked up by scan position, so they must be built after the record lists
 * are sorted and before the include list is.
 */
#include "export/item_pages.h"

#include <algorithm>

#include "export/doc_markup.h"
#include "platform/platform.h"
#include "source/text.h"

namespace scrivel {

namespace {

// Uses the platform separator because this is a path on disk. Links between pages are built with
// "/" instead.
std::string ItemPath(const char* directory, const std::string& name) {
  std::string path = directory;
  path += platform::kPathSeparator;
  path += name;
  path += ".html";
  return path;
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

// Reads Sections, so the caller must have run Scrivel_ParseDocComment on the record first. Without
// a description the heading is left out too.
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
  // One more entry than there are "|" characters. The count serves just to reserve memory; the
  // extra 1 per entry below is for the ".".
  const std::size_t count =
      static_cast<std::size_t>(std::count(names.begin(), names.end(), '|')) + 1;
  text.reserve(names.size() + types.size() + count * (between.size() + after.size() + 1));
  // Two cursors walk both lists in step. Names "a|b" with types "l|s" and between ", " give "a.l,
  // b.s"; with types "l" alone the second entry becomes "b.".
  std::size_t name = 0;
  std::size_t type = 0;
  bool first = true;
  while (true) {
    // find returns npos, the largest value, when no "|" is left, so min turns that into the end of
    // the text.
    const std::size_t nameEnd = std::min(names.find('|', name), names.size());
    if (!first) text += between;
    first = false;
    text += names.substr(name, nameEnd - name);
    text += '.';
    // Once the types have run out, the cursor stands past the end and substr would throw. A cursor
    // exactly at the end is allowed and yields an empty type.
    if (type <= types.size()) {
      const std::size_t typeEnd = std::min(types.find('|', type), types.size());
      text += types.substr(type, typeEnd - type);
      type = typeEnd + 1;
    }
    text += after;
    // Leaving on the end of the name, not on the cursor, keeps an empty last entry: names "a|"
    // still produce two entries.
    if (nameEnd == names.size()) break;
    name = nameEnd + 1;
  }
  return text;
}

// The combination of both flags has to be tested first, or the single tests would catch it.
const char* ProcedureKeyword(const ProcedureEntry& entry) {
  if (entry.IsC && entry.IsDLL) return "ProcedureCDLL";
  if (entry.IsC) return "ProcedureC";
  if (entry.IsDLL) return "ProcedureDLL";
  return "Procedure";
}

// Folds just the first argument, so lower must already be in lower case. The size test keeps the
// index valid for both texts.
bool EqualsLower(std::string_view text, std::string_view lower) {
  if (text.size() != lower.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (FoldAscii(text[i]) != lower[i]) return false;
  }
  return true;
}

// Array and linked-list pages share the derived texts of their name.
struct DeclaredName {
  // "Grid.Point(10)" gives base "Grid", type "Point(10)", typeName "Point" and size "10". For the
  // size, the part after "(" is "10)", which is then cut at ")". typeName is taken from the member
  // type, and members are initialised in the order they are declared, so type must stay declared
  // before it.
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

// The link target is the bare structure name, since that names the page; the shown text keeps the
// dimension, as in "Point(10)".
std::string StructureReference(const DeclaredName& name) {
  return "Structure : <a href=\"../Structures/" + name.typeName + ".html\">" + name.type + "</a>";
}

// link turns a position from the group into a finished anchor, so this function needs no knowledge
// of the record type. An empty group still gets its heading, with "None" below it.
void AddIncludeSection(const PageContext& context, std::int64_t page, const char* heading,
                       const std::vector<std::size_t>& group, auto link) {
  AddSection(context, page, heading);
  context.html.HTML_OpenParagraph(page, nullptr, nullptr);
  if (group.empty()) {
    context.html.HTML_AddText(page, "None", nullptr);
    context.html.HTML_AddLineBreak(page);
  }
  for (std::size_t index : group) {
    context.html.HTML_AddText(page, link(index), nullptr);
    context.html.HTML_AddLineBreak(page);
  }
  context.html.HTML_CloseParagraph(page);
}

// Item pages lie one directory below the HTML directory, hence the step up before the category
// directory.
std::string ItemLink(const char* directory, const std::string& page, const std::string& shown) {
  return "<a href=\"../" + std::string(directory) + "/" + page + ".html\">" + shown + "</a>";
}

template <typename Record>
void Group(const std::vector<Record>& list, std::size_t files,
           std::vector<std::vector<std::size_t>>& groups) {
  // Creates a group for each file even if it stays empty, so that a page can index the groups by
  // file position without a check.
  groups.assign(files, {});
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::int32_t file = list[i].FileIndex;
    // Records of the main source file carry a negative index and belong to no include page. Going
    // through the list in order keeps each group in the order of the list.
    if (file >= 0 && static_cast<std::size_t>(file) < files) {
      groups[static_cast<std::size_t>(file)].push_back(i);
    }
  }
}

}  // namespace

std::string EscapeCode(std::string_view text) {
  std::string result;
  // Starts with an eighth more room than the input; the string grows by itself if replacements
  // need more.
  result.reserve(text.size() + text.size() / 8);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '>') {
      result += "&gt;";
    } else if (c == '<') {
      // A CR LF pair must give one break, so it is recognised before the single LF and its second
      // character is skipped. "a\r\nb" and "a\nb" both become "a<br />b"; a CR on its own is
      // copied as it is.
      result += "&lt;";
    } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      result += "<br />";
      ++i;
    } else if (c == '\n') {
      result += "<br />";
    } else {
      result += c;
    }
  }
  return result;
}

void WriteProcedurePage(const PageContext& context, ProcedureEntry& entry) {
  // Fills Sections, which the description and example parts below read.
  Scrivel_ParseDocComment(entry.Doc, entry.Sections);
  HtmlWriter& html = context.html;
  const std::string title = entry.Name + "()";
  const std::int64_t page = OpenPage(context, ItemPath("Functions", entry.Name), title);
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
    // Here each entry ends with its own break and no separator is needed, unlike the
    // comma-separated form in joined.
    html.HTML_AddText(page, ParameterEntries(entry, "", "<br />"), nullptr);
    html.HTML_CloseParagraph(page);
  }

  AddSection(context, page, "Returned value");
  // A procedure declared without a return type is shown as returning "Long".
  AddPlainParagraph(context, page, entry.ReturnType.empty() ? "Long" : entry.ReturnType);

  if (!entry.Sections.Sample.empty()) {
    AddSection(context, page, "Example");
    AddPlainParagraph(context, page, entry.Sections.Sample);
  }

  if (!entry.Body.empty()) {
    AddSection(context, page, "Source");
    // The declaration line is put together again from the record, for example "ProcedureDLL.s
    // Name(a.l)", and the body follows directly after the closing bracket.
    std::string keyword = ProcedureKeyword(entry);
    if (!entry.ReturnType.empty()) keyword += "." + entry.ReturnType;
    html.HTML_OpenParagraph(page, nullptr, nullptr);
    html.HTML_AddText(page, keyword + " " + entry.Name + "(", nullptr);
    html.HTML_AddText(page, joined, nullptr);
    html.HTML_AddText(page, ")", nullptr);
    html.HTML_AddText(page, EscapeCode(entry.Body), nullptr);
    html.HTML_CloseParagraph(page);
  }

  FinishPage(context, page,
             "<a href=\"../functions.html\">Functions</a> - <a href=\"../index.html\">Index</a>");
}

void WriteConstantPage(const PageContext& context, const ConstantFacts& facts,
                       ConstantEntry& entry) {
  // Returning before the parse means that a hidden constant's Sections are not filled. The index
  // and the include groups leave out the same constants, so nothing there links to the absent
  // page.
  if (ConstantFacts::IsHidden(entry)) return;
  Scrivel_ParseDocComment(entry.Doc, entry.Sections);
  HtmlWriter& html = context.html;
  const std::int64_t page =
      OpenPage(context, ItemPath("Constants", facts.PageName(entry)), entry.Name);
  html.HTML_AddHeading(page, 1, entry.Name);
  AddNameSection(context, page, "Name", entry.Name);
  AddSection(context, page, "Value");
  html.HTML_OpenParagraph(page, nullptr, nullptr);
  AddPlainSpan(context, page, entry.Value);
  html.HTML_CloseParagraph(page);
  AddDescription(context, page, entry.Sections);
  FinishPage(context, page,
             "<a href=\"../constants.html\">Constants</a> - <a href=\"../index.html\">Index</a>");
}

void WriteLinkedListPage(const PageContext& context, LinkedListEntry& entry) {
  Scrivel_ParseDocComment(entry.Doc, entry.Sections);
  HtmlWriter& html = context.html;
  const DeclaredName name(entry.Name);
  const std::int64_t page = OpenPage(context, ItemPath("LinkedLists", name.base), entry.Name);
  html.HTML_AddHeading(page, 1, entry.Name);
  AddNameSection(context, page, "Syntax", entry.Name);
  AddDescription(context, page, entry.Sections);
  // A type of one character, as in "Items.l", gets no structure link, and neither does a name
  // without a type.
  if (name.typeName.size() > 1) {
    AddSection(context, page, "Reference");
    AddPlainParagraph(context, page, StructureReference(name));
  }
  FinishPage(context, page,
             "<a href=\"../linkedlists.html\">Linked Lists</a> - "
             "<a href=\"../index.html\">Index</a>");
}

void WriteArrayPage(const PageContext& context, const ConstantFacts& facts, ArrayEntry& entry) {
  Scrivel_ParseDocComment(entry.Doc, entry.Sections);
  HtmlWriter& html = context.html;
  const DeclaredName name(entry.Name);
  // A size such as "#Max" names a constant, which changes both the size shown and the references
  // below.
  const bool sizeIsConstant = name.size.starts_with('#');
  // Title and file use the base name, so "Grid.Point(10)" becomes page "Grid"; the full
  // declaration appears under Syntax.
  const std::int64_t page = OpenPage(context, ItemPath("Arrays", name.base), name.base);
  html.HTML_AddHeading(page, 1, name.base);
  AddNameSection(context, page, "Syntax", entry.Name);

  AddSection(context, page, "Size");
  std::string size = name.size;
  if (sizeIsConstant) {
    // Shows the constant's value in place of its name. The lookup keeps the "#", as constant names
    // are stored with it, and takes the first of several with that name. If none matches, the
    // paragraph stays empty.
    const ConstantEntry* constant = facts.FirstNamed(name.size);
    size = constant ? constant->Value : std::string();
  }
  AddPlainParagraph(context, page, size);

  AddDescription(context, page, entry.Sections);

  const bool hasStructure = name.typeName.size() > 1;
  // Either reference alone is enough for the section. The structure line carries its own break so
  // that the constant starts on a new line.
  if (hasStructure || sizeIsConstant) {
    std::string reference;
    if (hasStructure) reference += StructureReference(name) + "<br />";
    if (sizeIsConstant) {
      reference += "Constant : <a href=\"../Constants/" + ShortName(name.size) + ".html\">" +
                   name.size + "</a>";
    }
    AddSection(context, page, "Reference");
    AddPlainParagraph(context, page, reference);
  }
  FinishPage(context, page,
             "<a href=\"../arrays.html\">Arrays</a> - <a href=\"../index.html\">Index</a>");
}

void WriteMacroPage(const PageContext& context, MacroEntry& entry) {
  Scrivel_ParseDocComment(entry.Doc, entry.Sections);
  HtmlWriter& html = context.html;
  const std::int64_t page = OpenPage(context, ItemPath("Macros", entry.Name), entry.Name);
  html.HTML_AddHeading(page, 1, entry.Name);
  AddNameSection(context, page, "Syntax", entry.Name);
  AddDescription(context, page, entry.Sections);
  // A macro without code gets no Source heading.
  if (!entry.Code.empty()) {
    AddSection(context, page, "Source");
    AddPlainParagraph(context, page, EscapeCode(entry.Code));
  }
  FinishPage(context, page,
             "<a href=\"../macros.html\">Macros</a> - <a href=\"../index.html\">Index</a>");
}

// position must be the record's index in the list that WriteEnumerationsIndex received, because
// the file name "Enum_" plus position is what that index links to.
void WriteEnumerationPage(const PageContext& context, EnumerationEntry& entry,
                          std::size_t position) {
  Scrivel_ParseDocComment(entry.Doc, entry.Sections);
  HtmlWriter& html = context.html;
  const std::int64_t page = OpenPage(
      context, ItemPath("Enumerations", "Enum_" + std::to_string(position)), "Enumeration");
  html.HTML_AddHeading(page, 1, "Enumeration");
  AddSection(context, page, "Content");
  // Members and docs are matched by position. Members "Red|Green" with docs "|go" describe just
  // Green. An empty member text still splits into one part and so gives one paragraph with an
  // empty name.
  const auto docs = SplitParts(entry.MemberDocs, '|');
  const auto members = SplitParts(entry.Members, '|');
  for (std::size_t j = 0; j < members.size(); ++j) {
    html.HTML_OpenParagraph(page, nullptr, nullptr);
    html.HTML_AddText(page, "Name : ", nullptr);
    AddNameSpan(context, page, members[j]);
    html.HTML_AddLineBreak(page);
    // The doc list may be shorter than the member list, so the bound is tested before the access.
    if (j < docs.size() && !docs[j].empty()) {
      html.HTML_AddText(page, "Description : ", nullptr);
      AddPlainSpan(context, page, docs[j]);
    }
    html.HTML_CloseParagraph(page);
  }
  FinishPage(context, page,
             "<a href=\"../enumerations.html\">Enumerations</a> - "
             "<a href=\"../index.html\">Index</a>");
}

void WriteStructurePage(const PageContext& context, StructureEntry& entry) {
  Scrivel_ParseDocComment(entry.Doc, entry.Sections);
  HtmlWriter& html = context.html;
  const std::int64_t page = OpenPage(context, ItemPath("Structures", entry.Name), entry.Name);
  html.HTML_AddHeading(page, 1, entry.Name);
  AddNameSection(context, page, "Syntax", entry.Name);
  AddDescription(context, page, entry.Sections);
  AddSection(context, page, "Content");
  const auto docs = SplitParts(entry.FieldDocs, '|');
  const auto fields = SplitParts(entry.Fields, '|');
  for (std::size_t j = 0; j < fields.size(); ++j) {
    // Union markers stand in the field list among the fields. The opening marker starts a div and
    // the closing one ends it, so the fields between them are nested inside. Markers advance j
    // like any field, so docs must have a place for them too. Whatever case the source used, the
    // page shows the fixed spelling.
    if (EqualsLower(fields[j], "structureunion")) {
      html.HTML_OpenDiv(page, nullptr, nullptr);
      html.HTML_AddText(page, "StructureUnion", nullptr);
    } else if (EqualsLower(fields[j], "endstructureunion")) {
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
  FinishPage(context, page,
             "<a href=\"../structures.html\">Structures</a> - <a href=\"../index.html\">Index</a>");
}

// Reads FileIndex as a position in the include list, so it relies on the scan order being
// described by those indexes, and stores positions that go stale if a record list is sorted again.
IncludeGroups::IncludeGroups(const Model& model) {
  const std::size_t files = model.IncludeList.size();
  Group(model.ArrayList, files, arrays);
  Group(model.ConstantList, files, constants);
  // Hidden constants have no page to link to. Removing them here, before any page is written, lets
  // a file with nothing but hidden constants show "None".
  for (auto& group : constants) {
    std::erase_if(
        group, [&model](std::size_t i) { return ConstantFacts::IsHidden(model.ConstantList[i]); });
  }
  Group(model.LinkedListList, files, linkedLists);
  Group(model.MacroList, files, macros);
  Group(model.ProcedureList, files, procedures);
  Group(model.StructureList, files, structures);
}

bool IsSafeIncludePageName(std::string_view name) {
  if (name.starts_with('\\') || name.starts_with('/')) return false;
  // The length is given because a view made from the literal alone would end at the NUL and search
  // for ":" only.
  if (name.find_first_of(std::string_view(":\0", 2)) != std::string_view::npos) return false;
  std::size_t start = 0;
  // Splits at either kind of separator and compares whole parts: "../lib_a.pb" is refused because
  // of its first part, while "..lib_a.pb" passes. Setting end to the size when no separator is
  // left makes start go past the size and ends the loop.
  while (start <= name.size()) {
    std::size_t end = name.find_first_of("\\/", start);
    if (end == std::string_view::npos) end = name.size();
    if (name.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

void WriteIncludeFilePage(const PageContext& context, const Model& model,
                          const ConstantFacts& facts, const IncludeGroups& groups,
                          const IncludeEntry& entry, std::size_t scanPosition) {
  const std::string pageName = IncludePageName(entry);
  // A refused name gets no page, and nothing is logged for it.
  if (!IsSafeIncludePageName(pageName)) return;
  const std::int64_t page = OpenPage(context, ItemPath("IncludeFiles", pageName), entry.File);
  context.html.HTML_AddHeading(page, 1, entry.File);
  // Groups are indexed by the place the file had before the include list was sorted. With scan
  // order "z.pb", "a.pb", the page for "a.pb" is written first but must use group 1, the FileIndex
  // its records carry.
  const std::size_t p = scanPosition;
  AddIncludeSection(context, page, "Arrays", groups.arrays[p], [&](std::size_t i) {
    const ArrayEntry& r = model.ArrayList[i];
    return ItemLink("Arrays", BaseName(r.Name), r.Name);
  });
  AddIncludeSection(context, page, "Constants", groups.constants[p], [&](std::size_t i) {
    const ConstantEntry& r = model.ConstantList[i];
    // The facts are needed because duplicates carry a file index in their page name, and the link
    // has to match it.
    return ItemLink("Constants", facts.PageName(r), r.Name);
  });
  AddIncludeSection(context, page, "LinkedLists", groups.linkedLists[p], [&](std::size_t i) {
    const LinkedListEntry& r = model.LinkedListList[i];
    return ItemLink("LinkedLists", BaseName(r.Name), r.Name);
  });
  AddIncludeSection(context, page, "Macros", groups.macros[p], [&](std::size_t i) {
    const MacroEntry& r = model.MacroList[i];
    return ItemLink("Macros", r.Name, r.Name);
  });
  // The section is called Procedures, but the pages lie in the "Functions" directory.
  AddIncludeSection(context, page, "Procedures", groups.procedures[p], [&](std::size_t i) {
    const ProcedureEntry& r = model.ProcedureList[i];
    return ItemLink("Functions", r.Name, r.Name + "()");
  });
  AddIncludeSection(context, page, "Structures", groups.structures[p], [&](std::size_t i) {
    const StructureEntry& r = model.StructureList[i];
    return ItemLink("Structures", r.Name, r.Name);
  });
  FinishPage(context, page,
             "<a href=\"../includefiles.html\">Include Files</a> - "
             "<a href=\"../index.html\">Index</a>");
}

}  // namespace scrivel
