#include "export/chm/index_pages.h"

#include <algorithm>
#include <array>

#include "export/field_parts.h"

namespace scrivel {

namespace {

void AddEntry(HtmlPage& page, const Markup& entry) {
  page.Add(entry);
  page.LineBreak();
}

// The origin after an entry whose plain name is shared.
Markup Origin(const PageContext& context, RecordRef ref) {
  const Model& model = context.model();
  const std::int32_t file = FileIndexOf(model, ref);
  const std::string line = " (l." + std::to_string(LineOf(model, ref)) + "))";
  if (file >= 0 && static_cast<std::size_t>(file) < model.IncludeList.size()) {
    const RecordRef include{Kind::kIncludeFile, static_cast<std::uint32_t>(file)};
    return Markup::Raw(" (") +
           RawLink(
               context.layout.LinkFromIndex(include),
               Markup::Raw(std::string(model.IncludeList[static_cast<std::size_t>(file)].File))) +
           Markup::Raw(line);
  }
  // The main source file has no page of its own: its name stands unlinked.
  if (file == -1) {
    return Markup::Raw(" (") + Markup::Raw(std::string(FileNamePart(model.Settings.Filename))) +
           Markup::Raw(line);
  }
  return {};
}

// The shown text of an entry, as the described index writes it.
Markup Shown(const Model& model, RecordRef ref) {
  switch (ref.kind) {
    case Kind::kEnumeration:
      return Markup::Raw("Enumeration");
    case Kind::kIncludeFile: {
      const IncludeEntry& entry = model.IncludeList[ref.position];
      return Markup::Raw(
          std::string(entry.Path.empty() ? entry.File : entry.Path + "/" + entry.File));
    }
    case Kind::kProcedure:
    case Kind::kConstant:
    case Kind::kLinkedList:
    case Kind::kArray:
    case Kind::kMacro:
    case Kind::kStructure:
    case Kind::kModule:  // no pages here
    case Kind::kPrototype:
    case Kind::kInterface:
    case Kind::kVariable:
    case Kind::kMap:
    case Kind::kImport:
    case Kind::kDeclare:
      break;
  }
  return Markup::Raw(std::string(NameOf(model, ref)));
}

}  // namespace

void WriteCategoryIndex(const PageContext& context, Kind kind) {
  const Model& model = context.model();
  const CategoryRow& row = CategoryOf(kind);
  HtmlPage page = OpenPage(context, row.indexTitle);
  page.Heading(1, Markup::Raw(row.indexTitle));
  page.Heading(2, Markup::Raw(row.indexHeading));
  page.Open("p");
  for (const std::uint32_t position : context.catalog.Order(kind)) {
    const RecordRef ref{kind, position};
    if (kind == Kind::kConstant && Catalog::IsHidden(model.ConstantList[position])) continue;
    Markup entry = RawLink(context.layout.LinkFromIndex(ref), Shown(model, ref));
    if (context.pages().Shared(ref)) entry += Origin(context, ref);
    AddEntry(page, entry);
  }
  page.Close("p");
  FinishPage(context, page, row.indexFile, RawLink("index.html", Markup::Raw("Index")));
}

void WriteMainIndex(const PageContext& context) {
  HtmlPage page = OpenPage(context, "Project");
  page.Heading(1, Markup::Raw("Project"));
  page.Heading(2, Markup::Raw("Description"));
  page.Open("p");
  page.Add(Markup::Raw("Description of the project"));
  page.Close("p");
  page.Heading(2, Markup::Raw("Tables of Contents"));
  page.Open("p");
  std::array<const CategoryRow*, kCategories.size()> rows{};
  for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = &kCategories[i];
  std::sort(rows.begin(), rows.end(), [](const CategoryRow* a, const CategoryRow* b) {
    return a->mainIndexPlace < b->mainIndexPlace;
  });
  bool first = true;
  for (const CategoryRow* row : rows) {
    if (!first) page.LineBreak();
    first = false;
    page.Add(RawLink(row->indexFile, Markup::Raw(row->mainIndexText)));
  }
  page.Close("p");
  WritePage(context, page, "index.html");
}

}  // namespace scrivel
