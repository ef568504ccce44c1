// The small title label: button colours until told otherwise, its text only in its text colour
// over the parent's face (no background of its own), and no text without a window.
#include "miratholm/common/controls/CTitleLabelSmall.h"

#include <gtest/gtest.h>

#include "miratholm/common/controls/ControlsTestSupport.h"
#include "miratholm/common/style/PaintHost.h"
#include "platform/display/display.h"
#include "platform/display/headlessinput.h"
#include "platform/mfc/CDC.h"

namespace {

// Puts a label on a parent with a known face colour, sets a text, then sorts the label's pixels
// into text, face and anything else to show that nothing but text was painted.
TEST(TitleLabelSmall, DrawsItsTextInItsColourOverTheParentsFace) {
  controlstest::SchemeHost host;
  ASSERT_TRUE(controlstest::StartSchemeControlsTest(host, 0));
  CTitleLabelSmall label;
  EXPECT_EQ(label.GetTextColor(), ::GetSysColor(COLOR_BTNTEXT));
  EXPECT_EQ(label.GetBackColor(), ::GetSysColor(COLOR_BTNFACE));
  EXPECT_FALSE(label.SetText("no window"));
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0, nullptr, ::CreateSolidBrush(RGB(10, 20, 30))), "",
                              WS_POPUP | WS_VISIBLE, 100, 100, 300, 100, nullptr, nullptr));
  ASSERT_TRUE(label.Create("", WS_CHILD | WS_VISIBLE, CRect(10, 10, 290, 60), &parent, 1141));
  label.SetColors(RGB(0, 0, 255), RGB(0, 0, 0));
  EXPECT_TRUE(label.SetText("WWWW\r\nWWWW"));
  HeadlessPump();
  CString text;
  label.GetWindowText(text);
  EXPECT_EQ(text, "WWWW\r\nWWWW");
  CClientDC dc(&label);
  int ink = 0, face = 0, other = 0;
  // The label is 50 rows tall; the text starts at its left edge, so 80 columns catch both text and
  // face.
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 80; ++x) {
      const COLORREF c = dc.GetPixel(x, y);
      // The face has blue 30 against red 10, a lead of 20, so it cannot pass for ink, while full
      // text colour leads by 255. The black back colour has no lead and would be counted in other.
      if (c == RGB(10, 20, 30))
        ++face;
      else if (GetBValue(c) > GetRValue(c) + 60)
        ++ink;
      else
        ++other;
    }
  EXPECT_GT(ink, 0) << "the text in blue";
  EXPECT_GT(face, 0) << "the parent's face shows around it";
  EXPECT_EQ(other, 0) << "the back colour is not painted";
  label.DestroyWindow();
  parent.DestroyWindow();
  // The host is a local, so it is taken out before it goes out of scope.
  SetPaintHost(nullptr);
  DisplayShutdown();
}

}  // namespace
