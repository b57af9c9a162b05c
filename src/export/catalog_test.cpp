#include "export/catalog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "export/page_identities.h"

namespace scrivel {
namespace {

// Listings sort by name with capitals taken as small letters, keeping the
// scan order of names equal but for case; enumerations keep scan order.
TEST(CatalogOrder, StableNameOrderButEnumerationsInScanOrder) {
  Model model;
  for (const char* name : {"beta", "Alpha", "BETA", "alpha"}) {
    model.MacroList.push_back({name, "", "", -1, 0, {}});
    EnumerationEntry& enumeration = model.EnumerationList.emplace_back();
    enumeration.Name = name;
  }
  const Catalog catalog(model);
  const auto names = [&](Kind kind) {
    std::vector<std::string> shown;
    for (const std::uint32_t i : catalog.Order(kind)) {
      shown.push_back(kind == Kind::kMacro ? model.MacroList[i].Name
                                           : model.EnumerationList[i].Name);
    }
    return shown;
  };
  EXPECT_EQ(names(Kind::kMacro), (std::vector<std::string>{"Alpha", "alpha", "beta", "BETA"}));
  EXPECT_EQ(names(Kind::kEnumeration),
            (std::vector<std::string>{"beta", "Alpha", "BETA", "alpha"}));
}

// The described pages read a catalog without the records only the new
// outputs show: a constant that a procedure's body declares makes no
// described name a duplicate and takes no described page.
TEST(CatalogOrder, TheScannedScopeLeavesOutTheReadersOwnRecords) {
  Model model;
  for (const std::uint8_t unscanned : {0, 1, 0}) {
    ConstantEntry& constant = model.ConstantList.emplace_back();
    constant.Name = unscanned != 0 ? "#Size" : model.ConstantList.size() == 1 ? "#Size" : "#Gap";
    constant.FileIndex = unscanned != 0 ? 3 : -1;
    constant.Written.Edit().NotScanned = unscanned;
  }
  const Catalog all(model);
  const Catalog scanned(model, Catalog::Scope::kScanned);
  EXPECT_EQ(all.Order(Kind::kConstant), (std::vector<std::uint32_t>{2, 0, 1}));
  EXPECT_EQ(scanned.Order(Kind::kConstant), (std::vector<std::uint32_t>{2, 0}));
  EXPECT_EQ(scanned.InFile(Kind::kConstant, 3), std::vector<std::uint32_t>{});
  EXPECT_TRUE(all.IsDuplicateConstant("#Size"));
  EXPECT_FALSE(scanned.IsDuplicateConstant("#Size"));
  EXPECT_EQ(PageIdentities(scanned).Name({Kind::kConstant, 0}), "Size");
  EXPECT_EQ(PageIdentities(all).Name({Kind::kConstant, 0}), "Size_-1");
}

}  // namespace
}  // namespace scrivel
