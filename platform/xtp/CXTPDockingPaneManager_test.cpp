// Docking panes on a frame: docking around the client area, tabs, closing and showing, floating,
// pinning away into the side strip, resizing by the splitter, and the layout saved and restored
// across frames together with the command bars.
#include "platform/xtp/CXTPDockingPaneManager.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "platform/controls/controls.h"
#include "platform/user/user_testutil.h"
#include "platform/xtp/CXTPFrameWnd.h"

namespace {

enum { kOrders = 1, kFills = 2, kNews = 3, kQuotes = 4 };

class CPaneFrame : public CXTPFrameWnd {
 public:
  std::map<int, std::unique_ptr<CWnd>> windows;
  CXTPDockingPaneManager panes;  // after the windows: it goes first
  std::vector<std::string> log;
  BOOL keepOpen = FALSE;
  afx_msg LRESULT OnPaneNotify(WPARAM code, LPARAM lParam) {
    auto* pane = reinterpret_cast<CXTPDockingPane*>(lParam);
    if (code == XTP_DPN_SHOWWINDOW) {
      // Each pane's window is made when the pane first shows.
      auto w = std::make_unique<CWnd>();
      w->Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 10, 10), this, 500 + pane->GetID());
      pane->Attach(w.get());
      windows[pane->GetID()] = std::move(w);
      log.push_back("show " + std::to_string(pane->GetID()));
      return 1;
    }
    if (code == XTP_DPN_CLOSEPANE) {
      log.push_back("close " + std::to_string(pane->GetID()));
      return keepOpen;
    }
    return 0;
  }
  void OnDestroyFrame() {
    // The panes' windows are the frame's to destroy, before the manager lets them go.
    for (auto& [id, w] : windows)
      if (w->GetSafeHwnd()) w->DestroyWindow();
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPaneFrame, CXTPFrameWnd)
  ON_MESSAGE(XTPWM_DOCKINGPANE_NOTIFY, OnPaneNotify)
END_MESSAGE_MAP()

class DockingTest : public usertest::UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    ControlsRegisterClasses();
    frame_ = MakeFrame();
  }
  void TearDown() override {
    Destroy();
    UserTest::TearDown();
  }
  CPaneFrame* MakeFrame() {
    auto* f = new CPaneFrame;
    EXPECT_TRUE(f->Create(nullptr, "panes", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(50, 50, 750, 550)));
    view_ = new CWnd;
    view_->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), f, AFX_IDW_PANE_FIRST);
    return f;
  }
  void Destroy() {
    if (frame_ && ::IsWindow(frame_->GetSafeHwnd())) {
      frame_->OnDestroyFrame();
      frame_->DestroyWindow();
    }
    frame_ = nullptr;
    delete view_;
    view_ = nullptr;
    usertest::Pump();
  }
  // A window's rectangle in the frame's client area, as text so that a failure shows it.
  std::string In(CWnd* w) {
    CRect rc;
    w->GetWindowRect(&rc);
    frame_->ScreenToClient(&rc);
    return R(rc);
  }
  static std::string R(const CRect& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," + std::to_string(r.bottom);
  }
  CRect RectIn(CWnd* w) {
    CRect rc;
    w->GetWindowRect(&rc);
    frame_->ScreenToClient(&rc);
    return rc;
  }
  CRect Client() {
    CRect rc;
    frame_->GetClientRect(&rc);
    return rc;
  }
  CWnd* Window(int id) { return frame_->windows.count(id) ? frame_->windows[id].get() : nullptr; }
  DWORD Next(DWORD gap = 1000) { return time_ += gap; }
  void ClickIn(CWnd* w, CPoint p, bool twice = false) {
    w->ClientToScreen(&p);
    UserInjectMouse(p.x, p.y, USER_MOUSE_LDOWN, 0, 0, Next());
    UserInjectMouse(p.x, p.y, USER_MOUSE_LUP, 0, 0, Next(10));
    if (twice) {
      UserInjectMouse(p.x, p.y, USER_MOUSE_LDOWN, 0, 0, Next(10));
      UserInjectMouse(p.x, p.y, USER_MOUSE_LUP, 0, 0, Next(10));
    }
    usertest::Pump();
  }
  void Drag(CWnd* w, CPoint from, CPoint to) {
    w->ClientToScreen(&from);
    w->ClientToScreen(&to);
    UserInjectMouse(from.x, from.y, USER_MOUSE_LDOWN, 0, 0, Next());
    usertest::Pump();
    UserInjectMouse(to.x, to.y, USER_MOUSE_MOVE, 0, 0, Next(10));
    usertest::Pump();
    UserInjectMouse(to.x, to.y, USER_MOUSE_LUP, 0, 0, Next(10));
    usertest::Pump();
  }
  // The standard arrangement: orders left (with news as a second tab), fills at the bottom.
  void Arrange(CPaneFrame* f) {
    ASSERT_TRUE(f->panes.InstallDockingPanes(f));
    CXTPDockingPane* orders = f->panes.CreatePane(kOrders, CRect(0, 0, 150, 100), xtpPaneDockLeft);
    CXTPDockingPane* fills = f->panes.CreatePane(kFills, CRect(0, 0, 100, 120), xtpPaneDockBottom);
    CXTPDockingPane* news = f->panes.CreatePane(kNews, CRect(0, 0, 100, 100), xtpPaneDockRight);
    orders->SetTitle("Orders");
    fills->SetTitle("Fills");
    news->SetTitle("News");
    f->panes.AttachPane(news, orders);
    orders->Select();
    usertest::Pump();
  }

  CPaneFrame* frame_ = nullptr;
  CWnd* view_ = nullptr;
  DWORD time_ = 700000;
};

TEST_F(DockingTest, PanesDockAroundTheClientAreaAndTabsShowOneWindowAtATime) {
  Arrange(frame_);
  CXTPDockingPane* orders = frame_->panes.FindPane(kOrders);
  CXTPDockingPane* news = frame_->panes.FindPane(kNews);
  CXTPDockingPaneTabbedContainer* left = orders->GetContainer();
  ASSERT_EQ(news->GetContainer(), left);
  EXPECT_EQ(left->GetVisiblePaneCount(), 2);
  CRect client = Client();
  EXPECT_EQ(In(left), R(CRect(0, 0, 150, client.bottom)));
  EXPECT_EQ(In(frame_->panes.FindPane(kFills)->GetContainer()), R(CRect(150, client.bottom - 120, client.right, client.bottom)));
  EXPECT_EQ(In(view_), R(CRect(150, 0, client.right, client.bottom - 120)));
  // Windows were asked for as panes showed; the pane's window lies in its container.
  ASSERT_NE(Window(kOrders), nullptr);
  EXPECT_EQ(::GetParent(Window(kOrders)->GetSafeHwnd()), left->GetSafeHwnd());
  EXPECT_TRUE(Window(kOrders)->IsWindowVisible());
  EXPECT_FALSE(Window(kNews)->IsWindowVisible());
  // A click on the second tab shows its pane.
  ClickIn(left, left->GetTabRect(1).CenterPoint());
  EXPECT_TRUE(news->IsSelected());
  EXPECT_TRUE(Window(kNews)->IsWindowVisible());
  EXPECT_FALSE(Window(kOrders)->IsWindowVisible());
}

TEST_F(DockingTest, TheCloseButtonAsksTheFrameAndShowPaneBringsThePaneBack) {
  Arrange(frame_);
  CXTPDockingPaneTabbedContainer* bottom = frame_->panes.FindPane(kFills)->GetContainer();
  frame_->keepOpen = TRUE;
  ClickIn(bottom, bottom->GetCloseButtonRect().CenterPoint());
  EXPECT_FALSE(frame_->panes.FindPane(kFills)->IsClosed());
  frame_->keepOpen = FALSE;
  ClickIn(bottom, bottom->GetCloseButtonRect().CenterPoint());
  EXPECT_EQ(frame_->log.back(), "close 2");
  EXPECT_TRUE(frame_->panes.FindPane(kFills)->IsClosed());
  EXPECT_FALSE(bottom->IsWindowVisible());
  EXPECT_EQ(RectIn(view_).bottom, Client().bottom);  // the band is given back
  frame_->panes.ShowPane(kFills);
  EXPECT_FALSE(frame_->panes.FindPane(kFills)->IsClosed());
  EXPECT_EQ(RectIn(view_).bottom, Client().bottom - 120);
  // Closing one tab leaves the other.
  CXTPDockingPaneTabbedContainer* left = frame_->panes.FindPane(kOrders)->GetContainer();
  frame_->panes.ClosePane(kOrders);
  EXPECT_TRUE(left->IsWindowVisible());
  EXPECT_TRUE(frame_->panes.FindPane(kNews)->IsSelected());
  EXPECT_TRUE(left->GetTabRect(0).IsRectEmpty());  // one pane left: no tabs
}

TEST_F(DockingTest, FloatingAndDockingBackAndTheSplitterResizesTheSide) {
  Arrange(frame_);
  CXTPDockingPane* fills = frame_->panes.FindPane(kFills);
  frame_->panes.FloatPane(fills, CRect(300, 300, 520, 460));
  ASSERT_TRUE(fills->IsFloating());
  HWND mini = ::GetParent(fills->GetContainer()->GetSafeHwnd());
  EXPECT_FALSE(::GetWindowLongA(mini, GWL_STYLE) & WS_CHILD);
  CRect rc;
  ::GetWindowRect(mini, &rc);
  EXPECT_EQ(R(rc), R(CRect(300, 300, 520, 460)));
  EXPECT_EQ(RectIn(view_).bottom, Client().bottom);
  // A double click on the caption docks it where it was.
  CXTPDockingPaneTabbedContainer* c = fills->GetContainer();
  ClickIn(c, CPoint(20, c->GetCaptionRect().CenterPoint().y), true);
  EXPECT_FALSE(fills->IsFloating());
  EXPECT_EQ(fills->GetDirection(), xtpPaneDockBottom);
  EXPECT_EQ(RectIn(view_).bottom, Client().bottom - 120);

  CXTPDockingPaneTabbedContainer* left = frame_->panes.FindPane(kOrders)->GetContainer();
  CPoint edge = left->GetSplitterRect().CenterPoint();
  Drag(left, edge, edge + CPoint(40, 0));
  EXPECT_EQ(RectIn(left).Width(), 190);
  EXPECT_EQ(RectIn(view_).left, 190);
}

TEST_F(DockingTest, APinnedPaneFoldsIntoItsSideStripAndSlidesOutOverTheFrame) {
  Arrange(frame_);
  CXTPDockingPaneTabbedContainer* left = frame_->panes.FindPane(kOrders)->GetContainer();
  ClickIn(left, left->GetPinButtonRect().CenterPoint());
  EXPECT_TRUE(frame_->panes.FindPane(kOrders)->IsHidden());
  CRect strip = frame_->panes.GetAutoHideRect(xtpPaneDockLeft);
  EXPECT_EQ(strip.left, 0);
  EXPECT_GT(strip.Width(), 10);
  EXPECT_EQ(RectIn(view_).left, strip.right);
  EXPECT_FALSE(left->IsWindowVisible());
  // Both tabs of the container are in the strip; a click slides the pane out, over the view.
  CXTPDockingPane* hit = frame_->panes.HitTestAutoHide(CPoint(strip.CenterPoint().x, strip.top + 8));
  ASSERT_EQ(hit, frame_->panes.FindPane(kOrders));
  frame_->panes.SlideOut(hit, TRUE);
  EXPECT_TRUE(left->IsWindowVisible());
  EXPECT_EQ(RectIn(left).left, strip.right);
  EXPECT_EQ(RectIn(view_).left, strip.right);  // it takes no room
  frame_->panes.SlideOut(hit, FALSE);
  EXPECT_FALSE(left->IsWindowVisible());
  frame_->panes.HidePane(hit);  // pinned back
  EXPECT_EQ(RectIn(view_).left, 150);
  EXPECT_TRUE(frame_->panes.GetAutoHideRect(xtpPaneDockLeft).IsRectEmpty());
}

class CLayoutApp : public CWinApp {
 public:
  CLayoutApp() : CWinApp("XtpPanes") {}
};

TEST_F(DockingTest, AFrameWithBarsAndPanesRestoresItsLayoutAcrossARestart) {
  CLayoutApp app;
  app.SetRegistryKey("XtpTest");
  auto build = [this](CPaneFrame* f) {
    ASSERT_TRUE(f->InitCommandBars());
    CXTPCommandBars* bars = f->GetCommandBars();
    CMenu menu;
    menu.Attach(UserMenuFromDefinition("POPUP \"&File\" BEGIN MENUITEM \"E&xit\", 101 END"));
    bars->SetMenu("Menu", 0)->LoadMenu(&menu);
    menu.DestroyMenu();
    CXTPToolBar* tools = bars->Add("Standard", xtpBarTop);
    tools->SetBarID(7001);
    auto* combo = static_cast<CXTPControlComboBox*>(tools->GetControls()->Add(xtpControlComboBox, 200));
    combo->AddString("TW");
    combo->AddString("HK");
    Arrange(f);
    f->RecalcLayout();
  };
  build(frame_);
  CXTPDockingPaneManager& panes = frame_->panes;
  panes.FloatPane(panes.FindPane(kFills), CRect(320, 260, 560, 420));
  panes.FindPane(kNews)->Select();
  CXTPDockingPaneTabbedContainer* left = panes.FindPane(kOrders)->GetContainer();
  CPoint edge = left->GetSplitterRect().CenterPoint();
  Drag(left, edge, edge + CPoint(-30, 0));
  frame_->GetCommandBars()->GetToolBar(7001)->SetPosition(xtpBarBottom);
  std::unique_ptr<CXTPDockingPaneLayout> layout(panes.CreateLayout());
  panes.GetLayout(layout.get());
  layout->Save("0\\PaneLayout");
  frame_->GetCommandBars()->SaveBarState("0\\BarState");
  std::string viewBefore = In(view_);
  Destroy();

  frame_ = MakeFrame();
  build(frame_);
  std::unique_ptr<CXTPDockingPaneLayout> loaded(frame_->panes.CreateLayout());
  ASSERT_TRUE(loaded->Load("0\\PaneLayout"));
  frame_->panes.SetLayout(loaded.get());
  frame_->GetCommandBars()->LoadBarState("0\\BarState");
  CXTPDockingPane* fills = frame_->panes.FindPane(kFills);
  ASSERT_TRUE(fills->IsFloating());
  CRect rc;
  ::GetWindowRect(::GetParent(fills->GetContainer()->GetSafeHwnd()), &rc);
  EXPECT_EQ(R(rc), R(CRect(320, 260, 560, 420)));
  EXPECT_TRUE(frame_->panes.FindPane(kNews)->IsSelected());
  EXPECT_EQ(frame_->panes.FindPane(kNews)->GetContainer(), frame_->panes.FindPane(kOrders)->GetContainer());
  EXPECT_EQ(RectIn(frame_->panes.FindPane(kOrders)->GetContainer()).Width(), 120);
  EXPECT_EQ(frame_->GetCommandBars()->GetToolBar(7001)->GetPosition(), xtpBarBottom);
  EXPECT_EQ(In(view_), viewBefore);
}

TEST(DockingLayoutTest, LayoutTextRoundTripsAndOtherTextIsRefused) {
  CXTPDockingPaneLayout a(nullptr);
  a.m_containers.push_back({xtpPaneDockRight, TRUE, FALSE, 180, CRect(1, 2, 300, 400)});
  a.m_panes.push_back({7, "Order book", 0, FALSE, TRUE});
  CXTPDockingPaneLayout b(nullptr);
  ASSERT_TRUE(b.FromText(a.ToText()));
  EXPECT_EQ(std::string(b.ToText()), std::string(a.ToText()));
  EXPECT_EQ(std::string(b.m_panes[0].strTitle), "Order book");
  for (const char* bad : {"", "garbage", "XTPDockingPaneLayout 1\nP 1 5 0 0 x\n", "XTPDockingPaneLayout 1\nC 1 x\n"})
    EXPECT_FALSE(b.FromText(bad)) << bad;
  EXPECT_EQ(std::string(b.ToText()), std::string(a.ToText()));  // a refused text changes nothing
}

}  // namespace
