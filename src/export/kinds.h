// The kinds of record the model holds, one row of traits each, and a way to
// reach a record of any kind by its place. Every output loops over kKinds
// where it treats kinds alike and switches on Kind (with no default, so the
// compiler names an output that misses a kind) where they differ.
//
// Thread safety: constants and pure functions; safe from any thread.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/model.h"

namespace scrivel {

// The described kinds first, in the order their pages are written; then the
// declaration reader's kinds, which only the new outputs show.
enum class Kind : std::uint8_t {
  kProcedure,
  kConstant,
  kLinkedList,
  kArray,
  kMacro,
  kEnumeration,
  kStructure,
  kIncludeFile,
  kModule,
  kPrototype,
  kInterface,
  kVariable,
  kMap,
  kImport,
  kDeclare,
};

// The kinds the described pages, contents and project file show.
inline constexpr std::size_t kDescribedKindCount = 8;
constexpr bool IsDescribed(Kind kind) {
  return static_cast<std::size_t>(kind) < kDescribedKindCount;
}

struct KindTraits {
  Kind kind;
  const char* name;  // the kind in the outputs' own words ("procedure")
  // Records of the kind are sorted by their Name for the outputs; false: they
  // keep the order of the model.
  bool sortedByName;
  // Records carry a FileIndex and belong to an include file's page.
  bool inFiles;
};

inline constexpr std::array<KindTraits, 15> kKinds = {{
    {Kind::kProcedure, "procedure", true, true},
    {Kind::kConstant, "constant", true, true},
    {Kind::kLinkedList, "linked list", true, true},
    {Kind::kArray, "array", true, true},
    {Kind::kMacro, "macro", true, true},
    {Kind::kEnumeration, "enumeration", false, true},
    {Kind::kStructure, "structure", true, true},
    {Kind::kIncludeFile, "include file", true, false},
    {Kind::kModule, "module", true, true},
    {Kind::kPrototype, "prototype", true, true},
    {Kind::kInterface, "interface", true, true},
    {Kind::kVariable, "variable", true, true},
    {Kind::kMap, "map", true, true},
    {Kind::kImport, "import", true, true},
    {Kind::kDeclare, "declare", true, true},
}};

inline constexpr std::size_t kKindCount = kKinds.size();

constexpr std::size_t IndexOf(Kind kind) { return static_cast<std::size_t>(kind); }
constexpr const KindTraits& TraitsOf(Kind kind) { return kKinds[IndexOf(kind)]; }

static_assert([] {
  for (std::size_t i = 0; i < kKinds.size(); ++i) {
    if (IndexOf(kKinds[i].kind) != i) return false;
  }
  return true;
}());

// A record of the model: its kind and its position in the model's list of
// that kind (the scan order, whatever order an output shows them in).
struct RecordRef {
  Kind kind;
  std::uint32_t position;
  friend bool operator==(const RecordRef&, const RecordRef&) = default;
};

// The number of records of a kind.
std::size_t CountOf(const Model& model, Kind kind);

// The record's Name ("" for enumerations, which have none; File for include
// entries), its FileIndex (-1 the main file; include entries: -2) and Line
// (0 where a kind has none, and for an enumeration the parse did not place).
std::string_view NameOf(const Model& model, RecordRef ref);
std::int32_t FileIndexOf(const Model& model, RecordRef ref);
std::int64_t LineOf(const Model& model, RecordRef ref);
// The line the described pages and page names know: LineOf, but 0 for every
// enumeration (the described scanner keeps no line for them).
std::int64_t DescribedLineOf(const Model& model, RecordRef ref);
// The record's ";@" doc text ("" for include entries).
std::string_view DocOf(const Model& model, RecordRef ref);
// A record of a described kind that the declaration reader made and the
// described scanner does not (AsWritten::NotScanned): the described pages
// never show it.
bool IsUnscanned(const Model& model, RecordRef ref);

}  // namespace scrivel
