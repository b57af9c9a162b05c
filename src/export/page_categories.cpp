#include "export/page_categories.h"

#include <algorithm>
#include <functional>
#include <unordered_set>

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
    first_.emplace(constants[i].Name, i);
  }
}

bool ConstantFacts::IsDuplicate(const std::string& name) const {
  const auto found = counts_.find(name);
  return found != counts_.end() && found->second >= 2;
}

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
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  return hash;
}

std::string_view BaseNameView(const std::string& name) {
  return std::string_view(name).substr(0, name.find('.'));
}

// Where in its list a record lies, when it lies in it.
template <typename Record>
std::optional<std::size_t> PositionIn(const std::vector<Record>& list, const Record& entry) {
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

std::optional<std::size_t> DistinctPages::KeeperOf(std::string_view name) const {
  const auto found = std::lower_bound(
      keepers_.begin(), keepers_.end(), name,
      [](const Keyed& element, std::string_view key) { return NameLess(element.first, key); });
  if (found == keepers_.end() || NameLess(name, found->first)) return std::nullopt;
  return found->second;
}

PageNames::PageNames(const Model& model) : model_(model) {}

const ConstantFacts& PageNames::Constants() const {
  if (!constants_) constants_.emplace(model_.ConstantList);
  return *constants_;
}

template <typename Record, typename PlainName>
ItemPage PageNames::Distinct(Category category, std::optional<DistinctPages>& pages,
                             const std::vector<Record>& list, const Record& entry,
                             PlainName plainName) const {
  if (!pages) pages.emplace(list, plainName, category == Category::kStructures);
  const std::optional<std::size_t> position = PositionIn(list, entry);
  const std::string* renamed = position ? pages->Renamed(*position) : nullptr;
  ItemPage page{category, FitPageName(renamed ? *renamed : std::string(plainName(entry))), false};
  page.shared = position && pages->Shared(*position);
  return page;
}

namespace {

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
  std::string_view operator()(const ArrayEntry& entry) const { return BaseNameView(entry.Name); }
};

std::string ConstantPlainName(const ConstantEntry& entry, const ConstantFacts& facts) {
  std::string name = ShortName(entry.Name);
  if (facts.IsDuplicate(entry.Name)) name += "_" + std::to_string(entry.FileIndex);
  return name;
}

std::string IncludePlainName(const IncludeEntry& entry) {
  std::string name = entry.Path.empty() ? entry.File : entry.Path + "_" + entry.File;
  // ":" too: it cannot stand in a Windows file name ("C:\Tools\Lib.pbi"); and
  // a NUL, where the system would end the path (".." + NUL names the parent).
  for (char& c : name) {
    if (c == '/' || c == '\\' || c == ':' || c == '\0') c = '_';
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
          plain == (other.Path.empty() ? other.File : other.Path + "_" + other.File);
      const std::pair<bool, std::int32_t> rank{asWritten, other.RecordsOf};
      const auto [files, isNew] = byName.try_emplace(FoldedAscii(plain), Files{rank, false});
      if (isNew) continue;
      if (files->second.keeper.second != other.RecordsOf) files->second.several = true;
      files->second.keeper = std::max(files->second.keeper, rank);
    }
    includeKeepers_.emplace();
    for (auto& [folded, files] : byName) {
      if (files.several) includeKeepers_->emplace(folded, files.keeper.second);
    }
  }
  const auto keeper = includeKeepers_->find(FoldedAscii(name));
  if (keeper != includeKeepers_->end() && keeper->second != entry.RecordsOf) {
    name += "_" + std::to_string(entry.RecordsOf);
  }
  return {Category::kIncludeFiles, FitPageName(std::move(name))};
}

std::optional<ItemPage> PageNames::StructureOfType(std::string_view typeName) const {
  if (!structures_) {
    structures_.emplace(model_.StructureList, WholeName{}, true);
  }
  const std::optional<std::size_t> keeper = structures_->KeeperOf(typeName);
  if (!keeper) return std::nullopt;
  return Structure(model_.StructureList[*keeper]);
}

std::unordered_map<std::string, std::string> PageNames::RenamedPagePaths() const {
  std::unordered_map<std::string, std::string> paths;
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
