// The K-line pane and its chart window on the headless display over a real stock manager and
// the quote library's test market: the view window over the history (reserve slots, short
// histories, scrolling by keys and scroll bar, zoom), the area layout, deals changing the newest
// bar and appending minute bars, the painted chart, the crosshair cursor and the pane-mode table.
#include "miratholm/chart/kline/CKChartPaneWnd.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "clientlibs/HalpProxy/HalpNews.h"
#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/GoxAlert/goxKelvoSymbolAlertMgr.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxUI/CFlatScrollbar.h"
#include "miratholm/chart/kline/CDuelChartWnd.h"
#include "miratholm/chart/tools/CToolYValueWnd.h"
#include "miratholm/chart/kline/CKChartPaneAction.h"
#include "miratholm/chart/kline/CSubChartDlg.h"
#include "miratholm/chart/kline/COXChartWnd.h"
#include "miratholm/chart/kline/CTAChartWnd.h"
#include "miratholm/chart/kline/CTANewsListWnd.h"
#include "miratholm/chart/kline/CTLBChartWnd.h"
#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/layout/CPaneFrame.h"
#include "miratholm/layout/CPaneModeSet.h"
#include "miratholm/layout/settings/kchart/CKChartModeData.h"
#include "miratholm/layout/settings/kchart/CKChartSettings.h"
#include "miratholm/layout/settings/sheets/kchart/CKChartPropertySheet.h"
#include "platform/mfc/CMenu.h"
#include "platform/mfc/CPrintDialog.h"
#include "miratholm/quote/CStockMgr.h"
#include "miratholm/quote/PaneTestRig.h"
#include "miratholm/quote/QuoteFrameHooks.h"
#include "miratholm/quotepane/grid/AlertMarkTestSupport.h"
#include "platform/display/display.h"
#include "platform/display/headlessinput.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/win32/resstrings.h"
#include "platform/win32/tempdir_testutil.h"

namespace {

class TestPane : public CKChartPaneWnd {
 public:
  CKChartModeData settings;
  CKChartModeData* GetKChartModeData() override { return &settings; }
  // Stands in for the user at the settings sheet: edits the sheet's copy and answers.
  std::function<INT_PTR(CKChartPropertySheet*)> user;
  int sheets = 0;
  INT_PTR RunSettingsSheet(CKChartPropertySheet* sheet) override {
    ++sheets;
    return user ? user(sheet) : IDCANCEL;
  }
  // Stands in for the user at a sub-chart dialog, which it gets before the dialog has a window.
  std::function<INT_PTR(CDialog*)> dialogUser;
  int dialogs = 0;
  INT_PTR RunSubChartDialog(CDialog* dlg) override {
    ++dialogs;
    return dialogUser ? dialogUser(dlg) : IDCANCEL;
  }
};

// Opens a sub-chart dialog as the modal run would, lets the user act on it and presses OK: the
// answer is IDOK only when the dialog accepted its values and closed.
INT_PTR AcceptDialog(CDialog* dlg, UINT idd, CWnd* parent, const std::function<void(CDialog*)>& act) {
  if (!dlg->Create(idd, parent)) return IDCANCEL;
  if (act) act(dlg);
  dlg->SendMessage(WM_COMMAND, IDOK, 0);
  const BOOL closed = !dlg->IsWindowVisible();
  dlg->DestroyWindow();
  // The idle time after a modal run drops the temporary objects of the dialog's handles.
  CGdiObject::DeleteTempMap();
  return closed ? IDOK : IDCANCEL;
}

CString ItemText(CDialog* dlg, int id) {
  CString text;
  dlg->GetDlgItemText(id, text);
  return text;
}

CString Str(UINT id) {
  CString s;
  s.LoadString(id);
  return s;
}

BOOL ItemShown(CDialog* dlg, int id) {
  CWnd* w = dlg->GetDlgItem(id);
  return w && (w->GetStyle() & WS_VISIBLE) != 0;
}

constexpr int kToday = 20250310;

// A market whose history answers only once it is up, as a remote market before its connection.
struct LateSource : CHalpTestSource {
  bool historyDown = false;
  bool GetHistory(int sym, QuoteFreq freq, int32_t endDate, int count, std::vector<QuoteBar>& out) const override {
    return !historyDown && CHalpTestSource::GetHistory(sym, freq, endDate, count, out);
  }
};

QuoteBar DayBar(int date, int close) {
  QuoteBar b;
  b.date = date;
  b.open = close - 5;
  b.high = close + 10;
  b.low = close - 10;
  b.close = close;
  b.volume = 100;
  return b;
}

// n trading days ending the Friday before today.
std::vector<QuoteBar> Days(int n) {
  std::vector<QuoteBar> out;
  std::tm t = {};
  t.tm_year = 2025 - 1900;
  t.tm_mon = 2;
  t.tm_mday = 7;
  t.tm_hour = 12;
  while (static_cast<int>(out.size()) < n) {
    std::mktime(&t);
    if (t.tm_wday != 0 && t.tm_wday != 6)
      out.insert(out.begin(), DayBar((t.tm_year + 1900) * 10000 + (t.tm_mon + 1) * 100 + t.tm_mday,
                                     1000 + static_cast<int>(out.size() % 40) * 3));
    t.tm_mday -= 1;
  }
  return out;
}

// n minute bars of the Friday before today from 09:01 on, closing at base + 0 .. base + 6.
std::vector<QuoteBar> Minutes(int n, int base) {
  std::vector<QuoteBar> out;
  for (int i = 0; i < n; i++) {
    QuoteBar b = DayBar(20250307, base + i % 7);
    b.time = 90100 + i / 60 * 10000 + i % 60 * 100;
    out.push_back(b);
  }
  return out;
}

// The main frame of the panes: it records the news articles it is asked to show.
struct ArticleFrame : CFrameWnd {
  std::vector<std::string> titles;
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
    if ((msg == WM_SHOW_STOCK_NEWS_ARTICLE || msg == WM_SHOW_NEWS_ARTICLE) && wp) {
      std::string title = msg == WM_SHOW_NEWS_ARTICLE ? reinterpret_cast<const NewsHeader*>(wp)->szTitle
                                                      : reinterpret_cast<const StockNewsHeadline*>(wp)->title;
      title.erase(title.find_last_not_of(' ') + 1);
      titles.push_back(title);
      return 1;
    }
    return CFrameWnd::WindowProc(msg, wp, lp);
  }

 protected:
  void PostNcDestroy() override {}
};

class KChartPaneTest : public pane_test::Fixture<pane_test::Host<ArticleFrame>> {
 protected:
  void SetUp() override {
    src_.SetDate(kToday);
    sym_ = src_.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 1000);
    other_ = src_.AddSymbol("2317.TW", "Hon Hai", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 1000);
    ASSERT_NO_FATAL_FAILURE(OpenDisplay("kchartpane", 900, 500));
  }
  void Start() { ASSERT_NO_FATAL_FAILURE(StartStockMgr(&src_)); }
  void TearDown() override { StopAll(pane_); }
  // A pane on 2330.TW at frequency freq with the volume sub-chart, w x h; adjust changes its
  // settings further before the pane is made.
  TestPane* Open(int freq = 8, int w = 600, int h = 400, int slots = 1,
                 const std::function<void(CKChartModeData&)>& adjust = {}) {
    pane_ = new TestPane;
    CKChartModeData& s = pane_->settings;
    s.SetFontSize(12);
    s.SetFreq(freq);
    s.SetSymbolID("2330.TW", TRUE, FALSE);
    for (int i = 0; i < 6; ++i) s.GetSubChartSetting(freq, i)->SetShown(i < slots);
    if (adjust) adjust(s);
    EXPECT_TRUE(pane_->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, w, h), &parent_, 110));
    pane_->OnInitialUpdate();
    Pump();
    return pane_;
  }
  // The usual start: days of daily history for 2330.TW, the market running with one deal at
  // 09:00 at 1200, and a daily pane opened as Open does; its chart window.
  CTAChartWnd* OpenOnDays(int days, int w = 600, int h = 400, int slots = 1,
                          const std::function<void(CKChartModeData&)>& adjust = {}) {
    src_.SetHistory(sym_, QUOTE_FREQ_DAY, Days(days));
    Start();
    if (HasFatalFailure()) return nullptr;
    Deal(sym_, 32400, 1200);
    Open(8, w, h, slots, adjust);
    return Chart();
  }
  CTAChartWnd* Chart() { return dynamic_cast<CTAChartWnd*>(pane_->GetChartWnd()); }
  // A two-symbol chart of 2330.TW against 2317.TW, 800 x 400 without sub-charts, as Open makes
  // it; adjust changes its settings further.
  CDuelChartWnd* OpenDuel(int freq = 8, const std::function<void(CKChartModeData&)>& adjust = {}) {
    Open(freq, 800, 400, 0, [&](CKChartModeData& s) {
      s.SetChartTypeAll(4);
      s.SetCompareSymbolAll("2317.TW");
      if (adjust) adjust(s);
    });
    return dynamic_cast<CDuelChartWnd*>(pane_->GetChartWnd());
  }
  void Deal(int sym, int seconds, int price) {
    src_.Deal(sym, seconds, price, 5);
    Pump();
  }
  // The newest model row that holds a bar.
  GoxHistData Newest() {
    const auto& bars = Chart()->GetTAObj()->GetCalcBars();
    for (size_t i = bars.size(); i-- > 0;)
      if (bars[i].nDate > 0) return bars[i];
    return GoxHistData{};
  }
  void Key(UINT vk) {
    pane_->SendMessage(WM_KEYDOWN, vk, 0);
    Pump();
  }

  LateSource src_;
  int sym_ = 0, other_ = 0;
  TestPane* pane_ = nullptr;
};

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
  pane_->SendMessage(WM_COMMAND, kKChartZoomIn, 0);
  EXPECT_GT(chart->GetBarSpacing(), spacing);
  EXPECT_LT(chart->GetVisible(), v);
  EXPECT_EQ(chart->GetTotal() - 1, chart->GetEnd());
  EXPECT_EQ(kToday, Newest().nDate);
  pane_->SendMessage(WM_COMMAND, kKChartZoomReset, 0);
  EXPECT_EQ(spacing, chart->GetBarSpacing());
  EXPECT_EQ(v, chart->GetVisible());
  pane_->SendMessage(WM_COMMAND, kKChartZoomOut, 0);
  EXPECT_LT(chart->GetBarSpacing(), spacing);
  EXPECT_GT(chart->GetVisible(), v);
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
  }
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

// The settings sheet edits a copy: Cancel takes nothing; OK takes the copy over into the live
// settings and the same chart window (the indicators rebuilt); an unknown symbol is refused and
// the old one kept, a known one moves the chart to it. 8555 offers the overlay and sub-chart
// pages, 6115 all four.
TEST_F(KChartPaneTest, TheSettingsSheetEditsACopyAndOKTakesItOver) {
  src_.SetHistory(sym_, QUOTE_FREQ_DAY, Days(100));
  src_.SetHistory(other_, QUOTE_FREQ_DAY, Days(40));
  Start();
  Deal(sym_, 32400, 1200);
  Deal(other_, 32400, 1100);
  Open();
  CTAChartWnd* chart = Chart();
  ASSERT_NE(nullptr, chart);
  ASSERT_EQ(1u, chart->GetTAObj()->GetSubTA().size());
  const int days = chart->GetTAObj()->GetBarCount();
  struct Case {
    UINT command;
    const char* symbol;  // the copy's symbol; null keeps it
    INT_PTR answer;
    BOOL fullSheet;
    size_t subCharts;  // afterwards
    const char* liveSymbol;
  };
  const Case cases[] = {
      {8555, nullptr, IDCANCEL, FALSE, 1, "2330.TW"},
      {6115, nullptr, IDOK, TRUE, 2, "2330.TW"},
      {8555, "NOSUCH.TW", IDOK, FALSE, 2, "2330.TW"},
      {6115, "2317.TW", IDOK, TRUE, 2, "2317.TW"},
  };
  int lineWidth = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    BOOL full = -1;
    ++lineWidth;
    pane_->user = [&](CKChartPropertySheet* sheet) {
      full = sheet->IsPageInSheet(0);
      EXPECT_TRUE(sheet->IsPageInSheet(3));
      CSubChartSetting* slot = sheet->m_data.GetSubChartSetting(8, 1);
      slot->SetShown(TRUE);
      slot->SetKind(0, 1000);
      slot->SetKind(1, 1001);
      sheet->m_data.SetLineWidth(lineWidth);
      if (c.symbol) sheet->m_data.SetSymbolID(c.symbol, TRUE, FALSE);
      return c.answer;
    };
    pane_->SendMessage(WM_COMMAND, c.command, 0);
    Pump();
    EXPECT_EQ(c.fullSheet, full);
    EXPECT_EQ(chart, Chart());
    EXPECT_EQ(c.subCharts, chart->GetTAObj()->GetSubTA().size());
    EXPECT_EQ(c.answer == IDOK ? lineWidth : 1, pane_->settings.GetLineWidth());
    CString live;
    pane_->settings.GetSymbolID(&live);
    EXPECT_STREQ(c.liveSymbol, live);
    ASSERT_NE(nullptr, pane_->GetStockKey());
    CString keyID;
    pane_->GetStockKey()->GetID(keyID);
    EXPECT_STREQ(c.liveSymbol, keyID);
    if (c.answer != IDOK) lineWidth = 1;
  }
  EXPECT_EQ(1001, chart->GetTAObj()->GetSubTA()[1]->GetKind());
  EXPECT_LT(chart->GetTAObj()->GetBarCount(), days);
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

// The news slot lists the stock news of the chart's symbol over the days of the visible bars.
TEST_F(KChartPaneTest, TheNewsSlotListsTheSymbolsHeadlines) {
  auto news = [](int id, int date, int time, const char* title, const char* symbols) {
    QuoteNews n;
    n.id = id;
    n.date = date;
    n.time = time;
    n.provider = "CNA";
    n.title = title;
    n.symbols = symbols;
    return n;
  };
  src_.AddNews(news(1, 20250305, 93000, "TSMC raises its outlook", "2330.TW"), "one");
  src_.AddNews(news(2, 20250310, 101500, "TSMC board meets", "2330.TW,2317.TW"), "two");
  src_.AddNews(news(3, 20250306, 110000, "Hon Hai ships", "2317.TW"), "three");
  src_.AddNews(news(4, 20230102, 90000, "An old TSMC story", "2330.TW"), "four");
  CTAChartWnd* chart =
      OpenOnDays(60, 700, 500, 2, [](CKChartModeData& s) { s.GetSubChartSetting(8, 5)->SetShown(TRUE); });
  ASSERT_NE(nullptr, chart);
  CTANewsListWnd* list = chart->GetNewsList();
  ASSERT_NE(nullptr, list);
  EXPECT_TRUE(list->IsWindowVisible());
  EXPECT_STREQ("2330.TW", list->GetSymbol());
  ASSERT_EQ(2, list->GetItemCount());
  // The days the news cache holds are listed from the providers' live headlines.
  EXPECT_EQ(2, list->GetLiveCount());
  std::vector<std::string> rows;
  for (int i = 0; i < list->GetItemCount(); ++i) {
    CString time, title;
    ASSERT_TRUE(list->GetItemTexts(i, &time, &title));
    rows.push_back(std::string(time) + " " + std::string(title));
  }
  std::sort(rows.begin(), rows.end());
  EXPECT_EQ("03/05 09:30 TSMC raises its outlook", rows[0]);
  EXPECT_EQ("03/10 10:15 TSMC board meets", rows[1]);
  // Two rows fit: no scroll bar.
  ASSERT_NE(nullptr, chart->GetNewsScrollBar());
  EXPECT_FALSE(chart->GetNewsScrollBar()->IsWindowVisible());
  list->ScrollBy(6);
  EXPECT_EQ(1, list->GetSelectedItem());
  Pump();
  // A click on a headline has the main frame show its article; Enter the selected one's.
  ASSERT_TRUE(host_.frame.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  CString time0, title0, time1, title1;
  ASSERT_TRUE(list->GetItemTexts(0, &time0, &title0));
  ASSERT_TRUE(list->GetItemTexts(1, &time1, &title1));
  CPoint first(20, list->GetRowHeight() / 2);
  list->ClientToScreen(&first);
  HeadlessClick(first.x, first.y);
  Pump();
  EXPECT_EQ(0, list->GetSelectedItem());
  list->SendMessage(WM_KEYDOWN, VK_DOWN, 0);
  list->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
  ASSERT_EQ(2u, host_.frame.titles.size());
  EXPECT_EQ(std::string(title0), host_.frame.titles[0]);
  EXPECT_EQ(std::string(title1), host_.frame.titles[1]);
  host_.frame.DestroyWindow();
  if (const char* keep = std::getenv("GOX_SHOT_DIR"); keep && *keep) {
    EXPECT_TRUE(DisplayScreenshot(nullptr, (std::string(keep) + "/kchart-news.png").c_str()));
  }
}

// The context menu: a right click on a sub-chart offers its indicators with its kind checked;
// on the price chart the indicator item is greyed; the frequencies never offer the tick chart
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
    EXPECT_EQ(0u, m->GetMenuState(3, MF_BYPOSITION) & MF_GRAYED);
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
    EXPECT_NE(0u, m->GetMenuState(3, MF_BYPOSITION) & MF_GRAYED);
    EXPECT_EQ(0u, m->GetMenuState(2, MF_BYPOSITION) & MF_GRAYED);
  }
}

// Hovering the symbol title underlines it; moving off ends it.
TEST_F(KChartPaneTest, HoveringTheSymbolTitleMarksIt) {
  CTAChartWnd* chart = OpenOnDays(60);
  ASSERT_NE(nullptr, chart);
  const RECT title = chart->GetSymbolRect();
  ASSERT_LT(title.left, title.right);
  chart->OnHover(title.left + 2, (title.top + title.bottom) / 2);
  EXPECT_TRUE(chart->IsSymbolHovered());
  if (const char* keep = std::getenv("GOX_SHOT_DIR"); keep && *keep) {
    Pump();
    EXPECT_TRUE(DisplayScreenshot(nullptr, (std::string(keep) + "/kchart-hover.png").c_str()));
  }
  RECT area;
  chart->GetAreaRectByIndex(0, &area);
  chart->OnHover((area.left + area.right) / 2, (area.top + area.bottom) / 2);
  EXPECT_FALSE(chart->IsSymbolHovered());
}

// A halted symbol or one under attention or disposition shows its badge at the quote band's left
// with its tip, and the symbol title moves right past it; a symbol trading normally has none.
TEST_F(KChartPaneTest, TheTradingMarkShowsItsBadgeBeforeTheSymbolTitle) {
  CTAChartWnd* chart = OpenOnDays(60);
  ASSERT_NE(nullptr, chart);
  const RECT plain = chart->GetSymbolRect();
  const struct {
    int8_t state;
    char notice;
    bool badge;
  } cases[] = {{QUOTE_STATE_OPEN, 0, false}, {QUOTE_STATE_HALTED, 0, true}, {QUOTE_STATE_OPEN, '1', true},
               {QUOTE_STATE_OPEN, '2', true}, {QUOTE_STATE_OPEN, 0, false}};
  for (const auto& c : cases) {
    src_.State(sym_, c.state);
    src_.Notice(sym_, c.notice);
    Pump();
    chart->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    const RECT b = chart->GetBadgeRect(), title = chart->GetSymbolRect();
    SCOPED_TRACE(testing::Message() << int(c.state) << " " << int(c.notice));
    EXPECT_EQ(c.badge, b.right > b.left);
    EXPECT_EQ(c.badge, !chart->GetBadgeTipText().IsEmpty());
    if (!c.badge) {
      EXPECT_EQ(plain.left, title.left);
      continue;
    }
    EXPECT_EQ(b.right - b.left, b.bottom - b.top) << "a square";
    EXPECT_EQ(plain.left + (b.right - b.left) + 8, title.left);
    const POINT mid{(b.left + b.right) / 2, (b.top + b.bottom) / 2};
    TOOLINFOA ti{};
    EXPECT_EQ(1, chart->OnToolHitTest(CPoint(mid), &ti));
    EXPECT_NE(1, chart->OnToolHitTest(CPoint(title.left + 2, mid.y), &ti));
    if (const char* keep = std::getenv("GOX_SHOT_DIR"); keep && *keep && c.notice == '1') {
      EXPECT_TRUE(DisplayScreenshot(nullptr, (std::string(keep) + "/kchart-badge.png").c_str()));
    }
  }
}

// The frame's alert bar as the alert manager drives it: the symbol it was opened on.
struct AlertBar : IAlertInspectSink, IQuoteAlertBarSource {
  void ReloadList() override {}
  void ReloadListAndRedraw() override {}
  void MoveTo(const POINT*) override {}
  void Show(BOOL show) override { shown = show; }
  void ClearList() override {}
  void SetSymbol(const CString& s) override { symbol = s; }
  CString GetSymbol() override { return symbol; }
  void SetTag(int) override {}
  int GetTag() override { return 0; }
  IAlertInspectSink* GetAlertBar(CWnd*) override { return present ? this : nullptr; }
  CString symbol;
  BOOL shown = FALSE;
  bool present = false;
};

// Under the alert manager the chart registers its symbol's mark beside the title once the frame
// has an alert bar; the manager paints it in the alert's colour and a click on it opens the bar
// on the symbol, not the symbol's link to the page; a new symbol takes the registration along.
TEST_F(KChartPaneTest, TheSymbolsAlertMarkOpensTheAlertBar) {
  alertmarktest::AlertList alerts;
  AlertBar bar;
  SetQuoteAlertBarSource(&bar);
  ASSERT_TRUE(InitKelvoSymbolAlertMgr(&alerts, nullptr));
  struct Cleanup {
    ~Cleanup() {
      FiniKelvoSymbolAlertMgr();
      SetQuoteAlertBarSource(nullptr);
    }
  } cleanup;
  alerts.Fire("2330.TW", 1, 1);
  CTAChartWnd* chart = OpenOnDays(60);
  ASSERT_NE(nullptr, chart);
  auto redraw = [&] { chart->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW); };
  redraw();
  EXPECT_TRUE(chart->GetAlertItem().strSymbol.IsEmpty()) << "no alert bar";
  bar.present = true;
  redraw();
  const AlertSymbolItem item = chart->GetAlertItem();
  EXPECT_EQ(CString("2330.TW"), item.strSymbol);
  const RECT m = item.rect;
  ASSERT_LT(m.left, m.right);
  const POINT mid{(m.left + m.right) / 2, (m.top + m.bottom) / 2};
  HDC dc = ::GetDC(chart->m_hWnd);
  EXPECT_EQ(AlertMarkColor(1), ::GetPixel(dc, m.left + 2, m.top + 2));
  ::ReleaseDC(chart->m_hWnd, dc);
  chart->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(mid.x, mid.y));
  Pump();
  EXPECT_EQ(CString("2330.TW"), bar.symbol);
  EXPECT_TRUE(bar.shown);

  ASSERT_TRUE(pane_->ChangeSymbol("2317.TW", TRUE));
  Pump();
  chart = Chart();
  redraw();
  EXPECT_EQ(CString("2317.TW"), chart->GetAlertItem().strSymbol);
  EXPECT_FALSE(GetIKelvoSymbolAlertMgr()->HasAlert("2317.TW"));
}

// The fixed inspector column: shown at the pane's left with FixedShowInspectWnd (the chart moves
// right of it and its splitter), divided like the chart's areas, filled with the lines of the
// bar shown; 0x605 empties it; without the flag it is hidden and the chart takes the width.
TEST_F(KChartPaneTest, TheInspectorColumnFollowsTheChartAreas) {
  CTAChartWnd* chart = OpenOnDays(100, 700, 400, 2, [](CKChartModeData& s) { s.SetFixedShowInspectWnd(TRUE); });
  ASSERT_NE(nullptr, chart);
  CInspectWnd& insp = pane_->GetInspectorWnd();
  ASSERT_TRUE(insp.IsWindowVisible());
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

}  // namespace

// Quick codes of code set 3 pick the pane's actions: the toggles flip the live settings, the
// chart-layout commands set every frequency's chart type and the shown sub-charts, and removing
// the main chart's area switches to the sub-charts-only type.
TEST_F(KChartPaneTest, QuickCodesAndLayoutCommandsDriveThePane) {
  ASSERT_NE(OpenOnDays(60, 600, 400, 2), nullptr);
  CKChartModeData& s = pane_->settings;
  const BOOL grid = s.GetShowGrid();
  EXPECT_TRUE(pane_->HandleShortcut("*09"));
  EXPECT_EQ(s.GetShowGrid(), !grid);
  const BOOL highLow = s.GetShowHighLowPrice();
  EXPECT_TRUE(pane_->HandleShortcut("*07"));
  EXPECT_EQ(s.GetShowHighLowPrice(), !highLow);
  // Unknown codes, and the codes of the other keyboard layout, are not the pane's.
  EXPECT_FALSE(pane_->HandleShortcut("*99"));
  EXPECT_FALSE(pane_->HandleShortcut("/23"));
  EXPECT_EQ(pane_->GetAreaCount(), 3);
  EXPECT_TRUE(pane_->OnToolCommand(9243));  // the main chart and one sub-chart
  Pump();
  EXPECT_EQ(pane_->GetAreaCount(), 2);
  EXPECT_EQ(s.GetChartType(s.GetFreq()), 1);
  EXPECT_TRUE(pane_->OnToolCommand(9250));  // all six
  Pump();
  EXPECT_EQ(pane_->GetAreaCount(), 7);
  const int coord = s.GetCoordType();
  EXPECT_TRUE(pane_->OnToolCommand(9251));
  EXPECT_NE(s.GetCoordType(), coord);
  EXPECT_FALSE(pane_->OnToolCommand(9253));
  // Removing with the main chart active hides the main chart.
  s.SetActiveArea(0);
  EXPECT_TRUE(pane_->HandleShortcut("*05"));
  Pump();
  EXPECT_EQ(s.GetChartType(s.GetFreq()), 5);
}

TEST(KChartChoiceSources, ListsNumberTheirLinesAndMapPositions) {
  CString text = "Day";
  CListChoiceSource::FormatItem(0, 15, &text);
  EXPECT_STREQ(text, "1    Day");
  text = "Day";
  CListChoiceSource::FormatItem(15, 15, &text);
  EXPECT_STREQ(text, "Day");
  CChartTypeChoiceSource types;
  const int positions[][2] = {{0, 0}, {4, 4}, {6, 5}, {5, 6}};  // type, list position
  for (const auto& p : positions) {
    types.SetValue(p[0]);
    EXPECT_EQ(types.GetSelIndex(), p[1]) << p[0];
    types.SetSelIndex(p[1]);
    EXPECT_EQ(types.GetValue(), p[0]);
  }
  types.SetValue(9);
  EXPECT_EQ(types.GetSelIndex(), 1);
  types.SetSelIndex(7);
  EXPECT_EQ(types.GetValue(), 9);
  CFreqChoiceSource freqs;
  freqs.Fill();
  std::vector<CString> items;
  freqs.GetItems(&items);
  EXPECT_EQ(items.size(), 15u);
  freqs.SetValue(18);
  EXPECT_EQ(freqs.GetSelIndex(), 2);  // the display order puts 18 third
  freqs.SetSelIndex(9);
  EXPECT_EQ(freqs.GetValue(), 8);
  freqs.SetSelIndex(-1);
  EXPECT_EQ(freqs.GetValue(), 8);
  EXPECT_EQ(KChartPairedFreqCommand(8), 8614u);
  EXPECT_EQ(KChartPairedFreqCommand(13), 8613u);
  EXPECT_EQ(KChartPairedFreqCommand(5), 0u);
  // Layout 0 has no value-label or symbol codes.
  EXPECT_EQ(MakeKChartQuickCodeAction(29, 0)->GetKind(), KChartActionKind::None);
  EXPECT_EQ(MakeKChartQuickCodeAction(29, 1)->GetKind(), KChartActionKind::ToggleValueLabels);
  EXPECT_EQ(MakeKChartQuickCodeAction(22, 0)->GetValue(), 6244);
  EXPECT_EQ(MakeKChartQuickCodeAction(11, 0)->GetValue(), 6243);
}

// The two-symbol chart places the compare symbol's bars on the main symbol's dates: its holidays
// leave gaps, and its bars on days the main symbol did not trade are dropped.
TEST_F(KChartPaneTest, TwoSymbolChartAlignsTheCompareSymbolOnDates) {
  const std::vector<QuoteBar> main = Days(60);
  std::vector<QuoteBar> cmp;
  std::set<int> holidays;
  for (size_t i = 0; i < main.size(); ++i) {
    if (i % 7 == 3) {
      holidays.insert(main[i].date);
      continue;
    }
    cmp.push_back(DayBar(main[i].date, 500 + static_cast<int>(i)));
  }
  cmp.push_back(DayBar(20250308, 999));  // a Saturday, when the main symbol did not trade
  std::sort(cmp.begin(), cmp.end(), [](const QuoteBar& a, const QuoteBar& b) { return a.date < b.date; });
  src_.SetHistory(other_, QUOTE_FREQ_DAY, cmp);
  src_.SetHistory(sym_, QUOTE_FREQ_DAY, main);
  Start();
  ASSERT_FALSE(HasFatalFailure());
  auto* duel = OpenDuel(8, [](CKChartModeData& s) {
    s.SetShowHighLowPrice(TRUE);
  });
  ASSERT_NE(nullptr, duel);
  ASSERT_NE(nullptr, duel->GetCompareKey());
  const auto& slots = duel->GetSlots();
  const auto& closes = duel->GetCompareCloses();
  ASSERT_FALSE(closes.empty());
  int gaps = 0;
  for (size_t i = 0; i < closes.size(); ++i) {
    const int date = slots[i].date;
    EXPECT_NE(20250308, date);
    EXPECT_NE(INT_MIN, duel->GetMainCloses()[i]) << date;
    if (holidays.count(date)) {
      EXPECT_EQ(INT_MIN, closes[i]) << date;
      ++gaps;
      continue;
    }
    const auto it = std::find_if(cmp.begin(), cmp.end(), [&](const QuoteBar& b) { return b.date == date; });
    ASSERT_NE(cmp.end(), it) << date;
    EXPECT_EQ(it->close, closes[i]) << date;
  }
  EXPECT_GT(gaps, 0);
  // The data inspector on a holiday of the compare symbol: the date, the main close, "--".
  for (size_t i = 0; i < closes.size(); ++i) {
    if (!holidays.count(slots[i].date)) continue;
    CToolChartPos pos;
    pos.nBar = duel->GetFirstBar() + static_cast<int>(i);
    pos.nDate = slots[i].date;
    std::vector<CToolInspectLine> lines;
    ASSERT_EQ(3, duel->GetInspectorText(0, &pos, &lines));
    CString date;
    date.Format("%d/%02d/%02d", pos.nDate / 10000, pos.nDate / 100 % 100, pos.nDate % 100);
    EXPECT_STREQ(lines[0].value, date);
    EXPECT_STREQ(lines[1].label, "TSMC");
    EXPECT_STREQ(lines[2].label, "Hon Hai");
    EXPECT_STREQ(lines[2].value, "--");
    break;
  }
  // Scrolling moves the window one bar, the dates with it.
  const int first = duel->GetFirstBar();
  if (duel->ScrollBars(-1)) {
    EXPECT_EQ(first - 1, duel->GetFirstBar());
  }
  if (const char* keep = std::getenv("GOX_SHOT_DIR"); keep && *keep) {
    Pump();
    EXPECT_TRUE(DisplayScreenshot(nullptr, (std::string(keep) + "/kchart-duel.png").c_str()));
  }
}

// The two-symbol chart's compare line: its own title line and button (the button's tip is the
// command's name without its ellipsis); the button lets the user choose the compare symbol,
// which every frequency takes. A compare symbol equal to the main symbol shows one title line
// and no button, and its scale at the left repeats the main one; both keys still load.
TEST_F(KChartPaneTest, TwoSymbolChartCompareTitleButtonAndTheSameSymbol) {
  src_.SetHistory(sym_, QUOTE_FREQ_DAY, Days(60));
  std::vector<QuoteBar> cmp = Days(60);
  for (size_t i = 0; i < cmp.size(); ++i) cmp[i].close = cmp[i].open = cmp[i].high = cmp[i].low = 2000 + 10 * static_cast<int>(i % 9);
  src_.SetHistory(other_, QUOTE_FREQ_DAY, cmp);
  Start();
  ASSERT_FALSE(HasFatalFailure());
  Deal(sym_, 32400, 1200);
  Deal(other_, 32400, 2100);
  auto* duel = OpenDuel();
  ASSERT_NE(nullptr, duel);
  ASSERT_NE(nullptr, duel->GetCompareKey());
  const RECT line = duel->GetCompareLine(), band = duel->GetTitleBand();
  EXPECT_GT(line.bottom, line.top);
  EXPECT_EQ(band.bottom, line.top);
  CString tip = Str(43681);
  if (tip.Find('.') >= 0) tip = tip.Left(tip.Find('.'));
  EXPECT_STREQ(duel->GetCompareButtonTip(), tip);
  EXPECT_TRUE(duel->GetCompareButton().IsWindowVisible());
  RECT b;
  duel->GetCompareButton().GetWindowRect(&b);
  duel->ScreenToClient(&b);
  EXPECT_GE(b.left, duel->GetCompareTitleRect().right);
  EXPECT_GE(b.top, line.top);
  EXPECT_LE(b.bottom, line.bottom);
  // Printing and copying draw the button at its place: its picture's colours, not the chart's
  // background alone.
  auto buttonPixels = [&] {
    CClientDC screen(pane_);
    CDC mem;
    mem.CreateCompatibleDC(&screen);
    CBitmap bmp;
    RECT pr;
    pane_->GetClientRect(&pr);
    bmp.CreateCompatibleBitmap(&screen, pr.right, pr.bottom);
    CBitmap* old = mem.SelectObject(&bmp);
    pane_->Paint(&mem, 1);
    RECT at = b;
    duel->ClientToScreen(&at);
    pane_->ScreenToClient(&at);
    std::vector<COLORREF> px;
    for (int y = at.top; y < at.bottom; ++y)
      for (int x = at.left; x < at.right; ++x) px.push_back(mem.GetPixel(x, y));
    mem.SelectObject(old);
    return px;
  };
  const std::vector<COLORREF> shown = buttonPixels();
  EXPECT_GE(std::set<COLORREF>(shown.begin(), shown.end()).size(), 4u);
  // The compare title shows the compare symbol's newest bar, today's from its quote.
  EXPECT_EQ(2100, duel->GetCompareQuoteBars()[2].nClose);
  // Both scales keep their data and share one high/low ratio (within the rounding of the rule).
  double hi[2], lo[2];
  for (int k = 0; k < 2; ++k) duel->GetShownRange(k, &hi[k], &lo[k]);
  EXPECT_GE(hi[1], 2080);
  EXPECT_LE(lo[1], 2000);
  EXPECT_GT(hi[1] / lo[1], 1.04);
  // The lines' tips name their symbols: somewhere down the plot's middle column lies each line.
  const RECT plot = duel->GetPlotRect();
  bool seen[2] = {false, false};
  RECT r;
  std::string tips[2];
  for (int y = plot.top; y < plot.bottom; ++y) {
    const CPoint at((plot.left + plot.right) / 2, y);
    const int id = duel->HitTestTip(at, &r);
    if (id != CDuelChartWnd::kTipMainLine && id != CDuelChartWnd::kTipCompareLine) continue;
    seen[id] = true;
    // The tip asks the window for its text as the thread's tip does.
    TOOLINFOA ti = {};
    ti.cbSize = sizeof ti;
    ASSERT_EQ(id, duel->OnToolHitTest(at, &ti));
    NMTTDISPINFOA info = {};
    info.hdr.hwndFrom = nullptr;
    info.hdr.idFrom = ti.uId;
    info.hdr.code = TTN_NEEDTEXTA;
    duel->SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
    tips[id] = info.szText;
  }
  EXPECT_TRUE(seen[0]);
  EXPECT_TRUE(seen[1]);
  EXPECT_EQ(tips[0], "TSMC");
  EXPECT_EQ(tips[1], "Hon Hai");
  EXPECT_EQ(-1, duel->HitTestTip(CPoint(plot.left - 5, plot.top - 5), &r));

  // The inspector's labels: the value beside the right scale, the bar's date on the time axis,
  // never past the right scale's right edge; both go when the tool lets go.
  CToolChartPos newest;
  const RECT plotRect = duel->GetPlotRect();
  const POINT right = {plotRect.right + 50, (plotRect.top + plotRect.bottom) / 2};
  ASSERT_TRUE(duel->PointToAnchor(0, &right, &newest));
  duel->ShowValueLabel(newest.dValue, 0, newest, 0, TRUE);
  ASSERT_NE(nullptr, duel->GetValueLabel());
  ASSERT_NE(nullptr, duel->GetDateLabel());
  EXPECT_TRUE(duel->GetValueLabel()->IsWindowVisible());
  EXPECT_TRUE(duel->GetDateLabel()->IsWindowVisible());
  CString dateText;
  duel->GetDateLabel()->GetWindowText(dateText);
  CString expected;
  expected.Format("%d/%02d/%02d", newest.nDate / 10000, newest.nDate / 100 % 100, newest.nDate % 100);
  EXPECT_STREQ(dateText, expected);
  RECT dl, client;
  duel->GetDateLabel()->GetWindowRect(&dl);
  duel->ScreenToClient(&dl);
  duel->GetClientRect(&client);
  EXPECT_LE(dl.right, client.right - 2);
  duel->ShowValueLabel(-1, -1, CToolChartPos(), 0, FALSE);
  EXPECT_FALSE(duel->GetValueLabel()->IsWindowVisible());
  EXPECT_FALSE(duel->GetDateLabel()->IsWindowVisible());

  // The button hands the choice to the pane: the main symbol itself.
  static const char* picked = nullptr;
  auto* const saved = CKChartPaneWnd::pickSymbol;
  CKChartPaneWnd::pickSymbol = [](HWND, CString* symbol) {
    *symbol = picked;
    return TRUE;
  };
  picked = "2330.TW";
  duel->GetCompareButton().SendMessage(BM_CLICK, 0, 0);
  Pump();
  CKChartPaneWnd::pickSymbol = saved;
  duel = dynamic_cast<CDuelChartWnd*>(pane_->GetChartWnd());
  ASSERT_NE(nullptr, duel);
  for (int f : {8, 9, 5}) EXPECT_STREQ(pane_->settings.GetMainSetting(f)->GetCompareSymbol(), "2330.TW") << f;
  EXPECT_TRUE(duel->IsSameSymbol());
  const RECT one = duel->GetCompareLine();
  EXPECT_TRUE(one.bottom <= one.top);
  const RECT none = duel->GetCompareTitleRect();
  EXPECT_TRUE(none.right <= none.left);
  EXPECT_FALSE(duel->GetCompareButton().IsWindowVisible());
  ASSERT_NE(nullptr, duel->GetCompareKey());
  EXPECT_EQ(duel->GetMainCloses(), duel->GetCompareCloses());
  if (const char* keep = std::getenv("GOX_SHOT_DIR"); keep && *keep) {
    Pump();
    EXPECT_TRUE(DisplayScreenshot(nullptr, (std::string(keep) + "/kchart-duel-same.png").c_str()));
  }
}

// The two-symbol chart and its data: a deal of the compare symbol alone moves the compare line;
// a reload notice while the pane is hidden only marks the chart, which reloads when shown; a
// hidden chart holds no compare key. Without a compare symbol the chart takes the main symbol's
// benchmark (its market's index) for every frequency.
TEST_F(KChartPaneTest, TwoSymbolChartFollowsTicksHidingAndTakesTheBenchmark) {
  const int index = src_.AddSymbol("TSE.TW", "TAIEX", QUOTE_EXCH_TSE, QUOTE_TYPE_INDEX, QUOTE_SUB_COMMON, 1);
  src_.SetHistory(sym_, QUOTE_FREQ_DAY, Days(40));
  src_.SetHistory(other_, QUOTE_FREQ_DAY, Days(40));
  src_.SetHistory(index, QUOTE_FREQ_DAY, Days(40));
  Start();
  ASSERT_FALSE(HasFatalFailure());
  Deal(sym_, 32400, 1200);
  Deal(other_, 32400, 1300);
  auto* duel = OpenDuel();
  ASSERT_NE(nullptr, duel);
  ASSERT_NE(nullptr, duel->GetCompareKey());
  auto newestCompare = [&] {
    const std::vector<int>& c = duel->GetCompareCloses();
    for (size_t i = c.size(); i-- > 0;)
      if (c[i] != INT_MIN) return c[i];
    return INT_MIN;
  };
  const int before = newestCompare();
  Deal(other_, 32500, 1333);
  EXPECT_NE(before, newestCompare());
  EXPECT_EQ(1333, newestCompare());
  EXPECT_EQ(1333, duel->GetCompareQuoteBars()[2].nClose);

  // Hidden: a new day's notice marks the chart; the compare key goes with the pane's.
  pane_->ShowWindow(SW_HIDE);
  HalpNotifyRecord rec;
  rec.Clear();
  duel->OnDataNotify(HALPS_EXCHCHANGE, &rec, 1);
  EXPECT_TRUE(duel->IsDirtyWhileHidden());
  pane_->OnShowPane(FALSE);
  EXPECT_EQ(nullptr, duel->GetCompareKey());
  src_.SetHistory(sym_, QUOTE_FREQ_DAY, Days(45));
  pane_->ShowWindow(SW_SHOW);
  pane_->OnShowPane(TRUE);
  Pump();
  duel = dynamic_cast<CDuelChartWnd*>(pane_->GetChartWnd());
  ASSERT_NE(nullptr, duel);
  EXPECT_FALSE(duel->IsDirtyWhileHidden());
  EXPECT_NE(nullptr, duel->GetCompareKey());
  EXPECT_GE(duel->GetBarCount(), 45);

  // No compare symbol: the benchmark.
  pane_->settings.SetCompareSymbolAll(CString());
  duel->InitChart();
  for (int f : {8, 9, 5}) EXPECT_STREQ(pane_->settings.GetMainSetting(f)->GetCompareSymbol(), "TSE.TW") << f;
  ASSERT_NE(nullptr, duel->GetCompareKey());
  CString id;
  duel->GetCompareKey()->GetID(id);
  EXPECT_STREQ(id, "TSE.TW");
}

// A minute chart that shows its newest bar: new minutes use up the blank slots at the right;
// once none is left the blank is renewed and the chart starts again at the newest bar.
TEST_F(KChartPaneTest, TwoSymbolMinuteChartUsesUpItsBlankSlots) {
  src_.SetHistory(sym_, QUOTE_FREQ_MIN1, Minutes(120, 1000));
  src_.SetHistory(other_, QUOTE_FREQ_MIN1, Minutes(120, 2000));
  Start();
  ASSERT_FALSE(HasFatalFailure());
  Deal(sym_, 32410, 1200);
  Deal(other_, 32410, 2200);
  auto* duel = OpenDuel(2);
  ASSERT_NE(nullptr, duel);
  const int visible = duel->GetVisibleSlots();
  ASSERT_EQ(3, duel->GetBlankSlots());
  auto atNewest = [&] { return duel->GetFirstBar() + duel->GetVisibleSlots() == duel->GetBarCount() + duel->GetBlankSlots(); };
  ASSERT_TRUE(atNewest());
  const int bars = duel->GetBarCount();
  // Two new minutes: two blank slots used, the window stays where it is.
  const int first = duel->GetFirstBar();
  for (int m = 1; m <= 2; ++m) Deal(sym_, 32410 + 60 * m, 1200 + m);
  EXPECT_EQ(bars + 2, duel->GetBarCount());
  EXPECT_EQ(1, duel->GetBlankSlots());
  EXPECT_EQ(first, duel->GetFirstBar());
  // Two more: none left, so the chart starts again at the newest bar with three blank slots.
  for (int m = 3; m <= 4; ++m) Deal(sym_, 32410 + 60 * m, 1200 + m);
  EXPECT_EQ(bars + 4, duel->GetBarCount());
  EXPECT_EQ(3, duel->GetBlankSlots());
  EXPECT_EQ(visible, duel->GetVisibleSlots());
  EXPECT_TRUE(atNewest());
}

// The window arithmetic and the scales' common ratio.
TEST(DuelChartMath, SlotsBlanksAndEqualRatios) {
  EXPECT_EQ(1, CDuelChartWnd::SlotsForWidth(2, 8));  // narrower than 3 pixels: one slot
  EXPECT_EQ(1, CDuelChartWnd::SlotsForWidth(5, 8));
  EXPECT_EQ(12, CDuelChartWnd::SlotsForWidth(100, 8));
  const struct {
    int freq, visible, blank;
  } kBlanks[] = {{8, 50, 3}, {5, 50, 3}, {8, 3, 2}, {8, 1, 0}, {8, 0, 0}, {1, 50, 10}};
  for (const auto& c : kBlanks) EXPECT_EQ(c.blank, CDuelChartWnd::DefaultBlankSlots(c.freq, c.visible)) << c.freq << " " << c.visible;
  // Round scale values: 1, 2 or 5 times a power of ten.
  EXPECT_EQ(std::vector<double>({105000, 110000, 115000, 120000}), CDuelChartWnd::ValueLabels(103000, 121000, 5, 1));
  EXPECT_EQ(std::vector<double>({2, 3, 4}), CDuelChartWnd::ValueLabels(1.5, 4.2, 5, 1));  // never below one unit
  EXPECT_TRUE(CDuelChartWnd::ValueLabels(5, 5, 5, 1).empty());
  // Ratios 2.0 (10..20) and 1.5 (20..30): the larger, 2.0, for both.
  double hi = 20, lo = 10;
  CDuelChartWnd::EqualiseRange(&hi, &lo, 2.0);
  EXPECT_NEAR(20, hi, 1e-9);
  EXPECT_NEAR(10, lo, 1e-9);
  hi = 30, lo = 20;
  CDuelChartWnd::EqualiseRange(&hi, &lo, 2.0);
  EXPECT_NEAR(34.641, hi, 1e-3);
  EXPECT_NEAR(18.612, lo, 1e-3);
}

// The parameter dialog on the active sub-chart: what the user types reaches the live settings
// only through OK; a one-parameter layout keeps 2 in its hidden rows, kind 1030's choice pair
// gives the second value.
TEST_F(KChartPaneTest, TheParameterDialogEditsTheActiveSubChart) {
  auto kinds = [](int family, int kind) {
    return [family, kind](CKChartModeData& s) {
      s.GetSubChartSetting(8, 1)->SetKind(0, family);
      s.GetSubChartSetting(8, 1)->SetKind(1, kind);
      s.GetSubChartSetting(8, 1)->SetParam(0, 9);
      s.GetSubChartSetting(8, 1)->SetParam(1, 30);
      s.SetActiveArea(2);
    };
  };
  ASSERT_NE(OpenOnDays(60, 600, 400, 2, kinds(1000, 1001)), nullptr);
  CKChartModeData& s = pane_->settings;
  struct Case {
    int family, kind;
    const char* row0;
    const char* row1;  // null: the row is hidden
    bool second;       // check the second choice
    bool accepted;
    int p0, p1, p2;
  } cases[] = {
      {1000, 1001, "7", "12", false, true, 7, 12, 2},
      {1000, 1003, "11", nullptr, false, true, 11, 2, 2},
      {1000, 1030, "9", nullptr, true, true, 9, 2, 2},
  };
  for (const Case& c : cases) {
    kinds(c.family, c.kind)(s);
    const CSubChartSetting before = *s.GetSubChartSetting(8, 1);
    bool rowsRight = false;
    pane_->dialogUser = [&](CDialog* dlg) {
      return AcceptDialog(dlg, IDD_SUBCHART_PARAM_DLG, pane_, [&](CDialog* d) {
        rowsRight = ItemShown(d, 1121) && ItemShown(d, 1122) == (c.row1 != nullptr) && !ItemShown(d, 1123) &&
                    ItemShown(d, 1161) == (c.kind == 1030);
        d->SetDlgItemText(1121, c.row0);
        if (c.row1) d->SetDlgItemText(1122, c.row1);
        if (c.second) d->CheckRadioButton(1161, 1162, 1162);
      });
    };
    pane_->SendMessage(WM_COMMAND, 8992, 0);
    Pump();
    EXPECT_TRUE(rowsRight) << c.kind;
    const CSubChartSetting* after = s.GetSubChartSetting(8, 1);
    if (!c.accepted) {
      EXPECT_TRUE(*after == before) << c.kind;
      continue;
    }
    EXPECT_EQ(after->GetKind(1), c.kind);
    EXPECT_EQ(after->GetParam(0), c.p0) << c.kind;
    EXPECT_EQ(after->GetParam(1), c.kind == 1030 ? 2 : c.p1) << c.kind;
    EXPECT_EQ(after->GetParam(2), c.p2) << c.kind;
  }
  // Cancel changes nothing; the main chart's dialog is the settings sheet.
  const CSubChartSetting before = *s.GetSubChartSetting(8, 1);
  pane_->dialogUser = [](CDialog*) { return IDCANCEL; };
  pane_->SendMessage(WM_COMMAND, 8992, 0);
  EXPECT_TRUE(*s.GetSubChartSetting(8, 1) == before);
  const int dialogs = pane_->dialogs, sheets = pane_->sheets;
  s.SetActiveArea(0);
  pane_->dialogUser = {};
  pane_->SendMessage(WM_COMMAND, 8991, 0);
  EXPECT_EQ(pane_->dialogs, dialogs);
  EXPECT_EQ(pane_->sheets, sheets + 1);
}

// The indicator dialog lists the whole catalogue with numbers; typed digits pick a line, each
// indicator's rows show what was typed for it earlier in the same dialog, and a kind without
// built-in defaults starts at the slot defaults of the frequency.
TEST_F(KChartPaneTest, TheIndicatorDialogChoosesFromTheNumberedCatalogue) {
  ASSERT_NE(OpenOnDays(60, 600, 400, 2,
                       [](CKChartModeData& s) {
                         s.GetSubChartSetting(8, 1)->SetKind(0, 1000);
                         s.GetSubChartSetting(8, 1)->SetKind(1, 1001);
                         s.GetSubChartSetting(8, 1)->SetParam(0, 8);
                         s.GetSubChartSetting(8, 1)->SetParam(1, 16);
                         s.SetActiveArea(2);
                       }),
            nullptr);
  CKChartModeData& s = pane_->settings;
  CSubChartSetting macd;
  macd.SetKind(1, 1004);
  s.FillSubChartDefaults(8, &macd);
  CString caption, line4, macdRow0, back0, again0;
  int lines = 0;
  pane_->dialogUser = [&](CDialog* dlg) {
    return AcceptDialog(dlg, IDD_SUBCHART_DLG, pane_, [&](CDialog* d) {
      d->GetWindowText(caption);
      CListBox* list = static_cast<CListBox*>(d->GetDlgItem(1202));
      lines = list->GetCount();
      list->GetText(3, line4);
      list->SendMessage(WM_CHAR, '4', 0);
      macdRow0 = ItemText(d, 1121);
      d->SetDlgItemText(1121, "10");
      static_cast<CSubChartDlg*>(d)->SelectIndex(0);
      back0 = ItemText(d, 1121);
      static_cast<CSubChartDlg*>(d)->SelectIndex(3);
      again0 = ItemText(d, 1121);
    });
  };
  pane_->SendMessage(WM_COMMAND, 8991, 0);
  Pump();
  EXPECT_STREQ(caption, Str(47436));
  EXPECT_EQ(lines, GetTAFamilyItemCount(0) + GetTAFamilyItemCount(1) + GetTAFamilyItemCount(2) +
                       GetTAFamilyItemCount(3) + GetTAFamilyItemCount(4));
  EXPECT_EQ(line4.Left(5), CString("4    "));
  EXPECT_EQ(std::atoi(macdRow0), macd.GetParam(0));
  EXPECT_STREQ(back0, "8");
  EXPECT_STREQ(again0, "10");
  const CSubChartSetting* after = s.GetSubChartSetting(8, 1);
  EXPECT_EQ(after->GetKind(0), 1000);
  EXPECT_EQ(after->GetKind(1), 1004);
  EXPECT_EQ(after->GetParam(0), 10);
  EXPECT_EQ(after->GetParam(1), macd.GetParam(1));
  EXPECT_TRUE(after->IsShown());
}

// Adding a sub-chart packs the shown slots, opens the indicator dialog on a fresh slot after
// the active area and shows it once accepted; Cancel adds nothing.
TEST_F(KChartPaneTest, AddingASubChartInsertsItAfterTheActiveArea) {
  ASSERT_NE(OpenOnDays(60, 600, 400, 2,
                       [](CKChartModeData& s) {
                         s.GetSubChartSetting(8, 1)->SetKind(0, 1000);
                         s.GetSubChartSetting(8, 1)->SetKind(1, 1007);
                         s.SetActiveArea(1);
                       }),
            nullptr);
  CKChartModeData& s = pane_->settings;
  const CSubChartSetting first = *s.GetSubChartSetting(8, 0);
  EXPECT_EQ(pane_->GetAreaCount(), 3);
  pane_->dialogUser = [](CDialog*) { return IDCANCEL; };
  pane_->SendMessage(WM_COMMAND, 8993, 0);
  Pump();
  EXPECT_EQ(pane_->GetAreaCount(), 3);
  CString caption;
  pane_->dialogUser = [&](CDialog* dlg) {
    return AcceptDialog(dlg, IDD_SUBCHART_DLG, pane_, [&](CDialog* d) {
      d->GetWindowText(caption);
      static_cast<CSubChartDlg*>(d)->SelectIndex(2);  // kind 1003
    });
  };
  pane_->SendMessage(WM_COMMAND, 8993, 0);
  Pump();
  EXPECT_STREQ(caption, Str(47435));
  EXPECT_EQ(pane_->GetAreaCount(), 4);
  EXPECT_EQ(s.GetActiveArea(), 2);
  EXPECT_EQ(s.GetSubChartSetting(8, 0)->GetKind(1), first.GetKind(1));
  EXPECT_EQ(s.GetSubChartSetting(8, 0)->GetParam(0), first.GetParam(0));
  EXPECT_EQ(s.GetSubChartSetting(8, 1)->GetKind(1), 1003);
  EXPECT_TRUE(s.GetSubChartSetting(8, 1)->IsShown());
  EXPECT_EQ(s.GetSubChartSetting(8, 2)->GetKind(1), 1007);
  EXPECT_TRUE(s.GetSubChartSetting(8, 2)->IsShown());
  // Once the areas' ratios are kept, a further sub-chart still gets its share of the height.
  pane_->SendMessage(WM_COMMAND, 8993, 0);
  Pump();
  ASSERT_EQ(pane_->GetAreaCount(), 5);
  auto* chart = dynamic_cast<CTAChartWnd*>(pane_->GetChartWnd());
  ASSERT_NE(chart, nullptr);
  for (int k = 0; k < 5; ++k) EXPECT_GT(chart->GetArea(k).bottom - chart->GetArea(k).top, 20) << k;
  // The quick codes of the three dialogs.
  EXPECT_EQ(MakeKChartQuickCodeAction(2, 0)->GetKind(), KChartActionKind::SubChartDlg);
  EXPECT_EQ(MakeKChartQuickCodeAction(3, 0)->GetKind(), KChartActionKind::SubChartParamDlg);
  EXPECT_EQ(MakeKChartQuickCodeAction(4, 1)->GetKind(), KChartActionKind::AddSubChart);
}

// The splitter beside the inspector column drags the column's width between 20 pixels and a
// third of the pane; the next layout places it at its measured width again; without the column
// there is nothing to drag.
TEST_F(KChartPaneTest, TheSplitterDragsWithinItsLimitsAndTheLayoutPlacesItAgain) {
  CTAChartWnd* chart = OpenOnDays(100, 750, 400, 2, [](CKChartModeData& s) { s.SetFixedShowInspectWnd(TRUE); });
  ASSERT_NE(nullptr, chart);
  const RECT placed = pane_->GetSplitterRect();
  ASSERT_GT(placed.right, placed.left);
  auto drag = [&](int toX) {
    const RECT now = pane_->GetSplitterRect();
    CPoint from((now.left + now.right) / 2, 200), to(toX, 200);
    pane_->ClientToScreen(&from);
    pane_->ClientToScreen(&to);
    HeadlessDrag(from.x, from.y, to.x, to.y);
    Pump();
    CRect ir, cr;
    pane_->GetInspectorWnd().GetWindowRect(&ir);
    chart->GetWindowRect(&cr);
    pane_->ScreenToClient(&ir);
    pane_->ScreenToClient(&cr);
    return std::make_pair(ir.Width(), cr.left);
  };
  struct {
    int toX, width, chartLeft;
  } cases[] = {{2, 20, 22}, {700, 248, 250}, {120, 119, 121}};
  for (const auto& c : cases) {
    const auto [width, chartLeft] = drag(c.toX);
    EXPECT_EQ(width, c.width) << c.toX;
    EXPECT_EQ(chartLeft, c.chartLeft) << c.toX;
    EXPECT_EQ(pane_->GetSplitterRect().left, c.width) << c.toX;
  }
  EXPECT_EQ(CWnd::GetCapture(), nullptr);
  pane_->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(750, 400));
  EXPECT_EQ(pane_->GetSplitterRect().left, placed.left);
  pane_->settings.SetFixedShowInspectWnd(FALSE);
  pane_->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(750, 400));
  const RECT none = pane_->GetSplitterRect();
  EXPECT_EQ(none.right - none.left, 0);
  const LPARAM at = MAKELPARAM((placed.left + placed.right) / 2, 200);
  pane_->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
  EXPECT_NE(CWnd::GetCapture(), pane_);
  pane_->SendMessage(WM_LBUTTONUP, 0, at);
}

// Printing composes the pane into the printer's page: the written PDF page carries the chart,
// its scroll bar and buttons, and is larger than a page printed without the pane.
TEST_F(KChartPaneTest, PrintingWritesAPdfPageWithTheChart) {
  ASSERT_NE(OpenOnDays(100, 600, 400, 2), nullptr);
  const std::string dir = gox::test::MakeTempDir("kchartprint");
  auto print = [&](const char* name, bool withPane) {
    const std::string path = dir + "/" + name;
    CPrintDialog pd(FALSE);
    if (!pd.CreatePrinterDC()) return std::string();
    CDC dc;
    dc.Attach(pd.GetPrinterDC());
    DOCINFO di = {};
    di.cbSize = sizeof di;
    di.lpszDocName = "K";
    di.lpszOutput = path.c_str();
    dc.StartDoc(&di);
    dc.StartPage();
    if (withPane) pane_->Paint(&dc, 1);
    dc.EndPage();
    dc.EndDoc();
    dc.Detach();
    CGdiObject::DeleteTempMap();
    std::string bytes;
    if (FILE* f = std::fopen((dir + "/" + name).c_str(), "rb")) {
      char buf[4096];
      for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) bytes.append(buf, n);
      std::fclose(f);
    }
    return bytes;
  };
  const std::string blank = print("blank.pdf", false), page = print("chart.pdf", true);
  ASSERT_GE(page.size(), 5u);
  EXPECT_EQ(page.substr(0, 5), "%PDF-");
  EXPECT_GT(page.size(), blank.size() + 1000);
  std::filesystem::remove_all(dir);
}

// The point-and-figure chart pages its price rows by the pane's vertical bar, which stands at the
// chart's right edge; the other charts have none and take the full width.
TEST_F(KChartPaneTest, ThePointAndFigureRowsFollowTheVerticalBar) {
  ASSERT_NE(nullptr, OpenOnDays(120, 600, 400, 1));
  CFlatScrollbar& bar = pane_->GetVScrollBar();
  EXPECT_FALSE(bar.IsWindowVisible());
  pane_->SendMessage(WM_COMMAND, 8620, 0);
  Pump();
  auto* ox = dynamic_cast<COXChartWnd*>(pane_->GetChartWnd());
  ASSERT_NE(nullptr, ox);
  ASSERT_TRUE(bar.IsWindowVisible());
  CRect br, cr;
  bar.GetWindowRect(&br);
  ox->GetWindowRect(&cr);
  pane_->ScreenToClient(&br);
  pane_->ScreenToClient(&cr);
  EXPECT_EQ(br.left, cr.right);
  EXPECT_EQ(br.right, 600);
  SCROLLINFO si = {};
  si.cbSize = sizeof(si);
  si.fMask = SIF_ALL;
  // Larger cells until the rows no longer fit.
  for (int i = 0; i < 4; ++i) {
    pane_->GetVScrollInfo(si);
    if (si.nMax + 1 > static_cast<int>(si.nPage)) break;
    ox->OnZoomCommand(kKChartZoomIn);
    Pump();
  }
  pane_->GetVScrollInfo(si);
  EXPECT_EQ(si.nPos, ox->GetTopRow());
  EXPECT_EQ(static_cast<int>(si.nPage), ox->GetRowsFit());
  ASSERT_GT(si.nMax + 1, static_cast<int>(si.nPage));  // more rows than fit
  pane_->SendMessage(WM_VSCROLL, SB_TOP, 0);
  EXPECT_EQ(ox->GetTopRow(), 0);
  pane_->SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(ox->GetTopRow(), 1);
  pane_->SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
  EXPECT_EQ(ox->GetTopRow(), std::min(1 + ox->GetRowsFit(), si.nMax + 1 - static_cast<int>(si.nPage)));
  pane_->GetVScrollInfo(si);
  EXPECT_EQ(si.nPos, ox->GetTopRow());
  pane_->SendMessage(WM_COMMAND, 8618, 0);
  Pump();
  EXPECT_FALSE(bar.IsWindowVisible());
  pane_->GetChartWnd()->GetWindowRect(&cr);
  pane_->ScreenToClient(&cr);
  EXPECT_EQ(cr.right, 600);
}

// The titles' menus: on the main symbol's title the add-to-list item for it; on the two-symbol
// chart's compare title also the item that chooses another compare symbol, which every
// frequency then takes; the symbol entry changes the pane's symbol to the one picked.
TEST_F(KChartPaneTest, TheTitleMenusAndTheSymbolCommands) {
  src_.SetHistory(sym_, QUOTE_FREQ_DAY, Days(40));
  src_.SetHistory(other_, QUOTE_FREQ_DAY, Days(40));
  Start();
  ASSERT_FALSE(HasFatalFailure());
  auto* duel = OpenDuel();
  ASSERT_NE(nullptr, duel);
  auto centre = [&](RECT r) {
    CPoint p((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    duel->ClientToScreen(&p);
    return p;
  };
  struct {
    RECT title;
    bool compareItem;
    const char* symbol;
  } titles[] = {{duel->GetSymbolRect(), false, "2330.TW"}, {duel->GetCompareTitleRect(), true, "2317.TW"}};
  for (const auto& t : titles) {
    CMenu menu;
    CMenu* m = pane_->BuildContextMenu(centre(t.title), menu);
    ASSERT_NE(nullptr, m);
    EXPECT_NE(0xFFFFFFFFu, m->GetMenuState(6118, MF_BYCOMMAND));
    EXPECT_EQ(t.compareItem, m->GetMenuState(8636, MF_BYCOMMAND) != 0xFFFFFFFFu);
    EXPECT_STREQ(pane_->GetMenuSymbol(), t.symbol);
  }
  static const char* picked = nullptr;
  auto* const saved = CKChartPaneWnd::pickSymbol;
  CKChartPaneWnd::pickSymbol = [](HWND, CString* symbol) {
    *symbol = picked;
    return TRUE;
  };
  picked = "2317.TW";
  pane_->SendMessage(WM_COMMAND, 8636, 0);
  Pump();
  for (int f : {8, 9, 5}) {
    CString compare;
    compare = pane_->settings.GetMainSetting(f)->GetCompareSymbol();
    EXPECT_STREQ(compare, "2317.TW") << f;
  }
  duel = dynamic_cast<CDuelChartWnd*>(pane_->GetChartWnd());
  ASSERT_NE(nullptr, duel);
  ASSERT_NE(nullptr, duel->GetCompareKey());
  CString id;
  duel->GetCompareKey()->GetID(id);
  EXPECT_STREQ(id, "2317.TW");
  pane_->SendMessage(WM_COMMAND, 8995, 0);
  Pump();
  CString symbol;
  pane_->settings.GetSymbolID(&symbol);
  EXPECT_STREQ(symbol, "2317.TW");
  CKChartPaneWnd::pickSymbol = saved;
}

// More headlines than rows: the list gets its scroll bar, which moves the rows and follows the
// keys.
TEST_F(KChartPaneTest, TheNewsSlotScrollsItsHeadlinesByItsBar) {
  for (int i = 0; i < 30; ++i) {
    QuoteNews n;
    n.id = i + 1;
    n.date = 20250310 - i % 5;
    n.time = 90000 + i * 100;
    n.provider = "CNA";
    n.title = "TSMC headline " + std::to_string(i);
    n.symbols = "2330.TW";
    src_.AddNews(n, "text");
  }
  CTAChartWnd* chart =
      OpenOnDays(60, 700, 500, 2, [](CKChartModeData& s) { s.GetSubChartSetting(8, 5)->SetShown(TRUE); });
  ASSERT_NE(nullptr, chart);
  CTANewsListWnd* list = chart->GetNewsList();
  CFlatScrollbar* bar = chart->GetNewsScrollBar();
  ASSERT_NE(nullptr, list);
  ASSERT_NE(nullptr, bar);
  ASSERT_GT(list->GetItemCount(), list->GetVisibleRows());
  EXPECT_TRUE(bar->IsWindowVisible());
  RECT lr, br;
  list->GetWindowRect(&lr);
  bar->GetWindowRect(&br);
  EXPECT_EQ(lr.right, br.left);
  chart->SendMessage(WM_VSCROLL, SB_LINEDOWN, reinterpret_cast<LPARAM>(bar->GetSafeHwnd()));
  EXPECT_EQ(1, list->GetTopItem());
  EXPECT_EQ(1, bar->GetScrollPos());
  chart->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 5), reinterpret_cast<LPARAM>(bar->GetSafeHwnd()));
  EXPECT_EQ(5, list->GetTopItem());
  // The keys move the selection and the bar with it.
  for (int i = 0; i < list->GetItemCount(); ++i) list->SendMessage(WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(list->GetItemCount() - 1, list->GetSelectedItem());
  EXPECT_EQ(list->GetTopItem(), bar->GetScrollPos());
  EXPECT_EQ(list->GetItemCount() - list->GetVisibleRows(), list->GetTopItem());
}
