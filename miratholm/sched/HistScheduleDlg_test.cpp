// The scheduler dialog: the exchanges and symbol types of the schedule in the task panel, the
// groups' rows, the row menu's commands and a download's progress in its row; with its picture.
#include "miratholm/sched/HistScheduleDlg.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <thread>

#include "miratholm/common/system/TempHomeTest.h"
#include "platform/controls/controls.h"
#include "platform/display/display.h"
#include "platform/display/headlessinput.h"
#include "platform/win32/codepage.h"
#include "platform/win32/resstrings.h"

namespace {

CString S(UINT id) {
  std::string_view s;
  return FindResourceString(id, &s) ? CString(std::string(s).c_str()) : CString();
}

class CSlowSource : public IBackHistSource {
 public:
  std::atomic<bool> hold{true};
  BOOL NewJob(int, int, int, int, const CString&, void** job, int* n) override {
    *job = this;
    *n = 10;
    return TRUE;
  }
  BOOL Exec(void*, int index) override {
    while (hold && index >= 4) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return TRUE;
  }
  void Release(void*) override {}
  void Abort(void*) override { hold = false; }
};

// Picks the menu's first item with the keyboard when the menu waits.
class CTestScheduleDlg : public CHistScheduleDlg {
 public:
  bool fed = false;
  // Fills the schedule-time dialog once it waits.
  std::function<void(HWND)> onTimeDialog;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_ENTERIDLE && wParam == MSGF_DIALOGBOX && onTimeDialog) {
      auto fill = std::move(onTimeDialog);
      onTimeDialog = nullptr;
      fill(reinterpret_cast<HWND>(lParam));
    }
    if (message == WM_ENTERIDLE && wParam == MSGF_MENU && !fed) {
      fed = true;
      HeadlessKeyPress(VK_DOWN);
      HeadlessKeyPress(VK_RETURN);
    }
    return CHistScheduleDlg::WindowProc(message, wParam, lParam);
  }
};

class ScheduleDlgTest : public mira::test::TempHomeTest {
 protected:
  void SetUp() override {
    TempHomeTest::SetUp();
    char arg0[] = "sched_dlg_test", arg1[] = "--headless";
    char* argv[] = {arg0, arg1, nullptr};
    ASSERT_TRUE(DisplayInit(2, argv));
    ControlsRegisterClasses();
    ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    WriteFile(root_ + "/Configuration.xml", R"(<Configuration><HistData>
      <Exch ID="1" WeekDay="1,7"><Symbol Type="1" Name="Stocks">
        <SchGroup ID="1" Name="Day bars" Time="08:00-09:00"><TA ID="1" FreqType="2"/></SchGroup>
        <SchGroup ID="2" Name="Minute bars" Time="22:00-02:00"><TA ID="2" FreqType="1"/></SchGroup>
      </Symbol><Symbol Type="2" Name="Indices"><SchGroup ID="1" Time="15:00-16:00"/></Symbol></Exch>
      <Exch ID="9"><Symbol Type="1" Name="Hidden"/></Exch></HistData></Configuration>)");
    dlg.m_configPath = root_ + "/Configuration.xml";
    dlg.m_storeKey = "Software\\SchedDlgTest";
    dlg.m_source = &src;
    dlg.m_exchangeNames = [] { return std::map<int, CString>{{1, ACP("上市")}}; };
  }
  void TearDown() override {
    src.hold = false;
    if (dlg.GetSafeHwnd()) dlg.DestroyWindow();
    owner.DestroyWindow();
    HeadlessPump();
    DisplayShutdown();
    TempHomeTest::TearDown();
  }
  // A hang guard only, by the clock: a loaded machine takes many seconds for a download that
  // is quick otherwise.
  static bool PumpUntil(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (;;) {
      HeadlessPump();
      if (done()) return true;
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  CWnd owner;
  CSlowSource src;
  CTestScheduleDlg dlg;
};

TEST_F(ScheduleDlgTest, ShowsTheGroupsAndTheirDownloadThroughTheRowMenu) {
  ASSERT_TRUE(dlg.StartHistScheduler(&owner));
  EXPECT_TRUE(dlg.Scheduler()->IsRunning());
  // One panel group (exchange 9 is not an exchange of the quote library), two symbol types.
  ASSERT_EQ(dlg.Panel().GetGroupCount(), 1);
  EXPECT_EQ(dlg.Panel().GetAt(0)->GetItemCount(), 2);
  EXPECT_EQ(dlg.Panel().GetAt(0)->GetID(), 1u * 40 + 10100);
  // The first symbol type is shown: its groups by number.
  ASSERT_EQ(dlg.List().GetItemCount(), 2);
  EXPECT_EQ(dlg.List().GetItemText(0, 0), CString("Day bars"));
  EXPECT_EQ(dlg.List().GetItemText(1, 4), S(37119));  // policy 0
  EXPECT_EQ(dlg.List().GetItemText(1, 1), CString("  "));
  ASSERT_NE(dlg.RowProgress(1), nullptr);

  // The other symbol type and back.
  EXPECT_TRUE(dlg.ShowSymbolType(1, 2));
  EXPECT_EQ(dlg.List().GetItemText(0, 0), CString("GroupID 1"));
  EXPECT_TRUE(dlg.ShowSymbolType(1, 1));

  CScheduleGroup* g = dlg.Scheduler()->FindGroup(1, 1, 1);
  EXPECT_TRUE(dlg.IsCommandEnabled(ID_SCHED_UPDATE_NOW, g));
  EXPECT_FALSE(dlg.IsCommandEnabled(ID_SCHED_CANCEL, g));
  EXPECT_TRUE(dlg.IsCommandEnabled(ID_SCHED_ENABLE, g));
  EXPECT_FALSE(dlg.IsCommandEnabled(ID_SCHED_DISABLE, g));
  // The row's menu button opens the row menu (the button sits in the list, which passes its
  // click on); its first item: update now, by hand.
  dlg.ShowWindow(SW_SHOW);
  HWND rowButton = ::GetDlgItem(dlg.List().GetSafeHwnd(), IDC_SCHED_ROW_BUTTON);
  ASSERT_NE(rowButton, nullptr);
  ::SendMessageA(rowButton, BM_CLICK, 0, 0);
  ASSERT_NE(g->Download(), nullptr);
  EXPECT_EQ(g->Download()->Mode(), 1);
  EXPECT_FALSE(dlg.IsCommandEnabled(ID_SCHED_UPDATE_NOW, g));
  ASSERT_TRUE(PumpUntil([&] { return dlg.RowProgress(0)->GetPos() == 4; }));
  int lo = 0, hi = 0;
  dlg.RowProgress(0)->GetRange(lo, hi);
  EXPECT_EQ(hi, 10);
  dlg.RunCommand(ID_SCHED_DISABLE, g);  // refused while it downloads
  dlg.Scheduler()->FindGroup(1, 1, 2)->SetPolicy(1);
  dlg.ShowSymbolType(1, 2);
  dlg.ShowSymbolType(1, 1);  // the rows again, the running download's bar restored
  HeadlessPump();
  HeadlessPump();
  EXPECT_EQ(dlg.RowProgress(0)->GetPos(), 4);
  if (const char* keep = std::getenv("GOX_SHOT_DIR"); keep && *keep) {
    EXPECT_TRUE(DisplayScreenshot(dlg.GetSafeHwnd(), (std::string(keep) + "/scheduler.png").c_str()));
  }
  src.hold = false;
  ASSERT_TRUE(PumpUntil([&] { return g->Download() == nullptr; }));
  EXPECT_NE(dlg.List().GetItemText(0, 2), CString("  "));  // the last update
  EXPECT_EQ(dlg.RowProgress(0)->GetPos(), 0);

  dlg.StopHistScheduler();
  EXPECT_FALSE(dlg.Scheduler()->IsRunning());
}

void SetPicker(HWND dlg, int id, WORD hour, WORD minute) {
  SYSTEMTIME st = {};
  st.wYear = 2026;
  st.wMonth = 6;
  st.wDay = 1;
  st.wHour = hour;
  st.wMinute = minute;
  ::SendMessageA(::GetDlgItem(dlg, id), DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&st));
}

// Enabling stores a window inside the allowed one across midnight and turns the schedule on;
// changing the time stores another.
TEST_F(ScheduleDlgTest, TheTimeDialogStoresAWindowAcrossMidnight) {
  struct tm noon = {};
  noon.tm_year = 126;
  noon.tm_mon = 5;
  noon.tm_mday = 1;  // a Monday
  noon.tm_hour = 12;
  noon.tm_isdst = -1;
  const time_t now = mktime(&noon);
  dlg.m_clock = [now] { return now; };
  ASSERT_TRUE(dlg.StartHistScheduler(&owner));
  CScheduleGroup* g = dlg.Scheduler()->FindGroup(1, 1, 2);  // allowed 22:00-02:00
  ASSERT_NE(g, nullptr);
  ASSERT_EQ(g->GetPolicy(), 0);
  CString names, allowed;
  struct Case {
    UINT command;
    WORD h0, m0, h1, m1;
    int start, duration, policy;
  } cases[] = {
      // Enabling turns the schedule on; changing the time keeps it as it is.
      {ID_SCHED_ENABLE, 23, 0, 1, 30, 2300, 150 * 60, 1},
      {ID_SCHED_CHANGE_TIME, 0, 15, 1, 45, 15, 90 * 60, 1},
  };
  for (const Case& c : cases) {
    dlg.onTimeDialog = [&](HWND d) {
      char text[128] = {};
      ::GetWindowTextA(::GetDlgItem(d, IDC_SCHED_TIME_NAME), text, sizeof text);
      names = text;
      ::GetWindowTextA(::GetDlgItem(d, IDC_SCHED_TIME_ALLOWED), text, sizeof text);
      allowed = text;
      SetPicker(d, IDC_SCHED_TIME_START, c.h0, c.m0);
      SetPicker(d, IDC_SCHED_TIME_END, c.h1, c.m1);
      ::PostMessageA(d, WM_COMMAND, IDOK, 0);
    };
    dlg.RunCommand(c.command, g);
    EXPECT_EQ(dlg.onTimeDialog, nullptr) << c.command;  // the dialog was shown
    EXPECT_EQ(g->GetPolicy(), c.policy) << c.command;
    EXPECT_EQ(g->GetWindowDuration(), c.duration) << c.command;
    struct tm tmv = {};
    const time_t start = g->GetWindowStart();
    localtime_r(&start, &tmv);
    EXPECT_EQ(tmv.tm_hour * 100 + tmv.tm_min, c.start) << c.command;
  }
  EXPECT_EQ(names, CString(ACP("上市 Stocks\nMinute bars")));
  EXPECT_NE(allowed.Find("22:00"), -1);
  EXPECT_NE(allowed.Find("02:00"), -1);
}

// A refused window is answered with the box and the dialog stays open for another try; nothing
// is stored, not even the enabling.
TEST_F(ScheduleDlgTest, TheTimeDialogRefusesAnEmptyWindowAndStaysOpen) {
  struct tm noon = {};
  noon.tm_year = 126;
  noon.tm_mon = 5;
  noon.tm_mday = 1;
  noon.tm_hour = 12;
  noon.tm_isdst = -1;
  const time_t now = mktime(&noon);
  dlg.m_clock = [now] { return now; };
  ASSERT_TRUE(dlg.StartHistScheduler(&owner));
  CScheduleGroup* g = dlg.Scheduler()->FindGroup(1, 1, 1);  // allowed 08:00-09:00
  ASSERT_NE(g, nullptr);
  const time_t start = g->GetWindowStart();
  const int duration = g->GetWindowDuration();
  struct Case {
    WORD h0, m0, h1, m1;
  } cases[] = {
      {8, 30, 8, 30},  // the end equal to the start
      {7, 30, 8, 30},  // starts before the allowed window
  };
  for (const Case& c : cases) {
    bool stillOpen = false;
    dlg.onTimeDialog = [&](HWND d) {
      SetPicker(d, IDC_SCHED_TIME_START, c.h0, c.m0);
      SetPicker(d, IDC_SCHED_TIME_END, c.h1, c.m1);
      ::PostMessageA(d, WM_COMMAND, IDOK, 0);
      HeadlessKeyPress(VK_RETURN);  // answers the box
      dlg.onTimeDialog = [&](HWND again) {
        stillOpen = true;
        ::PostMessageA(again, WM_COMMAND, IDCANCEL, 0);
      };
    };
    dlg.RunCommand(ID_SCHED_ENABLE, g);
    EXPECT_TRUE(stillOpen) << c.h0 << ":" << c.m0;
    EXPECT_EQ(g->GetPolicy(), 0);
    EXPECT_EQ(g->GetWindowStart(), start);
    EXPECT_EQ(g->GetWindowDuration(), duration);
  }
}

// A chosen window must lie in the allowed one, across midnight too, and end after it starts.
TEST(ScheduleWindowFitsTest, AcceptsWindowsInsideTheAllowedOne) {
  struct Case {
    int allowedStart, allowedEnd, start, end;
    BOOL fits;
  } cases[] = {
      {800, 900, 800, 900, TRUE},     // the whole window
      {800, 900, 815, 845, TRUE},
      {800, 900, 745, 845, FALSE},    // starts before it
      {800, 900, 815, 905, FALSE},    // ends after it
      {800, 900, 830, 830, FALSE},    // the end equal to the start
      {800, 900, 845, 815, FALSE},    // the end before the start
      {2200, 200, 2300, 130, TRUE},   // across midnight: 2300-2530
      {2200, 200, 2300, 2330, TRUE},
      {2200, 200, 30, 130, TRUE},     // both after midnight: 2430-2530
      {2200, 200, 130, 30, FALSE},    // 2530-2430
      {2200, 200, 2300, 230, FALSE},  // 2630 is past the end
      {2200, 200, 2100, 130, FALSE},  // 2100 is before the start
      {2200, 200, 100, 100, FALSE},   // the end equal to the start
  };
  for (const Case& c : cases)
    EXPECT_EQ(ScheduleWindowFits(c.allowedStart, c.allowedEnd, c.start, c.end), c.fits)
        << c.allowedStart << "-" << c.allowedEnd << " " << c.start << "-" << c.end;
}

}  // namespace
