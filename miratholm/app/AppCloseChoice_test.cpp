// The close question of a main frame: every dialog starts at "this frame only", and the button
// last clicked is the answer.
#include "miratholm/app/AppCloseChoice.h"

#include <gtest/gtest.h>

#include "platform/display/display.h"
#include "platform/win32/threads.h"

namespace {

UINT g_click = 0;        // the radio button the user clicks before answering (0: none)
UINT g_answer = IDOK;    // the button that answers
bool g_startedOnFrame = false;
int g_answered = 0;

// Plays the user from a timer while DoModal runs its own message loop. A tick that finds no
// visible window with the radio button changes nothing, and the next one, 20 ms later, tries
// again.
void CALLBACK Answer(HWND, UINT, UINT_PTR, DWORD) {
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND h, LPARAM) {
        if (!IsWindowVisible(h) || GetDlgItem(h, kIdcCloseChoiceFrame) == nullptr) return TRUE;
        // Read before any click, because a click on a radio button would change the state being
        // checked.
        g_startedOnFrame = SendMessageA(GetDlgItem(h, kIdcCloseChoiceFrame), BM_GETCHECK, 0, 0) == BST_CHECKED &&
                           SendMessageA(GetDlgItem(h, kIdcCloseChoiceExit), BM_GETCHECK, 0, 0) == BST_UNCHECKED;
        if (g_click != 0) SendMessageA(GetDlgItem(h, static_cast<int>(g_click)), BM_CLICK, 0, 0);
        SendMessageA(GetDlgItem(h, static_cast<int>(g_answer)), BM_CLICK, 0, 0);
        ++g_answered;
        // FALSE ends the enumeration, so one tick answers one dialog at most.
        return FALSE;
      },
      0);
}

TEST(CloseChoice, EachDialogStartsOnThisFrameAndAnswersTheButtonLastClicked) {
  static char arg0[] = "app_test", arg1[] = "--headless";
  static char* argv[] = {arg0, arg1, nullptr};
  DisplayInit(2, argv);
  // The last row shows that Cancel does not reset the choice: GetChoice still gives 1, so a caller
  // must look at DoModal's result first.
  const struct {
    UINT click, answer;
    INT_PTR result;
    int choice;
  } cases[] = {
      {0, IDOK, IDOK, 0},
      {kIdcCloseChoiceExit, IDOK, IDOK, 1},
      {kIdcCloseChoiceFrame, IDOK, IDOK, 0},
      {kIdcCloseChoiceExit, IDCANCEL, IDCANCEL, 1},
  };
  for (const auto& c : cases) {
    g_click = c.click;
    g_answer = c.answer;
    g_startedOnFrame = false;
    g_answered = 0;
    CCloseChoiceDlg dlg(nullptr);
    EXPECT_EQ(dlg.GetChoice(), 0);
    // Without a window SetTimer picks the id itself; KillTimer needs the returned one.
    const UINT_PTR timer = SetTimer(nullptr, 0, 20, Answer);
    EXPECT_EQ(dlg.DoModal(), c.result) << c.click;
    KillTimer(nullptr, timer);
    EXPECT_EQ(g_answered, 1) << c.click;
    EXPECT_TRUE(g_startedOnFrame) << c.click;
    EXPECT_EQ(dlg.GetChoice(), c.choice) << c.click;
  }
}

}  // namespace
