// The page categories of the HTML stage, one row each: where the item pages
// lie, the category index page, the texts other pages show for it and its
// place on the main index. Beside the table, the one page-name function of
// each category: every page and every link to it take their name from it,
// so a link cannot drift from its page.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "source/model.h"

namespace scrivel {

// In the order the stage writes them.
enum class Category : std::uint8_t {
  kProcedures,
  kConstants,
  kLinkedLists,
  kArrays,
  kMacros,
  kEnumerations,
  kStructures,
  kIncludeFiles,
};

struct CategoryRow {
  Category category;
  const char* directory;       // holds the item pages
  const char* indexFile;       // the category index page
  const char* indexTitle;      // its title and level-1 heading
  const char* indexHeading;    // its level-2 heading
  const char* mainIndexText;   // its link text on the main index
  int mainIndexPlace;          // that link's place among the main index links, from 0
  const char* backLinkText;    // the item pages' footer link to the index page
  const char* includeSection;  // section heading on include-file pages; nullptr: not listed there
};

inline constexpr std::array<CategoryRow, 8> kCategories = {{
    {Category::kProcedures, "Functions", "functions.html", "Functions", "Command Index",
     "Procedures", 6, "Functions", "Procedures"},
    {Category::kConstants, "Constants", "constants.html", "Constants", "Constants Index",
     "Constants", 1, "Constants", "Constants"},
    {Category::kLinkedLists, "LinkedLists", "linkedlists.html", "LinkedLists", "LinkedLists Index",
     "LinkedLists", 4, "Linked Lists", "LinkedLists"},
    {Category::kArrays, "Arrays", "arrays.html", "Arrays", "Arrays Index", "Arrays", 0, "Arrays",
     "Arrays"},
    {Category::kMacros, "Macros", "macros.html", "Macros", "Macros Index", "Macros", 5, "Macros",
     "Macros"},
    {Category::kEnumerations, "Enumerations", "enumerations.html", "Enumerations",
     "Enumerations Index", "Enumerations", 2, "Enumerations", nullptr},
    {Category::kStructures, "Structures", "structures.html", "Structures", "Structures Index",
     "Structures", 7, "Structures", "Structures"},
    {Category::kIncludeFiles, "IncludeFiles", "includefiles.html", "IncludeFiles",
     "IncludeFiles Index", "Include Files", 3, "Include Files", nullptr},
}};

constexpr const CategoryRow& CategoryOf(Category category) {
  return kCategories[static_cast<std::size_t>(category)];
}

// An item page: its category and its page name (the file name without
// ".html"). Taken from PageNames, so the name follows its category's rule
// and the category goes with it into every path and link.
struct ItemPage {
  Category category;
  std::string name;
};

// The page's path from the HTML directory with the build's separator, and
// the link to it from a page in the HTML directory ("Functions/x.html") and
// from another item page ("../Functions/x.html").
std::string ItemPagePath(const ItemPage& page);
std::string LinkFromIndex(const ItemPage& page);
std::string LinkFromItem(const ItemPage& page);

// What the constant pages and links need to know about the whole constant
// list, gathered once per stage after the list is sorted.
class ConstantFacts {
 public:
  explicit ConstantFacts(const std::vector<ConstantEntry>& constants);
  // The name occurs at least twice (exact comparison, every constant counted).
  bool IsDuplicate(const std::string& name) const;
  // Constants whose short name (Name without "#") begins with "PB_" get no
  // entry and no page.
  static bool IsHidden(const ConstantEntry& constant);
  // The first constant of that exact name in the list's order, or nullptr.
  const ConstantEntry* FirstNamed(const std::string& name) const;

 private:
  const std::vector<ConstantEntry>& constants_;
  std::unordered_map<std::string, int> counts_;
  std::unordered_map<std::string, std::size_t> first_;
};

// The one page-name rule of each category, for every item page and every
// link to one. Built once per stage after the declaration lists are sorted;
// reads the model, which must outlive it.
class PageNames {
 public:
  explicit PageNames(const Model& model);

  // Name.
  ItemPage Procedure(const ProcedureEntry& entry) const;
  // Short name (Name without "#"), plus "_" + FileIndex for a duplicate.
  ItemPage Constant(const ConstantEntry& entry) const;
  // Base name: Name up to its first ".".
  ItemPage LinkedList(const LinkedListEntry& entry) const;
  ItemPage Array(const ArrayEntry& entry) const;
  // Name.
  ItemPage Macro(const MacroEntry& entry) const;
  // "Enum_" + position, the record's 0-based position in the enumeration list.
  ItemPage Enumeration(std::size_t position) const;
  // Name.
  ItemPage Structure(const StructureEntry& entry) const;
  // File, or Path + "_" + File when Path is not empty.
  ItemPage IncludeFile(const IncludeEntry& entry) const;

  // Pages named by a declaration's text rather than by a record: the
  // structure of a type name, the constant of a size ("#MAX"), which never
  // carries a duplicate's suffix.
  ItemPage StructureNamed(std::string_view name) const;
  ItemPage ConstantNamed(std::string_view name) const;

  // Gathered when first asked for: the pages written before the constants
  // need not hold its memory.
  const ConstantFacts& Constants() const;

 private:
  const Model& model_;
  mutable std::optional<ConstantFacts> constants_;
};

// A category's rule for its records, for code that serves several categories.
template <typename Record>
using PageRule = ItemPage (PageNames::*)(const Record&) const;

// False for an include page name that would leave the "IncludeFiles"
// directory: a leading "\" or "/", a ":" (drive designator), a ".."
// component between either separator, or a NUL (the system would read the
// path only up to it).
bool IsSafeIncludePageName(std::string_view name);

}  // namespace scrivel
