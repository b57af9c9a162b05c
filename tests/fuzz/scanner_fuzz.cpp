// The scanner on arbitrary bytes: it must not fail, the keyword pre-test must
// not change a single record, no record may name a page outside its
// category directory, and the declaration reader changes none of the
// scanner's fields and keeps its own invariants.
#include <string>
#include <string_view>
#include <unordered_set>

#include "export/catalog.h"
#include "export/page_identities.h"
#include "fuzz_support.h"
#include "platform/text.h"
#include "source/file_parse.h"
#include "source/scan_test_support.h"

namespace {

using scrivel::fuzz::Check;

// Pages are "<category>/" + name + ".html": a name without separators (nor
// a drive or stream colon, nor a NUL that would cut the path) stays there.
bool IsPlainComponent(std::string_view name) {
  return name.find_first_of(std::string_view("/\\:\0", 4)) == std::string_view::npos;
}

void CheckPageNames(const scrivel::Model& model) {
  using namespace scrivel;
  const Catalog catalog(model);
  const PageIdentities pages(catalog);
  for (const KindTraits& traits : kKinds) {
    const std::size_t count = CountOf(model, traits.kind);
    for (std::uint32_t i = 0; i < count; ++i) {
      const RecordRef ref{traits.kind, i};
      Check(IsPlainComponent(pages.Name(ref)), traits.name, std::string(NameOf(model, ref)));
    }
  }
}

// What the declaration reader adds holds together: lines in order, module
// names that the module list holds, links that name their procedure.
void CheckDeclarations(const scrivel::Model& model) {
  using namespace scrivel;
  std::unordered_set<std::string> modules;
  for (const ModuleEntry& module : model.ModuleList) {
    Check(!module.Name.empty(), "a module without a name");
    modules.insert(module.Name);
    Check(module.LastLine >= module.Line && module.ModuleLastLine >= module.ModuleLine,
          "a module ends before it begins", module.Name);
  }
  const auto check = [&modules](const auto& list, const char* kind) {
    for (const auto& entry : list) {
      const AsWritten& written = entry.Written;
      Check(written.LastLine >= entry.Line, kind, "ends before its line");
      Check(written.Module.empty() || modules.contains(written.Module), kind,
            "names a module the list lacks: " + written.Module);
      Check(written.IsPublic <= 1, kind, "a flag that is not 0 or 1");
      for (const MemberAsWritten& member : written.Members) {
        Check(member.Line >= entry.Line && member.Line <= written.LastLine, kind,
              "a member outside its block");
      }
    }
  };
  check(model.StructureList, "structure");
  check(model.EnumerationList, "enumeration");
  check(model.MacroList, "macro");
  check(model.ArrayList, "array");
  check(model.LinkedListList, "linked list");
  check(model.ConstantList, "constant");
  check(model.ProcedureList, "procedure");
  check(model.PrototypeList, "prototype");
  check(model.InterfaceList, "interface");
  check(model.VariableList, "variable");
  check(model.MapList, "map");
  check(model.ImportList, "import");
  check(model.DeclareList, "declare");
  for (const DeclareEntry& declare : model.DeclareList) {
    if (declare.Procedure < 0) continue;
    Check(static_cast<std::size_t>(declare.Procedure) < model.ProcedureList.size(),
          "a declare links past the procedure list");
    const ProcedureEntry& procedure = model.ProcedureList[declare.Procedure];
    Check(EqualsIgnoringAsciiCase(procedure.Name, declare.Name) &&
              procedure.Written->Module == declare.Written->Module,
          "a declare links another procedure", declare.Name);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace scrivel;
  PatternMatcher& matcher = testutil::CompiledMatcher();
  static const std::string path = fuzz::Scratch() / "source.pb";
  testutil::WriteFile(path, std::string(fuzz::AsText(data, size)));

  int messages = 0;
  const platform::MessageBoxFn box = [&messages](const std::string&, const std::string&) {
    ++messages;
  };
  Model filtered;
  Model unfiltered;
  DeclarationReader filteredReader(filtered);
  DeclarationReader unfilteredReader(unfiltered);
  static_cast<void>(ParseFile(ScanContext{matcher, filtered, box, true}, path, 3, &filteredReader));
  static_cast<void>(
      ParseFile(ScanContext{matcher, unfiltered, box, false}, path, 3, &unfilteredReader));
  filteredReader.Finish();
  unfilteredReader.Finish();
  Check(messages == 0, "the scanner could not open its file");

  const std::string withTest = testutil::DumpRecords(filtered);
  const std::string withoutTest = testutil::DumpRecords(unfiltered);
  Check(withTest == withoutTest, "the keyword pre-test changed the records",
        "with the pre-test:\n" + withTest + "without it:\n" + withoutTest);
  CheckPageNames(filtered);

  Model scanned;
  static_cast<void>(ParseFile(ScanContext{matcher, scanned, box, true}, path, 3));
  Check(testutil::Described(filtered) == scanned, "the declaration reader changed a record");
  CheckDeclarations(filtered);
  return 0;
}
