#include "export/page_categories.h"

#include "export/field_parts.h"
#include "platform/platform.h"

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

std::string BaseName(const std::string& name) { return std::string(FieldPart(name, '.', 1)); }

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

PageNames::PageNames(const Model& model) : model_(model) {}

const ConstantFacts& PageNames::Constants() const {
  if (!constants_) constants_.emplace(model_.ConstantList);
  return *constants_;
}

ItemPage PageNames::Procedure(const ProcedureEntry& entry) const {
  return {Category::kProcedures, entry.Name};
}

ItemPage PageNames::Constant(const ConstantEntry& entry) const {
  ItemPage page = ConstantNamed(entry.Name);
  if (Constants().IsDuplicate(entry.Name)) {
    page.name += "_" + std::to_string(entry.FileIndex);
  }
  return page;
}

ItemPage PageNames::LinkedList(const LinkedListEntry& entry) const {
  return {Category::kLinkedLists, BaseName(entry.Name)};
}

ItemPage PageNames::Array(const ArrayEntry& entry) const {
  return {Category::kArrays, BaseName(entry.Name)};
}

ItemPage PageNames::Macro(const MacroEntry& entry) const { return {Category::kMacros, entry.Name}; }

ItemPage PageNames::Enumeration(std::size_t position) const {
  return {Category::kEnumerations, "Enum_" + std::to_string(position)};
}

ItemPage PageNames::Structure(const StructureEntry& entry) const {
  return StructureNamed(entry.Name);
}

ItemPage PageNames::IncludeFile(const IncludeEntry& entry) const {
  if (entry.Path.empty()) return {Category::kIncludeFiles, entry.File};
  return {Category::kIncludeFiles, entry.Path + "_" + entry.File};
}

ItemPage PageNames::StructureNamed(std::string_view name) const {
  return {Category::kStructures, std::string(name)};
}

ItemPage PageNames::ConstantNamed(std::string_view name) const {
  return {Category::kConstants, ShortName(name)};
}

bool IsSafeIncludePageName(std::string_view name) {
  if (name.starts_with('\\') || name.starts_with('/')) return false;
  if (name.find_first_of(std::string_view(":\0", 2)) != std::string_view::npos) return false;
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t end = name.find_first_of("\\/", start);
    if (end == std::string_view::npos) end = name.size();
    if (name.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

}  // namespace scrivel
