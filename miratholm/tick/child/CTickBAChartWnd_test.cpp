// The bid/ask volume chart over a real stock manager and the quote library's test market: the
// value range snapping, the minute bars of running totals by side, the strip a deal repaints
// and the notice for a symbol type without a series.
#include "miratholm/tick/child/CTickBAChartWnd.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/chart/tools/CDrawToolMgr.h"
#include "miratholm/chart/tools/Tools.h"
#include "miratholm/common/style/PaintStepTimer.h"
#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "miratholm/quote/PaneTestRig.h"
#include "miratholm/tick/CTickPaneWnd.h"
#include "miratholm/tick/CTickQuoteWnd.h"
#include "miratholm/tick/TickLayout.h"
#include "miratholm/tick/child/StatTestSource.h"
#include "miratholm/tick/child/TickChildKinds.h"

namespace {

class TestPane : public CTickPaneWnd {
 public:
  CTickModeData settings;
  CTickModeData* GetTickModeData() override { return &settings; }
};

class BAChartTest : public pane_test::Fixture<> {
 protected:
  void SetUp() override {
    RegisterTickChildWnds();
    src_.SetDate(20250310);
    sym_ = src_.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 100000);
    idx_ = src_.AddSymbol("TSE.TW", "TAIEX", QUOTE_EXCH_TSE, QUOTE_TYPE_INDEX, 0, 2000000);
    fut_ = src_.AddSymbol("FITX*1.TF", "TX", QUOTE_EXCH_TAIFEX, QUOTE_TYPE_FUTURES, 2, 2000000);
    src_.AddSymbol("0700.hk", "TENCENT", QUOTE_EXCH_HK, QUOTE_TYPE_HKSTOCK, 2, 380000);
    ASSERT_NO_FATAL_FAILURE(OpenDisplay("bachart", 900, 1000));
    ASSERT_NO_FATAL_FAILURE(StartStockMgr(&src_));
  }
  void TearDown() override {
    if (pane_) pane_->DestroyWindow();
    StopAll(nullptr);
  }
  void Open(const char* symbol = "2330.TW") {
    pane_ = new TestPane;
    pane_->settings.SetFontSize(12);
    pane_->settings.SetLayout(1);
    pane_->settings.SetSubchart(kTickKindBAChart);
    CUIntArray kinds;
    kinds.Add(kTickKindBAChart);
    pane_->settings.SetRotatePaneIDs(kinds);
    pane_->settings.SetSymbolID(symbol, TRUE, FALSE);
    ASSERT_TRUE(pane_->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 700, 700), &parent_, 101));
    pane_->OnInitialUpdate();
    Pump();
    ASSERT_NE(nullptr, Chart());
    ASSERT_TRUE(Chart()->m_hWnd);
  }
  CTickBAChartWnd* Chart() { return dynamic_cast<CTickBAChartWnd*>(pane_->GetChild(kTickKindBAChart)); }
  void Paint() {
    Chart()->Invalidate();
    Chart()->UpdateWindow();
    Pump();
  }

  CStatTestSource src_;
  int sym_ = 0, idx_ = 0, fut_ = 0;
  TestPane* pane_ = nullptr;
};

}  // namespace

TEST(BAChartRange, SnapsToRoundSteps) {
  const struct {
    double lower, upper, wantLower, wantUpper;
  } cases[] = {
      {0, 1070, 0, 2500},  // day maximum 1000: step 500
      {0, 0, 0, 0},        // no deals
      {0, 53.5, 0, 75},    // step 5: 55 rounds up until a fifth of the range is a step
      {0, 107000, 0, 125000},
  };
  for (const auto& c : cases) {
    double lo = c.lower, hi = c.upper;
    CTickBAChartWnd::SnapValueRange(&lo, &hi);
    EXPECT_EQ(c.wantLower, lo) << c.upper;
    EXPECT_EQ(c.wantUpper, hi) << c.upper;
  }
}

// Deals of one minute make one bar; the totals run over the day by side; a deal that keeps the
// range repaints only the newest minutes' strip.
TEST_F(BAChartTest, MinuteBarsOfRunningTotalsBySide) {
  Open();
  src_.Deal(sym_, 9 * 3600 + 5, 100000, 3, QUOTE_SIDE_ASK);
  src_.Deal(sym_, 9 * 3600 + 50, 100000, 2, QUOTE_SIDE_BID);
  src_.Deal(sym_, 9 * 3600 + 130, 100050, 4, QUOTE_SIDE_ASK);
  Pump();
  CTickBAChartWnd* c = Chart();
  ASSERT_EQ(2u, c->GetBars().size());
  EXPECT_EQ(32400, c->GetBars()[0].nTime);
  EXPECT_EQ(3.0, c->GetBars()[0].dBid);
  EXPECT_EQ(2.0, c->GetBars()[0].dAsk);
  EXPECT_EQ(32520, c->GetBars()[1].nTime);
  EXPECT_EQ(7.0, c->GetBars()[1].dBid);  // running total
  EXPECT_EQ(2.0, c->GetBars()[1].dAsk);
  EXPECT_EQ(3, c->GetBars()[1].nEndTick);
  EXPECT_GE(c->GetUpper(), 7.0);
  Paint();
  const RECT plot = c->GetPlot();
  ASSERT_GT(plot.right, plot.left);
  EXPECT_LT(c->BarToX(0, plot), c->BarToX(1, plot));
  src_.Deal(sym_, 9 * 3600 + 140, 100050, 0, QUOTE_SIDE_ASK);  // nothing new to the range
  Pump();
  const RECT strip = c->GetLastStrip();
  EXPECT_GT(strip.right, strip.left);
  EXPECT_LT(strip.right - strip.left, plot.right - plot.left);
}

TEST_F(BAChartTest, WithPerformanceLoggingItsPaintsAndNotificationsAreLogged) {
  Open();
  CGoxLog log((dir_ + "/log").c_str(), "BATiming", "BT", FALSE, TRUE);
  host_.log = &log;
  auto lines = [&] {
    log.Flush();
    std::vector<std::string> out;
    std::ifstream in(dir_ + "/log/BATiming.log");
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  };
  // Every step is slow while the limits are forced below 0: the switch alone decides.
  CPaintStepTimer::LimitOverride() = -1;
  Paint();
  src_.Deal(sym_, 9 * 3600 + 5, 100000, 3, QUOTE_SIDE_ASK);
  Pump();
  EXPECT_TRUE(lines().empty()) << "switched off, nothing is timed";
  host_.perf = true;
  Paint();
  src_.Deal(sym_, 9 * 3600 + 65, 100000, 2, QUOTE_SIDE_BID);
  Pump();
  host_.perf = false;
  CPaintStepTimer::LimitOverride() = -2;
  host_.log = nullptr;
  int draws = 0, notices = 0;
  for (const std::string& line : lines()) {
    draws += line.find("[2330.TW]TickBAChartWnd OnDraw over elapse([") != std::string::npos;
    notices += line.find("[2330.TW]TickBAChartWnd OnHalpDataNotify over elapse([") != std::string::npos &&
               line.find("millisecs, message=[") != std::string::npos;
  }
  EXPECT_GE(draws, 1);
  EXPECT_GE(notices, 1);
}

// An index charts its order statistics: the bid and ask orders and the deals of its whole
// market, or of the market less the index's members (the default source); a minute's point is
// its newest row, corrected when that minute's own row comes. A future has two lines and no
// buttons; a symbol type without a series shows the notice.
TEST_F(BAChartTest, AnIndexChartsItsOrderStatistics) {
  using S = CStatTestSource;
  src_.stats[{idx_, 2}] = {S::Row(32400, 10, 0, 5, 0, 3, 0), S::Row(32460, 20, 0, 8, 0, 7, 0), S::Row(32490, 25, 0, 9, 0, 9, 0)};
  src_.stats[{idx_, 33}] = {S::Row(32400, 100, 0, 60, 0, 30, 0), S::Row(32460, 200, 0, 90, 0, 50, 0)};
  src_.stats[{idx_, 36}] = {S::Row(32400, 50, 0, 20, 0, 10, 0), S::Row(32460, 90, 0, 40, 0, 20, 0)};
  src_.stats[{idx_, 37}] = {S::Row(32460, 10, 0, 10, 0, 10, 0)};
  ASSERT_NO_FATAL_FAILURE(Open("TSE.TW"));
  CTickBAChartWnd* c = Chart();
  EXPECT_EQ(2, c->GetSeriesKind());
  ASSERT_EQ(2, c->GetSourceMode());
  struct Want {
    int time;
    double first, second, third;
  };
  auto check = [&](const std::vector<Want>& want, const char* what) {
    ASSERT_EQ(want.size(), c->GetBars().size()) << what;
    for (size_t i = 0; i < want.size(); ++i) {
      const CTickBAChartWnd::Bar& b = c->GetBars()[i];
      EXPECT_EQ(want[i].time, b.nTime) << what << i;
      EXPECT_EQ(want[i].first, b.dBid) << what << i;
      EXPECT_EQ(want[i].second, b.dAsk) << what << i;
      EXPECT_EQ(want[i].third, b.dThird) << what << i;
      EXPECT_EQ(want[i].first - want[i].second, b.dDiff) << what << i;
    }
  };
  // Less the members: a half without the minute's row takes nothing off.
  check({{32400, 50, 40, 20}, {32460, 100, 40, 20}}, "less members ");
  Paint();
  EXPECT_TRUE(c->GetModeButton(0).IsWindowVisible());
  // The chosen source's picture button is the one held down.
  EXPECT_EQ(0, c->GetModeButton(0).GetCheck());
  EXPECT_EQ(1, c->GetModeButton(1).GetCheck());
  c->GetModeButton(0).SendMessage(BM_CLICK);
  Pump();
  EXPECT_EQ(1, c->GetSourceMode());
  EXPECT_EQ(1, pane_->settings.GetSubMarket());
  Paint();
  EXPECT_EQ(1, c->GetModeButton(0).GetCheck());
  EXPECT_EQ(0, c->GetModeButton(1).GetCheck());
  check({{32400, 10, 5, 3}, {32460, 25, 9, 9}}, "whole ");
  // The minute's own row and the next come: the point of 09:01 is set right.
  src_.stats[{idx_, 2}] = {S::Row(32400, 10, 0, 5, 0, 3, 0), S::Row(32460, 21, 0, 8, 0, 7, 0),
                           S::Row(32520, 30, 0, 12, 0, 11, 0), S::Row(32530, 31, 0, 12, 0, 12, 0)};
  src_.Deal(idx_, 32530, 2000100, 1);
  Pump();
  check({{32400, 10, 5, 3}, {32460, 21, 8, 7}, {32520, 31, 12, 12}}, "next minute ");
  EXPECT_GE(c->GetUpper(), 31.0);

  struct Case {
    const char* symbol;
    int series;
    bool buttons;
  } cases[] = {{"FITX*1.TF", 2, false}, {"0700.hk", -1, false}, {"2330.TW", 1, false}};
  src_.stats[{fut_, 2}] = {S::Row(32400, 4, 0, 6, 0, 1, 0)};
  for (const Case& k : cases) {
    ASSERT_TRUE(pane_->SetSymbol(k.symbol, TRUE, TRUE));
    c = Chart();
    c->OnSymbolChanged();
    Paint();
    EXPECT_EQ(k.series, c->GetSeriesKind()) << k.symbol;
    EXPECT_EQ(k.buttons, c->GetModeButton(0).IsWindowVisible() != FALSE) << k.symbol;
  }
  // A symbol without a series is told the chart is not offered for it.
  EXPECT_STREQ("Not offered: Bid/ask chart", CTickBAChartWnd::NotOfferedNotice().GetString());
}

// The chart is a surface of the tick charts' tools: a point finds the minute nearest in column
// and maps back to its height, the arrow keys stay within the minutes, an anchor is found again
// by its minute, and the inspector lists the minute's running totals with the tips at the axes.
TEST_F(BAChartTest, TheMinuteUnderTheToolsAndTheInspector) {
  Open();
  src_.Deal(sym_, 9 * 3600 + 5, 100000, 3, QUOTE_SIDE_ASK);
  src_.Deal(sym_, 9 * 3600 + 50, 100000, 2, QUOTE_SIDE_BID);
  src_.Deal(sym_, 9 * 3600 + 130, 100050, 4, QUOTE_SIDE_ASK);
  Pump();
  Paint();
  CTickBAChartWnd* c = Chart();
  EXPECT_EQ(0x1001, c->GetPaneKindMask());
  EXPECT_TRUE(c->OffersInspector());
  EXPECT_TRUE(c->AcceptsDrawingTools());
  const struct {
    const char* name;
    int area;
  } names[] = {{"0", 0}, {"1", 1}, {"2", -1}, {"", -1}};
  for (const auto& n : names) EXPECT_EQ(n.area, c->FindAreaByName(n.name, TRUE)) << n.name;

  const RECT plot = c->GetPlot();
  ASSERT_GT(plot.bottom - plot.top, 20);
  const POINT second{c->BarToX(1, plot) + 1, (plot.top + plot.bottom) / 2};
  EXPECT_EQ(0, c->HitTestArea(&second, nullptr, FALSE));
  CToolChartPos pos;
  ASSERT_TRUE(c->PointToAnchor(0, &second, &pos));
  EXPECT_EQ(1, pos.nBar);
  EXPECT_EQ(32520, pos.nTime);
  EXPECT_EQ(7, pos.anBarValue[0]);
  POINT back{};
  ASSERT_TRUE(c->AnchorToViewPoint(0, &back, &pos, FALSE));
  EXPECT_NEAR(second.y, back.y, 1) << "the value maps back to its height";

  CToolChartPos stepped;
  EXPECT_FALSE(c->StepAnchor(0, &pos, &stepped, 1, 0)) << "no minute after the newest";
  ASSERT_TRUE(c->StepAnchor(0, &pos, &stepped, -1, 0));
  EXPECT_EQ(0, stepped.nBar);
  EXPECT_EQ(pos.dValue, stepped.dValue) << "a step along keeps the value";
  BOOL inRange = FALSE;
  CToolChartPos found;
  ASSERT_TRUE(c->ResolveAnchor(0, 0, 0, 32400, 5, &found, &inRange));
  EXPECT_TRUE(inRange);
  EXPECT_EQ(0, found.nBar);
  EXPECT_TRUE(c->HasBarAt(&found));
  EXPECT_FALSE(c->ResolveAnchor(0, 0, 0, 32460, 5, &found, &inRange)) << "no bar of that minute";

  std::vector<CTickInspectRow> rows;
  ASSERT_EQ(4, c->GetInspectorLines(second, &rows));
  EXPECT_EQ(CString("TSMC"), rows[0].value);
  EXPECT_EQ(CString("09:02:00"), rows[1].value);
  EXPECT_EQ(CString("7 lots"), rows[2].value) << "a stock's volumes in lots";
  EXPECT_EQ(CString("2 lots"), rows[3].value);
  CString label;
  c->FormatStatusText(0, &pos, &label);
  EXPECT_EQ(CString("TSMC 09:02:00 At the ask:7lots At the bid:2lots"), label);
  c->FormatStatusText(0, &stepped, &label);
  EXPECT_EQ(0, label.Find("TSMC 09:00:00 ")) << label.GetString();
  ASSERT_TRUE(c->ShowInspectorTips(second, TRUE));
  EXPECT_TRUE(c->GetTips().IsShown(0));
  EXPECT_EQ(CString("09:02:00"), c->GetTips().GetText(0));
  EXPECT_TRUE(c->GetTips().IsShown(1));
  c->ShowInspectorTips(second, FALSE);
  EXPECT_FALSE(c->GetTips().IsShown(0));
  EXPECT_FALSE(c->GetTips().IsShown(1));
}

// The data inspector tool works in the chart: put on a minute it hands the frame's bar that
// minute's lines and shows the tips at the axes, Left and Right step it a minute within the
// bars, and putting it down takes the tips away.
TEST_F(BAChartTest, TheInspectorToolStepsTheMinutesWithItsTips) {
  CDrawToolMgr tools;
  ASSERT_TRUE(tools.CreateTools(&parent_));
  std::vector<std::vector<CToolInspectLine>> shown;
  tools.showInspectorLines = [&](CToolPaneBase*, const CToolChartPos&, int, int, const std::vector<CToolInspectLine>& lines,
                                 BOOL, BOOL) {
    shown.push_back(lines);
    return TRUE;
  };
  Open();
  for (int m = 0; m < 4; ++m) src_.Deal(sym_, 9 * 3600 + 60 * m + 5, 100000, 3 + m, QUOTE_SIDE_ASK);
  Pump();
  Paint();
  CTickBAChartWnd* c = Chart();
  ASSERT_TRUE(c->SupportsInspectorTool());
  ASSERT_EQ(4u, c->GetBars().size());
  tools.SelectTool(kToolInspector);
  auto* inspector = dynamic_cast<CInspectorTool*>(tools.GetCurrentTool().get());
  ASSERT_NE(nullptr, inspector);
  const RECT plot = c->GetPlot();
  POINT pt{c->BarToX(2, plot), (plot.top + plot.bottom) / 2};
  CToolChartPos pos;
  ASSERT_TRUE(c->PointToAnchor(0, &pt, &pos));
  tools.BindTool(c);
  ASSERT_TRUE(inspector->InspectAt(c, 0, pos));
  const auto time = [&] { return shown.empty() || shown.back().size() < 2 ? CString() : shown.back()[1].value; };
  EXPECT_EQ(CString("09:02:00"), time());
  EXPECT_EQ(CString("TSMC"), shown.back()[0].value);
  EXPECT_TRUE(c->GetTips().IsShown(0));
  EXPECT_EQ(CString("09:02:00"), c->GetTips().GetText(0));
  EXPECT_TRUE(c->GetTips().IsShown(1));
  const struct {
    UINT key;
    const char* time;
  } kSteps[] = {{VK_LEFT, "09:01:00"}, {VK_LEFT, "09:00:00"}, {VK_LEFT, "09:00:00"}, {VK_RIGHT, "09:01:00"},
                {VK_RIGHT, "09:02:00"}, {VK_RIGHT, "09:03:00"}, {VK_RIGHT, "09:03:00"}};
  for (const auto& k : kSteps) {
    c->SendMessage(WM_KEYDOWN, k.key, 0);
    Pump();
    EXPECT_EQ(CString(k.time), time()) << k.time;
    EXPECT_EQ(CString(k.time), c->GetTips().GetText(0)) << k.time;
  }
  tools.SelectTool(kToolModify);
  EXPECT_FALSE(c->GetTips().IsShown(0));
  EXPECT_FALSE(c->GetTips().IsShown(1));
}

// An index's quote table has the market buttons under its bar: the market less the index's
// members (the default) takes the members' halves off the order figures, the whole market shows
// them whole, and the choice is kept in the settings.
TEST_F(BAChartTest, TheQuoteTablesMarketButtonsOfAnIndex) {
  using S = CStatTestSource;
  src_.stats[{idx_, 33}] = {S::Row(32400, 100, 0, 60, 0, 30, 0), S::Row(32460, 200, 1000, 90, 300, 50, 0)};
  src_.stats[{idx_, 36}] = {S::Row(32460, 90, 400, 40, 100, 20, 0)};
  src_.stats[{idx_, 37}] = {S::Row(32460, 10, 100, 10, 100, 10, 0)};
  pane_ = new TestPane;
  pane_->settings.SetFontSize(12);
  pane_->settings.SetLayout(1);
  pane_->settings.SetSubchart(kTickKindQuote);
  CUIntArray kinds;
  kinds.Add(kTickKindQuote);
  pane_->settings.SetRotatePaneIDs(kinds);
  pane_->settings.SetSymbolID("TSE.TW", TRUE, FALSE);
  ASSERT_TRUE(pane_->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 700, 700), &parent_, 101));
  pane_->OnInitialUpdate();
  Pump();
  auto* q = dynamic_cast<CTickQuoteWnd*>(pane_->GetChild(kTickKindQuote));
  ASSERT_TRUE(q && q->m_hWnd);
  q->OnSymbolChanged();
  q->Invalidate();
  q->UpdateWindow();
  Pump();
  ASSERT_TRUE(q->HasMarketButtons());
  EXPECT_TRUE(q->GetMarketButton(0).IsWindowVisible());
  EXPECT_EQ(2, q->GetMarket());
  CStockKey* key = pane_->GetStockKey();
  EXPECT_EQ(TickQuoteFourDecimals(100), q->MarketFieldCell(key, 40).text) << "200 less 90 and 10";
  EXPECT_EQ(TickQuoteFourDecimals(40), q->MarketFieldCell(key, 42).text);
  EXPECT_EQ(CString("5.00"), q->MarketFieldCell(key, 117).text) << "500 lots over 100 orders";
  EXPECT_EQ(CString("--"), q->MarketFieldCell(key, 14).text);
  EXPECT_EQ(CString("20"), q->MarketFieldCell(key, 58).text) << "50 deals less 20 and 10";
  q->GetMarketButton(0).SendMessage(BM_CLICK);
  Pump();
  EXPECT_EQ(1, q->GetMarket());
  EXPECT_EQ(1, pane_->settings.GetTSEMarket());
  EXPECT_EQ(TickQuoteFourDecimals(200), q->MarketFieldCell(key, 40).text);
  // A stock has no buttons.
  ASSERT_TRUE(pane_->SetSymbol("2330.TW", TRUE, TRUE));
  q = dynamic_cast<CTickQuoteWnd*>(pane_->GetChild(kTickKindQuote));
  q->OnSymbolChanged();
  EXPECT_FALSE(q->HasMarketButtons());
  EXPECT_FALSE(q->GetMarketButton(0).IsWindowVisible());
}
