// The date-time picker: fields edited by arrows and digits under a format, the range, "no
// value", and the dropped calendar, checked through DTN_ notifications.
#include <gtest/gtest.h>

#include "platform/controls/controls.h"
#include "platform/mfc/CTime.h"
#include "platform/user/user_testutil.h"
#include "platform/mfc/afxcmn.h"
#include "platform/controls/DateTime_testutil.h"

using namespace usertest;
using namespace datetime_fixture;

namespace {

TEST_F(DateTimeTest, DatesStayInTheirRangeAndMayHaveNoValue) {
  HWND d = Make(DTS_SHORTDATEFORMAT | DTS_SHOWNONE);
  EXPECT_EQ(Shown(d), "2026/12/18");
  SYSTEMTIME range[2] = {At(2026, 12, 1), At(2026, 12, 20, 23, 59, 59)};
  ASSERT_TRUE(SendMessageA(d, DTM_SETRANGE, GDTR_MIN | GDTR_MAX, reinterpret_cast<LPARAM>(range)));
  Keys(d, {VK_RIGHT, VK_RIGHT, VK_UP, VK_UP, VK_UP});  // the day, up to the end of the range
  EXPECT_EQ(Shown(d), "2026/12/20");
  Keys(d, {VK_LEFT, VK_UP});  // the month would leave the range
  EXPECT_EQ(Shown(d), "2026/12/20");
  SYSTEMTIME outside = At(2027, 1, 5);
  EXPECT_FALSE(SendMessageA(d, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&outside)));
  SYSTEMTIME bad = At(2026, 2, 30);
  EXPECT_FALSE(SendMessageA(d, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&bad)));
  Keys(d, {VK_SPACE});
  SYSTEMTIME got;
  EXPECT_EQ(SendMessageA(d, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&got)), GDT_NONE);
  EXPECT_EQ(changes.back(), "none");
  HWND plain = Make(0);
  EXPECT_FALSE(SendMessageA(plain, DTM_SETSYSTEMTIME, GDT_NONE, 0)) << "no value needs DTS_SHOWNONE";
  // The framework wrapper reads the value as a CTime.
  auto* w = static_cast<CDateTimeCtrl*>(CWnd::FromHandle(plain));
  ASSERT_TRUE(w->IsKindOf(RUNTIME_CLASS(CDateTimeCtrl)));
  CTime ct;
  ASSERT_TRUE(w->GetTime(ct));
  EXPECT_EQ(ct.GetYear(), 2026);
  EXPECT_EQ(ct.GetMinute(), 30);
}

}  // namespace
