// Test stand-ins for the controls a dialog holds, registered under the controls' class names
// ("Button", "Edit", "Static", "ComboBox", "ListBox", "SysTabControl32") as classes of the test
// program. They answer what the dialog manager and the data exchange ask of controls
// (WM_GETDLGCODE, BM_, EM_, CB_, LB_ and TCM_ messages) and nothing more, so the dialog tests
// do not depend on the controls library (which sits above the window system).
#pragma once

#include <gtest/gtest.h>

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/user/dialog.h"
#include "platform/user/dialogtemplate.h"
#include "platform/user/user.h"

namespace dlgtest {

// Control messages, as the controls library numbers them.
constexpr UINT kEM_SETSEL = 0x00B1, kEM_LIMITTEXT = 0x00C5;
constexpr UINT kBM_GETCHECK = 0x00F0, kBM_SETCHECK = 0x00F1, kBM_SETSTYLE = 0x00F4, kBM_CLICK = 0x00F5;
constexpr UINT kCB_ADDSTRING = 0x0143, kCB_GETCOUNT = 0x0146, kCB_GETCURSEL = 0x0147, kCB_GETLBTEXT = 0x0148,
               kCB_GETLBTEXTLEN = 0x0149, kCB_LIMITTEXT = 0x0141, kCB_SELECTSTRING = 0x014D, kCB_SETCURSEL = 0x014E,
               kCB_FINDSTRINGEXACT = 0x0158, kCB_RESETCONTENT = 0x014B;
constexpr UINT kLB_ADDSTRING = 0x0180, kLB_SETCURSEL = 0x0186, kLB_GETCURSEL = 0x0188, kLB_GETTEXT = 0x0189,
               kLB_GETTEXTLEN = 0x018A, kLB_GETCOUNT = 0x018B, kLB_SELECTSTRING = 0x018C, kLB_FINDSTRINGEXACT = 0x01A2,
               kLB_RESETCONTENT = 0x0184;
constexpr UINT kTCM_GETITEMCOUNT = 0x1304, kTCM_INSERTITEMA = 0x1307, kTCM_DELETEITEM = 0x1308,
               kTCM_DELETEALLITEMS = 0x1309, kTCM_GETCURSEL = 0x130B, kTCM_SETCURSEL = 0x130C,
               kTCM_ADJUSTRECT = 0x1328, kTCM_SETITEMA = 0x1306;
constexpr int kTCN_SELCHANGE = -551, kTCN_SELCHANGING = -552;
constexpr DWORD kBS_PUSHBUTTON = 0, kBS_DEFPUSHBUTTON = 1, kBS_CHECKBOX = 2, kBS_AUTOCHECKBOX = 3, kBS_RADIOBUTTON = 4,
                kBS_AUTORADIOBUTTON = 9, kBS_GROUPBOX = 7;
constexpr DWORD kES_MULTILINE = 0x0004, kES_WANTRETURN = 0x1000;

struct TestTcItem {  // TCITEMA
  UINT mask;
  DWORD dwState;
  DWORD dwStateMask;
  LPSTR pszText;
  int cchTextMax;
  int iImage;
  LPARAM lParam;
};

// What a control keeps: a check state, a selection, items, a text limit.
struct CtlData {
  int check = 0;
  int cur = -1;
  std::vector<std::string> items;
  int limit = 0;
  DWORD selStart = 0, selEnd = 0;
  HFONT font = nullptr;
};

inline CtlData* Data(HWND h) { return reinterpret_cast<CtlData*>(GetWindowLongPtrA(h, 0)); }

inline LRESULT Notify(HWND h, WORD code) {
  return SendMessageA(GetParent(h), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(h), code), reinterpret_cast<LPARAM>(h));
}

inline LRESULT CommonCtl(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_NCCREATE) SetWindowLongPtrA(h, 0, reinterpret_cast<LONG_PTR>(new CtlData));
  if (m == WM_SETFONT && Data(h)) Data(h)->font = reinterpret_cast<HFONT>(w);
  if (m == WM_NCDESTROY) {
    delete Data(h);
    SetWindowLongPtrA(h, 0, 0);
  }
  return DefWindowProcA(h, m, w, l);
}

inline DWORD Kind(HWND h) { return static_cast<DWORD>(GetWindowLongA(h, GWL_STYLE)) & 0x0F; }

inline void SetCheck(HWND h, int v) {
  if (CtlData* d = Data(h)) d->check = v;
}

inline LRESULT CALLBACK ButtonProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  switch (m) {
    case WM_GETDLGCODE:
      switch (Kind(h)) {
        case kBS_PUSHBUTTON: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        case kBS_DEFPUSHBUTTON: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        case kBS_RADIOBUTTON:
        case kBS_AUTORADIOBUTTON: return DLGC_BUTTON | DLGC_RADIOBUTTON;
        case kBS_GROUPBOX: return DLGC_STATIC;
      }
      return DLGC_BUTTON;
    case kBM_SETSTYLE: {
      DWORD st = static_cast<DWORD>(GetWindowLongA(h, GWL_STYLE));
      SetWindowLongA(h, GWL_STYLE, static_cast<LONG>((st & ~0x0Fu) | (static_cast<DWORD>(w) & 0x0F)));
      return 0;
    }
    case kBM_GETCHECK: return Data(h) ? Data(h)->check : 0;
    case kBM_SETCHECK: SetCheck(h, static_cast<int>(w)); return 0;
    case kBM_CLICK: {
      HWND dlg = GetParent(h);
      if (Kind(h) == kBS_AUTOCHECKBOX) SetCheck(h, Data(h)->check ? 0 : 1);
      if (Kind(h) == kBS_AUTORADIOBUTTON) {
        // The other radio buttons of the group go off.
        for (HWND c = GetNextDlgGroupItem(dlg, h, FALSE); c && c != h; c = GetNextDlgGroupItem(dlg, c, FALSE))
          if (SendMessageA(c, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) SendMessageA(c, kBM_SETCHECK, 0, 0);
        SetCheck(h, 1);
      }
      Notify(h, 0 /* BN_CLICKED */);
      return 0;
    }
  }
  return CommonCtl(h, m, w, l);
}

inline LRESULT CALLBACK EditProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  switch (m) {
    case WM_GETDLGCODE: {
      UINT c = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
      DWORD st = static_cast<DWORD>(GetWindowLongA(h, GWL_STYLE));
      if ((st & kES_MULTILINE) && (st & kES_WANTRETURN)) c |= DLGC_WANTALLKEYS;
      return c;
    }
    case kEM_SETSEL:
      Data(h)->selStart = static_cast<DWORD>(w);
      Data(h)->selEnd = static_cast<DWORD>(l);
      return 0;
    case kEM_LIMITTEXT: Data(h)->limit = static_cast<int>(w); return 0;
    case WM_CHAR: {
      int n = GetWindowTextLengthA(h);
      std::string t(static_cast<size_t>(n) + 1, '\0');
      GetWindowTextA(h, t.data(), n + 1);
      t.resize(static_cast<size_t>(n));
      if (w == '\r') t += "\\n";
      else t += static_cast<char>(w);
      SetWindowTextA(h, t.c_str());
      Notify(h, 0x0300 /* EN_CHANGE */);
      return 0;
    }
  }
  return CommonCtl(h, m, w, l);
}

inline LRESULT CALLBACK StaticProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_GETDLGCODE) return DLGC_STATIC;
  return CommonCtl(h, m, w, l);
}

// Combo and list boxes share item handling; a combo box shows its selection as its text.
inline int FindItem(CtlData* d, const char* s, bool exact, int after) {
  int n = static_cast<int>(d->items.size());
  for (int k = 1; k <= n; ++k) {
    int i = (after + k + n) % n;
    const std::string& it = d->items[static_cast<size_t>(i)];
    bool hit = exact ? strcasecmp(it.c_str(), s) == 0 : strncasecmp(it.c_str(), s, strlen(s)) == 0;
    if (hit) return i;
  }
  return -1;
}

inline LRESULT ListLike(HWND h, UINT m, WPARAM w, LPARAM l, bool combo, bool* handled) {
  *handled = true;
  CtlData* d = Data(h);
  auto select = [&](int i) {
    d->cur = i;
    if (combo) SetWindowTextA(h, i >= 0 ? d->items[static_cast<size_t>(i)].c_str() : "");
  };
  UINT add = combo ? kCB_ADDSTRING : kLB_ADDSTRING, count = combo ? kCB_GETCOUNT : kLB_GETCOUNT,
       getcur = combo ? kCB_GETCURSEL : kLB_GETCURSEL, setcur = combo ? kCB_SETCURSEL : kLB_SETCURSEL,
       gettext = combo ? kCB_GETLBTEXT : kLB_GETTEXT, textlen = combo ? kCB_GETLBTEXTLEN : kLB_GETTEXTLEN,
       selstr = combo ? kCB_SELECTSTRING : kLB_SELECTSTRING, exact = combo ? kCB_FINDSTRINGEXACT : kLB_FINDSTRINGEXACT;
  int i = static_cast<int>(w);
  bool valid = d && i >= 0 && i < static_cast<int>(d->items.size());
  if (m == add) {
    d->items.push_back(reinterpret_cast<const char*>(l));
    return static_cast<LRESULT>(d->items.size() - 1);
  }
  if (m == (combo ? kCB_RESETCONTENT : kLB_RESETCONTENT)) {
    d->items.clear();
    select(-1);
    return 0;
  }
  if (m == count) return static_cast<LRESULT>(d->items.size());
  if (m == getcur) return d->cur;
  if (m == setcur) {
    select(valid ? i : -1);
    return valid ? i : -1;
  }
  if (m == gettext) {
    if (!valid) return -1;
    strcpy(reinterpret_cast<char*>(l), d->items[static_cast<size_t>(i)].c_str());
    return static_cast<LRESULT>(d->items[static_cast<size_t>(i)].size());
  }
  if (m == textlen) return valid ? static_cast<LRESULT>(d->items[static_cast<size_t>(i)].size()) : -1;
  if (m == selstr || m == exact) {
    int at = FindItem(d, reinterpret_cast<const char*>(l), m == exact, i);
    if (m == selstr && at >= 0) select(at);
    return at;
  }
  *handled = false;
  return 0;
}

inline LRESULT CALLBACK ComboProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_GETDLGCODE) return DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_HASSETSEL;
  if (m == kCB_LIMITTEXT) {
    Data(h)->limit = static_cast<int>(w);
    return TRUE;
  }
  bool handled = false;
  if (m >= 0x0140 && m < 0x0170 && Data(h)) {
    LRESULT r = ListLike(h, m, w, l, true, &handled);
    if (handled) return r;
  }
  return CommonCtl(h, m, w, l);
}

inline LRESULT CALLBACK ListProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_GETDLGCODE) return DLGC_WANTARROWS | DLGC_WANTCHARS;
  bool handled = false;
  if (m >= 0x0180 && m < 0x01B0 && Data(h)) {
    LRESULT r = ListLike(h, m, w, l, false, &handled);
    if (handled) return r;
  }
  return CommonCtl(h, m, w, l);
}

// A tab strip: items with texts, a selection, and TCN_SELCHANGING / TCN_SELCHANGE to the parent
// when Ctrl+Tab-free clicks are simulated through SelectTab below. Tabs are 20 pixels tall.
inline LRESULT CALLBACK TabProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  CtlData* d = Data(h);
  switch (m) {
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case kTCM_GETITEMCOUNT: return static_cast<LRESULT>(d->items.size());
    case kTCM_INSERTITEMA: {
      auto* it = reinterpret_cast<const TestTcItem*>(l);
      size_t at = std::min(static_cast<size_t>(w), d->items.size());
      d->items.insert(d->items.begin() + static_cast<long>(at), (it && it->pszText) ? it->pszText : "");
      if (d->cur >= static_cast<int>(at)) ++d->cur;
      if (d->cur < 0) d->cur = 0;
      return static_cast<LRESULT>(at);
    }
    case kTCM_SETITEMA: {
      auto* it = reinterpret_cast<const TestTcItem*>(l);
      if (w >= d->items.size() || !it) return FALSE;
      if ((it->mask & 1) && it->pszText) d->items[w] = it->pszText;
      return TRUE;
    }
    case kTCM_DELETEITEM:
      if (w >= d->items.size()) return FALSE;
      d->items.erase(d->items.begin() + static_cast<long>(w));
      if (d->cur >= static_cast<int>(d->items.size())) d->cur = static_cast<int>(d->items.size()) - 1;
      return TRUE;
    case kTCM_DELETEALLITEMS: d->items.clear(); d->cur = -1; return TRUE;
    case kTCM_GETCURSEL: return d->cur;
    case kTCM_SETCURSEL: {
      int old = d->cur;
      if (static_cast<size_t>(w) >= d->items.size()) return -1;
      d->cur = static_cast<int>(w);
      return old;
    }
    case kTCM_ADJUSTRECT: {
      auto* r = reinterpret_cast<RECT*>(l);
      if (w) {  // display rectangle -> window rectangle
        r->left -= 2; r->right += 2; r->top -= 22; r->bottom += 2;
      } else {
        r->left += 2; r->right -= 2; r->top += 22; r->bottom -= 2;
      }
      return 0;
    }
  }
  return CommonCtl(h, m, w, l);
}

// A click on tab i: TCN_SELCHANGING (a TRUE answer keeps the old tab), then TCN_SELCHANGE.
inline bool SelectTab(HWND tab, int i) {
  NMHDR nm = {tab, static_cast<UINT_PTR>(GetDlgCtrlID(tab)), static_cast<UINT>(kTCN_SELCHANGING)};
  HWND parent = GetParent(tab);
  if (SendMessageA(parent, WM_NOTIFY, nm.idFrom, reinterpret_cast<LPARAM>(&nm))) return false;
  SendMessageA(tab, kTCM_SETCURSEL, static_cast<WPARAM>(i), 0);
  nm.code = static_cast<UINT>(kTCN_SELCHANGE);
  SendMessageA(parent, WM_NOTIFY, nm.idFrom, reinterpret_cast<LPARAM>(&nm));
  return true;
}

// The stand-ins are classes of the test program, found before the controls' own classes of the
// same name: a test registers them for its own run and takes them away at its end, so that other
// tests of the same program reach the real controls.
struct FakeControlClass {
  const char* name;
  WNDPROC proc;
};
inline const FakeControlClass kFakeControlClasses[] = {{"Button", ButtonProc},   {"Edit", EditProc},
                                                       {"Static", StaticProc},   {"ComboBox", ComboProc},
                                                       {"ListBox", ListProc},    {"SysTabControl32", TabProc}};

inline void UnregisterFakeControls() {
  for (const FakeControlClass& c : kFakeControlClasses) UnregisterClassA(c.name, nullptr);
}

inline void RegisterFakeControls() {
  for (const FakeControlClass& c : kFakeControlClasses) {
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = c.proc;
    wc.cbWndExtra = sizeof(void*);
    wc.lpszClassName = c.name;
    RegisterClassExA(&wc);
  }
}

inline void Key(UINT vk, bool down = true, const char* chars = nullptr) {
  UserInjectKey(vk, down, chars, chars ? static_cast<int>(strlen(chars)) : 0);
}
// A key pressed and released; `chars` is what it types.
inline void Press(UINT vk, const char* chars = nullptr) {
  Key(vk, true, chars);
  Key(vk, false);
}
inline void ShiftPress(UINT vk) {
  Key(VK_SHIFT, true);
  Press(vk);
  Key(VK_SHIFT, false);
}
// Alt+letter: the letter arrives as WM_SYSCHAR.
inline void AltPress(char letter) {
  Key(VK_MENU, true);
  char s[2] = {static_cast<char>(letter | 0x20), 0};
  Press(static_cast<UINT>(letter & ~0x20), s);
  Key(VK_MENU, false);
}

// Handles what the queue holds, passing it through the dialog first (a modeless dialog's loop).
inline void PumpDialog(HWND hDlg) {
  MSG m;
  for (int n = 0; n < 100000 && PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE); ++n) {
    if (m.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(m.wParam));
      break;
    }
    if (!IsDialogMessageA(hDlg, &m)) {
      TranslateMessage(&m);
      DispatchMessageA(&m);
    }
  }
}

inline std::string Text(HWND h) {
  char b[512];
  GetWindowTextA(h, b, sizeof b);
  return b;
}

}  // namespace dlgtest
