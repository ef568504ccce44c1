// The tick pane's windows on the headless display over a real stock manager and the quote
// library's test market: the volume top of the tick-by-tick chart, a deal a trading event
// withdraws left out of the seconds buckets, the sub-window chosen only
// where the free slot shows one, the notices the pane takes from the quote library and the stock
// manager, the wheel paging the shown windows, and the end-of-day and closed-market notices with
// the companion link; the tools the chart admits after the close and while hidden; the timed
// steps of the chart; the lines' tip; the inspector's odd-lot rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxUtil/CExchAuthUtil.h"
#include "miratholm/chart/tools/CDrawToolMgr.h"
#include "miratholm/common/style/PaintStepTimer.h"
#include "miratholm/layout/LayoutControls.h"
#include "miratholm/tick/CTickChildWnd.h"
#include "miratholm/tick/TickPaneTestRig.h"

using tick_test::TestPane;
using tick_test::TickPaneTest;

namespace {

// A tick window that records the scroll codes it is sent.
class WheelChild : public CTickChildWnd {
  DECLARE_DYNCREATE(WheelChild)

 public:
  static std::vector<UINT>& Codes() {
    static std::vector<UINT> codes;
    return codes;
  }

 protected:
  afx_msg void OnVScroll(UINT code, UINT, CScrollBar*) { Codes().push_back(code); }
  DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(WheelChild, CTickChildWnd)
BEGIN_MESSAGE_MAP(WheelChild, CTickChildWnd)
  ON_WM_VSCROLL()
END_MESSAGE_MAP()

// A chart over the symbol's deals with trading events of its own: event 0 withdraws deal 1,
// event 1 of another kind names deal 2.
class EventChart : public CTickChartWnd {
  DECLARE_DYNCREATE(EventChart)

 public:
  int GetTickCurrentIndex(CStockKey* key, int series) override {
    return series == 28 ? 2 : CTickChartWnd::GetTickCurrentIndex(key, series);
  }
  int GetTickField(CStockKey* key, int series, int index, int field) override {
    if (series == 28) return field == 198 ? index + 1 : 0;
    return CTickChartWnd::GetTickField(key, series, index, field);
  }
  int GetTickFieldString(CStockKey* key, int series, int index, int field, CString& text, int flag) override {
    if (series != 28) return CTickChartWnd::GetTickFieldString(key, series, index, field, text, flag);
    if (index == 0) text.LoadString(39136);
    else text = "Resumed";
    return 1;
  }
};
IMPLEMENT_DYNCREATE(EventChart, CTickChartWnd)

}  // namespace

// A deal that a trading event withdraws is left out of the seconds buckets; a deal another
// event names stays in.
TEST_F(TickPaneTest, ADealAnEventWithdrawsStaysOutOfTheSecondsBuckets) {
  struct EventPane : TestPane {
    CRuntimeClass* GetChildWndClass(int kind) override {
      return kind == 1 ? RUNTIME_CLASS(EventChart) : CTickPaneWnd::GetChildWndClass(kind);
    }
  };
  src_.Deal(sym_, 32400, 100000, 5);
  src_.Deal(sym_, 32401, 101000, 7);
  src_.Deal(sym_, 32402, 100500, 11);
  Pump();
  auto* pane = new EventPane;
  pane_ = pane;
  pane->settings.SetFontSize(12);
  pane->settings.SetLayout(1);
  pane->settings.SetChart(5);
  pane->settings.SetSubchart(1);
  pane->settings.SetSymbolID("2330.TW", TRUE, FALSE);
  ASSERT_TRUE(pane->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 500), &parent_, 101));
  pane->OnInitialUpdate();
  Pump();
  CTickChartWnd* chart = Chart();
  ASSERT_NE(nullptr, dynamic_cast<EventChart*>(chart));
  ASSERT_TRUE(chart->IsSecsMode());
  WaitForWorker(chart);
  Deal(sym_, 32403, 100000, 13);
  EXPECT_TRUE(chart->IsTickExcluded(1));
  EXPECT_FALSE(chart->IsTickExcluded(2));
  const std::vector<CSecsBucket>& buckets = chart->GetUIBuckets();
  const auto first = std::find_if(buckets.begin(), buckets.end(), [](const CSecsBucket& b) { return b.nTime != 0; });
  ASSERT_NE(buckets.end(), first);
  EXPECT_EQ(5 + 11 + 13, first->nVolume);
  EXPECT_EQ(100500, first->nHigh);
}

// Tick by tick, the volume bars' top is the day's largest deal, also when that deal lies before
// the first tick in view.
TEST_F(TickPaneTest, TheTickByTickVolumeTopIsTheDaysLargestDeal) {
  Deal(sym_, 32400, 100000, 900);
  for (int i = 1; i < 400; ++i) Deal(sym_, 32400 + i, 100000 + 500 * (i % 3), 5);
  Open(2, 300, 300, [](CTickModeData& s) {
    s.SetChart(3);
    s.SetVolume(2);
  });
  CTickChartWnd* chart = Chart();
  ASSERT_NE(nullptr, chart);
  ASSERT_TRUE(chart->IsTickAxis());
  RECT shown;
  int first = -1, last = -1;
  ASSERT_TRUE(chart->GetVisibleRange(0, &shown, &first, &last));
  EXPECT_EQ(399, last);
  ASSERT_GT(first, 0);
  EXPECT_EQ(900, chart->GetVolumeMax());
}

// Before the first layout the free slot shows nothing: choosing a kind there neither fills the
// slot nor changes the stored choice; once laid out, the choice is stored and shown.
TEST_F(TickPaneTest, ASubWindowIsChosenOnlyWhereTheFreeSlotShowsOne) {
  Deal(sym_, 32400, 100500);
  pane_ = new TestPane;
  pane_->settings.SetLayout(2);
  pane_->settings.SetSubchart(2);
  pane_->settings.SetSymbolID("2330.TW", TRUE, FALSE);
  ASSERT_TRUE(pane_->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 500), &parent_, 101));
  pane_->SelectSubchart(3);
  EXPECT_EQ(0, pane_->GetSlotKind(1));
  EXPECT_FALSE(pane_->SwitchSubchart(3));
  EXPECT_EQ(2, pane_->settings.GetSubchart());
  pane_->OnInitialUpdate();
  Pump();
  ASSERT_EQ(2, pane_->GetSlotKind(1));
  EXPECT_TRUE(pane_->SwitchSubchart(3));
  EXPECT_EQ(3, pane_->settings.GetSubchart());
  EXPECT_EQ(3, pane_->GetSlotKind(1));
}

// The tab strip stands over the sub-window only outside the second full-screen mode; there the
// sub-window takes the strip's room and the strip is hidden.
TEST_F(TickPaneTest, TheSecondFullScreenModeHidesTheTabStrip) {
  struct FullScreen2Host : pane_test::Host<> {
    CColorScheme* shared = nullptr;
    CColorScheme* GetColorScheme(CWnd*) override { return shared; }
    BOOL IsFullScreenNoToolBar(CFrameWnd*) override { return TRUE; }
  };
  Deal(sym_, 32400, 100500);
  pane_ = new TestPane;
  pane_->settings.SetLayout(1);
  pane_->settings.SetSubchart(2);
  pane_->settings.SetSymbolID("2330.TW", TRUE, FALSE);
  ASSERT_TRUE(pane_->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 500), &parent_, 101));
  pane_->OnInitialUpdate();
  Pump();
  ASSERT_GT(pane_->GetOfferedKinds().size(), 1u);
  ASSERT_TRUE(pane_->settings.GetShowTab());
  CTickChildWnd* shown = pane_->GetChild(pane_->GetSlotKind(0));
  ASSERT_TRUE(shown && shown->m_hWnd);
  auto height = [&] {
    CRect rc;
    shown->GetWindowRect(&rc);
    return rc.Height();
  };
  pane_->LayoutChildren(nullptr, 1);
  EXPECT_TRUE(pane_->GetTabCtrl().IsWindowVisible());
  const int withStrip = height();
  FullScreen2Host fs2;
  fs2.shared = host_.GetColorScheme(nullptr);
  SetPaintHost(&fs2);
  pane_->LayoutChildren(nullptr, 1);
  EXPECT_FALSE(pane_->GetTabCtrl().IsWindowVisible());
  EXPECT_EQ(withStrip + 18, height());
  SetPaintHost(&host_);
  pane_->LayoutChildren(nullptr, 1);
  EXPECT_TRUE(pane_->GetTabCtrl().IsWindowVisible());
  EXPECT_EQ(withStrip, height());
}

// What the pane takes from the quote library and the stock manager: a compare symbol's series
// concern the pane while its chart draws them, and a sub-window change notice that names the
// pane's kinds (text "2") rebuilds the offered list.
TEST_F(TickPaneTest, NoticesOfCompareSymbolsAndSubWindowLists) {
  Deal(sym_, 32400, 100500);
  Open(2);
  ASSERT_NE(nullptr, pane_->GetStockKey());
  pane_->GetCompareList(0).Add("2317.TW", 1);
  HalpNotifyRecord rec;
  rec.Clear();
  rec.SetSymbol("2317.TW");
  rec.SetInt16(20, TS_TICK);
  for (BYTE show : {0, 1}) {
    pane_->settings.SetShowBenchmark(show);
    EXPECT_EQ(show, pane_->DataNotify(HALPS_SYMBOLTICKLISTCHANGE, reinterpret_cast<LPARAM>(&rec))) << int(show);
  }
  rec.SetSymbol("2454.TW");
  EXPECT_EQ(0, pane_->DataNotify(HALPS_SYMBOLTICKLISTCHANGE, reinterpret_cast<LPARAM>(&rec)));

  ASSERT_EQ((std::vector<int>{2, 3}), pane_->GetOfferedKinds());
  CUIntArray only;
  only.Add(3);
  pane_->settings.SetRotatePaneIDs(only);
  const struct {
    const char* text;
    std::vector<int> offered;
  } cases[] = {{"1", {2, 3}}, {"2", {3}}};
  for (const auto& c : cases) {
    struct {  // the stock manager's change record: its type at byte 72, its text from 76
      char head[72] = {};
      int32_t type = 18;
      char text[8] = {};
    } notice;
    std::strncpy(notice.text, c.text, sizeof notice.text - 1);
    pane_->SendMessage(kTickListChangeMsg, 3, reinterpret_cast<LPARAM>(&notice));
    EXPECT_EQ(c.offered, pane_->GetOfferedKinds()) << c.text;
  }
}


// A whole wheel notch pages every shown window, up or down; half a notch sends nothing.
TEST_F(TickPaneTest, TheWheelPagesTheShownWindows) {
  struct WheelPane : TestPane {
    CRuntimeClass* GetChildWndClass(int kind) override {
      return kind == 3 ? RUNTIME_CLASS(WheelChild) : CTickPaneWnd::GetChildWndClass(kind);
    }
  };
  Deal(sym_, 32400, 100500);
  auto* pane = new WheelPane;
  pane_ = pane;
  pane->settings.SetFontSize(12);
  pane->settings.SetLayout(2);
  pane->settings.SetSubchart(3);
  pane->settings.SetSymbolID("2330.TW", TRUE, FALSE);
  ASSERT_TRUE(pane->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 500), &parent_, 101));
  pane->OnInitialUpdate();
  Pump();
  ASSERT_EQ(3, pane->GetSlotKind(1));
  WheelChild::Codes().clear();
  const struct {
    short delta;
    LRESULT answer;
    std::vector<UINT> codes;
  } cases[] = {{120, 1, {SB_PAGEUP}}, {-240, 1, {SB_PAGEDOWN}}, {60, 0, {}}};
  for (const auto& c : cases) {
    WheelChild::Codes().clear();
    EXPECT_EQ(c.answer, pane->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(c.delta)), 0)) << c.delta;
    EXPECT_EQ(c.codes, WheelChild::Codes()) << c.delta;
  }
}

// End-of-day and closed-market notices of a tick window: nothing for end-of-day data without
// the companion bridge; with it the notice alone, or for exchange 12 the notice above the centre
// line and the link below it, which opens the symbol in the companion and goes once the data is
// real-time again; a Taiwan market outside its sessions while the quote still trades.
TEST_F(TickPaneTest, DataStatusNoticesAndTheCompanionLink) {
  const int us = src_.AddSymbol("AAPL.US", "APPLE", 12, QUOTE_TYPE_STOCK, 1, 1500000);
  src_.Event(QUOTE_EVENT_TABLE, 0, 0);
  Deal(us, 34200, 1500000);
  struct Restore {
    ~Restore() {
      CExchAuthUtil::ClearRights();
      const int wholeDay[] = {2359};
      CExchAuthUtil::SetSessions(QUOTE_EXCH_TSE, wholeDay, 1);
      CExchAuthUtil::SetTimeSource(nullptr);
      CTickChildWnd::CompanionLink() = CTickCompanionLink();
    }
  } restore;
  Open(2, 400, 300, [](CTickModeData& s) { s.SetSymbolID("AAPL.US", TRUE, FALSE); });
  CTickChildWnd* w = Chart();
  ASSERT_NE(nullptr, w);
  CStockKey* key = w->GetStockKey();
  ASSERT_NE(nullptr, key);
  CClientDC dc(w);
  EXPECT_FALSE(w->IsDelayedOrClosed());
  EXPECT_FALSE(w->DrawDataStatusNotice(&dc, key)) << "real-time data";
  CExchAuthUtil::SetRight(12, EXCH_RIGHT_EOD);
  EXPECT_TRUE(w->IsDelayedOrClosed());
  EXPECT_FALSE(w->DrawDataStatusNotice(&dc, key)) << "no bridge";

  std::vector<CString> opened;
  BOOL companionShows = TRUE;
  CTickCompanionLink& link = CTickChildWnd::CompanionLink();
  link.bridge = [] { return TRUE; };
  link.tradeSwitch = [] { return TRUE; };
  link.checkEod = [&](int) { return companionShows; };
  link.execTick = [&](const CString& s) {
    opened.push_back(s);
    return TRUE;
  };
  EXPECT_TRUE(w->DrawDataStatusNotice(&dc, key));
  EXPECT_EQ(nullptr, w->GetCompanionLinkLabel()) << "the companion shows the exchange itself";
  companionShows = FALSE;
  EXPECT_TRUE(w->DrawDataStatusNotice(&dc, key));
  CLinkLabel* label = w->GetCompanionLinkLabel();
  ASSERT_NE(nullptr, label);
  RECT client, lr = WindowIn(label, w);
  w->GetClientRect(&client);
  EXPECT_GE(lr.top, client.bottom / 2) << "below the centre line";
  EXPECT_GT(lr.right, lr.left);
  EXPECT_EQ(static_cast<int>(kMsgLinkLabelClicked), label->GetDlgCtrlID());
  label->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 1));
  Pump();
  ASSERT_EQ(1u, opened.size());
  EXPECT_EQ(CString("AAPL.US"), opened[0]);
  CExchAuthUtil::ClearRights();
  EXPECT_FALSE(w->DrawDataStatusNotice(&dc, key));
  EXPECT_EQ(nullptr, w->GetCompanionLinkLabel()) << "real-time again";
  pane_->DestroyWindow();
  pane_ = nullptr;
  Pump();

  Open(2, 400, 300);
  w = Chart();
  ASSERT_NE(nullptr, w);
  key = w->GetStockKey();
  CClientDC dc2(w);
  const int session[] = {9001330};
  CExchAuthUtil::SetSessions(QUOTE_EXCH_TSE, session, 1);
  CExchAuthUtil::SetTimeSource([] { return 10 * 3600; });
  EXPECT_FALSE(w->DrawDataStatusNotice(&dc2, key)) << "within the session";
  CExchAuthUtil::SetTimeSource([] { return 15 * 3600; });
  EXPECT_TRUE(w->IsDelayedOrClosed());
  EXPECT_TRUE(w->DrawDataStatusNotice(&dc2, key)) << "closed while the quote still trades";
}


// The chart admits no tool after the close: with end-of-day data for its exchange or its Taiwan
// market outside the sessions; hidden, only the selection tool asked for by its type (-1 asks
// for the current tool).
TEST_F(TickPaneTest, NoToolsAfterTheCloseAndOnlyTheSelectionWhileHidden) {
  for (int i = 0; i < 5; ++i) Deal(sym_, 32400 + 60 * i + 30, 100000 + 100 * i);
  CDrawToolMgr tools;
  ASSERT_TRUE(tools.CreateTools(&parent_));
  struct Restore {
    ~Restore() {
      CExchAuthUtil::ClearRights();
      const int wholeDay[] = {2359};
      CExchAuthUtil::SetSessions(QUOTE_EXCH_TSE, wholeDay, 1);
      CExchAuthUtil::SetTimeSource(nullptr);
    }
  } restore;
  Open(2);
  CTickChartWnd* chart = Chart();
  ASSERT_NE(nullptr, chart);
  ASSERT_TRUE(chart->CanUseTool(kToolModify));
  ASSERT_TRUE(chart->CanUseTool(-1));
  CExchAuthUtil::SetRight(QUOTE_EXCH_TSE, EXCH_RIGHT_EOD);
  EXPECT_FALSE(chart->CanUseTool(kToolModify)) << "end-of-day data";
  CExchAuthUtil::ClearRights();
  const int session[] = {9001330};
  CExchAuthUtil::SetSessions(QUOTE_EXCH_TSE, session, 1);
  CExchAuthUtil::SetTimeSource([] { return 15 * 3600; });
  EXPECT_FALSE(chart->CanUseTool(kToolModify)) << "closed market";
  CExchAuthUtil::SetTimeSource([] { return 10 * 3600; });
  ASSERT_TRUE(chart->CanUseTool(-1));
  chart->ShowWindow(SW_HIDE);
  EXPECT_TRUE(chart->CanUseTool(kToolModify));
  EXPECT_FALSE(chart->CanUseTool(-1));
}

// With performance logging a slow scale step of a new deal and a slow drawing of the volume
// bars are logged with the symbol; with the switch off nothing is.
TEST_F(TickPaneTest, WithPerformanceLoggingTheChartsSlowStepsAreLogged) {
  Deal(sym_, 32400, 100000, 5);
  Open(2, 800, 500, [](CTickModeData& s) { s.SetVolume(2); });
  CTickChartWnd* chart = Chart();
  ASSERT_NE(nullptr, chart);
  CGoxLog log((dir_ + "/log").c_str(), "ChartTiming", "CT", FALSE, TRUE);
  host_.log = &log;
  struct Restore {
    ~Restore() { CPaintStepTimer::LimitOverride() = -2; }
  } restore;
  // Every step is slow while the limits are forced below 0; the switch alone decides.
  CPaintStepTimer::LimitOverride() = -1;
  for (bool perf : {false, true}) {
    host_.perf = perf;
    Deal(sym_, 32460 + perf, 100500, 7);  // its stretch is painted too
  }
  host_.log = nullptr;
  host_.perf = false;
  log.Flush();
  std::map<std::string, int> seen;
  std::ifstream in(dir_ + "/log/ChartTiming.log");
  for (std::string line; std::getline(in, line);)
    for (const char* step :
         {"TickChartWnd CalcPriceValue", "TickChartWnd CalcVolSepLabel", "TickChart DrawMinVol", "TickChart DrawMinPrice"})
      if (line.find(std::string("[2330.TW]") + step + " over elapse([") != std::string::npos) ++seen[step];
  EXPECT_EQ(seen, (std::map<std::string, int>{{"TickChart DrawMinPrice", 1},
                                              {"TickChart DrawMinVol", 1},
                                              {"TickChartWnd CalcPriceValue", 1},
                                              {"TickChartWnd CalcVolSepLabel", 1}}));
}

// The lines' tip names the symbols one a line: the tip control asked for it is given a width
// to break its lines at and shows a name's "&" as it is.
TEST_F(TickPaneTest, TheLinesTipBreaksItsLinesAndKeepsItsAmpersands) {
  Deal(sym_, 32400, 100000);
  Open(2);
  CTickChartWnd* chart = Chart();
  ASSERT_NE(nullptr, chart);
  const HWND tip = ::CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASS, nullptr, WS_POPUP, 0, 0, 0, 0, chart->m_hWnd, nullptr,
                                     nullptr, nullptr);
  ASSERT_NE(nullptr, tip);
  NMTTDISPINFOA info = {};
  info.hdr.hwndFrom = tip;
  info.hdr.idFrom = 2 * 65536 + 1;  // the own symbol's line
  info.hdr.code = TTN_NEEDTEXTA;
  chart->SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
  ASSERT_NE(nullptr, info.lpszText);
  EXPECT_STREQ("TSMC", info.lpszText);
  EXPECT_EQ(500, ::SendMessageA(tip, TTM_GETMAXTIPWIDTH, 0, 0));
  EXPECT_NE(0, ::GetWindowLong(tip, GWL_STYLE) & TTS_NOPREFIX);
  ::DestroyWindow(tip);
}

// With the odd-lot settings the inspector shows the odd-lot price of the deal's minute and its
// difference from the board lot's price; a minute without an odd-lot deal shows the no-data
// text; without the settings neither row is there.
TEST_F(TickPaneTest, TheInspectorsOddLotRows) {
  src_.Info(sym_).oddTradeTime[0] = 9101330;
  src_.Event(QUOTE_EVENT_TABLE, 0, 0);
  Pump();
  Deal(sym_, 32400, 100000, 5);
  Deal(sym_, 36000, 101000, 5);
  Deal(sym_, 36610, 101000, 5);
  Deal(sym_, 39600, 100000, 5);
  src_.OddDeal(sym_, 36600, 101500, 120);  // 5.00 dearer than the board lot's 1010.00
  Pump();
  CString oddPrice, oddDif;
  oddPrice.LoadString(63032);
  oddDif.LoadString(63031);
  for (int on : {1, 0}) {
    SCOPED_TRACE(on);
    Open(1, 800, 500, [&](CTickModeData& s) {
      s.SetSubchart(1);
      s.SetOddPrice(on);
      s.SetOddPriceDif(static_cast<BYTE>(on));
    });
    CTickChartWnd* c = Chart();
    ASSERT_NE(nullptr, c);
    TickChartLayout l;
    ASSERT_TRUE(c->GetLayout(&l));
    const struct {
      int time;
      const char* price;
      const char* dif;
    } cases[] = {{36610, "1015.00", "+5.00"}, {39600, "--", "--"}};
    for (const auto& k : cases) {
      const int x =
          TickTimeToX(c->GetSessions(), static_cast<unsigned>(k.time), l.pricePlot.left + CTickChartWnd::kTimeInset, l.pricePlot.right);
      std::vector<CTickInspectRow> rows;
      c->GetInspectorRows(POINT{x, (l.pricePlot.top + l.pricePlot.bottom) / 2}, &rows);
      std::map<CString, CString> byLabel;
      for (const CTickInspectRow& r : rows) byLabel[r.label] = r.value;
      EXPECT_EQ(on ? 1u : 0u, byLabel.count(oddPrice)) << k.time;
      EXPECT_EQ(on ? 1u : 0u, byLabel.count(oddDif)) << k.time;
      if (!on) continue;
      EXPECT_EQ(CString(k.price), byLabel[oddPrice]) << k.time;
      EXPECT_EQ(CString(k.dif), byLabel[oddDif]) << k.time;
    }
    pane_->DestroyWindow();
    pane_ = nullptr;
    Pump();
  }
}
