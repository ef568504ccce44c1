// Edits driven by injected keys, input-method text and the mouse: typing and its
// notifications, double-byte text, selection, clipboard, undo, limits, styles, multi-line
// layout and scrolling, and the framework wrapper.
#include "platform/controls/controls.h"

#include "platform/controls/controls_testutil.h"
#include "platform/win32/codepage.h"
#include "platform/mfc/afxcmn.h"

using namespace ctltest;

namespace {

class EditTest : public ControlTest {
 protected:
  HWND Edit(DWORD style = ES_AUTOHSCROLL, const char* text = "", RECT r = {10, 10, 210, 34}, int id = 100) {
    HWND e = Make(WC_EDIT, text, WS_BORDER | style, r, id);
    SetFocus(e);
    ClearLog();
    return e;
  }
  static std::pair<int, int> Sel(HWND e) {
    DWORD a = 0, b = 0;
    SendMessageA(e, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
    return {static_cast<int>(a), static_cast<int>(b)};
  }
  void TypeKeys(const char* s) {
    for (const char* p = s; *p; ++p) {
      char c[2] = {*p, 0};
      UINT vk = (*p >= 'a' && *p <= 'z') ? static_cast<UINT>(*p - 'a' + 'A') : static_cast<UINT>(static_cast<BYTE>(*p));
      Press(vk, c);
    }
  }
  void Ctrl(char letter) {
    char c[2] = {static_cast<char>(letter - 'A' + 1), 0};
    Chord(VK_CONTROL, static_cast<UINT>(letter), c);
  }
  void Shift(UINT vk) { Chord(VK_SHIFT, vk); }
  static std::string Clipboard() {
    std::string s;
    if (!OpenClipboard(nullptr)) return s;
    if (HANDLE m = GetClipboardData(CF_TEXT)) {
      s = static_cast<const char*>(GlobalLock(m));
      GlobalUnlock(m);
    }
    CloseClipboard();
    return s;
  }
  static void SetClipboard(const std::string& s) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    HGLOBAL m = GlobalAlloc(GMEM_MOVEABLE, s.size() + 1);
    memcpy(GlobalLock(m), s.c_str(), s.size() + 1);
    GlobalUnlock(m);
    SetClipboardData(CF_TEXT, m);
    CloseClipboard();
  }
};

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
