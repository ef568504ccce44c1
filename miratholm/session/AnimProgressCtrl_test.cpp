// The busy animation: its frame sequence, the timer that drives it, start before and after the
// window exists, and the picture of each frame.
#include "miratholm/session/AnimProgressCtrl.h"

#include <gtest/gtest.h>

#include "platform/controls/controls.h"
#include "platform/display/display.h"
#include "platform/mfc/afxwin.h"

namespace {

class AnimProgressTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char arg0[] = "anim_test", arg1[] = "--headless";
    char* argv[] = {arg0, arg1, nullptr};
    ASSERT_TRUE(DisplayInit(2, argv));
    ControlsRegisterClasses();
    parent_ = ::CreateWindowExA(0, "STATIC", "host", WS_POPUP, 0, 0, 200, 40, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(parent_, nullptr);
    // The dialog's placeholder: 16 cells of 10 pixels in a 160 x 8 static.
    slot_ = ::CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 160, 8, parent_,
                              reinterpret_cast<HMENU>(1142), nullptr, nullptr);
    ASSERT_NE(slot_, nullptr);
    host_.Attach(parent_);
  }
  void TearDown() override {
    host_.Detach();
    ::DestroyWindow(parent_);
    DisplayShutdown();
  }
  // The colour of each cell's middle when the control paints itself into a bitmap.
  std::vector<COLORREF> Cells(CAnimProgressCtrl& c) {
    HDC screen = ::GetDC(nullptr);
    HDC dc = ::CreateCompatibleDC(screen);
    HBITMAP bmp = ::CreateCompatibleBitmap(screen, 160, 8);
    ::ReleaseDC(nullptr, screen);
    HGDIOBJ old = ::SelectObject(dc, bmp);
    c.SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    std::vector<COLORREF> out;
    for (int i = 0; i < c.GetFrameCount(); ++i) out.push_back(::GetPixel(dc, i * 10 + 4, 4));
    ::SelectObject(dc, old);
    ::DeleteObject(bmp);
    ::DeleteDC(dc);
    return out;
  }
  HWND parent_ = nullptr, slot_ = nullptr;
  CWnd host_;
};

TEST_F(AnimProgressTest, EachTimerTickMovesTheRunnerOneCellAndWrapsAfterTheLast) {
  CAnimProgressCtrl busy(16, 0);
  busy.m_nInterval = 80;
  // Started before the window exists, as the dialogs do: the timer comes with the subclassing.
  EXPECT_TRUE(busy.Start());
  ASSERT_TRUE(busy.SubclassDlgItem(1142, &host_));
  EXPECT_TRUE(busy.IsRunning());
  EXPECT_EQ(busy.GetFrame(), 0);
  std::vector<int> frames;
  for (int i = 0; i < 17; ++i) {
    busy.SendMessage(WM_TIMER, CAnimProgressCtrl::kTimerId, 0);
    frames.push_back(busy.GetFrame());
  }
  const std::vector<int> expected{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1};
  EXPECT_EQ(frames, expected);
  // Another timer of the window is no frame.
  busy.SendMessage(WM_TIMER, CAnimProgressCtrl::kTimerId + 7, 0);
  EXPECT_EQ(busy.GetFrame(), 1);
  // Stopped: ticks still queued change nothing; a new start begins at frame 0.
  busy.Stop();
  EXPECT_FALSE(busy.IsRunning());
  busy.SendMessage(WM_TIMER, CAnimProgressCtrl::kTimerId, 0);
  EXPECT_EQ(busy.GetFrame(), 1);
  EXPECT_TRUE(busy.Start());
  EXPECT_EQ(busy.GetFrame(), 0);
  busy.UnsubclassWindow();
}

TEST_F(AnimProgressTest, TheLitCellAndItsTailFollowTheFrameAndAStoppedControlShowsNone) {
  CAnimProgressCtrl busy(16, 0);
  ASSERT_TRUE(busy.SubclassDlgItem(1142, &host_));
  EXPECT_TRUE(busy.Start());
  using C = CAnimProgressCtrl;
  struct Case { int ticks; int lit; int tail1; int tail2; } cases[] = {
      {0, 0, 15, 14},  // the tail runs round from the row's end
      {1, 1, 0, 15},
      {5, 6, 5, 4},
      {9, 15, 14, 13},
  };
  for (const Case& k : cases) {
    for (int i = 0; i < k.ticks; ++i) busy.SendMessage(WM_TIMER, C::kTimerId, 0);
    SCOPED_TRACE(busy.GetFrame());
    const std::vector<COLORREF> cells = Cells(busy);
    ASSERT_EQ(cells.size(), 16u);
    for (int i = 0; i < 16; ++i) {
      const COLORREF want = i == k.lit ? C::kLit : i == k.tail1 ? C::kTail1 : i == k.tail2 ? C::kTail2 : C::kIdle;
      EXPECT_EQ(cells[i], want) << "cell " << i;
    }
  }
  busy.Stop();
  for (COLORREF c : Cells(busy)) EXPECT_EQ(c, C::kIdle);
  busy.UnsubclassWindow();
}

TEST_F(AnimProgressTest, TheCellsShareTheWidthWithAGapAndTheLastTakesTheRest) {
  CAnimProgressCtrl three(3, 0);
  const RECT rc{0, 0, 31, 8};
  EXPECT_EQ(three.CellRect(rc, 0), CRect(0, 0, 9, 8));
  EXPECT_EQ(three.CellRect(rc, 1), CRect(10, 0, 19, 8));
  EXPECT_EQ(three.CellRect(rc, 2), CRect(20, 0, 31, 8));
  // No frame count below one: a single cell that is always lit.
  CAnimProgressCtrl none(0, 0);
  EXPECT_EQ(none.GetFrameCount(), 1);
  none.Step();
  EXPECT_EQ(none.GetFrame(), 0);
}

}  // namespace
