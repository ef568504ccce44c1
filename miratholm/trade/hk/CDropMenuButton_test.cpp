// The drop-down menu button draws its caption centred left of its mark, and no mark when it is
// too narrow to hold one.
#include <gtest/gtest.h>

#include <cstdlib>

#include "miratholm/trade/hk/HolmHKReport.h"
#include "platform/controls/controls_testutil.h"
#include "platform/xtp/CXTPPaintManager.h"

using namespace ctltest;

namespace {

class DropMenuButtonTest : public ControlTest {
 protected:
  void TearDown() override {
    if (button_.GetSafeHwnd() != nullptr) button_.UnsubclassWindow();
    ControlTest::TearDown();
  }
  HWND Attach(const char* caption, RECT r) {
    HWND h = Make("Button", caption, BS_PUSHBUTTON, r, 750);
    EXPECT_TRUE(button_.SubclassDlgItem(750, CWnd::FromHandle(parent_)));
    return h;
  }
  CDropMenuButton button_;
};

TEST_F(DropMenuButtonTest, TheCaptionCentresLeftOfTheMarkAndANarrowButtonHasNoMark) {
  const int gap = button_.GetBorderGap();
  // Each case: the button's width, its caption, whether the mark shows.
  const struct {
    int width;
    const char* caption;
    bool mark;
  } cases[] = {{100, "MMMM", true}, {gap + 10, "", true}, {gap + 9, "", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    HWND h = Attach(c.caption, {10, 10, 10 + c.width, 40});
    const CRect all(0, 0, c.width, 30);
    const CRect mark = button_.GetMarkArea(all);
    EXPECT_EQ(c.width - gap, mark.right);
    EXPECT_EQ(c.mark, mark.Width() == 10);
    Snapshot shot(h);
    const int m = (mark.top + mark.bottom) / 2;
    // The mark's flat stroke runs from L+1 to L+9 at M-2.
    int black = 0;
    for (int x = mark.left + 1; x <= mark.left + 8; ++x) black += shot.At(x, m - 2) == RGB(0, 0, 0);
    EXPECT_EQ(c.mark ? 8 : 0, black);
    if (*c.caption != '\0') {
      const CRect text = button_.GetCaptionArea(all);
      EXPECT_EQ(gap, text.left);
      EXPECT_EQ(mark.left - 1, text.right);
      const COLORREF ink = CXTPPaintManager::XTPPaintManager()->m_clrBarText;
      int first = -1, last = -1;
      for (int x = 0; x < mark.left; ++x) {
        for (int y = 0; y < 30; ++y) {
          if (shot.At(x, y) != ink) continue;
          if (first < 0) first = x;
          last = x;
        }
      }
      ASSERT_GE(first, 0);
      const int centre = (first + last) / 2, wanted = (text.left + text.right) / 2;
      EXPECT_LE(std::abs(centre - wanted), 2) << first << ".." << last;
    }
    button_.UnsubclassWindow();
    ::DestroyWindow(h);
  }
}

}  // namespace
