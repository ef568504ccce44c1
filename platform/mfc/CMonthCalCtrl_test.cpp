// The month calendar: choosing days by click and key, paging months, the range, and the
// notifications with the chosen date.
#include <gtest/gtest.h>

#include "platform/controls/controls.h"
#include "platform/mfc/CTime.h"
#include "platform/user/user_testutil.h"
#include "platform/mfc/afxcmn.h"
#include "platform/controls/MonthCal_testutil.h"

using namespace usertest;
using namespace monthcal_fixture;

namespace {

TEST_F(MonthCalTest, TheRangeBoundsTheSelection) {
  SYSTEMTIME range[2] = {Day(2026, 12, 10), Day(2026, 12, 20)};
  ASSERT_TRUE(SendMessageA(cal, MCM_SETRANGE, GDTR_MIN | GDTR_MAX, reinterpret_cast<LPARAM>(range)));
  // Landing on the 20th shows that the upper limit itself can be selected.
  SendMessageA(cal, WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(Sel(), 20261220);
  // A month further would be in January 2027, so the selection stays at the limit.
  SendMessageA(cal, WM_KEYDOWN, VK_NEXT, 0);
  EXPECT_EQ(Sel(), 20261220);
  // A date set by message is refused outright, not moved to the nearest limit as the keys do.
  SYSTEMTIME out = Day(2026, 12, 25);
  EXPECT_FALSE(SendMessageA(cal, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&out)));
  SYSTEMTIME bad = Day(2026, 2, 30);
  EXPECT_FALSE(SendMessageA(cal, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&bad)));
  SYSTEMTIME reversed[2] = {Day(2026, 12, 20), Day(2026, 12, 10)};
  EXPECT_FALSE(SendMessageA(cal, MCM_SETRANGE, GDTR_MIN | GDTR_MAX, reinterpret_cast<LPARAM>(reversed)));
  // The refused reversed pair must leave the earlier limits in place, so the minimum is still the
  // 10th.
  SYSTEMTIME got[2] = {};
  EXPECT_EQ(SendMessageA(cal, MCM_GETRANGE, 0, reinterpret_cast<LPARAM>(got)), GDTR_MIN | GDTR_MAX);
  EXPECT_EQ(got[0].wDay, 10);
  // The cast is unchecked, so the IsKindOf test must come before the wrapper is used.
  CMonthCalCtrl* w = static_cast<CMonthCalCtrl*>(CWnd::FromHandle(parent)->GetDlgItem(12));
  ASSERT_TRUE(w->IsKindOf(RUNTIME_CLASS(CMonthCalCtrl)));
  CTime t;
  // Still the 20th, since neither refused date moved the selection.
  ASSERT_TRUE(w->GetCurSel(t));
  EXPECT_EQ(t.GetDay(), 20);
}

}  // namespace
