// The quote road's pieces of the program: the local quote server option and the session's
// communication status dialog.
#include "miratholm/app/AppQuote.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "clientlibs/HalpProxy/HalpRecords.h"
#include "miratholm/session/quote/CCommStatusDlg.h"
#include "platform/controls/controls.h"

namespace {

TEST(AppQuote, TheLocalServerOptionIsReadFromGoxIni) {
  const char* tmp = std::getenv("TMPDIR");
  // mkdtemp replaces the X characters in place, so it gets the string's own writable buffer, and
  // dir then holds the real folder name.
  std::string dir = std::string(tmp && *tmp ? tmp : "/tmp") + "/appquoteXXXXXX";
  ASSERT_NE(mkdtemp(dir.data()), nullptr);
  std::string ini = dir + "/gox.ini";
  EXPECT_EQ(ReadLocalQuoteServer(ini), "") << "no file: no local server";
  FILE* f = std::fopen(ini.c_str(), "w");
  ASSERT_NE(f, nullptr);
  // The value itself contains equals signs and a semicolon: only the first equals sign ends the
  // key, and the rest must come back whole as seed=7;speed=2.
  std::fputs("[RT]\nEcho=0\nLocalServer=seed=7;speed=2\n", f);
  std::fclose(f);
  EXPECT_EQ(ReadLocalQuoteServer(ini), "seed=7;speed=2");
  std::remove(ini.c_str());
  rmdir(dir.c_str());
}

TEST(AppQuote, TheStatusDialogFollowsTheConnectionState) {
  ControlsRegisterClasses();
  // The state is told while no dialog exists, and the dialog opened afterwards must still show
  // this text.
  NotifyCommStatus(4, "Connecting");
  ShowCommStatusDialog();
  CWnd* found = nullptr;
  // ShowCommStatusDialog returns nothing, so the dialog is found among the top-level windows by
  // its state control.
  for (HWND h = GetWindow(GetDesktopWindow(), GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
    if (GetDlgItem(h, IDC_COMM_STATE)) found = CWnd::FromHandle(h);
  ASSERT_NE(found, nullptr);
  CString text;
  found->GetDlgItemText(IDC_COMM_STATE, text);
  EXPECT_EQ(std::string(text), "Connecting") << "the state before the dialog was opened";
  NotifyCommStatus(5, "Down");
  found->GetDlgItemText(IDC_COMM_STATE, text);
  EXPECT_EQ(std::string(text), "Down");
  NotifyCommStatus(9, "Other");
  found->GetDlgItemText(IDC_COMM_STATE, text);
  EXPECT_EQ(std::string(text), "Down") << "only states 3, 4 and 5 are shown";
  // The handle is taken before closing, as found must not be relied on once the window is gone.
  HWND hwnd = found->GetSafeHwnd();
  CloseCommStatusDialog();
  EXPECT_FALSE(IsWindow(hwnd));
}

TEST(AppQuote, AChannelAliveBeforeTheHealthCheckStartsCountsAsAlive) {
  double now = 1.7e9;
  CMgrHalp halp;
  // The clock reads now by reference, so the test moves time forward without waiting.
  halp.SetClock([&] { return now; });
  BYTE record[HALP_NOTIFY_SIZE] = {};
  int code = 100;
  std::memcpy(record, &code, 4);
  halp.SystemStatus(record);  // inside the login dialog
  StartQuoteHealthCheck();
  now += 11;
  EXPECT_FALSE(halp.IsNeedChangeServerGroup()) << "no needless switch 10 s after the login";
  halp.StopCheckTimer();
}

}  // namespace
