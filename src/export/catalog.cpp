/*
 * Turns the model's record lists into lists of positions and answers lookups from them. The
 * constructor first filters and sorts one order per kind. The constant name table and the per-file
 * groups are then filled by walking those finished orders, so both follow listing order and lack
 * what the scope dropped. The lookups afterwards only read these tables.
 */
#include "export/catalog.h"

#include <algorithm>
#include <numeric>

namespace scrivel {

namespace {

const std::vector<std::uint32_t> kNoRecords;

}  // namespace

Catalog::Catalog(const Model& model, Scope scope) : model_(model) {
  for (const KindTraits& traits : kKinds) {
    const Kind kind = traits.kind;
    const std::size_t k = IndexOf(kind);
    const std::size_t count = CountOf(model, kind);
    std::vector<std::uint32_t>& order = order_[k];
    order.resize(count);
    std::iota(order.begin(), order.end(), std::uint32_t{0});
    if (scope == Scope::kScanned && IsDescribed(kind)) {
      std::erase_if(order, [&model, kind](std::uint32_t i) {
        return IsUnscanned(model, {kind, i});
      });
    }
    if (traits.sortedByName) {
      std::stable_sort(order.begin(), order.end(),
                       [&model, kind](std::uint32_t a, std::uint32_t b) {
                         return NameLess(NameOf(model, {kind, a}), NameOf(model, {kind, b}));
                       });
    }
  }

  constants_.reserve(model.ConstantList.size());
  for (const std::uint32_t i : order_[IndexOf(Kind::kConstant)]) {
    const auto [name, isNew] = constants_.try_emplace(model.ConstantList[i].Name);
    // The walk follows listing order, so the first hit is the earliest listed: with order 2, 0, 1
    // naming #Gap, #Size, #Size, the entry for #Size ends with first 0 and count 2. Hidden
    // constants are counted too.
    if (isNew) name->second.first = i;
    ++name->second.count;
  }

  const std::size_t files = model.IncludeList.size();
  for (const KindTraits& traits : kKinds) {
    // A kind without records needs no group per file: a project of
    // thousands of files would hold thousands of empty lists for each.
    if (!traits.inFiles || CountOf(model, traits.kind) == 0) continue;
    auto& groups = inFile_[IndexOf(traits.kind)];
    groups.assign(files + 1, {});
    for (const std::uint32_t i : order_[IndexOf(traits.kind)]) {
      const std::int32_t file = FileIndexOf(model, {traits.kind, i});
      // Slot 0 belongs to the main file, so -1 goes to slot 0 and 3 to slot 4. A record whose file
      // number lies outside the include list joins no group but stays in its kind's order.
      if (file < -1 || (file >= 0 && static_cast<std::size_t>(file) >= files)) continue;
      if (traits.kind == Kind::kConstant && IsHidden(model.ConstantList[i])) continue;
      groups[static_cast<std::size_t>(file + 1)].push_back(i);
    }
  }
}

const std::vector<std::uint32_t>& Catalog::InFile(Kind kind, std::int32_t fileIndex) const {
  const auto& groups = inFile_[IndexOf(kind)];
  // A kind the constructor skipped has no groups at all, so the size test covers it too.
  if (fileIndex < -1 || static_cast<std::size_t>(fileIndex + 1) >= groups.size()) return kNoRecords;
  return groups[static_cast<std::size_t>(fileIndex + 1)];
}

bool Catalog::IsHidden(const ConstantEntry& constant) {
  std::string_view name = constant.Name;
  // The short name drops every "#", not only a leading one.
  std::string shortName;
  for (const char c : name) {
    if (c != '#') shortName += c;
    // Three characters settle the prefix: "P#B_X" stops at "PB_".
    if (shortName.size() >= 3) break;
  }
  return shortName.starts_with("PB_");
}

bool Catalog::IsDuplicateConstant(std::string_view name) const {
  const auto found = constants_.find(name);
  return found != constants_.end() && found->second.count >= 2;
}

std::optional<std::uint32_t> Catalog::FirstConstantNamed(std::string_view name) const {
  const auto found = constants_.find(name);
  if (found == constants_.end()) return std::nullopt;
  return found->second.first;
}

}  // namespace scrivel
