// Where the described pages lie and how they link one another: one row per
// kind (its directory, its index page, the texts other pages show for it and
// its place on the main index), and the one way a page's path and every link
// to it are spelled, from the page names of the run.
//
// Thread safety: immutable; any number of threads may read one layout.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

#include "export/kinds.h"
#include "export/page_identities.h"

namespace scrivel {

struct CategoryRow {
  Kind kind;
  const char* directory;       // holds the item pages
  const char* indexFile;       // the category index page
  const char* indexTitle;      // its title and level-1 heading
  const char* indexHeading;    // its level-2 heading
  const char* mainIndexText;   // its link text on the main index
  int mainIndexPlace;          // that link's place among the main index links, from 0
  const char* backLinkText;    // the item pages' footer link to the index page
  const char* includeSection;  // section heading on include-file pages; nullptr: not listed there
};

// The described kinds, in kKinds order, which is the order the stage writes
// them. The other kinds have no pages here.
inline constexpr std::array<CategoryRow, kDescribedKindCount> kCategories = {{
    {Kind::kProcedure, "Functions", "functions.html", "Functions", "Command Index", "Procedures", 6,
     "Functions", "Procedures"},
    {Kind::kConstant, "Constants", "constants.html", "Constants", "Constants Index", "Constants", 1,
     "Constants", "Constants"},
    {Kind::kLinkedList, "LinkedLists", "linkedlists.html", "LinkedLists", "LinkedLists Index",
     "LinkedLists", 4, "Linked Lists", "LinkedLists"},
    {Kind::kArray, "Arrays", "arrays.html", "Arrays", "Arrays Index", "Arrays", 0, "Arrays",
     "Arrays"},
    {Kind::kMacro, "Macros", "macros.html", "Macros", "Macros Index", "Macros", 5, "Macros",
     "Macros"},
    {Kind::kEnumeration, "Enumerations", "enumerations.html", "Enumerations", "Enumerations Index",
     "Enumerations", 2, "Enumerations", nullptr},
    {Kind::kStructure, "Structures", "structures.html", "Structures", "Structures Index",
     "Structures", 7, "Structures", "Structures"},
    {Kind::kIncludeFile, "IncludeFiles", "includefiles.html", "IncludeFiles", "IncludeFiles Index",
     "Include Files", 3, "Include Files", nullptr},
}};

// For a described kind only.
constexpr const CategoryRow& CategoryOf(Kind kind) { return kCategories[IndexOf(kind)]; }

static_assert([] {
  for (std::size_t i = 0; i < kCategories.size(); ++i) {
    if (IndexOf(kCategories[i].kind) != i) return false;
  }
  return true;
}());

// Page-list paths of pages that do not bear their plain name (a suffix that
// tells records of one name apart, a shortened name), each with the path its
// plain page would have.
using RenamedPages = std::unordered_map<std::string, std::string>;

class DescribedLayout {
 public:
  // pages must outlive the layout.
  explicit DescribedLayout(const PageIdentities& pages) : pages_(pages) {}

  // The page's path from the HTML directory with the build's separator.
  std::string ItemPagePath(RecordRef ref) const;
  // The link to it from a page in the HTML directory ("Functions/x.html")
  // and from another item page ("../Functions/x.html").
  std::string LinkFromIndex(RecordRef ref) const;
  std::string LinkFromItem(RecordRef ref) const;
  // Its path in the page list of the help files ("Functions\x.html").
  std::string PageListPath(RecordRef ref) const;

  // Every page whose name is not its plain one (hidden constants left out),
  // by page-list path, with the page-list path of its plain name: the
  // contents file shows the plain page's name for them.
  RenamedPages RenamedPagePaths(const Catalog& catalog) const;

  const PageIdentities& pages() const { return pages_; }

 private:
  const PageIdentities& pages_;
};

}  // namespace scrivel
