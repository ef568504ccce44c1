// Edits driven by injected keys, input-method text and the mouse: typing and its
// notifications, double-byte text, selection, clipboard, undo, limits, styles, multi-line
// layout and scrolling, and the framework wrapper.
#include "platform/controls/controls.h"

#include "platform/controls/controls_testutil.h"
#include "platform/win32/codepage.h"
#include "platform/mfc/afxcmn.h"
#include "platform/controls/Edit_testutil.h"

using namespace ctltest;
using namespace edit_fixture;

namespace {

TEST_F(EditTest, FrameworkEditWrapsTheMessages) {
  CWnd parent;
  ASSERT_TRUE(parent.SubclassWindow(parent_));
  CEdit edit;
  ASSERT_TRUE(edit.Create(WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, CRect(10, 10, 210, 34), &parent, 25016));
  edit.LimitText(512);
  EXPECT_EQ(edit.GetLimitText(), 512u);
  edit.SetWindowText("hello world");
  edit.SetSel(0, -1);
  int a, b;
  edit.GetSel(a, b);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 11);
  edit.ReplaceSel("bye", TRUE);
  CString s;
  edit.GetWindowText(s);
  EXPECT_STREQ(s, "bye");
  EXPECT_TRUE(edit.CanUndo());
  edit.Undo();
  char line[32] = {};
  EXPECT_EQ(edit.GetLine(0, line, sizeof(line)), 11);
  EXPECT_EQ(std::string(line, 11), "hello world");
  EXPECT_EQ(edit.GetLineCount(), 1);
  edit.SetMargins(4, 6);
  EXPECT_EQ(edit.GetMargins(), (DWORD)MAKELONG(4, 6));
  EXPECT_EQ(edit.PosFromChar(0).x, 4);
  edit.SetReadOnly();
  EXPECT_TRUE(edit.GetStyle() & ES_READONLY);
  CWnd* found = parent.GetDlgItem(25016);
  EXPECT_EQ(found, &edit);
  edit.DestroyWindow();
  parent.UnsubclassWindow();
}

}  // namespace
