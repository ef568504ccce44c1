#include "miratholm/tick/CTickOddQuoteWnd.h"

#include <gtest/gtest.h>

// The wide book's columns: the gaps between each volume and its bar and between the two gap
// columns, and a wide gap lent to the bars but for 10 pixels.
TEST(TickOddQuoteBook, WideBookPlacesItsGapsAndLendsThemToTheBars) {
  const int w[8] = {30, 40, 50, 10, 10, 50, 40, 30};
  struct Case {
    int gap;
    int bidBarLeft, bidBarRight, centreLeft, askBarLeft, askBarRight, askVolLeft;
  };
  const Case cases[] = {
      {12, 42, 82, 154, 214, 254, 266},  // a narrow gap stays between volume and bar
      {15, 45, 85, 160, 220, 260, 275},  // 15 is not yet lent
      {20, 40, 90, 170, 230, 280, 290},  // 10 of a 20-pixel gap lent to each bar
  };
  for (const Case& c : cases) {
    CTickOddQuoteWnd::Span s[8];
    CTickOddQuoteWnd::PlaceWideBook(0, w, c.gap, s);
    EXPECT_EQ(0, s[0].left) << c.gap;
    EXPECT_EQ(30, s[0].right) << c.gap;
    EXPECT_EQ(c.bidBarLeft, s[1].left) << c.gap;
    EXPECT_EQ(c.bidBarRight, s[1].right) << c.gap;
    EXPECT_EQ(s[1].right, s[2].left) << c.gap;
    EXPECT_EQ(c.centreLeft, s[4].left) << c.gap;
    EXPECT_EQ(c.askBarLeft, s[6].left) << c.gap;
    EXPECT_EQ(c.askBarRight, s[6].right) << c.gap;
    EXPECT_EQ(c.askVolLeft, s[7].left) << c.gap;
    EXPECT_GE(s[1].left - s[0].right, 10) << c.gap;
    EXPECT_GE(s[7].left - s[6].right, 10) << c.gap;
  }
}
