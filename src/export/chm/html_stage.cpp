#include "export/chm/html_stage.h"

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "export/chm/index_pages.h"
#include "export/chm/item_pages.h"
#include "export/chm/layout.h"
#include "export/chm/page_frame.h"
#include "platform/platform.h"
#include "platform/text.h"

namespace scrivel {

namespace {

// Constant and include pages that share a file name replace one another,
// the last one written staying. Writing only that last one leaves the same
// files and spares the rewrites: a project whose constants all share a name
// would otherwise empty and write one file over and over. Names are compared
// exactly, so pages whose names the file system folds together are each
// still written. Returns, per place in listing order, whether to write it.
std::vector<bool> LastOfEachName(const PageIdentities& pages, Kind kind,
                                 const std::vector<std::uint32_t>& listed) {
  std::unordered_map<std::string_view, std::size_t> last;
  last.reserve(listed.size());
  for (std::size_t at = 0; at < listed.size(); ++at) last[pages.Name({kind, listed[at]})] = at;
  std::vector<bool> isLast(listed.size(), false);
  for (const auto& entry : last) isLast[entry.second] = true;
  if constexpr (platform::kIsWindows) {
    // The file keeps the case its name had when first written, so the first
    // page of names that differ only in case is written as well.
    std::unordered_set<std::string> seen;
    seen.reserve(listed.size());
    for (std::size_t at = 0; at < listed.size(); ++at) {
      if (seen.insert(FoldedAscii(std::string(pages.Name({kind, listed[at]})))).second) {
        isLast[at] = true;
      }
    }
  }
  return isLast;
}

// Whether pages of the kind may share a file name (their rule does not make
// names unique).
bool PagesMayShareNames(Kind kind) {
  switch (kind) {
    case Kind::kConstant:
    case Kind::kIncludeFile:
      return true;
    case Kind::kProcedure:
    case Kind::kLinkedList:
    case Kind::kArray:
    case Kind::kMacro:
    case Kind::kEnumeration:
    case Kind::kStructure:
    case Kind::kModule:
    case Kind::kPrototype:
    case Kind::kInterface:
    case Kind::kVariable:
    case Kind::kMap:
    case Kind::kImport:
    case Kind::kDeclare:
      return false;
  }
  return true;
}

}  // namespace

WriteReport Scrivel_CHM_GenerateHTML(const Catalog& catalog, const PageIdentities& pages,
                                     const MainLog& log, const std::string& htmlDirectory) {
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
    const std::vector<std::uint32_t>& listed = catalog.Order(kind);
    const std::vector<bool> write =
        PagesMayShareNames(kind) ? LastOfEachName(pages, kind, listed) : std::vector<bool>();
    for (std::size_t at = 0; at < listed.size() && !writer.Stopped(); ++at) {
      if (write.empty() || write[at]) WriteItemPage(context, {kind, listed[at]});
    }
  }
  WriteMainIndex(context);
  return writer.TakeReport();
}

}  // namespace scrivel
