#include "export/json/record_ids.h"

#include <cstdint>
#include <unordered_map>

#include "platform/text.h"

namespace scrivel {

namespace {

// Adds the suffix each record gives to the ids that are still shared.
template <typename Suffix>
void TellApart(std::vector<std::string>& ids, Suffix suffix) {
  std::unordered_map<std::string, std::uint32_t> uses;
  for (const std::string& id : ids) ++uses[FoldedAscii(id)];
  for (std::size_t i = 0; i < ids.size(); ++i) {
    if (uses[FoldedAscii(ids[i])] > 1) ids[i] += suffix(i);
  }
}

}  // namespace

const char* KindKey(Kind kind) {
  switch (kind) {
    case Kind::kProcedure:
      return "procedure";
    case Kind::kConstant:
      return "constant";
    case Kind::kLinkedList:
      return "linkedList";
    case Kind::kArray:
      return "array";
    case Kind::kMacro:
      return "macro";
    case Kind::kEnumeration:
      return "enumeration";
    case Kind::kStructure:
      return "structure";
    case Kind::kIncludeFile:
      return "includeFile";
    case Kind::kModule:
      return "module";
    case Kind::kPrototype:
      return "prototype";
    case Kind::kInterface:
      return "interface";
    case Kind::kVariable:
      return "variable";
    case Kind::kMap:
      return "map";
    case Kind::kImport:
      return "import";
    case Kind::kDeclare:
      return "declare";
  }
  return "";
}

std::vector<std::string> StableIds(const RecordFacts& facts, Kind kind) {
  const Model& model = facts.model();
  const std::size_t count = CountOf(model, kind);
  std::vector<std::string> ids(count);
  for (std::size_t i = 0; i < count; ++i) {
    const RecordRef ref{kind, static_cast<std::uint32_t>(i)};
    const std::string module = facts.ModuleOf(ref);
    ids[i] = std::string(KindKey(kind)) + ":" + (module.empty() ? "" : module + "::") +
             facts.DisplayNameOf(ref);
  }
  // Include entries stand in no file the model names.
  if (kind != Kind::kIncludeFile) {
    TellApart(ids, [&](std::size_t i) {
      return "@" + facts.WrittenPathOf(FileIndexOf(model, {kind, static_cast<std::uint32_t>(i)}));
    });
    TellApart(ids, [&](std::size_t i) {
      return ":" + std::to_string(facts.FirstLineOf({kind, static_cast<std::uint32_t>(i)}));
    });
  }
  // Records alike in all else stand on one line of one file (but for
  // include entries), where their order is that of the line.
  std::unordered_map<std::string, std::uint32_t> seen;
  std::vector<std::uint32_t> nth(count, 0);
  for (const std::uint32_t i : facts.catalog().Order(kind)) nth[i] = ++seen[FoldedAscii(ids[i])];
  for (std::size_t i = 0; i < count; ++i) {
    if (seen[FoldedAscii(ids[i])] > 1) ids[i] += "~" + std::to_string(nth[i]);
  }
  return ids;
}

}  // namespace scrivel
