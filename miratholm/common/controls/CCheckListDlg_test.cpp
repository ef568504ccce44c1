// The check-list selection dialog: pairs shown checked (empty ones left out), unchecking by
// click, OK and Cancel posting the close command with the selection; with its picture.
#include "miratholm/common/controls/CCheckListDlg.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "miratholm/common/controls/ControlsTestSupport.h"
#include "platform/controls/controls.h"
#include "platform/display/display.h"
#include "platform/display/headlessinput.h"
#include "platform/win32/tempdir_testutil.h"

namespace {

// Counts the close commands that reach the parent; LOWORD leaves the notification code out of the
// comparison.
class COwner : public CWnd {
 public:
  int closed = 0;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_COMMAND && LOWORD(wParam) == ID_CHECKLIST_CLOSED) ++closed;
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

class CheckListDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(controlstest::StartHeadlessDisplay());
    ControlsRegisterClasses();
    ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr, nullptr));
  }
  void TearDown() override {
    owner.DestroyWindow();
    // Handles what the destroyed window left in the queue before the display shuts down.
    HeadlessPump();
    DisplayShutdown();
  }
  void Open(CCheckListDlg& dlg) {
    // Five pairs, of which the second lacks a label and the fourth a value, so three rows appear.
    const char* pairs[] = {"TWSE", "1", "", "x", "OTC", "2", "Futures", "", "Options", "4"};
    for (const char* p : pairs) dlg.m_pairs.Add(p);
    ASSERT_TRUE(dlg.Create(&owner));
    HeadlessPump();
  }
  // Gives screen coordinates, which HeadlessClick is passed.
  POINT Center(CWnd* w) {
    CRect r;
    w->GetWindowRect(&r);
    return POINT{r.CenterPoint().x, r.CenterPoint().y};
  }
  COwner owner;
};

TEST_F(CheckListDlgTest, OkReturnsTheCheckedPairsInListOrder) {
  CCheckListDlg dlg;
  Open(dlg);
  ASSERT_EQ(dlg.m_list.GetCount(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(dlg.m_list.GetCheck(i), 1);

  EXPECT_TRUE(controlstest::TakeWindowPicture(dlg.m_hWnd, "check_list_dialog.png"));

  CRect item;
  dlg.m_list.GetItemRect(1, &item);
  // Seven pixels in from the row's left edge lies on the check box and not on the label.
  POINT box{item.left + 7, item.CenterPoint().y};
  dlg.m_list.ClientToScreen(&box);
  HeadlessClick(box.x, box.y);  // unchecks "OTC"
  HeadlessPump();
  EXPECT_EQ(dlg.m_list.GetCheck(1), 0);
  POINT ok = Center(dlg.GetDlgItem(IDOK));
  HeadlessClick(ok.x, ok.y);
  // The close command is posted, so the owner counts it only once the queue has been pumped.
  HeadlessPump();
  EXPECT_EQ(dlg.m_hWnd, nullptr);
  EXPECT_EQ(owner.closed, 1);
  ASSERT_EQ(dlg.m_selection.GetSize(), 2);
  EXPECT_STREQ(dlg.m_selection[0], "TWSE;1");
  // The third row belongs to the fifth pair, so this also shows that a row finds its value past
  // the skipped pairs.
  EXPECT_STREQ(dlg.m_selection[1], "Options;4");
}

TEST_F(CheckListDlgTest, CancelAndClosingGiveAnEmptySelection) {
  for (bool viaClose : {false, true}) {
    CCheckListDlg dlg;
    Open(dlg);
    // An entry left in the selection shows that cancelling really empties it.
    dlg.m_selection.Add("stale");
    if (viaClose) {
      dlg.SendMessage(WM_CLOSE);
    } else {
      POINT cancel = Center(dlg.GetDlgItem(IDCANCEL));
      HeadlessClick(cancel.x, cancel.y);
    }
    HeadlessPump();
    EXPECT_EQ(dlg.m_hWnd, nullptr);
    EXPECT_EQ(dlg.m_selection.GetSize(), 0);
  }
  // The owner serves both rounds, so two means one command for each way of closing.
  EXPECT_EQ(owner.closed, 2);
}

}  // namespace
