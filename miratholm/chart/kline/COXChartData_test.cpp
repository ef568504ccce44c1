// The point-and-figure column rules on fixtures of ticks and bars: boxes, reversals, the first
// column, sequences, normalisation, records that hold no value, and the merge of history pages.
#include "miratholm/chart/kline/COXChartData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>
#include <vector>

namespace {

constexpr int kNoValue = static_cast<int>(0x80000000u);

GoxHistData Bar(int date, int high, int low, int close, int time = 0) {
  GoxHistData b = {};
  b.nDate = b.nDate2 = date;
  b.nTime = time;
  b.nHigh = high;
  b.nLow = low;
  b.nClose = close;
  b.nOpen = close;
  b.dVolume = 1;
  return b;
}

// A model with 4 decimals (prices are taken as they are), a fixed box and a reversal.
struct Model : COXChartData {
  Model(int freq, int box, int reversal) {
    SetFreq(freq);
    SetDecimals(4);
    SetParams(0, box, reversal);
    CalcBoxSize(nullptr);
  }
  void Ticks(const std::vector<int>& prices) {
    std::vector<GoxHistData> v;
    int t = 90000;
    for (int p : prices) v.push_back(Bar(20250310, p, p, p, t++));
    COXBuildState st;
    int dir = -1;
    for (size_t i = 0; i < v.size(); ++i) {
      st.floor = Floor(v[i].nClose);
      st.ceil = Ceil(v[i].nClose);
      AddTick(v[i], &st, &dir, i == 0, static_cast<int>(i));
    }
  }
};

TEST(OXColumns, TicksOpenExtendJoinAndReverse) {
  Model m(1, 10, 3);
  m.Ticks({101, 115, 121, 135, 105});
  ASSERT_EQ(1, m.GetColumnCount());
  EXPECT_EQ(1, m.GetColumn(0).kind);  // the ceiling moved from 110 to 120: an X column
  EXPECT_EQ(110, m.GetColumn(0).bottom);
  EXPECT_EQ(130, m.GetColumn(0).top);  // 121 and 135 raised it; 105 turned back only 2 boxes
  EXPECT_EQ(105, m.GetColumn(0).close);
  Model r(1, 10, 3);
  r.Ticks({101, 115, 121, 135, 105, 100});  // 100 (ceiling 100) turns back 3 boxes
  ASSERT_EQ(2, r.GetColumnCount());
  EXPECT_EQ(0, r.GetColumn(1).kind);
  EXPECT_EQ(100, r.GetColumn(1).bottom);
  EXPECT_EQ(120, r.GetColumn(1).top);
  EXPECT_EQ(1, r.GetColumn(1).sequence);  // the second column of the same day
  EXPECT_EQ(5, r.GetColumn(1).firstRecord);
  EXPECT_EQ(130, r.GetHighestTop());
  EXPECT_EQ(100, r.GetLowestBottom());
}

// Day bars with box 10 and reversal 3: the first column waits until the range spans 3 boxes.
TEST(OXColumns, BarsWithThreeBoxReversals) {
  Model m(8, 10, 3);
  m.MergeRecords(std::vector<GoxHistData>{Bar(20250303, 105, 95, 100), Bar(20250304, 112, 101, 110),
                                          Bar(20250305, 133, 115, 130), Bar(20250306, 131, 112, 115),
                                          Bar(20250307, 126, 99, 100), Bar(20250310, 145, 108, 140)}
                     .data(),
                 6, FALSE);
  ASSERT_TRUE(m.Rebuild());
  ASSERT_EQ(3, m.GetColumnCount());
  const COXColumn& x = m.GetColumn(0);
  EXPECT_EQ(1, x.kind);
  EXPECT_EQ(100, x.bottom);  // the lowest ceiling of the lows
  EXPECT_EQ(130, x.top);     // opened by the third bar, (130 - 100) / 10 = 3
  EXPECT_EQ(4, x.recordCount);  // three bars opened it, the fourth extended it
  const COXColumn& o = m.GetColumn(1);
  EXPECT_EQ(0, o.kind);
  EXPECT_EQ(100, o.bottom);  // 126/99: the low's ceiling 100 is 3 boxes under 130
  EXPECT_EQ(120, o.top);
  EXPECT_EQ(99, o.open);
  const COXColumn& x2 = m.GetColumn(2);
  EXPECT_EQ(1, x2.kind);
  EXPECT_EQ(110, x2.bottom);
  EXPECT_EQ(140, x2.top);
  EXPECT_EQ(0, x2.sequence);  // first reversal of its own date
}

TEST(OXColumns, FirstBarColumnByTheMidpoint) {
  struct Case {
    int close, kind;
  } cases[] = {{115, 1}, {114, 0}};
  for (const Case& c : cases) {
    Model m(8, 10, 3);
    const GoxHistData bars[] = {Bar(20250303, 131, 99, c.close)};  // floor 130, ceiling 100
    m.MergeRecords(bars, 1, FALSE);
    ASSERT_TRUE(m.Rebuild());
    ASSERT_EQ(1, m.GetColumnCount()) << c.close;
    EXPECT_EQ(c.kind, m.GetColumn(0).kind) << c.close;
  }
}

TEST(OXColumns, BarsThatNeverSpanTheReversalMakeNoColumn) {
  Model m(8, 10, 3);
  const GoxHistData bars[] = {Bar(20250303, 105, 95, 100), Bar(20250304, 112, 101, 110)};
  m.MergeRecords(bars, 2, FALSE);
  ASSERT_TRUE(m.Rebuild());
  EXPECT_EQ(0, m.GetColumnCount());
  COXColumn pseudo;
  ASSERT_TRUE(m.GetLatestRecordColumn(&pseudo));
  EXPECT_EQ(100, pseudo.top);  // the floors of the first record's high and low
  EXPECT_EQ(90, pseudo.bottom);
}

// Records holding the quote library's no-value marker never reach the columns, nor do minute
// bars without time, high or low.
TEST(OXColumns, RecordsWithoutValuesAreSkipped) {
  Model m(2, 10, 1);
  const GoxHistData bars[] = {Bar(20250303, 105, 95, 100, 90100), Bar(20250303, kNoValue, kNoValue, kNoValue, 90200),
                              Bar(20250303, 125, 0, 120, 90300), Bar(20250303, 125, 118, 120, 0),
                              Bar(20250303, 135, 121, 130, 90500)};
  EXPECT_FALSE(m.IsValidBar(bars[1]));
  EXPECT_FALSE(m.IsValidBar(bars[2]));
  EXPECT_FALSE(m.IsValidBar(bars[3]));
  m.MergeRecords(bars, 5, FALSE);
  ASSERT_TRUE(m.Rebuild());
  ASSERT_EQ(1, m.GetColumnCount());
  EXPECT_EQ(130, m.GetColumn(0).top);
  EXPECT_EQ(100, m.GetColumn(0).bottom);
  EXPECT_EQ(2, m.GetColumn(0).recordCount);
}

TEST(OXColumns, BoxSizeAndNormalisation) {
  EXPECT_EQ(123400, COXChartData::NormalizePrice(1234, 2));
  EXPECT_EQ(1234, COXChartData::NormalizePrice(1234, 4));
  EXPECT_EQ(12, COXChartData::NormalizePrice(1234, 6));
  Model zero(8, 0, 0);  // a box and a reversal below 1 become 1
  EXPECT_EQ(1, zero.GetBoxSize());
  EXPECT_EQ(1, zero.GetReversal());
}

// Pages overlap by their boundary record and may carry repeated or unordered dates: the history
// holds each date once, in order.
TEST(OXColumns, MergedPagesAreOrderedAndHoldEachDateOnce) {
  Model m(8, 10, 3);
  const GoxHistData newer[] = {Bar(20250305, 130, 120, 125), Bar(20250306, 131, 121, 126), Bar(20250307, 132, 122, 127)};
  const GoxHistData older[] = {Bar(20250304, 120, 110, 115), Bar(20250303, 110, 100, 105), Bar(20250304, 120, 110, 115),
                               Bar(20250305, 130, 120, 125)};
  m.MergeRecords(newer, 3, FALSE);
  m.MergeRecords(older, 4, TRUE);
  EXPECT_EQ(5, m.GetHistoryCount());
  EXPECT_TRUE(m.Rebuild());
  ASSERT_EQ(1, m.GetColumnCount());
  EXPECT_EQ(20250303, m.GetColumn(0).date);
}

// Box boundaries over the whole int range: the floor truncates p / B, the ceiling of a positive
// price is the smallest multiple of B at or above it, held at the highest multiple that fits an
// int; at or below 0 the ceiling truncates (p + B - 1) / B as the floor does.
TEST(OXColumns, BoxBoundariesHoldOverTheWholePriceRange) {
  std::mt19937 rng(20250310);
  std::vector<std::pair<int, int>> cases;  // price, box
  for (int box : {1, 2, 7, 10, 1000, 999983, 65536, INT_MAX / 2, INT_MAX})
    for (long long p : {0LL, 1LL, -1LL, static_cast<long long>(INT_MAX), INT_MAX - 1LL, static_cast<long long>(INT_MIN),
                        INT_MIN + 1LL, INT_MAX - box + 1LL, INT_MAX - box + 0LL, INT_MAX - 2LL * box + 1LL,
                        static_cast<long long>(box), box - 1LL, box + 1LL})
      if (p >= INT_MIN && p <= INT_MAX) cases.push_back({static_cast<int>(p), box});
  std::uniform_int_distribution<int> any(INT_MIN, INT_MAX), near(0, 4000), boxes(1, 5000);
  for (int i = 0; i < 200000; ++i) {
    const int box = i % 3 ? boxes(rng) : std::max(1, any(rng) & INT_MAX);
    const int p = i % 2 ? any(rng) : INT_MAX - near(rng);
    cases.push_back({p, box});
  }
  for (const auto& [p, box] : cases) {
    Model m(1, box, 3);
    ASSERT_EQ(box, m.GetBoxSize());
    const long long b = box, q = p;
    const long long floor = b * (q / b);
    long long ceil;
    if (q > 0) {
      ceil = q % b == 0 ? q : q - q % b + b;
      const long long highest = INT_MAX - INT_MAX % b;
      if (ceil > highest) ceil = highest;
    } else {
      ceil = b * ((q + b - 1) / b);
    }
    ASSERT_EQ(floor, m.Floor(p)) << p << " / " << box;
    ASSERT_EQ(ceil, m.Ceil(p)) << p << " / " << box;
  }
}

// Ticks in the box just under 2^31 make columns whose bottom is never above their top and never
// below the lowest tick's box.
TEST(OXColumns, TicksNearTheTopOfTheIntRangeKeepTheirColumnsInRange) {
  Model m(1, 1000, 1);
  std::vector<int> ticks;
  for (long long p = 2147480000; p <= 2147483600; p += 400) ticks.push_back(static_cast<int>(p));
  for (long long p = 2147483600; p >= 2147480000; p -= 700) ticks.push_back(static_cast<int>(p));
  ticks.push_back(INT_MAX);
  m.Ticks(ticks);
  ASSERT_GE(m.GetColumnCount(), 2);
  for (int i = 0; i < m.GetColumnCount(); ++i) {
    const COXColumn& c = m.GetColumn(i);
    EXPECT_LE(c.bottom, c.top) << i;
    EXPECT_GE(c.bottom, 2147480000) << i;
    EXPECT_LE(c.top, 2147483000) << i;
  }
}

}  // namespace
