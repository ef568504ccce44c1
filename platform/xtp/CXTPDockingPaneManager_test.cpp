// Docking panes on a frame: docking around the client area, tabs, closing and showing, floating,
// pinning away into the side strip, resizing by the splitter, and the layout saved and restored
// across frames together with the command bars.
#include "platform/xtp/CXTPDockingPaneManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/controls/controls.h"
#include "platform/mfc/mfc_testutil.h"
#include "platform/xtp/xtp_testutil.h"
#include "platform/user/user_testutil.h"
#include "platform/xtp/CXTPDockingPanePaintManager.h"
#include "platform/xtp/CXTPFrameWnd.h"
#include "platform/xtp/CXTPTabControl.h"
#include "platform/xtp/XTPDragFrame.h"

namespace {

enum { kOrders = 1, kFills = 2, kNews = 3, kQuotes = 4 };

class CPaneFrame : public CXTPFrameWnd {
 public:
  std::map<int, std::unique_ptr<CWnd>> windows;
  CXTPDockingPaneManager panes;  // after the windows: it goes first
  std::vector<std::string> log;
  BOOL keepOpen = FALSE;
  std::vector<std::string> actions;
  std::set<int> cancel;  // the actions the frame cancels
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
    if (code == XTP_DPN_ACTION) {
      auto* a = reinterpret_cast<XTP_DOCKINGPANE_ACTION*>(lParam);
      std::string line = "action " + std::to_string(a->action) + " " + std::to_string(a->pPane->GetID());
      if (a->action == xtpPaneActionDocking || a->action == xtpPaneActionDocked) line += " side " + std::to_string(a->direction);
      actions.push_back(line);
      EXPECT_EQ(a->pContainer, a->pPane->GetContainer());
      a->bCancel = cancel.count(a->action) != 0;
      return 0;
    }
    if (code == XTP_DPN_CAPTIONBUTTONCLICK) {
      auto* click = reinterpret_cast<XTP_DOCKINGPANE_CLICK*>(lParam);
      log.push_back("button " + std::to_string(click->nID) + " " + std::to_string(click->pPane ? click->pPane->GetID() : 0));
      return 0;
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
    DragLooking(w, from, to, [] {});
  }
  // A drag that stops over the target to look before the button goes up.
  void DragLooking(CWnd* w, CPoint from, CPoint to, const std::function<void()>& look) {
    w->ClientToScreen(&from);
    w->ClientToScreen(&to);
    UserInjectMouse(from.x, from.y, USER_MOUSE_LDOWN, 0, 0, Next());
    usertest::Pump();
    UserInjectMouse(to.x, to.y, USER_MOUSE_MOVE, 0, 0, Next(10));
    usertest::Pump();
    look();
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

TEST_F(DockingTest, TheSiteHearsOfActionsOnPanesAndCancelsThoseAboutToHappen) {
  Arrange(frame_);
  CXTPDockingPaneManager& m = frame_->panes;
  CXTPDockingPane* fills = m.FindPane(kFills);
  CXTPDockingPaneTabbedContainer* left = m.FindPane(kOrders)->GetContainer();
  using Lines = std::vector<std::string>;
  const struct {
    const char* what;
    std::set<int> cancel;
    std::function<void()> act;
    Lines told;
  } cases[] = {
      {"close", {}, [&] { m.ClosePane(kFills); }, {"action 2 2", "action 3 2"}},
      {"show again", {}, [&] { m.ShowPane(kFills); }, {"action 14 2"}},
      {"show another tab", {}, [&] { m.ShowPane(kNews); }, {"action 14 3"}},
      {"tab already shown", {}, [&] { m.ShowPane(kNews); }, {}},
      {"dock", {}, [&] { m.DockPane(fills, xtpPaneDockTop); }, {"action 4 2 side 2", "action 5 2 side 2"}},
      {"dock cancelled", {xtpPaneActionDocking}, [&] { m.DockPane(fills, xtpPaneDockRight); }, {"action 4 2 side 1"}},
      {"close cancelled", {xtpPaneActionClosing}, [&] { m.ClosePane(kOrders); }, {"action 2 1"}},
      {"pin away", {}, [&] { m.HidePane(fills); }, {}},
      {"slide out", {}, [&] { m.SlideOut(fills, TRUE); }, {"action 13 2"}},
      {"drag cancelled", {xtpPaneActionDragging},
       [&] { Drag(left, CPoint(left->GetCaptionRect().left + 20, left->GetCaptionRect().CenterPoint().y), CPoint(300, 200)); },
       {"action 17 3"}},
  };
  for (const auto& c : cases) {
    frame_->actions.clear();
    frame_->cancel = c.cancel;
    c.act();
    EXPECT_EQ(frame_->actions, c.told) << c.what;
  }
  // What was cancelled did not happen.
  EXPECT_EQ(fills->GetDirection(), xtpPaneDockTop);
  EXPECT_FALSE(m.FindPane(kOrders)->IsClosed());
  EXPECT_FALSE(m.FindPane(kNews)->IsFloating());
  EXPECT_EQ(m.FindPane(kNews)->GetDirection(), xtpPaneDockLeft);
  EXPECT_TRUE(m.GetDragFrame()->GetShownRect().IsRectEmpty());
  // Without the cancel the same drag floats the container.
  frame_->cancel.clear();
  Drag(left, CPoint(left->GetCaptionRect().left + 20, left->GetCaptionRect().CenterPoint().y), CPoint(300, 200));
  EXPECT_TRUE(m.FindPane(kNews)->IsFloating());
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
  EXPECT_TRUE(frame_->panes.GetAutoHidePanel(xtpPaneDockLeft)->HasActiveWindow());
  EXPECT_EQ(RectIn(left).left, strip.right);
  EXPECT_EQ(RectIn(view_).left, strip.right);  // it takes no room
  frame_->panes.SlideOut(hit, FALSE);
  EXPECT_FALSE(left->IsWindowVisible());
  frame_->panes.HidePane(hit);  // pinned back
  EXPECT_EQ(RectIn(view_).left, 150);
  EXPECT_TRUE(frame_->panes.GetAutoHideRect(xtpPaneDockLeft).IsRectEmpty());
}

// The auto-hide button's state bits: its pin shows while the container is docked (so a
// program's container can test the bit), not while it floats, and is pushed while pinned away.
TEST_F(DockingTest, TheAutoHideButtonsStateBitsFollowWhereItsContainerIs) {
  Arrange(frame_);
  CXTPDockingPaneManager& m = frame_->panes;
  CXTPDockingPane* fills = m.FindPane(kFills);
  CXTPDockingPaneTabbedContainer* c = fills->GetContainer();
  EXPECT_EQ(c->GetCaptionButtonState(XTP_IDS_DOCKINGPANE_AUTOHIDE), static_cast<DWORD>(xtpPanePinVisible));
  EXPECT_EQ(c->GetCaptionButtonState(XTP_IDS_DOCKINGPANE_CLOSE), 0u);
  EXPECT_FALSE(c->GetPinButtonRect().IsRectEmpty());
  CXTPDockingPaneCaptionButton bare;
  bare.nID = XTP_IDS_DOCKINGPANE_AUTOHIDE;
  EXPECT_FALSE(c->IsCaptionButtonVisible(&bare));

  m.HidePane(fills);
  EXPECT_EQ(c->GetCaptionButtonState(XTP_IDS_DOCKINGPANE_AUTOHIDE), static_cast<DWORD>(xtpPanePinVisible | xtpPanePinPushed));
  m.HidePane(fills);
  ASSERT_FALSE(fills->IsHidden());

  m.FloatPane(fills, CRect(300, 300, 520, 460));
  c = fills->GetContainer();
  EXPECT_EQ(c->GetCaptionButtonState(XTP_IDS_DOCKINGPANE_AUTOHIDE), 0u);
  EXPECT_TRUE(c->GetPinButtonRect().IsRectEmpty());
  EXPECT_FALSE(c->GetCloseButtonRect().IsRectEmpty());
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

// Panes move by dragging their caption (a tab takes its pane alone): to a frame edge they dock
// outside what is docked there, onto another container's edge they split its place (along the
// side or in a band of their own beside it), onto its caption they join it as tabs, elsewhere
// they float; the edge between two containers of a band shares the band's length.
TEST_F(DockingTest, DraggedPanesDockSplitNestJoinAsTabsOrFloat) {
  Arrange(frame_);
  CXTPDockingPaneManager& m = frame_->panes;
  CXTPDockingPaneTabbedContainer* left = m.FindPane(kOrders)->GetContainer();
  CXTPDockingPane* fills = m.FindPane(kFills);
  CRect client = Client();
  auto grip = [](CXTPDockingPaneTabbedContainer* c) { return CPoint(c->GetCaptionRect().left + 20, c->GetCaptionRect().CenterPoint().y); };
  auto to = [&](CPoint p) {  // a point of the frame's client area in the container's coordinates
    frame_->ClientToScreen(&p);
    fills->GetContainer()->ScreenToClient(&p);
    return p;
  };

  Drag(fills->GetContainer(), grip(fills->GetContainer()), to(CPoint(client.right - 4, client.Height() / 2)));
  EXPECT_FALSE(fills->IsFloating());
  EXPECT_EQ(fills->GetDirection(), xtpPaneDockRight);
  EXPECT_EQ(RectIn(fills->GetContainer()).right, client.right);
  EXPECT_EQ(RectIn(view_).right, RectIn(fills->GetContainer()).left);

  // Onto the lower quarter of the left container: the left band holds both, one above the other.
  CRect l = RectIn(left);
  Drag(fills->GetContainer(), grip(fills->GetContainer()), to(CPoint(l.CenterPoint().x, l.bottom - 20)));
  EXPECT_EQ(fills->GetDirection(), xtpPaneDockLeft);
  EXPECT_EQ(fills->GetContainer()->GetBand(), left->GetBand());
  CRect top = RectIn(left), low = RectIn(fills->GetContainer());
  EXPECT_EQ(top.top, 0);
  EXPECT_EQ(low.top, top.bottom);
  EXPECT_EQ(low.bottom, client.bottom);
  EXPECT_EQ(low.left, top.left);
  EXPECT_EQ(low.right, top.right);
  EXPECT_NEAR(top.Height(), low.Height(), 1);
  EXPECT_EQ(RectIn(view_).left, top.right);
  // The edge between them moves by a drag; the band keeps its length.
  CRect edge = left->GetSplitterAlongRect();
  ASSERT_FALSE(edge.IsRectEmpty());
  Drag(left, edge.CenterPoint(), edge.CenterPoint() + CPoint(0, 30));
  EXPECT_EQ(RectIn(left).Height(), top.Height() + 30);
  EXPECT_EQ(RectIn(fills->GetContainer()).top, RectIn(left).bottom);
  EXPECT_EQ(RectIn(fills->GetContainer()).bottom, client.bottom);

  // Onto the inner quarter of the left container: a band of its own between it and the view.
  l = RectIn(left);
  Drag(fills->GetContainer(), grip(fills->GetContainer()), to(CPoint(l.right - 10, l.CenterPoint().y)));
  EXPECT_EQ(fills->GetDirection(), xtpPaneDockLeft);
  EXPECT_EQ(fills->GetContainer()->GetBand(), left->GetBand() + 1);
  CRect outer = RectIn(left), inner = RectIn(fills->GetContainer());
  EXPECT_EQ(outer, CRect(0, 0, 150, client.bottom));
  EXPECT_EQ(inner.left, outer.right);
  EXPECT_EQ(inner.top, 0);
  EXPECT_EQ(inner.bottom, client.bottom);
  EXPECT_EQ(RectIn(view_).left, inner.right);

  // The news tab dragged over the view floats alone; the orders stay.
  CXTPDockingPane* news = m.FindPane(kNews);
  CPoint tab = left->GetTabRect(1).CenterPoint();
  CPoint drop = CPoint(RectIn(view_).CenterPoint());
  frame_->ClientToScreen(&drop);
  left->ScreenToClient(&drop);
  Drag(left, tab, drop);
  EXPECT_TRUE(news->IsFloating());
  EXPECT_NE(news->GetContainer(), left);
  EXPECT_EQ(left->GetVisiblePaneCount(), 1);
  EXPECT_FALSE(m.FindPane(kOrders)->IsFloating());
  // Its caption takes it onto the fills' caption: one container with two tabs, news shown.
  CPoint onFills = grip(fills->GetContainer());
  fills->GetContainer()->ClientToScreen(&onFills);
  news->GetContainer()->ScreenToClient(&onFills);
  Drag(news->GetContainer(), grip(news->GetContainer()), onFills);
  EXPECT_EQ(news->GetContainer(), fills->GetContainer());
  EXPECT_TRUE(news->IsSelected());
  EXPECT_FALSE(news->IsFloating());
  EXPECT_EQ(fills->GetContainer()->GetVisiblePaneCount(), 2);

  // The nested arrangement survives the layout's text.
  CXTPDockingPaneLayout saved(&m);
  m.GetLayout(&saved);
  CXTPDockingPaneLayout back(&m);
  ASSERT_TRUE(back.FromText(saved.ToText()));
  ASSERT_EQ(back.m_containers.size(), saved.m_containers.size());
  int bands = 0;
  for (const auto& c : back.m_containers) bands = std::max(bands, c.nBand);
  EXPECT_EQ(bands, 1);
  EXPECT_EQ(std::string(back.ToText()), std::string(saved.ToText()));
}

// A program's docking context narrows where drags dock; with Ctrl held panes only float.
class CTopBottomContext : public CXTPDockingPaneContext {
 public:
  XTP_DOCKINGPANE_DROP FindDockingTarget(CXTPDockingPaneTabbedContainer* pSource, CPoint pt, CPoint grab) override {
    XTP_DOCKINGPANE_DROP drop = CXTPDockingPaneContext::FindDockingTarget(pSource, pt, grab);
    if (drop.kind == XTP_DOCKINGPANE_DROP::frameSide && drop.direction != xtpPaneDockTop && drop.direction != xtpPaneDockBottom)
      return XTP_DOCKINGPANE_DROP();
    return drop;
  }
};

TEST_F(DockingTest, TheDockingContextDecidesWhereDragsDockAndCtrlOnlyFloats) {
  Arrange(frame_);
  CXTPDockingPaneManager& m = frame_->panes;
  m.SetDockingContext(new CTopBottomContext);
  CXTPDockingPane* fills = m.FindPane(kFills);
  CRect client = Client();
  auto grip = [](CXTPDockingPaneTabbedContainer* c) { return CPoint(c->GetCaptionRect().left + 20, c->GetCaptionRect().CenterPoint().y); };
  auto to = [&](CPoint p) {
    frame_->ClientToScreen(&p);
    fills->GetContainer()->ScreenToClient(&p);
    return p;
  };
  Drag(fills->GetContainer(), grip(fills->GetContainer()), to(CPoint(client.right - 4, client.Height() / 2)));
  EXPECT_EQ(fills->GetDirection(), xtpPaneDockBottom) << "the right side is refused: nothing moves";
  EXPECT_FALSE(fills->IsFloating());
  Drag(fills->GetContainer(), grip(fills->GetContainer()), to(CPoint(client.Width() / 2, 4)));
  EXPECT_EQ(fills->GetDirection(), xtpPaneDockTop);
  UserInjectKey(VK_CONTROL, TRUE, nullptr, 0, Next(10));
  Drag(fills->GetContainer(), grip(fills->GetContainer()), to(CPoint(client.Width() / 2, client.bottom - 4)));
  UserInjectKey(VK_CONTROL, FALSE, nullptr, 0, Next(10));
  usertest::Pump();
  EXPECT_TRUE(fills->IsFloating()) << "with Ctrl the bottom edge does not take it";
}

// With stickers on, a drag shows the frame's arrows and a cross over the container under the
// cursor; a drop on an arrow docks there, on the cross's centre as tabs, elsewhere it floats
// (the frame's edges no longer take the panes by themselves).
TEST_F(DockingTest, StickersShowWhileDraggingAndADropOnOneDocksThere) {
  struct Case {
    const char* name;
    XTPDockingPaneStickerType sticker;
    bool onLeftContainer;  // the cross over the left container, else the frame's sticker
    XTP_DOCKINGPANE_DROP::Kind kind;
    XTPDockingPaneDirection side;  // where the fills end up
  } cases[] = {
      {"frame right", xtpPaneStickerRight, false, XTP_DOCKINGPANE_DROP::frameSide, xtpPaneDockRight},
      {"frame top", xtpPaneStickerTop, false, XTP_DOCKINGPANE_DROP::frameSide, xtpPaneDockTop},
      {"cross bottom", xtpPaneStickerBottom, true, XTP_DOCKINGPANE_DROP::beside, xtpPaneDockLeft},
      {"cross right", xtpPaneStickerRight, true, XTP_DOCKINGPANE_DROP::beside, xtpPaneDockLeft},
      {"cross centre", xtpPaneStickerCenter, true, XTP_DOCKINGPANE_DROP::tab, xtpPaneDockLeft},
      {"no sticker", xtpPaneStickerNone, true, XTP_DOCKINGPANE_DROP::floating, xtpPaneDockBottom},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Destroy();
    frame_ = MakeFrame();
    Arrange(frame_);
    CXTPDockingPaneManager& m = frame_->panes;
    m.SetShowDockingContextStickers(TRUE);
    CXTPDockingPane* fills = m.FindPane(kFills);
    CXTPDockingPaneTabbedContainer* source = fills->GetContainer();
    CXTPDockingPaneTabbedContainer* left = m.FindPane(kOrders)->GetContainer();
    CPoint at;
    if (c.sticker == xtpPaneStickerNone) {
      CRect l;
      left->GetWindowRect(&l);
      at = CPoint(l.left + 30, l.bottom - 30);  // inside the container, off its cross
    } else {
      at = m.GetStickerRect(c.sticker, c.onLeftContainer ? left : nullptr).CenterPoint();
    }
    source->ScreenToClient(&at);
    const CPoint grip(source->GetCaptionRect().left + 20, source->GetCaptionRect().CenterPoint().y);
    DragLooking(source, grip, at, [&] {
      EXPECT_EQ(m.GetShownStickers(TRUE), xtpPaneStickerSides);
      EXPECT_EQ(m.GetHighlightedSticker(), c.sticker);
      ASSERT_NE(m.GetStickerWindow(xtpPaneStickerLeft, TRUE), nullptr);
      EXPECT_TRUE(m.GetStickerWindow(xtpPaneStickerLeft, TRUE)->IsWindowVisible());
      CWnd* crossWnd = m.GetStickerWindow(xtpPaneStickerNone, FALSE);
      ASSERT_NE(crossWnd, nullptr);
      if (!c.onLeftContainer) {
        EXPECT_EQ(m.GetShownStickers(FALSE), 0u) << "over the view: no cross";
        EXPECT_FALSE(crossWnd->IsWindowVisible());
        return;
      }
      EXPECT_EQ(m.GetShownStickers(FALSE), xtpPaneStickerSides | xtpPaneStickerCenter) << "the cross over the left container";
      EXPECT_TRUE(crossWnd->IsWindowVisible());
      CRect cross;
      crossWnd->GetWindowRect(&cross);
      EXPECT_TRUE(cross.PtInRect(m.GetStickerRect(xtpPaneStickerCenter, left).CenterPoint()));
    });
    EXPECT_FALSE(m.GetStickerWindow(xtpPaneStickerLeft, TRUE)->IsWindowVisible()) << "hidden at the drop";
    EXPECT_FALSE(m.GetStickerWindow(xtpPaneStickerNone, FALSE)->IsWindowVisible());
    EXPECT_EQ(fills->IsFloating(), c.kind == XTP_DOCKINGPANE_DROP::floating);
    EXPECT_EQ(fills->GetDirection(), c.side);
    EXPECT_EQ(fills->GetContainer() == left, c.kind == XTP_DOCKINGPANE_DROP::tab);
    CRect client = Client(), l = RectIn(left), f = RectIn(fills->GetContainer());
    if (c.kind == XTP_DOCKINGPANE_DROP::frameSide) {
      EXPECT_EQ(c.side == xtpPaneDockRight ? f.right : f.top, c.side == xtpPaneDockRight ? client.right : 0);
    } else if (c.kind == XTP_DOCKINGPANE_DROP::beside && c.sticker == xtpPaneStickerBottom) {
      EXPECT_EQ(f.top, l.bottom) << "below the orders, in their band";
      EXPECT_EQ(f.left, l.left);
    } else if (c.kind == XTP_DOCKINGPANE_DROP::beside) {
      EXPECT_EQ(fills->GetContainer()->GetBand(), left->GetBand() + 1) << "a band of its own inside the orders'";
      EXPECT_EQ(f.left, l.right);
    }
  }
}

// A program's context that offers only the top and bottom: the left and right arrows are not
// shown, and a drop on the centre docks nowhere.
class CTopBottomStickers : public CXTPDockingPaneContext {
 public:
  DWORD GetVisibleStickers(CXTPDockingPaneTabbedContainer* pTarget) override {
    return (pTarget ? xtpPaneStickerTop | xtpPaneStickerBottom | xtpPaneStickerCenter : xtpPaneStickerTop | xtpPaneStickerBottom);
  }
  XTP_DOCKINGPANE_DROP FindDockingTarget(CXTPDockingPaneTabbedContainer* pSource, CPoint pt, CPoint grab) override {
    XTP_DOCKINGPANE_DROP drop = CXTPDockingPaneContext::FindDockingTarget(pSource, pt, grab);
    if (drop.sticker == xtpPaneStickerCenter || drop.sticker == xtpPaneStickerLeft || drop.sticker == xtpPaneStickerRight) {
      XTP_DOCKINGPANE_DROP nothing;
      nothing.pStickerTarget = drop.pStickerTarget;
      nothing.sticker = drop.sticker;
      return nothing;
    }
    return drop;
  }
};

TEST_F(DockingTest, AProgramsContextHidesStickersAndRefusesTheirDrops) {
  Arrange(frame_);
  CXTPDockingPaneManager& m = frame_->panes;
  m.SetShowDockingContextStickers(TRUE);
  m.SetDockingContext(new CTopBottomStickers);
  CXTPDockingPane* fills = m.FindPane(kFills);
  CXTPDockingPaneTabbedContainer* left = m.FindPane(kOrders)->GetContainer();
  auto dragTo = [&](CPoint screen, const std::function<void()>& look) {
    CXTPDockingPaneTabbedContainer* source = fills->GetContainer();
    source->ScreenToClient(&screen);
    DragLooking(source, CPoint(source->GetCaptionRect().left + 20, source->GetCaptionRect().CenterPoint().y), screen, look);
  };
  // Where the left arrow would be: it is not shown, and nothing moves.
  CRect leftArrow = m.GetStickerRect(xtpPaneStickerLeft, nullptr);
  CPoint onCentre = m.GetStickerRect(xtpPaneStickerCenter, left).CenterPoint();
  dragTo(onCentre, [&] {
    EXPECT_EQ(m.GetShownStickers(TRUE), DWORD(xtpPaneStickerTop | xtpPaneStickerBottom));
    EXPECT_EQ(m.GetShownStickers(FALSE), DWORD(xtpPaneStickerTop | xtpPaneStickerBottom | xtpPaneStickerCenter));
    EXPECT_EQ(m.GetHighlightedSticker(), xtpPaneStickerCenter);
    CWnd* w = m.GetStickerWindow(xtpPaneStickerLeft, TRUE);
    EXPECT_TRUE(w == nullptr || !w->IsWindowVisible());
    EXPECT_TRUE(m.GetDragFrame()->GetShownRect().IsRectEmpty()) << "no outline for a refused drop";
  });
  EXPECT_NE(fills->GetContainer(), left);
  EXPECT_EQ(fills->GetDirection(), xtpPaneDockBottom);
  EXPECT_FALSE(fills->IsFloating());
  dragTo(leftArrow.CenterPoint(), [] {});
  EXPECT_EQ(fills->GetDirection(), xtpPaneDockBottom) << "the left arrow is not offered";
  // The top arrow docks at the top.
  dragTo(m.GetStickerRect(xtpPaneStickerTop, nullptr).CenterPoint(), [] {});
  EXPECT_EQ(fills->GetDirection(), xtpPaneDockTop);
  EXPECT_EQ(RectIn(fills->GetContainer()).top, 0);
}

// Panes floated together share one frame, split side by side or one above the other (by
// DockPane beside a floating pane, or by a drop on a floating container's sticker); the frame's
// splitters share its room, its caption moves it, and the layout keeps it.
TEST_F(DockingTest, AFloatingFrameSplitsBetweenContainersAndTheLayoutKeepsIt) {
  CLayoutApp app;
  app.SetRegistryKey("XtpTest");
  auto build = [this](CPaneFrame* f) {
    Arrange(f);
    CXTPDockingPane* quotes = f->panes.CreatePane(kQuotes, CRect(0, 0, 120, 100), xtpPaneDockRight);
    quotes->SetTitle("Quotes");
    f->panes.SetShowDockingContextStickers(TRUE);
    usertest::Pump();
  };
  build(frame_);
  CXTPDockingPaneManager& m = frame_->panes;
  CXTPDockingPane* fills = m.FindPane(kFills);
  CXTPDockingPane* news = m.FindPane(kNews);
  CXTPDockingPane* quotes = m.FindPane(kQuotes);
  m.FloatPane(fills, CRect(300, 300, 704, 560));
  // The news tab leaves the orders for the fills' frame, on their right.
  m.DockPane(news, xtpPaneDockRight, fills);
  ASSERT_TRUE(news->IsFloating());
  CXTPDockingPaneMiniWnd* mini = fills->GetContainer()->GetMiniWnd();
  ASSERT_NE(mini, nullptr);
  EXPECT_EQ(news->GetContainer()->GetMiniWnd(), mini);
  EXPECT_EQ(mini->GetContainerCount(), 2);
  EXPECT_EQ(m.FindPane(kOrders)->GetContainer()->GetVisiblePaneCount(), 1);
  CRect client;
  mini->GetClientRect(&client);
  CRect cap = mini->GetCaptionRect();
  EXPECT_EQ(cap.top, 0);
  EXPECT_FALSE(cap.IsRectEmpty()) << "two containers: the frame has a caption of its own";
  auto in = [&](CXTPDockingPaneTabbedContainer* c) {
    CRect rc;
    c->GetWindowRect(&rc);
    mini->ScreenToClient(&rc);
    return rc;
  };
  CRect f = in(fills->GetContainer()), n = in(news->GetContainer());
  EXPECT_EQ(f.top, cap.bottom);
  EXPECT_EQ(f.left, 0);
  EXPECT_EQ(n.right, client.right);
  EXPECT_EQ(n.bottom, client.bottom);
  EXPECT_NEAR(f.Width(), n.Width(), 1);
  ASSERT_EQ(mini->GetSplitterRects().size(), 1u);
  EXPECT_EQ(mini->GetSplitterRects()[0].left, f.right);
  EXPECT_EQ(mini->GetSplitterRects()[0].right, n.left);

  // Quotes dropped on the bottom arrow of the news' cross: a column of news over quotes.
  CXTPDockingPaneTabbedContainer* source = quotes->GetContainer();
  CPoint at = m.GetStickerRect(xtpPaneStickerBottom, news->GetContainer()).CenterPoint();
  source->ScreenToClient(&at);
  Drag(source, CPoint(source->GetCaptionRect().left + 20, source->GetCaptionRect().CenterPoint().y), at);
  ASSERT_TRUE(quotes->IsFloating());
  EXPECT_EQ(quotes->GetContainer()->GetMiniWnd(), mini);
  CRect q = in(quotes->GetContainer());
  n = in(news->GetContainer());
  EXPECT_EQ(q.left, n.left);
  EXPECT_EQ(q.right, n.right);
  EXPECT_EQ(q.top, n.bottom + CXTPDockingPaneTabbedContainer::kSplitter);
  EXPECT_EQ(q.bottom, client.bottom);
  EXPECT_EQ(in(fills->GetContainer()).Width(), f.Width()) << "the fills keep their half";
  const CXTPDockingPaneMiniWnd::Node& root = mini->GetRoot();
  ASSERT_EQ(root.children.size(), 2u);
  EXPECT_TRUE(root.bHoriz);
  EXPECT_EQ(root.children[1].children.size(), 2u);

  // The splitter between the fills and the column moves by a drag.
  CRect split = mini->GetSplitterRects()[0];
  for (const CRect& r : mini->GetSplitterRects())
    if (r.Height() > split.Height()) split = r;
  Drag(mini, split.CenterPoint(), split.CenterPoint() + CPoint(40, 0));
  EXPECT_EQ(in(fills->GetContainer()).Width(), f.Width() + 40);
  EXPECT_EQ(in(news->GetContainer()).right, client.right);

  // Saved and restored across a restart: the same frame with the same parts.
  std::unique_ptr<CXTPDockingPaneLayout> layout(m.CreateLayout());
  m.GetLayout(layout.get());
  ASSERT_EQ(layout->m_frames.size(), 1u);
  layout->Save("0\\FloatLayout");
  const std::string text(layout->ToText());
  CRect frameRc;
  mini->GetWindowRect(&frameRc);
  const CRect fillsRc = in(fills->GetContainer()), quotesRc = in(quotes->GetContainer());
  Destroy();
  frame_ = MakeFrame();
  build(frame_);
  std::unique_ptr<CXTPDockingPaneLayout> loaded(frame_->panes.CreateLayout());
  ASSERT_TRUE(loaded->Load("0\\FloatLayout"));
  frame_->panes.SetLayout(loaded.get());
  usertest::Pump();
  CXTPDockingPaneManager& m2 = frame_->panes;
  fills = m2.FindPane(kFills);
  news = m2.FindPane(kNews);
  quotes = m2.FindPane(kQuotes);
  mini = fills->GetContainer()->GetMiniWnd();
  ASSERT_NE(mini, nullptr);
  EXPECT_EQ(news->GetContainer()->GetMiniWnd(), mini);
  EXPECT_EQ(quotes->GetContainer()->GetMiniWnd(), mini);
  CRect rc;
  mini->GetWindowRect(&rc);
  EXPECT_EQ(R(rc), R(frameRc));
  EXPECT_EQ(R(in(fills->GetContainer())), R(fillsRc));
  EXPECT_EQ(R(in(quotes->GetContainer())), R(quotesRc));
  std::unique_ptr<CXTPDockingPaneLayout> again(m2.CreateLayout());
  m2.GetLayout(again.get());
  EXPECT_EQ(std::string(again->ToText()), text);
  // The frame's own caption carries the program's button, for the pane its caption shows.
  m2.AddCaptionButton(6620);
  CRect own = mini->GetCaptionButtonRect(6620);
  EXPECT_EQ(R(own), R(mini->GetCloseButtonRect() - CPoint(17, 0)));
  frame_->log.clear();
  Drag(mini, own.CenterPoint(), own.CenterPoint() + CPoint(0, 60));
  EXPECT_TRUE(frame_->log.empty()) << "let go elsewhere: no click";
  ClickIn(mini, own.CenterPoint());
  ASSERT_FALSE(frame_->log.empty());
  EXPECT_EQ(frame_->log.back(), "button 6620 2");

  // The news dragged out by its caption floats alone; closing the quotes leaves the fills
  // alone in the frame, whose caption then gives way to theirs.
  source = news->GetContainer();
  CPoint away(source->GetCaptionRect().left + 20, source->GetCaptionRect().CenterPoint().y + 200);
  Drag(source, CPoint(source->GetCaptionRect().left + 20, source->GetCaptionRect().CenterPoint().y), away + CPoint(0, 150));
  ASSERT_TRUE(news->IsFloating());
  EXPECT_NE(news->GetContainer()->GetMiniWnd(), mini);
  EXPECT_EQ(mini->GetContainerCount(), 2);
  m2.ClosePane(quotes);
  EXPECT_TRUE(mini->GetCaptionRect().IsRectEmpty());
  EXPECT_EQ(in(fills->GetContainer()).top, 0);
  // Shown again, the quotes bring the frame's caption back; a double click on it docks both.
  m2.ShowPane(quotes);
  ASSERT_FALSE(mini->GetCaptionRect().IsRectEmpty());
  ClickIn(mini, mini->GetCaptionRect().CenterPoint() - CPoint(40, 0), true);
  EXPECT_FALSE(fills->IsFloating());
  EXPECT_FALSE(quotes->IsFloating());
  EXPECT_EQ(fills->GetDirection(), xtpPaneDockBottom);
  EXPECT_EQ(quotes->GetDirection(), xtpPaneDockRight);
}

// A floating frame of several containers is dragged whole by its caption: elsewhere it moves,
// at a frame edge its containers dock together one after the other, onto a caption they join
// its tabs.
TEST_F(DockingTest, AFloatingFrameDraggedByItsCaptionMovesOrDocksItsContainersTogether) {
  Arrange(frame_);
  CXTPDockingPaneManager& m = frame_->panes;
  CXTPDockingPane* fills = m.FindPane(kFills);
  CXTPDockingPane* news = m.FindPane(kNews);
  CXTPDockingPaneTabbedContainer* orders = m.FindPane(kOrders)->GetContainer();
  auto together = [&] {
    m.FloatPane(fills, CRect(300, 300, 704, 560));
    m.DockPane(news, xtpPaneDockRight, fills);
    return fills->GetContainer()->GetMiniWnd();
  };
  auto grip = [](CXTPDockingPaneMiniWnd* f) { return CPoint(f->GetCaptionRect().left + 30, f->GetCaptionRect().CenterPoint().y); };
  auto inFrame = [&](CXTPDockingPaneMiniWnd* f, CPoint p) {  // a point of the frame's client area in the floating frame's
    frame_->ClientToScreen(&p);
    f->ScreenToClient(&p);
    return p;
  };
  CXTPDockingPaneMiniWnd* mini = together();
  ASSERT_NE(mini, nullptr);
  ASSERT_EQ(mini->GetContainerCount(), 2);
  CRect before, after;
  mini->GetWindowRect(&before);
  Drag(mini, grip(mini), grip(mini) + CPoint(0, 150));
  mini->GetWindowRect(&after);
  EXPECT_EQ(R(after), R(before + CPoint(0, 150))) << "over the view it only moves";
  EXPECT_TRUE(fills->IsFloating());

  const CRect client = Client();
  Drag(mini, grip(mini), inFrame(mini, CPoint(client.right - 4, client.Height() / 2)));
  // The frame is gone with its last container.
  EXPECT_FALSE(fills->IsFloating());
  EXPECT_FALSE(news->IsFloating());
  EXPECT_EQ(fills->GetContainer()->GetMiniWnd(), nullptr);
  EXPECT_EQ(fills->GetDirection(), xtpPaneDockRight);
  EXPECT_EQ(news->GetDirection(), xtpPaneDockRight);
  EXPECT_EQ(news->GetContainer()->GetBand(), fills->GetContainer()->GetBand());
  CRect f = RectIn(fills->GetContainer()), n = RectIn(news->GetContainer());
  EXPECT_EQ(f.right, client.right);
  EXPECT_EQ(f.top, 0);
  EXPECT_EQ(n.top, f.bottom) << "one after the other along the side";
  EXPECT_EQ(n.bottom, client.bottom);

  mini = together();
  ASSERT_NE(mini, nullptr);
  CPoint onOrders = CPoint(orders->GetCaptionRect().left + 40, orders->GetCaptionRect().CenterPoint().y);
  orders->ClientToScreen(&onOrders);
  mini->ScreenToClient(&onOrders);
  Drag(mini, grip(mini), onOrders);
  EXPECT_EQ(fills->GetContainer(), orders);
  EXPECT_EQ(news->GetContainer(), orders);
  EXPECT_EQ(orders->GetVisiblePaneCount(), 3);
  EXPECT_FALSE(orders->IsFloating());
}

// Themed floating frames draw their own caption also for one container, whose caption gives way
// (its height goes to the pane): the frame's close button closes the pane, a drag of the frame's
// caption moves it. Untheme, the lone container's caption serves and the frame has none.
TEST_F(DockingTest, AThemedFloatingFrameCaptionsALoneContainerItself) {
  Arrange(frame_);
  CXTPDockingPaneManager& m = frame_->panes;
  CXTPDockingPane* fills = m.FindPane(kFills);
  for (const BOOL themed : {FALSE, TRUE}) {
    SCOPED_TRACE(themed);
    m.SetThemedFloatingFrames(themed);
    m.FloatPane(fills, CRect(300, 300, 520, 460));
    ASSERT_TRUE(fills->IsFloating());
    CXTPDockingPaneTabbedContainer* c = fills->GetContainer();
    CXTPDockingPaneMiniWnd* mini = c->GetMiniWnd();
    ASSERT_NE(mini, nullptr);
    EXPECT_EQ(mini->GetCaptionRect().IsRectEmpty(), !themed);
    EXPECT_EQ(c->GetCaptionHeight() == 0, themed != FALSE);
    EXPECT_EQ(c->GetCaptionButtons().empty(), themed != FALSE);
    EXPECT_EQ(mini->GetCloseButtonRect().IsRectEmpty(), !themed);
    if (themed) {
      // The pane's window takes the room the container's caption had.
      CRect body, window;
      c->GetClientRect(&body);
      Window(kFills)->GetWindowRect(&window);
      c->ScreenToClient(&window);
      EXPECT_LE(window.top, body.top + 2);
      CRect before, after;
      mini->GetWindowRect(&before);
      const CPoint grip(mini->GetCaptionRect().left + 20, mini->GetCaptionRect().CenterPoint().y);
      Drag(mini, grip, grip + CPoint(40, 30));
      mini->GetWindowRect(&after);
      EXPECT_EQ(R(after), R(before + CPoint(40, 30)));
      frame_->log.clear();
      ClickIn(mini, mini->GetCloseButtonRect().CenterPoint());
      EXPECT_EQ(frame_->log, (std::vector<std::string>{"close 2"}));
      EXPECT_TRUE(fills->IsClosed());
    }
    if (!themed) m.ToggleDocking(fills);
    usertest::Pump();
  }
}

TEST(DockingLayoutTest, FloatingFramesRoundTripAndBadFramesAreRefused) {
  CXTPDockingPaneLayout a(nullptr);
  for (int i = 0; i < 3; ++i) a.m_containers.push_back({xtpPaneDockLeft, TRUE, FALSE, 150, CRect(0, 0, 10, 10)});
  a.m_containers.push_back({xtpPaneDockLeft, FALSE, FALSE, 150, CRect()});
  for (int i = 0; i < 4; ++i) a.m_panes.push_back({i + 1, "p", i, FALSE, TRUE});
  CXTPDockingPaneLayout::FrameState f;
  f.rc = CRect(10, 20, 410, 320);
  f.root.bHoriz = TRUE;
  f.root.children.resize(2);
  f.root.children[0].nContainer = 0;
  f.root.children[0].nShare = 180;
  f.root.children[1].children.resize(2);
  f.root.children[1].children[0].nContainer = 1;
  f.root.children[1].children[1].nContainer = 2;
  a.m_frames.push_back(f);
  CXTPDockingPaneLayout b(nullptr);
  ASSERT_TRUE(b.FromText(a.ToText()));
  EXPECT_EQ(std::string(b.ToText()), std::string(a.ToText()));
  ASSERT_EQ(b.m_frames.size(), 1u);
  EXPECT_EQ(b.m_frames[0].root.children[0].nShare, 180);
  EXPECT_EQ(b.m_frames[0].root.children[1].children[1].nContainer, 2);
  const std::string head = "XTPDockingPaneLayout 1\nC 0 1 0 150 0 0 0 0 0 100\nC 0 1 0 150 0 0 0 0 0 100\nC 0 0 0 150 0 0 0 0 0 100\n";
  for (const char* bad : {"F 0 0 9 9 s 1 100 2 c 0 100 c 5 100",   // no such container
                          "F 0 0 9 9 s 1 100 2 c 0 100 c 0 100",   // one container twice
                          "F 0 0 9 9 s 1 100 2 c 0 100 c 2 100",   // a docked container
                          "F 0 0 9 9 s 1 100 1 c 0 100",           // a row of one part
                          "F 0 0 9 9 c 0 100",                     // a frame of one container
                          "F 0 0 9 9 s 1 100 2 c 0 100 c 1 0",     // no share
                          "F 0 0 9 9 s 1 100 2 c 0 100 c 1 100 x", // more than the parts
                          "F 0 0 9 s 1 100 2 c 0 100 c 1 100"})
    EXPECT_FALSE(b.FromText(CString((head + bad + "\n").c_str()))) << bad;
  EXPECT_TRUE(b.FromText(CString((head + "F 0 0 9 9 s 0 100 2 c 1 100 c 0 100\n").c_str())));
}

// A program's theme: it records what it is asked to draw and paints over the close button.
class CRecordingTheme : public CXTPDockingPaneOffice2003Theme {
 public:
  explicit CRecordingTheme(bool* gone) : m_gone(gone) {}
  ~CRecordingTheme() override { *m_gone = true; }
  void DrawCaption(CDC* pDC, CXTPDockingPaneTabbedContainer* pContainer, CRect rcCaption, CRect rcText, BOOL bActive) override {
    CXTPDockingPaneOffice2003Theme::DrawCaption(pDC, pContainer, rcCaption, rcText, bActive);
    captions.push_back(pContainer);
  }
  void DrawCaptionButton(CDC* pDC, CXTPDockingPaneCaptionButton* pButton, COLORREF clrGlyph) override {
    CXTPDockingPaneOffice2003Theme::DrawCaptionButton(pDC, pButton, clrGlyph);
    buttons.push_back(*pButton);
    if (pButton->nID == XTP_IDS_DOCKINGPANE_CLOSE) pDC->FillSolidRect(pButton->rc.left, pButton->rc.top, 2, 2, RGB(1, 2, 3));
  }
  std::vector<CXTPDockingPaneTabbedContainer*> captions;
  std::vector<CXTPDockingPaneCaptionButton> buttons;
  bool* m_gone;
};

// The toolkit's docking themes: a switch changes how captions, tabs and splitters are drawn.
TEST_F(DockingTest, ADockingThemeSwitchRedrawsCaptionsAndTabsInItsColours) {
  Arrange(frame_);
  CXTPDockingPaneManager& m = frame_->panes;
  CXTPDockingPaneTabbedContainer* left = m.FindPane(kOrders)->GetContainer();
  CRect rc;
  left->GetClientRect(&rc);
  struct Look {
    COLORREF caption, selectedTab, otherTab;
  };
  auto look = [&] {
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap surface;
    surface.CreateBitmap(rc.Width(), rc.Height(), 1, 32, nullptr);
    CBitmap* old = dc.SelectObject(&surface);
    left->SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), PRF_CLIENT);
    const CRect cap = left->GetCaptionRect(), first = left->GetTabRect(0), second = left->GetTabRect(1);
    Look l{dc.GetPixel(cap.left + 2, cap.top), dc.GetPixel(first.left + 3, first.CenterPoint().y),
           dc.GetPixel(second.left + 3, second.CenterPoint().y)};
    dc.SelectObject(old);
    return l;
  };
  EXPECT_EQ(m.GetCurrentTheme(), xtpPaneThemeDefault);
  const Look plain = look();
  m.SetTheme(xtpPaneThemeOffice2003);
  EXPECT_EQ(m.GetCurrentTheme(), xtpPaneThemeOffice2003);
  CXTPDockingPanePaintManager* theme = m.GetPaintManager();
  ASSERT_NE(dynamic_cast<CXTPDockingPaneOffice2003Theme*>(theme), nullptr);
  const Look office = look();
  EXPECT_EQ(office.caption, theme->m_clrCaption);
  EXPECT_NE(office.caption, plain.caption);
  EXPECT_EQ(office.otherTab, theme->GetTabPaintManager()->m_clrButtonNormal);
  EXPECT_NE(office.otherTab, plain.otherTab) << "the tabs take the theme's colour set";
  m.SetTheme(xtpPaneThemeDefault);
  const Look back = look();
  EXPECT_EQ(back.caption, plain.caption);
  EXPECT_EQ(back.otherTab, plain.otherTab);
}

TEST_F(DockingTest, APaneThemeDrawsCaptionsAndButtonsAndIsOwnedByTheManager) {
  Arrange(frame_);
  CXTPDockingPaneManager& m = frame_->panes;
  bool firstGone = false, secondGone = false;
  auto* theme = new CRecordingTheme(&firstGone);
  m.SetCustomTheme(theme);
  EXPECT_EQ(m.GetPaintManager(), theme);
  CXTPDockingPaneTabbedContainer* bottom = m.FindPane(kFills)->GetContainer();
  // The mouse over the close button lights it.
  CPoint over = bottom->GetCloseButtonRect().CenterPoint();
  bottom->ClientToScreen(&over);
  UserInjectMouse(over.x, over.y, USER_MOUSE_MOVE, 0, 0, Next());
  usertest::Pump();
  CRect rc;
  bottom->GetClientRect(&rc);
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap surface;
  surface.CreateBitmap(rc.Width(), rc.Height(), 1, 32, nullptr);
  CBitmap* old = dc.SelectObject(&surface);
  theme->captions.clear();
  theme->buttons.clear();
  bottom->SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), PRF_CLIENT);
  ASSERT_EQ(theme->captions.size(), 1u);
  EXPECT_EQ(theme->captions[0], bottom);
  ASSERT_EQ(theme->buttons.size(), 2u);
  EXPECT_EQ(theme->buttons[0].nID, static_cast<UINT>(XTP_IDS_DOCKINGPANE_CLOSE));
  EXPECT_EQ(R(theme->buttons[0].rc), R(bottom->GetCloseButtonRect()));
  EXPECT_TRUE(theme->buttons[0].bHighlighted);
  EXPECT_EQ(theme->buttons[1].nID, static_cast<UINT>(XTP_IDS_DOCKINGPANE_AUTOHIDE));
  EXPECT_FALSE(theme->buttons[1].bHighlighted);
  // What the theme drew over the button stays; the highlighted face shows beside it.
  CRect x = bottom->GetCloseButtonRect();
  EXPECT_EQ(dc.GetPixel(x.left, x.top), RGB(1, 2, 3));
  EXPECT_EQ(dc.GetPixel(x.left + 2, x.top + 2), theme->m_clrButtonHighlighted);
  // The caption band is the theme's gradient, not the default's flat colour.
  CRect cap = bottom->GetCaptionRect();
  EXPECT_EQ(dc.GetPixel(cap.left + 2, cap.top), theme->m_clrCaption);
  dc.SelectObject(old);
  // The caption band is as high as the theme makes it, and the pane's tabs and window follow.
  EXPECT_EQ(cap.Height(), CXTPDockingPaneTabbedContainer::kCaptionHeight);
  theme->m_nCaptionHeight = 26;
  EXPECT_EQ(bottom->GetCaptionRect().Height(), 26);
  EXPECT_EQ(bottom->GetCaptionHeight(), 26);
  // A new theme replaces the old one, which the manager deletes; the manager deletes the last.
  m.SetCustomTheme(new CRecordingTheme(&secondGone));
  EXPECT_TRUE(firstGone);
  Destroy();
  EXPECT_TRUE(secondGone);
}

using xtptest::Ink;

// A caption button is pushed while it is pressed and the mouse stays on it, and is clicked
// only when let go over it; a program's button (AddCaptionButton) tells the site which pane
// its container showed.
TEST_F(DockingTest, CaptionButtonsArePushedWhilePressedAndAProgramsButtonReachesTheSite) {
  Arrange(frame_);
  CXTPDockingPaneManager& m = frame_->panes;
  bool gone = false;
  auto* theme = new CRecordingTheme(&gone);
  m.SetCustomTheme(theme);
  m.AddCaptionButton(6620);
  CXTPDockingPaneTabbedContainer* bottom = m.FindPane(kFills)->GetContainer();
  CRect pin = bottom->GetPinButtonRect(), own = bottom->GetCaptionButtonRect(6620);
  EXPECT_EQ(R(own), R(pin - CPoint(17, 0))) << "left of the pin";
  auto at = [&](CPoint p) {
    bottom->ClientToScreen(&p);
    return p;
  };
  auto drawn = [&](UINT id) {
    CRect rc;
    bottom->GetClientRect(&rc);
    mfctest::MemorySurface surface(rc.Width(), rc.Height());
    theme->buttons.clear();
    bottom->SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(surface.dc()->GetSafeHdc()), PRF_CLIENT);
    for (const auto& b : theme->buttons)
      if (b.nID == id) return std::make_pair(b, surface.At(b.rc.left + 2, b.rc.top + 2));
    return std::make_pair(CXTPDockingPaneCaptionButton(), COLORREF(0));
  };
  struct Step {
    const char* name;
    CPoint where;
    int mouse;
    BOOL pushed;
  };
  const CPoint on = own.CenterPoint(), off = own.CenterPoint() + CPoint(0, 40);
  const Step steps[] = {
      {"pressed", on, USER_MOUSE_LDOWN, TRUE},
      {"moved off", off, USER_MOUSE_MOVE, FALSE},
      {"back on", on, USER_MOUSE_MOVE, TRUE},
  };
  for (const Step& st : steps) {
    CPoint p = at(st.where);
    UserInjectMouse(p.x, p.y, st.mouse, 0, 0, Next(10));
    usertest::Pump();
    auto [button, face] = drawn(6620);
    EXPECT_EQ(button.nID, 6620u) << st.name;
    EXPECT_EQ(button.bPushed, st.pushed) << st.name;
    if (st.pushed) {
      EXPECT_EQ(face, theme->m_clrButtonPushed) << st.name;
    }
    EXPECT_TRUE(frame_->log.empty() || frame_->log.back().rfind("button", 0) != 0) << "no click while pressed";
  }
  CPoint p = at(on);
  UserInjectMouse(p.x, p.y, USER_MOUSE_LUP, 0, 0, Next(10));
  usertest::Pump();
  ASSERT_FALSE(frame_->log.empty());
  EXPECT_EQ(frame_->log.back(), "button 6620 2");
  EXPECT_FALSE(drawn(6620).first.bPushed);
  // The close button let go elsewhere closes nothing; let go over it, it closes the pane.
  frame_->log.clear();
  Drag(bottom, bottom->GetCloseButtonRect().CenterPoint(), bottom->GetCloseButtonRect().CenterPoint() + CPoint(-60, 0));
  EXPECT_FALSE(m.FindPane(kFills)->IsClosed());
  EXPECT_TRUE(frame_->log.empty());
  ClickIn(bottom, bottom->GetCloseButtonRect().CenterPoint());
  EXPECT_TRUE(m.FindPane(kFills)->IsClosed());
  // The theme tells of its end through this test's own flag: it must go while the flag lives.
  Destroy();
  EXPECT_TRUE(gone);
}

// A program's manager makes its own panes and containers: tabs in a column on the left, no
// auto-hide button, and its caption button only while docked.
class CColumnContainer : public CXTPDockingPaneTabbedContainer {
 public:
  explicit CColumnContainer(CXTPDockingPaneManager* pManager) : CXTPDockingPaneTabbedContainer(pManager) { SetPosition(xtpTabPositionLeft); }
  BOOL IsCaptionButtonVisible(const CXTPDockingPaneCaptionButton* pButton) const override {
    if (pButton->nID == XTP_IDS_DOCKINGPANE_AUTOHIDE) return FALSE;
    if (pButton->nID == 6620) return !IsFloating();
    return CXTPDockingPaneTabbedContainer::IsCaptionButtonVisible(pButton);
  }
};

class CServicePane : public CXTPDockingPane {
 public:
  explicit CServicePane(CXTPDockingPaneManager* pManager) : CXTPDockingPane(pManager, 0, nullptr) {}
};

class CColumnManager : public CXTPDockingPaneManager {
 public:
  CCmdTarget* OnCreatePane(int nType, CXTPDockingPaneLayout* pLayout) override {
    if (nType == xtpPaneTypeDockingPane) return new CServicePane(this);
    if (nType == xtpPaneTypeTabbedContainer) return new CColumnContainer(this);
    return CXTPDockingPaneManager::OnCreatePane(nType, pLayout);
  }
};

// A theme whose tab painter turns its captions in a larger font of its own.
class CLargeColumnTabs : public CXTPTabPaintManager {
 public:
  void RefreshMetrics() override {
    CXTPTabPaintManager::RefreshMetrics();
    LOGFONT lf = {};
    m_fntVerticalNormal.GetLogFont(&lf);
    lf.lfHeight = -16;
    m_fntVerticalNormal.DeleteObject();
    m_fntVerticalNormal.CreateFontIndirect(&lf);
    lf.lfWeight = FW_BOLD;
    m_fntVerticalBold.DeleteObject();
    m_fntVerticalBold.CreateFontIndirect(&lf);
  }
};

class CColumnTheme : public CXTPDockingPaneOffice2003Theme {
 public:
  CColumnTheme() { SetTabPaintManager(new CLargeColumnTabs); }
};

TEST_F(DockingTest, AProgramsContainersTakeTheirTabsToALeftColumnAndChooseTheirButtons) {
  auto m = std::make_unique<CColumnManager>();
  ASSERT_TRUE(m->InstallDockingPanes(frame_));
  m->SetCustomTheme(new CColumnTheme);
  m->AddCaptionButton(6620);
  CXTPDockingPane* orders = m->CreatePane(kOrders, CRect(0, 0, 200, 100), xtpPaneDockLeft);
  CXTPDockingPane* news = m->CreatePane(kNews, CRect(0, 0, 200, 100), xtpPaneDockLeft);
  orders->SetTitle("Orders and fills");
  news->SetTitle("News");
  m->AttachPane(news, orders);
  usertest::Pump();
  auto* c = dynamic_cast<CColumnContainer*>(orders->GetContainer());
  ASSERT_NE(c, nullptr) << "the program's container";
  EXPECT_NE(dynamic_cast<CServicePane*>(orders), nullptr) << "the program's pane";
  EXPECT_EQ(orders->GetID(), kOrders);
  EXPECT_EQ(m->FindPane(kNews), news);
  EXPECT_TRUE(c->GetPinButtonRect().IsRectEmpty());
  EXPECT_EQ(R(c->GetCaptionButtonRect(6620)), R(c->GetCloseButtonRect() - CPoint(17, 0))) << "in the pin's place";
  CRect t0 = c->GetTabRect(0), t1 = c->GetTabRect(1), cap = c->GetCaptionRect();
  EXPECT_EQ(t0.left, cap.left);
  EXPECT_GE(t0.top, cap.bottom);
  EXPECT_GE(t1.top, t0.bottom);
  EXPECT_GT(t0.Height(), t1.Height());
  EXPECT_EQ(t0.Width(), CXTPTabControl::kTabHeight);
  CRect rc;
  c->GetClientRect(&rc);
  mfctest::MemorySurface surface(rc.Width(), rc.Height());
  c->SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(surface.dc()->GetSafeHdc()), PRF_CLIENT);
  CRect ink = Ink(surface, CRect(t0.left + 1, t0.top + 1, t0.right - 1, t0.bottom - 1));
  ASSERT_FALSE(ink.IsRectEmpty());
  EXPECT_GT(ink.Height(), 3 * ink.Width()) << "the caption reads downwards";
  EXPECT_GE(ink.Width(), 10) << "in the theme's larger font";
  // Floating, the program's button goes.
  m->FloatPane(orders, CRect(300, 300, 600, 500));
  EXPECT_TRUE(c->GetCaptionButtonRect(6620).IsRectEmpty());
  EXPECT_FALSE(c->GetCloseButtonRect().IsRectEmpty());
  m.reset();
}

// The auto-hide strips draw their tabs with the theme's tab painter: on the left, turned.
TEST_F(DockingTest, ASideStripsTabsAreTurnedOnTheLeft) {
  Arrange(frame_);
  CXTPDockingPaneManager& m = frame_->panes;
  m.HidePane(m.FindPane(kOrders));
  CWnd* strip = m.GetAutoHidePanel(xtpPaneDockLeft);
  ASSERT_NE(strip, nullptr);
  CRect rc;
  strip->GetClientRect(&rc);
  mfctest::MemorySurface surface(rc.Width(), rc.Height());
  strip->SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(surface.dc()->GetSafeHdc()), PRF_CLIENT);
  CRect ink = Ink(surface, CRect(2, 4, rc.right - 2, 60));
  ASSERT_FALSE(ink.IsRectEmpty());
  EXPECT_GT(ink.Height(), 2 * ink.Width()) << "\"Orders\" reads downwards";
}

TEST(DockingPaneThemeTest, ButtonFacesFollowTheirStateAndAPushedButtonFallsBackToTheNormalColour) {
  CXTPDockingPanePaintManager theme;
  theme.m_clrButtonNormal = RGB(10, 20, 30);
  theme.m_clrButtonHighlighted = RGB(40, 50, 60);
  struct Case {
    BOOL pushed, highlighted;
    COLORREF pushedColour, face;
  } cases[] = {
      {FALSE, FALSE, RGB(70, 80, 90), RGB(10, 20, 30)},
      {FALSE, TRUE, RGB(70, 80, 90), RGB(40, 50, 60)},
      {TRUE, TRUE, RGB(70, 80, 90), RGB(70, 80, 90)},
      {TRUE, FALSE, CLR_NONE, RGB(10, 20, 30)},
  };
  for (const Case& c : cases) {
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap surface;
    surface.CreateBitmap(20, 20, 1, 32, nullptr);
    CBitmap* old = dc.SelectObject(&surface);
    dc.FillSolidRect(0, 0, 20, 20, RGB(255, 255, 255));
    theme.m_clrButtonPushed = c.pushedColour;
    CXTPDockingPaneCaptionButton b;
    b.nID = XTP_IDS_DOCKINGPANE_CLOSE;
    b.rc = CRect(2, 2, 17, 17);
    b.bPushed = c.pushed;
    b.bHighlighted = c.highlighted;
    theme.DrawCaptionButton(&dc, &b, RGB(0, 0, 0));
    EXPECT_EQ(dc.GetPixel(4, 8), c.face) << c.pushed << c.highlighted;
    EXPECT_EQ(dc.GetPixel(b.rc.CenterPoint().x, b.rc.CenterPoint().y), RGB(0, 0, 0)) << "the cross";
    EXPECT_EQ(dc.GetPixel(0, 0), RGB(255, 255, 255)) << "nothing outside the button";
    dc.SelectObject(old);
  }
}

TEST(DockingLayoutTest, LayoutTextRoundTripsAndOtherTextIsRefused) {
  CXTPDockingPaneLayout a(nullptr);
  a.m_containers.push_back({xtpPaneDockRight, TRUE, FALSE, 180, CRect(1, 2, 300, 400)});
  a.m_panes.push_back({7, "Order book", 0, FALSE, TRUE});
  CXTPDockingPaneLayout b(nullptr);
  ASSERT_TRUE(b.FromText(a.ToText()));
  EXPECT_EQ(std::string(b.ToText()), std::string(a.ToText()));
  EXPECT_EQ(std::string(b.m_panes[0].strTitle), "Order book");
  // A container line without band and share (as written before bands) is one band, equal share.
  ASSERT_TRUE(b.FromText("XTPDockingPaneLayout 1\nC 0 0 0 150 0 0 0 0\nP 1 0 0 1 Orders\n"));
  EXPECT_EQ(b.m_containers[0].nBand, 0);
  EXPECT_EQ(b.m_containers[0].nShare, 100);
  ASSERT_TRUE(b.FromText(a.ToText()));
  for (const char* bad : {"", "garbage", "XTPDockingPaneLayout 1\nP 1 5 0 0 x\n", "XTPDockingPaneLayout 1\nC 1 x\n",
                          "XTPDockingPaneLayout 1\nC 0 0 0 150 0 0 0 0 -1 100\n", "XTPDockingPaneLayout 1\nC 0 0 0 150 0 0 0 0 1\n"})
    EXPECT_FALSE(b.FromText(bad)) << bad;
  EXPECT_EQ(std::string(b.ToText()), std::string(a.ToText()));  // a refused text changes nothing
}

// A program's strip that never shows: it lies as a line at its side and folds any slid-out
// pane back, so pinned-away panes take no room.
class CLinePanel : public CXTPDockingPaneAutoHidePanel {
 public:
  explicit CLinePanel(CXTPDockingPaneManager* pManager) : CXTPDockingPaneAutoHidePanel(pManager) {}
  void OnLayoutParent(CWnd* pParent, CRect& rcRemaining, AFX_SIZEPARENTPARAMS* pLayout) override {
    if (IsEmpty()) {
      if (GetSafeHwnd()) DestroyWindow();
      return;
    }
    CRect rc = rcRemaining;
    if (!CreatePanelWindow(pParent, rc)) return;
    CloseActiveWindow();
    switch (GetDirection()) {
      case xtpPaneDockLeft: rc.right = rc.left; break;
      case xtpPaneDockRight: rc.left = rc.right; break;
      case xtpPaneDockTop: rc.bottom = rc.top; break;
      default: rc.top = rc.bottom; break;
    }
    LayoutTabs(rc);
    AfxRepositionWindow(pLayout, GetSafeHwnd(), &rc);
  }
};

// A program's floating frame that hears right clicks on its title bar.
class CTitleFrame : public CXTPDockingPaneMiniWnd {
 public:
  explicit CTitleFrame(CXTPDockingPaneManager* pManager, std::vector<std::string>* log) : CXTPDockingPaneMiniWnd(pManager), log_(log) {}
  afx_msg void OnNcRButtonDown(UINT nHitTest, CPoint point) {
    CPoint mine = point;
    ScreenToClient(&mine);
    log_->push_back("nc " + std::to_string(nHitTest) + " " + std::to_string(mine.x) + "," + std::to_string(mine.y));
  }
  DECLARE_MESSAGE_MAP()

 private:
  std::vector<std::string>* log_;
};

BEGIN_MESSAGE_MAP(CTitleFrame, CXTPDockingPaneMiniWnd)
  ON_WM_NCRBUTTONDOWN()
END_MESSAGE_MAP()

// A manager with the program's strips and frames, which lets no pane dock at the left.
class CStripManager : public CXTPDockingPaneManager {
 public:
  std::vector<std::string> log;
  CCmdTarget* OnCreatePane(int nType, CXTPDockingPaneLayout* pLayout) override {
    if (nType == xtpPaneTypeAutoHidePanel) return new CLinePanel(this);
    if (nType == xtpPaneTypeMiniWnd) return new CTitleFrame(this, &log);
    return CXTPDockingPaneManager::OnCreatePane(nType, pLayout);
  }
  BOOL IsDockingAllowed(CXTPDockingPaneTabbedContainer* pSource, const XTP_DOCKINGPANE_DROP& drop) const override {
    if (drop.kind == XTP_DOCKINGPANE_DROP::frameSide && drop.direction == xtpPaneDockLeft) return FALSE;
    return CXTPDockingPaneManager::IsDockingAllowed(pSource, drop);
  }
};

TEST_F(DockingTest, AProgramsSideStripTakesNoRoomAndFoldsBackWhatSlidOut) {
  auto m = std::make_unique<CStripManager>();
  ASSERT_TRUE(m->InstallDockingPanes(frame_));
  CXTPDockingPane* orders = m->CreatePane(kOrders, CRect(0, 0, 150, 100), xtpPaneDockLeft);
  orders->SetTitle("Orders");
  usertest::Pump();
  m->HidePane(orders);
  auto* panel = dynamic_cast<CLinePanel*>(m->GetAutoHidePanel(xtpPaneDockLeft));
  ASSERT_NE(panel, nullptr) << "the program's strip";
  EXPECT_EQ(panel->GetDirection(), xtpPaneDockLeft);
  EXPECT_TRUE(panel->GetSafeHwnd() != nullptr);
  EXPECT_EQ(m->GetAutoHideRect(xtpPaneDockLeft).Width(), 0);
  EXPECT_EQ(RectIn(view_).left, 0) << "the strip takes no room";
  m->SlideOut(orders, TRUE);
  EXPECT_FALSE(panel->HasActiveWindow()) << "the layout folded it back";
  EXPECT_FALSE(orders->GetContainer()->IsWindowVisible());
  m->HidePane(orders);  // pinned back: the empty strip has no window
  EXPECT_EQ(panel->GetSafeHwnd(), nullptr);
  EXPECT_EQ(RectIn(view_).left, 150);
  m.reset();
}

TEST_F(DockingTest, APanesOptionsChooseItsCaptionButtons) {
  Arrange(frame_);
  CXTPDockingPaneManager& m = frame_->panes;
  CXTPDockingPane* fills = m.FindPane(kFills);
  CXTPDockingPaneTabbedContainer* c = fills->GetContainer();
  struct Case {
    DWORD options;
    bool close, pin, menu;
  };
  for (const Case& t : {Case{0, true, true, false}, Case{xtpPaneNoCloseable, false, true, false}, Case{xtpPaneNoHideable, true, false, false},
                        Case{xtpPaneHasMenuButton | xtpPaneNoCloseable | xtpPaneNoHideable, false, false, true}, Case{4, true, true, false}}) {
    fills->SetOptions(t.options);
    EXPECT_EQ(fills->GetOptions(), t.options);
    EXPECT_EQ(!c->GetCloseButtonRect().IsRectEmpty(), t.close) << t.options;
    EXPECT_EQ(!c->GetPinButtonRect().IsRectEmpty(), t.pin) << t.options;
    EXPECT_EQ(!c->GetCaptionButtonRect(XTP_IDS_DOCKINGPANE_MENU).IsRectEmpty(), t.menu) << t.options;
  }
  // Alone on the caption it sits at the right end; its click reaches the site.
  fills->SetOptions(xtpPaneHasMenuButton | xtpPaneNoCloseable | xtpPaneNoHideable);
  CRect menu = c->GetCaptionButtonRect(XTP_IDS_DOCKINGPANE_MENU);
  EXPECT_EQ(menu.right, c->GetCaptionRect().right - 2);
  ClickIn(c, menu.CenterPoint());
  usertest::Pump();
  ASSERT_FALSE(frame_->log.empty());
  EXPECT_EQ(frame_->log.back(), "button 9909 2");
}

// The manager's docking-allowed test: a drop it refuses floats instead. A right click on a
// floating frame's caption comes to the frame as a title-bar click.
TEST_F(DockingTest, ARefusedDropFloatsAndAFloatingCaptionsRightClickIsATitleBarClick) {
  auto m = std::make_unique<CStripManager>();
  ASSERT_TRUE(m->InstallDockingPanes(frame_));
  CXTPDockingPane* fills = m->CreatePane(kFills, CRect(0, 0, 100, 120), xtpPaneDockBottom);
  CXTPDockingPane* news = m->CreatePane(kNews, CRect(0, 0, 100, 100), xtpPaneDockRight);
  usertest::Pump();
  CRect client = Client();
  CXTPDockingPaneTabbedContainer* c = fills->GetContainer();
  CPoint to(4, client.Height() / 2);
  frame_->ClientToScreen(&to);
  c->ScreenToClient(&to);
  Drag(c, CPoint(c->GetCaptionRect().left + 20, c->GetCaptionRect().CenterPoint().y), to);
  usertest::Pump();
  EXPECT_TRUE(fills->IsFloating()) << "the left side is refused";
  // Alone in its frame: the container's caption is the frame's.
  c = fills->GetContainer();
  CPoint at(c->GetCaptionRect().left + 20, c->GetCaptionRect().CenterPoint().y);
  CPoint screen = at;
  c->ClientToScreen(&screen);
  UserInjectMouse(screen.x, screen.y, USER_MOUSE_RDOWN, 0, 0, Next());
  UserInjectMouse(screen.x, screen.y, USER_MOUSE_RUP, 0, 0, Next(10));
  usertest::Pump();
  CWnd* frame = c->GetMiniWnd();
  ASSERT_NE(dynamic_cast<CTitleFrame*>(frame), nullptr);
  CPoint inFrame = screen;
  frame->ScreenToClient(&inFrame);
  ASSERT_EQ(m->log.size(), 1u);
  EXPECT_EQ(m->log[0], "nc " + std::to_string(HTCAPTION) + " " + std::to_string(inFrame.x) + "," + std::to_string(inFrame.y));
  // With two containers the frame's own caption; a click on a container's caption is not one.
  m->DockPane(news, xtpPaneDockBottom, fills);
  usertest::Pump();
  auto* mini = c->GetMiniWnd();
  ASSERT_EQ(mini->GetVisibleContainerCount(), 2);
  for (CPoint p : {mini->GetCaptionRect().CenterPoint(), CPoint(-1, -1)}) {
    if (p.x < 0) {
      p = CPoint(c->GetCaptionRect().left + 20, c->GetCaptionRect().CenterPoint().y);
      c->ClientToScreen(&p);
    } else {
      mini->ClientToScreen(&p);
    }
    UserInjectMouse(p.x, p.y, USER_MOUSE_RDOWN, 0, 0, Next());
    UserInjectMouse(p.x, p.y, USER_MOUSE_RUP, 0, 0, Next(10));
    usertest::Pump();
  }
  ASSERT_EQ(m->log.size(), 2u);
  EXPECT_EQ(m->log[1].substr(0, 3 + std::to_string(HTCAPTION).size()), "nc " + std::to_string(HTCAPTION));
  m.reset();
}

// Hide pins a docked pane away once (a second Hide leaves it there); DestroyAll takes every pane,
// container and strip away, leaves the panes' windows to the program, and the manager takes
// new panes afterwards.
TEST_F(DockingTest, HidePinsAwayOnceAndDestroyAllLeavesTheManagerReadyForNewPanes) {
  Arrange(frame_);
  CXTPDockingPaneManager& m = frame_->panes;
  CXTPDockingPane* fills = m.FindPane(kFills);
  for (int i = 0; i < 2; ++i) {
    fills->Hide();
    EXPECT_TRUE(fills->IsHidden()) << i;
  }
  EXPECT_FALSE(m.GetAutoHideRect(xtpPaneDockBottom).IsRectEmpty());
  m.FloatPane(m.FindPane(kOrders), CRect(300, 300, 500, 450));
  HWND orders = Window(kOrders)->GetSafeHwnd();
  m.DestroyAll();
  EXPECT_EQ(m.GetPaneCount(), 0);
  EXPECT_EQ(m.FindPane(kFills), nullptr);
  EXPECT_EQ(m.GetAutoHidePanel(xtpPaneDockBottom), nullptr);
  EXPECT_TRUE(m.GetAutoHideRect(xtpPaneDockBottom).IsRectEmpty());
  ASSERT_TRUE(::IsWindow(orders)) << "the program's window stays";
  EXPECT_EQ(::GetParent(orders), frame_->GetSafeHwnd());
  EXPECT_FALSE(::IsWindowVisible(orders));
  EXPECT_EQ(RectIn(view_), Client()) << "the view takes the whole client area";
  CXTPDockingPane* again = m.CreatePane(kQuotes, CRect(0, 0, 120, 100), xtpPaneDockRight);
  usertest::Pump();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(RectIn(view_).right, Client().right - 120);
}

// The frame's stickers stand at the edges of what its bars leave to the panes, not over a bar.
TEST_F(DockingTest, TheFramesStickersStandInsideItsBars) {
  ASSERT_TRUE(frame_->InitCommandBars());
  CXTPToolBar* tools = frame_->GetCommandBars()->Add("Standard", xtpBarTop);
  tools->GetControls()->Add(xtpControlButton, 201);
  Arrange(frame_);
  frame_->RecalcLayout();
  usertest::Pump();
  CRect bar;
  tools->GetWindowRect(&bar);
  ASSERT_GT(bar.Height(), 0);
  CXTPDockingPaneManager& m = frame_->panes;
  const CRect top = m.GetStickerRect(xtpPaneStickerTop, nullptr);
  EXPECT_GE(top.top, bar.bottom) << "below the toolbar";
  CRect client = Client();
  frame_->ClientToScreen(&client);
  EXPECT_EQ(m.GetStickerRect(xtpPaneStickerBottom, nullptr).bottom, client.bottom - 8);
}

// Docking without a neighbour goes to the frame's edge, outside the side's bands; with the
// client pane as the neighbour, next to the client area, inside them.
TEST_F(DockingTest, PanesDockAtTheFramesEdgeOrNextToTheClientArea) {
  Arrange(frame_);
  CXTPDockingPaneManager& m = frame_->panes;
  CXTPDockingPane* quotes = m.CreatePane(kQuotes, CRect(0, 0, 100, 80), xtpPaneDockBottom, m.GetClientPane());
  usertest::Pump();
  ASSERT_NE(quotes, nullptr);
  EXPECT_EQ(m.GetPaneCount(), 4) << "the client pane is no pane of the list";
  CRect client = Client();
  CXTPDockingPaneTabbedContainer* fills = m.FindPane(kFills)->GetContainer();
  EXPECT_EQ(RectIn(fills).bottom, client.bottom) << "fills stay at the edge";
  EXPECT_EQ(RectIn(quotes->GetContainer()).bottom, RectIn(fills).top) << "quotes lie above them";
  struct Case {
    CXTPDockingPane* neighbour;
    bool atEdge;
  };
  for (const Case& c : {Case{nullptr, true}, Case{m.GetClientPane(), false}}) {
    m.DockPane(m.FindPane(kFills), xtpPaneDockBottom, c.neighbour);
    usertest::Pump();
    const CRect f = RectIn(fills), q = RectIn(quotes->GetContainer());
    EXPECT_EQ(c.atEdge ? f.bottom : q.bottom, client.bottom) << c.atEdge;
    EXPECT_EQ(c.atEdge ? q.bottom : f.bottom, c.atEdge ? f.top : q.top) << c.atEdge;
    EXPECT_EQ(RectIn(view_).bottom, std::min(f.top, q.top));
  }
  // A floating pane docks the same way.
  m.FloatPane(m.FindPane(kFills), CRect(300, 300, 500, 450));
  m.DockPane(m.FindPane(kFills), xtpPaneDockBottom, nullptr);
  usertest::Pump();
  EXPECT_FALSE(m.FindPane(kFills)->IsFloating());
  EXPECT_EQ(RectIn(m.FindPane(kFills)->GetContainer()).bottom, client.bottom);
}

// A pane's track sizes bound its band across the side, and its splitter drags, while it shows.
TEST_F(DockingTest, APanesTrackSizesBoundItsDockedBand) {
  Arrange(frame_);
  CXTPDockingPaneManager& m = frame_->panes;
  CXTPDockingPane* fills = m.FindPane(kFills);
  CXTPDockingPaneTabbedContainer* c = fills->GetContainer();
  struct Case {
    CSize min, max;
    int height;
  };
  for (const Case& t : {Case{CSize(0, 0), CSize(0, 0), 120}, Case{CSize(0, 150), CSize(0, 0), 150}, Case{CSize(0, 0), CSize(0, 90), 90},
                        Case{CSize(0, 60), CSize(0, 60), 60}}) {
    fills->SetMinTrackSize(t.min);
    fills->SetMaxTrackSize(t.max);
    frame_->RecalcLayout();
    usertest::Pump();
    EXPECT_EQ(RectIn(c).Height(), t.height) << t.min.cy << " " << t.max.cy;
  }
  // Fixed at 60: dragging the splitter changes nothing.
  CPoint edge = c->GetSplitterRect().CenterPoint();
  Drag(c, edge, edge - CPoint(0, 50));
  EXPECT_EQ(RectIn(c).Height(), 60);
  // The limits are the shown pane's: on the left, only the width counts.
  CXTPDockingPane* orders = m.FindPane(kOrders);
  orders->SetMaxTrackSize(CSize(100, 10));
  frame_->RecalcLayout();
  usertest::Pump();
  EXPECT_EQ(RectIn(orders->GetContainer()).Width(), 100);
  m.FindPane(kNews)->Select();
  frame_->RecalcLayout();
  usertest::Pump();
  EXPECT_EQ(RectIn(orders->GetContainer()).Width(), 150);
}

}  // namespace

TEST_F(DockingTest, CaptionButtonsAndTabsGiveTheirToolTips) {
  Arrange(frame_);
  CXTPDockingPaneManager& m = frame_->panes;
  m.AddCaptionButton(6620);  // no string resource: no tip
  CXTPDockingPaneTabbedContainer* left = m.FindPane(kOrders)->GetContainer();
  struct Case {
    const char* name;
    CPoint at;
    INT_PTR id;
    const char* tip;
  };
  const CRect cap = left->GetCaptionRect();
  const Case cases[] = {
      {"close", left->GetCloseButtonRect().CenterPoint(), XTP_IDS_DOCKINGPANE_CLOSE, "Close"},
      {"pin", left->GetPinButtonRect().CenterPoint(), XTP_IDS_DOCKINGPANE_AUTOHIDE, "Auto Hide"},
      {"program's button", left->GetCaptionButtonRect(6620).CenterPoint(), -1, ""},
      {"caption's title", CPoint(cap.left + 10, cap.CenterPoint().y), -1, ""},
      {"second tab", left->GetTabRect(1).CenterPoint(), 0x10002, "News"},
  };
  for (const Case& t : cases) {
    TOOLINFO ti = {};
    ti.cbSize = sizeof(ti);
    INT_PTR hit = left->OnToolHitTest(t.at, &ti);
    EXPECT_EQ(hit, t.id) << t.name;
    if (hit == -1) continue;
    EXPECT_STREQ(ti.lpszText, t.tip) << t.name;
    EXPECT_EQ(ti.hwnd, left->GetSafeHwnd()) << t.name;
    EXPECT_TRUE(CRect(ti.rect).PtInRect(t.at)) << t.name;
  }
}

TEST_F(DockingTest, AMaximisedContainerTakesItsBandAndItsButtonRestoresIt) {
  Arrange(frame_);
  CXTPDockingPaneManager& m = frame_->panes;
  m.DockPane(m.FindPane(kFills), xtpPaneDockBottom, m.FindPane(kOrders));  // below it in the left band
  usertest::Pump();
  CXTPDockingPaneTabbedContainer* top = m.FindPane(kOrders)->GetContainer();
  CXTPDockingPaneTabbedContainer* low = m.FindPane(kFills)->GetContainer();
  ASSERT_EQ(top->GetBand(), low->GetBand());
  EXPECT_TRUE(top->GetCaptionButtonRect(XTP_IDS_DOCKINGPANE_MAXIMIZE).IsRectEmpty()) << "off by default";
  m.ShowCaptionMaximizeButton(TRUE);
  const int length = Client().Height();
  struct Step {
    const char* name;
    CXTPDockingPaneTabbedContainer* clicked;
    UINT button;
    bool topMax, lowMax;
    int topHeight, lowHeight;
  };
  const int caption = CXTPDockingPaneTabbedContainer::kCaptionHeight;
  const Step steps[] = {
      {"top maximised", top, XTP_IDS_DOCKINGPANE_MAXIMIZE, true, false, length - caption, caption},
      {"low maximised instead", low, XTP_IDS_DOCKINGPANE_MAXIMIZE, false, true, caption, length - caption},
      {"low restored", low, XTP_IDS_DOCKINGPANE_RESTORE, false, false, length / 2, length - length / 2},
  };
  for (const Step& st : steps) {
    CRect rc = st.clicked->GetCaptionButtonRect(st.button);
    ASSERT_FALSE(rc.IsRectEmpty()) << st.name;
    ClickIn(st.clicked, rc.CenterPoint());
    usertest::Pump();
    EXPECT_EQ(bool(top->IsMaximized()), st.topMax) << st.name;
    EXPECT_EQ(bool(low->IsMaximized()), st.lowMax) << st.name;
    EXPECT_NEAR(RectIn(top).Height(), st.topHeight, 1) << st.name;
    EXPECT_NEAR(RectIn(low).Height(), st.lowHeight, 1) << st.name;
    EXPECT_EQ(RectIn(low).top, RectIn(top).bottom) << st.name;
    for (CXTPDockingPaneTabbedContainer* c : {top, low}) {
      EXPECT_EQ(c->GetCaptionButtonRect(XTP_IDS_DOCKINGPANE_RESTORE).IsRectEmpty(), !c->IsMaximized()) << st.name;
      EXPECT_EQ(c->GetCaptionButtonRect(XTP_IDS_DOCKINGPANE_MAXIMIZE).IsRectEmpty(), bool(c->IsMaximized())) << st.name;
    }
  }
  // Floated away, a maximised container is restored.
  top->Maximize();
  m.FloatPane(m.FindPane(kOrders), CRect(300, 300, 600, 500));
  usertest::Pump();
  EXPECT_FALSE(top->IsMaximized());
  EXPECT_TRUE(top->GetCaptionButtonRect(XTP_IDS_DOCKINGPANE_MAXIMIZE).IsRectEmpty());
  EXPECT_NEAR(RectIn(low).Height(), length, 1);
}

TEST_F(DockingTest, TheCloseActiveWindowFlagFoldsBackASlidOutPaneAfterACaptionClick) {
  Arrange(frame_);
  CXTPDockingPaneManager& m = frame_->panes;
  CXTPDockingPane* fills = m.FindPane(kFills);
  fills->SetOptions(xtpPaneHasMenuButton);
  CXTPDockingPaneTabbedContainer* c = fills->GetContainer();
  for (BOOL flag : {FALSE, TRUE}) {
    m.HidePane(fills);
    m.SlideOut(fills, TRUE);
    usertest::Pump();
    ASSERT_TRUE(m.GetAutoHidePanel(xtpPaneDockBottom)->HasActiveWindow()) << flag;
    CXTPDockingPaneAutoHidePanel::m_bCloseActiveWindow = flag;
    frame_->log.clear();
    ClickIn(c, c->GetCaptionButtonRect(XTP_IDS_DOCKINGPANE_MENU).CenterPoint());
    ASSERT_FALSE(frame_->log.empty()) << flag;
    EXPECT_EQ(frame_->log.back(), "button 9909 2") << "the click is handled first";
    EXPECT_EQ(m.GetAutoHidePanel(xtpPaneDockBottom)->HasActiveWindow(), !flag) << flag;
    EXPECT_EQ(c->IsWindowVisible(), !flag) << flag;
    EXPECT_FALSE(CXTPDockingPaneAutoHidePanel::m_bCloseActiveWindow) << "cleared once used";
    m.HidePane(fills);  // pinned back
  }
}
