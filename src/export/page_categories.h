// The page categories of the HTML stage, one row each: where the item pages
// lie, the category index page, the texts other pages show for it and its
// place on the main index. Beside the table, the one page-name function of
// each category: every page and every link to it take their name from it,
// so a link cannot drift from its page.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/text.h"
#include "model/model.h"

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
// and the category goes with it into every path and link. shared: more
// than one record of the category has this record's plain name (ASCII case
// ignored; for constants, the exact name), so entries show its origin.
struct ItemPage {
  Category category;
  std::string name;
  bool shared = false;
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

// Longest page name that fits one path component with ".html" after it.
inline constexpr std::size_t kMaxPageName = 250;

// name when it fits kMaxPageName, else its first bytes, "~" and 16 hex digits
// of a hash of the whole name: the same name always gives the same page.
std::string FitPageName(std::string name);

// Which records of one category share their plain page name with another
// (ASCII case ignored, so both builds write the same files), and the page
// name of each record that gives its plain name up: within a group, the last
// record in list order (the one whose page used to stay) keeps the plain
// name; each other gets "_" + FileIndex, then "_" + Line, then "_" + a count,
// as far as needed to be unique in the category.
class DistinctPages {
 public:
  // With lookup, KeeperOf answers; without, nothing is kept for it.
  template <typename Record, typename PlainName>
  DistinctPages(const std::vector<Record>& list, PlainName plainName, bool lookup = false);

  bool Shared(std::size_t position) const { return position < shared_.size() && shared_[position]; }
  // nullptr when the record keeps its plain name.
  const std::string* Renamed(std::size_t position) const;
  // Position of the record that keeps the plain name fold-equal to name.
  // The list must not have changed since.
  std::optional<std::size_t> KeeperOf(std::string_view name) const;

 private:
  struct Origin {
    std::string_view name;
    std::int32_t fileIndex;
    std::int64_t line;
  };
  // origin(i) gives record i's plain name and where it stands; order holds
  // the positions sorted by plain name, stably.
  template <typename OriginOf>
  void Assign(const std::vector<std::uint32_t>& order, OriginOf origin, bool lookup);

  std::vector<bool> shared_;
  std::unordered_map<std::size_t, std::string> renamed_;
  // Plain names in name order with the position keeping each, for KeeperOf.
  std::vector<std::pair<std::string_view, std::size_t>> keepers_;
};

// Page-list paths of pages that do not bear their plain name (a suffix that
// tells records of one name apart, a shortened name), each with the path its
// plain page would have.
using RenamedPages = std::unordered_map<std::string, std::string>;

// The one page-name rule of each category, for every item page and every
// link to one. Built once per stage after the declaration lists are sorted;
// reads the model, which must outlive it. Records are known by their place
// in the model's list; a record from elsewhere gets its plain name.
class PageNames {
 public:
  explicit PageNames(const Model& model);

  // Procedures, linked lists, arrays, macros and structures: the plain name
  // below, or the one DistinctPages gives a record that shares it.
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
  // File, or Path + "_" + File when Path is not empty, with every "/", "\",
  // ":" and NUL made "_": the page lies directly in its directory. Where
  // entries of that name (ASCII case ignored) read different files, a file
  // whose name needed no change keeps it, else the one read last; each
  // other adds "_" + its RecordsOf.
  ItemPage IncludeFile(const IncludeEntry& entry) const;

  // The page of the structure a type name names (ASCII case ignored): the
  // page of the one that keeps the plain name. Nothing when there is none.
  std::optional<ItemPage> StructureOfType(std::string_view typeName) const;

  // The pages whose name is not their plain one ("Functions\Init_0.html"):
  // the contents file shows their plain page's name for them.
  RenamedPages RenamedPagePaths() const;

  // Gathered when first asked for: the pages written before the constants
  // need not hold its memory.
  const ConstantFacts& Constants() const;

 private:
  template <typename Record, typename PlainName>
  ItemPage Distinct(Category category, std::optional<DistinctPages>& pages,
                    const std::vector<Record>& list, const Record& entry,
                    PlainName plainName) const;

  const Model& model_;
  mutable std::optional<ConstantFacts> constants_;
  mutable std::optional<DistinctPages> procedures_;
  mutable std::optional<DistinctPages> linkedLists_;
  mutable std::optional<DistinctPages> arrays_;
  mutable std::optional<DistinctPages> macros_;
  mutable std::optional<DistinctPages> structures_;
  // Folded include page names that name several files, each with the
  // RecordsOf of the file that keeps the plain name.
  mutable std::optional<std::unordered_map<std::string, std::int32_t>> includeKeepers_;
};

// A category's rule for its records, for code that serves several categories.
template <typename Record>
using PageRule = ItemPage (PageNames::*)(const Record&) const;

}  // namespace scrivel
