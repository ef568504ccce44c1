// Floating dialog bars: created off screen and hidden beside their owner, shown in their dock
// frame, resized by the frame's borders with injected drags down to 160 x 40, and hidden (not
// destroyed) when the frame is closed.
#include "miratholm/docview/CGoxDockFrame.h"

#include <gtest/gtest.h>

#include "platform/mfc/afxwin.h"
#include "platform/user/user_testutil.h"

namespace {

class CTestBar : public CFloatingDialogBar {
 public:
  void LayoutChildren(int cx, int cy) override { laid = CSize(cx, cy); }
  BOOL OnFrameClose() override {
    ++closes;
    return TRUE;
  }
  CSize laid;
  int closes = 0;
};

class DockFrameTest : public usertest::UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    owner_ = new CFrameWnd;
    ASSERT_TRUE(owner_->Create(nullptr, "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(100, 100, 1100, 900)));
    bar_.m_sizeDefault = CSize(400, 200);
    // Style 0x42804 with a sizing frame; a third of the monitor each way.
    ASSERT_TRUE(bar_.CreateFloating(owner_, 44302, 59430, 0x42804, 0x42824, 1, 3, 1, 3));
  }
  void TearDown() override {
    if (::IsWindow(owner_->m_hWnd)) owner_->DestroyWindow();
    usertest::Pump();
    UserTest::TearDown();
  }
  DWORD Next(DWORD gap = 100) { return time_ += gap; }
  void Drag(CPoint from, CPoint to) {
    UserInjectMouse(from.x, from.y, USER_MOUSE_LDOWN, 0, 0, Next());
    usertest::Pump();
    UserInjectMouse(to.x, to.y, USER_MOUSE_MOVE, MK_LBUTTON, 0, Next());
    usertest::Pump();
    UserInjectMouse(to.x, to.y, USER_MOUSE_LUP, 0, 0, Next());
    usertest::Pump();
  }
  CFrameWnd* owner_ = nullptr;
  CTestBar bar_;
  DWORD time_ = 5000;
};

TEST_F(DockFrameTest, BarsFloatHiddenBesideTheirOwnerAndBordersResizeThemDownToTheMinimum) {
  CGoxDockFrame* frame = bar_.m_pDockFrame;
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->GetFloatingBar(), &bar_);
  EXPECT_FALSE(bar_.IsVisible());
  EXPECT_EQ(bar_.GetExStyle(), (DWORD)WS_EX_TRANSPARENT);
  CRect rc;
  frame->GetWindowRect(&rc);
  EXPECT_EQ(rc.TopLeft(), CPoint(100 + 1000 / 10, 100 + 800 / 4));
  EXPECT_EQ(bar_.m_sizeDocked, CSize(400, 200));
  EXPECT_EQ(bar_.GetFloatSize(), CSize(1920 / 3, 1080 / 3));

  owner_->ShowControlBar(&bar_, TRUE, FALSE);
  ::SetWindowPos(frame->m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  CRect client;
  frame->GetClientRect(&client);
  EXPECT_EQ(client.Size(), bar_.GetFloatSize());
  EXPECT_EQ(bar_.laid, bar_.GetFloatSize());

  // The right border dragged far inwards stops at 160; the bottom-right corner then takes both.
  frame->GetWindowRect(&rc);
  Drag(CPoint(rc.right - 2, rc.CenterPoint().y), CPoint(rc.left - 500, rc.CenterPoint().y));
  EXPECT_FALSE(frame->IsTracking());
  EXPECT_EQ(bar_.GetFloatSize(), CSize(CGoxDockFrame::kMinBarWidth, 1080 / 3));
  frame->GetWindowRect(&rc);
  Drag(CPoint(rc.right - 2, rc.bottom - 2), CPoint(rc.right + 40, rc.top - 900));
  EXPECT_EQ(bar_.GetFloatSize(), CSize(CGoxDockFrame::kMinBarWidth + 42, CGoxDockFrame::kMinBarHeight));
  frame->GetClientRect(&client);
  EXPECT_EQ(client.Size(), bar_.GetFloatSize());
  CRect moved;
  frame->GetWindowRect(&moved);
  EXPECT_EQ(moved.TopLeft(), rc.TopLeft());  // the left and top edges stayed

  // Closing the frame asks the bar, then hides it; the frame stays for the next showing.
  frame->SendMessage(WM_CLOSE);
  EXPECT_EQ(bar_.closes, 1);
  EXPECT_FALSE(bar_.IsVisible());
  EXPECT_TRUE(::IsWindow(frame->m_hWnd));
}

}  // namespace
