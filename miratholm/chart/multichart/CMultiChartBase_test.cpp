#include "miratholm/chart/multichart/CMultiChartBase.h"

#include <gtest/gtest.h>

#include <vector>

#include "miratholm/chart/multichart/CMultiChartCell.h"
#include "miratholm/common/paint/CMemDCCache.h"
#include "miratholm/common/style/CColorScheme.h"
#include "platform/mfc/CDC.h"

namespace {

TEST(MultiChartScale, RangesRoundOutToWholePercentsWithTheirLabels) {
  struct Case {
    double top, bottom;
    int scaleTop, scaleBottom, middle;
  };
  const Case cases[] = {
      {270, -270, 300, -300, 0},   // every symbol between +1.2 % and +2.7 %
      {40, -40, 100, -100, 0},     // a narrow day
      {145, -145, 200, -200, 0},   // 1.45 % rounds to the next whole percent
      {300, -300, 300, -300, 0},   // a whole percent stays
      {50, 50, 150, -50, 50},      // equal ends open by a percent either way
      {0, 0, 0, 0, 0},             // no data: no scale
  };
  for (const Case& c : cases) {
    const MultiChartScale s = CalcMultiChartScale(c.top, c.bottom);
    EXPECT_EQ(s.top, c.scaleTop) << c.top;
    EXPECT_EQ(s.bottom, c.scaleBottom) << c.top;
    EXPECT_EQ(s.grid[0], c.scaleTop) << c.top;
    EXPECT_EQ(s.grid[1], c.middle) << c.top;
    EXPECT_EQ(s.grid[2], c.scaleBottom) << c.top;
  }
  EXPECT_STREQ(FormatMultiChartLabel(300), "3%");
  EXPECT_STREQ(FormatMultiChartLabel(-300), "-3%");
  EXPECT_STREQ(FormatMultiChartLabel(0), "0%");
  EXPECT_STREQ(FormatMultiChartLabel(250), "2.50%");
}

std::vector<int> Walk(int count, int page, BOOL horizontal, BOOL cycle, BOOL keyboard, int steps) {
  std::vector<int> out{0};
  for (int i = 0; i < steps; ++i) out.push_back(StepMultiChartPage(SB_PAGEDOWN, out.back(), 0, count, page, horizontal, cycle, keyboard));
  return out;
}

TEST(MultiChartPaging, PageDownStopsAtTheLastFullPageUnlessTheTimerCycles) {
  // 20 symbols in 3 x 3: the last page starts at 11 and stays there from the keyboard.
  EXPECT_EQ(Walk(20, 9, FALSE, FALSE, TRUE, 3), (std::vector<int>{0, 9, 11, 11}));
  // With cycling on, a keyboard page down at the last page never wraps ...
  EXPECT_EQ(Walk(20, 9, FALSE, TRUE, TRUE, 3), (std::vector<int>{0, 9, 11, 11}));
  // ... the timer's does, in both directions.
  EXPECT_EQ(Walk(20, 9, FALSE, TRUE, FALSE, 3), (std::vector<int>{0, 9, 11, 0}));
  EXPECT_EQ(Walk(10, 3, TRUE, TRUE, FALSE, 4), (std::vector<int>{0, 3, 6, 7, 0}));
  // 10 symbols in 1 x 3 (horizontal).
  EXPECT_EQ(Walk(10, 3, TRUE, FALSE, TRUE, 4), (std::vector<int>{0, 3, 6, 7, 7}));
}

TEST(MultiChartPaging, LinesThumbAndPageUpStayInsideTheList) {
  struct Case {
    int code, pos, track, count, page;
    BOOL horizontal;
    int expected;
  };
  const Case cases[] = {
      {SB_LINEDOWN, 7, 0, 10, 3, TRUE, 7},    // no symbol beyond the page: line right stops
      {SB_LINEDOWN, 6, 0, 10, 3, TRUE, 7},
      {SB_LINEDOWN, 11, 0, 20, 9, FALSE, 11}, // clamped to the last full page
      {SB_LINEUP, 0, 0, 20, 9, FALSE, 0},
      {SB_PAGEUP, 5, 0, 20, 9, FALSE, 0},
      {SB_THUMBTRACK, 0, 15, 20, 9, FALSE, 11},
      {SB_THUMBPOSITION, 0, 4, 20, 9, FALSE, 4},
      {SB_TOP, 5, 0, 20, 9, FALSE, 5},        // vertical: top and bottom move nothing
      {SB_TOP, 5, 0, 10, 3, TRUE, 4},
  };
  for (const Case& c : cases)
    EXPECT_EQ(StepMultiChartPage(c.code, c.pos, c.track, c.count, c.page, c.horizontal, FALSE, TRUE), c.expected)
        << c.code << " from " << c.pos;
}

TEST(MultiChartCell, TradingPeriodsSitSideBySideOnThePlot) {
  CMultiChartCell cell;
  cell.Reset(nullptr, FALSE);
  const RECT plot = {0, 0, 101, 50};  // 100 pixels of width
  // A morning of 2 hours and an afternoon of 2 hours.
  cell.SetTradePeriods(20261230, 9 * 3600, 11 * 3600, 20261230, 13 * 3600, 15 * 3600);
  EXPECT_EQ(cell.TimeToX(plot, 9 * 3600), 0);
  EXPECT_EQ(cell.TimeToX(plot, 10 * 3600), 25);
  EXPECT_EQ(cell.TimeToX(plot, 12 * 3600), 50);  // the break maps to the end of the morning
  EXPECT_EQ(cell.TimeToX(plot, 14 * 3600), 75);
  EXPECT_EQ(cell.TimeToX(plot, 16 * 3600), 100);
  EXPECT_TRUE(cell.OverlapsTradePeriod(20261230, 10 * 3600, 12 * 3600));
  EXPECT_FALSE(cell.OverlapsTradePeriod(20261230, 11 * 3600, 13 * 3600));
  EXPECT_FALSE(cell.OverlapsTradePeriod(20261229, 10 * 3600, 12 * 3600));
}

TEST(MultiChartCell, LineWidthsAndVolumeScale) {
  CMultiChartCell cell;
  const int widths[][3] = {{1, 1, 1}, {3, 3, 2}, {5, 5, 4}, {0, 2, 1}, {6, 2, 1}};
  for (const auto& w : widths) {
    cell.SetLineWidth(w[0]);
    EXPECT_EQ(cell.GetLineWidth(), w[1]) << w[0];
  }
  CMultiChartCell empty;
  empty.CalcMaxVolume();
  BOOL changed = FALSE;
  empty.CalcVolumeScale(&changed);
  EXPECT_EQ(empty.GetVolumeScale(), 6);
  EXPECT_TRUE(changed);
  empty.CalcVolumeScale(&changed);
  EXPECT_FALSE(changed);
}

TEST(MultiChartCell, ScaleMapsPercentOntoThePlotAndClamps) {
  CMultiChartCell cell;
  cell.SetHorzRange(0, 200);
  cell.SetVertRange(0, 120);
  cell.CalcLayout(nullptr, nullptr, 10, FALSE);
  const RECT& plot = cell.GetPlotRect();
  ASSERT_GT(plot.bottom, plot.top);
  EXPECT_EQ(cell.PercentToY(300, 300, -300), plot.top);
  EXPECT_EQ(cell.PercentToY(-300, 300, -300), plot.bottom - 1);
  EXPECT_EQ(cell.PercentToY(900, 300, -300), plot.top);
  EXPECT_EQ(cell.PercentToY(-900, 300, -300), plot.bottom - 1);
  EXPECT_EQ(cell.PercentToY(100, 0, 0), plot.top);
}

// Each hour label stands on its tick mark in the axis colour; a label that would run past the
// axis, or crowd the one before it, is left out.
TEST(MultiChartCell, TheTimeAxisLabelsItsHoursWhereTheyFit) {
  ASSERT_TRUE(CColorScheme::LoadColorsetResource(kColorsetResourceId));
  CColorScheme scheme;
  ASSERT_TRUE(scheme.LoadStyle(0));
  ASSERT_NE(scheme.GetColor(74), scheme.GetColor(73));
  CMemDCCache cache;
  CDC* dc = cache.GetMemDC(420, 200, TRUE);
  ASSERT_NE(dc, nullptr);
  const auto ticks = [&](int width) {
    CMultiChartCell cell;
    cell.Reset(&scheme, FALSE);
    cell.SetTradePeriods(20261230, 9 * 3600, 13 * 3600, 20261230, 0, 0);
    cell.SetHorzRange(0, width);
    cell.SetVertRange(0, 200);
    cell.CalcLayout(dc, nullptr, 16, FALSE);
    const RECT plot = cell.GetPlotRect();
    dc->FillSolidRect(0, 0, 420, 200, RGB(1, 2, 3));
    cell.DrawTimeAxis(dc, nullptr);
    std::vector<int> hours;
    for (int hour = 9; hour <= 13; ++hour)
      if (dc->GetPixel(cell.TimeToX(plot, hour * 3600), plot.bottom) == scheme.GetColor(74)) hours.push_back(hour);
    return hours;
  };
  EXPECT_EQ(ticks(410), (std::vector<int>{9, 10, 11, 12})) << "13:00 would run past the axis";
  const std::vector<int> crowded = ticks(70);
  ASSERT_FALSE(crowded.empty());
  EXPECT_LT(crowded.size(), 4u) << "labels 15 pixels apart cannot all be shown";
}

// Where the second period begins at the time of day the first ends, the hour there is one label;
// a join off the whole hour still labels the next hour in the second period.
TEST(MultiChartCell, TheHoursWhereTwoPeriodsJoinAreLabelled) {
  ASSERT_TRUE(CColorScheme::LoadColorsetResource(kColorsetResourceId));
  CColorScheme scheme;
  ASSERT_TRUE(scheme.LoadStyle(0));
  CMemDCCache cache;
  CDC* dc = cache.GetMemDC(820, 200, TRUE);
  ASSERT_NE(dc, nullptr);
  const struct {
    int end0, start1, end1;
    std::vector<int> hours;
  } cases[] = {{12 * 3600, 12 * 3600, 15 * 3600, {9, 10, 11, 12, 13, 14}},
               {12 * 3600 + 1800, 12 * 3600 + 1800, 15 * 3600, {9, 10, 11, 12, 13, 14}},
               {12 * 3600, 13 * 3600, 15 * 3600, {9, 10, 11, 12, 13, 14}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.start1);
    CMultiChartCell cell;
    cell.Reset(&scheme, FALSE);
    cell.SetTradePeriods(20261230, 9 * 3600, c.end0, 20261230, c.start1, c.end1);
    cell.SetHorzRange(0, 810);
    cell.SetVertRange(0, 200);
    cell.CalcLayout(dc, nullptr, 16, FALSE);
    const RECT plot = cell.GetPlotRect();
    dc->FillSolidRect(0, 0, 820, 200, RGB(1, 2, 3));
    cell.DrawTimeAxis(dc, nullptr);
    std::vector<int> hours;
    for (int hour = 9; hour <= 15; ++hour)
      if (dc->GetPixel(cell.TimeToX(plot, hour * 3600), plot.bottom) == scheme.GetColor(74)) hours.push_back(hour);
    EXPECT_EQ(c.hours, hours);
  }
}

// The frame goes round the chart rectangle alone; a cell too low for a chart gets none.
TEST(MultiChartCell, TheFrameGoesRoundTheChartRectangle) {
  ASSERT_TRUE(CColorScheme::LoadColorsetResource(kColorsetResourceId));
  CColorScheme scheme;
  ASSERT_TRUE(scheme.LoadStyle(0));
  CMemDCCache cache;
  CDC* dc = cache.GetMemDC(300, 200, TRUE);
  ASSERT_NE(dc, nullptr);
  const COLORREF back = RGB(1, 2, 3), frame = scheme.GetColor(70);
  ASSERT_NE(back, frame);
  for (int height : {200, 20}) {
    CMultiChartCell cell;
    cell.Reset(&scheme, FALSE);
    cell.SetTradePeriods(20261230, 9 * 3600, 13 * 3600, 20261230, 0, 0);
    cell.SetHorzRange(0, 300);
    cell.SetVertRange(0, height);
    cell.CalcLayout(dc, nullptr, 16, FALSE);
    const RECT plot = cell.GetPlotRect();
    dc->FillSolidRect(0, 0, 300, 200, back);
    cell.DrawFrame(dc);
    if (plot.right <= plot.left || plot.bottom <= plot.top) {
      EXPECT_EQ(20, height);
      for (int x : {0, 150, 299}) EXPECT_EQ(back, dc->GetPixel(x, height / 2)) << x;
      continue;
    }
    EXPECT_EQ(frame, dc->GetPixel(plot.left, plot.top));
    EXPECT_EQ(frame, dc->GetPixel(plot.right - 1, plot.bottom - 1));
    EXPECT_EQ(frame, dc->GetPixel((plot.left + plot.right) / 2, plot.bottom - 1));
    EXPECT_EQ(back, dc->GetPixel(plot.left + 1, plot.top + 1));
    EXPECT_EQ(back, dc->GetPixel(0, 0)) << "the cell's corner";
    EXPECT_EQ(back, dc->GetPixel(plot.left, plot.bottom + 2)) << "the time axis";
  }
}

}  // namespace
