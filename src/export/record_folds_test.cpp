#include "export/record_folds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text.h"

namespace scrivel {
namespace {

// Folds by the records' names alone (module "" for all), case ignored.
RecordFolds FoldsOf(const Model& model) {
  return RecordFolds(
      model, [&model](RecordRef ref) { return FoldedAscii(std::string(NameOf(model, ref))); });
}

std::vector<std::uint32_t> Listed(std::span<const std::uint32_t> positions) {
  return {positions.begin(), positions.end()};
}

TEST(RecordFolds, ADeclareIsShownOnItsProcedureAndOneWithoutKeepsItsOwn) {
  Model model;
  model.ProcedureList.emplace_back().Name = "Open";
  model.ProcedureList.emplace_back().Name = "open";  // a second branch
  for (const auto& [name, procedure] :
       {std::pair{"Open", 0}, std::pair{"OPEN", 0}, std::pair{"Ext", -1}, std::pair{"Ext", -1},
        std::pair{"Lost", 7}}) {
    DeclareEntry& declare = model.DeclareList.emplace_back();
    declare.Name = name;
    declare.Procedure = procedure;
  }
  const RecordFolds folds = FoldsOf(model);
  const RecordRef first{Kind::kProcedure, 0};
  EXPECT_FALSE(folds.IsFolded(first));
  EXPECT_EQ(folds.ShownAs({Kind::kProcedure, 1}), first);
  EXPECT_EQ(Listed(folds.VariantsOf(first)), std::vector<std::uint32_t>{1});
  EXPECT_EQ(folds.VariantOf({Kind::kProcedure, 1}), first);
  // A Declare naming one procedure twice: both on its page, neither lost.
  EXPECT_EQ(folds.ShownAs({Kind::kDeclare, 0}), first);
  EXPECT_EQ(folds.ShownAs({Kind::kDeclare, 1}), first);
  EXPECT_EQ(Listed(folds.DeclaresOf(first)), (std::vector<std::uint32_t>{0, 1}));
  EXPECT_FALSE(folds.VariantOf({Kind::kDeclare, 1}));
  // Declares without a procedure fold only as repeats of one another; a
  // procedure place the model does not hold is none.
  EXPECT_FALSE(folds.IsFolded({Kind::kDeclare, 2}));
  EXPECT_EQ(folds.ShownAs({Kind::kDeclare, 3}), (RecordRef{Kind::kDeclare, 2}));
  EXPECT_FALSE(folds.IsFolded({Kind::kDeclare, 4}));
}

TEST(RecordFolds, RepeatsFoldByKindAndKeyButNotForEveryKind) {
  Model model;
  for (const char* value : {"1", "2"}) {
    ConstantEntry& constant = model.ConstantList.emplace_back();
    constant.Name = "#Max";
    constant.Value = value;
  }
  model.StructureList.emplace_back().Name = "#Max";  // another kind
  for (int i = 0; i < 2; ++i) {
    // A named enumeration continued by a second block; two Import blocks of
    // one library.
    model.EnumerationList.emplace_back().Name = "Keys";
    model.ImportList.emplace_back().Name = "lib.so";
  }
  const RecordFolds folds = FoldsOf(model);
  EXPECT_EQ(folds.ShownAs({Kind::kConstant, 1}), (RecordRef{Kind::kConstant, 0}));
  EXPECT_FALSE(folds.IsFolded({Kind::kStructure, 0}));
  EXPECT_FALSE(folds.IsFolded({Kind::kEnumeration, 1}));
  EXPECT_FALSE(folds.IsFolded({Kind::kImport, 1}));
  EXPECT_TRUE(folds.VariantsOf({Kind::kEnumeration, 0}).empty());
}

TEST(RecordFolds, ManyRepeatsAndDeclaresLoseNone) {
  Model model;
  constexpr std::uint32_t kRepeats = 10000;
  for (std::uint32_t i = 0; i < kRepeats; ++i) model.ProcedureList.emplace_back().Name = "Same";
  constexpr std::uint32_t kDeclares = 100000;
  for (std::uint32_t i = 0; i < kDeclares; ++i) {
    DeclareEntry& declare = model.DeclareList.emplace_back();
    declare.Name = "Ext" + std::to_string(i);
  }
  const RecordFolds folds = FoldsOf(model);
  EXPECT_EQ(folds.VariantsOf({Kind::kProcedure, 0}).size(), kRepeats - 1);
  EXPECT_EQ(folds.ShownAs({Kind::kProcedure, kRepeats - 1}), (RecordRef{Kind::kProcedure, 0}));
  for (std::uint32_t i = 0; i < kDeclares; ++i) {
    if (folds.IsFolded({Kind::kDeclare, i})) ADD_FAILURE() << "Declare " << i << " folded";
  }
}

}  // namespace
}  // namespace scrivel
