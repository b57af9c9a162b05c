#include "export/site/site_facts.h"

namespace scrivel {

// Modules have pages of their own (the module pages), include entries are
// files (their pages are the source pages).
bool SiteFacts::IsDeclarationKind(Kind kind) {
  return TraitsOf(kind).inFiles && kind != Kind::kModule;
}

bool SiteFacts::IsTypeKind(Kind kind) {
  switch (kind) {
    case Kind::kStructure:
    case Kind::kInterface:
    case Kind::kPrototype:
      return true;
    case Kind::kModule:
    case Kind::kVariable:
    case Kind::kMap:
    case Kind::kImport:
    case Kind::kDeclare:
    case Kind::kProcedure:
    case Kind::kConstant:
    case Kind::kLinkedList:
    case Kind::kArray:
    case Kind::kMacro:
    case Kind::kEnumeration:
    case Kind::kIncludeFile:
      return false;
  }
  return false;
}

bool SiteFacts::HasPage(RecordRef ref) const {
  if (!IsDeclarationKind(ref.kind) || records_.Folds().IsFolded(ref)) return false;
  return ref.kind != Kind::kConstant || !Catalog::IsHidden(model().ConstantList[ref.position]);
}

std::optional<RecordRef> SiteFacts::PageOf(RecordRef ref) const {
  const RecordRef shown = records_.Folds().ShownAs(ref);
  if (!HasPage(shown)) return std::nullopt;
  return shown;
}

}  // namespace scrivel
