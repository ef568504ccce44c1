// The bid/ask statistics rows: the data kinds of a data type, their tick series, and how rows
// are placed by the sampling of each frequency.
#include "miratholm/panes/modes/BidAskRows.h"

#include <gtest/gtest.h>

namespace {

TEST(BidAskRows, DataTypesGiveKindsAndTheirSeries) {
  const struct {
    int dataType;
    std::vector<int> kinds;
    std::vector<int> series;
  } kCases[] = {{0, {0}, {33}}, {100, {4}, {34}}, {11, {6, 5}, {63, 63}}, {101, {6, 4}, {63, 34}},
                {111111, {6, 5, 4, 3, 2, 1}, {63, 63, 34, 37, 36, 35}}};
  for (const auto& c : kCases) {
    EXPECT_EQ(bidask::KindsOfDataType(c.dataType), c.kinds) << c.dataType;
    std::vector<int> series;
    for (int k : c.kinds) series.push_back(bidask::TickKindOf(k));
    EXPECT_EQ(series, c.series) << c.dataType;
  }
}

// Falling back, the kinds read the symbol's deals (series 2) only when kind 0 is among them.
TEST(BidAskRows, TheFallbackReadsTheDealsWithKindZeroOnly) {
  const struct {
    std::vector<int> kinds;
    bool fallback;
    std::vector<int> series;
  } kCases[] = {{{0}, true, {2}}, {{0}, false, {33}}, {{6, 0}, true, {2, 2}}, {{6, 4}, true, {63, 34}}, {{4}, false, {34}}};
  for (const auto& c : kCases) {
    bidask::Rows rows;
    rows.kinds = c.kinds;
    rows.fallback = c.fallback;
    std::vector<int> series;
    for (int k : c.kinds) series.push_back(rows.SeriesOf(k));
    EXPECT_EQ(series, c.series) << c.kinds.size() << " " << c.fallback;
  }
}

std::vector<int> Times(int freq, const std::vector<int>& ticks) {
  bidask::Rows rows;
  rows.freq = freq;
  for (size_t i = 0; i < ticks.size(); ++i) {
    bidask::Row r;
    r.fill(0);
    r[0] = ticks[i];
    r[1] = static_cast<int>(i);
    rows.Place(r, static_cast<int>(i));
  }
  std::vector<int> out;
  for (const bidask::Row& r : rows.rows) out.push_back(r[0]);
  return out;
}

TEST(BidAskRows, RowsFollowTheSamplingOfTheFrequency) {
  const int t0 = 9 * 3600;
  // One a minute: a row stays open until its time falls on a minute.
  EXPECT_EQ(Times(101, {t0 + 5, t0 + 30, t0 + 60, t0 + 70, t0 + 120}), (std::vector<int>{t0 + 60, t0 + 120}));
  // Every five minutes: 09:01 is no boundary, 09:05 is.
  EXPECT_EQ(Times(105, {t0 + 5, t0 + 60, t0 + 300, t0 + 310}), (std::vector<int>{t0 + 300, t0 + 310}));
  // Every tick: ticks of one time make one row.
  EXPECT_EQ(Times(115, {t0 + 5, t0 + 5, t0 + 6}), (std::vector<int>{t0 + 5, t0 + 6}));
}

TEST(BidAskRows, ValuesOutsideTheTableHaveNoValue) {
  bidask::Rows rows;
  bidask::Row r;
  r.fill(7);
  rows.rows.push_back(r);
  EXPECT_EQ(rows.Value(0, 12), 7);
  for (auto [row, col] : {std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, -1}, std::pair{0, 13}})
    EXPECT_EQ(rows.Value(row, col), bidask::kNoValue) << row << "," << col;
}

}  // namespace
