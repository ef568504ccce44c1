/*
 * Drives the date dialog by messages, to show that it opens on the given day and that OK changes
 * the day but not the time.
 */
#include "clientlibs/goxUI/goxSelectDate.h"

#include <gtest/gtest.h>

#include "platform/controls/commctrl.h"

namespace {

TEST(SelectDate, ShowsTheDateAndOkTakesThePickedDayKeepingTheTime) {
  CWnd owner;
  ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr));
  CGoxSelectDateDlg dlg(CTime(2026, 3, 14, 9, 30, 5), &owner);
  // A modeless window is used because DoModal would block until someone answered.
  ASSERT_TRUE(dlg.CreateIndirect(CGoxSelectDateDlg::Template(), &owner));
  SYSTEMTIME st = {};
  ASSERT_TRUE(dlg.SendDlgItemMessage(CGoxSelectDateDlg::IDC_CALENDAR, MCM_GETCURSEL, 0, (LPARAM)&st));
  EXPECT_EQ(st.wYear, 2026);
  EXPECT_EQ(st.wMonth, 3);
  EXPECT_EQ(st.wDay, 14);
  SYSTEMTIME pick = {};
  pick.wYear = 2026;
  pick.wMonth = 3;
  pick.wDay = 27;
  ASSERT_TRUE(dlg.SendDlgItemMessage(CGoxSelectDateDlg::IDC_CALENDAR, MCM_SETCURSEL, 0, (LPARAM)&pick));
  // Sends the command that a click on OK would send.
  dlg.SendMessage(WM_COMMAND, IDOK, 0);
  EXPECT_EQ(dlg.GetTime(), CTime(2026, 3, 27, 9, 30, 5));
  if (dlg.m_hWnd) dlg.DestroyWindow();
  owner.DestroyWindow();
  EXPECT_FALSE(goxSelectDate(nullptr));
}

}  // namespace
