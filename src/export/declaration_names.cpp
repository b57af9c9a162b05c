/*
 * Builds an index from folded "module::name" keys to declarations, and answers lookups by trying
 * one key after another until a place has the name. The constructor fills the index once; lookups
 * only read it, together with the used modules of the record facts.
 */
#include "export/declaration_names.h"

#include "platform/text.h"

namespace scrivel {

namespace {

// Top-level names get an empty module part: "Draw" becomes "::draw", and "Draw" of Pen becomes
// "pen::draw".
std::string Key(std::string_view module, std::string_view name) {
  return FoldedAscii(std::string(module)) + "::" + FoldedAscii(std::string(TrimSpaces(name)));
}

}  // namespace

DeclarationNames::DeclarationNames(const RecordFacts& facts) : facts_(facts) {
  for (const KindTraits& traits : kKinds) {
    if (traits.kind == Kind::kEnumeration) continue;
    for (const std::uint32_t position : facts.catalog().Order(traits.kind)) {
      const RecordRef ref{traits.kind, position};
      if (!facts.IsEntry(ref)) continue;
      // Different kinds share a key, so a structure and a procedure both named Point give two
      // results.
      names_[Key(facts.ModuleOf(ref), facts.DisplayNameOf(ref))].push_back(ref);
    }
  }
}

std::vector<RecordRef> DeclarationNames::Find(std::string_view name, std::string_view module,
                                              std::int32_t fileIndex) const {
  name = TrimSpaces(name);
  const auto at = [this](const std::string& key) -> const std::vector<RecordRef>* {
    const auto found = names_.find(key);
    return found == names_.end() ? nullptr : &found->second;
  };
  const std::size_t colons = name.find("::");
  if (colons != std::string_view::npos) {
    // A qualified name that is not found ends here, without trying the used modules or the top
    // level.
    const auto* found = at(Key(name.substr(0, colons), name.substr(colons + 2)));
    return found == nullptr ? std::vector<RecordRef>() : *found;
  }
  if (!module.empty()) {
    if (const auto* found = at(Key(module, name))) return *found;
  }
  // Two used modules that both declare the name make it a name of several.
  std::vector<RecordRef> used;
  for (const std::string& usedModule : facts_.UsedModulesOf(fileIndex)) {
    if (const auto* found = at(Key(usedModule, name)))
      used.insert(used.end(), found->begin(), found->end());
  }
  if (!used.empty()) return used;
  const auto* found = at(Key("", name));
  return found == nullptr ? std::vector<RecordRef>() : *found;
}

}  // namespace scrivel
