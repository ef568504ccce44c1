// The month calendar: choosing days by click and key, paging months, the range, and the
// notifications with the chosen date.
#include <gtest/gtest.h>

#include "platform/controls/controls.h"
#include "platform/controls/ControlSupport.h"
#include "platform/user/user_testutil.h"

using namespace usertest;

namespace {

SYSTEMTIME Day(int y, int m, int d) {
  SYSTEMTIME st = {};
  st.wYear = static_cast<WORD>(y);
  st.wMonth = static_cast<WORD>(m);
  st.wDay = static_cast<WORD>(d);
  return st;
}

class MonthCalTest : public UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    RegisterMonthCalClass();
    parent = Top(WS_POPUP | WS_VISIBLE, {100, 100, 500, 400});
    SetHook([this](HWND, UINT m, WPARAM, LPARAM lp, LRESULT* r) {
      if (m != WM_NOTIFY) return false;
      auto* n = reinterpret_cast<NMSELCHANGE*>(lp);
      if (n->nmhdr.code == MCN_SELCHANGE || n->nmhdr.code == MCN_SELECT)
        notes.push_back({n->nmhdr.code, n->stSelStart.wYear * 10000 + n->stSelStart.wMonth * 100 + n->stSelStart.wDay});
      *r = 0;
      return true;
    });
    cal = CreateWindowExA(0, MONTHCAL_CLASS, "", WS_CHILD | WS_VISIBLE, 0, 0, 200, 200, parent,
                          reinterpret_cast<HMENU>(static_cast<INT_PTR>(12)), nullptr, nullptr);
    SYSTEMTIME st = Day(2026, 12, 18);
    ASSERT_TRUE(SendMessageA(cal, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&st)));
  }
  void TearDown() override {
    SetHook(nullptr);
    UserTest::TearDown();
  }
  int Sel() {
    SYSTEMTIME st = {};
    SendMessageA(cal, MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(&st));
    return st.wYear * 10000 + st.wMonth * 100 + st.wDay;
  }
  struct Note {
    UINT code;
    int date;
    bool operator==(const Note& o) const { return code == o.code && date == o.date; }
  };
  HWND parent = nullptr, cal = nullptr;
  std::vector<Note> notes;
};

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
