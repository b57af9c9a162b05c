/*
 * Compares RecordList with a plain vector at sizes around the chunk ends, then takes one list
 * through appends, a copy, resizes and a clear. The second test depends on the order of its steps,
 * since the sizes and last values it expects come from the fills before them.
 */
#include "model/record_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace scrivel {
namespace {

constexpr std::size_t kChunk = RecordList<int>::kChunk;

TEST(RecordList, ReadsAsAVectorAcrossChunkEnds) {
  for (const std::size_t count :
       {std::size_t{0}, std::size_t{1}, kChunk - 1, kChunk, kChunk + 1, 3 * kChunk + 5}) {
    RecordList<std::string> list;
    std::vector<std::string> expected;
    for (std::size_t i = 0; i < count; ++i) {
      list.emplace_back(std::to_string(i));
      expected.push_back(std::to_string(i));
    }
    list.shrink_to_fit();
    ASSERT_EQ(list.size(), count);
    EXPECT_EQ(list.empty(), count == 0);
    EXPECT_EQ(std::vector<std::string>(list.begin(), list.end()), expected) << count;
    for (std::size_t i = 0; i < count; ++i) ASSERT_EQ(list[i], expected[i]) << i;
    if (count > 0) {
      EXPECT_EQ(list.front(), "0");
      EXPECT_EQ(list.back(), expected.back());
      EXPECT_EQ(list.end() - list.begin(), static_cast<std::ptrdiff_t>(count));
      EXPECT_EQ(*(list.begin() + static_cast<std::ptrdiff_t>(count - 1)), expected.back());
    }
  }
}

TEST(RecordList, AppendsMoveNoRecordAndCopiesCompareByRecords) {
  RecordList<int> list;
  list.emplace_back(0);
  for (int i = 1; i < static_cast<int>(kChunk); ++i) list.push_back(i);
  // The reference is taken only once the first chunk is full: until then the chunk grows as a
  // vector does and may move its records.
  const int& full = list[0];
  for (int i = 0; i < static_cast<int>(2 * kChunk); ++i) list.push_back(i);
  EXPECT_EQ(&full, &list[0]);  // a whole chunk is never moved

  RecordList<int> copy = list;
  EXPECT_EQ(copy, list);
  copy[kChunk + 3] = -1;
  EXPECT_NE(copy, list);

  list.resize(kChunk + 2);
  EXPECT_EQ(list.size(), kChunk + 2);
  // The second fill put 0 at index kChunk, so index kChunk + 1 holds 1.
  EXPECT_EQ(list.back(), 1);
  list.resize(kChunk + 4);
  EXPECT_EQ(list.size(), kChunk + 4);
  EXPECT_EQ(list.back(), 0);  // value-initialised
  list.resize(kChunk);
  // The resize dropped the later chunks whole, so this append has to start a new one.
  list.push_back(5);
  EXPECT_EQ(list.size(), kChunk + 1);
  EXPECT_EQ(list.back(), 5);

  const std::vector<int> values{1, 2};
  EXPECT_EQ((RecordList<int>{1, 2}), RecordList<int>(values.begin(), values.end()));
  list.clear();
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(list, RecordList<int>{});
}

}  // namespace
}  // namespace scrivel
