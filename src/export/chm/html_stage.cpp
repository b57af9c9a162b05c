#include "export/chm/html_stage.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>

#include "export/chm/index_pages.h"
#include "export/chm/item_pages.h"
#include "export/chm/layout.h"
#include "export/chm/page_frame.h"
#include "export/page_pool.h"

namespace scrivel {

WriteReport Scrivel_CHM_GenerateHTML(const Catalog& catalog, const PageIdentities& pages,
                                     const MainLog& log,
                                     const platform::OutputDirectory& htmlDirectory) {
  const PageStyles styles = MakePageStyles();
  const DescribedLayout layout(pages);
  // The project and contents files list the directory, not the report: a
  // path per page would be held for nothing.
  PageWriter writer(htmlDirectory, log, /*listWritten=*/false);

  // A directory that cannot be made fails each of its pages, logged one by
  // one as the pages are reached. All are made before the pool starts, which
  // shares the writer's handles.
  for (const CategoryRow& row : kCategories) writer.MakeDirectory(row.directory);

  // The pages in the order one thread writes them: each category's index
  // followed by its item pages, category by category, then the main index.
  // start[c] is the place of category c's index; each category's pages are
  // one group of the pool, as they share a directory.
  std::array<std::size_t, kCategories.size() + 1> start{};
  for (std::size_t c = 0; c < kCategories.size(); ++c) {
    start[c + 1] = start[c] + 1 + catalog.Order(kCategories[c].kind).size();
  }
  const std::size_t mainIndex = start[kCategories.size()];

  WritePages(
      writer, mainIndex + 1,
      [&](std::size_t index, PageWriter& own) {
        const PageContext context{catalog, layout, styles, own};
        if (index == mainIndex) return WriteMainIndex(context);
        const std::size_t k =
            static_cast<std::size_t>(std::upper_bound(start.begin(), start.end(), index) -
                                     start.begin()) -
            1;
        const Kind kind = kCategories[k].kind;
        if (index == start[k]) return WriteCategoryIndex(context, kind);
        const RecordRef ref{kind, catalog.Order(kind)[index - start[k] - 1]};
        if (pages.WritesPage(ref)) WriteItemPage(context, ref);
      },
      start);
  return writer.TakeReport();
}

}  // namespace scrivel
