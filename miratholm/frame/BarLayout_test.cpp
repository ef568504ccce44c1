// The bars of the report desktop and of print preview: each hides what it has no use for and
// gives back exactly the bars (and the help pane) that were shown before, whichever way the
// user leaves it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clientlibs/VornProxy/VornProxy.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/docview/CGoxPreviewView.h"
#include "miratholm/docview/CgoxView.h"
#include "miratholm/frame/FrameSchemeHost_test.h"
#include "miratholm/frame/MainFrame.h"
#include "miratholm/frame/ToolbarButtonsSheet.h"
#include "miratholm/frame/TradePane.h"
#include "platform/controls/controls.h"
#include "platform/user/user_testutil.h"
#include "platform/xtp/CXTPCommandBars.h"
#include "platform/xtp/CXTPControl.h"

namespace {

// A login that gave the order-routing and report service.
struct ReportServiceHost : ICommonHost {
  int GetRunMode() override { return 1; }
};

class BarLayoutTest : public usertest::UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    ControlsRegisterClasses();
    SetPaintHost(&paint_);
    SetCommonHost(&host_);
    CMainFrameInit init;
    init.frameIndex = 6;
    HWND h = CreateMiratMainFrame(init);
    ASSERT_NE(h, nullptr);
    frame_ = static_cast<CMainFrame*>(CWnd::FromHandlePermanent(h));
    usertest::Pump();
    // The frame's own match-report and web toolbars, hidden until their desktops show them.
    for (int id : {7001, 7010}) {
      SCOPED_TRACE(id);
      ASSERT_NE(frame_->GetCommandBars()->GetToolBar(id), nullptr);
      ASSERT_FALSE(Visible(id));
    }
    if (CXTPToolBar* custom = frame_->GetCustomToolBar(0)) custom->SetVisible(TRUE);
  }
  void TearDown() override {
    if (frame_ != nullptr) frame_->DestroyWindow();
    usertest::Pump();
    SetCommonHost(nullptr);
    SetPaintHost(nullptr);
    UserTest::TearDown();
  }
  // The ids of the bars shown.
  std::vector<int> Shown() const {
    std::vector<int> shown;
    CXTPCommandBars* bars = frame_->GetCommandBars();
    for (int i = 0; i < bars->GetCount(); ++i)
      if (bars->GetAt(i)->IsVisible()) shown.push_back(bars->GetAt(i)->GetBarID());
    return shown;
  }
  BOOL Visible(int id) const {
    CXTPToolBar* bar = frame_->GetCommandBars()->GetToolBar(id);
    return bar != nullptr && bar->IsVisible();
  }
  FrameSchemeHost paint_;
  ReportServiceHost host_;
  CMainFrame* frame_ = nullptr;
};

// A frame made while the login gives the report service shows the service's menu at once: its
// pages come from the user configuration, which the frame reads only once its documents exist.
class ReportMenuTest : public usertest::UserTest {};

TEST_F(ReportMenuTest, AFrameMadeWithTheReportServiceShowsItsReportMenu) {
  ControlsRegisterClasses();
  FrameSchemeHost paint;
  ReportServiceHost host;
  SetPaintHost(&paint);
  SetCommonHost(&host);
  VornSetConnState(2);
  CMainFrameInit init;
  init.frameIndex = 7;
  init.userConfigXml = R"(<Configuration><TopMenu><Menu ID="0" name="Quotes"/></TopMenu><Module/><SalesMenu><DefaultVersion>
<Map ID="1500" Name="Sales" Col="2"><Node Name="R" Url="module://5?1510"/></Map>
<Map ID="1510" Name="Reports" Col="2"><Node Name="f" Url="module://11" Desc="Futures fills"/></Map>
</DefaultVersion></SalesMenu></Configuration>)";
  HWND h = CreateMiratMainFrame(init);
  ASSERT_NE(h, nullptr);
  auto* frame = static_cast<CMainFrame*>(CWnd::FromHandlePermanent(h));
  usertest::Pump();
  CXTPControl* menu = frame->GetCommandBars()->GetMenuBar()->GetControls()->FindControl(7006);
  EXPECT_NE(dynamic_cast<CXTPControlPopup*>(menu), nullptr);
  frame->DestroyWindow();
  usertest::Pump();
  VornSetConnState(0);
  SetCommonHost(nullptr);
  SetPaintHost(nullptr);
  CMainFrame::RememberDeliveredConfiguration("");
}

TEST_F(BarLayoutTest, TheReportDesktopShowsItsToolbarAloneAndGivesThePageBarsBack) {
  frame_->ShowDesktopTab(TRUE, kReportDesktopId);  // the service's tab, when creation did not show it
  ASSERT_EQ(frame_->GetMainStatusBar()->GetDesktopKind(kReportDesktopId), 2);
  if (frame_->FindDesktopFrame(kReportDesktopId) == nullptr) {
    ASSERT_TRUE(frame_->ResetDesktop(kReportDesktopId));
  }
  ASSERT_TRUE(frame_->ActivateDesktop(0, FALSE, FALSE));
  if (!frame_->IsHelpPaneShown(6704)) frame_->ToggleHelpPane(6704, FALSE);
  const bool helpPane = frame_->IsHelpPaneShown(6704);
  // The first start's symbol toolbar (in the menu bar's place) and a toolbar the user showed.
  ASSERT_TRUE(Visible(kIdSymbolToolBar));
  ASSERT_FALSE(frame_->GetCommandBars()->GetMenuBar()->IsVisible());
  frame_->SendMessage(WM_COMMAND, 6211, 0);
  ASSERT_TRUE(Visible(6993));
  const auto before = Shown();
  // Back to a page desktop straight away, or by way of the trade desktop.
  for (bool byTrade : {false, true}) {
    SCOPED_TRACE(byTrade);
    ASSERT_TRUE(frame_->ActivateDesktop(kReportDesktopId, FALSE, FALSE));
    EXPECT_EQ(frame_->GetDesktopLayout(), 2);
    EXPECT_FALSE(frame_->GetCommandBars()->GetMenuBar()->IsVisible());
    EXPECT_TRUE(Visible(7001));
    EXPECT_FALSE(Visible(7010));
    EXPECT_FALSE(Visible(6993));
    EXPECT_FALSE(Visible(kIdCustomToolBar1));
    EXPECT_FALSE(Visible(kIdFavoritesBar));
    EXPECT_FALSE(frame_->IsHelpPaneShown(6704));
    if (byTrade) {
      ASSERT_EQ(frame_->SwitchDesktop(kTradeDesktopId, FALSE, FALSE), kTradeDesktopId);
      ASSERT_EQ(frame_->SwitchDesktop(1, FALSE, FALSE), 1);
    } else {
      ASSERT_TRUE(frame_->ActivateDesktop(1, FALSE, FALSE));
    }
    EXPECT_EQ(frame_->GetDesktopLayout(), 1);
    EXPECT_EQ(Shown(), before);
    EXPECT_EQ(frame_->IsHelpPaneShown(6704), helpPane);
    // Between two page desktops nothing changes.
    ASSERT_TRUE(frame_->ActivateDesktop(0, FALSE, FALSE));
    EXPECT_EQ(Shown(), before);
  }
}

// The special desktops' layouts (kinds 4-6): no menu bar, symbol or ordinary toolbars, the web
// toolbar on kinds 5 and 6 only; a page desktop's layout gives every bar back, and going from one
// special kind to another keeps the page bars of before.
TEST_F(BarLayoutTest, TheSpecialDesktopsShowTheWebToolbarOnTheirKindsAndGiveThePageBarsBack) {
  ASSERT_TRUE(Visible(kIdSymbolToolBar));
  const auto before = Shown();
  struct Case {
    std::vector<int> kinds;  // applied in turn
    BOOL webBar;             // after the last
  };
  const Case cases[] = {{{4}, FALSE}, {{5}, TRUE}, {{6}, TRUE}, {{5, 4}, FALSE}, {{4, 6}, TRUE}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kinds.back() + 10 * c.kinds.front());
    for (int kind : c.kinds) frame_->SetHtmlBarLayout(kind);
    EXPECT_EQ(frame_->GetDesktopLayout(), c.kinds.back());
    EXPECT_EQ(Visible(7010), c.webBar);
    EXPECT_FALSE(frame_->GetCommandBars()->GetMenuBar()->IsVisible());
    EXPECT_FALSE(Visible(kIdSymbolToolBar));
    EXPECT_FALSE(Visible(kIdCustomToolBar1));
    EXPECT_FALSE(Visible(6993));
    EXPECT_FALSE(Visible(7001));
    frame_->SetHtmlBarLayout(1);
    EXPECT_EQ(frame_->GetDesktopLayout(), 1);
    EXPECT_EQ(Shown(), before);
  }
}

TEST_F(BarLayoutTest, PrintPreviewHidesTheBarsAndTheShownReportPaneAndGivesThemBack) {
  CTradePaneMgr* panes = frame_->GetDockingPaneManager();
  const bool reportPane = panes != nullptr && panes->FindPane(kIdTradeReportPane) != nullptr;
  if (reportPane && !panes->IsTradePaneShown(static_cast<int>(kIdTradeReportPane)))
    frame_->GetMainStatusBar()->ToggleReportPane();
  const auto before = Shown();
  auto* view = dynamic_cast<CgoxView*>(frame_->GetCurrentView());
  ASSERT_NE(view, nullptr);
  CGoxPreviewView* preview = view->OpenPrintPreview();
  ASSERT_NE(preview, nullptr);
  EXPECT_FALSE(frame_->GetCommandBars()->GetMenuBar()->IsVisible());
  EXPECT_FALSE(Visible(kIdCustomToolBar1));
  EXPECT_FALSE(frame_->GetMainStatusBar()->IsWindowVisible());
  if (reportPane) {
    EXPECT_FALSE(panes->IsTradePaneShown(static_cast<int>(kIdTradeReportPane)));
  }
  preview->DestroyWindow();  // the preview's end
  usertest::Pump();
  EXPECT_FALSE(view->IsInPrintPreview());
  EXPECT_EQ(Shown(), before);
  EXPECT_TRUE(frame_->GetMainStatusBar()->IsWindowVisible());
  if (reportPane) {
    EXPECT_TRUE(panes->IsTradePaneShown(static_cast<int>(kIdTradeReportPane)));
  }
}

// The session window's side of a close: whether it is ending the program; a close it is asked
// about goes ahead.
LRESULT g_sessionExiting = 0;
LRESULT CALLBACK ClosingSessionProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == kMsgFrameToSessionExiting) return g_sessionExiting;
  if (msg == kMsgFrameToSessionCloseQuery) return kCloseAnswerFrame;
  return ::DefWindowProcA(h, msg, wp, lp);
}

// A close during print preview ends the preview; the frame goes too only while the session is
// ending the program (or when no session window stands behind it).
TEST_F(BarLayoutTest, AClosesFirstStepEndsThePrintPreview) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = ClosingSessionProc;
  wc.lpszClassName = "BarLayoutClosingSession";
  ::RegisterClassA(&wc);
  HWND session = ::CreateWindowExA(0, wc.lpszClassName, "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(session, nullptr);
  const struct {
    bool withSession;
    LRESULT exiting;
    bool frameGoes;
  } cases[] = {{true, 0, false}, {true, 1, true}, {false, 0, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.withSession) + " " + std::to_string(c.exiting));
    g_sessionExiting = c.exiting;
    CMainFrameInit init;
    init.frameIndex = 9;
    if (c.withSession) init.sessionWnd = session;
    HWND h = CreateMiratMainFrame(init);
    ASSERT_NE(h, nullptr);
    auto* frame = static_cast<CMainFrame*>(CWnd::FromHandlePermanent(h));
    usertest::Pump();
    auto* view = dynamic_cast<CgoxView*>(frame->GetCurrentView());
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->OpenPrintPreview(), nullptr);
    ::SendMessageA(h, WM_CLOSE, 0, 0);
    usertest::Pump();
    EXPECT_EQ(::IsWindow(h) == FALSE, c.frameGoes);
    if (c.frameGoes) continue;
    EXPECT_FALSE(view->IsInPrintPreview());
    EXPECT_FALSE(frame->IsClosing());
    EXPECT_TRUE(frame->GetMainStatusBar()->IsWindowVisible()) << "the preview's end gives the bars back";
    // The next close is an ordinary one.
    ::SendMessageA(h, WM_CLOSE, 0, 0);
    usertest::Pump();
    EXPECT_FALSE(::IsWindow(h));
  }
  ::DestroyWindow(session);
}

}  // namespace
