/*
 * Writes the index page of each category and the main index that links to them. A category page
 * walks the catalog's order for its kind, adds a link for each entry shown and, where the plain
 * name is shared, the entry's origin after it. The main index takes its links from the category
 * table alone. The functions change nothing in the model and keep no state between calls, so the
 * pages don't depend on the order they are written in.
 */
#include "export/chm/index_pages.h"

#include <algorithm>
#include <array>

#include "export/field_parts.h"

namespace scrivel {

namespace {

// The origin after an entry whose plain name is shared.
Markup Origin(const PageContext& context, RecordRef ref) {
  const Model& model = context.model();
  const std::int32_t file = FileIndexOf(model, ref);
  // The second bracket closes the one opened before the file name, as in " (a.pbi (l.12))".
  const std::string line = " (l." + std::to_string(DescribedLineOf(model, ref)) + "))";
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
  // Any other index names no file of the list, so the entry gets no origin.
  return {};
}

// Adds the link of an entry with the shown text the described index writes,
// its texts not copied.
void AddShownLink(const PageContext& context, HtmlPage& page, RecordRef ref) {
  const Model& model = context.model();
  const std::string link = context.layout.LinkFromIndex(ref);
  // Only enumerations and include files have a text of their own; the kinds that break out are
  // linked by name. With no default, a compiler can warn of a kind not listed.
  switch (ref.kind) {
    case Kind::kEnumeration:
      page.AddRawLink(link, "Enumeration");
      return;
    case Kind::kIncludeFile: {
      const IncludeEntry& entry = model.IncludeList[ref.position];
      if (entry.Path.empty()) {
        page.AddRawLink(link, entry.File);
      } else {
        // A path "lib" with the file "file0.pbi" shows as "lib/file0.pbi"; the branch above keeps
        // a lone file from starting with a slash.
        page.AddRawLink(link, entry.Path, "/" + entry.File);
      }
      return;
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
  page.AddRawLink(link, NameOf(model, ref));
}

}  // namespace

void WriteCategoryIndex(const PageContext& context, Kind kind) {
  const Model& model = context.model();
  const CategoryRow& row = CategoryOf(kind);
  StagePage page(context, row.indexTitle, row.indexFile);
  page.Heading(1, Markup::Raw(row.indexTitle));
  page.Heading(2, Markup::Raw(row.indexHeading));
  page.Open("p");
  for (const std::uint32_t position : context.catalog.Order(kind)) {
    const RecordRef ref{kind, position};
    // Skipped before the link and the line break, so a hidden constant leaves no empty line.
    if (kind == Kind::kConstant && Catalog::IsHidden(model.ConstantList[position])) continue;
    AddShownLink(context, page, ref);
    if (context.pages().Shared(ref)) page.Add(Origin(context, ref));
    page.LineBreak();
  }
  page.Close("p");
  FinishPage(context, page, RawLink("index.html", Markup::Raw("Index")));
}

void WriteMainIndex(const PageContext& context) {
  StagePage page(context, "Project", "index.html");
  page.Heading(1, Markup::Raw("Project"));
  page.Heading(2, Markup::Raw("Description"));
  page.Open("p");
  page.Add(Markup::Raw("Description of the project"));
  page.Close("p");
  page.Heading(2, Markup::Raw("Tables of Contents"));
  page.Open("p");
  // Sorts pointers, not the table: the HTML stage numbers its pages by the order of kCategories,
  // while this page follows mainIndexPlace.
  std::array<const CategoryRow*, kCategories.size()> rows{};
  for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = &kCategories[i];
  std::sort(rows.begin(), rows.end(), [](const CategoryRow* a, const CategoryRow* b) {
    return a->mainIndexPlace < b->mainIndexPlace;
  });
  bool first = true;
  for (const CategoryRow* row : rows) {
    // The break goes before each link but the first, so none trails the last one.
    if (!first) page.LineBreak();
    first = false;
    page.Add(RawLink(row->indexFile, Markup::Raw(row->mainIndexText)));
  }
  page.Close("p");
  page.Write();
}

}  // namespace scrivel
