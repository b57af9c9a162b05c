/*
 * Lets callers read a field of a record without knowing its type. A RecordRef goes through Visit,
 * which picks the list by kind and hands the typed record to a small field reader; that reader
 * returns the field, or a fixed value for record types that lack it. CountOf gives the bound for
 * positions, and IsUnscanned has a switch of its own because just some kinds carry that mark.
 * Nothing is stored here: the model is passed in on each call.
 */
#include "export/kinds.h"

namespace scrivel {

namespace {

// Calls visit with the record ref names, typed; one switch for every field
// reader below.
template <typename Fn>
decltype(auto) Visit(const Model& model, RecordRef ref, Fn visit) {
  // The position is not checked here; it must be below CountOf for the same kind.
  const std::size_t i = ref.position;
  // With decltype(auto) all the returns must deduce one type, so a reader passed as visit has to
  // return the same type for each record type.
  switch (ref.kind) {
    case Kind::kProcedure:
      return visit(model.ProcedureList[i]);
    case Kind::kConstant:
      return visit(model.ConstantList[i]);
    case Kind::kLinkedList:
      return visit(model.LinkedListList[i]);
    case Kind::kArray:
      return visit(model.ArrayList[i]);
    case Kind::kMacro:
      return visit(model.MacroList[i]);
    case Kind::kEnumeration:
      return visit(model.EnumerationList[i]);
    case Kind::kStructure:
      return visit(model.StructureList[i]);
    case Kind::kIncludeFile:
      return visit(model.IncludeList[i]);
    case Kind::kModule:
      return visit(model.ModuleList[i]);
    case Kind::kPrototype:
      return visit(model.PrototypeList[i]);
    case Kind::kInterface:
      return visit(model.InterfaceList[i]);
    case Kind::kVariable:
      return visit(model.VariableList[i]);
    case Kind::kMap:
      return visit(model.MapList[i]);
    case Kind::kImport:
      return visit(model.ImportList[i]);
    case Kind::kDeclare:
      return visit(model.DeclareList[i]);
  }
  return visit(model.IncludeList[i]);  // not reached: every kind is handled
}

// The views point into the model's record, so they hold only as long as that record stays in place
// and its text unchanged.
struct NameField {
  template <typename Record>
  std::string_view operator()(const Record& r) const {
    return r.Name;
  }
  // A plain overload wins over the template for its exact type, so the template body is not
  // instantiated for it and r.Name need not exist there.
  std::string_view operator()(const EnumerationEntry&) const { return {}; }
  // File alone, without Path: entries for "a/util.pbi" and "b/util.pbi" both read as "util.pbi".
  std::string_view operator()(const IncludeEntry& r) const { return r.File; }
};

struct FileIndexField {
  template <typename Record>
  std::int32_t operator()(const Record& r) const {
    return r.FileIndex;
  }
  // Differs from -1, so an include entry is not taken for a record of the main file.
  std::int32_t operator()(const IncludeEntry&) const { return -2; }
};

struct LineField {
  template <typename Record>
  std::int64_t operator()(const Record& r) const {
    return r.Line;
  }
  std::int64_t operator()(const IncludeEntry&) const { return 0; }
};

struct DocField {
  template <typename Record>
  std::string_view operator()(const Record& r) const {
    return r.Doc;
  }
  std::string_view operator()(const IncludeEntry&) const { return {}; }
};

}  // namespace

// Each kind must name the same list here as in Visit, or a position within this count could lie
// past the end of the list Visit reads.
std::size_t CountOf(const Model& model, Kind kind) {
  switch (kind) {
    case Kind::kProcedure:
      return model.ProcedureList.size();
    case Kind::kConstant:
      return model.ConstantList.size();
    case Kind::kLinkedList:
      return model.LinkedListList.size();
    case Kind::kArray:
      return model.ArrayList.size();
    case Kind::kMacro:
      return model.MacroList.size();
    case Kind::kEnumeration:
      return model.EnumerationList.size();
    case Kind::kStructure:
      return model.StructureList.size();
    case Kind::kIncludeFile:
      return model.IncludeList.size();
    case Kind::kModule:
      return model.ModuleList.size();
    case Kind::kPrototype:
      return model.PrototypeList.size();
    case Kind::kInterface:
      return model.InterfaceList.size();
    case Kind::kVariable:
      return model.VariableList.size();
    case Kind::kMap:
      return model.MapList.size();
    case Kind::kImport:
      return model.ImportList.size();
    case Kind::kDeclare:
      return model.DeclareList.size();
  }
  // Reached only by a value outside the enumerators; a loop up to this count then does nothing.
  return 0;
}

std::string_view NameOf(const Model& model, RecordRef ref) {
  return Visit(model, ref, NameField{});
}

std::int32_t FileIndexOf(const Model& model, RecordRef ref) {
  return Visit(model, ref, FileIndexField{});
}

std::int64_t LineOf(const Model& model, RecordRef ref) { return Visit(model, ref, LineField{}); }

std::int64_t DescribedLineOf(const Model& model, RecordRef ref) {
  return ref.kind == Kind::kEnumeration ? 0 : LineOf(model, ref);
}

std::string_view DocOf(const Model& model, RecordRef ref) { return Visit(model, ref, DocField{}); }

// False does not mean that the described pages show the record: modules, variables and the other
// kinds past kDescribedKindCount give false too. IsDescribed has to be asked for that.
bool IsUnscanned(const Model& model, RecordRef ref) {
  const std::size_t i = ref.position;
  switch (ref.kind) {
    case Kind::kConstant:
      return model.ConstantList[i].Written->NotScanned != 0;
    case Kind::kLinkedList:
      return model.LinkedListList[i].Written->NotScanned != 0;
    case Kind::kArray:
      return model.ArrayList[i].Written->NotScanned != 0;
    case Kind::kEnumeration:
      return model.EnumerationList[i].Written->NotScanned != 0;
    case Kind::kStructure:
      return model.StructureList[i].Written->NotScanned != 0;
    // Procedures, macros and include entries are described kinds, yet no mark is read for them:
    // they count as scanned.
    case Kind::kProcedure:
    case Kind::kMacro:
    case Kind::kIncludeFile:
    case Kind::kModule:
    case Kind::kPrototype:
    case Kind::kInterface:
    case Kind::kVariable:
    case Kind::kMap:
    case Kind::kImport:
    case Kind::kDeclare:
      break;
  }
  return false;
}

}  // namespace scrivel
