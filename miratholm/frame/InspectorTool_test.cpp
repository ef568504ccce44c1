// The data inspector over a real K-line chart in a main frame: F2 over the chart turns the tool
// on and the inspector bar shows the chart's lines, the chart's cursor moving to another bar
// takes the bar's lines along, and F2 again, closing the bar's frame or another desktop end or
// pause it (GOX_SHOT_DIR keeps a picture of the frame with the bar).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "miratholm/chart/kline/CKChartPaneAction.h"
#include "miratholm/chart/kline/CKChartPaneWnd.h"
#include "miratholm/chart/kline/CTAChartWnd.h"
#include "miratholm/chart/tools/CDrawToolMgr.h"
#include "miratholm/chart/kline/CTLBChartWnd.h"
#include "miratholm/chart/tools/CToolYValueWnd.h"
#include "miratholm/chart/tools/CToolPaneBase.h"
#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/common/text/TextUtil.h"
#include "miratholm/docview/PagePaths.h"
#include "miratholm/docview/CPageHostWnd.h"
#include "miratholm/docview/CgoxView.h"
#include "miratholm/frame/FrameSchemeHost_test.h"
#include "miratholm/frame/InspectBar.h"
#include "miratholm/frame/MainFrame.h"
#include "miratholm/layout/CPageData.h"
#include "miratholm/layout/CPageViewWnd.h"
#include "miratholm/layout/CPaneFrame.h"
#include "miratholm/layout/CPaneModeSet.h"
#include "miratholm/layout/settings/kchart/CKChartModeData.h"
#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "miratholm/quote/CStockMgr.h"
#include "miratholm/tick/CTickChartWnd.h"
#include "miratholm/tick/CTickPaneWnd.h"
#include "platform/win32/date_testutil.h"
#include "platform/controls/controls.h"
#include "platform/display/display.h"
#include "platform/display/headlessinput.h"
#include "platform/user/user_testutil.h"
#include "platform/xtp/CXTPCommandBars.h"
#include "platform/xtp/CXTPControl.h"
#include "miratholm/frame/DailyBars_test.h"

namespace {

class KChartPane : public CKChartPaneWnd {
 public:
  CKChartModeData settings;
  CKChartModeData* GetKChartModeData() override { return &settings; }
};

class TickPane : public CTickPaneWnd {
 public:
  CTickModeData settings;
  CTickModeData* GetTickModeData() override { return &settings; }
};

constexpr int kToday = 20250310;

using framebars::Days;

// The chart's lines as the inspector shows them: every group's lines in order.
std::vector<std::string> ChartLines(CTAChartWnd* chart) {
  std::vector<CInspectGroup> groups;
  chart->GetInspectorLines(&groups);
  std::vector<std::string> out;
  for (const CInspectGroup& g : groups)
    for (const CInspectLine& l : g) out.push_back(std::string(l.label.GetString()) + "=" + l.value.GetString());
  return out;
}

// The lines the inspector tool shows for the bar under client point (x, y) of a chart it serves.
std::vector<std::string> ToolLinesAt(CToolPaneBase* chart, int x, int y) {
  POINT pt = {x, y};
  CToolChartPos pos;
  const int area = chart->HitTestArea(&pt, nullptr, FALSE);
  std::vector<CToolInspectLine> lines;
  if (area >= 0 && chart->PointToAnchor(area, &pt, &pos)) chart->GetInspectorText(area, &pos, &lines);
  std::vector<std::string> out;
  for (const CToolInspectLine& l : lines) out.push_back(std::string(l.label.GetString()) + "=" + l.value.GetString());
  return out;
}

std::vector<std::string> BarLines(CInspectBar* bar) {
  std::vector<std::string> out;
  for (const CInspectLine& l : bar->GetLines()) out.push_back(std::string(l.label.GetString()) + "=" + l.value.GetString());
  return out;
}

class InspectorToolTest : public usertest::UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    ControlsRegisterClasses();
    SetPaintHost(&paint_);
    GetFontMgr()->Init();  // the charts' fonts, as the application's start makes them
  }
  void TearDown() override {
    HalpFini();
    g_pStockMgr = nullptr;
    if (stocks_) {
      stocks_->Term();
      delete stocks_;
      stocks_ = nullptr;
    }
    UserTest::TearDown();
    SetPaintHost(nullptr);
  }
  // The quote library on 60 days of 2330.TW's history.
  void StartQuotes() {
    src_.SetDate(kToday);
    const int sym = src_.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 1000);
    src_.SetHistory(sym, QUOTE_FREQ_DAY, Days());
    ASSERT_TRUE(HalpSetDataSource(&src_));
    ASSERT_TRUE(stocksParent_.CreateEx(0, nullptr, "mgr", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    stocks_ = new CStockMgr;
    stocks_->SetUserFolder(GetUserDataFolderPath());
    ASSERT_TRUE(stocks_->CreateWnd(stocksParent_.m_hWnd) && stocks_->Init());
    g_pStockMgr = stocks_;
    HalpSInit(stocks_->GetSafeHwnd(), 1, "", "", 0);
    src_.Deal(sym, 32400, 1200, 5);  // the market runs
    usertest::Pump();
  }
  // Opens the page of the program's page file and gives the frame's symbol box the symbol; FALSE
  // when the page does not open or the frame has no symbol box.
  static bool OpenPageOn(CMainFrame* frame, const char* page, const char* symbol) {
    CString url = CString("page://[Mirat.RCFILE]\\") + page;
    if (!frame->OpenUrl(url, 0)) return false;
    LoopPump();
    CXTPControlComboBox* combo = frame->GetSymbolCombo();
    if (combo == nullptr) return false;
    combo->SetEditText(symbol);
    combo->OnExecute();
    LoopPump();
    return true;
  }
  // The page window of the frame's current view; NULL when it shows no page.
  static CPageHostWnd* PageHost(CMainFrame* frame) {
    auto* view = dynamic_cast<CgoxView*>(frame->GetCurrentView());
    return view != nullptr ? dynamic_cast<CPageHostWnd*>(view->GetHostedWnd()) : nullptr;
  }
  // A main frame numbered index in the connection state given, shown.
  static CMainFrame* ShowFrame(int index, int connectionState = CMainFrameInit{}.connectionState) {
    CMainFrameInit init;
    init.frameIndex = index;
    init.connectionState = connectionState;
    HWND h = CreateMiratMainFrame(init);
    auto* frame = h ? static_cast<CMainFrame*>(CWnd::FromHandlePermanent(h)) : nullptr;
    if (!frame) return nullptr;
    frame->ShowWindow(SW_SHOWNORMAL);
    usertest::Pump();
    return frame;
  }
  // The program's message loop: each message goes through the windows' translation first.
  static void LoopPump() {
    for (int round = 0; round < 3; ++round) {
      MSG m;
      while (::PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        if (CWnd::WalkPreTranslateTree(nullptr, &m)) continue;
        ::TranslateMessage(&m);
        ::DispatchMessageA(&m);
      }
      HeadlessPump();
    }
  }
  // The pointer moved to client point (x, y) of the chart.
  static void MoveOver(CWnd* chart, int x, int y) {
    CPoint pt(x, y);
    chart->ClientToScreen(&pt);
    HeadlessMouseMove(pt.x, pt.y);
    LoopPump();
  }
  // The chart stands for the chart of the page's active pane: the tools take its mouse and keys.
  static void TakeAsActivePane(CMainFrame* frame, CWnd* chart) {
    frame->GetToolMgr()->GetDrawToolMgr()->isActivePane = [chart](CWnd* w) { return w == chart ? TRUE : FALSE; };
  }
  // F2 with the keys at window w.
  static void PressF2(CWnd* w) {
    MSG m = {};
    m.hwnd = w->m_hWnd;
    m.message = WM_KEYDOWN;
    m.wParam = VK_F2;
    if (!CWnd::WalkPreTranslateTree(nullptr, &m)) w->SendMessage(WM_KEYDOWN, VK_F2, 0);
    LoopPump();
  }
  FrameSchemeHost paint_;
  CHalpTestSource src_;  // outlives the quote library's hold on it
  CWnd stocksParent_;
  CStockMgr* stocks_ = nullptr;
};

TEST_F(InspectorToolTest, F2OverAKLineChartShowsItsBarsInTheInspectorBarWhichFollowsTheCursor) {
  StartQuotes();
  if (HasFatalFailure()) return;
  CMainFrame* frame = ShowFrame(3, 2);
  ASSERT_NE(frame, nullptr);
  CView* view = frame->GetCurrentView();
  ASSERT_NE(view, nullptr);
  CRect rc;
  view->GetClientRect(&rc);
  // The chart pane takes the view's place (the page view's own window goes out of the way).
  const auto clearView = [view] {
    for (HWND child = ::GetWindow(view->m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
      if (!dynamic_cast<KChartPane*>(CWnd::FromHandlePermanent(child))) ::ShowWindow(child, SW_HIDE);
  };
  clearView();
  auto* pane = new KChartPane;  // the pane ends itself with its window
  pane->settings.SetFontSize(12);
  pane->settings.SetFreq(8);
  pane->settings.SetSymbolID("2330.TW", TRUE, FALSE);
  ASSERT_TRUE(pane->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, rc.Width(), rc.Height()), view, 110));
  pane->OnInitialUpdate();
  pane->MoveWindow(0, 0, rc.Width(), rc.Height() - 1, TRUE);  // laid out as a page lays out its panes
  usertest::Pump();
  auto* chart = dynamic_cast<CTAChartWnd*>(pane->GetChartWnd());
  ASSERT_NE(chart, nullptr);
  ASSERT_FALSE(ChartLines(chart).empty());
  CInspectBar* bar = frame->GetInspectBar();
  CMiniDockFrameWnd* floating = bar->GetFloatingFrame();
  ASSERT_NE(floating, nullptr);

  // Without the tool the cursor shows nothing in the bar.
  const RECT main = chart->GetArea(0);
  const int y = (main.top + main.bottom) / 2;
  // The x of the bar n bars before the newest (the newest stands left of three reserve slots).
  const int slot = (main.right - main.left - chart->GetReserveWidth()) / chart->GetVisible();
  const auto barX = [&](int n) { return main.right - chart->GetReserveWidth() / 2 - slot * (3 + n) - slot / 2 - 1; };
  MoveOver(chart, barX(20), y);
  EXPECT_FALSE(floating->IsWindowVisible());

  // F2 (the pane has the keys): the inspector tool is on and the bar shows its lines of the bar
  // under the mouse. The mouse moves it with Shift held.
  CDrawToolMgr::keyDown = [](int key) { return key == VK_SHIFT ? TRUE : FALSE; };
  TakeAsActivePane(frame, chart);
  PressF2(pane);
  EXPECT_EQ(frame->GetDrawToolType(), CMainFrame::kToolInspector);
  EXPECT_TRUE(floating->IsWindowVisible());
  EXPECT_EQ(bar->GetChart(), chart);
  EXPECT_EQ(BarLines(bar), ToolLinesAt(chart, barX(20), y));

  // The cursor on another bar: the bar's lines are that bar's, at each move.
  for (int x : {barX(20), barX(10), barX(0)}) {
    MoveOver(chart, x, y);
    EXPECT_TRUE(floating->IsWindowVisible()) << x;
    EXPECT_EQ(BarLines(bar), ToolLinesAt(chart, x, y)) << x;
  }
  const std::vector<std::string> late = BarLines(bar);
  MoveOver(chart, barX(20), y);
  EXPECT_NE(BarLines(bar), late);  // another date, other prices

  // Escape hides the bar and keeps the tool: the chart repainting under it hands the tool's
  // lines over again and the bar stays hidden; the cursor on another bar brings it back.
  frame->SendMessage(WM_COMMAND, kCmdEscape, 0);
  EXPECT_FALSE(floating->IsWindowVisible());
  EXPECT_EQ(frame->GetDrawToolType(), CMainFrame::kToolInspector);
  chart->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  usertest::Pump();
  EXPECT_FALSE(floating->IsWindowVisible()) << "a repaint brought back the bar the user hid";
  MoveOver(chart, barX(10), y);
  EXPECT_TRUE(floating->IsWindowVisible());
  EXPECT_EQ(BarLines(bar), ToolLinesAt(chart, barX(10), y));
  if (const char* keep = std::getenv("GOX_SHOT_DIR"); keep != nullptr && *keep != '\0') {
    EXPECT_TRUE(DisplayScreenshot(nullptr, (std::string(keep) + "/inspector_tool_kline.png").c_str()));
  }

  // Another desktop hides the bar and keeps the tool, the chart shows it again once back; F2
  // again ends it, the cursor then shows nothing.
  ASSERT_TRUE(frame->ActivateDesktop(1, FALSE, FALSE));
  EXPECT_FALSE(floating->IsWindowVisible());
  EXPECT_EQ(bar->GetLineCount(), 0);  // forgotten, so the same chart shows it again afresh
  EXPECT_EQ(frame->GetDrawToolType(), CMainFrame::kToolInspector);
  ASSERT_TRUE(frame->ActivateDesktop(0, FALSE, FALSE));
  clearView();
  MoveOver(chart, barX(10), y);
  EXPECT_TRUE(floating->IsWindowVisible());
  PressF2(chart);
  EXPECT_EQ(frame->GetDrawToolType(), CMainFrame::kToolModify);
  EXPECT_FALSE(floating->IsWindowVisible());
  EXPECT_EQ(bar->GetLineCount(), 0);
  MoveOver(chart, barX(20), y);
  EXPECT_FALSE(floating->IsWindowVisible());
  CDrawToolMgr::keyDown = nullptr;

  // Closing the bar's frame ends the tool too.
  PressF2(pane);
  ASSERT_TRUE(floating->IsWindowVisible());
  floating->SendMessage(WM_CLOSE, 0, 0);
  usertest::Pump();
  EXPECT_EQ(frame->GetDrawToolType(), CMainFrame::kToolModify);
  EXPECT_FALSE(floating->IsWindowVisible());
  EXPECT_TRUE(::IsWindow(floating->m_hWnd));

  // A key of a window that is no K-line chart is not the tool's.
  MSG other = {};
  other.hwnd = view->m_hWnd;
  other.message = WM_KEYDOWN;
  other.wParam = VK_F2;
  frame->PreTranslateMessage(&other);
  EXPECT_EQ(frame->GetDrawToolType(), CMainFrame::kToolModify);
  pane->DestroyWindow();
  frame->DestroyWindow();
  usertest::Pump();
}


// The three-line-break chart is a surface of the inspector tool: F2 over its pane shows the
// lines it composes for the line under the mouse, with the value label beside its scale, and the
// chart follows its newest line only while the inspector stands on it.
TEST_F(InspectorToolTest, F2OverAThreeLineBreakChartShowsTheLineUnderTheMouse) {
  StartQuotes();
  if (HasFatalFailure()) return;
  CMainFrame* frame = ShowFrame(3, 2);
  ASSERT_NE(frame, nullptr);
  CView* view = frame->GetCurrentView();
  ASSERT_NE(view, nullptr);
  CRect rc;
  view->GetClientRect(&rc);
  for (HWND child = ::GetWindow(view->m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
    ::ShowWindow(child, SW_HIDE);
  auto* pane = new KChartPane;
  pane->settings.SetFontSize(12);
  pane->settings.SetFreq(8);
  pane->settings.SetChartTypeAll(6);
  pane->settings.SetSymbolID("2330.TW", TRUE, FALSE);
  ASSERT_TRUE(pane->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, rc.Width(), rc.Height()), view, 111));
  pane->OnInitialUpdate();
  pane->MoveWindow(0, 0, rc.Width(), rc.Height() - 1, TRUE);
  usertest::Pump();
  auto* chart = dynamic_cast<CTLBChartWnd*>(pane->GetChartWnd());
  ASSERT_NE(chart, nullptr);
  ASSERT_EQ(CToolPaneBase::InspectorSurfaceOf(chart), chart);
  const int n = chart->GetModel().GetLineCount();
  ASSERT_GE(n, 3);
  CInspectBar* bar = frame->GetInspectBar();
  TakeAsActivePane(frame, chart);
  PressF2(pane);
  ASSERT_EQ(frame->GetDrawToolType(), CMainFrame::kToolInspector);
  EXPECT_TRUE(bar->GetFloatingFrame()->IsWindowVisible());
  EXPECT_EQ(bar->GetChart(), chart);
  // The mouse moves the tool with Shift held.
  CDrawToolMgr::keyDown = [](int key) { return key == VK_SHIFT ? TRUE : FALSE; };
  const RECT main = chart->GetMainRect();
  const int y = (main.top + main.bottom) / 2;
  // The x of a line: its anchor's point on the chart.
  const auto lineX = [&](int line) {
    CToolChartPos pos;
    POINT at = {0, 0};
    EXPECT_TRUE(chart->ResolveAnchor(0, chart->GetFreq(), chart->GetModel().GetLine(line).endDate, 0, 1, &pos, nullptr));
    EXPECT_TRUE(chart->AnchorToViewPoint(0, &at, &pos, TRUE));
    return static_cast<int>(at.x);
  };
  struct Case {
    int line;
    bool follows;
  };
  for (const Case& c : {Case{n - 3, false}, Case{n - 1, true}, Case{n - 2, false}}) {
    MoveOver(chart, lineX(c.line), y);
    CToolChartPos pos;
    POINT pt = {lineX(c.line), y};
    ASSERT_TRUE(chart->PointToAnchor(0, &pt, &pos));
    ASSERT_EQ(pos.nBar, c.line);
    std::vector<CToolInspectLine> rows;
    ASSERT_GT(chart->GetInspectorText(0, &pos, &rows), 0);
    std::vector<std::string> want;
    for (const CToolInspectLine& r : rows) want.push_back(std::string(r.label.GetString()) + "=" + r.value.GetString());
    EXPECT_EQ(BarLines(bar), want) << c.line;
    ASSERT_NE(chart->GetValueLabel(), nullptr);
    EXPECT_TRUE(chart->GetValueLabel()->IsWindowVisible()) << c.line;
    EXPECT_EQ(chart->IsFollowingLastBar(), c.follows ? TRUE : FALSE) << c.line;
  }
  CDrawToolMgr::keyDown = nullptr;
  PressF2(chart);
  EXPECT_EQ(frame->GetDrawToolType(), CMainFrame::kToolModify);
  pane->DestroyWindow();
  frame->DestroyWindow();
  usertest::Pump();
}

// F2 over a tick pane's intraday chart: the inspector tool works there. The bar shows the chart's
// lines of the deal under the mouse and follows it from deal to deal with Shift held, the arrow
// keys step it, Escape hides the bar; F2 again ends it.
TEST_F(InspectorToolTest, F2OverATickChartShowsTheDealUnderTheMouse) {
  StartQuotes();
  if (HasFatalFailure()) return;
  for (int i = 1; i < 30; ++i) src_.Deal(0, 32400 + 60 * i, 1000 + 5 * (i % 7), 3 + i);
  usertest::Pump();
  CMainFrame* frame = ShowFrame(3, 2);
  ASSERT_NE(frame, nullptr);
  CView* view = frame->GetCurrentView();
  ASSERT_NE(view, nullptr);
  CRect rc;
  view->GetClientRect(&rc);
  for (HWND child = ::GetWindow(view->m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) ::ShowWindow(child, SW_HIDE);
  auto* pane = new TickPane;  // the pane ends itself with its window
  pane->settings.SetFontSize(12);
  pane->settings.SetLayout(1);
  pane->settings.SetSubchart(1);  // the chart alone
  pane->settings.SetSymbolID("2330.TW", TRUE, FALSE);
  ASSERT_TRUE(pane->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, rc.Width(), rc.Height()), view, 111));
  pane->OnInitialUpdate();
  pane->MoveWindow(0, 0, rc.Width(), rc.Height() - 1, TRUE);  // laid out as a page lays out its panes
  usertest::Pump();
  auto* chart = dynamic_cast<CTickChartWnd*>(pane->GetChild(1));
  ASSERT_NE(chart, nullptr);
  TickChartLayout l;
  ASSERT_TRUE(chart->GetLayout(&l));
  const int y = (l.pricePlot.top + l.pricePlot.bottom) / 2;
  const auto dealX = [&](int i) {
    // The minute view keeps its margin left of the first session.
    return TickTimeToX(chart->GetSessions(), static_cast<unsigned>(32400 + 60 * i),
                       l.pricePlot.left + CTickChartWnd::kTimeInset, l.pricePlot.right);
  };
  CInspectBar* bar = frame->GetInspectBar();
  CMiniDockFrameWnd* floating = bar->GetFloatingFrame();
  ASSERT_NE(floating, nullptr);
  PressF2(pane);
  EXPECT_EQ(frame->GetDrawToolType(), CMainFrame::kToolInspector);
  // The chart's mouse move as the program's loop hands it over (the pointer itself may lie over
  // the bar's frame, which opens beside the cursor).
  const auto moveTo = [&](int x) {
    MSG move = {};
    move.hwnd = chart->m_hWnd;
    move.message = WM_MOUSEMOVE;
    move.lParam = MAKELPARAM(x, y);
    if (!CWnd::WalkPreTranslateTree(nullptr, &move)) chart->SendMessage(WM_MOUSEMOVE, 0, move.lParam);
    LoopPump();
  };
  // The time row of the deal the bar shows.
  const auto shownTime = [&] { return BarLines(bar).size() > 1 ? BarLines(bar)[1] : std::string(); };
  const auto minute = [](int i) {
    char time[16];
    std::snprintf(time, sizeof time, "%02d:%02d:00", 9, i);
    return std::string(time);
  };
  // The tool follows the mouse with Shift held.
  bool shift = true;
  CDrawToolMgr::keyDown = [&shift](int key) { return key == VK_SHIFT && shift ? TRUE : FALSE; };
  TakeAsActivePane(frame, chart);
  for (int i : {5, 20}) {
    moveTo(dealX(i));
    EXPECT_TRUE(floating->IsWindowVisible()) << i;
    EXPECT_EQ(bar->GetChart(), chart);
    std::vector<CTickInspectRow> rows;
    ASSERT_GT(chart->GetInspectorRows(POINT{dealX(i), y}, &rows), 5) << i;
    std::vector<std::string> want;
    for (const CTickInspectRow& r : rows) want.push_back(std::string(r.label.GetString()) + "=" + r.value.GetString());
    EXPECT_EQ(BarLines(bar), want) << i;
    EXPECT_NE(std::string::npos, shownTime().find(minute(i))) << shownTime();
    EXPECT_TRUE(chart->GetValueTip(0)->IsWindowVisible()) << i;
    // The status bar names the same deal.
    POINT at = {dealX(i), y};
    CToolChartPos pos;
    const int area = chart->HitTestArea(&at, nullptr, FALSE);
    ASSERT_GE(area, 0);
    ASSERT_TRUE(chart->PointToAnchor(area, &at, &pos));
    CString status;
    chart->FormatStatusText(area, &pos, &status);
    ASSERT_FALSE(status.IsEmpty());
    CMainStatusBar* statusBar = frame->GetMainStatusBar();
    EXPECT_EQ(statusBar->GetPaneText(statusBar->CommandToIndex(0)), status) << i;
  }
  // The mouse alone leaves it where it is; the arrow keys step it a deal.
  shift = false;
  moveTo(dealX(10));
  EXPECT_NE(std::string::npos, shownTime().find(minute(20))) << shownTime();
  // The tips stay with the crosshair and name its deal.
  const auto tipTime = [&] {
    CString text;
    chart->GetValueTip(0)->GetWindowText(text);
    return chart->GetValueTip(0)->IsWindowVisible() ? std::string(text.GetString()) : std::string("(hidden)");
  };
  EXPECT_EQ(minute(20), tipTime());
  const struct {
    UINT key;
    int deal;
  } kSteps[] = {{VK_LEFT, 19}, {VK_LEFT, 18}, {VK_RIGHT, 19}};
  for (const auto& c : kSteps) {
    chart->SendMessage(WM_KEYDOWN, c.key, 0);
    LoopPump();
    EXPECT_NE(std::string::npos, shownTime().find(minute(c.deal))) << c.deal << " " << shownTime();
    EXPECT_EQ(minute(c.deal), tipTime());
  }
  CDrawToolMgr::keyDown = nullptr;
  // Escape hides the bar and keeps the tool; F2 puts it down, and its tips go with it.
  frame->SendMessage(WM_COMMAND, kCmdEscape, 0);
  LoopPump();
  EXPECT_FALSE(floating->IsWindowVisible());
  EXPECT_EQ(frame->GetDrawToolType(), CMainFrame::kToolInspector);
  PressF2(chart);
  EXPECT_EQ(frame->GetDrawToolType(), CMainFrame::kToolModify);
  EXPECT_FALSE(chart->GetValueTip(0)->IsWindowVisible());
  EXPECT_FALSE(chart->GetValueTip(1)->IsWindowVisible());
  // F2 takes it up again and puts it down.
  PressF2(chart);
  EXPECT_EQ(frame->GetDrawToolType(), CMainFrame::kToolInspector);
  EXPECT_TRUE(floating->IsWindowVisible());
  PressF2(chart);
  EXPECT_EQ(frame->GetDrawToolType(), CMainFrame::kToolModify);
  EXPECT_FALSE(floating->IsWindowVisible());
  pane->DestroyWindow();
  frame->DestroyWindow();
  usertest::Pump();
}

// A chart surface that composes its own lines: one area, a bar per 10 pixels, the lines naming
// the bar; it records the labels it was asked to show.
class OwnLinesSurface : public CToolPaneBase {
 public:
  int GetPaneKindMask() override { return 0x1001; }
  BOOL SupportsInspectorTool() override { return TRUE; }
  int GetAreaCount() const override { return 1; }
  BOOL GetAreaName(int area, CString* out) override {
    if (area != 0) return FALSE;
    *out = "main";
    return TRUE;
  }
  BOOL GetAreaInfo(int, CToolAreaInfo* out) override {
    if (out) GetClientRect(&out->rect);
    return TRUE;
  }
  BOOL PointToAnchor(int, const POINT* pt, CToolChartPos* out) override {
    out->nBar = pt->x / 10;
    out->nDate = gox::test::AddDays(20251231, out->nBar);
    return TRUE;
  }
  BOOL ResolveAnchor(int, int, int date, int, double value, CToolChartPos* out, BOOL* inRange) override {
    out->nDate = date, out->nBar = gox::test::DaysBetween(20251231, date), out->dValue = value;
    *inRange = TRUE;
    return TRUE;
  }
  BOOL AnchorToViewPoint(int, POINT* out, const CToolChartPos* pos, BOOL) override {
    *out = POINT{pos->nBar * 10, 5};
    return TRUE;
  }
  int GetInspectorText(int, const CToolChartPos* pos, std::vector<CToolInspectLine>* out) override {
    CString v;
    v.Format("%d", pos->nDate);
    out->push_back({"date", v, 0});
    out->push_back({"bar", CString(std::to_string(pos->nBar).c_str()), 0});
    return 2;
  }
  void ShowAxisLabels(int, const CToolChartPos* pos, BOOL show) override { shownAt = show ? pos->nDate : 0; }
  // It stands in for the chart of the page's active pane.
  BOOL CanUseTool(int) override { return TRUE; }
  int shownAt = 0;
};

// A chart surface of another pane gets the inspector by F2 like the K-line and tick charts: the
// bar shows the lines it composes for the position under the mouse while Shift is held (the
// mouse alone moves nothing), it shows its labels there, and the newest bar it hands over
// moves the bar to that one.
TEST_F(InspectorToolTest, F2OverASurfaceWithItsOwnLinesShowsThemAndFollowsItsNewestBar) {
  CMainFrame* frame = ShowFrame(4);
  ASSERT_NE(frame, nullptr);
  CView* view = frame->GetCurrentView();
  ASSERT_NE(view, nullptr);
  CWnd holder;
  ASSERT_TRUE(holder.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 200), view, 112));
  OwnLinesSurface surface;
  ASSERT_TRUE(surface.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 200), &holder, 1));
  EXPECT_EQ(CMainFrame::GetToolPaneKind(&surface), 0x1001);
  CInspectBar* bar = frame->GetInspectBar();
  PressF2(&holder);
  ASSERT_EQ(frame->GetDrawToolType(), CMainFrame::kToolInspector);
  bool shift = true;
  CDrawToolMgr::keyDown = [&shift](int key) { return key == VK_SHIFT && shift ? TRUE : FALSE; };
  const auto moveTo = [&surface](int x) {
    MSG move = {};
    move.hwnd = surface.m_hWnd;
    move.message = WM_MOUSEMOVE;
    move.lParam = MAKELPARAM(x, 50);
    if (!CWnd::WalkPreTranslateTree(nullptr, &move)) surface.SendMessage(WM_MOUSEMOVE, 0, move.lParam);
    LoopPump();
  };
  for (int x : {35, 120}) {
    moveTo(x);
    EXPECT_EQ(bar->GetChart(), &surface);
    const std::string bars = std::to_string(x / 10);
    EXPECT_EQ(BarLines(bar), (std::vector<std::string>{"date=" + std::to_string(20260100 + x / 10), "bar=" + bars}));
    EXPECT_EQ(surface.shownAt, 20260100 + x / 10);
  }
  shift = false;
  moveTo(200);
  EXPECT_EQ(BarLines(bar), (std::vector<std::string>{"date=20260112", "bar=12"}));
  CDrawToolMgr::keyDown = nullptr;
  // The chart hands over its newest bar and then refreshes the tool, as the charts do.
  surface.NotifyToolLastValue(0, 1.5, 20260130, 30);
  surface.RefreshToolAfterData(TRUE);
  EXPECT_EQ(BarLines(bar), (std::vector<std::string>{"date=20260130", "bar=30"}));
  PressF2(&holder);
  EXPECT_EQ(frame->GetDrawToolType(), CMainFrame::kToolModify);
  // With another tool the newest bar moves nothing.
  surface.NotifyToolLastValue(0, 1.5, 20260131, 31);
  EXPECT_EQ(surface.shownAt, 20260130);
  surface.DestroyWindow();
  holder.DestroyWindow();
  frame->DestroyWindow();
  usertest::Pump();
}

// The state a menu item of the command takes from the frame.
struct CommandState : CCmdUI {
  BOOL enabled = FALSE;
  int checked = 0;
  void Enable(BOOL on) override {
    enabled = on;
    m_bEnableChanged = TRUE;
  }
  void SetCheck(int check) override { checked = check; }
  void SetRadio(BOOL on) override { checked = on ? 1 : 0; }
  void SetText(LPCTSTR) override {}
};

CommandState StateOf(CMainFrame* frame, UINT id) {
  CommandState ui;
  ui.m_nID = id;
  ui.DoUpdate(frame, TRUE);
  return ui;
}

// The tool commands from the bars and their drop-downs through a real frame: on the chart page
// each tool becomes the current one (checked, kept by the page's tab), its group button shows it
// and posts it, the current tool chosen again is put down; without a chart nothing takes a tool.
TEST_F(InspectorToolTest, ToolCommandsChooseTheToolsOfAChartPageAndTheGroupButtonsShowTheChoice) {
  StartQuotes();
  if (HasFatalFailure()) return;
  RegisterKChartPaneMode();
  CMainFrame* frame = ShowFrame(3, 2);
  ASSERT_NE(frame, nullptr);
  CXTPToolBar* layoutBar = frame->GetCommandBars()->GetToolBar(6994);
  ASSERT_NE(layoutBar, nullptr);
  auto button = [&](int id) { return layoutBar->GetControls()->FindControl(id, FALSE, FALSE); };
  for (int id : {6231, 6227, 6228, 6229}) ASSERT_NE(button(id), nullptr) << id;
  EXPECT_EQ(button(6227)->GetIconId(), 6232);
  EXPECT_EQ(button(6228)->GetIconId(), 6236);
  EXPECT_EQ(button(6229)->GetIconId(), 6246);
  const auto run = [&](UINT id) {
    frame->SendMessage(WM_COMMAND, id, 0);
    LoopPump();
    layoutBar->OnUpdateCmdUI();
  };

  // The home page shows no chart: no tool is offered and none is taken.
  ASSERT_EQ(frame->GetActiveToolPane(), nullptr);
  layoutBar->OnUpdateCmdUI();
  EXPECT_FALSE(button(6227)->GetEnabled());
  EXPECT_FALSE(StateOf(frame, 6243).enabled);
  run(6243);
  EXPECT_EQ(frame->GetDrawToolType(), CMainFrame::kToolModify);

  CString url = "page://[Mirat.RCFILE]\\TWChart";
  ASSERT_TRUE(frame->OpenUrl(url, 0));
  LoopPump();
  CWnd* chart = frame->GetActiveToolPane();
  ASSERT_NE(dynamic_cast<CTAChartWnd*>(chart), nullptr);
  CPageHostWnd* host = PageHost(frame);
  ASSERT_NE(host, nullptr);
  CPaneModeSet* tab = host->GetPageView()->GetActivePaneFrame()->GetActiveModeSet();
  ASSERT_NE(tab, nullptr);
  // The chart shows a symbol's bars (the inspector has lines to show).
  CXTPControlComboBox* combo = frame->GetSymbolCombo();
  ASSERT_NE(combo, nullptr);
  combo->SetEditText("2330.TW");
  combo->OnExecute();
  LoopPump();
  ASSERT_FALSE(ChartLines(static_cast<CTAChartWnd*>(chart)).empty());
  layoutBar->OnUpdateCmdUI();
  for (int id : {6231, 6227, 6228, 6229}) EXPECT_TRUE(button(id)->GetEnabled()) << id;
  EXPECT_TRUE(button(6231)->GetChecked());

  const struct {
    UINT command;  // sent to the frame
    int tool;      // the current tool after it
    int icons[3];  // the pictures of the group buttons 6227-6229
    int checkedGroup;  // -1 none
  } steps[] = {
      {6243, 12, {6243, 6236, 6246}, 6227},  // the line segment from the line tools' drop-down
      {6239, 8, {6243, 6239, 6246}, 6228},   // an analysis line: the line tools keep their choice
      {6239, 0, {6243, 6239, 6246}, -1},     // chosen again: put down
      {6227, 12, {6243, 6239, 6246}, 6227},  // the group button chooses the tool it shows
      {6231, 0, {6243, 6239, 6246}, -1},     // the modify tool
      {6248, 17, {6243, 6239, 6248}, 6229},
      {6245, 14, {6243, 6239, 6245}, 6229},  // the eraser stands with the marks
      {6234, 3, {6234, 6239, 6245}, 6227},
  };
  for (const auto& st : steps) {
    run(st.command);
    EXPECT_EQ(frame->GetDrawToolType(), st.tool) << st.command;
    EXPECT_EQ(tab->GetCurrentTool(), st.tool) << st.command;
    for (int g = 0; g < 3; ++g) {
      EXPECT_EQ(button(6227 + g)->GetIconId(), st.icons[g]) << st.command << " group " << g;
      EXPECT_EQ(button(6227 + g)->GetChecked() != FALSE, 6227 + g == st.checkedGroup) << st.command << " group " << g;
    }
    for (UINT id = 6231; id <= 6250; ++id) {
      const CommandState s = StateOf(frame, id);
      EXPECT_TRUE(s.enabled) << id;
      EXPECT_EQ(s.checked, static_cast<int>(id) - 6231 == st.tool ? 1 : 0) << st.command << " " << id;
    }
  }
  if (const char* keep = std::getenv("GOX_SHOT_DIR"); keep != nullptr && *keep != '\0') {
    frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    EXPECT_TRUE(DisplayScreenshot(nullptr, (std::string(keep) + "/draw_tools_kline.png").c_str()));
  }
  // The prompt of a group button is its tool's.
  EXPECT_EQ(std::string(button(6227)->GetDescription()), std::string(ResourceStringFirstLine(6234)));

  // The data inspector from its command opens the bar at once, and goes again the same way.
  CMiniDockFrameWnd* floating = frame->GetInspectBar()->GetFloatingFrame();
  ASSERT_NE(floating, nullptr);
  run(6244);
  EXPECT_EQ(frame->GetDrawToolType(), CMainFrame::kToolInspector);
  EXPECT_TRUE(floating->IsWindowVisible());
  EXPECT_EQ(button(6228)->GetIconId(), 6244);
  run(6244);
  EXPECT_EQ(frame->GetDrawToolType(), CMainFrame::kToolModify);
  EXPECT_FALSE(floating->IsWindowVisible());

  // Back on the chart page from another desktop: the inspector goes on (the chart feeds it its
  // newest bar, which the bar shows), a drawing tool gives way to the modify tool.
  const struct {
    UINT command;
    int after;
  } switches[] = {{6244, CMainFrame::kToolInspector}, {6232, CMainFrame::kToolModify}};
  for (const auto& sw : switches) {
    run(sw.command);
    ASSERT_TRUE(frame->ActivateDesktop(1, FALSE, FALSE));
    ASSERT_TRUE(frame->ActivateDesktop(0, FALSE, FALSE));
    EXPECT_EQ(frame->GetDrawToolType(), sw.after) << sw.command;
    EXPECT_EQ(floating->IsWindowVisible() != FALSE, sw.after == CMainFrame::kToolInspector) << sw.command;
    run(6231);
  }
  frame->DestroyWindow();
  usertest::Pump();
}

}  // namespace

namespace {

// A tab that takes another mode tells the main frame (0x603), which hands the active tick pane
// the tools for its shown chart; with the high word set the tool is kept in the pane's tab.
TEST_F(InspectorToolTest, ThePaneToolsNoticeReachesTheActiveTickPane) {
  StartQuotes();
  if (HasFatalFailure()) return;
  RegisterTickPaneMode();
  CMainFrame* frame = ShowFrame(3, 2);
  ASSERT_NE(frame, nullptr);
  CString url = "page://[Mirat.RCFILE]\\TWTick";
  ASSERT_TRUE(frame->OpenUrl(url, 0));
  LoopPump();
  CPageHostWnd* host = PageHost(frame);
  ASSERT_NE(host, nullptr);
  CPaneFrame* cell = host->GetPageView()->GetActivePaneFrame();
  ASSERT_NE(cell, nullptr);
  auto* tick = dynamic_cast<CTickPaneWnd*>(cell->GetActivePane());
  if (tick == nullptr) GTEST_SKIP() << "the tick page's active cell holds no tick pane";
  ASSERT_NE(frame->GetActiveToolPane(), nullptr) << "the tick chart shows";
  frame->SendMessage(WM_PANE_MODE_CHANGED, 0, 1);
  ASSERT_NE(tick->GetActiveChart(), nullptr) << "the shown chart holds the tools";
  EXPECT_TRUE(tick->GetActiveChart()->IsDrawingToolWindow());
  frame->SendMessage(WM_PANE_MODE_CHANGED, CMainFrame::kToolInspector, MAKELPARAM(1, 1));
  ASSERT_NE(cell->GetActiveModeSet(), nullptr);
  EXPECT_EQ(cell->GetActiveModeSet()->GetCurrentTool(), CMainFrame::kToolInspector);
  frame->SendMessage(WM_PANE_MODE_CHANGED, CMainFrame::kToolInspector, MAKELPARAM(0, 1));
  EXPECT_EQ(cell->GetActiveModeSet()->GetCurrentTool(), 0) << "a low word of 0 keeps no tool";
  frame->DestroyWindow();
  usertest::Pump();
}

// On a page that shows the cross lines the tick chart is a chart surface whose inspector follows
// the mouse alone; without that option the mouse alone moves nothing.
TEST_F(InspectorToolTest, OnATickPageShowingTheCrossLinesTheMouseAloneMovesTheInspector) {
  StartQuotes();
  if (HasFatalFailure()) return;
  for (int i = 1; i < 30; ++i) src_.Deal(0, 32400 + 60 * i, 1000 + 5 * (i % 7), 3 + i);
  RegisterTickPaneMode();
  CMainFrame* frame = ShowFrame(3, 2);
  ASSERT_NE(frame, nullptr);
  ASSERT_TRUE(OpenPageOn(frame, "TWTick", "2330.TW"));
  CPageHostWnd* host = PageHost(frame);
  ASSERT_NE(host, nullptr);
  CPaneFrame* cell = host->GetPageView()->GetActivePaneFrame();
  ASSERT_NE(cell, nullptr);
  auto* tick = dynamic_cast<CTickPaneWnd*>(cell->GetActivePane());
  ASSERT_NE(tick, nullptr) << "the tick page's active cell holds a tick pane";
  CPageData* page = host->GetPageView()->GetActivePage();
  ASSERT_NE(page, nullptr);
  auto* chart = dynamic_cast<CTickChartWnd*>(tick->GetChartWnd());
  ASSERT_NE(chart, nullptr);
  ASSERT_TRUE(chart->IsWindowVisible());
  CString symbol;
  ASSERT_TRUE(chart->GetTickModeData() && chart->GetTickModeData()->GetSymbolID(&symbol));
  ASSERT_STREQ("2330.TW", symbol.GetString());
  TickChartLayout l;
  ASSERT_TRUE(chart->GetLayout(&l));
  const int y = (l.pricePlot.top + l.pricePlot.bottom) / 2;
  const auto dealX = [&](int i) {
    return TickTimeToX(chart->GetSessions(), static_cast<unsigned>(32400 + 60 * i),
                       l.pricePlot.left + CTickChartWnd::kTimeInset, l.pricePlot.right);
  };
  // The pointer goes there too: where the mouse leaves the chart, the inspector takes the deal
  // under the pointer.
  const auto moveTo = [&](int x) {
    CPoint pt(x, y);
    chart->ClientToScreen(&pt);
    HeadlessMouseMove(pt.x, pt.y);
    MSG move = {};
    move.hwnd = chart->m_hWnd;
    move.message = WM_MOUSEMOVE;
    move.lParam = MAKELPARAM(x, y);
    if (!CWnd::WalkPreTranslateTree(nullptr, &move)) chart->SendMessage(WM_MOUSEMOVE, 0, move.lParam);
    LoopPump();
  };

  CInspectBar* bar = frame->GetInspectBar();
  const auto shownTime = [&] { return BarLines(bar).size() > 1 ? BarLines(bar)[1] : std::string(); };
  PressF2(chart);
  ASSERT_EQ(frame->GetDrawToolType(), CMainFrame::kToolInspector);
  const struct {
    BOOL crossLines;
    int deal;
    const char* shows;
  } kMoves[] = {{FALSE, 5, nullptr}, {TRUE, 5, "09:05:00"}, {TRUE, 20, "09:20:00"}, {FALSE, 10, "09:20:00"}};
  for (const auto& c : kMoves) {
    page->ShowCrossLine = c.crossLines;
    const std::string before = shownTime();
    moveTo(dealX(c.deal));
    if (c.shows) EXPECT_NE(std::string::npos, shownTime().find(c.shows)) << c.deal << " " << shownTime();
    else EXPECT_EQ(before, shownTime()) << c.deal;
  }
  page->ShowCrossLine = FALSE;
  PressF2(chart);
  EXPECT_EQ(frame->GetDrawToolType(), CMainFrame::kToolModify);
  frame->DestroyWindow();
  usertest::Pump();
}

}  // namespace

namespace {

constexpr int kKChartMode = 10;  // the K-line chart's pane mode

// A host that reports no tool manager.
class NoToolsHost final : public IPaneToolHost {
 public:
  BOOL HasToolMgr(CPaneFrame*) override { return FALSE; }
  void ReleasePaneTool(CPaneFrame*, CPaneWnd*) override {}
  void AttachPaneTool(CPaneFrame*, CPaneWnd*, BOOL) override {}
  void DropInspector(CPaneFrame*, CPaneWnd*) override {}
  void CancelPaneTool(CPaneFrame*, CPaneWnd*) override {}
  void EnableDrawingTools(CPaneFrame*, CPaneWnd*, BOOL) override {}
};

// A tab taking another mode moves the current tool: off the old pane's chart before that pane
// goes, onto the new pane's chart, with the modify tool current; a tab reset while the inspector
// works on its chart puts the inspector down; without a tool manager the mode stays.
TEST_F(InspectorToolTest, ATabTakingAnotherModeMovesTheToolToTheNewPanesChart) {
  StartQuotes();
  if (HasFatalFailure()) return;
  RegisterKChartPaneMode();
  RegisterTickPaneMode();
  CMainFrame* frame = ShowFrame(3, 2);
  ASSERT_NE(frame, nullptr);
  ASSERT_EQ(GetPaneToolHost(), CMainFrame::GetPaneToolHost());
  CString url = "page://[Mirat.RCFILE]\\TWChart";
  ASSERT_TRUE(frame->OpenUrl(url, 0));
  LoopPump();
  CPageHostWnd* host = PageHost(frame);
  ASSERT_NE(host, nullptr);
  CPaneFrame* cell = host->GetPageView()->GetActivePaneFrame();
  ASSERT_NE(cell, nullptr);
  ASSERT_EQ(cell->GetActiveModeSet()->GetMode(), kKChartMode);
  // The chart shows a symbol's bars (the inspector has lines to show).
  CXTPControlComboBox* combo = frame->GetSymbolCombo();
  ASSERT_NE(combo, nullptr);
  combo->SetEditText("2330.TW");
  combo->OnExecute();
  LoopPump();
  CToolMgr* tools = frame->GetToolMgr();
  ASSERT_NE(tools, nullptr);

  // A line tool working on the chart.
  frame->SendMessage(WM_COMMAND, 6243, 0);
  LoopPump();
  CWnd* chart = frame->GetActiveToolPane();
  ASSERT_NE(chart, nullptr);
  tools->SetToolWnd(chart, TRUE);
  ASSERT_EQ(tools->GetCurrentToolType(), 12);
  ASSERT_EQ(tools->GetToolWnd(), chart->m_hWnd);
  const HWND oldChart = chart->m_hWnd;

  // The tick mode: the old chart is let go before it goes, the modify tool is current and works
  // on the tick pane's chart when it shows one.
  ASSERT_TRUE(cell->SetActiveMode(kTickPaneMode));
  LoopPump();
  EXPECT_FALSE(::IsWindow(oldChart));
  EXPECT_EQ(tools->GetCurrentToolType(), CMainFrame::kToolModify);
  CWnd* tickChart = CMainFrame::GetPaneToolChart(cell->GetActivePane());
  EXPECT_EQ(tools->GetToolWnd(), tickChart != nullptr ? tickChart->m_hWnd : nullptr);

  // Back to the K-line: the tool works on the new chart.
  frame->SendMessage(WM_COMMAND, 6244, 0);  // the inspector, taken off by the switch
  LoopPump();
  ASSERT_TRUE(cell->SetActiveMode(kKChartMode));
  LoopPump();
  CWnd* newChart = CMainFrame::GetPaneToolChart(cell->GetActivePane());
  ASSERT_NE(newChart, nullptr);
  EXPECT_EQ(tools->GetToolWnd(), newChart->m_hWnd);
  EXPECT_EQ(tools->GetCurrentToolType(), CMainFrame::kToolModify);
  EXPECT_FALSE(frame->GetInspectBar()->GetFloatingFrame()->IsWindowVisible());

  // The inspector on the chart, then the tab reset: the modify tool, the bar closed.
  frame->SendMessage(WM_COMMAND, 6244, 0);
  LoopPump();
  ASSERT_EQ(tools->GetCurrentToolType(), CMainFrame::kToolInspector);
  ASSERT_TRUE(frame->GetInspectBar()->GetFloatingFrame()->IsWindowVisible());
  ASSERT_TRUE(cell->ResetActiveTab());
  LoopPump();
  EXPECT_EQ(cell->GetActiveModeSet()->GetMode(), 0);
  EXPECT_EQ(tools->GetCurrentToolType(), CMainFrame::kToolModify);
  EXPECT_FALSE(frame->GetInspectBar()->GetFloatingFrame()->IsWindowVisible());

  // Without a tool manager nothing changes.
  NoToolsHost none;
  SetPaneToolHost(&none);
  CPaneWnd* before = cell->GetActivePane();
  EXPECT_FALSE(cell->SetActiveMode(kKChartMode));
  EXPECT_EQ(cell->GetActivePane(), before);
  EXPECT_EQ(cell->GetActiveModeSet()->GetMode(), 0);
  SetPaneToolHost(CMainFrame::GetPaneToolHost());
  frame->DestroyWindow();
  usertest::Pump();
}

}  // namespace

namespace {

// A cell going inactive takes the current tool off its chart and coming back puts it on again;
// the data inspector keeps its tool meanwhile, only its bar closes.
TEST_F(InspectorToolTest, TheToolLeavesTheChartOfACellGoneInactiveAndComesBack) {
  StartQuotes();
  if (HasFatalFailure()) return;
  RegisterKChartPaneMode();
  CMainFrame* frame = ShowFrame(3, 2);
  ASSERT_NE(frame, nullptr);
  ASSERT_TRUE(OpenPageOn(frame, "TWChart", "2330.TW"));
  CPageHostWnd* host = PageHost(frame);
  ASSERT_NE(host, nullptr);
  CPaneFrame* cell = host->GetPageView()->GetActivePaneFrame();
  ASSERT_NE(cell, nullptr);
  auto* chart = dynamic_cast<CToolPaneBase*>(frame->GetActiveToolPane());
  ASSERT_NE(chart, nullptr);
  CDrawToolMgr* draw = frame->GetToolMgr()->GetDrawToolMgr();
  // A pane works with its main frame's tools, in a page or outside one.
  EXPECT_EQ(cell->GetActivePane()->GetToolMgr(), frame->GetToolMgr());
  auto* loose = new CPaneWnd;  // deletes itself with its window
  ASSERT_TRUE(loose->Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 10, 10), frame, 9999));
  EXPECT_EQ(loose->GetToolMgr(), frame->GetToolMgr());
  loose->DestroyWindow();

  frame->SendMessage(WM_COMMAND, 6243, 0);  // a line tool
  LoopPump();
  chart->AttachCurrentTool(TRUE);
  ASSERT_EQ(draw->GetBoundWnd(), chart);
  cell->SetActive(FALSE);
  EXPECT_EQ(draw->GetBoundWnd(), nullptr);
  EXPECT_EQ(frame->GetDrawToolType(), 12);
  cell->SetActive(TRUE);
  EXPECT_EQ(draw->GetBoundWnd(), chart);

  frame->SendMessage(WM_COMMAND, 6244, 0);  // the inspector, its bar open
  LoopPump();
  CMiniDockFrameWnd* floating = frame->GetInspectBar()->GetFloatingFrame();
  ASSERT_EQ(frame->GetDrawToolType(), CMainFrame::kToolInspector);
  ASSERT_TRUE(floating->IsWindowVisible());
  cell->SetActive(FALSE);
  EXPECT_FALSE(floating->IsWindowVisible());
  EXPECT_EQ(frame->GetDrawToolType(), CMainFrame::kToolInspector);
  cell->SetActive(TRUE);
  LoopPump();
  EXPECT_EQ(frame->GetDrawToolType(), CMainFrame::kToolInspector);
  frame->SendMessage(WM_COMMAND, 6231, 0);
  frame->DestroyWindow();
  usertest::Pump();
}

// The K-line pane's inspector action (quick code 8) goes to the frame's tools: the inspector
// goes on in the pane's chart, its bar showing the newest bar the chart feeds it and then the
// bar under the mouse (with Shift held), and off again at the next action; a pane outside any main frame changes
// nothing.
TEST_F(InspectorToolTest, TheKLinePanesInspectorActionTogglesTheFramesTool) {
  StartQuotes();
  if (HasFatalFailure()) return;
  RegisterKChartPaneMode();
  CMainFrame* frame = ShowFrame(3, 2);
  ASSERT_NE(frame, nullptr);
  ASSERT_TRUE(OpenPageOn(frame, "TWChart", "2330.TW"));
  auto* view = dynamic_cast<CgoxView*>(frame->GetCurrentView());
  ASSERT_NE(view, nullptr);
  auto* host = dynamic_cast<CPageHostWnd*>(view->GetHostedWnd());
  ASSERT_NE(host, nullptr);
  CPaneFrame* cell = host->GetPageView()->GetActivePaneFrame();
  ASSERT_NE(cell, nullptr);
  auto* pane = dynamic_cast<CKChartPaneWnd*>(cell->GetActivePane());
  ASSERT_NE(pane, nullptr);
  CWnd* chart = CMainFrame::GetPaneToolChart(pane);
  ASSERT_NE(chart, nullptr);
  CMiniDockFrameWnd* floating = frame->GetInspectBar()->GetFloatingFrame();
  ASSERT_NE(floating, nullptr);
  CRect rc;
  chart->GetClientRect(&rc);

  MakeKChartQuickCodeAction(8, 0)->Execute(pane);
  LoopPump();  // a posted inspector command as well would put the tool down again
  EXPECT_EQ(frame->GetDrawToolType(), CMainFrame::kToolInspector);
  EXPECT_TRUE(floating->IsWindowVisible());
  const std::vector<std::string> newest = BarLines(frame->GetInspectBar());
  // The mouse alone leaves it on the newest bar; with Shift held it takes the bar under it.
  MoveOver(chart, rc.CenterPoint().x, rc.CenterPoint().y);
  EXPECT_EQ(BarLines(frame->GetInspectBar()), newest);
  CDrawToolMgr::keyDown = [](int key) { return key == VK_SHIFT ? TRUE : FALSE; };
  MoveOver(chart, rc.CenterPoint().x + 1, rc.CenterPoint().y);
  CDrawToolMgr::keyDown = nullptr;
  EXPECT_TRUE(floating->IsWindowVisible());
  EXPECT_NE(BarLines(frame->GetInspectBar()), newest);

  MakeKChartQuickCodeAction(8, 1)->Execute(pane);
  LoopPump();
  EXPECT_EQ(frame->GetDrawToolType(), CMainFrame::kToolModify);
  EXPECT_FALSE(floating->IsWindowVisible());

  CWnd outside;  // a window of no main frame
  ASSERT_TRUE(outside.CreateEx(0, nullptr, "outside", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr));
  auto* loose = new KChartPane;  // the pane ends itself with its window
  ASSERT_TRUE(loose->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &outside, 110));
  loose->OnInitialUpdate();
  MakeKChartQuickCodeAction(8, 0)->Execute(loose);
  LoopPump();
  EXPECT_EQ(frame->GetDrawToolType(), CMainFrame::kToolModify);
  outside.DestroyWindow();
  frame->DestroyWindow();
  usertest::Pump();
}

// The page's delete-drawings command and the tool step of a page view making its cells: 6208 is
// enabled while the active tab's chart keeps drawn objects and drops them all, repaints and tells
// the frame's charts of the symbol; a view making its cells leaves no tool selected and bound.
TEST_F(InspectorToolTest, DeletingTheDrawingsEmptiesTheTabAndAViewPutsTheToolDown) {
  StartQuotes();
  if (HasFatalFailure()) return;
  RegisterKChartPaneMode();
  CMainFrame* frame = ShowFrame(3, 2);
  ASSERT_NE(frame, nullptr);
  ASSERT_TRUE(OpenPageOn(frame, "TWChart", "2330.TW"));
  auto* chart = dynamic_cast<CToolPaneBase*>(frame->GetActiveToolPane());
  ASSERT_NE(chart, nullptr);
  const CString key = chart->GetToolDataKey();
  ASSERT_FALSE(key.IsEmpty());
  CPageHostWnd* host = PageHost(frame);
  ASSERT_NE(host, nullptr);
  CPaneModeSet* set = host->GetPageView()->GetActivePaneFrame()->GetActiveModeSet();
  ASSERT_NE(set, nullptr);

  EXPECT_FALSE(StateOf(frame, 6208).enabled) << "nothing drawn yet";
  for (int type : {1, 16}) {
    CToolObject obj;
    obj.nType = type;
    obj.anchors[0] = {kToday, 0, 590.0 + type, 0};
    obj.anchors[1] = {kToday, 0, 600.0, 0};
    ASSERT_TRUE(chart->AddToolObject(obj));
  }
  ASSERT_EQ(chart->GetToolList()->size(), 2u);
  const CString kept = set->GetToolDataCommand();
  EXPECT_TRUE(StateOf(frame, 6208).enabled);

  // Another window of the frame hears which symbol's drawings changed.
  struct Listener : CWnd {
    std::vector<std::string> keys;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
      if (message == kMsgToolDataChanged) keys.emplace_back(reinterpret_cast<LPCSTR>(wParam));
      return CWnd::WindowProc(message, wParam, lParam);
    }
  } listener;
  ASSERT_TRUE(listener.Create(nullptr, "", WS_CHILD, CRect(0, 0, 10, 10), frame, 9713));
  frame->SendMessage(WM_COMMAND, 6208, 0);
  LoopPump();
  chart->ReloadToolList();
  EXPECT_TRUE(chart->GetToolList()->empty());
  EXPECT_NE(set->GetToolDataCommand(), kept) << "the tab's stored drawings went too";
  EXPECT_EQ(listener.keys, std::vector<std::string>{key.GetString()});
  EXPECT_FALSE(StateOf(frame, 6208).enabled);
  listener.DestroyWindow();

  // A line tool working on the chart, then a view making its cells.
  CToolMgr* tools = frame->GetToolMgr();
  ASSERT_NE(tools, nullptr);
  frame->SendMessage(WM_COMMAND, 6243, 0);
  LoopPump();
  tools->SetToolWnd(chart, TRUE);
  ASSERT_EQ(tools->GetCurrentToolType(), 12);
  // The page view asks the frame for its tool manager, for a typed character and for Tab.
  IPaneToolHost* toolHost = CMainFrame::GetPaneToolHost();
  EXPECT_EQ(toolHost->GetToolMgr(host->GetPageView()), tools);
  EXPECT_EQ(toolHost->GetToolMgr(nullptr), nullptr);
  CPaneFrame* cell = host->GetPageView()->GetActivePaneFrame();
  MSG typed{};
  typed.hwnd = chart->GetSafeHwnd();
  typed.message = WM_CHAR;
  typed.wParam = 'a';
  EXPECT_TRUE(toolHost->ToolTakesKey(cell, chart, &typed)) << "the line tool works in the chart";
  EXPECT_FALSE(toolHost->ToolTakesKey(cell, nullptr, &typed));
  EXPECT_FALSE(toolHost->IsToolCapturing(chart)) << "no figure begun";
  CMainFrame::GetPaneToolHost()->PutToolDown(nullptr);  // no view: nothing
  EXPECT_EQ(tools->GetCurrentToolType(), 12);
  CMainFrame::GetPaneToolHost()->PutToolDown(host->GetPageView());
  EXPECT_EQ(tools->GetCurrentToolType(), CMainFrame::kToolModify);
  EXPECT_EQ(tools->GetToolWnd(), nullptr);
  EXPECT_FALSE(toolHost->ToolTakesKey(cell, chart, &typed)) << "no tool works in the chart now";
  tools->SetToolWnd(chart, TRUE);
  ASSERT_EQ(tools->GetToolWnd(), chart->GetSafeHwnd());
  EXPECT_FALSE(toolHost->ToolTakesKey(cell, chart, &typed)) << "the selection tool leaves a typed code to symbol entry";
  frame->DestroyWindow();
  usertest::Pump();
}

// Putting a tool down needs no chart: in a view without a chart Escape and the pointer's command
// put the current tool down, while another tool is not taken up there.
TEST_F(InspectorToolTest, WithoutAChartEscapePutsTheToolDown) {
  CMainFrame* frame = ShowFrame(4);
  ASSERT_NE(frame, nullptr);
  ASSERT_EQ(frame->GetActiveToolPane(), nullptr);
  CToolMgr* tools = frame->GetToolMgr();
  ASSERT_NE(tools, nullptr);
  const struct {
    int tool;
    UINT command;
    int after;
  } kCases[] = {
      {12, kCmdEscape, CMainFrame::kToolModify},
      {CMainFrame::kToolInspector, kCmdEscape, CMainFrame::kToolModify},
      {CMainFrame::kToolInspector, CMainFrame::kCmdFirstDrawTool, CMainFrame::kToolModify},
      {CMainFrame::kToolModify, CMainFrame::kCmdFirstDrawTool + 1, CMainFrame::kToolModify},
  };
  for (const auto& c : kCases) {
    tools->SelectTool(c.tool);
    ASSERT_EQ(frame->GetDrawToolType(), c.tool);
    frame->SendMessage(WM_COMMAND, c.command, 0);
    LoopPump();
    EXPECT_EQ(frame->GetDrawToolType(), c.after) << c.tool << " " << c.command;
  }
  frame->DestroyWindow();
  usertest::Pump();
}

}  // namespace

