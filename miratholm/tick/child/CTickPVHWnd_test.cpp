// The price-volume windows over a real stock manager and the quote library's test market: the
// sessions equal a direct count of the day's deals, the zoom and frequency buttons, the axis
// maximum, the table's rows and scroll position and the chart's lines, each window made from
// its kind by the tick pane.
#include "miratholm/tick/child/CTickPVHWnd.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxUtil/CExchAuthUtil.h"
#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "miratholm/quote/PaneTestRig.h"
#include "miratholm/tick/CTickPaneWnd.h"
#include "miratholm/tick/child/CTickPVHChartWnd.h"
#include "miratholm/tick/child/CTickPVHTableWnd.h"
#include "miratholm/tick/child/TickChildKinds.h"
#include "platform/mfc/CDC.h"

namespace {

class TestPane : public CTickPaneWnd {
 public:
  CTickModeData settings;
  CTickModeData* GetTickModeData() override { return &settings; }
};

class PVHTest : public pane_test::Fixture<> {
 protected:
  void SetUp() override {
    RegisterTickChildWnds();
    src_.SetDate(20250310);
    sym_ = src_.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 100000);
    us_ = src_.AddSymbol("AAPL.US", "Apple", kExchUS, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 18000);
    src_.SetExchanges({{QUOTE_EXCH_TSE, "TW", "TSE"}, {kExchUS, "US", "US"}});
    ASSERT_NO_FATAL_FAILURE(OpenDisplay("pvh", 900, 1000));
    ASSERT_NO_FATAL_FAILURE(StartStockMgr(&src_));
  }
  void TearDown() override {
    if (pane_) pane_->DestroyWindow();
    StopAll(nullptr);
  }
  void Open(int kind, int width = 600, int height = 700, const char* symbol = "2330.TW") {
    kind_ = kind;
    pane_ = new TestPane;
    pane_->settings.SetFontSize(12);
    pane_->settings.SetLayout(1);
    pane_->settings.SetSubchart(kind);
    CUIntArray kinds;
    kinds.Add(static_cast<UINT>(kind));
    pane_->settings.SetRotatePaneIDs(kinds);
    pane_->settings.SetSymbolID(symbol, TRUE, FALSE);
    ASSERT_TRUE(pane_->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, width, height), &parent_, 101));
    pane_->OnInitialUpdate();
    Pump();
    ASSERT_NE(nullptr, Wnd());
    ASSERT_TRUE(Wnd()->m_hWnd);
  }
  CTickPVHWnd* Wnd() { return dynamic_cast<CTickPVHWnd*>(pane_->GetChild(kind_)); }
  void Paint() {
    Wnd()->Invalidate();
    Wnd()->UpdateWindow();
    Pump();
  }
  // Deals at n prices 5 units apart from 1000.00 up, price i with volume i % 7 + 1, then the
  // last deal at price `last` (an index of those prices).
  void DealLadder(int n, int last) {
    int t = 9 * 3600;
    for (int i = 0; i < n; ++i) src_.Deal(sym_, ++t, 100000 + 5 * i, i % 7 + 1);
    src_.Deal(sym_, ++t, 100000 + 5 * last, 1);
    Pump();
  }

  CHalpTestSource src_;
  static constexpr int kExchUS = 12;
  int sym_ = 0, us_ = 0;
  int kind_ = 0;
  TestPane* pane_ = nullptr;
};

}  // namespace

TEST(PVHSessions, FoldShrinkAndSortKeepTheVolume) {
  CSessionArray a;
  EXPECT_EQ(0, a.fnReplaceTick(0, 5, 0, 0));   // no price
  EXPECT_EQ(0, a.fnReplaceTick(100, 0, 0, 0));  // no volume
  const long prices[] = {105, 100, 105, 110, 100, 120};
  for (long p : prices) EXPECT_EQ(1, a.fnReplaceTickVerT(p, 2.0, 0, 0));
  ASSERT_EQ(4, a.GetSize());
  EXPECT_EQ(100, a.fnGetSession(0, 1)->m_price);  // price order, lowest first
  EXPECT_EQ(4.0, a.fnGetSession(0, 1)->m_volume);
  EXPECT_EQ(4.0, a.fnGetMaxVolume());
  EXPECT_EQ(2, a.fnShrink(2));  // neighbours merged: [100,105] and [110,120]
  EXPECT_EQ(12.0, a.GetTotalVolume());
  EXPECT_EQ(100, a.fnGetSession(0, 1)->m_lower);
  EXPECT_EQ(105, a.fnGetSession(0, 1)->m_upper);
  EXPECT_EQ(8.0, a.fnGetSession(0, 1)->m_volume);
  a.fnSortByVolumeEx();
  EXPECT_EQ(8.0, a.fnGetSession(0, 0)->m_volume);  // busiest first
  EXPECT_EQ(1, a.fnReplaceTick(112, 1.0, 0, 0));    // falls into [110,120] again
  EXPECT_EQ(2, a.GetSize());
  EXPECT_EQ(13.0, a.GetTotalVolume());
}

TEST(PVHChart, VolumeAxisMaximum) {
  const struct {
    double max, axis;
  } cases[] = {{0, 12}, {100, 140}, {300, 360}, {625, 800}, {1000, 2000}, {450, 560}};
  for (const auto& c : cases) {
    double axis = -1;
    EXPECT_TRUE(CTickPVHChartWnd::CalcVolumeAxisMax(c.max, &axis));
    EXPECT_EQ(c.axis, axis) << c.max;
  }
}

// The today sessions equal a direct count of the deals by price, and follow new deals.
TEST_F(PVHTest, SessionsEqualTheDealsCountedByPrice) {
  Open(kTickKindPVHTable);
  const int deals[][2] = {{100000, 3}, {100050, 2}, {100000, 4}, {99950, 1}, {100050, 5}, {100100, 7}};
  std::map<long, double> count;
  int t = 9 * 3600;
  for (const auto& d : deals) {
    src_.Deal(sym_, ++t, d[0], d[1]);
    count[d[0]] += d[1];
  }
  Pump();
  const CSessionArray& s = Wnd()->GetToday();
  ASSERT_EQ(static_cast<int>(count.size()), s.GetSize());
  int i = 0;
  for (const auto& [price, volume] : count) {
    EXPECT_EQ(price, s.fnGetSession(i, 1)->m_price);
    EXPECT_EQ(volume, s.fnGetSession(i, 1)->m_volume);
    ++i;
  }
  EXPECT_EQ(static_cast<int>(count.size()), Wnd()->GetDisplay().GetSize());
  // Frequency 2 without history sessions shows today's deals too.
  Wnd()->SendMessage(WM_COMMAND, kPVHCmdFreq2);
  EXPECT_EQ(2, pane_->settings.GetPVHFreq());
  EXPECT_EQ(static_cast<int>(count.size()), Wnd()->GetDisplay().GetSize());
}

// Zoom from no level with 25 sessions: coarser resolves to 3 (40 >= 25), steps to 2 and merges
// to at most 20; a step past the ends does nothing; a step that changes nothing keeps the level.
TEST_F(PVHTest, ZoomButtons) {
  Open(kTickKindPVHTable);
  DealLadder(25, 10);
  CTickPVHWnd* w = Wnd();
  ASSERT_EQ(25, w->GetDisplay().GetSize());
  w->SendMessage(WM_COMMAND, kPVHCmdCoarser);
  EXPECT_EQ(2, w->GetZoom());
  EXPECT_EQ(2, pane_->settings.GetPVHZoom());
  EXPECT_LE(w->GetDisplay().GetSize(), 20);
  EXPECT_EQ(w->GetToday().GetTotalVolume(), w->GetDisplay().GetTotalVolume());
  w->SendMessage(WM_COMMAND, kPVHCmdCoarser);
  EXPECT_EQ(1, w->GetZoom());
  EXPECT_LE(w->GetDisplay().GetSize(), 10);
  w->SendMessage(WM_COMMAND, kPVHCmdCoarser);  // already at 1
  EXPECT_EQ(1, w->GetZoom());
  w->SendMessage(WM_COMMAND, kPVHCmdReset);
  EXPECT_EQ(0, w->GetZoom());
  EXPECT_EQ(0, pane_->settings.GetPVHZoom());
  EXPECT_EQ(25, w->GetDisplay().GetSize());
  // From 5 (160) to 6 (320) nothing more is merged: the level stays 5.
  pane_->settings.SetPVHZoom(5);
  w->OnShowChanged(TRUE);
  w->SendMessage(WM_COMMAND, kPVHCmdFiner);
  EXPECT_EQ(5, w->GetZoom());
}

// Kind 4 lists from the highest price down and centres the last price: with 100 sessions, a
// page of 20 and the last price at display index 30 the position is 59 (row 69 - 10).
TEST_F(PVHTest, TableRowsAndScrollPosition) {
  Open(kTickKindPVHTable);
  DealLadder(100, 30);
  auto* t = dynamic_cast<CTickPVHTableWnd*>(Wnd());
  ASSERT_NE(nullptr, t);
  EXPECT_EQ(59, t->GetScrollPosForLastPrice(20));
  t->SetWindowPos(nullptr, 0, 0, 200, 300, SWP_NOMOVE | SWP_NOZORDER);
  t->UpdateLayout(FALSE);
  SCROLLINFO si = {};
  si.cbSize = sizeof(si);
  si.fMask = SIF_POS;
  t->GetScrollBar().SetScrollInfo(&si, TRUE);
  Paint();
  ASSERT_FALSE(t->GetDrawnRows().empty());
  EXPECT_EQ(99, t->GetDrawnRows().front());  // the highest price first
  for (size_t i = 1; i < t->GetDrawnRows().size(); ++i)
    EXPECT_EQ(t->GetDrawnRows()[i - 1] - 1, t->GetDrawnRows()[i]);
  t->SendMessage(WM_KEYDOWN, VK_DOWN, 0);
  Paint();
  EXPECT_EQ(98, t->GetDrawnRows().front());
}

// Kind 21 lists the busiest prices first.
TEST_F(PVHTest, VolumeTableListsTheBusiestFirst) {
  Open(kTickKindPVHTableByVolume);
  DealLadder(14, 0);
  auto* t = dynamic_cast<CTickPVHTableWnd*>(Wnd());
  ASSERT_NE(nullptr, t);
  Paint();
  ASSERT_FALSE(t->GetDrawnRows().empty());
  double prev = 1e18;
  for (int k : t->GetDrawnRows()) {
    const double v = t->GetDisplay().fnGetSession(k, 0)->m_volume;
    EXPECT_LE(v, prev);
    prev = v;
  }
}

// The chart draws one line per session within the plot, the last price's line as the current
// one (drawn once more on top), longer lines for larger volumes; a single price still gets a range.
TEST_F(PVHTest, ChartLines) {
  Open(kTickKindPVHChart);
  src_.Deal(sym_, 9 * 3600 + 1, 100000, 5);
  Pump();
  auto* c = dynamic_cast<CTickPVHChartWnd*>(Wnd());
  ASSERT_NE(nullptr, c);
  EXPECT_GT(c->GetHigh(), 100000);
  EXPECT_LT(c->GetLow(), 100000);
  DealLadder(6, 2);
  Paint();
  ASSERT_EQ(6u, c->GetDrawnLines().size());
  const RECT plot = c->GetDrawnPlot();
  int currents = 0;
  for (const auto& l : c->GetDrawnLines()) {
    EXPECT_GE(l.y, plot.top);
    EXPECT_LT(l.y, plot.bottom);
    EXPECT_LE(l.x, plot.right);
    currents += l.current;
  }
  EXPECT_EQ(1, currents);
  EXPECT_TRUE(c->GetDrawnLines()[2].current);
  // Price 1000.00 holds 5 + 1 shares, 1000.05 holds 2: its line is shorter.
  EXPECT_GT(c->GetDrawnLines()[0].x, c->GetDrawnLines()[1].x);
}

// Frequency 2 reads the library's history sessions: those of kind 9 alone when they are dated
// the quote day; the older ones of kind 1 together with today's deals when they are not.
TEST_F(PVHTest, HistorySessionsByTheirDay) {
  struct Case {
    int32_t date;      // the date of the kind-9 records
    long price;        // the one history session read
    int display;       // sessions shown at frequency 2
  };
  const Case cases[] = {{20250310, 99000, 1}, {20250307, 98000, 3}};
  for (const Case& c : cases) {
    src_.DBRecords(sym_, CTickPVHWnd::kPVHHistoryOfDay, {{c.date, {"990.00", "40", "991.00", "989.00"}}});
    src_.DBRecords(sym_, CTickPVHWnd::kPVHHistoryOlder, {{20250307, {"980.00", "25"}}, {20250307, {"0", "3"}}});
    Open(kTickKindPVHTable);
    src_.Deal(sym_, 9 * 3600 + 1, 100000, 3);
    src_.Deal(sym_, 9 * 3600 + 2, 100050, 2);
    Pump();
    CTickPVHWnd* w = Wnd();
    w->SendMessage(WM_COMMAND, kPVHCmdFreq2);
    ASSERT_EQ(1, w->GetHistory().GetSize()) << c.date;  // the record without a price is left out
    EXPECT_EQ(c.price, w->GetHistory().fnGetSession(0, 1)->m_price) << c.date;
    EXPECT_EQ(c.display, w->GetDisplay().GetSize()) << c.date;
    EXPECT_EQ(c.display == 1 ? 0 : 1, w->IncludesToday(pane_->GetStockKey()) ? 1 : 0) << c.date;
    if (c.display == 1) {
      EXPECT_EQ(99100, w->GetDisplay().fnGetSession(0, 1)->m_upper);
      EXPECT_EQ(40.0, w->GetDisplay().GetTotalVolume());
    }
    pane_->DestroyWindow();
    pane_ = nullptr;
  }
}

// End-of-day data of a trading quote: without the companion program's bridge the window shows
// its content; with it the notice, and no link into the companion for a Taiwan stock.
TEST_F(PVHTest, EndOfDayNoticeNeedsTheCompanionBridge) {
  src_.Deal(sym_, 9 * 3600 + 1, 100000, 5);
  struct Restore {
    ~Restore() {
      CExchAuthUtil::ClearRights();
      CTickChildWnd::CompanionLink() = CTickCompanionLink();
    }
  } restore;
  Open(kTickKindPVHChart);
  CTickPVHWnd* w = Wnd();
  RECT client;
  w->GetClientRect(&client);
  CClientDC dc(w);
  EXPECT_FALSE(w->DrawQuoteStatusNotice(&dc, client)) << "real-time data";
  CExchAuthUtil::SetRight(QUOTE_EXCH_TSE, EXCH_RIGHT_EOD);
  EXPECT_FALSE(w->DrawQuoteStatusNotice(&dc, client)) << "no bridge";
  BOOL companionShows = TRUE;
  CTickCompanionLink& link = CTickChildWnd::CompanionLink();
  link.bridge = [] { return TRUE; };
  link.tradeSwitch = [] { return TRUE; };
  link.checkEod = [&](int) { return companionShows; };
  EXPECT_TRUE(w->DrawQuoteStatusNotice(&dc, client)) << "the companion shows the exchange itself";
  companionShows = FALSE;
  EXPECT_TRUE(w->DrawQuoteStatusNotice(&dc, client));
  EXPECT_EQ(nullptr, w->GetCompanionLinkLabel()) << "a link only for US stocks";
  CExchAuthUtil::ClearRights();
  EXPECT_FALSE(w->DrawQuoteStatusNotice(&dc, client));
}

// A US stock's end-of-day notice carries the link into the companion program while the trade
// configuration switch is on; with the switch off the plain notice, and the link goes.
TEST_F(PVHTest, TheTradeSwitchGivesAUSStockTheCompanionLink) {
  src_.Deal(us_, 9 * 3600 + 1, 18000, 5);
  struct Restore {
    ~Restore() {
      CExchAuthUtil::ClearRights();
      CTickChildWnd::CompanionLink() = CTickCompanionLink();
    }
  } restore;
  Open(kTickKindPVHChart, 600, 700, "AAPL.US");
  CTickPVHWnd* w = Wnd();
  RECT client;
  w->GetClientRect(&client);
  CClientDC dc(w);
  CExchAuthUtil::SetRight(kExchUS, EXCH_RIGHT_EOD);
  BOOL switchOn = TRUE;
  CTickCompanionLink& link = CTickChildWnd::CompanionLink();
  link.bridge = [] { return TRUE; };
  link.tradeSwitch = [&] { return switchOn; };
  link.checkEod = [](int) { return FALSE; };
  ASSERT_TRUE(w->DrawQuoteStatusNotice(&dc, client));
  ASSERT_NE(nullptr, w->GetCompanionLinkLabel()) << "the switch on: the link";
  switchOn = FALSE;
  EXPECT_TRUE(w->DrawQuoteStatusNotice(&dc, client)) << "the plain notice";
  EXPECT_EQ(nullptr, w->GetCompanionLinkLabel()) << "the switch off: no link";
}

// The chart shown again folds nothing before the symbol's first deal of the day, and then takes
// the sessions; a new symbol brings the scroll bar to the scheme's style.
TEST_F(PVHTest, ChartWaitsForTheDaysFirstDealAndFollowsTheStyle) {
  src_.DBRecords(sym_, CTickPVHWnd::kPVHHistoryOfDay, {{20250310, {"990.00", "40", "991.00", "989.00"}}});
  Open(kTickKindPVHChart);
  auto* c = dynamic_cast<CTickPVHChartWnd*>(Wnd());
  ASSERT_NE(nullptr, c);
  pane_->settings.SetPVHFreq(2);
  c->OnShowChanged(TRUE);
  EXPECT_EQ(0, c->GetDisplay().GetSize());
  EXPECT_EQ(-1, c->GetHigh());
  src_.Deal(sym_, 9 * 3600 + 1, 100000, 3);
  Pump();
  c->OnShowChanged(TRUE);
  EXPECT_EQ(1, c->GetDisplay().GetSize());
  EXPECT_NE(-1, c->GetHigh());

  host_.scheme.SetStyle(2);
  c->OnSymbolChanged();
  EXPECT_EQ(2, c->GetScrollBar().GetColorStyle());
  host_.scheme.SetStyle(0);
}

// The window folds the deals from a deal series of its own: a notice concerns it only when it
// lists that series (or none), and hiding the window lets that series go without touching the
// tick chart's.
TEST_F(PVHTest, TheWindowReadsADealSeriesOfItsOwn) {
  Open(kTickKindPVHTable);
  DealLadder(3, 1);
  CTickPVHWnd* w = Wnd();
  ASSERT_EQ(3, w->GetToday().GetSize());
  const struct {
    int kind;
    std::vector<int> series;
    BOOL concerns;
  } cases[] = {
      {4, {TS_TICK}, FALSE},          {4, {TS_PVDEALS}, TRUE}, {5, {TS_TICK, TS_PVDEALS, 50}, TRUE},
      {4, {}, TRUE},                  {6, {TS_TICK}, FALSE},   {6, {TS_PVDEALS}, TRUE},
  };
  for (const auto& c : cases) {
    HalpNotifyRecord rec;
    rec.Clear();
    rec.SetSymbol("2330.TW");
    if (c.kind == 6) {
      rec.SetInt16(20, static_cast<int16_t>(c.series[0]));
    } else {
      rec.SetInt32(20, static_cast<int32_t>(c.series.size()));
      for (size_t i = 0; i < c.series.size(); ++i) rec.SetInt16(24 + 2 * static_cast<int>(i), static_cast<int16_t>(c.series[i]));
    }
    EXPECT_EQ(c.concerns, w->ConcernsSymbol(c.kind, &rec)) << "kind " << c.kind << " first " << (c.series.empty() ? 0 : c.series[0]);
  }

  CStockKey* key = w->GetStockKey();
  ASSERT_NE(nullptr, key);
  ASSERT_TRUE(key->UpdateTick(TS_TICK, 0, 0));
  ASSERT_TRUE(key->UpdateTick(TS_PVDEALS, 0, 0));
  ASSERT_TRUE(key->IsTickUpdated(TS_PVDEALS));
  const BOOL tickMark = key->IsTickUpdated(TS_TICK);
  w->OnShowChanged(FALSE);
  EXPECT_FALSE(key->IsTickUpdated(TS_PVDEALS));
  EXPECT_EQ(tickMark, key->IsTickUpdated(TS_TICK));
}
