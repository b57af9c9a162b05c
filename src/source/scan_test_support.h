// Test helpers for the scanner and the parse phase: a compiled table and its
// matcher shared by a test binary, and a readable dump of the records in the model.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "model/model.h"
#include "source/patterns.h"

namespace scrivel::testutil {

inline const PatternTable& CompiledPatterns() {
  static const std::unique_ptr<PatternTable> table = [] {
    auto made = std::make_unique<PatternTable>();
    std::string failure;
    // A table that does not compile leaves every pattern unmatched, which
    // the tests then show.
    static_cast<void>(made->CompileAll(failure));
    return made;
  }();
  return *table;
}

// A matcher of that table; the tests scan on one thread.
inline PatternMatcher& CompiledMatcher() {
  static PatternMatcher matcher(CompiledPatterns());
  return matcher;
}

// Line ends and control bytes written out, so dumps compare as one line.
inline std::string Escaped(std::string_view text) {
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\\') {
      out += "\\\\";
    } else if (byte < 0x20 || byte >= 0x7F) {
      static const char kHex[] = "0123456789ABCDEF";
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    } else {
      out += c;
    }
  }
  return out;
}

// Every record the scanner makes, one per line, fields in model order. Line
// is dumped for every kind that has one: page names and origins read it.
inline std::string DumpRecords(const Model& model) {
  std::string out;
  auto field = [&out](std::string_view name, std::string_view value) {
    out += ' ';
    out += name;
    out += "=[";
    out += Escaped(value);
    out += ']';
  };
  auto number = [&out](std::string_view name, std::int64_t value) {
    out += ' ';
    out += name;
    out += '=';
    out += std::to_string(value);
  };
  for (const IncludeEntry& e : model.IncludeList) {
    out += "Include";
    field("Path", e.Path);
    field("File", e.File);
    out += '\n';
  }
  for (const StructureEntry& e : model.StructureList) {
    out += "Structure";
    field("Name", e.Name);
    field("Doc", e.Doc);
    field("Fields", e.Fields);
    field("FieldDocs", e.FieldDocs);
    number("Line", e.Line);
    number("File", e.FileIndex);
    out += '\n';
  }
  for (const EnumerationEntry& e : model.EnumerationList) {
    out += "Enumeration";
    field("Doc", e.Doc);
    field("Members", e.Members);
    field("MemberDocs", e.MemberDocs);
    number("File", e.FileIndex);
    out += '\n';
  }
  for (const MacroEntry& e : model.MacroList) {
    out += "Macro";
    field("Name", e.Name);
    field("Doc", e.Doc);
    field("Code", e.Code);
    number("Line", e.Line);
    number("File", e.FileIndex);
    out += '\n';
  }
  auto declared = [&](std::string_view kind, const ArrayEntry& e) {
    out += kind;
    field("Name", e.Name);
    field("Doc", e.Doc);
    number("Global", e.IsGlobal);
    number("Line", e.Line);
    number("File", e.FileIndex);
    out += '\n';
  };
  for (const ArrayEntry& e : model.ArrayList) declared("Array", e);
  for (const LinkedListEntry& e : model.LinkedListList) declared("List", e);
  for (const ConstantEntry& e : model.ConstantList) {
    out += "Constant";
    field("Name", e.Name);
    field("Value", e.Value);
    field("Doc", e.Doc);
    number("Line", e.Line);
    number("File", e.FileIndex);
    out += '\n';
  }
  for (const ProcedureEntry& e : model.ProcedureList) {
    out += "Procedure";
    number("C", e.IsC);
    number("DLL", e.IsDLL);
    field("Decl", DeclarationOf(e));
    field("Name", e.Name);
    field("Return", e.ReturnType);
    field("Names", e.ParameterNames);
    field("Types", e.ParameterTypes);
    field("Doc", e.Doc);
    field("Body", e.Body);
    number("Line", e.Line);
    number("File", e.FileIndex);
    out += '\n';
  }
  return out;
}

// The model without anything the declaration reader adds: the records it
// made of the scanner's kinds left out, the others' texts as written reset.
inline Model Described(Model model) {
  const auto clear = [](auto& list) {
    std::remove_reference_t<decltype(list)> scanned;
    for (auto& entry : list) {
      if (entry.Written->NotScanned != 0) continue;
      entry.Written.Reset();
      scanned.push_back(std::move(entry));
    }
    list = std::move(scanned);
  };
  clear(model.StructureList);
  clear(model.EnumerationList);
  clear(model.MacroList);
  clear(model.ArrayList);
  clear(model.LinkedListList);
  clear(model.ConstantList);
  clear(model.ProcedureList);
  for (EnumerationEntry& entry : model.EnumerationList) {
    entry.Name.clear();
    entry.Line = 0;
  }
  model.ModuleList.clear();
  model.UseModuleList.clear();
  model.PrototypeList.clear();
  model.InterfaceList.clear();
  model.VariableList.clear();
  model.MapList.clear();
  model.ImportList.clear();
  model.DeclareList.clear();
  return model;
}

}  // namespace scrivel::testutil
