#include "export/declaration_names.h"

#include <gtest/gtest.h>

#include <optional>

namespace scrivel {
namespace {

// Two modules that both declare Draw, a top-level Draw, a structure and a
// procedure both named Point at top level, and a file that uses both
// modules.
struct Names {
  Model model;
  std::optional<Catalog> catalog;
  std::optional<RecordFacts> facts;
  std::optional<DeclarationNames> names;

  Names() {
    const auto procedure = [this](const char* name, const char* module) {
      ProcedureEntry& p = model.ProcedureList.emplace_back();
      p.Name = name;
      p.FileIndex = -1;
      p.Written.Edit().Module = module;
      p.Written.Edit().IsPublic = 1;
    };
    procedure("Draw", "Pen");
    procedure("Draw", "Brush");
    procedure("Draw", "");
    procedure("Point", "");
    StructureEntry& s = model.StructureList.emplace_back();
    s.Name = "Point";
    s.Written.Edit().IsPublic = 1;
    for (const char* used : {"Pen", "Brush"}) {
      UseModuleEntry& use = model.UseModuleList.emplace_back();
      use.Name = used;
      use.FileIndex = 0;
    }
    catalog.emplace(model);
    facts.emplace(*catalog);
    names.emplace(*facts);
  }
  std::size_t Found(const char* name, const char* module, std::int32_t file) const {
    return names->Find(name, module, file).size();
  }
};

TEST(DeclarationNames, FindsAsTheSiteLinksFindButEveryDeclarationOfAName) {
  const Names n;
  struct Case {
    const char* name;
    const char* module;
    std::int32_t file;
    std::size_t found;
  };
  const Case cases[] = {
      {"Pen::Draw", "", -1, 1},   // qualified
      {"pen::DRAW", "", -1, 1},   // case ignored
      {"Draw", "Brush", -1, 1},   // the text's own module first
      {"Draw", "", -1, 1},        // the top level
      {"Draw", "", 0, 2},         // two used modules: a name of several
      {"Point", "", -1, 2},       // a structure and a procedure
      {"Nowhere", "", -1, 0},     // none
      {"Pen::Point", "", -1, 0},  // not in that module
  };
  for (const Case& c : cases) {
    EXPECT_EQ(n.Found(c.name, c.module, c.file), c.found) << c.name << " from " << c.module;
  }
}

}  // namespace
}  // namespace scrivel
