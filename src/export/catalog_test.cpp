#include "export/catalog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

}  // namespace
}  // namespace scrivel
