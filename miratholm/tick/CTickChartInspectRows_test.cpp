// The rows the data inspector's settings add to the intraday chart's deal.
#include <gtest/gtest.h>

#include <algorithm>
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

// A compare symbol's deal at a time: the deal at that time, else the last one before it, the
// newest one from its time on, none before the first; across a long day of deals, so that the
// narrowing and the scans after it are all taken.
TEST_F(TickPaneTest, TheCompareSymbolsDealAtATime) {
  const int index = src_.AddSymbol("TSE.TW", "TAIEX", QUOTE_EXCH_TSE, QUOTE_TYPE_INDEX, 1, 2000000);
  src_.SetGroups({QuoteGroupInfo{4, "TSE.TW", "Index", {sym_, other_}}});
  src_.Event(QUOTE_EVENT_TABLE, 0, 0);
  Deal(sym_, 32400, 100000);
  std::vector<int> times;
  for (int i = 0; i < 300; ++i) {
    // Uneven gaps: runs of deals within one second and pauses of minutes.
    const int t = 32460 + i * 40 + (i % 7 == 0 ? 0 : i % 3) + (i > 150 ? 600 : 0);
    if (!times.empty() && t <= times.back()) continue;
    times.push_back(t);
    src_.Deal(index, t, 2000000 - 100 * i, 1);
  }
  Pump();
  Open(2, 800, 500, [](CTickModeData& s) { s.SetShowBenchmark(1); });
  CTickChartWnd* chart = Chart();
  ASSERT_NE(nullptr, chart);
  ASSERT_EQ(1u, chart->GetCompareKeys().size());
  CStockKey* c = chart->GetCompareKeys()[0];
  ASSERT_EQ(static_cast<int>(times.size()), c->GetTickCurrentIndex(1));
  TickChartLayout l;
  ASSERT_TRUE(chart->GetLayout(&l));
  const RECT& r = l.pricePlot;
  const int left = r.left + CTickChartWnd::kTimeInset;
  for (int t = 32000; t <= 48600; t += 13) {
    int want = -1;
    for (size_t j = 0; j < times.size(); ++j)
      if (times[j] <= t) want = static_cast<int>(j);
    int got = -2;
    const BOOL found = chart->FindTickByTime(c, r, TickTimeToX(chart->GetSessions(), t, left, r.right), t, &got);
    ASSERT_EQ(want >= 0, !!found) << t;
    ASSERT_EQ(want, got) << t;
  }
  // The inspector's compare rows name that deal's price for the chart's deal under the point.
  Deal(sym_, times[200] + 1, 100100);
  std::vector<CTickInspectRow> rows;
  chart->GetInspectorRows(POINT{TickTimeToX(chart->GetSessions(), times[200] + 1, left, r.right), (r.top + r.bottom) / 2},
                          &rows);
  ASSERT_GE(rows.size(), 3u);
  CString cprice;
  c->GetTickFieldString(1, 200, SF_PRICE, cprice, 1);
  EXPECT_STREQ("TAIEX", rows[rows.size() - 3].value);
  EXPECT_STREQ(cprice, rows[rows.size() - 2].value);
}

// By tick the compare rows take the compare symbol's last deal at or before the deal's time
// among those the shown stretch spans; before the stretch they name no deal.
TEST_F(TickPaneTest, TheCompareRowsByTickKeepToTheShownStretch) {
  const int index = src_.AddSymbol("TSE.TW", "TAIEX", QUOTE_EXCH_TSE, QUOTE_TYPE_INDEX, 1, 2000000);
  src_.SetGroups({QuoteGroupInfo{4, "TSE.TW", "Index", {sym_, other_}}});
  src_.Event(QUOTE_EVENT_TABLE, 0, 0);
  for (int i = 0; i < 10; ++i) {
    src_.Deal(sym_, 32400 + 60 * i + 30, 100000 + 100 * i, 5);
    src_.Deal(index, 32400 + 60 * i, 2000000 - 1000 * i, 1);
  }
  Pump();
  Open(2, 800, 500, [](CTickModeData& s) {
    s.SetChart(3);
    s.SetShowBenchmark(1);
  });
  CTickChartWnd* chart = Chart();
  ASSERT_NE(nullptr, chart);
  ASSERT_TRUE(chart->IsTickAxis());
  ASSERT_EQ(1u, chart->GetCompareKeys().size());
  CStockKey* c = chart->GetCompareKeys()[0];
  int first = -1, last = -1;
  ASSERT_TRUE(chart->GetShownTickBounds(c, 10, &first, &last));
  EXPECT_EQ(0, first);
  EXPECT_EQ(9, last);
  const struct {
    unsigned t;
    int tick;
  } kCases[] = {{32400 + 60 * 4 + 30, 4}, {32400 + 60 * 4, 4}, {32400 + 60 * 4 - 1, 3}, {40000, 9}};
  for (const auto& k : kCases) EXPECT_EQ(k.tick, chart->LastTickAtOrBefore(c, first, last, k.t)) << k.t;
  TickChartLayout l;
  ASSERT_TRUE(chart->GetLayout(&l));
  std::vector<CTickInspectRow> rows;
  // The sixth deal (09:05:30) lies at the sixth column.
  chart->GetInspectorRows(POINT{l.pricePlot.left + 1 + 5 * chart->GetTickStep(), (l.pricePlot.top + l.pricePlot.bottom) / 2},
                          &rows);
  ASSERT_GE(rows.size(), 3u);
  EXPECT_STREQ("09:05:30", rows[1].value);
  CString cprice;
  c->GetTickFieldString(1, 5, SF_PRICE, cprice, 1);
  EXPECT_STREQ(cprice, rows[rows.size() - 2].value);
}

// The chart's own running average (an index has no average series) weighs each minute's value
// by its volume and keeps whole units: 20000.00 x 1 and 20000.01 x 2 average 20000.00(67).
TEST_F(TickPaneTest, TheOwnAverageIsTruncatedToAPriceUnit) {
  const int index = src_.AddSymbol("TSE.TW", "TAIEX", QUOTE_EXCH_TSE, QUOTE_TYPE_INDEX, 1, 2000000);
  src_.Event(QUOTE_EVENT_TABLE, 0, 0);
  Deal(index, 32430, 2000000, 1);
  Deal(index, 32490, 2000001, 2);
  Open(2, 800, 500, [](CTickModeData& s) {
    s.SetSymbolID("TSE.TW", TRUE, FALSE);
    s.SetShowAvgLine(1);
  });
  CTickChartWnd* chart = Chart();
  ASSERT_NE(nullptr, chart);
  ASSERT_FALSE(chart->HasAverageSeries());
  TickChartLayout l;
  ASSERT_TRUE(chart->GetLayout(&l));
  const int x = TickTimeToX(chart->GetSessions(), 32490, l.pricePlot.left + CTickChartWnd::kTimeInset, l.pricePlot.right);
  std::vector<CTickInspectRow> rows;
  chart->GetInspectorRows(POINT{x, (l.pricePlot.top + l.pricePlot.bottom) / 2}, &rows);
  CString average;
  for (const CTickInspectRow& r : rows)
    if (r.label == Label(40006)) average = r.value;
  CStockKey* key = chart->GetStockKey();
  int decimals = 0;
  key->FindSpread(2000000, &decimals);
  EXPECT_STREQ(TickAveragePriceText(2000000, key->GetDecimalPt(), decimals), average);
}

// Over two sessions the look-up first keeps to the session that holds the time; a time in the
// break finds no deal, one after the day's end the last deal.
TEST_F(TickPaneTest, TheCompareSymbolsDealAtATimeOverTwoSessions) {
  const int index = src_.AddSymbol("TSE.TW", "TAIEX", QUOTE_EXCH_TSE, QUOTE_TYPE_INDEX, 1, 2000000);
  for (int sym : {sym_, index}) {
    src_.Info(sym).tradeTime[0] = 9001200;
    src_.Info(sym).tradeTime[1] = 13301600;
  }
  src_.SetGroups({QuoteGroupInfo{4, "TSE.TW", "Index", {sym_, other_}}});
  src_.Event(QUOTE_EVENT_TABLE, 0, 0);
  Deal(sym_, 32400, 100000);
  std::vector<int> times;
  for (int t = 32430; t <= 43200; t += 45 + static_cast<int>(times.size() % 4)) times.push_back(t);
  for (int t = 48600; t <= 57600; t += 37 + static_cast<int>(times.size() % 3)) times.push_back(t);
  for (size_t i = 0; i < times.size(); ++i) src_.Deal(index, times[i], 2000000 - static_cast<int>(i), 1);
  Pump();
  Open(2, 800, 500, [](CTickModeData& s) { s.SetShowBenchmark(1); });
  CTickChartWnd* chart = Chart();
  ASSERT_NE(nullptr, chart);
  ASSERT_EQ(2, chart->GetSessions().Count());
  ASSERT_EQ(1u, chart->GetCompareKeys().size());
  CStockKey* c = chart->GetCompareKeys()[0];
  ASSERT_EQ(static_cast<int>(times.size()), c->GetTickCurrentIndex(1));
  TickChartLayout l;
  ASSERT_TRUE(chart->GetLayout(&l));
  const RECT& r = l.pricePlot;
  const int left = r.left + CTickChartWnd::kTimeInset;
  for (int t = 32000; t <= 59000; t += 29) {
    const bool inBreak = t > 43200 && t < 48600;
    int want = -1;
    for (size_t j = 0; j < times.size(); ++j)
      if (times[j] <= t) want = static_cast<int>(j);
    if (inBreak) want = -1;
    int got = -2;
    const BOOL found = chart->FindTickByTime(c, r, TickTimeToX(chart->GetSessions(), t, left, r.right), t, &got);
    ASSERT_EQ(want >= 0, !!found) << t;
    ASSERT_EQ(want, got) << t;
  }
}

// The money-flow series sum the day's deals up to each minute bar's end: by the side they were
// dealt at, by their size in board lots, and the turnover dealt at the ask against the whole.
TEST_F(TickPaneTest, TheMoneyFlowSeriesSumTheDealsToEachMinute) {
  const struct {
    int time, volume;
    char side;
  } kDeals[] = {{32430, 120, QUOTE_SIDE_ASK}, {32440, 60, QUOTE_SIDE_BID}, {32490, 20, QUOTE_SIDE_ASK}, {32495, 5, QUOTE_SIDE_BID}};
  for (const auto& d : kDeals) src_.Deal(sym_, d.time, 100000, d.volume, d.side);
  Pump();
  CStockKey* key = nullptr;
  ASSERT_TRUE(CStockMgr::Get()->CreateStockKey("2330.TW", &key, TRUE));
  ASSERT_NE(nullptr, key);
  EXPECT_EQ(0, key->GetTickCurrentIndex(TS_MONEYFLOW)) << "held only while asked for";
  key->UpdateTick(TS_MONEYFLOW);
  key->UpdateTick(TS_FUNDFLOW);
  ASSERT_EQ(2, key->GetTickCurrentIndex(TS_MONEYFLOW));
  ASSERT_EQ(2, key->GetTickCurrentIndex(TS_FUNDFLOW));
  const struct {
    int field;
    long first, last;
  } kFields[] = {{SF_TIME, 32460, 32520}, {SF_OUTERVOL, 120, 140}, {SF_INNERVOL, 60, 65}, {SF_OUTERDEALS, 1, 2},
                 {SF_INNERDEALS, 1, 2},  {794, 120, 120},          {795, 60, 60},         {796, 0, 20},
                 {797, 0, 0},            {798, 0, 0},              {799, 0, 5},           {800, 0, 0},
                 {801, 0, 0}};
  for (const auto& f : kFields) {
    EXPECT_EQ(f.first, key->GetTickField(TS_MONEYFLOW, 0, f.field)) << f.field;
    EXPECT_EQ(f.last, key->GetTickField(TS_MONEYFLOW, 1, f.field)) << f.field;
  }
  EXPECT_NEAR(80.0 / 205 * 100, key->GetDoubleTickField(TS_MONEYFLOW, 1, SF_BIGNETPCT), 1e-9);
  EXPECT_DOUBLE_EQ(-2147483648.0, key->GetDoubleTickField(TS_MONEYFLOW, 1, SF_SPOTDIFF)) << "no underlying";
  EXPECT_DOUBLE_EQ(-2147483648.0, key->GetDoubleTickField(TS_MONEYFLOW, 2, SF_BIGNETPCT));
  const long ask = key->GetTickField(TS_FUNDFLOW, 1, SF_ASKTURNOVER), all = key->GetFundFlowTickField(1);
  ASSERT_GT(all, 0);
  EXPECT_NEAR(140.0 / 205, static_cast<double>(ask) / static_cast<double>(all), 0.01);
  EXPECT_EQ(static_cast<long>(QUOTE_NOVALUE), key->GetFundFlowTickField(2));
  delete key;
}

// A futures outright's price-difference row reads its own price less its underlying's value at
// the deal's minute, told from the spot's side (the sign turned).
TEST_F(TickPaneTest, ThePriceDifferenceRowReadsTheUnderlying) {
  const int index = src_.AddSymbol("TSE.TW", "TAIEX", QUOTE_EXCH_TSE, QUOTE_TYPE_INDEX, 1, 2000000);
  const int future = src_.AddSymbol("TXF1.TF", "TXF", QUOTE_EXCH_TAIFEX, QUOTE_TYPE_FUTURES, 2, 2000000);
  src_.Info(future).underlyingId = "TSE.TW";
  src_.Info(future).decimalPt = 2;
  src_.Info(index).decimalPt = 2;
  src_.Event(QUOTE_EVENT_TABLE, 0, 0);
  for (int i = 0; i < 3; ++i) {
    Deal(index, 32430 + 60 * i, 2001000 + 100 * i, 1);
    Deal(future, 32430 + 60 * i, 2000000 + 50 * i, 1);
  }
  Open(1, 800, 500, [](CTickModeData& s) {
    s.SetSymbolID("TXF1.TF", TRUE, FALSE);
    s.SetSubchart(1);
    s.SetShowPriceDiff(1);
  });
  CTickChartWnd* chart = Chart();
  ASSERT_NE(nullptr, chart);
  TickChartLayout l;
  ASSERT_TRUE(chart->GetLayout(&l));
  // The deal of 09:02:30 names the minute that ended at 09:02: spot 20011.00, contract 20000.50.
  const int x = TickTimeToX(chart->GetSessions(), 32550, l.pricePlot.left + CTickChartWnd::kTimeInset, l.pricePlot.right);
  std::vector<CTickInspectRow> rows;
  chart->GetInspectorRows(POINT{x, (l.pricePlot.top + l.pricePlot.bottom) / 2}, &rows);
  bool found = false;
  for (const CTickInspectRow& r : rows)
    if (r.label == Label(63030)) {
      found = true;
      EXPECT_STREQ("10.50", r.value);
    }
  EXPECT_TRUE(found);
}

// An option's inner value over its underlying's deals, on the option's price scale, while the
// key holds the underlying: a call is worth what the index stands above the strike, never less
// than nothing.
TEST_F(TickPaneTest, AnOptionsInnerValueFollowsTheUnderlyingsDeals) {
  const int index = src_.AddSymbol("TSE.TW", "TAIEX", QUOTE_EXCH_TSE, QUOTE_TYPE_INDEX, 1, 2000000);
  const int call = src_.AddSymbol("TXO20000C.TF", "TXO", QUOTE_EXCH_TAIFEX, QUOTE_TYPE_OPTIONS, 1, 5000);
  src_.Info(index).decimalPt = 2;
  src_.Info(call).decimalPt = 1;
  src_.Info(call).strike = 200000;  // 20000.0
  src_.Info(call).underlyingId = "TSE.TW";
  src_.Event(QUOTE_EVENT_TABLE, 0, 0);
  Deal(index, 32430, 2003050, 1);  // 20030.50
  Deal(index, 32490, 1998000, 1);  // below the strike
  CStockKey* key = nullptr;
  ASSERT_TRUE(CStockMgr::Get()->CreateStockKey("TXO20000C.TF", &key, TRUE));
  EXPECT_EQ(0, key->GetInnerValueTickCount()) << "no underlying held yet";
  ASSERT_TRUE(key->SetUpInnerValueStockKey(1, ""));
  ASSERT_EQ(2, key->GetInnerValueTickCount());
  EXPECT_EQ(32430, key->GetInnerValueTickField(0, SF_TIME));
  EXPECT_EQ(305, key->GetInnerValueTickField(0, SF_PRICE));
  EXPECT_EQ(0, key->GetInnerValueTickField(1, SF_PRICE));
  EXPECT_EQ(static_cast<long>(QUOTE_NOVALUE), key->GetInnerValueTickField(2, SF_PRICE));
  EXPECT_EQ(0, key->GetInnerValueByPreClose()) << "the reference stands at the strike";
  delete key;
}
