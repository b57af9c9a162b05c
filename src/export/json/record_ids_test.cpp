/*
 * Checks the ids StableIds gives to procedures. Each test lists procedures by name, module, file
 * and line; Ids puts them into a fresh model, builds the catalog and the record facts on it, and
 * returns the ids in the order listed. The expected strings thus show which suffixes a clash
 * brings on, and in what order.
 */
#include "export/json/record_ids.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace scrivel {
namespace {

struct Placed {
  const char* name;
  const char* module;
  std::int32_t file;  // -1 main.pb, else a place in the include list below
  std::int64_t line;
};

// The ids of procedures placed as given, in a project whose include list
// holds the files given in that order, by procedure.
std::vector<std::string> Ids(const std::vector<Placed>& placed,
                             const std::vector<std::string>& includes) {
  Model model;
  model.Settings.Filename = "/p/main.pb";
  // The place in includes becomes the entry's place in the model's list, which is what
  // Placed::file refers to.
  for (std::size_t i = 0; i < includes.size(); ++i) {
    model.IncludeList.push_back({"parts/", includes[i], static_cast<std::int32_t>(i)});
  }
  for (const Placed& p : placed) {
    ProcedureEntry& entry = model.ProcedureList.emplace_back();
    entry.Name = p.name;
    entry.FileIndex = p.file;
    entry.Line = p.line;
    entry.Written.Edit().Module = p.module;
  }
  // Built once the lists are full: StableIds takes the listing order for its last count from this
  // catalog.
  const Catalog catalog(model);
  const RecordFacts facts(catalog);
  return StableIds(facts, Kind::kProcedure);
}

TEST(RecordIds, FileAndLineOnlyWhereNeededAndNoPlaceInTheParse) {
  const std::vector<std::string> ids = Ids({{"Find", "Geo", 0, 3},
                                            {"Find", "", -1, 7},
                                            {"FIND", "", 0, 9},
                                            {"Draw", "", 1, 4},
                                            {"Draw", "", 1, 12},
                                            {"Plain", "", 1, 20}},
                                           {"util.pbi", "shapes.pbi"});
  const std::vector<std::string> expected = {
      "procedure:Geo::Find",
      "procedure:Find@main.pb",
      "procedure:FIND@parts/util.pbi",
      "procedure:Draw@parts/shapes.pbi:4",
      "procedure:Draw@parts/shapes.pbi:12",
      "procedure:Plain",
  };
  EXPECT_EQ(ids, expected);

  // Another include order and an unrelated file read first: the same ids.
  EXPECT_EQ(Ids({{"Find", "Geo", 2, 3},
                 {"Find", "", -1, 7},
                 {"FIND", "", 2, 9},
                 {"Draw", "", 1, 4},
                 {"Draw", "", 1, 12},
                 {"Plain", "", 1, 20}},
                {"new.pbi", "shapes.pbi", "util.pbi"}),
            expected);
}

TEST(RecordIds, RecordsAlikeInAllElseAreCounted) {
  EXPECT_EQ(Ids({{"Twin", "", -1, 5}, {"Twin", "", -1, 5}, {"Other", "", -1, 5}}, {}),
            (std::vector<std::string>{"procedure:Twin@main.pb:5~1", "procedure:Twin@main.pb:5~2",
                                      "procedure:Other"}));
}

}  // namespace
}  // namespace scrivel
