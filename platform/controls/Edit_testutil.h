// The edit control test fixture, shared by the control's own tests and its framework wrapper's.
#pragma once

#include "platform/controls/controls.h"
#include "platform/controls/controls_testutil.h"
#include "platform/win32/codepage.h"

namespace edit_fixture {

using namespace ctltest;

// Fixture for tests that drive a real edit control: Edit creates and focuses one, TypeKeys, Ctrl
// and Shift send it input, and Sel and the clipboard helpers read back the effect. Create the
// control before sending keys, since they are meant for the focused window.
class EditTest : public ControlTest {
 protected:
  HWND Edit(DWORD style = ES_AUTOHSCROLL, const char* text = "", RECT r = {10, 10, 210, 34}, int id = 100) {
    HWND e = Make(WC_EDIT, text, WS_BORDER | style, r, id);
    SetFocus(e);
    // Drops what creation and focusing logged, so a test sees just its own events.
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
      // Letter keys carry the uppercase code, so 'a' (0x61) becomes 0x41; other characters pass
      // unchanged.
      UINT vk = (*p >= 'a' && *p <= 'z') ? static_cast<UINT>(*p - 'a' + 'A') : static_cast<UINT>(static_cast<BYTE>(*p));
      Press(vk, c);
    }
  }
  void Ctrl(char letter) {
    // Ctrl plus a letter yields a control character: 'C' gives 3.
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
    // The system owns the block from here on, so it is not freed.
    SetClipboardData(CF_TEXT, m);
    CloseClipboard();
  }
};

}  // namespace edit_fixture
