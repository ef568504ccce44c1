// The scheduler's batch dialog: the chosen window cut to each group's configured one, the
// check list's buttons, and invalid times refused.
#include "miratholm/sched/ScheduleBatchDlg.h"

#include <gtest/gtest.h>

#include <vector>

#include "miratholm/common/system/TempHomeTest.h"
#include "platform/controls/controls.h"
#include "platform/display/display.h"
#include "platform/display/headlessinput.h"

namespace {

// Each row holds a configured window, a chosen one and the expected cut. An end past midnight
// counts on from 24 hours, so 08:00 after a 21:00 start is 3200.
TEST(ScheduleBatch, ChosenWindowCutToTheConfiguredOne) {
  const struct {
    int cfgStart, cfgEnd, start, end, newStart, newEnd;
  } cases[] = {
      {2100, 3200, 2300, 3000, 2300, 3000},  // 21:00-08:00 against 23:00-06:00
      {30, 500, 2300, 3000, 2300, 500},      // 00:30-05:00: 0030 is below 2300, 3000 not below 0500
      {2330, 2900, 2300, 3000, 2330, 2900},  // inside the chosen one: unchanged
  };
  for (const auto& c : cases) {
    int s = 0, e = 0;
    BatchWindow(c.cfgStart, c.cfgEnd, c.start, c.end, &s, &e);
    // The configured start is different in each row, so printing it tells which row failed.
    EXPECT_EQ(s, c.newStart) << c.cfgStart;
    EXPECT_EQ(e, c.newEnd) << c.cfgStart;
  }
}

// Opens the protected OnOK to the tests and records message ids in place of the message box, so a
// refused input can be checked without anyone closing a box.
class CTestBatchDlg : public CScheduleBatchDlg {
 public:
  using CScheduleBatchDlg::CScheduleBatchDlg;
  std::vector<UINT> messages;
  void Ok() { OnOK(); }

 protected:
  void ShowMessage(UINT id) override { messages.push_back(id); }
};

class BatchDlgTest : public mira::test::TempHomeTest {
 protected:
  // The display comes up before the window classes are registered, and both before the owner is
  // created, since the owner is a real window that the dialog needs as its parent.
  void SetUp() override {
    TempHomeTest::SetUp();
    char arg0[] = "batch_test", arg1[] = "--headless";
    char* argv[] = {arg0, arg1, nullptr};
    ASSERT_TRUE(DisplayInit(2, argv));
    ControlsRegisterClasses();
    ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  }
  // Undoes SetUp in reverse: the owner goes while the display still runs, and the pump handles
  // what its destruction left queued before the display shuts down.
  void TearDown() override {
    owner.DestroyWindow();
    HeadlessPump();
    DisplayShutdown();
    TempHomeTest::TearDown();
  }
  CWnd owner;
};

TEST_F(BatchDlgTest, ChecksAndWindowsOfTheGroups) {
  WriteFile(root_ + "/Configuration.xml", R"(<Configuration><HistData><Exch ID="1"><Symbol Type="1" Name="Stocks">
      <SchGroup ID="1" Name="A" Default="1" Time="21:00-08:00"/><SchGroup ID="2" Name="B" Time="00:30-05:00"/>
      </Symbol></Exch><Exch ID="5"><Symbol Type="1" Name="X"><SchGroup ID="1" Time="10:00-11:00"/></Symbol></Exch>
      </HistData></Configuration>)");
  CHistScheduler s;
  s.store.SetKey("Software\\BatchTest");
  ASSERT_TRUE(s.Load(root_ + "/Configuration.xml"));
  s.Exchanges().at(1)->name = "TSE";  // exchange 5 has no name: not listed
  // Policy 1 makes B's line start checked while A's starts unchecked, so the two lines can be told
  // apart.
  s.FindGroup(1, 1, 2)->SetPolicy(1);
  CTestBatchDlg dlg(&s, &owner);
  ASSERT_TRUE(dlg.Create(IDD_SCHEDULE_BATCH, &owner));
  ASSERT_EQ(dlg.List().GetCount(), 2);
  CString line;
  dlg.List().GetText(0, line);
  EXPECT_EQ(line, CString("TSE Stocks A"));
  EXPECT_EQ(dlg.List().GetCheck(0), 0);
  EXPECT_EQ(dlg.List().GetCheck(1), 1);
  // Only A carries Default="1", so this button has to flip both lines: A on and B off.
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_BATCH_DEFAULTS, BN_CLICKED), 0);
  EXPECT_EQ(dlg.List().GetCheck(0), 1);
  EXPECT_EQ(dlg.List().GetCheck(1), 0);
  // A is already checked by the defaults, so B's line is the one that shows the effect.
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_BATCH_ALL, BN_CLICKED), 0);
  EXPECT_EQ(dlg.List().GetCheck(1), 1);

  // Equal times leave no window between them, so OK reports the bad batch and the dialog can still
  // be corrected and confirmed below.
  dlg.SetDlgItemText(IDC_BATCH_START, "10:00");
  dlg.SetDlgItemText(IDC_BATCH_END, "10:00");
  dlg.Ok();
  EXPECT_EQ(dlg.messages, std::vector<UINT>{IDS_SCHED_BAD_BATCH});
  dlg.SetDlgItemText(IDC_BATCH_START, "23:00");
  dlg.SetDlgItemText(IDC_BATCH_END, "06:00");
  // B had policy 1 from the set-up above; unchecking it makes OK bring that back to 0.
  dlg.List().SetCheck(1, 0);
  dlg.Ok();
  CScheduleGroup* a = s.FindGroup(1, 1, 1);
  CScheduleGroup* b = s.FindGroup(1, 1, 2);
  EXPECT_EQ(a->GetPolicy(), 1);
  // A's 2100-3200 cut to 2300-3000 leaves 23:00 to 06:00, seven hours across midnight.
  EXPECT_EQ(a->GetWindowDuration(), 7 * 3600);  // 23:00-06:00
  EXPECT_EQ(b->GetPolicy(), 0);
  DWORD stored = 7;
  EXPECT_FALSE(s.store.GetDword("HistPolicy", a->ValueName(), &stored));  // memory only
  CString window;
  // Unlike the policy, the window does reach the store, as clock text with the end hour back below
  // 24.
  EXPECT_TRUE(s.store.GetString("HistSchTime", a->ValueName(), &window));
  EXPECT_EQ(window, CString("23:00-06:00"));
}

}  // namespace
