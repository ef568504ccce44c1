// The rows the data inspector's settings add to the intraday chart's deal.
#include <gtest/gtest.h>

#include <vector>

#include "miratholm/tick/TickPaneTestRig.h"

using namespace tick_test;

namespace {
CString Label(UINT id) {
  CString s;
  s.LoadString(id);
  return s;
}
bool HasRow(const std::vector<CTickInspectRow>& rows, UINT id) {
  for (const CTickInspectRow& r : rows)
    if (r.label == Label(id)) return true;
  return false;
}
}  // namespace

// ShowPriceDiff adds the price-difference row for a futures outright only (not for a spread, not
// for a stock, not while off); without a record of the deal's minute it reads "no data".
TEST_F(TickPaneTest, ThePriceDifferenceRowOfAFuturesOutright) {
  const int outright = src_.AddSymbol("TXF1.TF", "TXF", QUOTE_EXCH_TAIFEX, QUOTE_TYPE_FUTURES, 2, 2000000);
  const int spread = src_.AddSymbol("TXS1.TF", "TXS", QUOTE_EXCH_TAIFEX, QUOTE_TYPE_FUTURES, 1, 2000);
  src_.Event(QUOTE_EVENT_TABLE, 0, 0);
  Pump();
  const struct {
    const char* id;
    int sym, show;
    bool row;
  } kCases[] = {{"TXF1.TF", outright, 1, true}, {"TXF1.TF", outright, 0, false}, {"TXS1.TF", spread, 1, false},
                {"2330.TW", sym_, 1, false}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.id);
    for (int i = 0; i < 5; ++i) Deal(c.sym, 32400 + 60 * i + 30, c.sym == sym_ ? 100000 : 2000000 + 100 * i, 5);
    const char* id = c.id;
    const int show = c.show;
    Open(1, 800, 500, [id, show](CTickModeData& s) {
      s.SetSymbolID(id, TRUE, FALSE);
      s.SetSubchart(1);
      s.SetShowPriceDiff(show);
    });
    CTickChartWnd* chart = Chart();
    ASSERT_NE(nullptr, chart);
    TickChartLayout l;
    ASSERT_TRUE(chart->GetLayout(&l));
    std::vector<CTickInspectRow> rows;
    chart->GetInspectorRows(POINT{l.pricePlot.left + 12, (l.pricePlot.top + l.pricePlot.bottom) / 2}, &rows);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(c.row, HasRow(rows, 63030));
    for (const CTickInspectRow& r : rows) {
      if (r.label == Label(63030)) {
        EXPECT_EQ(Label(39119), r.value);
      }
    }
    pane_->DestroyWindow();
    pane_ = nullptr;
    Pump();
  }
}

TEST(TickAveragePriceTextTest, DividesByTheDecimalsAndShowsTheStepsDecimals) {
  const struct {
    long value;
    int decimals, step;
    const char* text;
  } kCases[] = {{123456, 2, 2, "1234.56"}, {123456, 2, 1, "1234.6"}, {123456, 12, 2, "123456.00"},
                {123456789, 9, 8, "0.123457"}, {5, 0, 0, "5"}};
  for (const auto& c : kCases) EXPECT_STREQ(c.text, TickAveragePriceText(c.value, c.decimals, c.step)) << c.value;
}

// A deal within a minute names that minute's start in the minute row.
TEST_F(TickPaneTest, TheMinuteRowNamesTheDealsMinute) {
  for (int i = 0; i < 3; ++i) Deal(sym_, 34200 + 60 * i + 30, 100000 + 100 * i, 5);
  Open(2, 800, 500, [](CTickModeData& s) { s.SetVolume(2); });
  CTickChartWnd* chart = Chart();
  ASSERT_NE(nullptr, chart);
  TickChartLayout l;
  ASSERT_TRUE(chart->GetLayout(&l));
  const int x = TickTimeToX(chart->GetSessions(), 34230, l.pricePlot.left + CTickChartWnd::kTimeInset, l.pricePlot.right);
  std::vector<CTickInspectRow> rows;
  ASSERT_GT(chart->GetInspectorRows(POINT{x, (l.pricePlot.top + l.pricePlot.bottom) / 2}, &rows), 8);
  EXPECT_STREQ("09:30:30", rows[1].value);
  EXPECT_STREQ(Label(39125), rows[7].label);
  EXPECT_STREQ("09:30:00", rows[7].value);
}

// The inspector's lines are those of the anchor's own deal, also where several deals share its
// x; an anchor without a position gives the lines without a deal.
TEST_F(TickPaneTest, TheInspectorLinesOfTheAnchorsOwnDeal) {
  Deal(sym_, 32410, 100000, 5);
  Deal(sym_, 32415, 100100, 6);
  Deal(sym_, 32420, 100200, 7);
  Open(2, 800, 500, [](CTickModeData& s) { s.SetVolume(2); });
  CTickChartWnd* chart = Chart();
  ASSERT_NE(nullptr, chart);
  const struct {
    int date, tick;
    const char* time;
  } kCases[] = {{kToday, 0, "09:00:10"}, {kToday, 1, "09:00:15"}, {kToday, 2, "09:00:20"}, {0, 1, nullptr}};
  for (const auto& c : kCases) {
    CToolChartPos pos;
    BOOL in = FALSE;
    if (c.date != 0) {
      ASSERT_TRUE(chart->ResolveAnchor(0, 1, c.date, c.tick, 100000, &pos, &in)) << c.tick;
    } else {
      pos.nTime = c.tick;
    }
    std::vector<CToolInspectLine> lines;
    ASSERT_GT(chart->GetInspectorText(0, &pos, &lines), 5) << c.tick;
    EXPECT_STREQ(c.time ? CString(c.time) : Label(39119), lines[1].value) << c.tick;
  }
}
