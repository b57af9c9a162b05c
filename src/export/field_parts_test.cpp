/*
 * Pins numbering from one, the empty answer past the last part, and the counting of empty parts in
 * "a||b".
 */
#include "export/field_parts.h"

#include <gtest/gtest.h>

namespace scrivel {
namespace {

TEST(FieldParts, CountFromOne) {
  EXPECT_EQ(FieldPart("Grid.Point(10)", '.', 1), "Grid");
  EXPECT_EQ(FieldPart("Grid.Point(10)", '.', 2), "Point(10)");
  EXPECT_EQ(FieldPart("Grid", '.', 2), "");
  EXPECT_EQ(SplitParts("", '|').size(), 1u);
  EXPECT_EQ(SplitParts("a||b", '|').size(), 3u);
}

}  // namespace
}  // namespace scrivel
