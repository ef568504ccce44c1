// The auto-rotation interval dialog: its range kept (without a display, so the refusal's message
// box answers by itself) and its picture on the headless display.
#include "miratholm/layout/CRotateIntervalDlg.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/controls/controls.h"
#include "platform/display/display.h"
#include "platform/display/headlessinput.h"

namespace {

// Empties the message queue and returns at once when nothing is left, unlike a GetMessage loop,
// which would wait.
void Pump() {
  MSG m;
  while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
}

// The dialog is created modeless so that the test keeps control and can drive it with messages; a
// modal run would block here.
TEST(RotateInterval, KeepsItsRangeAndReturnsTheChoice) {
  ControlsRegisterClasses();
  struct Case {
    const char* text;
    bool on;
    bool taken;
    int seconds;
  } cases[] = {{"2", true, false, 0}, {"181", true, false, 0}, {"3", true, true, 3}, {"180", false, true, 180}};
  // The cases sit on both edges: 2 and 181 are refused, 3 and 180 are taken.
  for (const Case& c : cases) {
    CRotateIntervalDlg dlg(nullptr, 0, 10);
    ASSERT_TRUE(dlg.CreateModeless(nullptr));
    Pump();
    EXPECT_TRUE(dlg.IsDlgButtonChecked(IDC_ROTATE_OFF)) << "mode 0 starts off";
    CString shown;
    dlg.GetDlgItemText(IDC_ROTATE_SECONDS, shown);
    EXPECT_EQ(std::string(shown), "10");
    dlg.SetDlgItemText(IDC_ROTATE_SECONDS, c.text);
    dlg.CheckRadioButton(IDC_ROTATE_OFF, IDC_ROTATE_ON, c.on ? IDC_ROTATE_ON : IDC_ROTATE_OFF);
    // The same message an OK button click sends: the id in the low word and a notification code of
    // 0.
    dlg.SendMessage(WM_COMMAND, IDOK, 0);
    Pump();
    // m_nResult starts at 0 and is set only after validation passes, so it tells a refusal from an
    // accepted value.
    EXPECT_EQ(dlg.m_nResult == IDOK, c.taken) << c.text;
    if (c.taken) {
      EXPECT_EQ(dlg.m_nSeconds, c.seconds) << c.text;
      EXPECT_EQ(dlg.m_nMode, c.on ? 1 : 0) << c.text;
    } else {
      EXPECT_TRUE(dlg.IsWindowVisible()) << "a value out of range keeps the dialog open: " << c.text;
    }
    // Needed in both outcomes, since an accepted modeless OK leaves the window open too.
    dlg.DestroyWindow();
  }
  CRotateIntervalDlg on(nullptr, 1, 30);
  ASSERT_TRUE(on.CreateModeless(nullptr));
  EXPECT_TRUE(on.IsDlgButtonChecked(IDC_ROTATE_ON));
  on.DestroyWindow();
}

TEST(RotateInterval, Picture) {
  const char* keep = std::getenv("GOX_SHOT_DIR");
  if (!keep || !*keep) GTEST_SKIP() << "pictures are kept only with GOX_SHOT_DIR";
  char arg0[] = "rotate_test", arg1[] = "--headless";
  char* argv[] = {arg0, arg1, nullptr};
  ASSERT_TRUE(DisplayInit(2, argv));
  ControlsRegisterClasses();
  {
    CRotateIntervalDlg dlg(nullptr, 1, 15);
    ASSERT_TRUE(dlg.CreateModeless(nullptr));
    // Lets the pending messages, painting among them, run before the picture is taken.
    HeadlessPump();
    EXPECT_TRUE(DisplayScreenshot(dlg.GetSafeHwnd(), (std::string(keep) + "/rotate.png").c_str()));
    dlg.DestroyWindow();
  }
  // Works off what the destroyed dialog left queued while the display still exists.
  HeadlessPump();
  DisplayShutdown();
}

}  // namespace
