// The keyboard interface of dialogs: tab order, groups, arrows, Enter, Escape and mnemonics.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <strings.h>
#include <vector>

#include "platform/user/dialog.h"
#include "platform/user/dialoginternal.h"
#include "platform/user/input.h"
#include "platform/user/message.h"
#include "platform/user/monitor.h"
#include "platform/user/window.h"
#include "platform/win32/codepage.h"
#include "platform/win32/kernel.h"

namespace user {

void DlgCollectControls(HWND hDlg, std::vector<HWND>* out) {
  for (HWND c = GetWindow(hDlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    DWORD ex = static_cast<DWORD>(GetWindowLongA(c, GWL_EXSTYLE));
    if (ex & WS_EX_CONTROLPARENT) {
      DWORD st = static_cast<DWORD>(GetWindowLongA(c, GWL_STYLE));
      if ((st & WS_VISIBLE) && !(st & WS_DISABLED)) DlgCollectControls(c, out);
    } else {
      out->push_back(c);
    }
  }
}

namespace {

UINT DlgCode(HWND h, const MSG* msg = nullptr) {
  return static_cast<UINT>(SendMessageA(h, WM_GETDLGCODE, msg ? msg->wParam : 0, reinterpret_cast<LPARAM>(msg)));
}

// A control's own style decides, not its parents': a dialog still hidden (during WM_INITDIALOG)
// has its tab order all the same.
bool Usable(HWND h) {
  return (static_cast<DWORD>(GetWindowLongA(h, GWL_STYLE)) & (WS_VISIBLE | WS_DISABLED)) == WS_VISIBLE;
}

bool IsTabStop(HWND h) {
  return (static_cast<DWORD>(GetWindowLongA(h, GWL_STYLE)) & (WS_TABSTOP | WS_VISIBLE | WS_DISABLED)) ==
         (WS_TABSTOP | WS_VISIBLE);
}

// The control in the list that h is, or that holds h (h may be a part of a control, such as the
// edit inside a combo box); -1 when none.
int IndexOf(const std::vector<HWND>& list, HWND h) {
  for (HWND x = h; x; x = GetParent(x)) {
    auto it = std::find(list.begin(), list.end(), x);
    if (it != list.end()) return static_cast<int>(it - list.begin());
    if (!(GetWindowLongA(x, GWL_STYLE) & WS_CHILD)) break;
  }
  return -1;
}

// Any window that contains controls gets a dialog's keyboard selection through IsDialogMessage;
// only a dialog answers WM_NEXTDLGCTL, so a plain window has the work done for it.
void NextControl(HWND root, WPARAM wParam, LPARAM lParam) {
  if (FindDlgInfo(root)) SendMessageA(root, WM_NEXTDLGCTL, wParam, lParam);
  else DlgNextControl(root, wParam, lParam);
}

bool IsStaticClass(HWND h) {
  char name[16];
  return GetClassNameA(h, name, sizeof name) > 0 && strcasecmp(name, "Static") == 0;
}

// The mnemonic of a control text ('&' before it; "&&" is a plain '&'), upper-cased; 0 for none.
BYTE MnemonicOf(const char* text) {
  for (const BYTE* p = reinterpret_cast<const BYTE*>(text); *p; ++p) {
    if (IsDBCSLeadByte(*p)) {
      if (!p[1]) break;
      ++p;
      continue;
    }
    if (*p != '&') continue;
    if (p[1] == '&') {
      ++p;
      continue;
    }
    if (!p[1] || IsDBCSLeadByte(p[1])) return 0;
    return static_cast<BYTE>(std::toupper(p[1]));
  }
  return 0;
}

BYTE ControlMnemonic(HWND h, UINT code) {
  if (!(code & (DLGC_BUTTON | DLGC_STATIC))) return 0;
  if (IsStaticClass(h) && (static_cast<DWORD>(GetWindowLongA(h, GWL_STYLE)) & kSsNoPrefix)) return 0;
  char text[256];
  if (GetWindowTextA(h, text, sizeof text) <= 0) return 0;
  return MnemonicOf(text);
}

// Alt+letter, or a letter while a control that takes no characters has the focus: the control
// whose text marks that letter acts. A button is clicked (a push button without moving the
// focus first); a label gives the focus to the next tab stop after it. When two controls share
// the letter, each press only moves the focus on to the next of them.
bool HandleMnemonic(HWND root, HWND from, BYTE ch) {
  if (!ch || IsDBCSLeadByte(ch)) return false;
  BYTE want = static_cast<BYTE>(std::toupper(ch));
  std::vector<HWND> list;
  DlgCollectControls(root, &list);
  if (list.empty()) return false;
  int n = static_cast<int>(list.size());
  int start = IndexOf(list, from);
  HWND match = nullptr, second = nullptr;
  UINT matchCode = 0;
  for (int k = 1; k <= n; ++k) {
    HWND c = list[static_cast<size_t>((start + k + n) % n)];
    if (!Usable(c)) continue;
    UINT code = DlgCode(c);
    if (ControlMnemonic(c, code) != want) continue;
    if (!match) {
      match = c;
      matchCode = code;
    } else if (c != match) {
      second = c;
      break;
    }
  }
  if (!match) return false;
  const UINT kPush = DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON;
  if ((matchCode & DLGC_STATIC) && !(matchCode & kPush)) {
    // A label (or a group box): the control that follows it.
    HWND next = GetNextDlgTabItem(root, match, FALSE);
    if (next && next != match) NextControl(root, reinterpret_cast<WPARAM>(next), TRUE);
    return true;
  }
  if (second) {
    NextControl(root, reinterpret_cast<WPARAM>(match), TRUE);
    return true;
  }
  if (!(matchCode & kPush)) NextControl(root, reinterpret_cast<WPARAM>(match), TRUE);
  SendMessageA(match, kBmClick, 0, 0);
  return true;
}

void HandleArrow(HWND root, HWND from, bool previous) {
  if (!IsChild(root, from)) return;
  HWND next = GetNextDlgGroupItem(root, from, previous);
  if (!next || next == from) return;
  NextControl(root, reinterpret_cast<WPARAM>(next), TRUE);
  // Moving onto an automatic radio button selects it.
  if ((DlgCode(next) & DLGC_RADIOBUTTON) &&
      (static_cast<DWORD>(GetWindowLongA(next, GWL_STYLE)) & kBsTypeMask) == kBsAutoRadioButton &&
      SendMessageA(next, kBmGetCheck, 0, 0) == 0)
    SendMessageA(next, kBmClick, 0, 0);
}

void HandleEnter(HWND root) {
  HWND focus = GetFocus();
  if (focus && IsChild(root, focus) && (DlgCode(focus) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) {
    // A push button with the focus is the one Enter presses; its own parent hears of it.
    if (IsWindowEnabled(focus))
      SendMessageA(GetParent(focus), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(focus), 0 /* BN_CLICKED */),
                   reinterpret_cast<LPARAM>(focus));
    return;
  }
  LRESULT dw = DlgDefId(root);
  int id = HIWORD(dw) == DC_HASDEFID ? LOWORD(dw) : IDOK;
  HWND button = GetDlgItem(root, id);
  if (button && !IsWindowEnabled(button)) {
    MessageBeep(0);
    return;
  }
  SendMessageA(root, WM_COMMAND, MAKEWPARAM(id, 0 /* BN_CLICKED */), reinterpret_cast<LPARAM>(button));
}

}  // namespace
}  // namespace user

using namespace user;

HWND GetNextDlgTabItem(HWND hDlg, HWND hCtl, BOOL bPrevious) {
  if (!IsWindow(hDlg)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  std::vector<HWND> list;
  DlgCollectControls(hDlg, &list);
  int n = static_cast<int>(list.size());
  if (n == 0) return hCtl;
  int start = (hCtl && hCtl != hDlg) ? IndexOf(list, hCtl) : -1;
  if (start < 0) start = bPrevious ? 0 : n - 1;  // so the first step lands on the first (last) control
  int step = bPrevious ? -1 : 1;
  for (int k = 1; k <= n; ++k) {
    HWND c = list[static_cast<size_t>(((start + step * k) % n + n) % n)];
    if (IsTabStop(c)) return c;
  }
  return hCtl;
}

HWND GetNextDlgGroupItem(HWND hDlg, HWND hCtl, BOOL bPrevious) {
  if (!IsWindow(hDlg)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  if (!hCtl || hCtl == hDlg) {
    std::vector<HWND> list;
    DlgCollectControls(hDlg, &list);
    for (HWND c : list)
      if (Usable(c)) return c;
    return nullptr;
  }
  if (!IsChild(hDlg, hCtl)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // The group is hCtl's siblings from the nearest WS_GROUP at or before it up to the next one.
  HWND first = hCtl;
  while (!(GetWindowLongA(first, GWL_STYLE) & WS_GROUP)) {
    HWND p = GetWindow(first, GW_HWNDPREV);
    if (!p) break;
    first = p;
  }
  std::vector<HWND> group;
  for (HWND c = first; c; c = GetWindow(c, GW_HWNDNEXT)) {
    if (c != first && (GetWindowLongA(c, GWL_STYLE) & WS_GROUP)) break;
    group.push_back(c);
  }
  int n = static_cast<int>(group.size());
  int at = static_cast<int>(std::find(group.begin(), group.end(), hCtl) - group.begin());
  int step = bPrevious ? -1 : 1;
  for (int k = 1; k < n; ++k) {
    HWND c = group[static_cast<size_t>(((at + step * k) % n + n) % n)];
    if (Usable(c)) return c;
  }
  return hCtl;
}

BOOL IsDialogMessageA(HWND hDlg, LPMSG lpMsg) {
  if (!lpMsg || !hDlg || !lpMsg->hwnd) return FALSE;
  HWND target = lpMsg->hwnd;
  if (target != hDlg && !IsChild(hDlg, target)) return FALSE;
  if (CallMsgFilterA(lpMsg, MSGF_DIALOGBOX)) return TRUE;
  HWND root = DlgNavigationRoot(hDlg);
  switch (lpMsg->message) {
    case WM_KEYDOWN: {
      UINT code = DlgCode(target, lpMsg);
      if (code & DLGC_WANTMESSAGE) break;
      switch (lpMsg->wParam) {
        case VK_TAB:
          if (code & DLGC_WANTTAB) break;
          NextControl(root, (GetKeyState(VK_SHIFT) & 0x8000) ? 1 : 0, 0);
          return TRUE;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
          if (code & DLGC_WANTARROWS) break;
          HandleArrow(root, target, lpMsg->wParam == VK_LEFT || lpMsg->wParam == VK_UP);
          return TRUE;
        case VK_RETURN:
        case VK_EXECUTE:
          HandleEnter(root);
          return TRUE;
        case VK_ESCAPE:
          SendMessageA(root, WM_COMMAND, MAKEWPARAM(IDCANCEL, 0 /* BN_CLICKED */),
                       reinterpret_cast<LPARAM>(GetDlgItem(root, IDCANCEL)));
          return TRUE;
      }
      break;
    }
    case WM_CHAR: {
      UINT code = DlgCode(target, lpMsg);
      if (code & (DLGC_WANTCHARS | DLGC_WANTMESSAGE)) break;
      if (HandleMnemonic(root, target, static_cast<BYTE>(lpMsg->wParam))) return TRUE;
      break;
    }
    case WM_SYSCHAR:
      if (HandleMnemonic(root, target, static_cast<BYTE>(lpMsg->wParam))) return TRUE;
      break;
  }
  TranslateMessage(lpMsg);
  DispatchMessageA(lpMsg);
  return TRUE;
}
