/*
 * Checks the two controls on a headless display. The label is driven by messages sent straight to
 * it, and its reports are then taken from the queue as posted to the top window; the arrow is
 * drawn into a memory bitmap and compared pixel by pixel.
 */
#include "miratholm/layout/LayoutControls.h"

#include <gtest/gtest.h>

#include "platform/display/display.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CGdiObject.h"

namespace {

class Controls : public ::testing::Test {
 protected:
  void SetUp() override {
    char arg0[] = "layout_test", arg1[] = "--headless";
    char* argv[] = {arg0, arg1, nullptr};
    // The display has to be up before any window is created, and TearDown() closes it after the
    // window is gone.
    ASSERT_TRUE(DisplayInit(2, argv));
    ASSERT_TRUE(top.CreateEx(0, nullptr, "top", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr));
  }
  void TearDown() override {
    top.DestroyWindow();
    DisplayShutdown();
  }
  // The next click message posted to the parent window, or 0.
  MSG Posted() {
    MSG msg{};
    // Messages that do not match are removed and dropped without being dispatched, so a later call
    // cannot find them.
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
      if (msg.hwnd == top.m_hWnd && (msg.message == kMsgLinkLabelClicked || msg.message == WM_LBUTTONDOWN)) return msg;
    msg.message = 0;
    return msg;
  }
  CWnd top;
};

TEST_F(Controls, ALinkLabelReportsClicksAsLinksOrAsPressesAndTracksTheMouseOnce) {
  CLinkLabel label;
  label.SetText("2330.TW");
  ASSERT_TRUE(label.Create("", WS_CHILD | WS_VISIBLE, CRect(10, 10, 110, 30), &top, 1139));
  EXPECT_TRUE(label.GetStyle() & SS_NOTIFY);
  label.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 6));
  MSG link = Posted();
  EXPECT_EQ(link.message, kMsgLinkLabelClicked);
  EXPECT_EQ(link.wParam, 1139u);
  EXPECT_EQ(link.lParam, reinterpret_cast<LPARAM>(&label));
  // The first move starts tracking and sets the hover flag; the next two find it set and ask for
  // nothing.
  for (int i = 0; i < 3; ++i) label.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5 + i, 6));
  EXPECT_TRUE(label.m_bHover);
  EXPECT_EQ(label.GetTrackRequests(), 1) << "tracking is asked once until the mouse leaves";
  label.SendMessage(WM_MOUSELEAVE);
  EXPECT_FALSE(label.m_bHover);
  label.m_bLinkMode = FALSE;
  label.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 6));
  EXPECT_EQ(label.GetTrackRequests(), 1) << "outside link mode nothing is tracked";
  label.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(7, 8));
  MSG press = Posted();
  EXPECT_EQ(press.message, static_cast<UINT>(WM_LBUTTONDOWN));
  // The point is still relative to the label; the label's position (10, 10) in the parent is not
  // added.
  EXPECT_EQ(press.lParam, MAKELPARAM(7, 8));
  label.DestroyWindow();
}

TEST_F(Controls, TheDropDownArrowHasItsTipSixPixelsFromTheRightEdge) {
  CClientDC screen(&top);
  CDC dc;
  ASSERT_TRUE(dc.CreateCompatibleDC(&screen));
  CBitmap bitmap;
  ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, 40, 20));
  CBitmap* old = dc.SelectObject(&bitmap);
  // The second rectangle is only 8 wide: its tip is at x 22 and the top row starts at 19, left of
  // the rectangle, so the drawing is not clipped to it.
  for (const RECT& rc : {RECT{0, 0, 40, 20}, RECT{20, 0, 28, 20}}) {
    dc.FillSolidRect(0, 0, 40, 20, RGB(255, 255, 255));
    CDropDownIconButton::DrawArrow(dc.GetSafeHdc(), rc);
    const int x = rc.right - 6, y = (rc.top + rc.bottom) / 2;
    const COLORREF ink = ::GetSysColor(COLOR_WINDOWTEXT);
    EXPECT_EQ(dc.GetPixel(x, y), ink);
    EXPECT_EQ(dc.GetPixel(x - 3, y - 3), ink);
    EXPECT_EQ(dc.GetPixel(x + 3, y - 3), ink);
    // The tip row is a single pixel wide.
    EXPECT_NE(dc.GetPixel(x - 2, y), ink) << "a narrowing arrow";
    EXPECT_NE(dc.GetPixel(x, y + 1), ink);
  }
  // The bitmap is taken out of the device context before either is destroyed.
  dc.SelectObject(old);
}

}  // namespace
