// The rank order and the number texts of the rank tables.
#include "miratholm/tick/rank/RankOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

TEST(RankOrder, LargerValuesFirstTiesBySymbolAndNoValueLast) {
  // Two pairs tie on purpose: A and B at 5, and A and 0 without a value. Both ties fall to the
  // symbol, and -3 still ranks ahead of the entries without a value.
  std::vector<RankEntry> v = {{"B", 5}, {"A", kRankNoValue}, {"C", 7}, {"A", 5}, {"D", -3}, {"0", kRankNoValue}};
  SortRankEntries(v);
  const std::vector<std::string> want = {"C", "A", "B", "D", "0", "A"};
  ASSERT_EQ(want.size(), v.size());
  for (size_t i = 0; i < v.size(); ++i) EXPECT_EQ(want[i], v[i].symbol) << i;
  // Irreflexive and asymmetric on every pair, so the sort never reads past its range.
  for (const auto& a : v) {
    EXPECT_FALSE(RankBefore(a, a));
    for (const auto& b : v) EXPECT_FALSE(RankBefore(a, b) && RankBefore(b, a));
  }
}

TEST(RankOrder, EqualValuesNeverReorderWhateverTheInputOrder) {
  std::vector<RankEntry> v;
  // Values repeat heavily (i % 7, every fourth without one) while the symbols are unique, so the
  // symbol alone fixes one possible order. std::sort is not stable; without the tie-break the
  // shuffles could show through.
  for (int i = 0; i < 300; ++i) v.push_back({"S" + std::to_string(i), i % 4 == 0 ? kRankNoValue : i % 7});
  std::vector<RankEntry> first = v;
  SortRankEntries(first);
  std::mt19937 rng(7);
  for (int round = 0; round < 5; ++round) {
    std::shuffle(v.begin(), v.end(), rng);
    std::vector<RankEntry> again = v;
    SortRankEntries(again);
    for (size_t i = 0; i < v.size(); ++i) ASSERT_EQ(first[i].symbol, again[i].symbol) << i;
  }
}

TEST(RankOrder, IndustriesRankByTheMeanOfTheirMembers) {
  // The zeros given as industry values must be overwritten. 01 averages 100 and 300 to 200; 03
  // also gets 200, because V is left out of both sum and count instead of halving the mean to 100.
  std::vector<RankIndustry> inds = {{"01", "a", 0, {{"X", 100}, {"Y", 300}}},
                                    {"02", "b", 0, {{"Z", kRankNoValue}}},
                                    {"03", "c", 0, {{"W", 200}, {"V", kRankNoValue}}}};
  RankIndustries(inds);
  ASSERT_EQ(3u, inds.size());
  EXPECT_EQ("01", inds[0].code);  // 200, tie with 03 broken by code
  EXPECT_EQ(200, inds[0].value);
  EXPECT_EQ("Y", inds[0].members[0].symbol);
  EXPECT_EQ("03", inds[1].code);
  EXPECT_EQ("02", inds[2].code);
  EXPECT_EQ(kRankNoValue, inds[2].value);
}

TEST(RankOrder, NumberTexts) {
  // -123 catches a comma placed right after the sign, and 999 one placed before a full first
  // group.
  const struct {
    long v;
    const char* want;
  } ints[] = {{1234567, "1,234,567"}, {-123, "-123"}, {0, "0"}, {-1234, "-1,234"}, {999, "999"}};
  for (const auto& c : ints) EXPECT_EQ(c.want, FormatThousands(c.v)) << c.v;
  EXPECT_EQ("1,234.50", FormatThousands2(1234.5));
  EXPECT_EQ("-1,000,000.25", FormatThousands2(-1000000.25));
  EXPECT_EQ("1.23", FormatRankHundredths(123));
  // The sign must survive although the integer part is zero.
  EXPECT_EQ("-0.50", FormatRankHundredths(-50));
  EXPECT_EQ("--", FormatRankHundredths(kRankNoValue));
}
