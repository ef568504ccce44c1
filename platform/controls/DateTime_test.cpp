// The date-time picker: fields edited by arrows and digits under a format, the range, "no
// value", and the dropped calendar, checked through DTN_ notifications.
#include <gtest/gtest.h>

#include "platform/controls/controls.h"
#include "platform/controls/ControlSupport.h"
#include "platform/user/user_testutil.h"
#include "platform/controls/DateTime_testutil.h"

using namespace usertest;
using namespace datetime_fixture;

namespace {

TEST_F(DateTimeTest, TimeFieldsStepWrapAndTakeDigits) {
  HWND t = Make(DTS_TIMEFORMAT, "HH:mm");
  EXPECT_EQ(Shown(t), "09:30");
  Keys(t, {VK_UP, VK_UP});
  EXPECT_EQ(Shown(t), "11:30");
  Keys(t, {VK_RIGHT, VK_DOWN});
  EXPECT_EQ(Shown(t), "11:29");
  SendMessageA(t, WM_CHAR, '0', 0);  // typed digits replace the minutes
  SendMessageA(t, WM_CHAR, '5', 0);
  EXPECT_EQ(Shown(t), "11:05");
  Keys(t, {VK_LEFT});
  for (int i = 0; i < 13; ++i) SendMessageA(t, WM_KEYDOWN, VK_UP, 0);
  EXPECT_EQ(Shown(t), "00:05") << "hours wrap";
  SendMessageA(t, WM_CHAR, '7', 0);
  SendMessageA(t, WM_CHAR, '8', 0);  // 78 is no hour: the 8 starts again
  EXPECT_EQ(Shown(t), "08:05");
  ASSERT_EQ(changes.size(), 20u);
  EXPECT_EQ(changes[0], "2026-12-18 10:30");
  EXPECT_EQ(changes.back(), "2026-12-18 08:05");
  SYSTEMTIME got;
  EXPECT_EQ(SendMessageA(t, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&got)), GDT_VALID);
  EXPECT_EQ(got.wHour, 8);
}

TEST_F(DateTimeTest, TheDroppedCalendarChoosesTheDate) {
  HWND d = Make(0);
  SendMessageA(d, WM_KEYDOWN, VK_F4, 0);
  HWND cal = reinterpret_cast<HWND>(SendMessageA(d, DTM_GETMONTHCAL, 0, 0));
  ASSERT_NE(cal, nullptr);
  EXPECT_TRUE(IsWindowVisible(cal));
  EXPECT_EQ(codes, (std::vector<UINT>{DTN_DROPDOWN}));
  Keys(d, {VK_RIGHT, VK_DOWN});  // to the calendar: a day on, a week on
  EXPECT_TRUE(changes.empty()) << "nothing changes before the choice";
  Keys(d, {VK_RETURN});
  EXPECT_EQ(SendMessageA(d, DTM_GETMONTHCAL, 0, 0), 0);
  EXPECT_FALSE(IsWindow(cal));
  EXPECT_EQ(Shown(d), "2026/12/26");
  EXPECT_EQ(changes, (std::vector<std::string>{"2026-12-26 09:30"})) << "the time is kept";
  EXPECT_EQ(codes, (std::vector<UINT>{DTN_DROPDOWN, DTN_CLOSEUP}));
  // Escape closes without a change; so does a click outside.
  SendMessageA(d, WM_SYSKEYDOWN, VK_DOWN, 0);
  Keys(d, {VK_LEFT, VK_ESCAPE});
  SendMessageA(d, WM_KEYDOWN, VK_F4, 0);
  SendMessageA(d, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(-50, -50));
  EXPECT_EQ(SendMessageA(d, DTM_GETMONTHCAL, 0, 0), 0);
  EXPECT_EQ(Shown(d), "2026/12/26");
  EXPECT_EQ(changes.size(), 1u);
  EXPECT_EQ(GetCapture(), nullptr);
}

// As a user meets it in a window that uses the dialog keys (IsDialogMessage): while the calendar
// is down, Enter chooses and Escape closes without reaching the window as OK and Cancel, and a
// day clicked in the calendar is the date.
TEST_F(DateTimeTest, DroppedCalendarTakesEnterEscapeAndClicksUnderDialogKeys) {
  HWND d = Make(0);  // 2026/12/18
  auto press = [](UINT vk, const char* chars = nullptr) {
    UserInjectKey(vk, TRUE, chars, chars ? 1 : 0);
    UserInjectKey(vk, FALSE, nullptr, 0);
  };
  auto pump = [&] {
    MSG m;
    for (int n = 0; n < 10000 && PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE); ++n)
      if (!IsDialogMessageA(parent, &m)) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
      }
  };
  auto commands = [&] { return Of(WM_COMMAND, parent).size(); };
  Log::Get().Clear();
  press(VK_F4);
  press(VK_RIGHT);
  press(VK_RETURN, "\r");
  pump();
  EXPECT_EQ(SendMessageA(d, DTM_GETMONTHCAL, 0, 0), 0);
  EXPECT_EQ(Shown(d), "2026/12/19");
  press(VK_F4);
  press(VK_RIGHT);
  press(VK_ESCAPE, "\x1b");
  pump();
  EXPECT_EQ(SendMessageA(d, DTM_GETMONTHCAL, 0, 0), 0);
  EXPECT_EQ(Shown(d), "2026/12/19");
  EXPECT_EQ(commands(), 0u) << "Enter and Escape stayed with the picker";

  press(VK_F4);
  pump();
  HWND cal = reinterpret_cast<HWND>(SendMessageA(d, DTM_GETMONTHCAL, 0, 0));
  ASSERT_NE(cal, nullptr);
  // December 2026 opens on a Tuesday: the 24th is in the fourth row, fifth column.
  RECT req;
  SendMessageA(cal, MCM_GETMINREQRECT, 0, reinterpret_cast<LPARAM>(&req));
  int cellW = req.right / 7, cellH = (req.bottom - 2) / 9;
  int gridTop = req.bottom - 2 - 7 * cellH;
  POINT at = {4 * cellW + cellW / 2, gridTop + 3 * cellH + cellH / 2};
  ClientToScreen(cal, &at);
  UserInjectMouse(at.x, at.y, USER_MOUSE_MOVE, 0);
  UserInjectMouse(at.x, at.y, USER_MOUSE_LDOWN, 0);
  UserInjectMouse(at.x, at.y, USER_MOUSE_LUP, 0);
  pump();
  EXPECT_EQ(SendMessageA(d, DTM_GETMONTHCAL, 0, 0), 0);
  EXPECT_EQ(Shown(d), "2026/12/24");
  EXPECT_EQ(changes.back(), "2026-12-24 09:30");
}

}  // namespace
