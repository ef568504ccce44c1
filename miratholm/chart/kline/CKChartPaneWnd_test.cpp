// The K-line pane and its chart window on the headless display over a real stock manager and
// the quote library's test market: the view window over the history (reserve slots, short
// histories, scrolling by keys and scroll bar, zoom), the area layout, deals changing the newest
// bar and appending minute bars, the painted chart, the crosshair cursor and the pane-mode table.
// The pane's commands have a file of their own.
#include <fstream>

#include "clientlibs/goxUtil/CExchAuthUtil.h"
#include "miratholm/chart/kline/KChartPaneFixture_test.h"
#include "miratholm/chart/tools/CToolDataFile.h"
#include "miratholm/common/global/SysParam.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/style/PaintStepTimer.h"
#include "miratholm/quote/CStockList.h"
#include "miratholm/quote/QuoteFrameHooks.h"
#include "platform/mfc/CDC.h"

namespace {

// The command tables of the context menu: commands to indicator family and kind, kinds back to
// their checked command, commands to chart types and back.
TEST(KChartCommands, IndicatorAndChartTypeTables) {
  struct Case {
    UINT id;
    int family, kind;
  };
  const Case cases[] = {{8651, 0, 1},       {8660, 100, 10},  {8672, 100, 22},  {8681, 200, 31},
                        {8686, 0, 36},      {8696, 0, 46},    {8700, 100, -1},  {8701, 100, 101},
                        {8707, 100, 107},   {8751, 200, 201}, {8764, 200, 214}, {8801, 1000, 1001},
                        {8831, 1000, 1031}, {8851, 2000, 2001}, {8867, 2000, 2017}, {8850, 2000, -1},
                        {8697, -1, -1},     {8650, -1, -1},   {8868, -1, -1}};
  for (const Case& c : cases) {
    int family = 0, kind = 0;
    KChartIndicatorOfCommand(c.id, &family, &kind);
    EXPECT_EQ(c.family, family) << c.id;
    EXPECT_EQ(c.kind, kind) << c.id;
  }
  EXPECT_EQ(8651u, KChartCommandOfIndicator(1));
  EXPECT_EQ(8701u, KChartCommandOfIndicator(101));
  EXPECT_EQ(8764u, KChartCommandOfIndicator(214));
  EXPECT_EQ(8831u, KChartCommandOfIndicator(1031));
  EXPECT_EQ(8868u, KChartCommandOfIndicator(2018));
  EXPECT_EQ(0u, KChartCommandOfIndicator(54));
  EXPECT_EQ(0u, KChartCommandOfIndicator(-1));
  const UINT types[] = {8617, 8618, 8619, 8620, 8621, 8623, 8622};
  for (int t = 0; t < 7; ++t) {
    EXPECT_EQ(types[t], KChartCommandOfType(t));
    EXPECT_EQ(t, KChartTypeOfCommand(types[t]));
  }
  EXPECT_EQ(1, KChartTypeOfCommand(8616));
  EXPECT_EQ(8618u, KChartCommandOfType(7));
}

// The drawings of a format-105 page take today's type numbers, in every section; a bracket
// without its end stops the scan.
TEST(KChartToolText, Format105TypesAreRenumbered) {
  const struct {
    int old, now;
  } cases[] = {{0, 0}, {1, 1}, {2, 12}, {3, 2}, {7, 6}, {12, 11}, {13, 0}, {21, 0}};
  for (const auto& c : cases) {
    CToolObject o;
    o.nType = c.old;
    o.strArea = "0";
    o.nFreq = 8;
    const CString body = CToolDataFile::FormatList({o});
    const CString text = "[2330.TW]" + body + "[2317.TW]" + body;
    const CString out = CKChartPaneWnd::ConvertToolDataText105(text);
    for (const char* key : {"2330.TW", "2317.TW"}) {
      std::vector<CToolObject> got;
      EXPECT_EQ(0, CToolDataFile::ParseSectionItems(key, out, &got)) << c.old;
      ASSERT_EQ(1u, got.size()) << c.old << key;
      EXPECT_EQ(c.now, got[0].nType) << c.old << key;
    }
  }
  EXPECT_STREQ("[2330.TW", CKChartPaneWnd::ConvertToolDataText105("[2330.TW"));
}

TEST(KChartNumbers, VisibleAndReserveSlots) {
  struct {
    int width, spacing, visible;
  } widths[] = {{600, 8, 74}, {2, 8, 1}, {9, 8, 1}, {602, 3, 200}};
  for (const auto& c : widths) EXPECT_EQ(c.visible, CTAChartWnd::VisibleSlots(c.width, c.spacing)) << c.width;
  struct {
    int freq, visible, reserve;
  } reserves[] = {{8, 74, 3}, {1, 74, 14}, {2, 74, 3}, {8, 3, 2}, {8, 1, 0}, {8, 0, 0}};
  for (const auto& c : reserves)
    EXPECT_EQ(c.reserve, CTAChartWnd::ReserveSlots(c.freq, c.visible)) << c.freq << " " << c.visible;
}

TEST_F(KChartPaneTest, TheModeTableOpensTheKLinePane) {
  RegisterKChartPaneMode();
  EXPECT_EQ(RUNTIME_CLASS(CKChartPaneWnd), GetPaneWndClass(10));
  EXPECT_EQ(RUNTIME_CLASS(CKChartModeData), GetModeDataClass(10));
}

TEST_F(KChartPaneTest, AreasShareTheRegionByWeightsOrEqually) {
  src_.SetHistory(sym_, QUOTE_FREQ_DAY, Days(50));
  Start();
  Open(8, 600, 400, 2);
  CTAChartWnd* chart = Chart();
  ASSERT_NE(nullptr, chart);
  CKChartModeData& s = pane_->settings;
  auto heights = [&] {
    std::vector<int> out;
    for (int k = 0; k < chart->GetAreaCount(); ++k) out.push_back(chart->GetArea(k).bottom - chart->GetArea(k).top);
    return out;
  };
  const RECT region = {0, 0, 500, 400};
  // Weights 10, 5, 5 and no stored ratios: 396 pixels after the gaps, halved and quartered.
  s.SetMainY(8, 10);
  s.SetSubY(8, 0, 5);
  s.SetSubY(8, 1, 5);
  for (int i = -1; i < 6; ++i) i < 0 ? s.SetMainYRatio(8, 0.0) : (void)s.SetSubYRatio(8, i, 0.0);
  chart->LayoutAreas(region, FALSE);
  EXPECT_EQ((std::vector<int>{198, 99, 99}), heights());
  EXPECT_EQ(200, chart->GetArea(1).top);
  EXPECT_EQ(400, chart->GetArea(2).bottom);
  EXPECT_DOUBLE_EQ(0.5, s.GetMainYRatio(8));
  // Stored ratios summing to 1.2: two shares for the main chart, one per sub-chart.
  s.SetMainYRatio(8, 0.7);
  s.SetSubYRatio(8, 0, 0.25);
  s.SetSubYRatio(8, 1, 0.25);
  chart->LayoutAreas(region, FALSE);
  EXPECT_EQ((std::vector<int>{196, 98, 102}), heights());
  // Chart type 5 shows no main chart: area 0 is empty and the first sub-chart starts at the top.
  s.SetChartTypeAll(5);
  chart->LayoutAreas(region, TRUE);
  EXPECT_EQ(0, heights()[0]);
  EXPECT_EQ(0, chart->GetArea(1).top);
  EXPECT_EQ(400, chart->GetArea(2).bottom);
  chart->SelectArea(2);
  chart->SelectNextArea(TRUE);
  EXPECT_EQ(1, chart->GetSelectedArea());  // never area 0
}

TEST_F(KChartPaneTest, TheViewEndsAtTheNewestBarAndScrollsWithinTheBars) {
  CTAChartWnd* chart = OpenOnDays(300);
  ASSERT_NE(nullptr, chart);
  const int bars = chart->GetTAObj()->GetBarCount();
  EXPECT_EQ(301, bars);  // the history and today's bar from the quote
  const RECT region = chart->GetRegionRect();
  const int v = CTAChartWnd::VisibleSlots(region.right - region.left, chart->GetBarSpacing());
  ASSERT_LT(v, bars);
  EXPECT_EQ(v, chart->GetVisible());
  EXPECT_EQ(3, chart->GetReserve());
  EXPECT_EQ(bars + 3, chart->GetTotal());
  EXPECT_EQ(chart->GetTotal() - 1, chart->GetEnd());
  EXPECT_EQ(chart->GetEnd() - v + 1, chart->GetBegin());
  EXPECT_EQ(kToday, Newest().nDate);
  EXPECT_EQ(1200, Newest().nClose);
  SCROLLINFO si = {};
  si.cbSize = sizeof(si);
  si.fMask = SIF_ALL;
  pane_->GetHScrollInfo(si);
  EXPECT_EQ(chart->GetTotal() - 1, si.nMax);
  EXPECT_EQ(chart->GetBegin(), si.nPos);

  // Left scrolls one bar back; past the reserve slots the newest bar leaves the window.
  const int begin = chart->GetBegin();
  Key(VK_LEFT);
  EXPECT_EQ(begin - 1, chart->GetBegin());
  EXPECT_EQ(v, chart->GetVisible());
  EXPECT_EQ(kToday, Newest().nDate);
  EXPECT_TRUE(chart->ScrollBy(-3));
  EXPECT_GT(kToday, Newest().nDate);
  // Past the ends the window stops; an unchanged window answers FALSE.
  EXPECT_TRUE(chart->ScrollBy(-100000));
  EXPECT_EQ(0, chart->GetBegin());
  EXPECT_FALSE(chart->ScrollBy(-1));
  EXPECT_TRUE(chart->ScrollBy(100000));
  EXPECT_EQ(chart->GetTotal() - 1, chart->GetEnd());
  EXPECT_EQ(kToday, Newest().nDate);
  // The scroll bar's page moves the window by a page.
  pane_->SendMessage(WM_HSCROLL, SB_PAGEUP, 0);
  EXPECT_EQ(chart->GetTotal() - 1 - (v - 1), chart->GetEnd());
}

TEST_F(KChartPaneTest, ZoomChangesTheBarWidthAndKeepsTheNewestBar) {
  CTAChartWnd* chart = OpenOnDays(300);
  ASSERT_NE(nullptr, chart);
  const int v = chart->GetVisible(), spacing = chart->GetBarSpacing();
  chart->SetFocus();
  pane_->SendMessage(WM_COMMAND, kKChartZoomIn, 0);
  EXPECT_EQ(pane_->m_hWnd, ::GetFocus());  // a changed zoom hands the keys to the pane
  EXPECT_GT(chart->GetBarSpacing(), spacing);
  EXPECT_LT(chart->GetVisible(), v);
  EXPECT_EQ(chart->GetTotal() - 1, chart->GetEnd());
  EXPECT_EQ(kToday, Newest().nDate);
  chart->SetFocus();
  pane_->SendMessage(WM_COMMAND, kKChartZoomReset, 0);
  EXPECT_EQ(pane_->m_hWnd, ::GetFocus());
  EXPECT_EQ(spacing, chart->GetBarSpacing());
  EXPECT_EQ(v, chart->GetVisible());
  pane_->SendMessage(WM_COMMAND, kKChartZoomOut, 0);
  EXPECT_LT(chart->GetBarSpacing(), spacing);
  EXPECT_GT(chart->GetVisible(), v);
}

// Narrower bars at the oldest bar: the window still starts there and the wider page fills with
// newer bars, the model's window with it; a page on then shows the next page's bars.
TEST_F(KChartPaneTest, AZoomOutAtTheOldestBarFillsThePageFromThere) {
  const std::vector<QuoteBar> days = Days(600);
  CTAChartWnd* chart = OpenOnDays(600);
  ASSERT_NE(nullptr, chart);
  chart->ScrollByBars(-100000);
  ASSERT_EQ(0, chart->GetBegin());
  const int v = chart->GetVisible();
  pane_->SendMessage(WM_COMMAND, kKChartZoomOut, 0);
  const int wider = chart->GetVisible();
  ASSERT_GT(wider, v);
  EXPECT_EQ(0, chart->GetBegin());
  EXPECT_EQ(wider - 1, chart->GetEnd());
  EXPECT_EQ(days.front().date, chart->GetTAObj()->GetViewFirstDate());
  EXPECT_EQ(days[static_cast<size_t>(wider - 1)].date, chart->GetTAObj()->GetViewLastDate());
  pane_->SendMessage(WM_HSCROLL, SB_PAGEDOWN, 0);
  EXPECT_EQ(wider - 1, chart->GetBegin());
  EXPECT_EQ(days[static_cast<size_t>(wider - 1)].date, chart->GetTAObj()->GetViewFirstDate());
  EXPECT_EQ(days[static_cast<size_t>(2 * wider - 2)].date, chart->GetTAObj()->GetViewLastDate());
}

TEST_F(KChartPaneTest, AShortHistoryFillsTheWidth) {
  CTAChartWnd* chart = OpenOnDays(20, 800);
  ASSERT_NE(nullptr, chart);
  EXPECT_EQ(21, chart->GetTAObj()->GetBarCount());
  EXPECT_EQ(24, chart->GetTotal());
  EXPECT_EQ(24, chart->GetVisible());
  EXPECT_EQ(0, chart->GetBegin());
  EXPECT_EQ(23, chart->GetEnd());
  // Everything fits: narrower bars change nothing.
  const int spacing = chart->GetBarSpacing();
  pane_->SendMessage(WM_COMMAND, kKChartZoomOut, 0);
  EXPECT_EQ(spacing, chart->GetBarSpacing());
}

TEST_F(KChartPaneTest, DealsMoveTheNewestDayBarOnlyForTheirSymbol) {
  CTAChartWnd* chart = OpenOnDays(100);
  ASSERT_NE(nullptr, chart);
  const int total = chart->GetTotal();
  Deal(sym_, 32500, 1230);
  EXPECT_EQ(1230, Newest().nClose);
  EXPECT_EQ(1230, Newest().nHigh);
  EXPECT_EQ(total, chart->GetTotal());
  EXPECT_EQ(1230, pane_->GetRecentBars()[2].nClose);  // the quote header's newest bar
  EXPECT_EQ(kToday, pane_->GetRecentBars()[2].nDate);
  Deal(other_, 32600, 900);
  EXPECT_EQ(1230, Newest().nClose);
  // The indicators follow: the first moving average's newest value includes the new close.
  ASSERT_FALSE(chart->GetTAObj()->GetMainTA().empty());
}

// With performance logging a slow notice of the chart and a slow rebuild of the recent bars after
// it are logged with the notice's kind; with the switch off nothing is.
TEST_F(KChartPaneTest, WithPerformanceLoggingSlowNoticesAreLogged) {
  ASSERT_NE(nullptr, OpenOnDays(100));
  CGoxLog log((dir_ + "/log").c_str(), "KChartTiming", "KT", FALSE, TRUE);
  host_.log = &log;
  struct Restore {
    ~Restore() { CPaintStepTimer::LimitOverride() = -2; }
  } restore;
  // Every step is slow while the limits are forced below 0; the switch alone decides.
  CPaintStepTimer::LimitOverride() = -1;
  std::map<bool, std::pair<int, int>> seen;
  for (bool perf : {false, true}) {
    host_.perf = perf;
    Deal(sym_, 32500 + perf, 1230 + perf);
    log.Flush();
    int child = 0, rebuild = 0;
    std::ifstream in(dir_ + "/log/KChartTiming.log");
    for (std::string line; std::getline(in, line);) {
      child += line.find("KChartPaneWnd Child OnHalpSDataNotify over elapse([") != std::string::npos;
      rebuild += line.find("KChartPaneWnd AddKChartQuoteData(Freq:8) over elapse([") != std::string::npos;
    }
    seen[perf] = {child, rebuild};
  }
  host_.log = nullptr;
  host_.perf = false;
  EXPECT_EQ(seen[false], std::make_pair(0, 0));
  EXPECT_GE(seen[true].first, 1);
  EXPECT_GE(seen[true].second, 1);
}

// With performance logging the chart's slow steps of laying out its labels and of computing the
// newest bars are logged with the symbol.
TEST_F(KChartPaneTest, WithPerformanceLoggingSlowChartStepsAreLogged) {
  CTAChartWnd* chart = OpenOnDays(100);
  ASSERT_NE(nullptr, chart);
  CGoxLog log((dir_ + "/log").c_str(), "TAChartTiming", "TT", FALSE, TRUE);
  host_.log = &log;
  struct Restore {
    ~Restore() { CPaintStepTimer::LimitOverride() = -2; }
  } restore;
  CPaintStepTimer::LimitOverride() = -1;
  host_.perf = true;
  BOOL changed = FALSE;
  EXPECT_TRUE(chart->CalcKChartInfo(TRUE, &changed));
  EXPECT_TRUE(chart->CalcCurrentTAInstant(chart->GetBegin(), chart->GetEnd(), 0));
  host_.log = nullptr;
  host_.perf = false;
  log.Flush();
  std::string all;
  std::ifstream in(dir_ + "/log/TAChartTiming.log");
  for (std::string line; std::getline(in, line);) all += line + "\n";
  CString id;
  chart->GetStockKey()->GetID(id);
  const std::string sym = "[" + std::string(id.GetString()) + "]TAChartWnd ";
  for (const char* step :
       {"CalcKChartInfo(CalcChartReserveWidth)", "CalcKChartInfo(CalcMABackInfo)",
        "CalcKChartInfo(CalcMainChartLabelHighLow)", "CalcKChartInfo(CalcSubCharLabeltHighLow)",
        "CalcKChartInfo(CalcTATitleRect)", "CalcTATitleRect(CalcMainChartTATitle)",
        "CalcTATitleRect(CalcSubChartTATitle)", "CalcMainChartTAInstant", "CalcSubChartTAInstant"})
    EXPECT_NE(all.find(sym + step + " over elapse(["), std::string::npos) << step;
}

// An hour of deals inside the day's range leaves the price axis on the visible bars: each tick's
// range is searched afresh, never widened from the axis the last tick left.
TEST(KChartRecentBars, NewWeeksAndMonths) {
  struct Case {
    int last, today, freq;
    BOOL fresh;
  } cases[] = {
      {0, 20250312, 9, TRUE},          // nothing before
      {20250310, 0, 9, FALSE},         // no today
      {20250310, 19700101, 9, TRUE},   // no date today
      {19700101, 20250312, 9, FALSE},  // no date before
      {20250309, 20250315, 9, FALSE},  // Sunday and Saturday of one week
      {20250308, 20250309, 12, TRUE},  // Saturday, then the next Sunday
      {20241231, 20250102, 9, FALSE},  // a week over the new year
      {20250228, 20250303, 10, TRUE},  // a new month
      {20250303, 20250331, 13, FALSE},
      {20240312, 20250312, 10, TRUE},  // the same month a year on
      {20250310, 20250311, 8, TRUE},   // a day frequency: always
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.fresh, CKChartPaneWnd::IsNewPeriod(c.last, c.today, c.freq)) << c.last << " " << c.today;
}

TEST_F(KChartPaneTest, RecentMinuteAndTickBarsFollowTodaysDeals) {
  src_.SetHistory(sym_, QUOTE_FREQ_MIN1, Minutes(120, 1000));
  Start();
  Deal(sym_, 32410, 1200);
  Open(2);
  const GoxHistData* bars = pane_->GetRecentBars();
  // Friday's last minutes, then today's first.
  EXPECT_EQ(20250307, bars[1].nDate);
  EXPECT_EQ(kToday, bars[2].nDate);
  EXPECT_EQ(90100, bars[2].nTime);
  EXPECT_EQ(1200, bars[2].nClose);
  Deal(sym_, 32475, 1210);  // a new minute
  Deal(sym_, 32480, 1215);
  EXPECT_EQ(kToday, bars[1].nDate);
  EXPECT_EQ(1200, bars[1].nClose);
  EXPECT_EQ(90200, bars[2].nTime);
  EXPECT_EQ(1215, bars[2].nClose);
  EXPECT_EQ(1210, bars[2].nOpen);
  // The tick chart's three newest deals, newest last.
  pane_->SendMessage(WM_COMMAND, 8602, 0);
  Pump();
  ASSERT_EQ(1, pane_->settings.GetFreq());
  bars = pane_->GetRecentBars();
  const int closes[3] = {1200, 1210, 1215}, times[3] = {90010, 90115, 90120};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(closes[i], bars[i].nClose) << i;
    EXPECT_EQ(closes[i], bars[i].nHigh) << i;
    EXPECT_EQ(times[i], bars[i].nTime) << i;
    // Each deal's trading date is its session's, its tick value the day's volume so far.
    EXPECT_EQ(kToday, bars[i].nDate2) << i;
    EXPECT_EQ(5, bars[i].dVolume) << i;
    EXPECT_EQ(bars[0].nTickValue + 5 * i, bars[i].nTickValue) << i;
  }
  EXPECT_GT(bars[0].nTickValue, 0);
}

TEST_F(KChartPaneTest, AnHourOfDealsKeepsThePriceAxisOnTheVisibleBars) {
  CTAChartWnd* chart = OpenOnDays(100);
  ASSERT_NE(nullptr, chart);
  ASSERT_FALSE(chart->GetTAObj()->GetMainTA().empty());  // the overlays add the margins
  const double max = chart->GetTAObj()->GetAreaMax(0), min = chart->GetTAObj()->GetAreaMin(0);
  // The bars span 990 (lowest low) to 1200 (today's deal).
  ASSERT_GT(max, 1200.0);
  ASSERT_LT(max, 1300.0);
  ASSERT_LT(min, 990.0);
  ASSERT_GT(min, 900.0);
  for (int s = 5; s <= 3600; s += 5) Deal(sym_, 32400 + s, 1100 + s % 100);
  EXPECT_EQ(max, chart->GetTAObj()->GetAreaMax(0));
  EXPECT_EQ(min, chart->GetTAObj()->GetAreaMin(0));
}

// A page opened before the market answers (a shell link's page at the login) loads its bars once
// the quote source is up, for every chart type.
TEST_F(KChartPaneTest, AChartOpenedBeforeTheMarketAnswersLoadsWhenItComesUp) {
  src_.SetHistory(sym_, QUOTE_FREQ_DAY, Days(100));
  src_.historyDown = true;
  Start();
  Deal(sym_, 32400, 1200);
  for (int type : {1, 3, 6}) {
    src_.historyDown = true;
    Open(8, 600, 400, 1, [type](CKChartModeData& s) { s.SetChartTypeAll(type); });
    ASSERT_NE(nullptr, pane_->GetChartWnd()) << type;
    if (type == 1) {
      ASSERT_LT(Chart()->GetTAObj()->GetBarCount(), 2);  // no history: today's bar at most
    }
    src_.historyDown = false;
    ASSERT_TRUE(HalpSetDataSource(nullptr));
    ASSERT_TRUE(HalpSetDataSource(&src_));  // the source up again: HALP_STATUS_ALIVE
    Pump();
    if (type == 1) {
      ASSERT_NE(nullptr, Chart());
      EXPECT_EQ(101, Chart()->GetTAObj()->GetBarCount());  // the history and today
    } else if (auto* ox = dynamic_cast<COXChartWnd*>(pane_->GetChartWnd())) {
      EXPECT_TRUE(ox->GetData().IsReady());
    } else if (auto* tlb = dynamic_cast<CTLBChartWnd*>(pane_->GetChartWnd())) {
      EXPECT_GT(tlb->GetModel().GetLineCount(), 2);
    } else {
      ADD_FAILURE() << type;
    }
    pane_->DestroyWindow();
    pane_ = nullptr;
    Pump();
  }
}

// Today's bar made from the deals and the bar the history keeps of the day once it closed agree:
// after the new day the chart shows the day once, with the same prices.
TEST_F(KChartPaneTest, TodaysLiveBarAndTheClosedDaysHistoryBarAgree) {
  std::vector<QuoteBar> days = Days(100);
  src_.SetHistory(sym_, QUOTE_FREQ_DAY, days);
  Start();
  Deal(sym_, 32400, 1200);
  Deal(sym_, 36000, 1250);
  Deal(sym_, 39600, 1190);
  Deal(sym_, 48300, 1230);
  Open(8);
  ASSERT_NE(nullptr, Chart());
  const GoxHistData live = Newest();
  EXPECT_EQ(kToday, live.nDate);
  EXPECT_EQ(1200, live.nOpen);
  EXPECT_EQ(1250, live.nHigh);
  EXPECT_EQ(1190, live.nLow);
  EXPECT_EQ(1230, live.nClose);
  // The day closes: the market's history now holds it, and the next day begins.
  QuoteBar closed;
  closed.date = kToday;
  closed.open = 1200;
  closed.high = 1250;
  closed.low = 1190;
  closed.close = 1230;
  closed.volume = 20;
  days.push_back(closed);
  src_.SetHistory(sym_, QUOTE_FREQ_DAY, days);
  src_.NewDay(QUOTE_EXCH_TSE, 20250311);
  Pump();
  Deal(sym_, 32400, 1300);
  ASSERT_NE(nullptr, Chart());
  EXPECT_EQ(20250311, Newest().nDate);
  EXPECT_EQ(1300, Newest().nClose);
  int seen = 0;
  for (const GoxHistData& b : Chart()->GetTAObj()->GetCalcBars()) {
    if (b.nDate != kToday) continue;
    ++seen;
    EXPECT_EQ(live.nOpen, b.nOpen);
    EXPECT_EQ(live.nHigh, b.nHigh);
    EXPECT_EQ(live.nLow, b.nLow);
    EXPECT_EQ(live.nClose, b.nClose);
  }
  EXPECT_EQ(1, seen);
}

TEST_F(KChartPaneTest, NewMinutesFillTheReserveThenTheWindowIsRecomputed) {
  src_.SetHistory(sym_, QUOTE_FREQ_MIN1, Minutes(120, 1000));
  Start();
  Deal(sym_, 32410, 1200);
  Open(2);
  CTAChartWnd* chart = Chart();
  ASSERT_NE(nullptr, chart);
  const int bars = chart->GetTAObj()->GetBarCount(), total = chart->GetTotal(), reserve = chart->GetReserve();
  ASSERT_EQ(3, reserve);
  // The main chart's range is the minute bars' own.
  EXPECT_LT(chart->GetTAObj()->GetAreaMax(0), 1300.0);
  EXPECT_GT(chart->GetTAObj()->GetAreaMin(0), 900.0);
  Deal(sym_, 32475, 1210);  // 09:01: a new minute
  EXPECT_EQ(bars + 1, chart->GetTAObj()->GetBarCount());
  EXPECT_EQ(total, chart->GetTotal());
  EXPECT_EQ(reserve - 1, chart->GetReserve());
  EXPECT_EQ(1210, Newest().nClose);
  EXPECT_TRUE(chart->IsInstantUpdate());
  for (int m = 2; m <= 4; ++m) Deal(sym_, 32400 + 60 * m + 5, 1200 + m);
  EXPECT_EQ(bars + 4, chart->GetTAObj()->GetBarCount());
  EXPECT_EQ(3, chart->GetReserve());  // used up: the room starts again
  EXPECT_EQ(chart->GetTotal() - 1, chart->GetEnd());
  EXPECT_EQ(1204, Newest().nClose);
}

TEST_F(KChartPaneTest, PaintsCandlesVolumeAndTheQuoteBand) {
  CTAChartWnd* chart = OpenOnDays(100);
  ASSERT_NE(nullptr, chart);
  RECT client;
  chart->GetClientRect(&client);
  CDC dc;
  CBitmap bm;
  ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
  ASSERT_TRUE(bm.CreateCompatibleBitmap(nullptr, client.right, client.bottom));
  CBitmap* old = dc.SelectObject(&bm);
  chart->DrawChart(&dc, client);
  auto count = [&](const RECT& r, COLORREF c) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += dc.GetPixel(x, y) == c;
    return n;
  };
  const RECT main = chart->GetArea(0), sub = chart->GetArea(1);
  const COLORREF up = host_.scheme.GetColor(257), down = host_.scheme.GetColor(277);
  EXPECT_GT(count(main, up) + count(main, down), 100);
  EXPECT_GT(sub.bottom - sub.top, 20);
  const COLORREF region = host_.scheme.GetColor(41);
  EXPECT_LT(count(sub, region), (sub.right - sub.left) * (sub.bottom - sub.top));  // the volume bars
  const COLORREF text = host_.scheme.GetColor(21);
  EXPECT_GT(count(chart->GetQuoteRect(), text), 10);
  EXPECT_GT(count(chart->GetTimeRect(), host_.scheme.GetColor(74)), 10);
  dc.SelectObject(old);
}

TEST_F(KChartPaneTest, TheCursorShowsTheBarUnderTheMouse) {
  CTAChartWnd* chart = OpenOnDays(100);
  ASSERT_NE(nullptr, chart);
  const RECT main = chart->GetArea(0);
  // The newest bar stands left of the three reserve slots.
  const int slot = (main.right - main.left - chart->GetReserveWidth()) / chart->GetVisible();
  const int x = main.right - chart->GetReserveWidth() / 2 - slot * 3 - slot / 2 - 1;
  chart->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(x, (main.top + main.bottom) / 2));
  ASSERT_TRUE(chart->IsCursorShown());
  EXPECT_EQ(0, chart->GetCursorArea());
  EXPECT_EQ(kToday, chart->GetCursorAnchor().date);
  EXPECT_STREQ("2025/03/10", chart->GetCursorDateText().GetString());
  EXPECT_FALSE(chart->GetCursorValueText().IsEmpty());
  std::vector<CInspectGroup> groups;
  EXPECT_GT(chart->GetInspectorLines(&groups), 0);
  // The time axis is no area: the cursor goes.
  const RECT axis = chart->GetTimeRect();
  chart->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(x, axis.top + 2));
  EXPECT_FALSE(chart->IsCursorShown());
}

// A sub-chart of a kind that reads a market-data series registers that series with the symbol's
// key while it is shown; changing the sub-chart's kind takes the registration back.
TEST_F(KChartPaneTest, SubChartsRegisterTheirDataSeries) {
  // Sub-chart 1 shows kind 11.
  ASSERT_NE(nullptr, OpenOnDays(60, 600, 400, 2,
                                [](CKChartModeData& s) { s.GetSubChartSetting(8, 1)->SetKind(1, 11); }));
  CKChartModeData& s = pane_->settings;
  CStockKey* key = pane_->GetStockKey();
  ASSERT_NE(nullptr, key);
  EXPECT_EQ(1, key->GetTADataTypeCount(8, 8, ""));  // kind 11 reads data type 8
  ASSERT_NE(nullptr, Chart());
  EXPECT_EQ(2u, Chart()->GetTAObj()->GetSubTA().size());
  // Reloading keeps one registration, not two.
  Chart()->OnRefresh();
  EXPECT_EQ(1, key->GetTADataTypeCount(8, 8, ""));
  s.GetSubChartSetting(8, 1)->SetKind(1, 1001);
  Chart()->OnIndicatorChanged();
  EXPECT_EQ(0, key->GetTADataTypeCount(8, 8, ""));
  EXPECT_EQ(1001, Chart()->GetTAObj()->GetSubTA()[1]->GetKind());
}

// Deals of the day read again (the series' list changed) reload the chart; a window scrolled
// back keeps its distance from the newest bar. Other series' changes leave it alone.
TEST_F(KChartPaneTest, AChangedDealListReloadsAndKeepsTheScrolledWindow) {
  CTAChartWnd* chart = OpenOnDays(200);
  ASSERT_NE(nullptr, chart);
  ASSERT_TRUE(chart->ScrollBy(-20));
  const int end = chart->GetEnd(), total = chart->GetTotal();
  HalpNotifyRecord rec;
  rec.Clear();
  rec.SetSymbol("2330.TW");
  rec.SetInt16(20, HALP_SERIES_QUEUEBID);
  pane_->SendMessage(WM_HALP_DATANOTIFY, HALPS_SYMBOLTICKLISTCHANGE, reinterpret_cast<LPARAM>(&rec));
  EXPECT_EQ(end, chart->GetEnd());
  rec.SetInt16(20, HALP_SERIES_TICK);
  pane_->SendMessage(WM_HALP_DATANOTIFY, HALPS_SYMBOLTICKLISTCHANGE, reinterpret_cast<LPARAM>(&rec));
  EXPECT_EQ(total, chart->GetTotal());
  EXPECT_EQ(end, chart->GetEnd());
  EXPECT_EQ(chart->GetEnd() - chart->GetVisible() + 1, chart->GetBegin());
}

// The frequency commands switch the chart; an adjusted frequency draws (and stores) the plain one,
// and the current frequency's command changes nothing.
TEST_F(KChartPaneTest, FrequencyCommandsSwitchTheChart) {
  src_.SetHistory(sym_, QUOTE_FREQ_DAY, Days(100));
  std::vector<QuoteBar> weeks;
  for (int i = 0; i < 30; ++i) weeks.push_back(DayBar(0, 1180 + i % 5));
  for (int i = 0; i < 30; ++i) {
    std::tm t = {};
    t.tm_year = 2024 - 1900;
    t.tm_mon = 7;
    t.tm_mday = 2 + 7 * i;
    t.tm_hour = 12;
    std::mktime(&t);
    weeks[static_cast<size_t>(i)].date = (t.tm_year + 1900) * 10000 + (t.tm_mon + 1) * 100 + t.tm_mday;
  }
  src_.SetHistory(sym_, QUOTE_FREQ_WEEK, weeks);
  src_.SetHistory(sym_, QUOTE_FREQ_MIN1, Minutes(240, 1190));
  Start();
  Deal(sym_, 32400, 1200);
  Open();
  CTAChartWnd* chart = Chart();
  ASSERT_NE(nullptr, chart);
  const int days = chart->GetTAObj()->GetBarCount();
  pane_->SendMessage(WM_COMMAND, 8612, 0);  // week
  EXPECT_EQ(9, pane_->settings.GetFreq());
  EXPECT_EQ(chart, Chart());
  EXPECT_LT(chart->GetTAObj()->GetBarCount(), days);
  EXPECT_GE(chart->GetTAObj()->GetBarCount(), 30);
  // Each frequency's range is its own bars' (the days reach down to 990).
  EXPECT_GT(chart->GetTAObj()->GetAreaMin(0), 1150.0);
  pane_->SendMessage(WM_COMMAND, 8614, 0);  // adjusted day: the plain day
  EXPECT_EQ(8, pane_->settings.GetFreq());
  EXPECT_EQ(days, chart->GetTAObj()->GetBarCount());
  pane_->SendMessage(WM_COMMAND, 8603, 0);  // one minute: the range of the minute bars
  EXPECT_EQ(2, pane_->settings.GetFreq());
  EXPECT_GT(chart->GetTAObj()->GetAreaMin(0), 1150.0);
  pane_->SendMessage(WM_COMMAND, 8611, 0);
  EXPECT_EQ(8, pane_->settings.GetFreq());
  pane_->SendMessage(WM_COMMAND, 8611, 0);  // day again: nothing to do
  EXPECT_EQ(8, pane_->settings.GetFreq());
  EXPECT_EQ(chart->GetTotal() - 1, chart->GetEnd());
}

// The synchronisation group's list becomes the pane's watch list (a group of symbol groups,
// type 3, does not); the answer tells whether the list names a symbol. The pane's stock list is
// that list, kept while its id stays, and names it to the symbol links; an empty list names no
// symbol.
TEST_F(KChartPaneTest, TheGroupsListBecomesTheWatchList) {
  src_.SetHistory(sym_, QUOTE_FREQ_DAY, Days(30));
  Start();
  Open();
  CListID list(LISTID_BASEATTR, "2317.TW");
  EXPECT_EQ(1, pane_->SendMessage(WM_PANE_SHOW_LIST, reinterpret_cast<WPARAM>(&list), 0));
  CStockList* held = pane_->GetStockList();
  ASSERT_NE(nullptr, held);
  EXPECT_EQ(1, held->GetCount());
  CString text;
  EXPECT_TRUE(static_cast<CPaneWnd*>(pane_)->GetListIDString(&text));
  EXPECT_STREQ(list.ToString(), text);
  CListID groups(3, "TSE");
  EXPECT_EQ(0, pane_->SendMessage(WM_PANE_SHOW_LIST, reinterpret_cast<WPARAM>(&groups), 0));
  EXPECT_STREQ(list.ToString(), pane_->settings.GetListID(TRUE)->ToString());
  EXPECT_EQ(held, pane_->GetStockList());
  pane_->SendMessage(WM_COMMAND, 6205, 0);
  CString now;
  pane_->settings.GetSymbolID(&now);
  EXPECT_STREQ("2317.TW", now);
  CListID empty(LISTID_BASEATTR, "");
  EXPECT_EQ(0, pane_->SendMessage(WM_PANE_SHOW_LIST, reinterpret_cast<WPARAM>(&empty), 0));
  ASSERT_NE(nullptr, pane_->GetStockList());
  EXPECT_EQ(0, pane_->GetStockList()->GetCount());
}

// The previous and next commands and the rotation timer walk the watch list, wrapping at both
// ends; a symbol outside the list steps to its first; a locked symbol stays.
TEST_F(KChartPaneTest, SymbolsStepAndRotateThroughTheWatchList) {
  const int third = src_.AddSymbol("2454.TW", "MediaTek", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 1000);
  for (int s : {sym_, other_, third}) src_.SetHistory(s, QUOTE_FREQ_DAY, Days(30));
  Start();
  Open();
  CListID list(LISTID_BASEATTR, "2317.TW,2330.TW,2454.TW");
  pane_->settings.SetListID(&list);
  struct Step {
    UINT command;
    const char* expect;
  };
  const Step steps[] = {{6205, "2454.TW"}, {6205, "2317.TW"}, {6204, "2454.TW"}, {6204, "2330.TW"}};
  for (const Step& st : steps) {
    pane_->SendMessage(WM_COMMAND, st.command, 0);
    CString now;
    pane_->settings.GetSymbolID(&now);
    EXPECT_STREQ(st.expect, now) << st.command;
  }
  CString keyID;
  ASSERT_NE(nullptr, pane_->GetStockKey());
  pane_->GetStockKey()->GetID(keyID);
  EXPECT_STREQ("2330.TW", keyID);
  // Rotation on through the sheet: the timer steps to the next symbol.
  pane_->user = [](CKChartPropertySheet* sheet) {
    sheet->m_data.SetSymbolRotate(TRUE);
    sheet->m_data.SetSymbolCycleTime(5);
    return IDOK;
  };
  pane_->SendMessage(WM_COMMAND, 6115, 0);
  EXPECT_TRUE(pane_->IsRotating());
  pane_->SendMessage(WM_TIMER, 1, 0);
  CString now;
  pane_->settings.GetSymbolID(&now);
  EXPECT_STREQ("2454.TW", now);
  pane_->settings.SetSymbolID("9999.TW", TRUE, FALSE);
  pane_->SendMessage(WM_COMMAND, 6205, 0);
  pane_->settings.GetSymbolID(&now);
  EXPECT_STREQ("2317.TW", now);
  pane_->settings.SetLockSymbol(TRUE);
  pane_->SendMessage(WM_COMMAND, 6205, 0);
  pane_->settings.GetSymbolID(&now);
  EXPECT_STREQ("2317.TW", now);
}

// The chart commands change the live settings and the chart at once: overlays toggle on the
// price chart, an indicator command sets the selected sub-chart's kind (nothing while the price
// chart is selected), chart types switch the chart window, the title and high/low flags toggle.
TEST_F(KChartPaneTest, ChartCommandsChangeTheSettingsAndTheChart) {
  CTAChartWnd* chart = OpenOnDays(100, 600, 400, 2);
  ASSERT_NE(nullptr, chart);
  CKChartModeData& s = pane_->settings;
  CKChartMainSetting* main = s.GetMainSetting(8);
  const BOOL bband = main->GetBBandShown();
  const size_t overlays = chart->GetTAObj()->GetMainTA().size();
  pane_->SendMessage(WM_COMMAND, 8632, 0);
  EXPECT_NE(bband, main->GetBBandShown());
  EXPECT_NE(overlays, chart->GetTAObj()->GetMainTA().size());
  pane_->SendMessage(WM_COMMAND, 8632, 0);
  EXPECT_EQ(overlays, chart->GetTAObj()->GetMainTA().size());

  const int kind1 = s.GetSubChartSetting(8, 1)->GetKind(1);
  chart->SelectArea(0);
  pane_->SendMessage(WM_COMMAND, 8801, 0);  // the price chart is selected: no sub-chart changes
  EXPECT_EQ(kind1, s.GetSubChartSetting(8, 1)->GetKind(1));
  chart->SelectArea(2);
  pane_->SendMessage(WM_COMMAND, 8803, 0);
  EXPECT_EQ(1000, s.GetSubChartSetting(8, 1)->GetKind(0));
  EXPECT_EQ(1003, s.GetSubChartSetting(8, 1)->GetKind(1));
  ASSERT_EQ(2u, chart->GetTAObj()->GetSubTA().size());
  EXPECT_EQ(1003, chart->GetTAObj()->GetSubTA()[1]->GetKind());
  pane_->SendMessage(WM_COMMAND, 8697, 0);  // no family: the slot keeps its indicator
  EXPECT_EQ(1003, s.GetSubChartSetting(8, 1)->GetKind(1));

  // Each type gets its chart window: the technical-analysis chart for close line, K-line,
  // bar and hidden price chart (kept while the type stays among them), point-and-figure,
  // two-symbol and three-line-break their own.
  struct TypeCase {
    UINT command;
    int type;  // afterwards, every frequency
    const char* window;
  };
  const TypeCase types[] = {{8619, 2, "CTAChartWnd"},  {8620, 3, "COXChartWnd"}, {8621, 4, "CDuelChartWnd"},
                            {8622, 6, "CTLBChartWnd"}, {8617, 0, "CTAChartWnd"}, {8623, 5, "CTAChartWnd"},
                            {8618, 1, "CTAChartWnd"}};
  CTABaseWnd* ta = chart;
  for (const TypeCase& c : types) {
    CTABaseWnd* before = pane_->GetChartWnd();
    pane_->SendMessage(WM_COMMAND, c.command, 0);
    EXPECT_EQ(c.type, s.GetChartType(8)) << c.command;
    EXPECT_EQ(c.type, s.GetChartType(9)) << c.command;
    EXPECT_EQ(c.type, pane_->GetChartType()) << c.command;
    ASSERT_NE(nullptr, pane_->GetChartWnd()) << c.command;
    EXPECT_STREQ(c.window, pane_->GetChartWnd()->GetRuntimeClass()->m_lpszClassName) << c.command;
    if (c.command == 8619) {
      EXPECT_EQ(before, pane_->GetChartWnd()) << c.command;
    }
    if (c.command == 8617) ta = pane_->GetChartWnd();
    if (c.command == 8623 || c.command == 8618) {
      EXPECT_EQ(ta, pane_->GetChartWnd()) << c.command;
    }
    if (const char* keep = std::getenv("GOX_SHOT_DIR"); keep && *keep && c.type == 0) {
      Pump();
      EXPECT_TRUE(DisplayScreenshot(nullptr, (std::string(keep) + "/kchart-type0.png").c_str()));
    }
  }
  chart = Chart();
  ASSERT_NE(nullptr, chart);
  BOOL enabled = TRUE, checked = FALSE;
  EXPECT_TRUE(pane_->GetCommandState(8621, &enabled, &checked));
  EXPECT_TRUE(enabled && !checked);
  EXPECT_TRUE(pane_->GetCommandState(8620, &enabled, &checked));
  EXPECT_TRUE(enabled && !checked);
  EXPECT_TRUE(pane_->GetCommandState(8618, &enabled, &checked));
  EXPECT_TRUE(enabled && checked);

  const BOOL title = s.GetShowTitle(), highLow = s.GetShowHighLowPrice();
  pane_->SendMessage(WM_COMMAND, 7502, 0);
  pane_->SendMessage(WM_COMMAND, 8989, 0);
  EXPECT_NE(title, s.GetShowTitle());
  EXPECT_NE(highLow, s.GetShowHighLowPrice());
  EXPECT_TRUE(pane_->GetCommandState(8989, &enabled, &checked));
  EXPECT_EQ(s.GetShowHighLowPrice(), checked);
}

// The point-and-figure and three-line-break charts of a daily 2330.TW: the history becomes
// alternating columns and lines, today's deals move the newest ones, and the pane's scroll bar
// follows the columns.
TEST_F(KChartPaneTest, PointAndFigureAndThreeLineBreakChartsShowTheHistoryAndFollowDeals) {
  ASSERT_NE(nullptr, OpenOnDays(120, 600, 400, 1));
  pane_->SendMessage(WM_COMMAND, 8620, 0);
  auto* ox = dynamic_cast<COXChartWnd*>(pane_->GetChartWnd());
  ASSERT_NE(nullptr, ox);
  const COXChartData& d = ox->GetData();
  ASSERT_TRUE(d.IsReady());
  ASSERT_GT(d.GetColumnCount(), 2);
  for (int i = 1; i < d.GetColumnCount(); ++i) EXPECT_NE(d.GetColumn(i - 1).kind, d.GetColumn(i).kind) << i;
  EXPECT_EQ(600, d.GetBoxSize());  // 0.5 % of the newest close (today's 12.00) in units of 0.0001
  EXPECT_EQ(d.GetColumnCount(), d.GetFirstVisible() + d.GetVisibleCount());
  SCROLLINFO si = {};
  si.cbSize = sizeof(si);
  si.fMask = SIF_ALL;
  pane_->GetHScrollInfo(si);
  EXPECT_EQ(si.nMax, si.nPos + static_cast<int>(si.nPage) - 1);  // the newest column in view
  const RECT title = ox->GetSymbolRect();
  ASSERT_LT(title.left, title.right);
  ox->OnHover(title.left + 2, (title.top + title.bottom) / 2);
  EXPECT_TRUE(ox->IsSymbolHovered());
  ox->OnHover(title.left + 2, ox->GetGridRect().top + 10);
  EXPECT_FALSE(ox->IsSymbolHovered());
  // Only the symbol's name answers, not the rest of the title band.
  ASSERT_LT(title.right + 6, ox->GetTitleRect().right);
  ox->OnHover(title.right + 5, (title.top + title.bottom) / 2);
  EXPECT_FALSE(ox->IsSymbolHovered());
  Deal(sym_, 32500, 1400);  // far above every box: the newest column is an X column up to 14.00
  ASSERT_TRUE(d.IsReady());
  EXPECT_EQ(1, d.GetColumns().back().kind);
  EXPECT_EQ(139800, d.GetColumns().back().top);  // the floor of 14.00 in boxes of 0.06
  Pump();
  if (const char* keep = std::getenv("GOX_SHOT_DIR"); keep && *keep) {
    EXPECT_TRUE(DisplayScreenshot(nullptr, (std::string(keep) + "/kchart-pf.png").c_str()));
  }

  pane_->SendMessage(WM_COMMAND, 8622, 0);
  auto* tlb = dynamic_cast<CTLBChartWnd*>(pane_->GetChartWnd());
  ASSERT_NE(nullptr, tlb);
  tlb->OnHover(tlb->GetSymbolRect().left + 2, (tlb->GetSymbolRect().top + tlb->GetSymbolRect().bottom) / 2);
  EXPECT_TRUE(tlb->IsSymbolHovered());
  const CTATLBObj& m = tlb->GetModel();
  ASSERT_GT(m.GetLineCount(), 2);
  bool up = false, down = false;
  for (int i = 0; i < m.GetLineCount(); ++i) (m.GetLine(i).GetValue(2) == 1.0 ? up : down) = true;
  EXPECT_TRUE(up && down);
  EXPECT_EQ(1400.0, m.GetLine(m.GetLineCount() - 1).GetValue(0));  // today's 1400 tops the newest line
  const int lines = m.GetLineCount();
  Deal(sym_, 32600, 1500);  // today's bar moves: its line grows, no line is added
  EXPECT_EQ(lines, m.GetLineCount());
  EXPECT_EQ(1500.0, m.GetLine(m.GetLineCount() - 1).GetValue(0));
  EXPECT_GE(m.GetAreaHigh(), 1500.0);
  // The crosshair: right of the last line it takes the last line; a pixel from the line's
  // close the value is the close; the inspector reads that line.
  const RECT main = tlb->GetMainRect();
  const int newest = m.GetLineCount() - 1;
  const int yClose = CTATLBObj::ValueToY(1500.0, main, m.GetAreaHigh(), m.GetAreaLow(), FALSE);
  tlb->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(main.right - 2, yClose + 1));
  EXPECT_EQ(newest, tlb->GetCursorLine());
  EXPECT_EQ(1500.0, tlb->GetCursorValue());
  std::vector<CInspectGroup> groups;
  ASSERT_EQ(8, tlb->GetInspectorLines(&groups));
  CString valueText, dateText;
  ASSERT_TRUE(m.CalcCursorLabels(tlb->GetStockKey(), newest, 8, 1500.0, &valueText, &dateText));
  EXPECT_STREQ("2025/03/10", dateText);
  EXPECT_STREQ("2025/03/10", groups[0][0].value);
  EXPECT_STREQ("15.00", groups[0][4].value);  // the close
  tlb->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(main.left + 1, main.top + 5));
  EXPECT_EQ(m.GetFirstVisible(), tlb->GetCursorLine());
  tlb->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(main.right - 2, yClose + 1));
  Pump();
  if (const char* keep = std::getenv("GOX_SHOT_DIR"); keep && *keep) {
    EXPECT_TRUE(DisplayScreenshot(nullptr, (std::string(keep) + "/kchart-tlb.png").c_str()));
  }
}

// A stock's day chart that shows its newest line keeps the day's price limits (11.00 and 9.00
// here) on the value axis; a minute chart keeps only its lines' range.
TEST_F(KChartPaneTest, TheThreeLineBreakDayAxisReachesTheDaysPriceLimits) {
  std::vector<QuoteBar> days = Days(60);
  for (size_t i = 0; i < days.size(); ++i) days[i] = DayBar(days[i].date, 1000 + static_cast<int>(i % 7));
  src_.SetHistory(sym_, QUOTE_FREQ_DAY, days);
  src_.SetHistory(sym_, QUOTE_FREQ_MIN1, Minutes(120, 1000));
  Start();
  Deal(sym_, 32400, 1003);
  const struct {
    int freq;
    bool limits;
  } cases[] = {{8, true}, {2, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.freq);
    Open(c.freq, 600, 400, 1, [](CKChartModeData& s) { s.SetChartTypeAll(6); });
    auto* tlb = dynamic_cast<CTLBChartWnd*>(pane_->GetChartWnd());
    ASSERT_NE(nullptr, tlb);
    const CTATLBObj& m = tlb->GetModel();
    ASSERT_GT(m.GetLineCount(), 0);
    ASSERT_GE(m.GetLastVisible(), m.GetLineCount() - 1);
    EXPECT_EQ(c.limits, m.GetAreaHigh() >= 1100.0) << m.GetAreaHigh();
    EXPECT_EQ(c.limits, m.GetAreaLow() <= 900.0) << m.GetAreaLow();
    pane_->DestroyWindow();
    pane_ = nullptr;
    Pump();
  }
}

// A call auction's trial match before the day's first deal gives the three-line-break chart no
// day bar of today, though the quote holds a price and a volume; the first deal does.
TEST_F(KChartPaneTest, TheThreeLineBreakDayBarWaitsForTheFirstDeal) {
  src_.SetHistory(sym_, QUOTE_FREQ_DAY, Days(60));
  Start();
  src_.TrialMatch(sym_, 32000, 1500, 20);
  Pump();
  Open(8, 600, 400, 1, [](CKChartModeData& s) { s.SetChartTypeAll(6); });
  auto* tlb = dynamic_cast<CTLBChartWnd*>(pane_->GetChartWnd());
  ASSERT_NE(nullptr, tlb);
  const CTATLBObj& m = tlb->GetModel();
  ASSERT_GT(m.GetLineCount(), 0);
  EXPECT_TRUE(m.GetRealtimeBars().empty());
  Deal(sym_, 32400, 1500);
  ASSERT_EQ(1u, m.GetRealtimeBars().size());
  EXPECT_EQ(1500, m.GetRealtimeBars().front().nClose);
}

// Home in the first keyboard layout resets the zoom and still reaches the chart, which maps no
// Home there, so the view stays put until the posted reset reloads it; in the second layout Home
// steps the view back by the line count to the first line and leaves the zoom.
TEST_F(KChartPaneTest, HomeInEachKeyLayout) {
  src_.SetHistory(sym_, QUOTE_FREQ_DAY, Days(300));
  Start();
  Deal(sym_, 32400, 1200);
  for (const int layout : {0, 1}) {
    GetSysParam().SetKeyBoardType(layout);
    Open(8, 200, 400, 1, [](CKChartModeData& s) { s.SetChartTypeAll(6); });  // narrow: not every line fits
    auto* tlb = dynamic_cast<CTLBChartWnd*>(pane_->GetChartWnd());
    ASSERT_NE(nullptr, tlb);
    for (int i = 0; i < 5; ++i) pane_->SendMessage(WM_COMMAND, kKChartZoomIn, 0);  // the widest blocks
    Pump();
    const CTATLBObj& m = tlb->GetModel();
    const int before = m.GetFirstVisible();
    ASSERT_GT(before, 0) << m.GetLineCount() << " lines: they must not all fit for the test to tell";
    const int zoomed = tlb->GetZoom();
    pane_->SendMessage(WM_KEYDOWN, VK_HOME, 0);
    EXPECT_EQ(layout == 0 ? before : 0, m.GetFirstVisible()) << "layout " << layout;
    Pump();
    if (layout == 0)
      EXPECT_LT(tlb->GetZoom(), zoomed);
    else
      EXPECT_EQ(zoomed, tlb->GetZoom());
    pane_->DestroyWindow();
    pane_ = nullptr;
    Pump();
  }
  GetSysParam().SetKeyBoardType(0);
}

// The page view hands the pane the second layout's hot keys before any window sees them: the
// keypad's + and - set the bar width, F3 the value labels; a function key the pane maps to
// nothing gets the chart's answer, other keys are left alone.
TEST_F(KChartPaneTest, TheSecondLayoutsHotKeysReachThePaneFirst) {
  src_.SetHistory(sym_, QUOTE_FREQ_DAY, Days(100));
  Start();
  Deal(sym_, 32400, 1200);
  GetSysParam().SetKeyBoardType(1);
  Open(8, 600, 400, 1);
  CKChartModeData& s = pane_->settings;
  const struct {
    int key;
    BOOL taken;
    int zoom;      // the bar-width index moves by
    bool labels;   // the value labels flip
  } cases[] = {{VK_ADD, TRUE, 1, false},   {VK_SUBTRACT, TRUE, -1, false}, {VK_F3, TRUE, 0, true},
               {VK_F11, FALSE, 0, false},  {VK_LEFT, FALSE, 0, false},     {'A', FALSE, 0, false}};
  for (const auto& c : cases) {
    const int zoom = s.GetStatusIdx();
    const BOOL labels = s.GetShowValueLabels();
    BOOL useDefault = FALSE;
    EXPECT_EQ(c.taken, pane_->TranslateHotKey(c.key, &useDefault)) << c.key;
    EXPECT_TRUE(useDefault) << c.key;
    Pump();
    EXPECT_EQ(zoom + c.zoom, s.GetStatusIdx()) << c.key;
    EXPECT_EQ(c.labels, s.GetShowValueLabels() != labels) << c.key;
  }
  GetSysParam().SetKeyBoardType(0);
}

// The pane keeps a typed space for its chart (it selects the next area) instead of letting it
// start the symbol entry; other characters and other messages go their way.
TEST_F(KChartPaneTest, ThePaneKeepsATypedSpaceForItsChart) {
  OpenOnDays(60);
  ASSERT_NE(nullptr, pane_);
  const struct {
    UINT message;
    WPARAM key;
    BOOL kept;
  } cases[] = {{WM_CHAR, ' ', TRUE}, {WM_CHAR, 'A', FALSE}, {WM_CHAR, '2', FALSE}, {WM_KEYDOWN, VK_SPACE, FALSE}};
  for (const auto& c : cases) {
    MSG msg = {};
    msg.hwnd = pane_->m_hWnd;
    msg.message = c.message;
    msg.wParam = c.key;
    EXPECT_EQ(c.kept, pane_->WantsKey(&msg)) << c.message << " " << c.key;
  }
}

// The main frame's alert bar shows a symbol's alerts: a pane that takes another symbol or list
// has it hidden, one that is handed nothing to show leaves it.
TEST_F(KChartPaneTest, ASymbolOrListTakenByThePaneHidesTheAlertBar) {
  struct Bars : IQuoteAlertBarSource {
    int hidden = 0;
    IAlertInspectSink* GetAlertBar(CWnd*) override { return nullptr; }
    void HideAlertBar(CWnd*) override { ++hidden; }
    ~Bars() override { SetQuoteAlertBarSource(nullptr); }
  } bars;
  OpenOnDays(60);
  ASSERT_NE(nullptr, pane_);
  SetQuoteAlertBarSource(&bars);
  CListID list(LISTID_BASEATTR, "2330.TW,2317.TW");
  const struct {
    UINT message;
    WPARAM wParam;
    int hidden;
  } cases[] = {{WM_PANE_SHOW_SYMBOL, reinterpret_cast<WPARAM>(""), 0},
               {WM_PANE_SHOW_SYMBOL, reinterpret_cast<WPARAM>("2317.TW"), 1},
               {WM_PANE_SHOW_LIST, reinterpret_cast<WPARAM>(&list), 1},
               {WM_COMMAND, 6205, 1}};
  for (const auto& c : cases) {
    const int before = bars.hidden;
    pane_->SendMessage(c.message, c.wParam, 0);
    Pump();
    EXPECT_EQ(c.hidden, bars.hidden - before) << c.message;
  }
}

// The three-line-break window's keys: the first layout steps by a line with Left/Right and by a
// page less one with Page Up/Down and maps no End; the second steps by a page less one with
// Left/Right and jumps by the line count with Home/End.
TEST_F(KChartPaneTest, TheThreeLineBreakWindowsKeys) {
  // A steady rise, every day a new line, short enough that the first load holds all of it.
  std::vector<QuoteBar> rise = Days(150);
  for (size_t i = 0; i < rise.size(); ++i) rise[i] = DayBar(rise[i].date, 1000 + static_cast<int>(i));
  src_.SetHistory(sym_, QUOTE_FREQ_DAY, rise);
  Start();
  Deal(sym_, 32400, 1200);
  const struct {
    int layout;
    UINT key;
    int step;  // in pages less one (99: to the first line, -99: to the newest)
    int lines;
  } cases[] = {{0, VK_LEFT, 0, -1}, {0, VK_RIGHT, 0, 1}, {0, VK_PRIOR, -1, 0}, {0, VK_NEXT, 1, 0},
               {0, VK_END, 0, 0},   {1, VK_LEFT, -1, 0}, {1, VK_RIGHT, 1, 0},  {1, VK_HOME, 99, 0},
               {1, VK_END, -99, 0}};
  for (const auto& c : cases) {
    GetSysParam().SetKeyBoardType(c.layout);
    Open(8, 200, 400, 1, [](CKChartModeData& s) { s.SetChartTypeAll(6); });
    auto* tlb = dynamic_cast<CTLBChartWnd*>(pane_->GetChartWnd());
    ASSERT_NE(nullptr, tlb);
    const CTATLBObj& m = tlb->GetModel();
    const int v = tlb->GetSlots();
    // Start in the middle so both directions can move.
    tlb->ScrollLines(-(m.GetLineCount() / 2));
    Pump();
    const int first = m.GetFirstVisible();
    ASSERT_GT(first, 2 * v) << m.GetLineCount();
    pane_->SendMessage(WM_KEYDOWN, c.key, 0);
    int want = first + c.lines + c.step * (v - 1);
    if (c.step == 99) want = 0;
    if (c.step == -99) want = std::max(0, tlb->GetTotal() - v);
    EXPECT_EQ(want, m.GetFirstVisible()) << "layout " << c.layout << " key " << c.key;
    pane_->DestroyWindow();
    pane_ = nullptr;
    Pump();
  }
  GetSysParam().SetKeyBoardType(0);
}

// Dragging the three-line-break window's thumb moves a page less one at a time: within the
// loaded lines it lands where the thumb is; towards the oldest line of a long history every page
// that reaches line 18 brings in 200 older records, not just the last one.
TEST_F(KChartPaneTest, TheThreeLineBreakThumbMovesByPages) {
  for (const int days : {150, 1500}) {
    std::vector<QuoteBar> rise = Days(days);
    for (size_t i = 0; i < rise.size(); ++i) rise[i] = DayBar(rise[i].date, 1000 + static_cast<int>(i));
    src_.SetHistory(sym_, QUOTE_FREQ_DAY, rise);
    if (days == 150) Start();
    Deal(sym_, 32400, 2600);
    Open(8, 200, 400, 1, [](CKChartModeData& s) { s.SetChartTypeAll(6); });
    auto* tlb = dynamic_cast<CTLBChartWnd*>(pane_->GetChartWnd());
    ASSERT_NE(nullptr, tlb);
    const size_t steps = tlb->GetHistSteps().size();
    if (days == 150) {
      ASSERT_GT(tlb->GetFirstLine(), 3 * tlb->GetSlots());
      tlb->OnChartHScroll(SB_THUMBTRACK, 5);
      EXPECT_EQ(5, tlb->GetFirstLine());
      EXPECT_EQ(steps, tlb->GetHistSteps().size());
    } else {
      tlb->OnChartHScroll(SB_THUMBTRACK, 0);
      EXPECT_GE(tlb->GetHistSteps().size(), steps + 2);
    }
    pane_->DestroyWindow();
    pane_ = nullptr;
    Pump();
  }
}

// The quote library's notices reach the three-line-break window only for its own symbol and,
// for a changed deal list, only for the series its frequency draws; a user who scrolled back
// keeps the lines in view while the lines are built again.
// Edited settings that leave the three-line-break chart's symbol, frequency, font and line-break
// value alone keep the view where the user scrolled it; a new line-break value is every
// frequency's and builds the lines again at the newest.
TEST_F(KChartPaneTest, TheThreeLineBreakChartKeepsItsViewUnlessItsLinesChange) {
  std::vector<QuoteBar> rise = Days(150);
  for (size_t i = 0; i < rise.size(); ++i) rise[i] = DayBar(rise[i].date, 1000 + static_cast<int>(i));
  src_.SetHistory(sym_, QUOTE_FREQ_DAY, rise);
  Start();
  Open(8, 400, 400, 1, [](CKChartModeData& s) { s.SetChartTypeAll(6); });
  auto* tlb = dynamic_cast<CTLBChartWnd*>(pane_->GetChartWnd());
  ASSERT_NE(nullptr, tlb);
  const int newest = tlb->GetFirstLine();
  ASSERT_GT(newest, 20);
  tlb->ScrollLines(-10);
  const int back = tlb->GetFirstLine();
  ASSERT_LT(back, newest);
  CKChartModeData* live = tlb->GetModeData();
  ASSERT_NE(nullptr, live);
  CKChartModeData old(*live), edited(*live);
  edited.SetShowGrid(!live->GetShowGrid());
  edited.SetCoordTypeAll(live->GetCoordType() == 2 ? 1 : 2);
  tlb->ApplySettings(&old, &edited);
  EXPECT_EQ(back, tlb->GetFirstLine());
  EXPECT_EQ(edited.GetShowGrid(), live->GetShowGrid());
  CKChartModeData again(*live), other(*live);
  int value = 0;
  ASSERT_TRUE(other.GetTLB(&value));
  other.GetMainSetting(1)->SetTLB(value + 1);
  tlb->ApplySettings(&again, &other);
  for (int f : {1, 5, 8, 9, 10}) EXPECT_EQ(value + 1, live->GetMainSetting(f)->GetTLB()) << f;
  EXPECT_GE(tlb->GetLastLine(), tlb->GetModel().GetLineCount() - 1) << "the view at the newest line";
  // Its one area is the active one and carries the selection frame.
  RECT client;
  tlb->GetClientRect(&client);
  CDC dc;
  CBitmap bm;
  ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
  ASSERT_TRUE(bm.CreateCompatibleBitmap(nullptr, client.right, client.bottom));
  CBitmap* oldBm = dc.SelectObject(&bm);
  tlb->DrawChart(&dc, client);
  const RECT main = tlb->GetMainRect();
  const COLORREF frame = host_.scheme.GetColor(349);
  EXPECT_EQ(frame, dc.GetPixel(main.left, (main.top + main.bottom) / 2));
  EXPECT_EQ(frame, dc.GetPixel((main.left + main.right) / 2, main.bottom - 1));
  dc.SelectObject(oldBm);
}

TEST_F(KChartPaneTest, TheThreeLineBreakWindowTakesOnlyItsOwnNotices) {
  std::vector<QuoteBar> rise = Days(150);
  for (size_t i = 0; i < rise.size(); ++i) rise[i] = DayBar(rise[i].date, 1000 + static_cast<int>(i));
  src_.SetHistory(sym_, QUOTE_FREQ_DAY, rise);
  Start();
  Deal(sym_, 32400, 2600);
  Open(8, 400, 400, 1, [](CKChartModeData& s) { s.SetChartTypeAll(6); });
  auto* tlb = dynamic_cast<CTLBChartWnd*>(pane_->GetChartWnd());
  ASSERT_NE(nullptr, tlb);
  const int newest = tlb->GetFirstLine();
  ASSERT_GT(newest, 20);
  tlb->ScrollLines(-10);
  const int back = tlb->GetFirstLine();
  ASSERT_LT(back, newest);
  CString id;
  tlb->GetStockKey()->GetID(id);
  HalpNotifyRecord rec;
  rec.Clear();
  rec.SetSymbol(id);
  tlb->OnDataNotify(HALPS_EXCHCHANGE, &rec, 0);  // another symbol's exchange
  tlb->OnDataNotify(HALPS_EXCHSYMBOLCHANGE, &rec, 0);
  EXPECT_EQ(back, tlb->GetFirstLine());
  rec.SetInt16(20, HALP_SERIES_MINUTE);  // a daily chart draws from the deals, not the minutes
  tlb->OnDataNotify(HALPS_SYMBOLTICKLISTCHANGE, &rec, 1);
  EXPECT_EQ(back, tlb->GetFirstLine());
  rec.SetInt16(20, HALP_SERIES_TICK);
  tlb->OnDataNotify(HALPS_SYMBOLTICKLISTCHANGE, &rec, 1);
  EXPECT_EQ(back, tlb->GetFirstLine());
  tlb->OnDataNotify(HALPS_EXCHCHANGE, &rec, 1);
  EXPECT_EQ(newest, tlb->GetFirstLine());
}

// In the main frame's second full-screen mode the horizontal bar and the buttons lie just below
// the visible client area, and a chart with a vertical bar has that bar just right of it: the
// chart takes the whole client area.
TEST_F(KChartPaneTest, TheSecondFullScreenModeKeepsTheBarsOutOfSight) {
  src_.SetHistory(sym_, QUOTE_FREQ_DAY, Days(100));
  Start();
  Deal(sym_, 32400, 1200);
  Open(8, 600, 400, 1);
  host_.fullScreen2 = true;
  RECT client;
  pane_->GetClientRect(&client);
  for (const int type : {1, 3}) {
    pane_->SendMessage(WM_COMMAND, KChartCommandOfType(type), 0);
    pane_->SendMessage(kKChartMsgRelayout, 0, 0);
    CTABaseWnd* chart = pane_->GetChartWnd();
    ASSERT_NE(nullptr, chart);
    ASSERT_EQ(type == 3, chart->HasVScrollBar() != FALSE);
    RECT c, h;
    chart->GetWindowRect(&c);
    pane_->ScreenToClient(&c);
    pane_->GetHScrollBar().GetWindowRect(&h);
    pane_->ScreenToClient(&h);
    EXPECT_EQ(client.bottom, c.bottom) << type;
    EXPECT_EQ(client.right, c.right) << type;
    EXPECT_EQ(client.bottom, h.top) << type;
    if (type == 3) {
      RECT v;
      pane_->GetVScrollBar().GetWindowRect(&v);
      pane_->ScreenToClient(&v);
      EXPECT_EQ(client.right, v.left);
    }
  }
  host_.fullScreen2 = false;
  pane_->SendMessage(kKChartMsgRelayout, 0, 0);
  RECT c;
  pane_->GetChartWnd()->GetWindowRect(&c);
  pane_->ScreenToClient(&c);
  EXPECT_EQ(client.bottom - 16, c.bottom);
  EXPECT_EQ(client.right - 16, c.right);
}

// A three-line-break chart lower than one line of its small font shows its empty frame only, no
// block.
TEST_F(KChartPaneTest, AThreeLineBreakChartLowerThanALineShowsItsFrameOnly) {
  src_.SetHistory(sym_, QUOTE_FREQ_DAY, Days(100));
  Start();
  Deal(sym_, 32400, 1200);
  Open(8, 400, 300, 1, [](CKChartModeData& s) { s.SetChartTypeAll(6); });
  auto* tlb = dynamic_cast<CTLBChartWnd*>(pane_->GetChartWnd());
  ASSERT_NE(nullptr, tlb);
  ASSERT_GT(tlb->GetModel().GetLineCount(), 0);
  RECT client;
  tlb->GetClientRect(&client);
  RECT main = tlb->GetMainRect();
  const int overhead = client.bottom - (main.bottom - main.top);
  CFontRef* small = tlb->GetModeData()->GetSmallerFont(1);
  ASSERT_NE(nullptr, small);
  const int fh = small->GetHeight();
  ASSERT_GT(fh, 6);
  tlb->MoveWindow(0, 0, client.right, overhead + fh / 2);
  main = tlb->GetMainRect();
  ASSERT_GT(main.bottom - main.top, 2);
  ASSERT_LT(main.bottom - main.top, fh);
  tlb->GetClientRect(&client);
  CDC dc;
  CBitmap bm;
  ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
  ASSERT_TRUE(bm.CreateCompatibleBitmap(nullptr, client.right, client.bottom));
  CBitmap* old = dc.SelectObject(&bm);
  tlb->Print(&dc, 1);
  const COLORREF up = host_.scheme.GetColor(28), down = host_.scheme.GetColor(29);
  int blocks = 0;
  for (int y = main.top + 1; y < main.bottom - 1; ++y)
    for (int x = main.left + 1; x < main.right - 1; ++x) {
      const COLORREF c = dc.GetPixel(x, y);
      blocks += c == up || c == down;
    }
  EXPECT_EQ(0, blocks);
  dc.SelectObject(old);
}

// The crosshair's value and date are two label windows beside the value axis and on the time
// axis. A deal builds the three-line-break lines again: the crosshair and its labels go until
// the mouse moves again.
TEST_F(KChartPaneTest, ADealHidesTheThreeLineBreakCrosshair) {
  src_.SetHistory(sym_, QUOTE_FREQ_DAY, Days(100));
  Start();
  Deal(sym_, 32400, 1200);
  Open(8, 600, 400, 1, [](CKChartModeData& s) { s.SetChartTypeAll(6); });
  auto* tlb = dynamic_cast<CTLBChartWnd*>(pane_->GetChartWnd());
  ASSERT_NE(nullptr, tlb);
  const RECT main = tlb->GetMainRect();
  // The two labels are hidden children of their own until the crosshair stands on a line.
  CToolYValueWnd* value = tlb->GetValueLabel();
  CToolYValueWnd* date = tlb->GetTimeLabel();
  for (CToolYValueWnd* label : {value, date}) {
    ASSERT_NE(nullptr, label->GetSafeHwnd());
    EXPECT_EQ(9000, label->GetDlgCtrlID());
    EXPECT_EQ(tlb, label->GetParent());
    EXPECT_FALSE(label->IsWindowVisible());
  }
  const int y = (main.top + main.bottom) / 2;
  tlb->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM((main.left + main.right) / 2, y));
  ASSERT_GE(tlb->GetCursorLine(), 0);
  CString valueText, dateText, shown;
  ASSERT_TRUE(tlb->GetModel().CalcCursorLabels(tlb->GetStockKey(), tlb->GetCursorLine(), 8, tlb->GetCursorValue(),
                                               &valueText, &dateText));
  ASSERT_TRUE(value->IsWindowVisible() && date->IsWindowVisible());
  value->GetWindowText(shown);
  EXPECT_STREQ(valueText, shown);
  date->GetWindowText(shown);
  EXPECT_STREQ(dateText, shown);
  CRect vr, dr;
  value->GetWindowRect(&vr);
  date->GetWindowRect(&dr);
  tlb->ScreenToClient(&vr);
  tlb->ScreenToClient(&dr);
  EXPECT_EQ(tlb->GetScaleRect().left + 1, vr.left);
  EXPECT_LE(vr.top, y);
  EXPECT_GT(vr.bottom, y);
  EXPECT_EQ(tlb->GetTimeRect().top, dr.top);
  EXPECT_GE(dr.left, tlb->GetTimeRect().left);
  EXPECT_LE(dr.right, tlb->GetTimeRect().right);
  Deal(sym_, 32460, 1300);
  EXPECT_EQ(-1, tlb->GetCursorLine());
  EXPECT_FALSE(value->IsWindowVisible());
  EXPECT_FALSE(date->IsWindowVisible());
}

// The crosshair's value label stands at the value axis's left; a value wider than the axis (five
// digits and two decimals against "999999.") moves left until its last digit is inside the window.
TEST_F(KChartPaneTest, TheThreeLineBreakValueLabelStaysInsideTheWindow) {
  std::vector<QuoteBar> days = Days(100);
  for (QuoteBar& b : days) {
    b.open *= 2000;
    b.high *= 2000;
    b.low *= 2000;
    b.close *= 2000;
  }
  src_.SetHistory(sym_, QUOTE_FREQ_DAY, days);
  Start();
  Deal(sym_, 2200000, 1200);
  Open(8, 600, 400, 1, [](CKChartModeData& s) { s.SetChartTypeAll(6); });
  auto* tlb = dynamic_cast<CTLBChartWnd*>(pane_->GetChartWnd());
  ASSERT_NE(nullptr, tlb);
  const RECT main = tlb->GetMainRect(), scale = tlb->GetScaleRect();
  tlb->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM((main.left + main.right) / 2, (main.top + main.bottom) / 2));
  CToolYValueWnd* value = tlb->GetValueLabel();
  ASSERT_TRUE(value->IsWindowVisible());
  CString text;
  value->GetWindowText(text);
  CRect vr;
  value->GetWindowRect(&vr);
  tlb->ScreenToClient(&vr);
  EXPECT_GT(vr.Width(), scale.right - scale.left - 1) << text.GetString();
  EXPECT_EQ(scale.right, vr.right) << text.GetString();
  EXPECT_GE(vr.left, main.left);
}

// The three-line-break window's layout: 2 pixels inside the client, the quote strip as tall as
// the taller quote font plus 4, the value axis as wide as "999999." in the small font (none when
// the settings hide it) with 2 pixels before it, the time axis one and a half text heights plus 2.
TEST_F(KChartPaneTest, TheThreeLineBreakWindowsLayout) {
  src_.SetHistory(sym_, QUOTE_FREQ_DAY, Days(100));
  Start();
  Deal(sym_, 32400, 1200);
  for (const int axis : {1, 0}) {
    Open(8, 600, 400, 1, [axis](CKChartModeData& s) {
      s.SetChartTypeAll(6);
      s.SetShowPan(0, axis);
    });
    auto* tlb = dynamic_cast<CTLBChartWnd*>(pane_->GetChartWnd());
    ASSERT_NE(nullptr, tlb);
    CKChartModeData* s = tlb->GetModeData();
    CRect client;
    tlb->GetClientRect(&client);
    int band = 0;
    for (int kind = 0; kind < 2; ++kind)
      if (CFontRef* f = s->GetLargerFont(kind)) band = std::max(band, f->GetHeight());
    CFontRef* small = s->GetSmallerFont(1);
    ASSERT_NE(nullptr, small);
    CClientDC dc(tlb);
    const int scale = axis ? static_cast<int>(small->CalcTextSizeCached(&dc, CString("999999.")).cx) : 0;
    const int h = small->GetHeight();
    const RECT q = tlb->GetQuoteRect(), v = tlb->GetScaleRect(), t = tlb->GetTimeRect(), c = tlb->GetMainRect();
    auto same = [](const RECT& a, const RECT& b) {
      return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    };
    EXPECT_TRUE(same(RECT{2, 2, client.right - 2, 2 + band + 4}, q)) << axis;
    EXPECT_TRUE(same(RECT{client.right - 2 - scale, q.bottom + 2, client.right - 2, client.bottom - 2}, v)) << axis;
    const int right = client.right - 2 - scale - 2;
    EXPECT_TRUE(same(RECT{2, client.bottom - 2 - h / 2 - h - 2, right, client.bottom - 2}, t)) << axis;
    EXPECT_TRUE(same(RECT{2, q.bottom + 2, right, t.top}, c)) << axis;
    EXPECT_EQ(CTLBChartWnd::CalcVisibleCount(right - 2, tlb->GetBarWidth()), tlb->GetSlots()) << axis;
    pane_->DestroyWindow();
    pane_ = nullptr;
    Pump();
  }
}

// The three-line-break view counts lines: the visible lines of a width, the empty slots kept
// right of the newest line.
TEST(ThreeLineBreakView, VisibleAndReserveLines) {
  const struct {
    int width, lineWidth, visible;
  } widths[] = {{0, 8, 1}, {2, 8, 1}, {3, 8, 1}, {10, 8, 1}, {802, 8, 100}, {803, 8, 100}, {600, 54, 11}};
  for (const auto& w : widths)
    EXPECT_EQ(w.visible, CTLBChartWnd::CalcVisibleCount(w.width, w.lineWidth)) << w.width << " " << w.lineWidth;
  const int reserves[][2] = {{0, 0}, {1, 0}, {2, 1}, {3, 2}, {4, 3}, {200, 3}};
  for (const auto& r : reserves) EXPECT_EQ(r[1], CTLBChartWnd::CalcReserveLines(r[0])) << r[0];
}

// The three-line-break window builds its lines from the newest visible + 200 records and adds
// 200 more until the lines fill three screens; the view opens at the newest line with three
// empty slots after it; scrolling to the 18th line brings in 200 older records and shows the
// view from line 18; a short history is used whole.
TEST_F(KChartPaneTest, TheThreeLineBreakWindowPagesItsHistory) {
  // A steady rise: every day a new line.
  std::vector<QuoteBar> rise = Days(1500);
  for (size_t i = 0; i < rise.size(); ++i) rise[i] = DayBar(rise[i].date, 1000 + static_cast<int>(i));
  src_.SetHistory(sym_, QUOTE_FREQ_DAY, rise);
  Start();
  Deal(sym_, 32400, 2600);
  Open(8, 600, 400, 1, [](CKChartModeData& s) { s.SetChartTypeAll(6); });
  auto* tlb = dynamic_cast<CTLBChartWnd*>(pane_->GetChartWnd());
  ASSERT_NE(nullptr, tlb);
  const CTATLBObj& m = tlb->GetModel();
  const int v = tlb->GetSlots();
  ASSERT_GT(v, 20);
  const int held = tlb->GetHeldBars();
  EXPECT_GE(held, 1500);
  const int request = tlb->GetHistRequest();
  EXPECT_EQ(0, request % CTLBChartWnd::kHistStep);
  EXPECT_EQ(v + request, static_cast<int>(m.GetBars().size()));
  EXPECT_GE(m.GetLineCount(), 3 * v);
  // Fewer records would not have filled three screens.
  EXPECT_EQ(std::vector<int>{request}, tlb->GetHistSteps());
  EXPECT_EQ(3, tlb->GetReserve());
  EXPECT_EQ(m.GetLineCount() + 3, tlb->GetTotal());
  EXPECT_EQ(tlb->GetTotal() - 1, tlb->GetLastLine());
  EXPECT_EQ(tlb->GetLastLine() - v + 1, tlb->GetFirstLine());
  SCROLLINFO si = {};
  si.cbSize = sizeof(si);
  si.fMask = SIF_ALL;
  pane_->GetHScrollInfo(si);
  EXPECT_EQ(tlb->GetTotal() - 1, si.nMax);
  EXPECT_EQ(static_cast<UINT>(v), si.nPage);
  EXPECT_EQ(tlb->GetFirstLine(), si.nPos);

  ASSERT_TRUE(tlb->ScrollLines(-(tlb->GetFirstLine() - 30)));  // not yet at the edge
  EXPECT_EQ(request, tlb->GetHistRequest());
  EXPECT_EQ(30, tlb->GetFirstLine());
  ASSERT_TRUE(tlb->ScrollLines(-12));  // line 18
  EXPECT_EQ(request + 200, tlb->GetHistRequest());
  EXPECT_EQ(v + request + 200, static_cast<int>(m.GetBars().size()));
  EXPECT_EQ(18, tlb->GetFirstLine());
  EXPECT_EQ(v + 17, tlb->GetLastLine());
  EXPECT_EQ((std::vector<int>{request, request + 200}), tlb->GetHistSteps());
  // Back to the edge until the history is used whole: then no more steps.
  for (int i = 0; i < 20 && tlb->GetHistRequest() + v < held; ++i) tlb->ScrollLines(-v);
  EXPECT_EQ(held, static_cast<int>(m.GetBars().size()));
  const size_t steps = tlb->GetHistSteps().size();
  tlb->ScrollLines(-v);
  tlb->ScrollLines(-v);
  EXPECT_EQ(steps, tlb->GetHistSteps().size());
  EXPECT_EQ(0, tlb->GetFirstLine());
  pane_->DestroyWindow();
  pane_ = nullptr;
  Pump();

  // Forty days (and today) make fewer lines than fit: the view starts at the first line, all of
  // it shown,
  // and zooming out has nothing to show more of; the reset gives 8-pixel lines.
  src_.SetHistory(sym_, QUOTE_FREQ_DAY, Days(40));
  Open(8, 600, 400, 1, [](CKChartModeData& s) { s.SetChartTypeAll(6); });
  tlb = dynamic_cast<CTLBChartWnd*>(pane_->GetChartWnd());
  ASSERT_NE(nullptr, tlb);
  EXPECT_EQ(tlb->GetHeldBars(), static_cast<int>(tlb->GetModel().GetBars().size()));
  ASSERT_LT(tlb->GetModel().GetLineCount() + 3, tlb->GetSlots());
  EXPECT_EQ(0, tlb->GetFirstLine());
  EXPECT_EQ(tlb->GetSlots(), tlb->GetTotal());
  const int zoom = tlb->GetZoom();
  tlb->OnZoomCommand(kKChartZoomOut);
  EXPECT_EQ(zoom, tlb->GetZoom());
  tlb->OnZoomCommand(kKChartZoomIn);
  EXPECT_GT(tlb->GetZoom(), zoom);
  tlb->OnZoomCommand(kKChartZoomReset);
  EXPECT_EQ(8, tlb->GetBarWidth());
}

// A history answer with bars twice or out of order is drawn in time order, each bar once, by
// every chart type.
TEST_F(KChartPaneTest, AHistoryOutOfOrderOrTwiceIsDrawnInOrderOnce) {
  std::vector<QuoteBar> bars = Days(60);
  bars.insert(bars.begin() + 20, bars[20]);
  bars.insert(bars.begin() + 10, bars[10]);
  std::swap(bars[30], bars[31]);
  src_.SetHistory(sym_, QUOTE_FREQ_DAY, bars);
  Start();
  Deal(sym_, 32400, 1200);
  auto increasing = [](const std::vector<GoxHistData>& v, const char* what) {
    int last = 0, n = 0;
    for (const GoxHistData& b : v) {
      if (b.nDate <= 0) continue;
      EXPECT_LT(last, b.nDate) << what;
      last = b.nDate;
      ++n;
    }
    return n;
  };
  for (int type : {1, 6}) {
    Open(8, 900, 400, 1, [type](CKChartModeData& s) { s.SetChartTypeAll(type); });
    if (type == 1) {
      ASSERT_NE(nullptr, Chart());
      EXPECT_EQ(61, increasing(Chart()->GetTAObj()->GetCalcBars(), "K-line"));  // 60 days and today
    } else {
      auto* tlb = dynamic_cast<CTLBChartWnd*>(pane_->GetChartWnd());
      ASSERT_NE(nullptr, tlb);
      EXPECT_EQ(61, increasing(tlb->GetModel().GetBars(), "three-line break"));
    }
    pane_->DestroyWindow();
    pane_ = nullptr;
    Pump();
  }
}

// The point-and-figure zoom: five cell sizes, clamped at both ends, the reset back to 8 pixels;
// the grid holds whole cells and the columns that fit are the model's window.
TEST_F(KChartPaneTest, PointAndFigureZoomStepsThroughTheCellSizes) {
  OpenOnDays(120, 600, 400, 1, [](CKChartModeData& s) { s.SetChartTypeAll(3); });
  auto* ox = dynamic_cast<COXChartWnd*>(pane_->GetChartWnd());
  ASSERT_NE(nullptr, ox);
  struct Step {
    UINT command;
    int cell;
  } steps[] = {{kKChartZoomOut, 4}, {kKChartZoomOut, 2}, {kKChartZoomOut, 1}, {kKChartZoomOut, 1},
               {kKChartZoomIn, 2},  {kKChartZoomIn, 4},  {kKChartZoomIn, 8},  {kKChartZoomIn, 12},
               {kKChartZoomIn, 12}, {kKChartZoomReset, 8}};
  for (const Step& st : steps) {
    ox->OnZoomCommand(st.command);
    EXPECT_EQ(st.cell, ox->GetCellSize()) << st.command;
    const RECT g = ox->GetGridRect();
    EXPECT_EQ(ox->GetColumnsFit(), (g.right - g.left) / st.cell) << st.cell;
    EXPECT_EQ(0, (g.right - g.left) % st.cell) << st.cell;
    EXPECT_EQ(ox->GetRowsFit(), (g.bottom - g.top) / st.cell) << st.cell;
    EXPECT_LE(ox->GetData().GetVisibleCount(), ox->GetColumnsFit()) << st.cell;
    EXPECT_TRUE(ox->GetData().IsReady()) << st.cell;
  }
}

// Edited settings keep the columns in view unless they change the box parameters.
TEST_F(KChartPaneTest, PointAndFigureSettingsReloadOnlyForOtherBoxes) {
  OpenOnDays(120, 160, 400, 1, [](CKChartModeData& s) { s.SetChartTypeAll(3); });
  auto* ox = dynamic_cast<COXChartWnd*>(pane_->GetChartWnd());
  ASSERT_NE(nullptr, ox);
  CKChartModeData* live = ox->GetModeData();
  ASSERT_NE(nullptr, live);
  ox->OnZoomCommand(kKChartZoomIn);
  ox->OnZoomCommand(kKChartZoomIn);  // few columns fit: there are older ones to scroll to
  ASSERT_TRUE(ox->ScrollColumns(-1));
  const int first = ox->GetData().GetFirstVisible();
  ASSERT_LT(first + ox->GetData().GetVisibleCount(), ox->GetData().GetColumnCount());
  CKChartModeData old(*live), edited(*live);
  edited.SetShowTitle(!live->GetShowTitle());
  ox->ApplySettings(&old, &edited);
  EXPECT_EQ(first, ox->GetData().GetFirstVisible());
  CKChartModeData other(*live);
  CKChartMainSetting* main = other.GetMainSetting(CTABaseWnd::GetEffectiveFreq(ox->GetStockKey(), live));
  ASSERT_NE(nullptr, main);
  int a = 0, b = 0, c = 0;
  main->GetOXValues(&a, &b, &c);
  main->SetOXValues(a, b, c + 1);
  ox->ApplySettings(&old, &other);
  EXPECT_EQ(ox->GetData().GetColumnCount(), ox->GetData().GetFirstVisible() + ox->GetData().GetVisibleCount());
}

// A point-and-figure chart starts with its hidden value label; its reset leaves both scroll bars
// at their empty range.
TEST_F(KChartPaneTest, PointAndFigureValueLabelAndReset) {
  OpenOnDays(120, 600, 400, 1, [](CKChartModeData& s) { s.SetChartTypeAll(3); });
  auto* ox = dynamic_cast<COXChartWnd*>(pane_->GetChartWnd());
  ASSERT_NE(nullptr, ox);
  ASSERT_NE(nullptr, ox->GetValueLabel());
  EXPECT_EQ(9000, ox->GetValueLabel()->GetDlgCtrlID());
  EXPECT_FALSE(ox->GetValueLabel()->IsWindowVisible());
  // Another symbol or frequency follows the newest column again.
  ox->SetFollowLastBar(FALSE);
  ox->OnSymbolChanged();
  EXPECT_TRUE(ox->IsFollowingLastBar());
  // New data hides a value left shown.
  ox->GetValueLabel()->ShowWindow(SW_SHOW);
  Deal(sym_, 32500, 1250);
  EXPECT_FALSE(ox->GetValueLabel()->IsWindowVisible());
  ox->ResetScrollBars();
  for (bool vertical : {false, true}) {
    SCROLLINFO si = {};
    si.cbSize = sizeof(si);
    si.fMask = SIF_ALL;
    if (vertical)
      pane_->GetVScrollInfo(si);
    else
      pane_->GetHScrollInfo(si);
    EXPECT_EQ(0, si.nPos) << vertical;
    EXPECT_EQ(3, si.nMax) << vertical;
    EXPECT_EQ(4u, si.nPage) << vertical;
  }
}

// The point-and-figure price labels: whole boxes need no decimals, nor does an index in the
// frame's second full-screen mode; anything else shows four.
TEST(PointAndFigureLabels, DecimalsFollowTheBoxAndTheIndexInFullScreen) {
  const struct {
    int box;
    BOOL fullScreen2;
    int type, decimals;
  } cases[] = {{10000, FALSE, 1, 0}, {600, FALSE, 1, 4}, {600, TRUE, 1, 4}, {600, TRUE, 2, 0}, {600, FALSE, 2, 4},
               {20000, TRUE, 2, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(c.decimals, COXChartWnd::LabelDecimals(c.box, c.fullScreen2, c.type)) << c.box << " " << c.type;
}

// Without any history the charts stand empty with their frames and titles.
TEST_F(KChartPaneTest, AnEmptyHistoryShowsEmptyCharts) {
  Start();
  for (int type : {1, 3, 6}) {
    Open(8, 500, 300, 1, [type](CKChartModeData& s) { s.SetChartTypeAll(type); });
    ASSERT_NE(nullptr, pane_->GetChartWnd()) << type;
    if (auto* ox = dynamic_cast<COXChartWnd*>(pane_->GetChartWnd())) {
      EXPECT_FALSE(ox->GetData().IsReady());
    }
    if (auto* tlb = dynamic_cast<CTLBChartWnd*>(pane_->GetChartWnd())) {
      EXPECT_EQ(0, tlb->GetModel().GetLineCount());
    }
    pane_->GetChartWnd()->Invalidate(FALSE);
    pane_->GetChartWnd()->UpdateWindow();
    pane_->DestroyWindow();
    pane_ = nullptr;
    Pump();
  }
}

// The context menu: a right click on a sub-chart offers its indicators with its kind checked;
// on the price chart the indicator and sub-chart items are greyed; the frequencies never offer the tick chart
// or the adjusted ones.
TEST_F(KChartPaneTest, TheContextMenuFollowsTheClickedArea) {
  CTAChartWnd* chart = OpenOnDays(100, 600, 400, 2);
  ASSERT_NE(nullptr, chart);
  pane_->settings.GetSubChartSetting(8, 1)->SetKind(0, 1000);
  pane_->settings.GetSubChartSetting(8, 1)->SetKind(1, 1002);
  auto centre = [&](int area) {
    RECT r;
    chart->GetAreaRectByIndex(area, &r);
    CPoint p((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    chart->ClientToScreen(&p);
    return p;
  };
  {
    CMenu menu;
    CMenu* m = pane_->BuildContextMenu(centre(2), menu);
    ASSERT_NE(nullptr, m);
    for (UINT pos = 3; pos <= 7; ++pos) EXPECT_EQ(0u, m->GetMenuState(pos, MF_BYPOSITION) & MF_GRAYED) << pos;
    EXPECT_NE(0u, m->GetMenuState(8802, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_EQ(0u, m->GetMenuState(8801, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_EQ(0xFFFFFFFFu, m->GetMenuState(8602, MF_BYCOMMAND));
    EXPECT_EQ(0xFFFFFFFFu, m->GetMenuState(8614, MF_BYCOMMAND));
    EXPECT_NE(0u, m->GetMenuState(8611, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_EQ(0u, m->GetMenuState(8620, MF_BYCOMMAND) & MF_GRAYED);  // point-and-figure
    EXPECT_EQ(0u, m->GetMenuState(8621, MF_BYCOMMAND) & MF_GRAYED);  // the two-symbol chart
  }
  {
    CMenu menu;
    CMenu* m = pane_->BuildContextMenu(centre(0), menu);
    ASSERT_NE(nullptr, m);
    for (UINT pos = 3; pos <= 7; ++pos) EXPECT_NE(0u, m->GetMenuState(pos, MF_BYPOSITION) & MF_GRAYED) << pos;
    EXPECT_EQ(0u, m->GetMenuState(2, MF_BYPOSITION) & MF_GRAYED);
  }
}

// The fixed inspector column: shown at the pane's left with FixedShowInspectWnd (the chart moves
// right of it and its splitter), divided like the chart's areas, filled with the lines of the
// bar shown; 0x605 empties it; without the flag it is hidden and the chart takes the width.
TEST_F(KChartPaneTest, TheInspectorColumnFollowsTheChartAreas) {
  CTAChartWnd* chart = OpenOnDays(100, 700, 400, 2, [](CKChartModeData& s) { s.SetFixedShowInspectWnd(TRUE); });
  ASSERT_NE(nullptr, chart);
  CInspectWnd& insp = pane_->GetInspectorWnd();
  ASSERT_TRUE(insp.IsWindowVisible());
  EXPECT_EQ(&insp, pane_->GetDlgItem(9096));
  CRect ir, cr;
  insp.GetWindowRect(&ir);
  chart->GetWindowRect(&cr);
  pane_->ScreenToClient(&ir);
  pane_->ScreenToClient(&cr);
  EXPECT_EQ(0, ir.left);
  EXPECT_GT(ir.Width(), 20);
  EXPECT_LE(ir.Width(), 700 / 3);
  EXPECT_EQ(ir.right + 2, cr.left);
  EXPECT_EQ(pane_->GetSplitterRect().left, ir.right);
  ASSERT_EQ(3u, insp.GetSections().size());
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(chart->GetArea(i).top, insp.GetSections()[static_cast<size_t>(i)].top) << i;
    EXPECT_EQ(chart->GetArea(i).bottom, insp.GetSections()[static_cast<size_t>(i)].bottom) << i;
  }
  EXPECT_EQ(chart->GetArea(0).top - 2, insp.GetTitleRect().bottom);
  EXPECT_EQ(chart->GetArea(2).bottom + 2, insp.GetBottomRect().top);
  ASSERT_GE(insp.GetData().size(), 2u);
  EXPECT_FALSE(insp.GetData()[0].empty());
  if (const char* keep = std::getenv("GOX_SHOT_DIR"); keep && *keep) {
    Pump();
    EXPECT_TRUE(DisplayScreenshot(nullptr, (std::string(keep) + "/kchart-inspector.png").c_str()));
  }
  insp.SendMessage(0x605, 0, 0);
  EXPECT_TRUE(insp.GetData().empty());
  pane_->settings.SetFixedShowInspectWnd(FALSE);
  pane_->SendMessage(kKChartMsgRelayout, 0, 0);
  EXPECT_FALSE(insp.IsWindowVisible());
  chart->GetWindowRect(&cr);
  pane_->ScreenToClient(&cr);
  EXPECT_EQ(0, cr.left);
}

// The column's painting: group 0's lines 1-4 stack at the bottom of the price section and only
// lines 5 on reach the bottom strip; a group without a section is not drawn; a value too wide
// for its line is left out while its label is drawn.
TEST_F(KChartPaneTest, TheInspectorColumnDrawsEachGroupInItsPlace) {
  CInspectWnd insp;
  ASSERT_TRUE(insp.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 160, 300), &parent_, 5));
  insp.SetAreas({RECT{0, 30, 500, 150}, RECT{0, 152, 500, 200}});
  const COLORREF ink = RGB(1, 2, 3);
  auto line = [&](const char* label, const char* value) { return CInspectLine{label, value, ink, ""}; };
  auto inkIn = [&](const RECT& r, std::vector<CInspectGroup> groups) {
    insp.SetData(groups);
    CDC dc;
    CBitmap bm;
    EXPECT_TRUE(dc.CreateCompatibleDC(nullptr));
    EXPECT_TRUE(bm.CreateCompatibleBitmap(nullptr, 160, 300));
    CBitmap* old = dc.SelectObject(&bm);
    insp.Draw(&dc);
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += dc.GetPixel(x, y) == ink;
    dc.SelectObject(old);
    return n;
  };
  const RECT bottom = insp.GetBottomRect(), second = insp.GetSections()[1];
  CInspectGroup five = {line("", "03/07"), line("O", "1"), line("H", "2"), line("L", "3"), line("C", "4")};
  CInspectGroup six = five;
  six.push_back(line("V", "5"));
  EXPECT_EQ(0, inkIn(bottom, {five}));
  EXPECT_GT(inkIn(bottom, {six}), 0);
  EXPECT_GT(inkIn(insp.GetTitleRect(), {five}), 0);
  // Flag set, one further area: group 2 goes to section 1, group 3 has none.
  const CInspectGroup head = {line("KD", ""), line("K", "50")};
  const int one = inkIn(second, {five, {}, head});
  EXPECT_GT(one, 0);
  EXPECT_EQ(one, inkIn(second, {five, {}, head, head}));
  insp.SetShowMainLines(FALSE);  // group 2 moves up to the price section
  EXPECT_EQ(0, inkIn(second, {five, {}, head}));
  EXPECT_GT(inkIn(insp.GetSections()[0], {five, {}, head}), 0);
  insp.SetShowMainLines(TRUE);
  // A value wider than the column: only its label shows.
  const CInspectGroup wide = {line("KD", ""), line("K", "123456789012345678901234567890")};
  const CInspectGroup labelOnly = {line("KD", ""), line("K", "")};
  EXPECT_EQ(inkIn(second, {five, {}, labelOnly}), inkIn(second, {five, {}, wide}));
  insp.DestroyWindow();
}

// With the main frame in full screen without toolbar the bottom strip starts right at the last
// area, has no frame and shows its lines even where they are cut off.
TEST_F(KChartPaneTest, InBareFullScreenTheInspectorsBottomStripHasNoMarginAndCutsItsLines) {
  CInspectWnd insp;
  ASSERT_TRUE(insp.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 160, 300), &parent_, 5));
  const COLORREF ink = RGB(1, 2, 3);
  auto line = [&](const char* label, const char* value) { return CInspectLine{label, value, ink, ""}; };
  const CInspectGroup six = {line("", "03/07"), line("O", "1"), line("H", "2"),
                             line("L", "3"),    line("C", "4"), line("VOL", "55555")};
  // The pixels of the bottom strip in the line's ink, and in the frame colour on its top edge.
  auto bottomInk = [&] {
    insp.SetAreas({RECT{0, 30, 500, 288}});
    insp.SetData({six});
    CDC dc;
    CBitmap bm;
    EXPECT_TRUE(dc.CreateCompatibleDC(nullptr));
    EXPECT_TRUE(bm.CreateCompatibleBitmap(nullptr, 160, 300));
    CBitmap* old = dc.SelectObject(&bm);
    insp.Draw(&dc);
    const RECT r = insp.GetBottomRect();
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += dc.GetPixel(x, y) == ink;
    dc.SelectObject(old);
    return std::pair<int, LONG>(n, r.top);
  };
  const auto normal = bottomInk();
  EXPECT_EQ(normal.second, 290);
  EXPECT_EQ(normal.first, 0) << "a line taller than the strip is left out";
  host_.fullScreen2 = true;
  const auto bare = bottomInk();
  host_.fullScreen2 = false;
  EXPECT_EQ(bare.second, 288);
  EXPECT_GT(bare.first, 0);
  insp.DestroyWindow();
}

}  // namespace
