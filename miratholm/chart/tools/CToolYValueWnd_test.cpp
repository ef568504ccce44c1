// The value label is exactly as large as its text in its font.
#include "miratholm/chart/tools/CToolYValueWnd.h"

#include <gtest/gtest.h>

#include "platform/mfc/CDC.h"
#include "platform/user/user_testutil.h"

namespace {

class ToolYValueWndTest : public usertest::UserTest {};

TEST_F(ToolYValueWndTest, TheLabelTakesTheSizeOfItsTextAndNoMore) {
  CWnd owner;
  ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), "chart", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
  CToolYValueWnd label;
  // Made hidden and one pixel square, so the size and visibility checked below can only come from
  // ShowTextWithFont; the corner at 10, 20 must survive it.
  ASSERT_TRUE(label.Create(nullptr, "", WS_CHILD, CRect(10, 20, 11, 21), &owner, 1));
  LOGFONT lf{};
  lf.lfHeight = -12;
  CFont font;
  ASSERT_TRUE(font.CreateFontIndirect(&lf));
  for (const char* text : {"1234.50", ""}) {
    label.SetWindowText(text);
    CSize want(0, 0);
    if (*text) {
      CClientDC dc(&label);
      CFont* old = dc.SelectObject(&font);
      want = dc.GetTextExtent(text);
      dc.SelectObject(old);
    }
    label.ShowTextWithFont(&font);
    CRect r;
    label.GetWindowRect(&r);
    // GetWindowRect answers in screen coordinates; only in the owner's can the corner be compared
    // with 10, 20.
    owner.ScreenToClient(&r);
    EXPECT_EQ(r.Width(), want.cx) << text;
    EXPECT_EQ(r.Height(), want.cy) << text;
    EXPECT_EQ(r.TopLeft(), CPoint(10, 20)) << text;
    EXPECT_TRUE(label.IsWindowVisible());
  }
  // Without a font the label is left as it is.
  label.SetWindowText("99");
  // A null font returns before any measuring, so the new text does not change the width the loop's
  // last round left.
  label.ShowTextWithFont(nullptr);
  CRect r;
  label.GetClientRect(&r);
  EXPECT_EQ(r.Width(), 0);
  label.DestroyWindow();
  owner.DestroyWindow();
}

}  // namespace
