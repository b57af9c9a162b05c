/*
 * Checks CompactText through its public interface, against std::strings that hold the expected
 * text. The sizes and steps are picked so that texts cross between the 7 bytes held in place and a
 * heap block, in both directions, and so that a text is the source of its own change.
 */
#include "model/compact_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace scrivel {
namespace {

TEST(CompactText, HoldsWhatItIsGivenAtEverySizeAroundTheInPlaceLimit) {
  // 7 is the last size held in place and 8 the first that needs a block.
  for (const std::size_t size : {0, 1, 6, 7, 8, 9, 100, 70000}) {
    std::string expected;
    for (std::size_t i = 0; i < size; ++i) expected += static_cast<char>('a' + i % 26);
    const CompactText assigned = expected;
    EXPECT_EQ(assigned.view(), expected) << size;
    EXPECT_EQ(assigned.size(), size);
    EXPECT_EQ(assigned.empty(), size == 0);

    // Built a byte at a time, and in pieces of 5, as the scanner builds bodies.
    CompactText bytes;
    CompactText pieces;
    for (std::size_t i = 0; i < size; ++i) bytes.push_back(expected[i]);
    // At size 100 the second piece makes 10 bytes, which moves the text to a block with room for
    // 14; the third makes 15 and doubles that to 28.
    for (std::size_t i = 0; i < size; i += 5) pieces += std::string_view(expected).substr(i, 5);
    EXPECT_EQ(bytes, expected) << size;
    EXPECT_EQ(pieces, expected) << size;
    pieces.shrink_to_fit();
    EXPECT_EQ(pieces, expected) << size;

    // Copies are deep; a moved-from text is empty.
    CompactText copy = assigned;
    copy += "!";
    EXPECT_EQ(assigned, expected);
    EXPECT_EQ(copy, expected + "!");
    CompactText moved = std::move(copy);
    EXPECT_EQ(moved, expected + "!");
    EXPECT_TRUE(copy.empty());  // NOLINT(bugprone-use-after-move): moved-from is empty
    moved = assigned;
    EXPECT_EQ(moved, assigned);
  }
}

TEST(CompactText, TakesPartsOfItselfInPlaceAndOnTheHeap) {
  for (const std::string start : {"abcdef", "abcdefghijklmnop"}) {
    CompactText text = start;
    text.append(text);  // doubles it, moving to the heap when it outgrows its place
    EXPECT_EQ(text, start + start);
    // Source and target overlap here: the 9 or 29 bytes fit the block's room, so they are shifted
    // down within it.
    text = text.view().substr(3);
    EXPECT_EQ(text, (start + start).substr(3));
    // Two bytes go back in place, so they must be copied out before the block holding them is
    // freed.
    text = text.view().substr(0, 2);
    EXPECT_EQ(text, (start + start).substr(3, 2));
    text.reserve(1000);
    // With room for 1000 bytes nothing moves: "de" gains its own "e" and becomes "dee".
    text += text.view().substr(1);
    EXPECT_EQ(text, (start + start).substr(3, 2) + (start + start).substr(4, 1));
    text.clear();
    EXPECT_TRUE(text.empty());
    EXPECT_EQ(text, "");
  }
}

TEST(CompactText, ComparesAndOrdersAsItsText) {
  const CompactText a = "alpha";
  const CompactText b = "alphabetical order";
  EXPECT_EQ(a, std::string("alpha"));
  EXPECT_EQ(a, "alpha");
  EXPECT_EQ(a, std::string_view("alpha"));
  EXPECT_NE(a, b);
  EXPECT_LT(a, b);
  EXPECT_EQ(CompactText(), CompactText(""));
  std::vector<CompactText> list = {b, a, "", "zz"};
  std::sort(list.begin(), list.end());
  EXPECT_EQ(list, (std::vector<CompactText>{"", a, b, "zz"}));
}

}  // namespace
}  // namespace scrivel
