// The month calendar: choosing days by click and key, paging months, the range, and the
// notifications with the chosen date.
#include <gtest/gtest.h>

#include "platform/controls/controls.h"
#include "platform/mfc/CTime.h"
#include "platform/user/user_testutil.h"
#include "platform/mfc/afxcmn.h"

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
    ControlsRegisterClasses();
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

TEST_F(MonthCalTest, TheRangeBoundsTheSelection) {
  SYSTEMTIME range[2] = {Day(2026, 12, 10), Day(2026, 12, 20)};
  ASSERT_TRUE(SendMessageA(cal, MCM_SETRANGE, GDTR_MIN | GDTR_MAX, reinterpret_cast<LPARAM>(range)));
  SendMessageA(cal, WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(Sel(), 20261220);
  SendMessageA(cal, WM_KEYDOWN, VK_NEXT, 0);
  EXPECT_EQ(Sel(), 20261220);
  SYSTEMTIME out = Day(2026, 12, 25);
  EXPECT_FALSE(SendMessageA(cal, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&out)));
  SYSTEMTIME bad = Day(2026, 2, 30);
  EXPECT_FALSE(SendMessageA(cal, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&bad)));
  SYSTEMTIME reversed[2] = {Day(2026, 12, 20), Day(2026, 12, 10)};
  EXPECT_FALSE(SendMessageA(cal, MCM_SETRANGE, GDTR_MIN | GDTR_MAX, reinterpret_cast<LPARAM>(reversed)));
  SYSTEMTIME got[2] = {};
  EXPECT_EQ(SendMessageA(cal, MCM_GETRANGE, 0, reinterpret_cast<LPARAM>(got)), GDTR_MIN | GDTR_MAX);
  EXPECT_EQ(got[0].wDay, 10);
  CMonthCalCtrl* w = static_cast<CMonthCalCtrl*>(CWnd::FromHandle(parent)->GetDlgItem(12));
  ASSERT_TRUE(w->IsKindOf(RUNTIME_CLASS(CMonthCalCtrl)));
  CTime t;
  ASSERT_TRUE(w->GetCurSel(t));
  EXPECT_EQ(t.GetDay(), 20);
}

}  // namespace
