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
#include "miratholm/chart/kline/CKChartPaneWnd.h"
#include "miratholm/chart/kline/CTAChartWnd.h"
#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/docview/PagePaths.h"
#include "miratholm/frame/FrameSchemeHost_test.h"
#include "miratholm/frame/InspectBar.h"
#include "miratholm/frame/MainFrame.h"
#include "miratholm/layout/settings/kchart/CKChartModeData.h"
#include "miratholm/quote/CStockMgr.h"
#include "platform/controls/controls.h"
#include "platform/display/display.h"
#include "platform/display/headlessinput.h"
#include "platform/user/user_testutil.h"

namespace {

class KChartPane : public CKChartPaneWnd {
 public:
  CKChartModeData settings;
  CKChartModeData* GetKChartModeData() override { return &settings; }
};

constexpr int kToday = 20250310;

// 60 daily bars from 2025/01/01 (the 1st to the 28th of January and February, then March's
// first four days), closes 1000, 1003, ... (repeating after 40).
std::vector<QuoteBar> Days() {
  std::vector<QuoteBar> out;
  for (int month = 1; month <= 3; ++month)
    for (int day = 1; day <= (month < 3 ? 28 : 4); ++day) {
      QuoteBar b;
      b.date = 20250000 + month * 100 + day;
      b.close = 1000 + static_cast<int>(out.size() % 40) * 3;
      b.open = b.close - 5;
      b.high = b.close + 10;
      b.low = b.close - 10;
      b.volume = 100;
      out.push_back(b);
    }
  return out;
}

// The chart's lines as the inspector shows them: every group's lines in order.
std::vector<std::string> ChartLines(CTAChartWnd* chart) {
  std::vector<CInspectGroup> groups;
  chart->GetInspectorLines(&groups);
  std::vector<std::string> out;
  for (const CInspectGroup& g : groups)
    for (const CInspectLine& l : g) out.push_back(std::string(l.label.GetString()) + "=" + l.value.GetString());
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
  CMainFrameInit init;
  init.frameIndex = 3;
  init.connectionState = 2;
  HWND h = CreateMiratMainFrame(init);
  ASSERT_NE(h, nullptr);
  auto* frame = static_cast<CMainFrame*>(CWnd::FromHandlePermanent(h));
  frame->ShowWindow(SW_SHOWNORMAL);
  usertest::Pump();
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

  // F2 (the pane has the keys): the tool is on and the bar shows the chart's lines.
  PressF2(pane);
  EXPECT_EQ(frame->GetDrawToolType(), CMainFrame::kToolInspector);
  EXPECT_TRUE(floating->IsWindowVisible());
  EXPECT_EQ(bar->GetChart(), chart);
  EXPECT_EQ(BarLines(bar), ChartLines(chart));

  // The cursor on another bar: the bar's lines are that bar's, at each move.
  for (int x : {barX(20), barX(10), barX(0)}) {
    MoveOver(chart, x, y);
    ASSERT_TRUE(chart->IsCursorShown()) << x;
    EXPECT_TRUE(floating->IsWindowVisible()) << x;
    EXPECT_EQ(BarLines(bar), ChartLines(chart)) << x;
  }
  const std::vector<std::string> late = BarLines(bar);
  MoveOver(chart, barX(20), y);
  EXPECT_NE(BarLines(bar), late);  // another date, other prices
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

}  // namespace
