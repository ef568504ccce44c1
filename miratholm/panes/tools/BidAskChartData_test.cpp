#include "miratholm/panes/tools/BidAskChartData.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

using Row = std::array<int, 13>;

bidaskchart::RowReader Reader(const std::vector<Row>& rows) {
  return [&rows](int r, int c) {
    return r >= 0 && r < static_cast<int>(rows.size()) ? rows[static_cast<size_t>(r)][static_cast<size_t>(c)]
                                                       : static_cast<int>(0x80000000u);
  };
}

TEST(BidAskChartData, AxisRoundsToReadableSteps) {
  struct Case {
    double min, max, wantMin, wantMax;
  } cases[] = {{0, 2.4, 0, 3}, {0, 25, 0, 27}, {12, 47, 10, 70}, {0.5, 4.2, 0, 6}, {2.5, 7.5, 1, 10}};
  for (const Case& c : cases) {
    double mn = c.min, mx = c.max;
    bidaskchart::NiceRange(&mn, &mx);
    EXPECT_EQ(mn, c.wantMin) << c.min << ".." << c.max;
    EXPECT_EQ(mx, c.wantMax) << c.min << ".." << c.max;
  }
}

TEST(BidAskChartData, SeriesPerKind) {
  // Time, bids, asks, deals (counts), -, their volumes.
  const std::vector<Row> rows = {
      Row{32400, 100, 200, 50, 0, 10, 0, 5},
      Row{0},  // no time: skipped
      Row{32700, 160, 260, 50, 0, 20, 40, 5},
  };
  const auto read = Reader(rows);
  auto k4 = bidaskchart::Compute(4, 3, read, 100);
  EXPECT_DOUBLE_EQ(k4.line[0][0], 10.0);
  EXPECT_DOUBLE_EQ(k4.line[1][0], 0.0);  // zero volume
  EXPECT_DOUBLE_EQ(k4.line[2][2], 10.0);
  // Kind 1 compares with the row just above (no time: all of the row counts).
  auto k1 = bidaskchart::Compute(1, 3, read, 100);
  EXPECT_DOUBLE_EQ(k1.line[0][2], 8.0);
  // Kind 2 with the last row that had a time; an unchanged count gives 0.
  auto k2 = bidaskchart::Compute(2, 3, read, 100);
  EXPECT_DOUBLE_EQ(k2.line[0][2], 0.6);
  EXPECT_DOUBLE_EQ(k2.line[2][2], 0.0);
  auto k9 = bidaskchart::Compute(9, 3, read, 100);
  EXPECT_FALSE(k9.visible[0]);
  EXPECT_TRUE(k9.visible[2]);
  EXPECT_DOUBLE_EQ(k9.line[2][0], -1.0);
}

TEST(BidAskChartData, TwoAreasOnlyWhenTheFirstRowStandsAbove) {
  const std::vector<Row> high = {Row{32400, 90000, 80000, 70000}, Row{32700, 90500, 80100, 70200}};
  const auto read = Reader(high);
  auto s = bidaskchart::Compute(2, 2, read, 100);
  auto g = bidaskchart::ComputeRange(2, 2, read, s, true, false);
  EXPECT_TRUE(g.twoArea);
  EXPECT_GT(g.bandMin, g.max);
  const std::vector<Row> flat = {Row{32400, 1, 1, 1}, Row{32700, 90000, 80000, 70000}};
  const auto read2 = Reader(flat);
  s = bidaskchart::Compute(5, 2, read2, 100);
  g = bidaskchart::ComputeRange(5, 2, read2, s, true, false);
  EXPECT_FALSE(g.twoArea);
}

TEST(BidAskChartData, OrderingAndValueTexts) {
  struct Case {
    long long a, b, c;
    unsigned id;
  } cases[] = {{1, 1, 1, 40227}, {120, 120, 80, 40228}, {1, 1, 2, 40229}, {1, 2, 2, 40230}, {2, 1, 1, 40231},
               {2, 1, 2, 40232}, {1, 2, 1, 40233}, {3, 2, 1, 40234}, {3, 1, 2, 40235}, {2, 1, 3, 40236},
               {2, 3, 1, 40237}, {1, 3, 2, 40238}, {1, 2, 3, 40239}};
  for (const Case& c : cases) EXPECT_EQ(bidaskchart::OrderStringId(c.a, c.b, c.c), c.id) << c.a << c.b << c.c;
  EXPECT_EQ(bidaskchart::ValueText(-5, true, false), "--");
  EXPECT_EQ(bidaskchart::ValueText(123456, true, false), "12.35");
  EXPECT_EQ(bidaskchart::ValueText(123456, false, false), "12.346");
  EXPECT_EQ(bidaskchart::ValueText(1234, true, true), "1234");
  EXPECT_EQ(bidaskchart::RatioText(-0.0001, true, false), "0.00");
  EXPECT_EQ(bidaskchart::MapTimeToX(0, 102, 9 * 3600, 9 * 3600, 9 * 3600 + 95), 1);
  EXPECT_EQ(bidaskchart::MapTimeToX(0, 102, 20 * 3600, 9 * 3600, 13 * 3600), 101);
}

// A futures symbol trades a day session and a night session that runs past midnight: the chart
// lays out the session of its newest row, with the hours it really covers.
TEST(BidAskChartData, TheNewestRowChoosesTheSessionOfTheAxis) {
  const int futures[4] = {8451345, 15000500, 0, 0};
  const int stock[4] = {9001330, 0, 0, 0};
  const int lunch[4] = {9301200, 13001600, 0, 0};  // a lunch break: one axis over the day
  constexpr int kH = 3600, kNone = static_cast<int>(0x80000000u);
  struct Case {
    const int* times;
    int newest, open, close;
  } cases[] = {
      {futures, kNone, 8 * kH + 2700, 13 * kH + 2700},        // no rows: the first session
      {futures, 10 * kH, 8 * kH + 2700, 13 * kH + 2700},      // the day
      {futures, 13 * kH + 3000, 8 * kH + 2700, 13 * kH + 2700},  // the row five minutes after the close
      {futures, 14 * kH + 1800, 8 * kH + 2700, 13 * kH + 2700},  // the break: still the day's chart
      {futures, 20 * kH, 15 * kH, 29 * kH},                  // the evening
      {futures, 2 * kH, 15 * kH, 29 * kH},                   // after midnight, as a time of day
      {futures, 26 * kH, 15 * kH, 29 * kH},                  // after midnight, counted on from 24:00
      {stock, 20 * kH, 9 * kH, 13 * kH + 1800},
      {lunch, 10 * kH, 9 * kH + 1800, 16 * kH},
      {lunch, 14 * kH, 9 * kH + 1800, 16 * kH},
  };
  for (const Case& c : cases) {
    const bidaskchart::Session s = bidaskchart::ChooseSession(c.times, c.newest);
    EXPECT_EQ(s.open, c.open) << c.newest;
    EXPECT_EQ(s.close, c.close) << c.newest;
  }
  const bidaskchart::Session night{15 * kH, 29 * kH};
  EXPECT_EQ(bidaskchart::SessionTime(night, 2 * kH), 26 * kH);
  EXPECT_EQ(bidaskchart::SessionTime(night, 5 * kH + 300), 29 * kH + 300);
  EXPECT_EQ(bidaskchart::SessionTime(night, 10 * kH), 10 * kH);  // a day row stays before the open
  // The night chart leaves the day's rows out; the day chart keeps its pre-open rows.
  const bidaskchart::Session nightChosen = bidaskchart::ChooseSession(futures, 20 * kH);
  const bidaskchart::Session dayChosen = bidaskchart::ChooseSession(futures, 10 * kH);
  EXPECT_FALSE(bidaskchart::OnSessionAxis(nightChosen, 10 * kH));
  EXPECT_TRUE(bidaskchart::OnSessionAxis(nightChosen, 2 * kH));
  EXPECT_TRUE(bidaskchart::OnSessionAxis(dayChosen, 8 * kH + 1800));
  // The hours the axis labels: from the first whole hour of the session, past midnight at night.
  const std::vector<int> dayHours = bidaskchart::SessionHours({8 * kH + 2700, 13 * kH + 2700});
  EXPECT_EQ(dayHours, (std::vector<int>{9 * kH, 10 * kH, 11 * kH, 12 * kH, 13 * kH}));
  const std::vector<int> nightHours = bidaskchart::SessionHours(night);
  ASSERT_EQ(nightHours.size(), 15u);
  EXPECT_EQ(nightHours.front(), 15 * kH);
  EXPECT_EQ(nightHours.back() / kH % 24, 5);
  // A night row after midnight lands right of the evening, inside the plot.
  const int evening = bidaskchart::MapTimeToX(0, 302, 20 * kH, night.open, night.close);
  const int late = bidaskchart::MapTimeToX(0, 302, bidaskchart::SessionTime(night, 2 * kH), night.open, night.close);
  EXPECT_GT(late, evening);
  EXPECT_LT(late, 301);
}

}  // namespace
