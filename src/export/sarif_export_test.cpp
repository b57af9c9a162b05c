#include "export/sarif_export.h"

#include <gtest/gtest.h>

#include <optional>

namespace scrivel {
namespace {

// A Declare without its procedure in the main source file, in an include
// file below its folder and in one elsewhere: one diagnostic in each.
TEST(Sarif, PlacesEachFileRelativeToTheMainFolderAsAUri) {
  Model model;
  model.Settings.Filename = "/p/a b:caf\xC3\xA9/main.pb";
  const char* paths[] = {"/p/a b:caf\xC3\xA9/sub/x.pbi", "/elsewhere/y.pbi"};
  for (std::int32_t i = 0; i < 2; ++i) {
    IncludeEntry& entry = model.IncludeList.emplace_back();
    entry.File = paths[i];
    entry.RecordsOf = i;
    model.IncludePaths.push_back(paths[i]);
    model.IncludeRead.push_back(1);
  }
  for (const std::int32_t file : {-1, 0, 1}) {
    DeclareEntry& declare = model.DeclareList.emplace_back();
    declare.Name = "Ghost";
    declare.FileIndex = file;
    declare.Line = 2;
  }
  const Catalog catalog(model);
  const RecordFacts facts(catalog);
  const Diagnostics diagnostics(facts);
  const std::string sarif = SarifDocument(diagnostics, facts, "/p/");
  for (const char* expected : {
           R"("uri": "main.pb",)",
           R"("uri": "sub/x.pbi",)",
           R"("uri": "file:///elsewhere/y.pbi")",
           R"("uri": "file:///p/a%20b%3Acaf%C3%A9/")",
           R"("ruleId": "declare")",
           R"("startLine": 2)",
           R"("startColumn": 1)",
       }) {
    EXPECT_NE(sarif.find(expected), std::string::npos) << expected << "\n" << sarif;
  }
}

}  // namespace
}  // namespace scrivel
