// The catalog: what the outputs read beside the model, gathered once per run
// after the parse and never changed: each kind's records in the order the
// outputs list them, the records of each file, and the facts of the constant
// list. The model itself stays as the parse left it.
//
// Thread safety: immutable once built; any number of threads may read one.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "export/kinds.h"
#include "model/model.h"

namespace scrivel {

class Catalog {
 public:
  // What a catalog lists: every record, or only those the described
  // scanner makes (for the described pages, which never show the others).
  enum class Scope : std::uint8_t { kAll, kScanned };

  // Reads model, which must outlive the catalog and stay unchanged.
  explicit Catalog(const Model& model, Scope scope = Scope::kAll);
  Catalog(const Catalog&) = delete;
  Catalog& operator=(const Catalog&) = delete;

  const Model& model() const { return model_; }

  // Positions of the kind's records in listing order: sorted by Name (File
  // for include entries) in name order, stably; enumerations in scan order.
  // A catalog of Scope::kScanned leaves out the records IsUnscanned names.
  const std::vector<std::uint32_t>& Order(Kind kind) const { return order_[IndexOf(kind)]; }

  // Positions of the kind's records read from the file of FileIndex
  // fileIndex (-1 the main source file), in listing order; hidden constants
  // are left out. Empty for a file that read none and for other numbers.
  const std::vector<std::uint32_t>& InFile(Kind kind, std::int32_t fileIndex) const;

  // Constants whose short name (Name without "#") begins with "PB_" get no
  // entry and no page.
  static bool IsHidden(const ConstantEntry& constant);
  // The name occurs at least twice in the constant list (exact comparison).
  bool IsDuplicateConstant(std::string_view name) const;
  // The position of the first constant of that exact name in listing order.
  std::optional<std::uint32_t> FirstConstantNamed(std::string_view name) const;

 private:
  const Model& model_;
  std::array<std::vector<std::uint32_t>, kKindCount> order_;
  // Per kind, per FileIndex + 1 (so the main file is 0).
  std::array<std::vector<std::vector<std::uint32_t>>, kKindCount> inFile_;
  // Per exact constant name (viewing the model's text): how often it occurs
  // and the first in listing order.
  struct ConstantName {
    std::uint32_t count = 0;
    std::uint32_t first = 0;
  };
  std::unordered_map<std::string_view, ConstantName> constants_;
};

}  // namespace scrivel
