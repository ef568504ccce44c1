// The tick pane's K-line window over the quote library's test market: the bars that fit and
// the empty slots kept right of the newest, the window of bars over a fixture history, the
// frequency command kept in the settings, and the window made from its kind.
#include "miratholm/tick/child/CTickKWnd.h"
#include "platform/user/menu.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "clientlibs/goxUtil/CExchAuthUtil.h"
#include "miratholm/chart/taobj/CTAObj.h"
#include "miratholm/common/global/SysParam.h"
#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "miratholm/quote/PaneTestRig.h"
#include "miratholm/tick/CTickPaneWnd.h"
#include "miratholm/tick/child/TickChildKinds.h"

namespace {

// The K-line window as the pane makes it, with the frequency menu's opening recorded in place of
// its (modal) tracking.
class CMenuSpyKWnd : public CTickKWnd {
  DECLARE_DYNCREATE(CMenuSpyKWnd)

 public:
  std::vector<POINT> menus;

 protected:
  void TrackFrequencyMenu(CMenu*, POINT screen) override { menus.push_back(screen); }
};
IMPLEMENT_DYNCREATE(CMenuSpyKWnd, CTickKWnd)

class TestPane : public CTickPaneWnd {
 public:
  CTickModeData settings;
  CTickModeData* GetTickModeData() override { return &settings; }
  CRuntimeClass* GetChildWndClass(int kind) override {
    return kind == kTickKindKLine ? RUNTIME_CLASS(CMenuSpyKWnd) : CTickPaneWnd::GetChildWndClass(kind);
  }
};

// n trading days ending 7 March 2025.
std::vector<QuoteBar> Days(int n) {
  std::vector<QuoteBar> out;
  std::tm t = {};
  t.tm_year = 2025 - 1900;
  t.tm_mon = 2;
  t.tm_mday = 7;
  t.tm_hour = 12;
  while (static_cast<int>(out.size()) < n) {
    std::mktime(&t);
    if (t.tm_wday != 0 && t.tm_wday != 6) {
      QuoteBar b;
      b.date = (t.tm_year + 1900) * 10000 + (t.tm_mon + 1) * 100 + t.tm_mday;
      b.close = 100000 + static_cast<int>(out.size() % 9) * 500;
      b.open = b.close - 300;
      b.high = b.close + 600;
      b.low = b.close - 600;
      b.volume = 1000;
      out.insert(out.begin(), b);
    }
    t.tm_mday -= 1;
  }
  return out;
}

class TickKTest : public pane_test::Fixture<> {
 protected:
  void SetUp() override {
    RegisterTickChildWnds();
    src_.SetDate(20250310);
    sym_ = src_.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 100000);
    src_.SetHistory(sym_, QUOTE_FREQ_DAY, Days(300));
    // A stock with adjustment factors.
    const int adjusted =
        src_.AddSymbol("2317.TW", "Hon Hai", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 100000);
    src_.SetHistory(adjusted, QUOTE_FREQ_DAY, Days(30));
    QuoteAdjustFactor f;
    f.date = 20250110;
    f.factor = 0.9;
    src_.SetAdjustFactors(adjusted, {f});
    ASSERT_NO_FATAL_FAILURE(OpenDisplay("tickk", 900, 700));
    ASSERT_NO_FATAL_FAILURE(StartStockMgr(&src_));
  }
  void TearDown() override {
    if (pane_) pane_->DestroyWindow();
    StopAll(nullptr);
  }
  void Open(int width, const char* symbol = "2330.TW") {
    pane_ = new TestPane;
    pane_->settings.SetFontSize(12);
    pane_->settings.SetLayout(1);
    pane_->settings.SetSubchart(kTickKindKLine);
    CUIntArray kinds;
    kinds.Add(kTickKindKLine);
    pane_->settings.SetRotatePaneIDs(kinds);
    pane_->settings.SetSymbolID(symbol, TRUE, FALSE);
    ASSERT_TRUE(pane_->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, width, 600), &parent_, 101));
    pane_->OnInitialUpdate();
    Pump();
  }
  CTickKWnd* K() { return dynamic_cast<CTickKWnd*>(pane_->GetChild(kTickKindKLine)); }

  CHalpTestSource src_;
  int sym_ = 0;
  TestPane* pane_ = nullptr;
};

}  // namespace

TEST(TickKGeometry, BarsAndRightMargin) {
  struct Case {
    int width, bars, freq, margin;
  } cases[] = {
      {20, 3, 8, 2}, {12, 2, 8, 1}, {4, 1, 8, 0}, {400, 50, 1, 10}, {400, 50, 8, 2},
  };
  for (const Case& c : cases) {
    const int bars = CTickKWnd::GetBarsThatFit(c.width);
    EXPECT_EQ(c.bars, bars) << c.width;
    EXPECT_EQ(c.margin, CTickKWnd::RightMarginFor(bars, c.freq)) << c.width;
  }
  RECT areas[2];
  CTickKWnd::SplitAreas(RECT{0, 0, 100, 200}, areas);
  EXPECT_EQ(150, areas[0].bottom);
  EXPECT_EQ(150, areas[1].top);
  EXPECT_EQ(200, areas[1].bottom);
}

// A day chart of 300 bars in a window that fits fewer: the newest bars with two empty slots.
TEST_F(TickKTest, ShowsTheNewestBarsOfTheHistory) {
  Open(600);
  CTickKWnd* k = K();
  ASSERT_NE(nullptr, k);
  ASSERT_TRUE(k->m_hWnd);
  ASSERT_NE(nullptr, k->GetModel());
  const int n = k->GetModel()->GetBarCount();
  ASSERT_GT(n, k->GetVisibleCount());
  EXPECT_EQ(2, k->GetRightMargin());
  EXPECT_EQ(n + 1, k->GetLastBar());
  EXPECT_EQ(k->GetLastBar() - k->GetVisibleCount() + 1, k->GetFirstBar());
  const RECT plot = k->GetPlotRect();
  EXPECT_EQ(CTickKWnd::GetBarsThatFit(plot.right - plot.left), k->GetVisibleCount());
  // Three quarters of the plot for the price chart.
  const RECT a0 = k->GetAreaRect(0), a1 = k->GetAreaRect(1);
  EXPECT_EQ(a0.bottom, a1.top);
  EXPECT_EQ(plot.bottom - (plot.bottom - plot.top) / 4, a0.bottom);
}

// The week command stores the frequency in the settings; a command outside the menu does not.
TEST_F(TickKTest, FrequencyCommandIsKeptInTheSettings) {
  src_.SetHistory(sym_, QUOTE_FREQ_WEEK, Days(60));
  Open(600);
  CTickKWnd* k = K();
  ASSERT_TRUE(k && k->m_hWnd);
  EXPECT_EQ(8, k->GetEffectiveFreq());
  EXPECT_TRUE(k->SwitchFrequency(8612));
  EXPECT_EQ(9, pane_->settings.GetFreqType());
  EXPECT_EQ(9, k->GetEffectiveFreq());
  EXPECT_FALSE(k->SwitchFrequency(8617));
  EXPECT_EQ(9, pane_->settings.GetFreqType());
}

// The frequency menu offers the adjusted forms only for a symbol with ex-date factors.
TEST_F(TickKTest, TheFrequencyMenuOffersAdjustedBarsOnlyWithFactors) {
  // The frequency menu, as the program registers its menus at its start.
  ASSERT_TRUE(UserRegisterResourceMenu(CSmallKChart::kMenuFreq));
  for (const auto& [symbol, offered] : {std::pair{"2317.TW", true}, std::pair{"2330.TW", false}}) {
    SCOPED_TRACE(symbol);
    if (pane_) pane_->DestroyWindow();  // the pane deletes itself
    pane_ = nullptr;
    Open(600, symbol);
    CTickKWnd* k = K();
    ASSERT_TRUE(k && k->m_hWnd);
    CMenu bar;
    CMenu* menu = k->PrepareFrequencyMenu(bar);
    ASSERT_NE(menu, nullptr);
    for (UINT id = 8614; id <= 8616; ++id) EXPECT_EQ(menu->GetMenuState(id, MF_BYCOMMAND) != UINT(-1), offered) << id;
    EXPECT_EQ(menu->GetMenuState(CSmallKChart::kCmdFreqFirst, MF_BYCOMMAND), UINT(-1));
  }
}

// The frequency shown falls back while its data or rights are missing, and the setting keeps the
// user's choice.
TEST_F(TickKTest, TheShownFrequencyFallsBackWithoutDataOrRights) {
  struct Case {
    const char* symbol;
    int rightHK, freq, shown;
  };
  const Case cases[] = {
      {"2330.TW", EXCH_RIGHT_RT, 13, 10},  // no adjustment factors: the plain month
      {"2330.TW", EXCH_RIGHT_RT, 11, 8},
      {"2317.TW", EXCH_RIGHT_RT, 12, 12},  // factors: the adjusted week stays
      {"2330.TW", EXCH_RIGHT_EOD, 1, 1},   // only Hong Kong ticks need real-time rights
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.symbol) + " " + std::to_string(c.freq));
    CExchAuthUtil::SetRight(QUOTE_EXCH_HK, c.rightHK);
    Open(600, c.symbol);
    CTickKWnd* k = K();
    ASSERT_TRUE(k && k->m_hWnd);
    pane_->settings.SetFreqType(c.freq);
    k->RedrawNow();
    EXPECT_EQ(c.shown, k->GetEffectiveFreq());
    EXPECT_EQ(c.freq, pane_->settings.GetFreqType());
    pane_->DestroyWindow();
    pane_ = nullptr;
  }
  CExchAuthUtil::ClearRights();
}

// The K-line window is a surface of the tick charts' tools: its area names map back, a point on
// the newest bar gives that bar's date and close and maps back to its height, the arrow keys stop
// at the newest bar (which the tool then follows), and the inspector lists the bar under a point
// with the value and date tips beside the axes.
TEST_F(TickKTest, TheBarUnderTheToolsAndTheInspector) {
  Open(600);
  CTickKWnd* k = K();
  ASSERT_TRUE(k && k->m_hWnd);
  k->Invalidate();
  k->UpdateWindow();
  Pump();
  EXPECT_EQ(0x1001, k->GetPaneKindMask());
  EXPECT_TRUE(k->AcceptsDrawingTools());
  CString sub;
  ASSERT_TRUE(k->GetAreaName(1, &sub));
  EXPECT_EQ(CString("2001,5,10,2,1"), sub);
  const struct {
    const char* name;
    int area;
  } names[] = {{"2", 0}, {"2001,5,10,2,1", 1}, {"2001,5,10", 0}};
  for (const auto& n : names) EXPECT_EQ(n.area, k->FindAreaByName(n.name, TRUE)) << n.name;
  CString stripped = sub;
  k->NormalizeAreaName(stripped);
  EXPECT_EQ(CString("2001,5,10,2"), stripped);

  const RECT main = k->GetAreaRect(0), volume = k->GetAreaRect(1);
  const POINT inVolume{(volume.left + volume.right) / 2, (volume.top + volume.bottom) / 2};
  EXPECT_EQ(1, k->HitTestArea(&inVolume, nullptr, FALSE));
  // The newest bar stands two empty slots left of the plot's right end.
  CToolChartPos newest;
  const POINT far{main.right - 1, (main.top + main.bottom) / 2};
  ASSERT_TRUE(k->PointToAnchor(0, &far, &newest));
  EXPECT_EQ(20250307, newest.nDate);
  EXPECT_EQ(Days(300).back().close, newest.anBarValue[3]);
  POINT back{};
  ASSERT_TRUE(k->AnchorToViewPoint(0, &back, &newest, FALSE));
  EXPECT_NEAR(far.y, back.y, 1);

  CToolChartPos step;
  ASSERT_TRUE(k->StepAnchor(0, &newest, &step, -1, 0));
  EXPECT_EQ(20250306, step.nDate);
  EXPECT_FALSE(k->IsFollowingLastBar());
  ASSERT_TRUE(k->StepAnchor(0, &step, &step, 3, 0));
  EXPECT_EQ(20250307, step.nDate) << "held at the newest bar";
  EXPECT_TRUE(k->IsFollowingLastBar());
  EXPECT_TRUE(k->HasBarAt(&step));
  // The bar's label under a tool: the symbol's name, the bar's date and its close.
  CString label, name, close;
  k->GetStockKey()->GetName(name);
  k->GetStockKey()->GetPriceString(step.anBarValue[3], close, 0);
  k->FormatStatusText(0, &step, &label);
  EXPECT_EQ(0, label.Find(name)) << label.GetString();
  EXPECT_NE(-1, label.Find("2025/03/07")) << label.GetString();
  EXPECT_NE(-1, label.Find(close)) << label.GetString();
  for (int area : {2, -1}) {
    CString none;
    k->FormatStatusText(area, &step, &none);
    EXPECT_TRUE(none.IsEmpty()) << area;
  }
  // A vertical step past an area's edge tells the area it leads into and which edge it left by.
  const struct {
    int area, y, steps, to;
    BOOL pastBottom, pastTop;
  } edges[] = {
      {0, main.bottom - 2, 5, 1, TRUE, FALSE},
      {1, volume.top + 2, -5, 0, FALSE, TRUE},
      {0, (main.top + main.bottom) / 2, 1, 0, FALSE, FALSE},
  };
  for (const auto& e : edges) {
    SCOPED_TRACE(e.y);
    CToolChartPos at;
    const POINT pt{far.x, e.y};
    ASSERT_TRUE(k->PointToAnchor(e.area, &pt, &at));
    int to = -1;
    BOOL pastBottom = !e.pastBottom, pastTop = !e.pastTop;
    k->StepAnchor(e.area, &at, &step, 0, e.steps, &to, &pastBottom, &pastTop);
    EXPECT_EQ(e.to, to);
    EXPECT_EQ(e.pastBottom, pastBottom);
    EXPECT_EQ(e.pastTop, pastTop);
  }

  std::vector<CTickInspectRow> rows;
  EXPECT_GT(k->GetInspectorLines(far, &rows), 4);
  ASSERT_TRUE(k->ShowInspectorTips(far, TRUE));
  EXPECT_EQ(CString("2025/03/07"), k->GetTips().GetText(0));
  EXPECT_TRUE(k->GetTips().IsShown(1));
  k->ShowInspectorTips(far, FALSE);
  EXPECT_FALSE(k->GetTips().IsShown(0));
}

// The K-line alone in the pane takes the arrow keys for itself: they neither step the symbol
// nor go on to the page.
TEST_F(TickKTest, TheArrowKeysStayWithTheKLineShownAlone) {
  src_.AddSymbol("2317.TW", "Hon Hai", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 10000);
  Open(800);
  ASSERT_NE(nullptr, K());
  ASSERT_EQ(kTickKindKLine, pane_->GetSlotKind(0));
  EXPECT_EQ(0, pane_->GetSlotArrangement());
  CListID list(LISTID_BASEATTR, "2317.TW,2330.TW");
  pane_->settings.SetListID(&list);
  GetSysParam().SetKeyBoardType(1);
  for (UINT key : {VK_UP, VK_DOWN}) {
    EXPECT_TRUE(pane_->TranslateHotKey(key, nullptr)) << key;
    CString symbol;
    pane_->settings.GetSymbolID(&symbol);
    EXPECT_STREQ("2330.TW", symbol) << key;
  }
  GetSysParam().SetKeyBoardType(0);
}

// What each notice of the quote library does to the chart, for a day and a five-minute chart.
TEST_F(TickKTest, TheNoticesTheChartActsOn) {
  Open(600);
  CTickKWnd* k = K();
  ASSERT_TRUE(k && k->m_hWnd);
  enum { kDay = GOX_FREQ_DAY, kMin5 = GOX_FREQ_MIN5 };
  // A record of the symbol with an int16 at 20 and 22, or a count at 20 and series codes from 24.
  struct Rec {
    const char* symbol;
    int at20, at22;
    std::vector<int> series;  // non-empty: a tick notice's count and codes
  };
  struct Case {
    int freq;
    WPARAM kind;
    Rec rec;
    BOOL mine;
    CTickKWnd::NoticeAction action;
  };
  using A = CTickKWnd;
  const Case cases[] = {
      {kDay, HALPS_EXCHCHANGE, {"", 0, 0, {}}, TRUE, A::kNoticeNewDay},
      {kDay, HALPS_EXCHSYMBOLCHANGE, {"", 0, 0, {}}, FALSE, A::kNoticeNone},
      {kDay, HALPS_SUNRISE, {"2330.tw", 0, 0, {}}, FALSE, A::kNoticeFreshReload},
      {kDay, HALPS_SUNRISE, {"2317.TW", 0, 0, {}}, TRUE, A::kNoticeNone},
      {kDay, HALPS_DBDATA, {"2330.TW", 3, 0, {}}, FALSE, A::kNoticeReload},
      {kDay, HALPS_DBDATA, {"2317.TW", 3, 0, {}}, FALSE, A::kNoticeNone},
      {kDay, HALPS_SYMBOLTICKLISTCHANGE, {"2330.TW", HALP_SERIES_TICK, 0, {}}, FALSE, A::kNoticeFreshReload},
      {kMin5, HALPS_SYMBOLTICKLISTCHANGE, {"2330.TW", HALP_SERIES_TICK, 0, {}}, FALSE, A::kNoticeNone},
      // Extra data and past bars of the frequency the chart is built from, and of another.
      {kDay, HALPS_TADATACHANGE, {"2330.TW", 7, QUOTE_FREQ_DAY, {}}, FALSE, A::kNoticeReload},
      {kDay, HALPS_TADATACHANGE, {"2330.TW", 7, QUOTE_FREQ_WEEK, {}}, FALSE, A::kNoticeNone},
      {kMin5, HALPS_TADATACHANGE, {"2330.TW", 7, QUOTE_FREQ_MIN1, {}}, FALSE, A::kNoticeReload},
      {kDay, HALPS_HISTDATACHANGE, {"2330.TW", QUOTE_FREQ_DAY, 0, {}}, FALSE, A::kNoticeHistory},
      {kDay, HALPS_HISTDATACHANGE, {"2330.TW", QUOTE_FREQ_MIN1, 0, {}}, FALSE, A::kNoticeNone},
      {GOX_FREQ_TICK, HALPS_HISTDATACHANGE, {"2330.TW", 0, 0, {}}, FALSE, A::kNoticeNone},
      // Ticks: the incremental update, also for rebuilt series.
      {kDay, HALPS_SYMBOLTICK, {"2330.TW", 0, 0, {HALP_SERIES_TICK}}, FALSE, A::kNoticeTicks},
      {kDay, HALPS_TICKRESET, {"2330.TW", 0, 0, {HALP_SERIES_TICK}}, FALSE, A::kNoticeTicks},
      {kDay, HALPS_SYMBOLTICK, {"2317.TW", 0, 0, {HALP_SERIES_TICK}}, TRUE, A::kNoticeNone},
      {kMin5, HALPS_SYMBOLTICK, {"2330.TW", 0, 0, {HALP_SERIES_TICK}}, FALSE, A::kNoticeNone},
      {kMin5, HALPS_SYMBOLTICK, {"2330.TW", 0, 0, {HALP_SERIES_TICK, HALP_SERIES_MINUTE}}, FALSE, A::kNoticeNone},
      {kMin5, HALPS_SYMBOLTICK, {"2330.TW", 0, 0, {HALP_SERIES_TICK, HALP_SERIES_KMINUTE}}, FALSE, A::kNoticeTicks},
      {kDay, HALPS_SYMBOLTICK, {"2330.TW", 0, 0, {HALP_SERIES_KMINUTE}}, FALSE, A::kNoticeNone},
      {kDay, HALPS_INFOCHANGE, {"2330.TW", 0, 0, {}}, TRUE, A::kNoticeNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "freq " << c.freq << " kind " << c.kind << " " << c.rec.symbol);
    pane_->settings.SetFreqType(c.freq);
    HalpNotifyRecord rec;
    rec.Clear();
    rec.SetSymbol(c.rec.symbol);
    if (c.rec.series.empty()) {
      rec.SetInt16(20, static_cast<int16_t>(c.rec.at20));
      rec.SetInt16(22, static_cast<int16_t>(c.rec.at22));
    } else {
      rec.SetInt32(20, static_cast<int32_t>(c.rec.series.size()));
      for (size_t i = 0; i < c.rec.series.size(); ++i)
        rec.SetInt16(24 + 2 * static_cast<int>(i), static_cast<int16_t>(c.rec.series[i]));
    }
    EXPECT_EQ(c.action, k->GetNoticeAction(c.kind, reinterpret_cast<LPARAM>(&rec), c.mine));
  }
  EXPECT_EQ(A::kNoticeNone, k->GetNoticeAction(HALPS_HISTDATACHANGE, 0, TRUE));
}

// The past bars of the chart's frequency changed: the chart reads them again.
TEST_F(TickKTest, ChangedPastBarsAreReadAgain) {
  Open(600);
  CTickKWnd* k = K();
  ASSERT_TRUE(k && k->m_hWnd);
  const int before = k->GetModel()->GetBarCount();
  src_.SetHistory(sym_, QUOTE_FREQ_DAY, Days(320));
  HalpNotifyRecord rec;
  rec.Clear();
  rec.SetSymbol("2330.TW");
  rec.SetInt16(20, QUOTE_FREQ_DAY);
  CStockKey* key = pane_->GetStockKey();
  ASSERT_NE(nullptr, key);
  key->OnHalpSDataNotify(HALPS_HISTDATACHANGE, reinterpret_cast<LPARAM>(&rec));
  k->OnHalpDataNotify(HALPS_HISTDATACHANGE, reinterpret_cast<LPARAM>(&rec), TRUE);
  EXPECT_EQ(before + 20, k->GetModel()->GetBarCount());
  EXPECT_EQ(k->GetModel()->GetBarCount() + 1, k->GetLastBar());
}

namespace {
// The rectangles the K-line window is asked to paint, as its paints find them.
std::vector<RECT> g_painted;
WNDPROC g_kProc = nullptr;
LRESULT CALLBACK PaintSpy(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_PAINT) {
    RECT r{};
    if (::GetUpdateRect(h, &r, FALSE)) g_painted.push_back(r);
  }
  return ::CallWindowProcA(g_kProc, h, m, w, l);
}
}  // namespace

// A tick that opens a new bar repaints the whole window; a tick that only moves the newest bar
// within the scales repaints its column and the two areas at once, leaving the time axis below
// them alone.
TEST_F(TickKTest, ATickWithinTheScalesRepaintsOnlyTheNewestBarAndTheAreas) {
  Open(600);
  CTickKWnd* k = K();
  ASSERT_TRUE(k && k->m_hWnd);
  k->UpdateWindow();
  const int bars = k->GetModel()->GetBarCount();
  RECT client;
  k->GetClientRect(&client);
  g_kProc = reinterpret_cast<WNDPROC>(::SetWindowLongPtrA(k->m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&PaintSpy)));
  ASSERT_NE(nullptr, g_kProc);
  // The day's first deal opens the day's bar.
  g_painted.clear();
  src_.Deal(sym_, 32400, 101000, 5);
  Pump();
  ASSERT_EQ(bars + 1, k->GetModel()->GetBarCount());
  ASSERT_FALSE(g_painted.empty());
  EXPECT_EQ(client.bottom, g_painted.back().bottom) << "the whole window, the time axis too";
  // A deal within the bar's range: the same bars, the same scales.
  k->UpdateWindow();
  g_painted.clear();
  src_.Deal(sym_, 32460, 101200, 5);
  Pump();
  EXPECT_EQ(bars + 1, k->GetModel()->GetBarCount());
  ASSERT_FALSE(g_painted.empty());
  const RECT sub = k->GetAreaRect(1);
  for (const RECT& r : g_painted) {
    EXPECT_LE(r.bottom, sub.bottom) << "nothing below the areas";
    EXPECT_GE(r.top, k->GetAreaRect(0).top);
  }
  ::SetWindowLongPtrA(k->m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_kProc));
}

// The frequency button is a window of its own (id 8998) over the plot's top-left corner, shown
// only while the main area has room for it.
TEST_F(TickKTest, TheFrequencyButtonStandsOverThePlotsCornerWhileThereIsRoom) {
  Open(600);
  CTickKWnd* k = K();
  ASSERT_TRUE(k && k->m_hWnd);
  CGoxIconButton& b = k->GetFrequencyButton();
  ASSERT_TRUE(b.m_hWnd);
  EXPECT_EQ(static_cast<int>(CTickKWnd::kFreqButtonId), b.GetDlgCtrlID());
  EXPECT_TRUE(b.GetStyle() & WS_VISIBLE);
  RECT r;
  b.GetWindowRect(&r);
  k->ScreenToClient(&r);
  const RECT want = k->GetButtonRect();
  const RECT plot = k->GetPlotRect();
  EXPECT_EQ(plot.left + 2, want.left);
  EXPECT_EQ(plot.top + 2, want.top);
  EXPECT_EQ(want.left, r.left);
  EXPECT_EQ(want.top, r.top);
  EXPECT_EQ(16, r.right - r.left);
  EXPECT_EQ(16, r.bottom - r.top);
  // Too low a window leaves the main area no room: the button goes.
  k->MoveWindow(0, 0, 600, 30);
  Pump();
  EXPECT_FALSE(b.GetStyle() & WS_VISIBLE);
  k->MoveWindow(0, 0, 600, 500);
  Pump();
  EXPECT_TRUE(b.GetStyle() & WS_VISIBLE);
  // A click on the button opens the menu at the button's top-left corner (the window reads the
  // menu's definition itself).
  auto* spy = dynamic_cast<CMenuSpyKWnd*>(k);
  ASSERT_NE(nullptr, spy);
  b.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
  b.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
  Pump();
  ASSERT_EQ(1u, spy->menus.size());
  POINT corner = {k->GetButtonRect().left, k->GetButtonRect().top};
  k->ClientToScreen(&corner);
  EXPECT_EQ(corner.x, spy->menus[0].x);
  EXPECT_EQ(corner.y, spy->menus[0].y);
}
