#include "export/chm/html_stage.h"

#include <string>

#include "export/chm/index_pages.h"
#include "export/chm/item_pages.h"
#include "export/chm/layout.h"
#include "export/chm/page_frame.h"

namespace scrivel {

WriteReport Scrivel_CHM_GenerateHTML(const Catalog& catalog, const PageIdentities& pages,
                                     const MainLog& log,
                                     const platform::OutputDirectory& htmlDirectory) {
  const PageStyles styles = MakePageStyles();
  const DescribedLayout layout(pages);
  PageWriter writer(htmlDirectory, log);
  const PageContext context{catalog, layout, styles, writer};

  for (const CategoryRow& row : kCategories) {
    const Kind kind = row.kind;
    WriteCategoryIndex(context, kind);
    // A directory that cannot be made fails each of its pages, logged one by
    // one as the pages are reached.
    writer.MakeDirectory(CategoryOf(kind).directory);
    for (const std::uint32_t position : catalog.Order(kind)) {
      if (writer.Stopped()) break;
      const RecordRef ref{kind, position};
      if (pages.WritesPage(ref)) WriteItemPage(context, ref);
    }
  }
  WriteMainIndex(context);
  return writer.TakeReport();
}

}  // namespace scrivel
