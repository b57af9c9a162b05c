#include "export/chm/item_pages.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "export/chm/doc_markup.h"
#include "export/field_parts.h"
#include "export/text_escape.h"
#include "platform/platform.h"
#include "platform/text.h"

namespace scrivel {

namespace {

// The footer of an item page: back to its category index and to the main index.
void FinishItemPage(const PageContext& context, StagePage& page, RecordRef ref) {
  const CategoryRow& row = CategoryOf(ref.kind);
  FinishPage(context, page,
             RawLink(std::string("../") + row.indexFile, Markup::Raw(row.backLinkText)) +
                 Markup::Raw(" - ") + RawLink("../index.html", Markup::Raw("Index")));
}

// html as it stands: a record's name, not copied (it may be long).
void AddNameSpan(const PageContext& context, HtmlPage& page, std::string_view html) {
  page.Open("span", nullptr, &context.styles.name);
  page.AddRaw(html);
  page.Close("span");
}
void AddNameSpan(const PageContext& context, HtmlPage& page, const Markup& text) {
  AddNameSpan(context, page, std::string_view(text.Html()));
}

// Code escaped as EscapeCode escapes it, a slice at a time, so a long text
// is never copied whole; a slice never ends between the CR and the LF of a
// line end.
void AddCode(HtmlPage& page, std::string_view text) {
  constexpr std::size_t kSlice = std::size_t{64} << 10;
  std::string piece;
  while (!text.empty()) {
    std::size_t size = std::min(kSlice, text.size());
    if (size < text.size() && text[size - 1] == '\r') ++size;
    piece.clear();
    AppendEscapedCode(piece, text.substr(0, size));
    page.AddRaw(piece);
    text.remove_prefix(size);
  }
}

void AddPlainSpan(HtmlPage& page, const Markup& text) {
  page.Open("span");
  page.Add(text);
  page.Close("span");
}

void AddPlainParagraph(HtmlPage& page, const Markup& text) {
  page.Open("p");
  page.Add(text);
  page.Close("p");
}

// Section "S" with one paragraph holding the name span.
void AddNameSection(const PageContext& context, HtmlPage& page, const std::string& heading,
                    std::string_view name) {
  AddSection(page, heading);
  page.Open("p");
  AddNameSpan(context, page, name);
  page.Close("p");
}

// Doc texts are the author's markup.
void AddDescription(HtmlPage& page, const DocSections& sections) {
  if (sections.Desc.empty()) return;
  AddSection(page, "Description");
  AddPlainParagraph(page, Markup::Raw(sections.Desc));
}

// Adds the parameter entries ("a.l", "b. " for one without a type), escaped
// as code, each followed by after and separated by between, 64 KiB at a
// time: a declaration line may hold a very long parameter list, which is
// then never held whole.
void AddParameterEntries(HtmlPage& page, const ProcedureEntry& entry, std::string_view between,
                         std::string_view after) {
  if (entry.ParameterNames.empty()) return;
  constexpr std::size_t kPiece = std::size_t{64} << 10;
  const std::string_view names = entry.ParameterNames;
  const std::string_view types = entry.ParameterTypes;
  std::string text;
  std::size_t name = 0;
  std::size_t type = 0;
  bool first = true;
  while (true) {
    const std::size_t nameEnd = std::min(names.find('|', name), names.size());
    if (!first) text += between;
    first = false;
    AppendEscapedCode(text, names.substr(name, nameEnd - name));
    text += '.';
    if (type <= types.size()) {
      const std::size_t typeEnd = std::min(types.find('|', type), types.size());
      AppendEscapedCode(text, types.substr(type, typeEnd - type));
      type = typeEnd + 1;
    }
    text += after;
    if (text.size() >= kPiece) {
      page.AddRaw(text);
      text.clear();
    }
    if (nameEnd == names.size()) break;
    name = nameEnd + 1;
  }
  page.AddRaw(text);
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

// Texts taken from code (values, members, fields, types) are shown as the
// source sections show them, so a "1<<31" is no markup; names of records and
// doc texts go in as they stand.
Markup Code(std::string_view text) { return Markup::Raw(EscapeCode(text)); }

// A type without a structure page of this project (a library's, say) is
// named without a link.
Markup StructureReference(const PageContext& context, const DeclaredName& name) {
  const std::optional<RecordRef> structure = context.pages().StructureOfType(name.typeName);
  const Markup shown = Code(name.type);
  if (!structure) return Markup::Raw("Structure : ") + shown;
  return Markup::Raw("Structure : ") + RawLink(context.layout.LinkFromItem(*structure), shown);
}

// Links the constant whose value the Size section shows, when it has a page.
// constant: its position, or -1 when no constant has that name.
Markup ConstantReference(const PageContext& context, std::int64_t constant,
                         const std::string& size) {
  const Markup shown = Code(size);
  if (constant < 0) return Markup::Raw("Constant : ") + shown;
  const auto position = static_cast<std::uint32_t>(constant);
  if (Catalog::IsHidden(context.model().ConstantList[position])) {
    return Markup::Raw("Constant : ") + shown;
  }
  return Markup::Raw("Constant : ") +
         RawLink(context.layout.LinkFromItem({Kind::kConstant, position}), shown);
}

void WriteProcedurePage(const PageContext& context, RecordRef ref) {
  const ProcedureEntry& entry = context.model().ProcedureList[ref.position];
  const DocSections& sections = DescribedSections(context.model(), ref);
  std::string title;
  title.reserve(entry.Name.size() + 2);  // a name may be as long as its line
  title += entry.Name;
  title += "()";
  StagePage page(context, std::move(title), context.layout.ItemPagePath(ref));
  page.RawHeading(1, page.Title());

  // Entries are separated by ", " in the syntax and the source line, so
  // "a.l" and "b.s" stay readable.
  AddSection(page, "Syntax");
  page.Open("p");
  AddNameSpan(context, page, entry.Name);
  // Piece by piece: a declaration line may hold a very long parameter list,
  // which a joined temporary would hold twice.
  page.Add(Markup::Raw("("));
  AddParameterEntries(page, entry, ", ", "");
  page.Add(Markup::Raw(")"));
  page.Close("p");

  AddDescription(page, sections);

  if (!entry.ParameterNames.empty()) {
    AddSection(page, "Parameters");
    page.Open("p");
    AddParameterEntries(page, entry, "", "<br />");
    page.Close("p");
  }

  AddSection(page, "Returned value");
  AddPlainParagraph(page, entry.ReturnType.empty() ? Markup::Raw("Long") : Code(entry.ReturnType));

  if (!sections.Sample.empty()) {
    AddSection(page, "Example");
    AddPlainParagraph(page, Markup::Raw(sections.Sample));
  }

  if (!entry.Body.empty()) {
    AddSection(page, "Source");
    std::string keyword = ProcedureKeyword(entry);
    if (!entry.ReturnType.empty()) keyword += "." + EscapeCode(entry.ReturnType);
    page.Open("p");
    page.AddRaw(keyword);
    page.AddRaw(" ");
    page.AddRaw(entry.Name);
    page.AddRaw("(");
    AddParameterEntries(page, entry, ", ", "");
    page.AddRaw(")");
    AddCode(page, entry.Body);
    page.Close("p");
  }

  FinishItemPage(context, page, ref);
}

void WriteConstantPage(const PageContext& context, RecordRef ref) {
  const ConstantEntry& entry = context.model().ConstantList[ref.position];
  if (Catalog::IsHidden(entry)) return;
  StagePage page(context, entry.Name, context.layout.ItemPagePath(ref));
  page.RawHeading(1, entry.Name);
  AddNameSection(context, page, "Name", entry.Name);
  AddSection(page, "Value");
  page.Open("p");
  page.Open("span");
  AddCode(page, entry.Value);
  page.Close("span");
  page.Close("p");
  AddDescription(page, DescribedSections(context.model(), ref));
  FinishItemPage(context, page, ref);
}

void WriteLinkedListPage(const PageContext& context, RecordRef ref) {
  const LinkedListEntry& entry = context.model().LinkedListList[ref.position];
  const DeclaredName name(entry.Name);
  StagePage page(context, entry.Name, context.layout.ItemPagePath(ref));
  page.RawHeading(1, entry.Name);
  AddNameSection(context, page, "Syntax", entry.Name);
  AddDescription(page, DescribedSections(context.model(), ref));
  if (name.typeName.size() > 1) {
    AddSection(page, "Reference");
    AddPlainParagraph(page, StructureReference(context, name));
  }
  FinishItemPage(context, page, ref);
}

void WriteArrayPage(const PageContext& context, RecordRef ref) {
  const ArrayEntry& entry = context.model().ArrayList[ref.position];
  const DeclaredName name(entry.Name);
  const bool sizeIsConstant = name.size.starts_with('#');
  StagePage page(context, name.base, context.layout.ItemPagePath(ref));
  page.RawHeading(1, name.base);
  AddNameSection(context, page, "Syntax", entry.Name);

  AddSection(page, "Size");
  std::string size = name.size;
  std::int64_t constant = -1;
  if (sizeIsConstant) {
    const std::optional<std::uint32_t> found = context.catalog.FirstConstantNamed(name.size);
    if (found) constant = *found;
    size = found ? context.model().ConstantList[*found].Value : "";
  }
  AddPlainParagraph(page, Code(size));

  AddDescription(page, DescribedSections(context.model(), ref));

  const bool hasStructure = name.typeName.size() > 1;
  if (hasStructure || sizeIsConstant) {
    Markup reference;
    if (hasStructure) reference += StructureReference(context, name) + Markup::Raw("<br />");
    if (sizeIsConstant) reference += ConstantReference(context, constant, name.size);
    AddSection(page, "Reference");
    AddPlainParagraph(page, reference);
  }
  FinishItemPage(context, page, ref);
}

void WriteMacroPage(const PageContext& context, RecordRef ref) {
  const MacroEntry& entry = context.model().MacroList[ref.position];
  StagePage page(context, entry.Name, context.layout.ItemPagePath(ref));
  page.RawHeading(1, entry.Name);
  AddNameSection(context, page, "Syntax", entry.Name);
  AddDescription(page, DescribedSections(context.model(), ref));
  if (!entry.Code.empty()) {
    AddSection(page, "Source");
    page.Open("p");
    AddCode(page, entry.Code);
    page.Close("p");
  }
  FinishItemPage(context, page, ref);
}

void WriteEnumerationPage(const PageContext& context, RecordRef ref) {
  const EnumerationEntry& entry = context.model().EnumerationList[ref.position];
  StagePage page(context, "Enumeration", context.layout.ItemPagePath(ref));
  page.Heading(1, Markup::Raw("Enumeration"));
  AddSection(page, "Content");
  const auto docs = SplitParts(entry.MemberDocs, '|');
  const auto members = SplitParts(entry.Members, '|');
  for (std::size_t j = 0; j < members.size(); ++j) {
    page.Open("p");
    page.Add(Markup::Raw("Name : "));
    AddNameSpan(context, page, Code(members[j]));
    page.LineBreak();
    if (j < docs.size() && !docs[j].empty()) {
      page.Add(Markup::Raw("Description : "));
      AddPlainSpan(page, Markup::Raw(std::string(docs[j])));
    }
    page.Close("p");
  }
  FinishItemPage(context, page, ref);
}

void WriteStructurePage(const PageContext& context, RecordRef ref) {
  const StructureEntry& entry = context.model().StructureList[ref.position];
  StagePage page(context, entry.Name, context.layout.ItemPagePath(ref));
  page.RawHeading(1, entry.Name);
  AddNameSection(context, page, "Syntax", entry.Name);
  AddDescription(page, DescribedSections(context.model(), ref));
  AddSection(page, "Content");
  const auto docs = SplitParts(entry.FieldDocs, '|');
  const auto fields = SplitParts(entry.Fields, '|');
  for (std::size_t j = 0; j < fields.size(); ++j) {
    if (EqualsIgnoringAsciiCase(fields[j], "structureunion")) {
      page.Open("div");
      page.Add(Markup::Raw("StructureUnion"));
    } else if (EqualsIgnoringAsciiCase(fields[j], "endstructureunion")) {
      page.Add(Markup::Raw("EndStructureUnion"));
      page.Close("div");
    } else {
      page.Open("p");
      page.Add(Markup::Raw("Name : "));
      AddNameSpan(context, page, Code(fields[j]));
      page.LineBreak();
      if (j < docs.size() && !docs[j].empty()) {
        page.Add(Markup::Raw("Description : " + std::string(docs[j])));
      }
      page.Close("p");
    }
  }
  FinishItemPage(context, page, ref);
}

// The include page's sections, in the order they are shown.
constexpr std::array<Kind, 6> kIncludeSections = {Kind::kArray, Kind::kConstant,  Kind::kLinkedList,
                                                  Kind::kMacro, Kind::kProcedure, Kind::kStructure};

void WriteIncludeFilePage(const PageContext& context, RecordRef ref) {
  const Model& model = context.model();
  const IncludeEntry& entry = model.IncludeList[ref.position];
  StagePage page(context, entry.File, context.layout.ItemPagePath(ref));
  page.RawHeading(1, entry.File);
  // The entry that read the file holds its records; an entry the parse left
  // unresolved shows those of its own position.
  const std::int32_t records = entry.RecordsOf;
  std::int32_t file = static_cast<std::int32_t>(ref.position);
  if (records == -1 ||
      (records >= 0 && static_cast<std::size_t>(records) < model.IncludeList.size())) {
    file = records;
  }
  for (const Kind kind : kIncludeSections) {
    AddSection(page, CategoryOf(kind).includeSection);
    page.Open("p");
    const std::vector<std::uint32_t>& group = context.catalog.InFile(kind, file);
    if (group.empty()) {
      page.Add(Markup::Raw("None"));
      page.LineBreak();
    }
    // Procedures are shown as called.
    const std::string_view after = kind == Kind::kProcedure ? "()" : "";
    for (const std::uint32_t position : group) {
      const RecordRef record{kind, position};
      page.AddRawLink(context.layout.LinkFromItem(record), NameOf(model, record), after);
      page.LineBreak();
    }
    page.Close("p");
  }
  FinishItemPage(context, page, ref);
}

}  // namespace

void WriteItemPage(const PageContext& context, RecordRef ref) {
  switch (ref.kind) {
    case Kind::kProcedure:
      return WriteProcedurePage(context, ref);
    case Kind::kConstant:
      return WriteConstantPage(context, ref);
    case Kind::kLinkedList:
      return WriteLinkedListPage(context, ref);
    case Kind::kArray:
      return WriteArrayPage(context, ref);
    case Kind::kMacro:
      return WriteMacroPage(context, ref);
    case Kind::kEnumeration:
      return WriteEnumerationPage(context, ref);
    case Kind::kStructure:
      return WriteStructurePage(context, ref);
    case Kind::kIncludeFile:
      return WriteIncludeFilePage(context, ref);
    case Kind::kModule:  // no pages here
    case Kind::kPrototype:
    case Kind::kInterface:
    case Kind::kVariable:
    case Kind::kMap:
    case Kind::kImport:
    case Kind::kDeclare:
      return;
  }
}

}  // namespace scrivel
