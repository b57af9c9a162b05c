#include "export/chm/layout.h"

#include "platform/platform.h"

namespace scrivel {

namespace {

// The one spelling of an item page's place: before, the directory, the
// separator, the name, ".html".
std::string Place(std::string_view before, Kind kind, std::string_view name,
                  std::string_view separator) {
  const std::string_view directory = CategoryOf(kind).directory;
  std::string place;
  // Sized at once: a page name may be as long as a declaration line.
  place.reserve(before.size() + directory.size() + separator.size() + name.size() + 5);
  place += before;
  place += directory;
  place += separator;
  place += name;
  place += ".html";
  return place;
}

}  // namespace

std::string DescribedLayout::ItemPagePath(RecordRef ref) const {
  return Place("", ref.kind, pages_.Name(ref), std::string_view(&platform::kPathSeparator, 1));
}

std::string DescribedLayout::LinkFromIndex(RecordRef ref) const {
  return Place("", ref.kind, pages_.Name(ref), "/");
}

std::string DescribedLayout::LinkFromItem(RecordRef ref) const {
  return Place("../", ref.kind, pages_.Name(ref), "/");
}

std::string DescribedLayout::PageListPath(RecordRef ref) const {
  return Place("", ref.kind, pages_.Name(ref), "\\");
}

RenamedPages DescribedLayout::RenamedPagePaths(const Catalog& catalog) const {
  RenamedPages paths;
  const Model& model = catalog.model();
  for (const CategoryRow& row : kCategories) {
    const std::size_t count = CountOf(model, row.kind);
    for (std::uint32_t i = 0; i < count; ++i) {
      const RecordRef ref{row.kind, i};
      if (!pages_.Renamed(ref) || IsUnscanned(model, ref)) continue;
      if (row.kind == Kind::kConstant && Catalog::IsHidden(model.ConstantList[i])) continue;
      // Read in place where it can be: a plain name may be as long as a line.
      std::string storage;
      paths.emplace(PageListPath(ref),
                    Place("", ref.kind, pages_.PlainNameView(ref, storage), "\\"));
    }
  }
  return paths;
}

}  // namespace scrivel
