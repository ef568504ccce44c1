// The three-line-break lines on fixtures of closes: continuation, turns beyond the n-line
// extreme, ties, today's bars replacing and continuing lines, the bar repairs, colours and state
// texts, and the value axis on a logarithmic scale.
#include "miratholm/chart/kline/CTATLBObj.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "miratholm/layout/settings/kchart/CKChartModeData.h"

namespace {

std::vector<GoxHistData> Closes(const std::vector<int>& closes, int firstDay = 1) {
  std::vector<GoxHistData> v;
  int d = firstDay;
  for (int c : closes) {
    GoxHistData b = {};
    b.nDate = b.nDate2 = 20250300 + d++;
    b.nOpen = b.nHigh = b.nLow = b.nClose = c;
    b.dVolume = 1;
    v.push_back(b);
  }
  return v;
}

struct Line {
  double top, bottom, dir;
};

std::vector<Line> LinesOf(const CTATLBObj& m) {
  std::vector<Line> out;
  for (int i = 0; i < m.GetLineCount(); ++i) out.push_back({m.GetLine(i).GetValue(0), m.GetLine(i).GetValue(1), m.GetLine(i).GetValue(2)});
  return out;
}

void ExpectLines(const std::vector<Line>& want, const CTATLBObj& m, const char* what) {
  const std::vector<Line> got = LinesOf(m);
  ASSERT_EQ(want.size(), got.size()) << what;
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(want[i].top, got[i].top) << what << " line " << i;
    EXPECT_EQ(want[i].bottom, got[i].bottom) << what << " line " << i;
    EXPECT_EQ(want[i].dir, got[i].dir) << what << " line " << i;
  }
}

TEST(TLBLines, ContinueAndTurnBeyondTheLastNLines) {
  struct Case {
    const char* what;
    int n;
    std::vector<int> closes;
    std::vector<Line> lines;
  } cases[] = {
      {"all closes equal", 3, {10, 10, 10}, {}},
      {"a turn needs the 3-line extreme", 3, {10, 11, 12, 11, 10, 9}, {{11, 10, 1}, {12, 11, 1}, {11, 9, 2}}},
      {"a close at the last top adds nothing", 3, {10, 11, 12, 12}, {{11, 10, 1}, {12, 11, 1}}},
      {"n = 1 turns at the last line's edge", 1, {10, 11, 12, 10}, {{11, 10, 1}, {12, 11, 1}, {11, 10, 2}}},
      {"falling then rising", 2, {20, 18, 16, 19, 21}, {{20, 18, 2}, {18, 16, 2}, {21, 18, 1}}},
  };
  for (const Case& c : cases) {
    CKChartModeData settings;
    settings.SetTLBAll(c.n);
    CTATLBObj m;
    m.SetModeData(&settings);
    const std::vector<GoxHistData> bars = Closes(c.closes);
    ASSERT_TRUE(m.SetBars(bars.data(), static_cast<int>(bars.size())));
    m.BuildLines();
    ExpectLines(c.lines, m, c.what);
  }
}

TEST(TLBLines, TheTurnStartsAtTheEndOfTheOldestLookedAtLine) {
  CTATLBObj m;  // without settings n is 3
  const std::vector<GoxHistData> bars = Closes({10, 11, 12, 11, 10, 9});
  m.SetBars(bars.data(), 6);
  ASSERT_EQ(3, m.BuildLines());
  EXPECT_EQ(m.GetLine(0).endDate, m.GetLine(2).startDate);
  EXPECT_EQ(bars[5].nDate, m.GetLine(2).endDate);
  EXPECT_EQ(bars[0].nDate, m.GetLine(0).startDate);
  EXPECT_EQ(28, m.GetLineColorId(0));
  EXPECT_EQ(29, m.GetLineColorId(2));
  EXPECT_EQ(21, m.GetLineColorId(3));
  EXPECT_EQ(41192u, m.GetLineStateTextId(0));  // the first line turns up
  EXPECT_EQ(41190u, m.GetLineStateTextId(1));  // a continuing rise
  EXPECT_EQ(41193u, m.GetLineStateTextId(2));  // a turn down
}

// Today's bars: a first realtime bar at or before a line's end takes that line and every later
// one away; the realtime bars then continue the rest.
TEST(TLBLines, TodaysBarsReplaceAndContinueTheNewestLines) {
  CTATLBObj m;
  std::vector<GoxHistData> bars = Closes({10, 11, 12, 13});
  m.SetBars(bars.data(), 4);
  ASSERT_EQ(3, m.BuildLines());
  // Today's bar has the date of the last history bar (a day the history already closed).
  std::vector<GoxHistData> today = Closes({11}, 4);
  m.SetRealtimeBars(today);
  EXPECT_EQ(2, m.UpdateLinesByInstant());
  // 13 was replaced by 11, which is neither above 12 nor below the 3-line low (10): no line.
  ExpectLines({{11, 10, 1}, {12, 11, 1}}, m, "replaced");
  EXPECT_EQ(1, m.GetChangedLineCount());
  today = Closes({14}, 5);
  m.BuildLines();
  m.SetRealtimeBars(today);
  EXPECT_EQ(4, m.UpdateLinesByInstant());
  EXPECT_EQ(14.0, m.GetLine(3).GetValue(0));
}

TEST(TLBLines, BarRepairsAndVolume) {
  std::vector<GoxHistData> bars = Closes({0, 20, 0});
  bars[1].nOpen = 0;
  bars[1].nHigh = 15;
  bars[1].nLow = 0;
  for (auto& b : bars) b.dVolume = -1;
  CTATLBObj m;
  ASSERT_TRUE(m.SetBars(bars.data(), 3));
  EXPECT_FALSE(m.SetBars(nullptr, 3));
  m.SetBars(bars.data(), 3);
  const std::vector<GoxHistData>& r = m.GetBars();
  EXPECT_EQ(20, r[0].nClose);  // a missing close takes the first positive close
  EXPECT_EQ(20, r[1].nOpen);   // a missing open the previous close
  EXPECT_EQ(20, r[1].nHigh);   // the high is never under the open
  EXPECT_EQ(20, r[1].nLow);    // a missing low is the open
  EXPECT_EQ(20, r[2].nClose);
  EXPECT_FALSE(m.HasVolume());
}

// A logarithmic axis maps positive values through the logarithm and never takes it of a value at
// or below 0.
TEST(TLBLines, LogScaleNeverTakesTheLogOfZeroOrLess) {
  const RECT r = {0, 0, 100, 100};
  EXPECT_EQ(0, CTATLBObj::ValueToY(100, r, 100, 10, TRUE));
  EXPECT_EQ(100, CTATLBObj::ValueToY(10, r, 100, 10, TRUE));
  EXPECT_EQ(50, CTATLBObj::ValueToY(std::sqrt(1000.0), r, 100, 10, TRUE));
  EXPECT_EQ(50, CTATLBObj::ValueToY(0, r, 100, -100, TRUE));  // a scale through 0 stays linear
  EXPECT_EQ(100, CTATLBObj::ValueToY(-100, r, 100, -100, TRUE));
  EXPECT_EQ(39, CTATLBObj::CalcBlockWidth(1000, 24));
  EXPECT_EQ(3, CTATLBObj::CalcBlockWidth(10, 24));
}

}  // namespace
