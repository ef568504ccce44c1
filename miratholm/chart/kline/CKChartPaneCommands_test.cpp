// The K-line pane's commands on the headless display: quick codes and layout commands, the
// splitter, printing, the point-and-figure rows, the tool mode, the page command and the title
// menus, and the quote log, over the K-line pane's fixture.
#include <fstream>

#include "clientlibs/goxUtil/CExchAuthUtil.h"
#include "miratholm/chart/kline/KChartPaneFixture_test.h"
#include "miratholm/chart/tools/CToolDataFile.h"
#include "miratholm/common/global/SysParam.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/style/PaintStepTimer.h"
#include "miratholm/quote/QuoteFrameHooks.h"
#include "platform/mfc/CDC.h"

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
  // A page is four rows; the top stops it.
  pane_->SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
  EXPECT_EQ(ox->GetTopRow(), std::min(1 + 4, si.nMax + 1 - static_cast<int>(si.nPage)));
  pane_->GetVScrollInfo(si);
  EXPECT_EQ(si.nPos, ox->GetTopRow());
  pane_->SendMessage(WM_VSCROLL, SB_PAGEUP, 0);
  pane_->SendMessage(WM_VSCROLL, SB_PAGEUP, 0);
  EXPECT_EQ(ox->GetTopRow(), 0);
  pane_->SendMessage(WM_COMMAND, 8618, 0);
  Pump();
  EXPECT_FALSE(bar.IsWindowVisible());
  pane_->GetChartWnd()->GetWindowRect(&cr);
  pane_->ScreenToClient(&cr);
  EXPECT_EQ(cr.right, 600);
}

// Escape at the main frame: a drawing tool being placed lets go and the frame is told to go back
// to the modify tool; with the modify tool there is nothing to cancel and the frame hears nothing.
TEST_F(KChartPaneTest, CancellingTheToolModeDropsTheToolAndSelectsTheModifyTool) {
  CTAChartWnd* chart = OpenOnDays(100);
  ASSERT_NE(nullptr, chart);
  ASSERT_TRUE(host_.frame.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  const RECT r = chart->GetArea(0);
  const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
  struct Case {
    int tool;
    BOOL cancels;
  };
  for (const Case c : {Case{kToolTrend, TRUE}, Case{kToolModify, FALSE}}) {
    SCOPED_TRACE(c.tool);
    host_.frame.commands.clear();
    tools_.SelectTool(c.tool);
    chart->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    chart->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x + 30, y + 10));
    if (c.cancels) {
      ASSERT_TRUE(chart->IsToolCapturing());
    }
    EXPECT_EQ(c.cancels, pane_->CancelToolMode(0));
    Pump();
    EXPECT_EQ(c.cancels ? std::vector<UINT>{6231} : std::vector<UINT>{}, host_.frame.commands);
    if (c.cancels) {
      EXPECT_FALSE(chart->IsToolCapturing());
    }
    chart->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(x + 30, y + 10));
  }
  tools_.SelectTool(kToolModify);
  host_.frame.DestroyWindow();
}

// The page command of the main frame's menu is the frame's to carry out; a delayed market's
// symbol title also offers the companion program's live charts, and only then.
TEST_F(KChartPaneTest, ThePageCommandGoesToTheFrameAndADelayedSymbolOffersTheCompanion) {
  src_.SetHistory(sym_, QUOTE_FREQ_DAY, Days(40));
  Start();
  ASSERT_FALSE(HasFatalFailure());
  Open();
  ASSERT_TRUE(host_.frame.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  pane_->SendMessage(WM_COMMAND, 6121, 0);
  Pump();
  EXPECT_EQ(std::vector<UINT>{6122}, host_.frame.commands);
  host_.frame.DestroyWindow();

  PaneProgramServices services;
  services.companionBridge = []() -> BOOL { return TRUE; };
  services.companionSwitch = []() -> BOOL { return TRUE; };
  services.companionCheckEod = [](int) -> BOOL { return FALSE; };
  SetPaneProgramServices(services);
  const RECT title = pane_->GetChartWnd()->GetSymbolRect();
  CPoint at((title.left + title.right) / 2, (title.top + title.bottom) / 2);
  pane_->GetChartWnd()->ClientToScreen(&at);
  for (bool eod : {false, true}) {
    CExchAuthUtil::ClearRights();
    if (eod) CExchAuthUtil::SetRight(QUOTE_EXCH_TSE, EXCH_RIGHT_EOD);
    CMenu menu;
    CMenu* m = pane_->BuildContextMenu(at, menu);
    ASSERT_NE(nullptr, m) << eod;
    EXPECT_NE(0xFFFFFFFFu, m->GetMenuState(6118, MF_BYCOMMAND)) << eod;
    EXPECT_EQ(eod, m->GetMenuState(8041, MF_BYCOMMAND) != 0xFFFFFFFFu) << eod;
    EXPECT_EQ(eod, m->GetMenuState(8042, MF_BYCOMMAND) != 0xFFFFFFFFu) << eod;
  }
  CExchAuthUtil::ClearRights();
  SetPaneProgramServices(PaneProgramServices{});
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

// Every notice the pane takes writes the symbol's price before the key reads it into the pane's
// quote log; a start-of-day notice also writes the symbol and the key's answer.
TEST_F(KChartPaneTest, TheQuoteLogTakesThePriceBeforeANoticeAndTheStartOfDayAnswer) {
  ASSERT_NE(nullptr, OpenOnDays(100));
  Deal(sym_, 32500, 1230);
  HalpNotifyRecord rec;
  rec.Clear();
  rec.SetSymbol("2330.TW");
  pane_->SendMessage(WM_HALP_DATANOTIFY, HALPS_SUNRISE, reinterpret_cast<LPARAM>(&rec));
  GoxLogFlushAll();
  CGoxLog probe(nullptr, "Pane10", "Pane10", TRUE, FALSE);
  std::ifstream in(probe.GetFilePath());
  int before = 0, sunrise = 0;
  for (std::string line; std::getline(in, line);) {
    before += line.find("Before Sunrise lPrice: 1230") != std::string::npos;
    sunrise += line.find("Surise 2330.TW1") != std::string::npos;
  }
  EXPECT_GE(before, 1);
  EXPECT_EQ(1, sunrise);
}

// In a narrow pane the inspector column's measured width would leave the chart no room: the
// layout, like the splitter, gives the column at most a third of the pane.
TEST_F(KChartPaneTest, TheInspectorColumnTakesAtMostAThirdOfANarrowPane) {
  CTAChartWnd* chart = OpenOnDays(100, 180, 400, 1, [](CKChartModeData& s) { s.SetFixedShowInspectWnd(TRUE); });
  ASSERT_NE(nullptr, chart);
  CRect ir, cr;
  pane_->GetInspectorWnd().GetWindowRect(&ir);
  chart->GetWindowRect(&cr);
  pane_->ScreenToClient(&ir);
  pane_->ScreenToClient(&cr);
  EXPECT_GT(ir.Width(), 0);
  EXPECT_LE(ir.Width(), 180 / 3);
  EXPECT_EQ(ir.right + 2, cr.left);
  EXPECT_GT(cr.Width(), 100);
}
