// The effect and sector panes on a page over the simulated market: the comparison chart's legend,
// ranges and inspector lines, the effect pane's info strip and period bar, the sector's index
// windows and member grid, and a clicked member handed to the linked panes.
#include <gtest/gtest.h>

#include "platform/mfc/CToolTipCtrl.h"

#include <fstream>

#include <set>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <ctime>
#include <map>
#include <sstream>

#include <string>

#include "clientlibs/GoxLog/GoxLog.h"
#include "clientlibs/HalpProxy/QuoteDataSource.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/layout/settings/adv/CAdvModeData.h"
#include "miratholm/layout/settings/bar/CBarModeData.h"
#include "miratholm/layout/settings/bidask/CBidAskModeData.h"
#include "miratholm/layout/settings/effect/CEffectModeData.h"
#include "miratholm/layout/settings/sector/CSectorModeData.h"
#include "miratholm/layout/settings/vur/VURModeData.h"
#include "miratholm/panes/modes/CAdvPaneWnd.h"
#include "miratholm/panes/modes/CBarPaneWnd.h"
#include "miratholm/panes/modes/CBidAskPaneWnd.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/panes/modes/CEffectPaneWnd.h"
#include "miratholm/panes/modes/CSectorPaneWnd.h"
#include "miratholm/panes/modes/CUnassignedPaneWnd.h"
#include "miratholm/panes/modes/ModePaneTestRig.h"
#include "miratholm/panes/modes/VURPaneWnd.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxStock/StockFieldID.h"
#include "miratholm/panes/sector/SectorValues.h"
#include "miratholm/common/paint/QuoteStatusBadges.h"
#include "miratholm/layout/SymbolMarkBadge.h"
#include "platform/mfc/CToolTipCtrl.h"
#include "miratholm/common/text/SymbolNames.h"
#include "miratholm/panes/sector/SectorMemberRows.h"
#include "miratholm/panes/sector/CSectorMemberGrid.h"
#include "miratholm/panes/sector/CSectorBarChartWnd.h"
#include "miratholm/panes/signals/CAlertGrid.h"
#include "clientlibs/goxSymbol/CListID.h"
#include "miratholm/quote/QuoteFrameHooks.h"
#include "miratholm/quotepane/grid/AlertMarkTestSupport.h"
#include "clientlibs/GoxAlert/goxKelvoSymbolAlertMgr.h"
#include "miratholm/panes/tools/CEffectCompareWnd.h"
#include "miratholm/panes/tools/EffectSeries.h"
#include "platform/win32/date_testutil.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CMenu.h"
#include "platform/win32/codepage.h"

namespace {

using modepane_test::Fixture;

class EffectSectorPaneTest : public Fixture {};

}  // namespace

namespace {

// The frame's alert bar as the alert manager drives it: the symbol it was opened on.
struct EffectAlertBar : IAlertInspectSink, IQuoteAlertBarSource {
  void ReloadList() override {}
  void ReloadListAndRedraw() override {}
  void MoveTo(const POINT*) override {}
  void Show(BOOL show) override { shown = show; }
  void ClearList() override {}
  void SetSymbol(const CString& s) override { symbol = s; }
  CString GetSymbol() override { return symbol; }
  void SetTag(int) override {}
  int GetTag() override { return 0; }
  IAlertInspectSink* GetAlertBar(CWnd*) override { return this; }
  CString symbol;
  BOOL shown = FALSE;
};

// The comparison chart's legend: a symbol under a trading mark carries its badge before its
// name; every name is followed by the symbol's alert mark, which the manager paints for a symbol
// with alerts and whose click opens the alert bar on it; symbols taken away drop their marks.
TEST_F(EffectSectorPaneTest, TheEffectLegendCarriesBadgesAndAlertMarks) {
  alertmarktest::AlertList alerts;
  EffectAlertBar bar;
  SetQuoteAlertBarSource(&bar);
  ASSERT_TRUE(InitKelvoSymbolAlertMgr(&alerts, nullptr));
  struct Cleanup {
    ~Cleanup() {
      FiniKelvoSymbolAlertMgr();
      SetQuoteAlertBarSource(nullptr);
    }
  } cleanup;
  alerts.Fire("2330.TW", 1, 1);
  CEffectCompareWnd chart;
  ASSERT_TRUE(chart.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 700, 300), &parent_, 77));
  CEffectCompareWnd::Look look;
  look.color = [this](int id) { return host_.scheme.GetColor(id); };
  look.scheme = &host_.scheme;
  chart.SetLook(look);
  std::vector<CEffectCompareWnd::Symbol> symbols(2);
  symbols[0].id = "2330.TW";
  symbols[0].name = "TSMC";
  symbols[0].mark = '2';  // paused
  symbols[1].id = "2317.TW";
  symbols[1].name = "Hon Hai";
  for (auto& s : symbols)
    for (int d = 0; d < 5; ++d) {
      GoxHistData b{};
      b.nDate = b.nDate2 = 20260105 + d;
      b.nClose = 10000 + 100 * d;
      s.bars.push_back(b);
    }
  chart.SetSeries(0, 20260101, 20260131, symbols);
  chart.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  const RECT b0 = chart.BadgeRect(0), b1 = chart.BadgeRect(1);
  ASSERT_LT(b0.left, b0.right);
  EXPECT_EQ(b0.right - b0.left, b0.bottom - b0.top) << "a square";
  EXPECT_EQ(b1.right, b1.left) << "no mark, no badge";
  EXPECT_EQ(chart.HitTestBadge(POINT{(b0.left + b0.right) / 2, (b0.top + b0.bottom) / 2}), 0);
  ASSERT_EQ(chart.AlertMarks().size(), 2u);
  const RECT m = chart.AlertMarks()[0].rect;
  EXPECT_EQ(chart.AlertMarks()[0].strSymbol, CString("2330.TW"));
  EXPECT_GT(m.left, b0.right) << "after the name";
  HDC dc = ::GetDC(chart.m_hWnd);
  EXPECT_EQ(AlertMarkColor(1), ::GetPixel(dc, m.left + 2, m.top + 2));
  ::ReleaseDC(chart.m_hWnd, dc);
  chart.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM((m.left + m.right) / 2, (m.top + m.bottom) / 2));
  Pump();
  EXPECT_EQ(bar.symbol, CString("2330.TW"));
  EXPECT_TRUE(bar.shown);
  symbols.pop_back();
  chart.SetSeries(0, 20260101, 20260131, symbols);
  chart.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  EXPECT_EQ(chart.AlertMarks().size(), 1u);
  chart.DestroyWindow();
}

// The legend's first entry starts at the chart's left: the badge two pixels in, as high as wide,
// centred in the row; the main symbol's alert mark after its name, centred too. A compared
// symbol without bars shows its name and "--" but no alert mark.
TEST_F(EffectSectorPaneTest, TheEffectLegendPlacesTheBadgeAndTheMarks) {
  alertmarktest::AlertList alerts;
  EffectAlertBar bar;
  SetQuoteAlertBarSource(&bar);
  ASSERT_TRUE(InitKelvoSymbolAlertMgr(&alerts, nullptr));
  struct Cleanup {
    ~Cleanup() {
      FiniKelvoSymbolAlertMgr();
      SetQuoteAlertBarSource(nullptr);
    }
  } cleanup;
  CEffectCompareWnd chart;
  ASSERT_TRUE(chart.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 700, 300), &parent_, 84));
  CEffectCompareWnd::Look look;
  look.color = [this](int id) { return host_.scheme.GetColor(id); };
  look.scheme = &host_.scheme;
  const struct {
    bool hidePrice;
  } kCases[] = {{false}, {true}};
  for (const auto& c : kCases) {
    look.hidePrice = c.hidePrice;
    chart.SetLook(look);
    std::vector<CEffectCompareWnd::Symbol> symbols(2);
    symbols[0].id = "2330.TW";
    symbols[0].mark = '2';
    symbols[1].id = "2317.TW";  // no bars
    for (int d = 0; d < 5; ++d) {
      GoxHistData b{};
      b.nDate = b.nDate2 = 20260105 + d;
      b.nClose = 10000 + 100 * d;
      symbols[0].bars.push_back(b);
    }
    chart.SetSeries(0, 20260101, 20260131, symbols);
    chart.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    RECT plot;
    ASSERT_TRUE(chart.GetAreaRect(&plot, 0));
    const int row = plot.top - 2;  // the legend's one row ends 2 pixels above the plot
    const RECT b = chart.BadgeRect(0);
    EXPECT_EQ(2, b.left) << c.hidePrice;
    EXPECT_EQ(b.right - b.left, b.bottom - b.top) << c.hidePrice;
    EXPECT_LE(std::abs((b.top - 0) - (row - b.bottom)), 1) << c.hidePrice;
    ASSERT_EQ(1u, chart.AlertMarks().size()) << c.hidePrice;
    const RECT m = chart.AlertMarks()[0].rect;
    EXPECT_EQ(CString("2330.TW"), chart.AlertMarks()[0].strSymbol);
    EXPECT_GT(m.left, b.right) << c.hidePrice;
    EXPECT_LE(std::abs((m.top - 0) - (row - m.bottom)), 1) << c.hidePrice;
  }
  // In the frame's second full-screen mode the main symbol's mark stays registered, withdrawn.
  struct FullScreen : IPaintHost {
    explicit FullScreen(IPaintHost* host) : base(host) {}
    IPaintHost* base;
    CColorScheme* GetColorScheme(CWnd* w) override { return base->GetColorScheme(w); }
    CFrameWnd* FindOwnerFrame(CWnd* w) override { return base->FindOwnerFrame(w); }
    CGoxLog* GetAppLog() override { return base->GetAppLog(); }
    BOOL IsPerformanceLogging() override { return base->IsPerformanceLogging(); }
    BOOL IsFullScreenNoToolBar(CFrameWnd*) override { return TRUE; }
  } full(&host_);
  SetPaintHost(&full);
  chart.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  SetPaintHost(&host_);
  ASSERT_EQ(1u, chart.AlertMarks().size());
  EXPECT_EQ(chart.AlertMarks()[0].rect.left, chart.AlertMarks()[0].rect.right);
  {
    // Without bars the main symbol's entry has no badge; a compared symbol's keeps its own.
    std::vector<CEffectCompareWnd::Symbol> bare(2);
    bare[0].id = "2330.TW";
    bare[0].mark = '2';
    bare[1].id = "2317.TW";
    bare[1].mark = '2';
    chart.SetSeries(0, 20260101, 20260131, bare);
    chart.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    const RECT main = chart.BadgeRect(0), other = chart.BadgeRect(1);
    EXPECT_EQ(main.right, main.left);
    EXPECT_GT(other.right, other.left);
  }
  {
    // A chart so narrow that the label column leaves no plot draws no legend: its badge and its
    // mark take no clicks there.
    std::vector<CEffectCompareWnd::Symbol> marked(1);
    marked[0].id = "2330.TW";
    marked[0].mark = '2';
    for (int d = 0; d < 5; ++d) {
      GoxHistData b{};
      b.nDate = b.nDate2 = 20260105 + d;
      b.nClose = 10000 + 100 * d;
      marked[0].bars.push_back(b);
    }
    chart.SetSeries(0, 20260101, 20260131, marked);
    int width = 120;
    RECT plot;
    for (; width > 4; --width) {
      chart.MoveWindow(0, 0, width, 300);
      chart.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
      if (!chart.GetAreaRect(&plot, 0)) break;
    }
    ASSERT_GT(width, 4);
    const RECT b = chart.BadgeRect(0);
    EXPECT_EQ(b.left, b.right) << width;
    for (const AlertSymbolItem& m : chart.AlertMarks()) EXPECT_EQ(m.rect.left, m.rect.right) << width;
    chart.MoveWindow(0, 0, 700, 300);
    chart.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_GT(chart.BadgeRect(0).right, chart.BadgeRect(0).left);
  }
  chart.DestroyWindow();
}

// A badge of the legend is a tool of the thread's tip: over it the tip names the mark (the
// quote status for a status badge); off every badge the tool id stays as it was.
TEST_F(EffectSectorPaneTest, TheEffectLegendsBadgeTipsNameTheMark) {
  CEffectCompareWnd chart;
  ASSERT_TRUE(chart.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 700, 300), &parent_, 85));
  CEffectCompareWnd::Look look;
  look.color = [this](int id) { return host_.scheme.GetColor(id); };
  look.scheme = &host_.scheme;
  chart.SetLook(look);
  std::vector<CEffectCompareWnd::Symbol> symbols(2);
  symbols[0].id = "2330.TW";
  symbols[0].mark = '2';
  symbols[1].id = "0700.HK";
  symbols[1].mark = 10;
  for (auto& s : symbols)
    for (int d = 0; d < 3; ++d) {
      GoxHistData b{};
      b.nDate = b.nDate2 = 20260105 + d;
      b.nClose = 10000 + 100 * d;
      s.bars.push_back(b);
    }
  chart.SetSeries(0, 20260101, 20260131, symbols);
  chart.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  CString markTip, statusTip;
  ASSERT_TRUE(GetSymbolMarkTipText('2', 0, &markTip));
  ASSERT_TRUE(GetQuoteStatusTip(10, statusTip));
  const struct {
    size_t slot;
    CString tip;
  } kCases[] = {{0, markTip}, {1, statusTip}};
  for (const auto& c : kCases) {
    const CRect badge(chart.BadgeRect(c.slot));
    ASSERT_FALSE(badge.IsRectEmpty()) << c.slot;
    TOOLINFOA ti = {};
    ti.uId = 7;
    EXPECT_EQ(7, chart.OnToolHitTest(CPoint(badge.left, 200), &ti)) << c.slot;
    EXPECT_EQ(1, chart.OnToolHitTest(badge.CenterPoint(), &ti)) << c.slot;
    EXPECT_TRUE(CRect(ti.rect) == badge) << c.slot;
    CPoint screen = badge.CenterPoint();
    chart.ClientToScreen(&screen);
    ASSERT_TRUE(::SetCursorPos(screen.x, screen.y));
    MSG m{chart.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(badge.CenterPoint().x, badge.CenterPoint().y), 0, {}};
    chart.PreTranslateMessage(&m);
    CToolTipCtrl* tip = AfxGetThreadToolTip();
    ASSERT_NE(tip, nullptr);
    tip->SendMessage(WM_TIMER, TOOLTIP_TIMER_SHOW);
    char text[128] = {};
    ::GetWindowTextA(tip->m_hWnd, text, sizeof text);
    EXPECT_STREQ(c.tip.Left(79).GetString(), text) << c.slot;
    m.lParam = MAKELPARAM(badge.left, 200);
    chart.PreTranslateMessage(&m);
  }
  chart.DestroyWindow();
}

// A symbol without a trading mark but with a quote status that has a badge (10 to 12) shows
// that badge before its name.
TEST_F(EffectSectorPaneTest, TheEffectChartShowsTheQuoteStatusBadge) {
  CEffectCompareWnd chart;
  ASSERT_TRUE(chart.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 700, 300), &parent_, 81));
  CEffectCompareWnd::Look look;
  look.color = [this](int id) { return host_.scheme.GetColor(id); };
  look.scheme = &host_.scheme;
  chart.SetLook(look);
  const struct {
    char mark;
    bool badge;
  } kCases[] = {{10, true}, {12, true}, {'0', false}, {0, false}};
  for (const auto& c : kCases) {
    std::vector<CEffectCompareWnd::Symbol> symbols(1);
    symbols[0].id = "0700.HK";
    symbols[0].mark = c.mark;
    for (int d = 0; d < 3; ++d) {
      GoxHistData b{};
      b.nDate = b.nDate2 = 20260105 + d;
      b.nClose = 10000 + 100 * d;
      symbols[0].bars.push_back(b);
    }
    chart.SetSeries(0, 20260101, 20260131, symbols);
    chart.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    const RECT b = chart.BadgeRect(0);
    EXPECT_EQ(b.left < b.right, c.badge) << static_cast<int>(c.mark);
  }
  chart.DestroyWindow();
}

// The legend's first row lies at the top; a narrow chart wraps the entries onto rows 2 pixels
// apart, and the plot starts 2 pixels below the last row.
TEST_F(EffectSectorPaneTest, TheEffectChartsPlotStartsBelowTheLegendsLastRow) {
  CEffectCompareWnd chart;
  ASSERT_TRUE(chart.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 700, 300), &parent_, 82));
  CEffectCompareWnd::Look look;
  look.color = [this](int id) { return host_.scheme.GetColor(id); };
  look.scheme = &host_.scheme;
  chart.SetLook(look);
  std::vector<CEffectCompareWnd::Symbol> symbols(2);
  symbols[0].id = "2330.TW";
  symbols[1].id = "2317.TW";
  for (auto& s : symbols)
    for (int d = 0; d < 3; ++d) {
      GoxHistData b{};
      b.nDate = b.nDate2 = 20260105 + d;
      b.nClose = 10000 + 100 * d;
      s.bars.push_back(b);
    }
  chart.SetSeries(0, 20260101, 20260131, symbols);
  const int h = 14;  // the row's text height without a font
  const struct {
    int width, rows;
  } kCases[] = {{700, 1}, {150, 2}};
  for (const auto& c : kCases) {
    chart.MoveWindow(0, 0, c.width, 300);
    chart.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    RECT plot;
    ASSERT_TRUE(chart.GetAreaRect(&plot, 0)) << c.width;
    EXPECT_EQ(plot.top, c.rows * (h + 2) + (c.rows - 1) * 2 + 2) << c.width;
    EXPECT_EQ(3, plot.left) << c.width;  // two pixels in, inside the frame
  }
  // Narrower still, the label column keeps its width and the plot takes whatever is left, down
  // to a few pixels; with nothing left there is no plot.
  bool small = false;
  for (int width = 140; width >= 10; --width) {
    chart.MoveWindow(0, 0, width, 300);
    chart.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    RECT plot;
    if (!chart.GetAreaRect(&plot, 0)) continue;
    EXPECT_GT(plot.right, plot.left) << width;
    small = small || plot.right - plot.left < 20;
  }
  EXPECT_TRUE(small) << "a plot of a few pixels is still drawn";
  chart.DestroyWindow();
}

// Without bars the plot still shows its horizontal dotted rows, also with the grid off.
// A new size repaints the whole chart (its layout spans the client area); a minimised or empty
// size asks for nothing.
TEST_F(EffectSectorPaneTest, TheEffectChartRepaintsWhollyOnANewSize) {
  CEffectCompareWnd chart;
  ASSERT_TRUE(chart.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), &parent_, 84));
  const struct {
    UINT type;
    int cx, cy;
    bool repaints;
  } cases[] = {{SIZE_RESTORED, 300, 200, true}, {SIZE_MINIMIZED, 300, 200, false}, {SIZE_RESTORED, 0, 200, false}};
  for (const auto& c : cases) {
    ::ValidateRect(chart.GetSafeHwnd(), nullptr);
    chart.SendMessage(WM_SIZE, c.type, MAKELPARAM(c.cx, c.cy));
    CRect update;
    EXPECT_EQ(chart.GetUpdateRect(&update) != FALSE, c.repaints) << c.type << " " << c.cx;
    if (c.repaints) {
      EXPECT_EQ(update, CRect(0, 0, 400, 300));
    }
  }
  chart.DestroyWindow();
}

TEST_F(EffectSectorPaneTest, TheEmptyEffectChartShowsItsRowsWithoutGrid) {
  CEffectCompareWnd chart;
  ASSERT_TRUE(chart.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), &parent_, 83));
  CEffectCompareWnd::Look look;
  look.color = [this](int id) { return host_.scheme.GetColor(id); };
  look.scheme = &host_.scheme;
  look.grid = false;
  chart.SetLook(look);
  std::vector<CEffectCompareWnd::Symbol> symbols(1);
  symbols[0].id = "2330.TW";
  chart.SetSeries(0, 20260101, 20260131, symbols);
  ASSERT_TRUE(chart.Axis().empty());
  CClientDC screen(&chart);
  CDC mem;
  mem.CreateCompatibleDC(&screen);
  CBitmap bmp;
  bmp.CreateCompatibleBitmap(&screen, 400, 300);
  CBitmap* old = mem.SelectObject(&bmp);
  chart.Paint(&mem, RECT{0, 0, 400, 300});
  const COLORREF dot = host_.scheme.GetColor(73);
  ASSERT_NE(dot, host_.scheme.GetColor(41));
  int dots = 0;
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 400; ++x) dots += mem.GetPixel(x, y) == dot;
  EXPECT_GT(dots, 300);
  // The frame runs just outside the plot.
  chart.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  RECT plot;
  ASSERT_TRUE(chart.GetAreaRect(&plot, 0));
  // Inside the plot the rows are dotted a pixel on, a pixel off.
  bool row = false;
  for (int y = plot.top; y < plot.bottom && !row; ++y)
    for (int x = plot.left; x + 1 < plot.right && !row; ++x)
      if (mem.GetPixel(x, y) == dot) {
        EXPECT_EQ(host_.scheme.GetColor(41), mem.GetPixel(x + 1, y)) << x << "," << y;
        EXPECT_EQ(dot, mem.GetPixel(x + 2, y)) << x << "," << y;
        row = true;
      }
  EXPECT_TRUE(row);
  const int mid = (plot.top + plot.bottom) / 2;
  EXPECT_EQ(mem.GetPixel(plot.left - 1, mid), host_.scheme.GetColor(70));
  EXPECT_EQ(mem.GetPixel(plot.right, mid), host_.scheme.GetColor(70));
  mem.SelectObject(old);
  chart.DestroyWindow();
}

// With data, a row of the percent scale gets its dotted line only with the grid on (the 0 % row
// as every other, a pixel on, a pixel off); the grid off leaves the plot's rows bare.
TEST_F(EffectSectorPaneTest, TheEffectChartsScaleRowsAreDottedOnlyWithTheGridOn) {
  const COLORREF dot = host_.scheme.GetColor(73), back = host_.scheme.GetColor(20), axis = host_.scheme.GetColor(74);
  // The test scheme fills the plot in the background colour, over which the dots show in their own.
  ASSERT_NE(dot, back);
  ASSERT_EQ(back, host_.scheme.GetColor(41));
  for (const bool grid : {true, false}) {
    SCOPED_TRACE(grid);
    CEffectCompareWnd chart;
    ASSERT_TRUE(chart.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 500, 300), &parent_, 84));
    CEffectCompareWnd::Look look;
    look.color = [this](int id) { return host_.scheme.GetColor(id); };
    look.scheme = &host_.scheme;
    look.grid = grid;
    chart.SetLook(look);
    std::vector<CEffectCompareWnd::Symbol> symbols(1);
    symbols[0].id = "2330.TW";
    symbols[0].spread = 1;
    for (int d = 0; d < 5; ++d) {
      GoxHistData b{};
      b.nDate = b.nDate2 = 20260105 + d;
      b.nOpen = b.nHigh = b.nLow = b.nClose = 10000 + 300 * d;
      symbols[0].bars.push_back(b);
    }
    chart.SetSeries(0, 20260101, 20260131, symbols);
    chart.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    RECT plot;
    ASSERT_TRUE(chart.GetAreaRect(&plot, 0));
    const int y0 = effect::ValueToY(0, plot.top, plot.bottom - 1, chart.ShownScaleMax(), chart.ShownScaleMin());
    ASSERT_GT(y0, plot.top);
    ASSERT_LT(y0, plot.bottom);
    CClientDC dc(&chart);
    int dots = 0, backs = 0, axes = 0;
    for (int x = plot.left; x < plot.right; ++x) {
      const COLORREF p = dc.GetPixel(x, y0);
      dots += p == dot, backs += p == back, axes += p == axis;
    }
    const int width = static_cast<int>(plot.right - plot.left);
    EXPECT_EQ(0, axes) << "no solid line of its own at 0 %";
    if (grid) {
      EXPECT_GT(dots, width / 3);
      EXPECT_GT(backs, width / 3);
    } else {
      EXPECT_EQ(0, dots);
    }
    chart.DestroyWindow();
  }
}

// A chart lower than a line of digits paints nothing at all, not even its background.
TEST_F(EffectSectorPaneTest, TheEffectChartLowerThanADigitLinePaintsNothing) {
  CEffectCompareWnd chart;
  ASSERT_TRUE(chart.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 100), &parent_, 80));
  CEffectCompareWnd::Look look;
  look.color = [this](int id) { return host_.scheme.GetColor(id); };
  look.scheme = &host_.scheme;
  chart.SetLook(look);
  CClientDC screen(&chart);
  CDC mem;
  mem.CreateCompatibleDC(&screen);
  CBitmap bmp;
  bmp.CreateCompatibleBitmap(&screen, 200, 100);
  CBitmap* old = mem.SelectObject(&bmp);
  const COLORREF kMark = RGB(1, 2, 3);
  ASSERT_NE(kMark, host_.scheme.GetColor(20));
  const struct {
    int height;
    bool painted;
  } kCases[] = {{4, false}, {13, false}, {60, true}};
  for (const auto& c : kCases) {
    mem.FillSolidRect(0, 0, 200, 100, kMark);
    chart.Paint(&mem, RECT{0, 0, 200, c.height});
    EXPECT_EQ(mem.GetPixel(1, 1) != kMark, c.painted) << c.height;
  }
  mem.SelectObject(old);
  chart.DestroyWindow();
}

// A flat range is widened by the main symbol's price step; without a valid main quote the chart
// keeps no value scale.
TEST_F(EffectSectorPaneTest, TheEffectChartsFlatRangeTakesTheMainSymbolsPriceStep) {
  CEffectCompareWnd chart;
  ASSERT_TRUE(chart.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 700, 300), &parent_, 79));
  CEffectCompareWnd::Look look;
  look.color = [this](int id) { return host_.scheme.GetColor(id); };
  look.scheme = &host_.scheme;
  chart.SetLook(look);
  const struct {
    int spread;
    bool valid;
    double max, min;
  } cases[] = {{1, true, 2, -2}, {50, true, 51, -51}, {50, false, 0, 0}};
  for (const auto& c : cases) {
    std::vector<CEffectCompareWnd::Symbol> symbols(1);
    symbols[0].id = "2330.TW";
    symbols[0].spread = c.spread;
    symbols[0].quoteValid = c.valid;
    for (int d = 0; d < 5; ++d) {
      GoxHistData b{};
      b.nDate = b.nDate2 = 20260105 + d;
      b.nOpen = b.nHigh = b.nLow = b.nClose = 10000;
      symbols[0].bars.push_back(b);
    }
    chart.SetSeries(0, 20260101, 20260131, symbols);
    chart.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_DOUBLE_EQ(chart.ShownScaleMax(), c.max) << c.spread << " " << c.valid;
    EXPECT_DOUBLE_EQ(chart.ShownScaleMin(), c.min) << c.spread << " " << c.valid;
  }
  chart.DestroyWindow();
}

// The comparison chart as the inspector's surface: a point maps to the period whose drawn point
// is nearest (points off the plot are kept on it), value steps stay inside the
// scale, a period whose closes are missing steps to the closes carried from before, and the inspector's
// lines of a period where the compare symbol has no bar give it price 0, no period change and its
// latest earlier cumulative change.
TEST_F(EffectSectorPaneTest, TheEffectChartMapsPeriodsStepsValuesAndComposesInspectorLines) {
  CEffectCompareWnd chart;
  ASSERT_TRUE(chart.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 700, 300), &parent_, 78));
  CEffectCompareWnd::Look look;
  look.color = [this](int id) { return host_.scheme.GetColor(id); };
  look.scheme = &host_.scheme;
  chart.SetLook(look);
  std::vector<CEffectCompareWnd::Symbol> symbols(2);
  symbols[0].id = "2330.TW";
  symbols[1].id = "2317.TW";
  // Closes in hundredths; 0 is no price. The compare symbol has no bar on the 7th; on the 8th
  // neither symbol has a price.
  const int kDays[] = {20260105, 20260106, 20260107, 20260108, 20260109, 20260112};
  const int kCloses[2][6] = {{10000, 11000, 12000, 0, 13000, 14000}, {5000, 5500, -1, 0, 6000, 6500}};
  for (size_t s = 0; s < 2; ++s)
    for (int d = 0; d < 6; ++d) {
      if (kCloses[s][d] < 0) continue;
      GoxHistData b{};
      b.nDate = b.nDate2 = kDays[d];
      b.nOpen = b.nHigh = b.nLow = b.nClose = kCloses[s][d];
      symbols[s].bars.push_back(b);
    }
  chart.SetSeries(0, 20260105, 20260131, symbols);
  chart.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  ASSERT_EQ(chart.Axis().size(), 6u);
  EXPECT_EQ(chart.GetPaneKindMask(), 0x1001);
  RECT plot;
  ASSERT_TRUE(chart.GetAreaRect(&plot, 0));
  const int slot = (plot.right - plot.left) / 6;
  const int mid = (plot.top + plot.bottom) / 2;
  // Points to periods: the period whose point (in the middle of its slot) is nearest, the next
  // one right of the middle between two points; off the plot's sides the first and the last.
  const struct {
    int x, index;
  } kPoints[] = {{plot.left - 30, 0},           {plot.left + slot / 4, 0},     {plot.left + slot * 3 / 4, 0},
                 {plot.left + slot + 2, 1},     {plot.left + slot * 7 / 4, 1}, {plot.left + slot * 9 / 4, 2},
                 {plot.right - 2, 5},           {plot.right + 40, 5}};
  for (const auto& p : kPoints) {
    CToolChartPos pos;
    const POINT pt = {p.x, mid};
    ASSERT_TRUE(chart.PointToAnchor(0, &pt, &pos)) << p.x;
    EXPECT_EQ(pos.nBar, p.index) << p.x;
    EXPECT_EQ(pos.nDate, kDays[p.index]) << p.x;
  }
  const double max = chart.ShownScaleMax(), min = chart.ShownScaleMin();
  ASSERT_GT(max, min);
  {
    // Above and below the plot the value is that of its first and last row.
    CToolChartPos above, top, below, bottom;
    const POINT pts[] = {{plot.left + 5, plot.top - 50}, {plot.left + 5, plot.top + 1},
                         {plot.left + 5, plot.bottom + 50}, {plot.left + 5, plot.bottom - 1}};
    chart.PointToAnchor(0, &pts[0], &above), chart.PointToAnchor(0, &pts[1], &top);
    chart.PointToAnchor(0, &pts[2], &below), chart.PointToAnchor(0, &pts[3], &bottom);
    EXPECT_EQ(above.dValue, top.dValue);
    EXPECT_EQ(below.dValue, bottom.dValue);
    EXPECT_LE(top.dValue, max);
    EXPECT_GE(bottom.dValue, min);
  }
  // Value steps: a fiftieth of the scale each, stopping at the top and a tenth of a step above
  // the bottom.
  CToolChartPos at;
  const POINT p1 = {plot.left + 5, mid};
  ASSERT_TRUE(chart.PointToAnchor(0, &p1, &at));
  const double step = (max - min) * 0.02;
  const struct {
    int steps;
    double value;
  } kSteps[] = {{1, at.dValue - step}, {-2, at.dValue + 2 * step}, {-1000, max}, {1000, min + step * 0.1}};
  for (const auto& c : kSteps) {
    CToolChartPos out;
    ASSERT_TRUE(chart.StepAnchor(0, &at, &out, 0, c.steps));
    EXPECT_NEAR(out.dValue, c.value, 1e-9) << c.steps;
    EXPECT_EQ(out.nBar, 0);
  }
  // Period steps: the cumulative change of the first symbol with a bar, or nothing at all.
  {
    CToolChartPos out;
    ASSERT_TRUE(chart.StepAnchor(0, &at, &out, 2, 0));
    EXPECT_EQ(out.nDate, 20260107);
    EXPECT_NEAR(out.dValue, 20.0, 1e-9);
    EXPECT_EQ(out.anBarValue[3], 12000);
    EXPECT_EQ(out.nPrevClose, 11000);
    // The 8th's missing close is the 7th's, as the line shows it.
    ASSERT_TRUE(chart.StepAnchor(0, &at, &out, 3, 0));
    EXPECT_EQ(out.nDate, 20260108);
    EXPECT_NEAR(out.dValue, 20.0, 1e-9);
    EXPECT_EQ(out.anBarValue[3], 12000);
    EXPECT_EQ(out.nPrevClose, 12000);
    ASSERT_TRUE(chart.StepAnchor(0, &at, &out, 99, 0));
    EXPECT_EQ(out.nBar, 5) << "kept on the axis";
  }
  // The inspector on the 7th: the period, then name, close, period change and cumulative change
  // of each symbol.
  CToolChartPos seventh;
  BOOL inRange = FALSE;
  ASSERT_TRUE(chart.ResolveAnchor(0, 0, 20260107, 0, 5.0, &seventh, &inRange));
  EXPECT_TRUE(inRange);
  EXPECT_EQ(seventh.nBar, 2);
  EXPECT_TRUE(chart.HasBarAt(&seventh));
  std::vector<CToolInspectLine> lines;
  ASSERT_EQ(chart.GetInspectorText(0, &seventh, &lines), 9);
  auto text = [](UINT id) {
    CString s;
    s.LoadString(id);
    return s;
  };
  const char* kWant[9][2] = {{"39003", "2026/01/07"}, {"39016", "2330.TW"}, {"41054", "120.00"},
                             {"41065", "9.09%"},      {"40571", "20.00%"},  {"39016", "2317.TW"},
                             {"41054", "0.00"},       {"41065", nullptr},   {"40571", "10.00%"}};
  for (size_t i = 0; i < 9; ++i) {
    EXPECT_EQ(lines[i].label, text(static_cast<UINT>(std::atoi(kWant[i][0])))) << i;
    EXPECT_EQ(lines[i].value, kWant[i][1] ? CString(kWant[i][1]) : text(41169)) << i;
  }
  EXPECT_EQ(lines[5].color, CEffectCompareWnd::LineColor(1));
  CToolChartPos none;
  EXPECT_FALSE(chart.ResolveAnchor(0, 0, -1, 0, 0, &none, &inRange));
  EXPECT_FALSE(inRange);
  // The labels stand at the period under the plot and at the value in the label column.
  CEffectModeData settings;
  CFontRef* font = settings.GetSmallerFont(1);
  ASSERT_NE(font, nullptr);
  {
    look.digitFont = font;
    chart.SetLook(look);
    chart.ShowAxisLabels(0, &seventh, TRUE);
    ASSERT_NE(chart.AxisLabel(0), nullptr);
    CString date, value;
    chart.AxisLabel(0)->GetWindowText(date);
    chart.AxisLabel(1)->GetWindowText(value);
    EXPECT_EQ(date, CString("2026/01/07"));
    EXPECT_EQ(value, CString("5.0"));
    EXPECT_TRUE(chart.AxisLabel(0)->IsWindowVisible());
    chart.ShowAxisLabels(0, &seventh, FALSE);
    EXPECT_FALSE(chart.AxisLabel(1)->IsWindowVisible());
  }
  chart.DestroyWindow();
}

}  // namespace

namespace {

// Members that do not all fit get the grid's own scroll bar and page button: the bar scrolls
// the rows, the button turns pages by themselves (the last page aligned to the end once, then the
// first again) and keeps the state in the settings.
TEST_F(EffectSectorPaneTest, TheSectorsIndexWindowsListWhatRelatesToTheMember) {
  ASSERT_NO_FATAL_FAILURE(OpenPage({9, 2}));
  auto* sector = dynamic_cast<CSectorPaneWnd*>(Pane(0));
  ASSERT_TRUE(sector);
  // The sub-group that holds 2330.TW, with the index windows and the scatter chart.
  std::string sub;
  for (const auto& [key, members] : sector->Catalogue().membersOf)
    if (std::find(members.begin(), members.end(), "2330.TW") != members.end()) sub = key;
  ASSERT_FALSE(sub.empty());
  AcceptWith<CSectorModeData>([sub](CSectorModeData& d) {
    d.SetGroupIdx(CString(sub.substr(0, sub.find(',')).c_str()));
    d.SetGroupSubIdx(CString(sub.c_str()));
    d.SetShowIdxInfo(1);
    d.SetShowScatter(1);
  });
  sector->SendMessage(WM_COMMAND, kCmdPaneSettings, 0);
  sector->BuildMemberList();
  Play(30);
  CSectorIdxInfoWnd& related = sector->RelatedList();
  CSectorIdxInfoWnd& second = sector->SecondList();
  ASSERT_TRUE(related.IsWindowVisible() && second.IsWindowVisible() && sector->DynamicChart().IsWindowVisible());
  {
    // One above the other at the right, the divider between them, the scatter chart under them.
    CRect a, b, c;
    related.GetWindowRect(&a);
    second.GetWindowRect(&b);
    sector->DynamicChart().GetWindowRect(&c);
    EXPECT_LT(a.bottom, b.top);
    EXPECT_LT(b.bottom, c.top);
    EXPECT_EQ(a.left, b.left);
    // Each with its tab strip at its bottom.
    CRect t;
    second.Tabs().GetWindowRect(&t);
    EXPECT_TRUE(second.Tabs().IsWindowVisible() && related.Tabs().IsWindowVisible());
    EXPECT_EQ(t.bottom, b.bottom);
  }
  const auto at = std::find(sector->Members().begin(), sector->Members().end(), "2330.TW");
  const int row = static_cast<int>(at - sector->Members().begin());
  const int pos = static_cast<int>(std::find(sector->Order().begin(), sector->Order().end(), row) - sector->Order().begin());
  sector->OnMemberClicked(pos, FALSE);
  const auto joined = [](const std::vector<std::string>& v) {
    std::string t;
    for (const std::string& s : v) t += (t.empty() ? "" : ",") + s;
    return t;
  };
  // The related list: the funds holding the member, then the warrants and the future on it.
  const std::string funds = joined(related.Symbols());
  EXPECT_EQ(0u, funds.find("0050.TW,")) << funds;
  EXPECT_NE(std::string::npos, funds.find("03001P.TW,03002P.TW,03003P.TW,CDF*1.TF")) << funds;
  // The second list (quote columns): what relates to the related list's choice, the fund's basket.
  EXPECT_EQ("0050.TW", std::string(related.SelectedSymbol().GetString()));
  EXPECT_EQ(50u, second.Symbols().size());
  // Its rows are a grid (child 8889) of the set's columns with the widths the window fitted.
  ASSERT_TRUE(second.Grid().GetSafeHwnd());
  EXPECT_EQ(second.Grid().GetDlgCtrlID(), static_cast<int>(CSectorIdxInfoGrid::kId));
  ASSERT_EQ(second.Grid().GetColumnCount(), static_cast<int>(second.ColumnFields().size()));
  for (int c = 0; c < second.Grid().GetColumnCount(); ++c) {
    CGridColumn info;
    ASSERT_TRUE(second.Grid().GetColumnInfo(c, &info));
    if (second.ColumnWidths()[static_cast<size_t>(c)] > 0) {
      EXPECT_EQ(info.width, second.ColumnWidths()[static_cast<size_t>(c)]) << c;
    }
  }
  // More rows than room: the scroll bar at the right.
  CWnd* bar = second.GetDlgItem(CSectorIdxInfoWnd::kIdScrollBar);
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->IsWindowVisible());
  EXPECT_NE(std::string::npos, joined(second.Symbols()).find("2330.TW"));
  // A warrant chosen: the second list lists its underlying and the other derivatives.
  const auto warrant = std::find(related.Symbols().begin(), related.Symbols().end(), "03002P.TW");
  ASSERT_NE(warrant, related.Symbols().end());
  const int wrow = static_cast<int>(std::find(related.Order().begin(), related.Order().end(),
                                              static_cast<int>(warrant - related.Symbols().begin())) -
                                    related.Order().begin());
  related.ChooseRow(wrow, true, FALSE);
  EXPECT_EQ("2330.TW,03001P.TW,03003P.TW,CDF*1.TF", joined(second.Symbols()));
  EXPECT_EQ("03002P.TW", std::string(sector->GetSectorSettings()->GetActiveSymbolID(1).GetString()));
  // A click on a row's other cells only selects it; on its name it becomes the active symbol.
  {
    const std::vector<int> cols = second.ColumnWidths();
    ASSERT_GT(cols.size(), 1u);
    const int rowY = second.Grid().GetHeaderHeight() + second.Grid().GetRowHeight() * 2 + 2;
    const CString active = sector->GetSectorSettings()->GetActiveSymbolID(2);
    second.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(cols[0] + cols[1] / 2, rowY));
    second.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(cols[0] + cols[1] / 2, rowY));
    EXPECT_EQ(second.TopRow() + 2, second.SelectedRow());
    EXPECT_EQ(active, sector->GetSectorSettings()->GetActiveSymbolID(2));
    second.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(cols[0] / 2, rowY));
    second.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(cols[0] / 2, rowY));
    EXPECT_EQ(second.SelectedSymbol(), sector->GetSectorSettings()->GetActiveSymbolID(2));
    EXPECT_NE(active, sector->GetSectorSettings()->GetActiveSymbolID(2));
    second.ChooseRow(0, true, FALSE);
  }
  // The keys: Backspace on the first of three tabs goes to the third (CSTabType 3), Space back.
  EXPECT_EQ(1, second.ColumnSet());
  second.SendMessage(WM_KEYDOWN, VK_BACK, 0);
  EXPECT_EQ(3, second.ColumnSet());
  EXPECT_EQ(3, sector->GetSectorSettings()->GetCSTabType());
  EXPECT_EQ(2, second.Tabs().GetCurSel());
  second.SendMessage(WM_KEYDOWN, VK_SPACE, 0);
  EXPECT_EQ(1, second.ColumnSet());
  // Down moves the choice; a header click sorts descending, again ascending, again unsorted.
  second.SendMessage(WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(1, second.SelectedRow());
  EXPECT_EQ("03001P.TW", std::string(sector->GetSectorSettings()->GetActiveSymbolID(2).GetString()));
  // A header cell held down is pressed and sorts when the button comes up over it; let go over
  // another cell, it does not sort.
  const std::vector<int> widths = second.ColumnWidths();
  ASSERT_GT(widths.size(), 2u);
  ASSERT_GT(widths[1], 0);
  const int hx = widths[0] + widths[1] / 2;
  EXPECT_EQ(0, second.SortState());
  second.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(hx, 2));
  EXPECT_EQ(1, second.PressedHeader());
  second.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(widths[0] / 2, 2));
  EXPECT_EQ(-1, second.PressedHeader());
  EXPECT_EQ(0, second.SortState());
  second.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(hx, 2));
  second.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(hx, 2));
  EXPECT_EQ(second.ColumnFields()[1], second.SortField());
  EXPECT_EQ(1, second.SortState());
  second.SortByColumn(6);  // total volume
  EXPECT_EQ(SF_TOTALVOL, second.SortField());
  EXPECT_EQ("03001P.TW", std::string(second.SelectedSymbol().GetString()));
  {
    CStockkeyPoolMgr pool(0);
    long before = LONG_MAX;
    for (int s : second.Order()) {
      CStockKey* key = pool.AddPoolStockKey(second.Symbols()[static_cast<size_t>(s)].c_str());
      ASSERT_NE(key, nullptr);
      key->UpdateQuote();
      const long v = key->GetField(SF_TOTALVOL);
      if (v == sector::kNoField) continue;
      EXPECT_LE(v, before);
      before = v;
    }
  }
  second.SortByColumn(6);
  EXPECT_EQ(2, second.SortState());
  second.SortByColumn(6);
  EXPECT_EQ(0, second.SortState());
  // The related list's share columns: a warrant's share of its underlying's volume.
  related.SendMessage(WM_KEYDOWN, VK_SPACE, 0);
  EXPECT_EQ(1, related.ColumnSet());
  EXPECT_EQ(1, sector->GetSectorSettings()->GetFITabType());
  Play(60);
  const int w = static_cast<int>(warrant - related.Symbols().begin());
  int color = 0;
  const CString share = related.CellText(w, sector::kFieldShare, &color);
  EXPECT_NE("--", std::string(share.GetString()));
  const CString fund = related.CellText(0, sector::kFieldShare, &color);
  EXPECT_EQ("--", std::string(fund.GetString()));  // no base stock
  PaintedPixels(sector, host_.scheme.GetColor(20), true);
  KeepShot("modepanes-sector-index");
  // The divider between the index windows drags; the page keeps it.
  CRect client;
  sector->GetClientRect(&client);
  const CRect h1 = sector->IndexDivider();
  ASSERT_FALSE(h1.IsRectEmpty());
  const int x = (h1.left + h1.right) / 2, y = h1.top + 1;
  sector->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
  sector->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, y + 20));
  sector->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(x, y + 20));
  EXPECT_EQ(y + 20, sector->IndexDivider().top + 1);
  const std::string rate = sector->GetSectorSettings()->GetSeparateRate().GetString();
  EXPECT_EQ(3, static_cast<int>(std::count(rate.begin(), rate.end(), ','))) << rate;
  // A bubble clicked in the scatter chart (the member's set, as the related list lists it)
  // becomes the related list's active symbol, and the second list follows it.
  CSectorDynamicWnd& dyn = sector->DynamicChart();
  {
    // Room for the chart under the index windows.
    CRect pane;
    sector->GetWindowRect(&pane);
    sector->GetParent()->ScreenToClient(&pane);
    sector->MoveWindow(pane.left, pane.top, std::max(pane.Width(), 800), 900, TRUE);
  }
  PaintedPixels(sector, host_.scheme.GetColor(20), true);
  CPoint hit;
  std::string picked;
  for (const sector::BubbleItem& it : dyn.Bubbles().Items()) {
    if (it.volume == 0) continue;
    const CPoint p(dyn.ValueToX(it.x), dyn.ValueToY(it.y));
    const std::string id = dyn.BubbleAt(p);
    if (id.empty() || id == related.SelectedSymbol().GetString()) continue;
    if (std::find(related.Symbols().begin(), related.Symbols().end(), id) == related.Symbols().end()) continue;
    hit = p, picked = id;
    break;
  }
  ASSERT_FALSE(picked.empty());
  dyn.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(hit.x, hit.y));
  EXPECT_EQ(picked, dyn.SelectedSymbol());
  EXPECT_EQ(picked, std::string(related.SelectedSymbol().GetString()));
  EXPECT_EQ(picked, std::string(sector->GetSectorSettings()->GetActiveSymbolID(1).GetString()));
  // The child the user last pressed takes the keys: the scatter chart, then the first index
  // window; a press elsewhere gives them back to the pane, whose Space steps the chart kind.
  auto press = [&](CWnd& w) {
    CRect r;
    w.GetWindowRect(&r);
    MSG m{};
    m.hwnd = w.m_hWnd;
    m.message = WM_LBUTTONDOWN;
    m.pt = r.CenterPoint();
    sector->PreTranslateMessage(&m);
  };
  const int type = sector->GetSectorSettings()->GetType();
  press(dyn);
  EXPECT_EQ(3, sector->GetPressedChild());
  sector->SendMessage(WM_KEYDOWN, VK_SPACE, 0);
  EXPECT_EQ(type, sector->GetSectorSettings()->GetType()) << "the scatter chart took the key";
  press(related);
  EXPECT_EQ(1, sector->GetPressedChild());
  press(sector->MemberGrid());
  EXPECT_EQ(0, sector->GetPressedChild());
  sector->SendMessage(WM_KEYDOWN, VK_SPACE, 0);
  EXPECT_EQ(type % 3 + 1, sector->GetSectorSettings()->GetType());
  // The wheel over the pane pages the member grid.
  ASSERT_TRUE(sector->MemberGrid().IsScrollBarShown());
  sector->MemberGrid().SetTopRow(0);
  sector->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
  EXPECT_GT(sector->MemberGrid().TopRow(), 0);
}

TEST_F(EffectSectorPaneTest, TheScatterChartsViewsTakeTurnsOnlyWithTheStripsRotationOn) {
  ASSERT_NO_FATAL_FAILURE(OpenPage({9, 16, 7, 9}));
  auto* sector = dynamic_cast<CSectorPaneWnd*>(Pane(0));
  ASSERT_TRUE(sector);
  CSectorDynamicWnd& dyn = sector->DynamicChart();
  ASSERT_TRUE(dyn.GetSafeHwnd());
  constexpr UINT_PTR kRotate = 1001;
  // Rotation off: the turn leaves the view where it is.
  dyn.Tabs().SetTabRotate(FALSE);
  dyn.Tabs().SetCurSel(1);
  dyn.SendMessage(WM_TIMER, kRotate, 0);
  EXPECT_EQ(1, dyn.Tabs().GetCurSel());
  // The strip's rotation button (its child 4) turns the rotation on.
  CWnd* button = dyn.Tabs().GetDlgItem(4);
  ASSERT_NE(button, nullptr);
  dyn.Tabs().RecalcLayout();
  EXPECT_NE(0u, button->GetStyle() & WS_VISIBLE);
  dyn.Tabs().SendMessage(WM_COMMAND, MAKEWPARAM(4, BN_CLICKED), reinterpret_cast<LPARAM>(button->m_hWnd));
  EXPECT_TRUE(dyn.Tabs().GetTabRotate());
  // Rotation on: the next view, after the last the first, and the settings follow; the page
  // stays unmodified.
  host_page_.modified = -1;
  struct Turn { int from, to; };
  for (const Turn& t : {Turn{1, 2}, Turn{3, 0}}) {
    dyn.Tabs().SetCurSel(t.from);
    dyn.SendMessage(WM_TIMER, kRotate, 0);
    EXPECT_EQ(t.to, dyn.Tabs().GetCurSel()) << t.from;
    EXPECT_EQ(t.to, sector->GetSectorSettings()->GetDynamic()) << t.from;
  }
  EXPECT_EQ(-1, host_page_.modified);
}

TEST_F(EffectSectorPaneTest, TheScatterChartDrawsMembersTwiceAsLargeAsGroupsAndKeepsThemInThePlot) {
  ASSERT_NO_FATAL_FAILURE(OpenPage({9, 16, 7, 9}));
  auto* sector = dynamic_cast<CSectorPaneWnd*>(Pane(0));
  ASSERT_TRUE(sector);
  AcceptWith<CSectorModeData>([](CSectorModeData& d) { d.SetShowScatter(1); });
  sector->SendMessage(WM_COMMAND, kCmdPaneSettings, 0);
  CRect pane;
  sector->GetWindowRect(&pane);
  sector->GetParent()->ScreenToClient(&pane);
  sector->MoveWindow(pane.left, pane.top, std::max(pane.Width(), 800), 900, TRUE);
  CSectorDynamicWnd& dyn = sector->DynamicChart();
  struct View { int view, factor; };
  for (const View& v : {View{0, 2}, View{2, 1}}) {
    dyn.SelectView(v.view);
    PaintedPixels(sector, host_.scheme.GetColor(20), true);
    const CRect plot(dyn.Plot());
    int drawn = 0;
    for (const sector::BubbleItem& it : dyn.Bubbles().Items()) {
      const CRect r(dyn.BubbleRect(it.id));
      if (r.IsRectEmpty()) continue;
      ++drawn;
      const int radius = v.factor * sector::BubbleRadius(plot.Width(), plot.Height(), it.volume, dyn.Bubbles().Total());
      if (v.factor == 1) {
        EXPECT_EQ(2 * radius, r.Width()) << v.view << " " << it.id;
      } else {
        EXPECT_LE(r.Width(), 2 * radius) << it.id;
        EXPECT_TRUE(plot.PtInRect(r.TopLeft()) && r.right <= plot.right && r.bottom <= plot.bottom) << it.id;
        if (r.Width() < 2 * radius) continue;
        EXPECT_EQ(2 * radius, r.Width()) << it.id;
      }
    }
    EXPECT_GT(drawn, 0) << v.view;
  }
  // The status line of a bubble: its name, id, the view's share label and value, the change.
  const sector::BubbleItem& first = dyn.Bubbles().Items().front();
  CString share, change, want;
  share.LoadString(40314);
  change.LoadString(62696);
  want.Format("%s %s %s:%.2f%%  %s:%.2f%%", first.name.c_str(), first.id.c_str(), share.GetString(), first.x,
              change.GetString(), first.y);
  EXPECT_EQ(std::string(want.GetString()), std::string(dyn.StatusText(first.id).GetString()));
  EXPECT_TRUE(dyn.StatusText("").IsEmpty());
  // Quotes starting over drop the picture until the next paint computes it again.
  const std::string firstId = first.id;
  EXPECT_TRUE(dyn.OnDataNotify(3, reinterpret_cast<LPARAM>("")));
  EXPECT_TRUE(dyn.Bubbles().Items().empty());
  EXPECT_TRUE(CRect(dyn.BubbleRect(firstId)).IsRectEmpty());
  PaintedPixels(sector, host_.scheme.GetColor(20), true);
  EXPECT_FALSE(dyn.Bubbles().Items().empty());
}

TEST_F(EffectSectorPaneTest, TheSectorBarChartsShareMeasuresAreTheListsRatioColumns) {
  ASSERT_NO_FATAL_FAILURE(OpenPage({9, 2}));
  Play(30);
  auto* sector = dynamic_cast<CSectorPaneWnd*>(Pane(0));
  ASSERT_TRUE(sector && sector->GetMemberCount() > 1);
  CSectorModeData* md = sector->GetSectorSettings();
  CSectorBarChartWnd& chart = sector->BarChart();
  CSectorMemberGrid& grid = sector->MemberGrid();
  grid.RefreshRefRatios();
  grid.RefreshAll(TRUE);
  // Type 2 the share of the market's volume (the ratio column) on a scale of 0 to 100, type 3
  // its difference against the ten-day average (the difference column).
  struct Measure { int type, column; };
  for (const Measure& m : {Measure{2, 0}, Measure{3, 2}}) {
    md->SetType(m.type);
    chart.Recalc();
    int shown = 0;
    for (int i = 0; i < sector->GetMemberCount() && i < CSectorBarChartWnd::kMaxMembers; ++i) {
      const double want = grid.GetValue(m.column, i);
      EXPECT_NEAR(chart.Value(i), want == sector::kNoRatio ? 0.0 : want, 1e-9) << m.type << " " << i;
      shown += chart.Value(i) != 0;
    }
    EXPECT_GT(shown, 0) << m.type;
  }
}

TEST_F(EffectSectorPaneTest, TheSectorBarChartTakesClicksOnTheMiddleOfABarAndTipsWithTheMeasuresLabel) {
  ASSERT_NO_FATAL_FAILURE(OpenPage({9, 2}));
  Play(30);
  auto* sector = dynamic_cast<CSectorPaneWnd*>(Pane(0));
  ASSERT_TRUE(sector && sector->GetMemberCount() > 1);
  CSectorBarChartWnd& chart = sector->BarChart();
  PaintedPixels(sector, host_.scheme.GetColor(20), true);
  CRect slot;
  chart.GetSlotRect(1, &slot);
  ASSERT_GT(slot.Width(), 8);
  struct Hit { int x; int member; };
  const int y = slot.top + 2;
  for (const Hit& h : {Hit{slot.left, -1}, Hit{slot.left + slot.Width() / 4 - 1, -1}, Hit{slot.CenterPoint().x, 1},
                       Hit{slot.right - slot.Width() / 4 + 1, -1}})
    EXPECT_EQ(h.member, chart.MemberAt(CPoint(h.x, y), nullptr)) << h.x;
  RECT outside;
  chart.GetSlotRect(sector->GetMemberCount(), &outside);
  EXPECT_TRUE(CRect(outside).IsRectEmpty());
  // The tip: the first label and the name, then the measure's label and the value.
  CString first, name, label, colon(Utf8ToAcp("：").c_str()), want;
  first.LoadString(40302);
  label.LoadString(40306);
  sector->GetMemberStockKey(1)->GetName(name);
  sector->GetSectorSettings()->SetType(1);
  chart.Recalc();
  want.Format("%s %s %s \r\n%s     %s %.2f%%", first.GetString(), colon.GetString(), name.GetString(), label.GetString(),
              colon.GetString(), chart.Value(1));
  EXPECT_EQ(std::string(want.GetString()), std::string(chart.TipText(1).GetString()));
}

TEST_F(EffectSectorPaneTest, TheSectorMemberGridScrollsAndPagesItsRows) {
  ASSERT_NO_FATAL_FAILURE(OpenPage({9, 16, 7, 9}));
  auto* sector = dynamic_cast<CSectorPaneWnd*>(Pane(0));
  ASSERT_TRUE(sector);
  CSectorMemberGrid& grid = sector->MemberGrid();
  ASSERT_TRUE(grid.GetSafeHwnd());
  // A sub-group of more than four members.
  for (int i = 0; i < 40 && sector->Members().size() <= 4; ++i) sector->StepSubGroup(1);
  // Few rows of room: the sector's members do not all fit.
  CRect rc;
  grid.GetWindowRect(&rc);
  sector->ScreenToClient(&rc);
  grid.MoveWindow(rc.left, rc.top, rc.Width(), grid.RowHeight() * 4 + 4, TRUE);
  grid.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  const int n = static_cast<int>(sector->Members().size());
  ASSERT_GT(n, 4);
  ASSERT_TRUE(grid.NeedsScrollBar()) << sector->GetMemberCount();
  EXPECT_TRUE(grid.IsScrollBarShown());
  CWnd* bar = grid.GetDlgItem(CSectorMemberGrid::kIdScrollBar);
  CWnd* button = grid.GetDlgItem(CSectorMemberGrid::kIdPageButton);
  ASSERT_TRUE(bar && button);
  EXPECT_TRUE(bar->IsWindowVisible());
  EXPECT_TRUE(button->IsWindowVisible());
  grid.SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(grid.TopRow(), 1);
  grid.SendMessage(WM_VSCROLL, SB_BOTTOM, 0);
  const int last = grid.TopRow();
  EXPECT_GT(last, 1);
  grid.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 0), 0);
  EXPECT_EQ(grid.TopRow(), 0);
  // The button turns the pages; its state is the settings' CycleMode.
  auto* md = sector->GetSectorSettings();
  ASSERT_NE(md, nullptr);
  md->SetCycleMode(0);
  grid.ApplyAutoPageSettings();
  grid.SendMessage(WM_COMMAND, MAKEWPARAM(CSectorMemberGrid::kIdPageButton, BN_CLICKED), reinterpret_cast<LPARAM>(button->m_hWnd));
  EXPECT_TRUE(grid.IsAutoPage());
  EXPECT_EQ(md->GetCycleMode(), 1);
  std::vector<int> tops;
  for (int i = 0; i < 8 && (tops.empty() || tops.back() != 0 || tops.size() == 1); ++i) {
    grid.PageOnce();
    tops.push_back(grid.TopRow());
  }
  ASSERT_GE(tops.size(), 2u);
  EXPECT_EQ(tops.back(), 0) << "back to the first page";
  EXPECT_EQ(tops[tops.size() - 2], last) << "the last page ends with the last row";
  grid.SendMessage(WM_COMMAND, MAKEWPARAM(CSectorMemberGrid::kIdPageButton, BN_CLICKED), reinterpret_cast<LPARAM>(button->m_hWnd));
  EXPECT_FALSE(grid.IsAutoPage());
  EXPECT_EQ(md->GetCycleMode(), 0);
  grid.PageOnce();
  EXPECT_EQ(grid.TopRow(), 0);
  // Page Down and Page Up move the selection a page and show it at the top (the last page ending
  // with the last row); Scroll Lock turns the pages on and off like the button.
  const int page = (n - last);
  sector->OnMemberClicked(0, FALSE);
  const struct {
    UINT key;
    int selected, top;
  } keys[] = {{VK_NEXT, page, std::min(page, last)}, {VK_NEXT, std::min(2 * page, n - 1), last},
              {VK_PRIOR, std::min(2 * page, n - 1) - page, std::min(std::min(2 * page, n - 1) - page, last)},
              {VK_PRIOR, 0, 0}, {VK_PRIOR, 0, 0}};
  for (const auto& k : keys) {
    sector->SendMessage(WM_KEYDOWN, k.key, 0);
    EXPECT_EQ(sector->SelectedMember(), k.selected) << k.key;
    EXPECT_EQ(grid.TopRow(), k.top) << k.key;
  }
  sector->SendMessage(WM_KEYDOWN, VK_SCROLL, 0);
  EXPECT_TRUE(grid.IsAutoPage());
  EXPECT_EQ(md->GetCycleMode(), 1);
  sector->SendMessage(WM_KEYDOWN, VK_SCROLL, 0);
  EXPECT_FALSE(grid.IsAutoPage());
  KeepShot("sector-scroll");
}

}  // namespace

namespace {

// The effect pane's info strip: a main symbol under a trading mark (1440.TW is under attention)
// shows its badge before the name, and the symbol-alert mark follows the name; another main
// symbol takes the mark along and has no badge.
TEST_F(EffectSectorPaneTest, TheEffectStripShowsTheMainSymbolsBadgeAndAlertMark) {
  alertmarktest::AlertList alerts;
  EffectAlertBar bar;
  SetQuoteAlertBarSource(&bar);
  ASSERT_TRUE(InitKelvoSymbolAlertMgr(&alerts, nullptr));
  struct Cleanup {
    ~Cleanup() {
      FiniKelvoSymbolAlertMgr();
      SetQuoteAlertBarSource(nullptr);
    }
  } cleanup;
  ASSERT_NO_FATAL_FAILURE(OpenPage({16, 16, 16, 16}));
  auto* effect = dynamic_cast<CEffectPaneWnd*>(Pane(0));
  ASSERT_TRUE(effect);
  effect->GetEffectSettings()->m_nDrawTitle = 1;
  ASSERT_TRUE(effect->SetMainSymbol("1440.TW"));
  Play(2);
  effect->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  const RECT badge = effect->BadgeRect(), name = effect->NameRect();
  ASSERT_LT(badge.left, badge.right);
  EXPECT_EQ(badge.right - badge.left, badge.bottom - badge.top) << "a square";
  // s is the text font's wide-character height: the badge is s + 1 wide and the name starts
  // s + 4 after it; the name's area reaches the digits' gap past its text; the mark, s - 1 wide,
  // starts (s - 1) / 3 after the text.
  const int s = badge.right - badge.left - 1;
  EXPECT_EQ(name.left, badge.left + s + 4);
  int gap = 0;
  {
    CClientDC dc(effect);
    CFontSelector fs(&dc, effect->GetEffectSettings()->GetLargerFont(1)->GetFont());
    gap = static_cast<int>(dc.GetTextExtent("9").cx);
  }
  EXPECT_EQ(effect->AlertMark().strSymbol, CString("1440.TW"));
  const RECT mark = effect->AlertMark().rect;
  EXPECT_EQ(mark.left, name.right - gap + (s - 1) / 3);
  EXPECT_EQ(mark.right - mark.left, s - 1);
  EXPECT_EQ(mark.bottom - mark.top, s - 1);
  KeepShot("effect-strip");
  ASSERT_TRUE(effect->SetMainSymbol("2330.TW"));
  effect->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  EXPECT_EQ(effect->BadgeRect().right, effect->BadgeRect().left);
  EXPECT_EQ(effect->AlertMark().strSymbol, CString("2330.TW"));
  // The frame's second full-screen mode withdraws the mark; back from it the mark returns.
  struct FullScreen : IPaintHost {
    explicit FullScreen(IPaintHost* host) : base(host) {}
    IPaintHost* base;
    CColorScheme* GetColorScheme(CWnd* w) override { return base->GetColorScheme(w); }
    CFrameWnd* FindOwnerFrame(CWnd* w) override { return base->FindOwnerFrame(w); }
    CGoxLog* GetAppLog() override { return base->GetAppLog(); }
    BOOL IsPerformanceLogging() override { return base->IsPerformanceLogging(); }
    BOOL IsFullScreenNoToolBar(CFrameWnd*) override { return TRUE; }
  } full(&host_);
  SetPaintHost(&full);
  effect->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  SetPaintHost(&host_);
  EXPECT_EQ(effect->AlertMark().rect.right, effect->AlertMark().rect.left);
  effect->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  EXPECT_LT(effect->AlertMark().rect.left, effect->AlertMark().rect.right);
  // The name's menu is the main frame's menu of the main symbol with the adding to a list.
  struct Source : IQuoteSymbolMenuSource {
    std::vector<CString> asked;
    HMENU CreateSymbolMenu(CStockKey* key, const CString& symbol) override {
      asked.push_back(key ? symbol : CString("no key"));
      HMENU menu = CreatePopupMenu();
      AppendMenuA(menu, MF_STRING, 8041, "frame");
      return menu;
    }
  } source;
  CMenu none, menu;
  EXPECT_FALSE(effect->BuildNameSymbolMenu(none)) << "no frame menu, no menu";
  SetQuoteSymbolMenuSource(&source);
  const BOOL built = effect->BuildNameSymbolMenu(menu);
  SetQuoteSymbolMenuSource(nullptr);
  ASSERT_TRUE(built);
  EXPECT_EQ(source.asked, std::vector<CString>{CString("2330.TW")});
  ASSERT_EQ(menu.GetMenuItemCount(), 2);
  EXPECT_EQ(menu.GetMenuItemID(0), 8041u);
  EXPECT_EQ(menu.GetMenuItemID(1), CEffectPaneWnd::kCmdAddToList);
  CString text, want;
  menu.GetMenuString(1, text, MF_BYPOSITION);
  want.LoadString(40031);
  EXPECT_EQ(std::string(text), std::string(want));
  menu.DestroyMenu();
}

// The strip's items after the name: bar date, close, change, change percent and the two volumes,
// each with its label; a narrow pane drops them from the right, and once one does not fit no
// later one is drawn.
TEST_F(EffectSectorPaneTest, TheEffectStripShowsItsItemsWhileTheyFit) {
  ASSERT_NO_FATAL_FAILURE(OpenPage({16}));
  auto* effect = dynamic_cast<CEffectPaneWnd*>(Pane(0));
  ASSERT_TRUE(effect);
  effect->GetEffectSettings()->m_nDrawTitle = 1;
  ASSERT_TRUE(effect->SetMainSymbol("2330.TW"));
  Play(30);
  effect->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  std::vector<int> ids;
  for (const auto& item : effect->StripItems()) ids.push_back(item.item);
  ASSERT_EQ((std::vector<int>{47, 48, 78, 79, 51, 52}), ids);
  const auto& items = effect->StripItems();
  const char* labels[] = {"", "Price", "Change", "Change %", "Volume", "Total volume"};
  for (size_t i = 0; i < items.size(); ++i) EXPECT_EQ(CString(labels[i]), items[i].label) << items[i].item;
  EXPECT_NE(CString("--"), items[1].value) << "the close";
  // The change shows its size, the percent its sign; each in the colour of its direction.
  const int change = effect->Change();
  EXPECT_EQ(items[2].value.Find('-'), -1);
  const int pct = effect->ChangePercent();
  if (pct != static_cast<int>(0x80000000u)) {
    char buf[32];
    std::snprintf(buf, sizeof buf, pct > 0 ? "+%.2f%%" : "%.2f%%", pct / 100.0);
    EXPECT_EQ(CString(buf), items[3].value);
  }
  const int dir = change == static_cast<int>(0x80000000u) || change == 0 ? 27 : change > 0 ? 28 : 29;
  EXPECT_EQ(host_.scheme.GetColor(dir), items[2].colour);
  // Narrower and narrower: always the leading items, in order.
  size_t last = items.size();
  for (int width : {600, 420, 300, 200}) {
    effect->MoveWindow(0, 0, width, 400);
    effect->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    const auto& now = effect->StripItems();
    EXPECT_LE(now.size(), last) << width;
    for (size_t i = 0; i < now.size(); ++i) EXPECT_EQ(ids[i], now[i].item) << width;
    last = now.size();
  }
  EXPECT_LT(last, ids.size()) << "a narrow pane drops items";
}

// The strip is a little taller than the digit font, inside its margins; the chart starts a pixel
// below it, or at the top without it, and ends a pixel above the period bar.
TEST_F(EffectSectorPaneTest, TheEffectChartStartsBelowTheStripOrAtTheTop) {
  ASSERT_NO_FATAL_FAILURE(OpenPage({16}));
  auto* effect = dynamic_cast<CEffectPaneWnd*>(Pane(0));
  ASSERT_TRUE(effect);
  CEffectModeData* md = effect->GetEffectSettings();
  RECT client;
  effect->GetClientRect(&client);
  for (int drawTitle : {1, 0}) {
    md->m_nDrawTitle = drawTitle;
    effect->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    const RECT strip = effect->StripRect();
    RECT chart;
    effect->Chart().GetWindowRect(&chart);
    effect->ScreenToClient(&chart);
    if (drawTitle) {
      const int h = md->GetLargerFont(1)->GetHeight();
      EXPECT_EQ((std::vector<long>{client.left + 2, client.top + 4, client.right - 2, client.top + 4 + h * 108 / 100 + 2}),
                (std::vector<long>{strip.left, strip.top, strip.right, strip.bottom}));
      EXPECT_EQ(strip.bottom + 1, chart.top);
    } else {
      EXPECT_EQ(strip.right, strip.left);
      EXPECT_EQ(client.top, chart.top);
    }
    EXPECT_EQ(client.bottom - 21, chart.bottom) << drawTitle;
  }
}

// The main symbol is drawn in scheme colour 371 and a compared one by its place in the list,
// 372 onward, also when places before it are empty.
TEST_F(EffectSectorPaneTest, TheEffectChartColoursEachSymbolByItsPlaceInTheList) {
  ASSERT_NO_FATAL_FAILURE(OpenPage({16}));
  auto* effect = dynamic_cast<CEffectPaneWnd*>(Pane(0));
  ASSERT_TRUE(effect);
  CEffectModeData* md = effect->GetEffectSettings();
  md->m_arOthersID.SetSize(CEffectModeData::kOthers);
  for (INT_PTR i = 0; i < md->m_arOthersID.GetSize(); ++i) md->m_arOthersID.SetAt(i, "");
  md->m_arOthersID.SetAt(1, "2330.TW");
  md->m_arOthersID.SetAt(3, "OTC.TW");
  effect->Reload();
  const CEffectCompareWnd& chart = effect->Chart();
  ASSERT_EQ(chart.Symbols().size(), 3u);
  const int kIds[] = {371, 373, 375};
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(chart.SymbolColor(i), host_.scheme.GetColor(kIds[i])) << i;
}

// The period bar sits at the right end of the pane's bottom row and its box shows the period.
TEST_F(EffectSectorPaneTest, TheEffectPeriodBarShowsThePeriodAtTheBottomRight) {
  ASSERT_NO_FATAL_FAILURE(OpenPage({16}));
  auto* effect = dynamic_cast<CEffectPaneWnd*>(Pane(0));
  ASSERT_TRUE(effect);
  Play(5);
  effect->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  CDateRangeBar& bar = effect->PeriodBar();
  ASSERT_TRUE(bar.m_hWnd);
  RECT client, r;
  effect->GetClientRect(&client);
  bar.GetWindowRect(&r);
  effect->ScreenToClient(&r);
  EXPECT_EQ(client.right, r.right);
  EXPECT_EQ(client.bottom, r.bottom);
  EXPECT_EQ(20, r.bottom - r.top);
  EXPECT_GT(r.left, client.left + (client.right - client.left) / 2);
  const int* range = bar.GetEdit().GetRange();
  ASSERT_GT(range[0], 0);
  const int start = range[0] * 10000 + range[1] * 100 + range[2], end = range[3] * 10000 + range[4] * 100 + range[5];
  EXPECT_LT(start, end);
  char text[32];
  FormatDateRange(range[0], range[1], range[2], range[3], range[4], range[5], text);
  CString shown;
  bar.GetEdit().GetWindowText(shown);
  EXPECT_EQ(CString(text), shown);
}

}  // namespace


namespace {

// One click on a member (its bar or name) hands it to the page's linked panes.
TEST_F(EffectSectorPaneTest, AClickedSectorMemberGoesToTheLinkedPanes) {
  ASSERT_NO_FATAL_FAILURE(OpenPage({9, 16, 7, 9}));
  auto* sector = dynamic_cast<CSectorPaneWnd*>(Pane(0));
  auto* effect = dynamic_cast<CEffectPaneWnd*>(Pane(1));
  ASSERT_TRUE(sector && effect);
  ASSERT_GE(sector->Members().size(), 2u);
  effect->GetEffectSettings()->m_nLockSymbol = 0;
  // Both in one synchronisation group.
  for (CPaneWnd* p : {static_cast<CPaneWnd*>(sector), static_cast<CPaneWnd*>(effect)})
    if (CPaneModeSet* set = p->GetModeDataSet()) set->SetSyncID(1);
  sector->OnMemberClicked(1, FALSE);
  Pump();
  const std::string member = sector->Members()[static_cast<size_t>(sector->Order()[1])];
  ASSERT_FALSE(effect->SeriesList().empty());
  EXPECT_EQ(effect->SeriesList().front().symbol, member);
}

// A click on a name in the related index list makes that symbol the list's active one; the page
// (here the effect pane of the same synchronisation group) takes it only outside the frame's
// second full-screen mode.
TEST_F(EffectSectorPaneTest, AnIndexListsNameGoesToThePageOnlyOutsideTheSecondFullScreenMode) {
  ASSERT_NO_FATAL_FAILURE(OpenPage({9, 16}));
  auto* sector = dynamic_cast<CSectorPaneWnd*>(Pane(0));
  auto* effect = dynamic_cast<CEffectPaneWnd*>(Pane(1));
  ASSERT_TRUE(sector && effect);
  std::string sub;
  for (const auto& [key, members] : sector->Catalogue().membersOf)
    if (std::find(members.begin(), members.end(), "2330.TW") != members.end()) sub = key;
  ASSERT_FALSE(sub.empty());
  AcceptWith<CSectorModeData>([sub](CSectorModeData& d) {
    d.SetGroupIdx(CString(sub.substr(0, sub.find(',')).c_str()));
    d.SetGroupSubIdx(CString(sub.c_str()));
    d.SetShowIdxInfo(1);
  });
  sector->SendMessage(WM_COMMAND, kCmdPaneSettings, 0);
  sector->BuildMemberList();
  Play(30);
  effect->GetEffectSettings()->m_nLockSymbol = 0;
  for (CPaneWnd* p : {static_cast<CPaneWnd*>(sector), static_cast<CPaneWnd*>(effect)})
    if (CPaneModeSet* set = p->GetModeDataSet()) set->SetSyncID(1);
  const auto at = std::find(sector->Members().begin(), sector->Members().end(), "2330.TW");
  const int member = static_cast<int>(at - sector->Members().begin());
  sector->OnMemberClicked(static_cast<int>(std::find(sector->Order().begin(), sector->Order().end(), member) -
                                           sector->Order().begin()),
                          FALSE);
  Pump();
  CSectorIdxInfoWnd& related = sector->RelatedList();
  ASSERT_TRUE(related.IsWindowVisible());
  ASSERT_GE(related.Order().size(), 3u);
  // A point on the name of a shown row: where the moving mouse hovers that row, just after the
  // selection marker that opens the name's cell.
  const auto nameOf = [&related](int row) {
    CRect client;
    related.GetClientRect(&client);
    CString marker;
    GetMoreMarkText(&marker, &related);
    CClientDC dc(&related);
    CFontSelector fs(&dc, related.Settings()->GetFont(0)->GetFont());
    const int x = (marker.IsEmpty() ? 0 : static_cast<int>(dc.GetTextExtent(marker).cx)) + 2;
    for (int y = 0; y < client.bottom; ++y) {
      related.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
      if (related.HoverRow() == row) return CPoint(x, y + 1);
    }
    return CPoint(-1, -1);
  };
  const auto click = [&related](CPoint p) {
    related.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    related.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
    Pump();
  };
  const auto effectSymbol = [effect] {
    return effect->SeriesList().empty() ? std::string() : effect->SeriesList().front().symbol;
  };
  struct FullScreen : IPaintHost {
    explicit FullScreen(IPaintHost* host) : base(host) {}
    IPaintHost* base;
    CColorScheme* GetColorScheme(CWnd* w) override { return base->GetColorScheme(w); }
    CFrameWnd* FindOwnerFrame(CWnd* w) override { return base->FindOwnerFrame(w); }
    CGoxLog* GetAppLog() override { return base->GetAppLog(); }
    BOOL IsPerformanceLogging() override { return base->IsPerformanceLogging(); }
    BOOL IsFullScreenNoToolBar(CFrameWnd*) override { return TRUE; }
  } full(&host_);
  const struct {
    int row;
    bool fullScreen;
  } kCases[] = {{1, true}, {2, false}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.row);
    const CPoint p = nameOf(c.row);
    ASSERT_GE(p.y, 0);
    const std::string before = effectSymbol();
    const std::string wanted = related.Symbols()[static_cast<size_t>(related.Order()[static_cast<size_t>(c.row)])];
    if (c.fullScreen) SetPaintHost(&full);
    click(p);
    SetPaintHost(&host_);
    EXPECT_EQ(c.row, related.SelectedRow());
    EXPECT_EQ(wanted, std::string(related.SelectedSymbol().GetString()));
    EXPECT_EQ(c.fullScreen ? before : wanted, effectSymbol());
  }
}

}  // namespace

