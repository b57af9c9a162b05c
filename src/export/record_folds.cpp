/*
 * Works out, for each record of a model, which record stands in for it in the output. The
 * constructor does the grouping in two passes: the first maps each position of a folding kind to
 * the earliest one with the same key, the second gathers Declares under the procedure they name.
 * The lookups read those tables, but ShownAs also goes back to the model for a Declare's
 * procedure, so the model must outlive this object with its lists unchanged.
 */
#include "export/record_folds.h"

namespace scrivel {

namespace {

// The procedure a Declare names, when the parse found one.
std::optional<std::uint32_t> ProcedureOf(const Model& model, std::uint32_t declare) {
  const std::int32_t procedure = model.DeclareList[declare].Procedure;
  if (procedure < 0 || static_cast<std::size_t>(procedure) >= model.ProcedureList.size()) {
    return std::nullopt;
  }
  return static_cast<std::uint32_t>(procedure);
}

}  // namespace

bool RecordFolds::FoldsRepeats(Kind kind) {
  switch (kind) {
    case Kind::kProcedure:
    case Kind::kConstant:
    case Kind::kLinkedList:
    case Kind::kArray:
    case Kind::kMacro:
    case Kind::kStructure:
    case Kind::kPrototype:
    case Kind::kInterface:
    case Kind::kVariable:
    case Kind::kMap:
    case Kind::kDeclare:
      return true;
    case Kind::kEnumeration:
    case Kind::kIncludeFile:
    case Kind::kModule:
    case Kind::kImport:
      return false;
  }
  return false;
}

RecordFolds::RecordFolds(const Model& model, const KeyOf& key) : model_(&model) {
  for (const KindTraits& traits : kKinds) {
    if (!FoldsRepeats(traits.kind)) continue;
    const std::size_t count = CountOf(model, traits.kind);
    // Kinds skipped above keep an empty table, so ShownAs finds every position past its end and
    // gives the record back as it came.
    std::vector<std::uint32_t>& first = first_[IndexOf(traits.kind)];
    first.resize(count);
    std::unordered_map<std::string, std::uint32_t> seen;
    for (std::uint32_t i = 0; i < count; ++i) {
      first[i] = i;
      // A Declare that has its procedure is shown with it, never as a
      // repeat of another Declare.
      if (traits.kind == Kind::kDeclare && ProcedureOf(model, i)) continue;
      // Positions rise, so the first holder of a key keeps it: keys a, b, a give first 0, 1, 0 and
      // variants {2} under 0. An entry thus points straight at a first, never at another repeat.
      const auto [at, added] = seen.try_emplace(key({traits.kind, i}), i);
      if (added) continue;
      first[i] = at->second;
      variants_[IndexOf(traits.kind)][at->second].push_back(i);
    }
  }
  for (std::uint32_t i = 0; i < model.DeclareList.size(); ++i) {
    if (const std::optional<std::uint32_t> procedure = ProcedureOf(model, i)) {
      // Filed under the very procedure named, even where that one is itself a repeat of another.
      declares_[*procedure].push_back(i);
    }
  }
}

RecordRef RecordFolds::ShownAs(RecordRef ref) const {
  if (model_ == nullptr) return ref;
  if (ref.kind == Kind::kDeclare) {
    if (const std::optional<std::uint32_t> procedure = ProcedureOf(*model_, ref.position)) {
      // The procedure may be a repeat too: a Declare naming procedure 1, whose first is 0, is
      // shown as procedure 0. The kind has changed, so this recurses only once.
      return ShownAs({Kind::kProcedure, *procedure});
    }
  }
  const std::vector<std::uint32_t>& first = first_[IndexOf(ref.kind)];
  if (ref.position >= first.size()) return ref;
  return {ref.kind, first[ref.position]};
}

std::span<const std::uint32_t> RecordFolds::VariantsOf(RecordRef ref) const {
  const auto& variants = variants_[IndexOf(ref.kind)];
  const auto found = variants.find(ref.position);
  if (found == variants.end()) return {};
  // The span looks into this object's own table and must not outlive it.
  return found->second;
}

std::optional<RecordRef> RecordFolds::VariantOf(RecordRef ref) const {
  const std::vector<std::uint32_t>& first = first_[IndexOf(ref.kind)];
  // A Declare with a procedure has itself as first, so it is no variant here although ShownAs
  // moves it.
  if (ref.position >= first.size() || first[ref.position] == ref.position) return std::nullopt;
  return RecordRef{ref.kind, first[ref.position]};
}

std::span<const std::uint32_t> RecordFolds::DeclaresOf(RecordRef procedure) const {
  if (procedure.kind != Kind::kProcedure) return {};
  const auto found = declares_.find(procedure.position);
  if (found == declares_.end()) return {};
  return found->second;
}

}  // namespace scrivel
