/*
 * Checks the period arithmetic, the read-only box and the bar's child layout through the public
 * calls of the two window classes. The arithmetic test uses a CDateRangeEdit with no window and
 * reads the six stored numbers, while the other window tests create real parents and read the text
 * and rectangles back. The bar test also needs a paint host installed before its windows exist and
 * removed after they are gone.
 */
#include "miratholm/layout/CDateRangeEdit.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/PaintHost.h"

namespace {

// Formats the stored numbers, so it works for an edit whose window was never created. The text
// takes 23 characters and a terminator, which fits the 40 bytes.
std::string Range(const CDateRangeEdit& edit) {
  const int* r = edit.GetRange();
  char text[40];
  FormatDateRange(r[0], r[1], r[2], r[3], r[4], r[5], text);
  return text;
}

TEST(DateRange, PeriodsEndOnTheReferenceDateAndStartOnADayTheMonthHas) {
  // Most rows test clamping or a year change: type 4 from 2024/12/31 goes six months back to June,
  // which has 30 days, so the start is 06/30. Type 3 from 2024/02/10 crosses into 2023/11.
  const struct {
    int type, y, m, d;
    const char* text;
  } cases[] = {
      {1, 2024, 1, 15, "2023/12/15 - 2024/01/15"}, {1, 2024, 3, 31, "2024/02/29 - 2024/03/31"},
      {1, 2023, 3, 31, "2023/02/28 - 2023/03/31"}, {4, 2024, 12, 31, "2024/06/30 - 2024/12/31"},
      {2, 2024, 10, 31, "2024/08/31 - 2024/10/31"}, {3, 2024, 2, 10, "2023/11/10 - 2024/02/10"},
      {5, 2024, 7, 9, "2024/01/01 - 2024/07/09"},  {6, 2024, 2, 29, "2023/02/28 - 2024/02/29"},
      {10, 2024, 5, 31, "2019/05/31 - 2024/05/31"},
  };
  for (const auto& c : cases) {
    CDateRangeEdit edit;
    edit.SetRange(c.type, c.y, c.m, c.d);
    EXPECT_EQ(Range(edit), c.text) << c.type << " " << c.y << "/" << c.m << "/" << c.d;
  }
}

TEST(DateRange, RefusesBadInputAndIgnoresTypingAndClicks) {
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, nullptr, "pane", WS_POPUP, 0, 0, 300, 40, nullptr, nullptr));
  CDateRangeEdit edit;
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_CENTER, CRect(0, 0, 200, 20), &parent, 60065));
  edit.SetRange(1, 2024, 1, 15);
  // Each row breaks one limit: month 13, day 0, day 32, type 11. The text read below must still be
  // the period set before them.
  for (const auto& bad : {std::array<int, 4>{1, 2024, 13, 1}, {1, 2024, 1, 0}, {1, 2024, 1, 32}, {11, 2024, 1, 1}})
    edit.SetRange(bad[0], bad[1], bad[2], bad[3]);
  edit.SendMessage(WM_CHAR, 'x', 0);
  edit.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(5, 5));
  CString text;
  edit.GetWindowText(text);
  EXPECT_STREQ(text.GetString(), "2023/12/15 - 2024/01/15");

  edit.SetRangeFromTimes(CTime(2020, 2, 3, 12, 0, 0), CTime(2021, 4, 5, 12, 0, 0));
  edit.GetWindowText(text);
  EXPECT_STREQ(text.GetString(), "2020/02/03 - 2021/04/05");
  edit.DestroyWindow();
  parent.DestroyWindow();
}

struct BarHost : IPaintHost {
  CColorScheme scheme;
  CColorScheme* GetColorScheme(CWnd*) override { return &scheme; }
};

TEST(DateRange, TheBarPlacesItsButtonCaptionAndBoxAndShowsThePeriod) {
  BarHost host;
  SetPaintHost(&host);
  CWnd pane;
  ASSERT_TRUE(pane.CreateEx(0, nullptr, "pane", WS_POPUP, 0, 0, 400, 40, nullptr, nullptr));
  CDateRangeBar bar;
  ASSERT_TRUE(bar.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 20), &pane, 1));
  bar.SetRange(5, 2024, 7, 9);
  CString text;
  bar.GetEdit().GetWindowText(text);
  EXPECT_STREQ(text.GetString(), "2024/01/01 - 2024/07/09");
  EXPECT_EQ(bar.GetEditRect().right, 400 - 4);
  EXPECT_EQ(bar.GetEditRect().top, 2);
  EXPECT_EQ(bar.GetEditRect().bottom, 18);
  EXPECT_LT(bar.GetLabelRect().right, bar.GetEditRect().left);
  // The button is 16 pixels square from x = 4 to 20, and the caption starts 4 pixels after it.
  EXPECT_EQ(bar.GetLabelRect().left, 24);
  CWnd* button = bar.GetDlgItem(CDateRangeBar::kButtonId);
  ASSERT_NE(button, nullptr);
  CRect b;
  button->GetWindowRect(&b);
  bar.ScreenToClient(&b);
  EXPECT_EQ(b, CRect(4, 2, 20, 18));
  bar.DestroyWindow();
  pane.DestroyWindow();
  // The host lives on this test's stack, so the global pointer must be cleared before it goes.
  SetPaintHost(nullptr);
}

TEST(DateRange, LeapYears) {
  for (int y : {2000, 2024, 1600}) EXPECT_TRUE(IsLeapYear(y)) << y;
  for (int y : {1900, 2023, 3200, 2100}) EXPECT_FALSE(IsLeapYear(y)) << y;
}

}  // namespace
