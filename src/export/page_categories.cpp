/*
 * Gives item pages their file names, paths and links, and tells apart records that have the same
 * name. Procedures, linked lists, arrays, macros and structures share one scheme, in which one
 * record of a group keeps the plain name and the others get a suffix; the remaining kinds have
 * rules of their own. Names are made distinct at full length and only then shortened. The tables
 * behind this are built on first use and not rebuilt, so the model must not change afterwards, and
 * records must be passed as elements of the model's own lists.
 */
#include "export/page_categories.h"

#include <algorithm>
#include <functional>
#include <unordered_set>

#include "export/field_parts.h"
#include "platform/platform.h"
#include "platform/text.h"

namespace scrivel {

namespace {

static_assert([] {
  for (std::size_t i = 0; i < kCategories.size(); ++i) {
    if (static_cast<std::size_t>(kCategories[i].category) != i) return false;
  }
  return true;
}());

std::string ShortName(std::string_view name) {
  std::string result;
  result.reserve(name.size());
  for (char c : name) {
    if (c != '#') result += c;
  }
  return result;
}

std::string Link(std::string_view before, const ItemPage& page) {
  std::string link(before);
  link += CategoryOf(page.category).directory;
  link += '/';
  link += page.name;
  link += ".html";
  return link;
}

}  // namespace

std::string ItemPagePath(const ItemPage& page) {
  std::string path = CategoryOf(page.category).directory;
  path += platform::kPathSeparator;
  path += page.name;
  path += ".html";
  return path;
}

std::string LinkFromIndex(const ItemPage& page) { return Link("", page); }

std::string LinkFromItem(const ItemPage& page) { return Link("../", page); }

ConstantFacts::ConstantFacts(const std::vector<ConstantEntry>& constants) : constants_(constants) {
  counts_.reserve(constants.size());
  first_.reserve(constants.size());
  for (std::size_t i = 0; i < constants.size(); ++i) {
    ++counts_[constants[i].Name];
    // emplace leaves an existing entry alone, so the lowest position stays: names A, B, A give
    // counts 2 and 1 and first positions 0 and 1.
    first_.emplace(constants[i].Name, i);
  }
}

bool ConstantFacts::IsDuplicate(const std::string& name) const {
  const auto found = counts_.find(name);
  return found != counts_.end() && found->second >= 2;
}

// The match is case-sensitive and made after '#' is dropped: "#PB_Any" is hidden, "#pb_any" is
// not.
bool ConstantFacts::IsHidden(const ConstantEntry& constant) {
  return ShortName(constant.Name).starts_with("PB_");
}

const ConstantEntry* ConstantFacts::FirstNamed(const std::string& name) const {
  const auto found = first_.find(name);
  return found == first_.end() ? nullptr : &constants_[found->second];
}

namespace {

// Short enough that the page and its directories stay within the usual
// limit of a whole path on Windows.
constexpr std::size_t kFittedPrefix = 120;

std::uint64_t Fnv1a(std::string_view text) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const char c : text) {
    // Without the cast, bytes from 0x80 up would be sign-extended where char is signed, and the
    // same name would hash differently from platform to platform.
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  return hash;
}

// Where in its list a record lies, when it lies in it.
template <typename Record>
std::optional<std::size_t> PositionIn(const std::vector<Record>& list, const Record& entry) {
  // std::less orders even pointers into unrelated arrays, which plain < does not promise. An entry
  // outside the list, such as a copy, gives nullopt.
  const std::less<const Record*> before;
  if (list.empty() || before(&entry, list.data()) || !before(&entry, list.data() + list.size())) {
    return std::nullopt;
  }
  return static_cast<std::size_t>(&entry - list.data());
}

// The path a page has in the page list: the directory, "\" and the file.
std::string PageListPath(Category category, const std::string& name) {
  return std::string(CategoryOf(category).directory) + "\\" + name + ".html";
}

using Keyed = std::pair<std::string_view, std::size_t>;

}  // namespace

// A longer name becomes its first 120 bytes, "~" and 16 hex digits, 137 bytes in all. The hash is
// taken before the cut, so names that differ only after byte 120 still get different digits unless
// their hashes collide. Keep kMaxPageName at or above kFittedPrefix, since resize would pad a
// shorter name with NULs.
std::string FitPageName(std::string name) {
  if (name.size() <= kMaxPageName) return name;
  const std::uint64_t hash = Fnv1a(name);
  name.resize(kFittedPrefix);
  name += '~';
  static constexpr char kDigits[] = "0123456789abcdef";
  for (int shift = 60; shift >= 0; shift -= 4) name += kDigits[(hash >> shift) & 15u];
  return name;
}

const std::string* DistinctPages::Renamed(std::size_t position) const {
  const auto found = renamed_.find(position);
  return found == renamed_.end() ? nullptr : &found->second;
}

// The binary search relies on Assign adding keepers in ascending order; without lookup there are
// none to find. lower_bound gives the first name not less than the key, so the reverse comparison
// is needed to rule out a greater one.
std::optional<std::size_t> DistinctPages::KeeperOf(std::string_view name) const {
  const auto found = std::lower_bound(
      keepers_.begin(), keepers_.end(), name,
      [](const Keyed& element, std::string_view key) { return NameLess(element.first, key); });
  if (found == keepers_.end() || NameLess(name, found->first)) return std::nullopt;
  return found->second;
}

// plainName must return a view into the record itself: with lookup the keepers store it, so the
// list has to outlive this object unchanged.
template <typename Record, typename PlainName>
DistinctPages::DistinctPages(const std::vector<Record>& list, PlainName plainName, bool lookup) {
  const auto origin = [&list, &plainName](std::uint32_t i) {
    return Origin{plainName(list[i]), list[i].FileIndex, list[i].Line};
  };
  // Positions only, a few bytes a record: the names are read where they lie.
  std::vector<std::uint32_t> order(list.size());
  for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = i;
  // Stable: within a group, records stay in list order and the last keeps.
  std::stable_sort(order.begin(), order.end(), [&origin](std::uint32_t a, std::uint32_t b) {
    return NameLess(origin(a).name, origin(b).name);
  });
  Assign(order, origin, lookup);
}

namespace {

// Whether some record's plain name (order sorted by origin) or a name given
// out before (folded) is name, ASCII case ignored.
template <typename OriginOf>
bool Taken(const std::vector<std::uint32_t>& order, OriginOf origin,
           const std::unordered_set<std::string>& given, const std::string& name) {
  // order must be sorted by the same NameLess. A record really named "Foo_0" thus blocks that name
  // for a renamed "Foo" of file 0.
  const auto found = std::lower_bound(
      order.begin(), order.end(), name,
      [&origin](std::uint32_t i, const std::string& key) { return NameLess(origin(i).name, key); });
  if (found != order.end() && !NameLess(name, origin(*found).name)) return true;
  return given.contains(FoldedAscii(name));
}

}  // namespace

template <typename OriginOf>
void DistinctPages::Assign(const std::vector<std::uint32_t>& order, OriginOf origin, bool lookup) {
  shared_.assign(order.size(), false);
  std::unordered_set<std::string> given;  // folded
  // Per folded name + file + line, the first count not yet tried: records of
  // one name on one line (one-line blocks in a row) need not count again.
  std::unordered_map<std::string, int> nextCount;
  for (std::size_t begin = 0; begin < order.size();) {
    const std::string_view plain = origin(order[begin]).name;
    std::size_t end = begin + 1;
    while (end < order.size() && !NameLess(plain, origin(order[end]).name)) ++end;
    if (end - begin > 1) {
      for (std::size_t k = begin; k < end; ++k) shared_[order[k]] = true;
      for (std::size_t k = begin; k + 1 < end; ++k) {
        const Origin at = origin(order[k]);
        std::string name = std::string(at.name) + "_" + std::to_string(at.fileIndex);
        if (Taken(order, origin, given, name)) {
          name += "_" + std::to_string(at.line);
          const std::string stem = name;
          int& count = nextCount.try_emplace(FoldedAscii(stem), 2).first->second;
          while (Taken(order, origin, given, name)) name = stem + "_" + std::to_string(count++);
        }
        // Must come before the move, which leaves name unspecified.
        given.insert(FoldedAscii(name));
        renamed_.emplace(order[k], std::move(name));
      }
    }
    if (lookup) keepers_.emplace_back(plain, order[end - 1]);
    begin = end;
  }
}

PageNames::PageNames(const Model& model) : model_(model) {}

// Filled inside a const method without a lock, like the other tables here, so calls on one
// PageNames must not overlap between threads.
const ConstantFacts& PageNames::Constants() const {
  if (!constants_) constants_.emplace(model_.ConstantList);
  return *constants_;
}

template <typename Record, typename PlainName>
ItemPage PageNames::Distinct(Category category, std::optional<DistinctPages>& pages,
                             const std::vector<Record>& list, const Record& entry,
                             PlainName plainName) const {
  // Structures need the lookup here too, because StructureOfType reuses this same table if
  // Structure is called first.
  if (!pages) pages.emplace(list, plainName, category == Category::kStructures);
  // An entry that is not an element of the list falls back to its plain name and counts as
  // unshared.
  const std::optional<std::size_t> position = PositionIn(list, entry);
  const std::string* renamed = position ? pages->Renamed(*position) : nullptr;
  ItemPage page{category, FitPageName(renamed ? *renamed : std::string(plainName(entry))), false};
  page.shared = position && pages->Shared(*position);
  return page;
}

namespace {

// Returned by reference because WholeName makes a view of the result; a returned copy would be
// gone before the view is read.
const std::string& NameOf(const ProcedureEntry& entry) { return entry.Name; }
const std::string& NameOf(const MacroEntry& entry) { return entry.Name; }
const std::string& NameOf(const StructureEntry& entry) { return entry.Name; }

struct WholeName {
  template <typename Record>
  std::string_view operator()(const Record& entry) const {
    return NameOf(entry);
  }
};

struct BaseNameOf {
  std::string_view operator()(const ArrayEntry& entry) const {
    return FieldPart(entry.Name, '.', 1);
  }
};

// Unlike in Distinct, the last duplicate gets a suffix too: #A in files 0 and 2 gives A_0 and A_2.
// Duplicates are looked up by the name with its '#'.
std::string ConstantPlainName(const ConstantEntry& entry, const ConstantFacts& facts) {
  std::string name = ShortName(entry.Name);
  if (facts.IsDuplicate(entry.Name)) name += "_" + std::to_string(entry.FileIndex);
  return name;
}

// What an include page name turns into "_": the separators, ":" too, which
// cannot stand in a Windows file name ("C:\Tools\Lib.pbi"), and a NUL, where
// the system would end the path (".." + NUL names the parent).
constexpr std::string_view kChangedInIncludeNames("/\\:\0", 4);

// Path "inc/" and File "a.pbi" give "inc/_a.pbi", then "inc__a.pbi".
std::string IncludePlainName(const IncludeEntry& entry) {
  std::string name = entry.Path.empty() ? entry.File : entry.Path + "_" + entry.File;
  for (char& c : name) {
    if (kChangedInIncludeNames.find(c) != std::string_view::npos) c = '_';
  }
  return name;
}

}  // namespace

ItemPage PageNames::Procedure(const ProcedureEntry& entry) const {
  return Distinct(Category::kProcedures, procedures_, model_.ProcedureList, entry, WholeName{});
}

ItemPage PageNames::Constant(const ConstantEntry& entry) const {
  return {Category::kConstants, FitPageName(ConstantPlainName(entry, Constants())),
          Constants().IsDuplicate(entry.Name)};
}

ItemPage PageNames::LinkedList(const LinkedListEntry& entry) const {
  return Distinct(Category::kLinkedLists, linkedLists_, model_.LinkedListList, entry, BaseNameOf{});
}

ItemPage PageNames::Array(const ArrayEntry& entry) const {
  return Distinct(Category::kArrays, arrays_, model_.ArrayList, entry, BaseNameOf{});
}

ItemPage PageNames::Macro(const MacroEntry& entry) const {
  return Distinct(Category::kMacros, macros_, model_.MacroList, entry, WholeName{});
}

ItemPage PageNames::Enumeration(std::size_t position) const {
  return {Category::kEnumerations, "Enum_" + std::to_string(position)};
}

ItemPage PageNames::Structure(const StructureEntry& entry) const {
  return Distinct(Category::kStructures, structures_, model_.StructureList, entry, WholeName{});
}

ItemPage PageNames::IncludeFile(const IncludeEntry& entry) const {
  std::string name = IncludePlainName(entry);
  if (!includeKeepers_) {
    // Entries of one name may read different files (each found beside its
    // including file, or a path whose separators became "_"). A file named
    // as written keeps the plain name before one whose name was changed (its
    // page was always written), then the file read last: a rule of the files
    // alone, so the list's order does not change it.
    struct Files {
      std::pair<bool, std::int32_t> keeper;  // named as written, RecordsOf
      bool several;
    };
    std::unordered_map<std::string, Files> byName;
    for (const IncludeEntry& other : model_.IncludeList) {
      const std::string plain = IncludePlainName(other);
      const bool asWritten =
          (other.Path + other.File).find_first_of(kChangedInIncludeNames) == std::string::npos;
      // Pairs compare by their first part, where true beats false, then by RecordsOf. File
      // "inc__a.pbi" with RecordsOf 0 thus outranks "inc/" + "a.pbi" with RecordsOf 1, whose page
      // becomes "inc__a.pbi_1".
      const std::pair<bool, std::int32_t> rank{asWritten, other.RecordsOf};
      const auto [files, isNew] = byName.try_emplace(FoldedAscii(plain), Files{rank, false});
      if (isNew) continue;
      // Compared before the keeper is replaced below; otherwise a higher-ranked entry would be
      // compared with itself and the clash missed.
      if (files->second.keeper.second != other.RecordsOf) files->second.several = true;
      files->second.keeper = std::max(files->second.keeper, rank);
    }
    includeKeepers_.emplace();
    for (auto& [folded, files] : byName) {
      if (files.several) includeKeepers_->emplace(folded, files.keeper.second);
    }
  }
  const auto keeper = includeKeepers_->find(FoldedAscii(name));
  // Entries with the keeper's RecordsOf share the plain page; names with a single RecordsOf are
  // not in the map at all.
  if (keeper != includeKeepers_->end() && keeper->second != entry.RecordsOf) {
    name += "_" + std::to_string(entry.RecordsOf);
  }
  return {Category::kIncludeFiles, FitPageName(std::move(name))};
}

// Matches in any ASCII case and, of several structures with one name, finds the last, which is the
// one that kept the plain name. An unknown type gives nullopt.
std::optional<ItemPage> PageNames::StructureOfType(std::string_view typeName) const {
  if (!structures_) {
    structures_.emplace(model_.StructureList, WholeName{}, true);
  }
  const std::optional<std::size_t> keeper = structures_->KeeperOf(typeName);
  if (!keeper) return std::nullopt;
  return Structure(model_.StructureList[*keeper]);
}

// Maps a page's path to the path its plain name would give, and lists only pages where the two
// differ: a procedure page Foo_0 leads to Foo.
RenamedPages PageNames::RenamedPagePaths() const {
  RenamedPages paths;
  const auto add = [&paths](const ItemPage& page, std::string plain) {
    if (page.name == plain) return;
    paths.emplace(PageListPath(page.category, page.name), PageListPath(page.category, plain));
  };
  // The plain names by the same rules as the pages'.
  for (const auto& entry : model_.ProcedureList) {
    add(Procedure(entry), std::string(WholeName{}(entry)));
  }
  for (const auto& entry : model_.ConstantList) {
    if (!ConstantFacts::IsHidden(entry)) {
      // The plain name already has a duplicate's file index, so a constant is listed only when
      // FitPageName shortened its name.
      add(Constant(entry), ConstantPlainName(entry, Constants()));
    }
  }
  for (const auto& entry : model_.LinkedListList) {
    add(LinkedList(entry), std::string(BaseNameOf{}(entry)));
  }
  for (const auto& entry : model_.ArrayList) add(Array(entry), std::string(BaseNameOf{}(entry)));
  for (const auto& entry : model_.MacroList) add(Macro(entry), std::string(WholeName{}(entry)));
  for (const auto& entry : model_.StructureList) {
    add(Structure(entry), std::string(WholeName{}(entry)));
  }
  for (const auto& entry : model_.IncludeList) add(IncludeFile(entry), IncludePlainName(entry));
  return paths;
}

}  // namespace scrivel
