// The month calendar: choosing days by click and key, paging months, the range, and the
// notifications with the chosen date.
#include <gtest/gtest.h>

#include "platform/controls/controls.h"
#include "platform/controls/ControlSupport.h"
#include "platform/user/user_testutil.h"
#include "platform/controls/MonthCal_testutil.h"

using namespace usertest;
using namespace monthcal_fixture;

namespace {

TEST_F(MonthCalTest, CalendarArithmetic) {
  EXPECT_EQ(caldate::DaysInMonth(2024, 2), 29);
  EXPECT_EQ(caldate::DaysInMonth(1900, 2), 28);
  EXPECT_EQ(caldate::DaysInMonth(2000, 2), 29);
  EXPECT_EQ(caldate::DayOfWeek(2026, 12, 18), 5);  // a Friday
  SYSTEMTIME st = caldate::AddDays(Day(2024, 12, 31), 1);
  EXPECT_EQ(st.wYear * 10000 + st.wMonth * 100 + st.wDay, 20250101);
  st = caldate::AddDays(Day(2024, 3, 1), -1);
  EXPECT_EQ(st.wDay, 29);
  EXPECT_FALSE(caldate::ValidDate(Day(2025, 2, 29)));
}

const SYSTEMTIME kNov1 = {2026, 11, 0, 1, 0, 0, 0, 0};

TEST_F(MonthCalTest, KeysAndClicksChooseDaysAndPageMonths) {
  struct {
    UINT vk;
    int want;
  } keys[] = {{VK_RIGHT, 20261219}, {VK_DOWN, 20261226}, {VK_DOWN, 20270102}, {VK_PRIOR, 20261202}, {VK_UP, 20261125}};
  for (const auto& k : keys) {
    SendMessageA(cal, WM_KEYDOWN, k.vk, 0);
    EXPECT_EQ(Sel(), k.want) << k.vk;
  }
  EXPECT_EQ(notes.size(), 5u);
  notes.clear();
  SendMessageA(cal, WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_EQ(notes, (std::vector<Note>{{MCN_SELECT, 20261125}}));
  // Six weeks are shown, the first row always with days of the month before: the 1st of
  // November 2026 is a Sunday, so it opens the second row, under October 25 .. 31.
  RECT req;
  SendMessageA(cal, MCM_GETMINREQRECT, 0, reinterpret_cast<LPARAM>(&req));
  int cellW = req.right / 7, cellH = (req.bottom - 2) / 9;  // title + names + six weeks + today
  notes.clear();
  int gridTop = req.bottom - 2 - 7 * cellH;
  auto click = [&](int col, int row) {
    SendMessageA(cal, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(col * cellW + cellW / 2, gridTop + row * cellH + cellH / 2));
  };
  click(0, 1);
  EXPECT_EQ(Sel(), 20261101);
  EXPECT_EQ(notes, (std::vector<Note>{{MCN_SELCHANGE, 20261101}, {MCN_SELECT, 20261101}}));
  struct {
    int col, row, want;
  } clicks[] = {{0, 0, 20261025}, {6, 5, 20261205}};  // greyed days of the months around
  for (const auto& c : clicks) {
    SendMessageA(cal, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&kNov1));
    click(c.col, c.row);
    EXPECT_EQ(Sel(), c.want);
  }
  // The arrow of the title goes to the next month, the day kept.
  SendMessageA(cal, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(req.right - 6, 8));
  EXPECT_EQ(Sel(), 20270105);
}

}  // namespace
