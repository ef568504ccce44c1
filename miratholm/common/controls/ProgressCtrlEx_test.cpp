// The segmented progress control: its step sequences, the mode and style rules, the settings
// messages and the picture it paints.
#include "miratholm/common/controls/ProgressCtrlEx.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/user/user_testutil.h"

namespace {

// Returns n + 1 positions with the starting one first, so index k holds the position after k
// steps.
std::vector<int> Steps(CProgressCtrlEx& bar, int n) {
  std::vector<int> out{bar.GetPosition()};
  for (int i = 0; i < n; ++i) {
    bar.Step();
    out.push_back(bar.GetPosition());
  }
  return out;
}

// A 44 x 6 picture of four 10-pixel segments one pixel apart.
class Picture {
 public:
  explicit Picture(CProgressCtrlEx& bar) {
    HDC screen = ::GetDC(nullptr);
    dc_ = ::CreateCompatibleDC(screen);
    bmp_ = ::CreateCompatibleBitmap(screen, 44, 6);
    ::ReleaseDC(nullptr, screen);
    // The DC's own bitmap is kept so that the destructor can select it back before deleting ours.
    old_ = ::SelectObject(dc_, bmp_);
    // The bar has no window here, so Paint takes its area from this rectangle: (44 - 4 gaps) / 4
    // gives segments of 10 pixels starting at 0, 11, 22 and 33.
    bar.SetLayoutRect(CRect(0, 0, 44, 6));
    bar.Paint(CDC::FromHandle(dc_));
  }
  ~Picture() {
    ::SelectObject(dc_, old_);
    ::DeleteObject(bmp_);
    ::DeleteDC(dc_);
  }
  COLORREF At(int x, int y) const { return ::GetPixel(dc_, x, y); }

 private:
  HDC dc_;
  HBITMAP bmp_;
  HGDIOBJ old_;
};

// These repeat the control's default colours from its header and have to change with them.
const COLORREF kFill = RGB(160, 190, 240);
const COLORREF kOutline = RGB(50, 90, 145);
const COLORREF kActiveFill = RGB(190, 220, 255);
const COLORREF kActiveOutline = RGB(0, 0, 255);

// For the tests that draw or open windows; the plain TEST cases only step a control that has no
// window.
class ProgressCtrlExTest : public usertest::UserTest {};

}  // namespace

TEST(ProgressCtrlEx, StepSequences) {
  CProgressCtrlEx bounce(20, 0);
  std::vector<int> expected;
  // Up 0 to 19, down 18 to 0, then 1: 20 + 19 + 1 = 40 positions, the start plus 39 steps. Neither
  // end is repeated at the turn.
  for (int i = 0; i <= 19; ++i) expected.push_back(i);
  for (int i = 18; i >= 0; --i) expected.push_back(i);
  expected.push_back(1);
  EXPECT_EQ(Steps(bounce, 39), expected);

  CProgressCtrlEx forward(20, 0);
  forward.SetAnimationType(CProgressCtrlEx::kAnimWrapForward);
  std::vector<int> wrap = Steps(forward, 21);
  EXPECT_EQ(wrap[19], 19);
  EXPECT_EQ(wrap[20], 0);
  EXPECT_EQ(wrap[21], 1);

  CProgressCtrlEx backward(20, 0);
  backward.SetAnimationType(CProgressCtrlEx::kAnimWrapBackward);
  // Choosing the type only turned the direction; Reset moves the position to 20, one past the last
  // segment.
  backward.Reset();
  EXPECT_EQ(backward.GetPosition(), 20);
  std::vector<int> back = Steps(backward, 21);
  EXPECT_EQ(back[1], 19);
  EXPECT_EQ(back[20], 0);
  // From 0 the bar wraps to 19, not to 20, which appears only straight after Reset.
  EXPECT_EQ(back[21], 19);

  // The filled style runs over StepsPerSegment x SegmentCount steps.
  CProgressCtrlEx filled(20, 0);
  filled.SetAnimationType(CProgressCtrlEx::kAnimWrapForward);
  filled.SetStyle(CProgressCtrlEx::kStyleFilled);
  EXPECT_EQ(filled.GetStepCount(), 100);
  // 99 steps reach position 99 and the hundredth wraps to 0.
  EXPECT_EQ(Steps(filled, 100).back(), 0);
}

TEST(ProgressCtrlEx, ValueModeIgnoresStyleAndAnimation) {
  CProgressCtrlEx bar(20, 7);
  bar.SetMode(CProgressCtrlEx::kModeValue);
  EXPECT_EQ(bar.GetDirection(), 1);
  bar.SetStyle(CProgressCtrlEx::kStyleFilled);
  EXPECT_EQ(bar.GetStyle(), CProgressCtrlEx::kStyleSingle);
  // SetStyle returns before its Reset in value mode, so the value survives.
  EXPECT_EQ(bar.GetPosition(), 7);
  bar.StartAnimation();
  // StartAnimation returns before creating a thread, so there is nothing to join.
  EXPECT_FALSE(bar.IsAnimating());
}

TEST_F(ProgressCtrlExTest, PaintsSegmentsActiveAndPartial) {
  {
    // One lit segment: the third.
    CProgressCtrlEx bar(4, 2);
    Picture pic(bar);
    EXPECT_EQ(pic.At(5, 3), kFill);
    EXPECT_EQ(pic.At(0, 0), kOutline);
    // The third segment covers x 22 to 31: 27 is in its interior and 22 on its outline.
    EXPECT_EQ(pic.At(27, 3), kActiveFill);
    EXPECT_EQ(pic.At(22, 0), kActiveOutline);
    EXPECT_EQ(pic.At(10, 3), ::GetSysColor(COLOR_BTNFACE)) << "the gap shows the background";
  }
  {
    // Filled: 7 of 20 steps is 1.4 segments: one active, four pixels of the next.
    CProgressCtrlEx bar(4, 0);
    bar.SetStyle(CProgressCtrlEx::kStyleFilled);
    // 7 steps of 20 over 4 segments: 28 / 20 is 1 whole segment, and the remainder 8 fills 8 * 10
    // / 20 = 4 pixels.
    for (int i = 0; i < 7; ++i) bar.Step();
    Picture pic(bar);
    EXPECT_EQ(pic.At(5, 3), kActiveFill);
    EXPECT_EQ(pic.At(12, 3), kActiveFill);
    // The second segment starts at 11 and its interior at 12, so the four filled pixels are 12 to
    // 15, and 16 is the first unfilled one.
    EXPECT_EQ(pic.At(15, 3), kActiveFill);
    EXPECT_EQ(pic.At(16, 3), kFill);
    EXPECT_EQ(pic.At(11, 0), kOutline);
  }
  {
    // Value 50 of 0..100 lights half the bar.
    CProgressCtrlEx bar(4, 50);
    bar.SetMode(CProgressCtrlEx::kModeValue);
    // 50 * 4 / 100 is exactly 2 segments, so the third shows no partial fill.
    Picture pic(bar);
    EXPECT_EQ(pic.At(5, 3), kActiveFill);
    EXPECT_EQ(pic.At(16, 3), kActiveFill);
    EXPECT_EQ(pic.At(27, 3), kFill);
    EXPECT_EQ(pic.At(38, 3), kFill);
  }
}

TEST_F(ProgressCtrlExTest, SettingsMessagesAndAnimation) {
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, "STATIC", "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 50), nullptr, 0));
  CProgressCtrlEx bar(20, 0);
  ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 10), &parent, 100));
  bar.SendMessage(WM_USER + 1, 10, 0);
  bar.SendMessage(WM_USER + 10, CProgressCtrlEx::kAnimWrapForward, 0);
  // 9 is the last index once the count is 10, so the single step below has to wrap to 0.
  bar.SendMessage(WM_USER + 2, 9, 0);
  bar.SendMessage(WM_USER + 9, 0, 0);
  EXPECT_EQ(bar.GetPosition(), 0);
  bar.SendMessage(WM_USER + 6, CProgressCtrlEx::kModeValue, 0);
  bar.SendMessage(WM_USER + 5, 10, 20);
  // Sent while in value mode, where the style message must have no effect.
  bar.SendMessage(WM_USER + 11, CProgressCtrlEx::kStyleFilled, 0);
  EXPECT_EQ(bar.GetStyle(), CProgressCtrlEx::kStyleSingle);
  bar.SendMessage(WM_USER + 6, CProgressCtrlEx::kModeAnimated, 0);
  // A period of 1 ms; the test does not depend on any step arriving, only on the worker's
  // existence.
  bar.SendMessage(WM_USER + 4, 1, 0);
  bar.SendMessage(WM_USER + 7, 0, 0);
  EXPECT_TRUE(bar.IsAnimating());
  // The message is sent, not posted, and StopAnimation joins the worker before returning, so the
  // next check needs no waiting.
  bar.SendMessage(WM_USER + 8, 0, 0);
  EXPECT_FALSE(bar.IsAnimating());
  bar.DestroyWindow();
  parent.DestroyWindow();
}
