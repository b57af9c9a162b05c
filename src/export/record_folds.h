// Record folds: the declarations the new outputs show in the place of
// another. A Declare that has its procedure is shown on the procedure's page
// and is no entry of its own; declarations of one kind, module and name
// written more than once (the branches of a CompilerIf, a Dim written
// again) are shown once, on the page of the first, with the others noted
// there as its variants. The records themselves stay whole: the JSON
// document lists every one and names the folding.
//
// Enumerations (a named one may be continued by a second block), imports
// (one block per library, each with functions of its own), modules and
// include entries never fold.
//
// Built once in linear time: one hash of each record's key.
//
// Thread safety: immutable once built; any number of threads may read one.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "export/kinds.h"

namespace scrivel {

class RecordFolds {
 public:
  // What folds a kind's repeats by: the record's module and name, case
  // ignored, in one text.
  using KeyOf = std::function<std::string(RecordRef)>;

  RecordFolds() = default;
  RecordFolds(const Model& model, const KeyOf& key);

  // Kinds whose repeats are shown once.
  static bool FoldsRepeats(Kind kind);

  // The record whose page and entries show this one: itself where it is
  // not folded.
  RecordRef ShownAs(RecordRef ref) const;
  bool IsFolded(RecordRef ref) const { return !(ShownAs(ref) == ref); }
  // For the first of its kind, module and name: the others, in the order
  // read.
  std::span<const std::uint32_t> VariantsOf(RecordRef ref) const;
  // For a repeat: the first of its name.
  std::optional<RecordRef> VariantOf(RecordRef ref) const;
  // For a procedure: the Declares that name it, in the order read.
  std::span<const std::uint32_t> DeclaresOf(RecordRef procedure) const;

 private:
  const Model* model_ = nullptr;
  // Per kind that folds, per record: the position of the first of its key.
  std::array<std::vector<std::uint32_t>, kKindCount> first_;
  std::array<std::unordered_map<std::uint32_t, std::vector<std::uint32_t>>, kKindCount> variants_;
  std::unordered_map<std::uint32_t, std::vector<std::uint32_t>> declares_;
};

}  // namespace scrivel
