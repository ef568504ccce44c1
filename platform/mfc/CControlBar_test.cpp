// Control bars: docked at the frame's bottom they take their room from the pane, hidden they give
// it back; floating they live in a small frame of their size, and closing that frame hides them.
#include "platform/mfc/CControlBar.h"

#include <gtest/gtest.h>

#include "platform/mfc/afxwin.h"
#include "platform/user/user_testutil.h"

namespace {

class ControlBarTest : public usertest::UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    frame_ = new CFrameWnd;
    ASSERT_TRUE(frame_->Create(nullptr, "bars", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 600, 400)));
    ASSERT_TRUE(pane_.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), frame_, AFX_IDW_PANE_FIRST));
  }
  void TearDown() override {
    pane_.DestroyWindow();
    if (::IsWindow(frame_->m_hWnd)) frame_->DestroyWindow();
    usertest::Pump();
    UserTest::TearDown();
  }
  CRect PaneRect() {
    CRect r;
    pane_.GetWindowRect(&r);
    frame_->ScreenToClient(&r);
    return r;
  }
  CFrameWnd* frame_ = nullptr;
  CWnd pane_;
};

TEST_F(ControlBarTest, DockedBarTakesTheBottomAndFloatingBarLivesInItsOwnFrame) {
  CDialogBar bar;
  bar.m_sizeDefault = CSize(200, 80);
  ASSERT_TRUE(bar.Create(frame_, 1, CBRS_ALIGN_BOTTOM | CBRS_SIZE_DYNAMIC, 59431));
  EXPECT_EQ(frame_->GetControlBar(59431), &bar);
  frame_->DockControlBar(&bar, AFX_IDW_DOCKBAR_BOTTOM);
  CRect client;
  frame_->GetClientRect(&client);
  CRect barRc;
  bar.GetWindowRect(&barRc);
  frame_->ScreenToClient(&barRc);
  EXPECT_EQ(barRc.bottom, client.bottom);
  EXPECT_EQ(barRc.Height(), 80);
  EXPECT_EQ(barRc.Width(), client.Width());  // docked bars stretch along the side
  EXPECT_EQ(PaneRect().bottom, barRc.top);

  frame_->ShowControlBar(&bar, FALSE, FALSE);
  EXPECT_FALSE(bar.IsVisible());
  EXPECT_EQ(PaneRect().bottom, client.bottom);

  frame_->ShowControlBar(&bar, TRUE, FALSE);
  frame_->FloatControlBar(&bar, CPoint(3000, 3000), CBRS_ALIGN_TOP | WS_THICKFRAME);
  ASSERT_TRUE(bar.IsFloating());
  CMiniDockFrameWnd* mini = bar.GetFloatingFrame();
  EXPECT_EQ(::GetWindow(mini->m_hWnd, GW_OWNER), frame_->m_hWnd);
  EXPECT_EQ(PaneRect().bottom, client.bottom);  // the frame's side is free again
  CRect inner;
  mini->GetClientRect(&inner);
  EXPECT_EQ(inner.Size(), CSize(200, 80));
  CRect where;
  mini->GetWindowRect(&where);
  EXPECT_EQ(where.TopLeft(), CPoint(3000, 3000));

  // Closing the floating frame only hides the bar.
  mini->SendMessage(WM_CLOSE);
  EXPECT_TRUE(::IsWindow(mini->m_hWnd));
  EXPECT_FALSE(bar.IsVisible());
  frame_->DockControlBar(&bar, AFX_IDW_DOCKBAR_BOTTOM);
  EXPECT_FALSE(bar.IsFloating());
  bar.DestroyWindow();
  EXPECT_EQ(frame_->GetControlBar(59431), nullptr);
}

}  // namespace
