// The combo box ("ComboBox"): simple (edit over a list), drop-down (edit with a list that drops)
// and drop-down list (a selection field with a list that drops), with owner-drawn items of fixed
// or variable height, sorted lists, the CB_ messages and the CBN_ notifications. The list is a
// "ComboLBox" window (the list box's procedure working for its combo): a child of a simple combo,
// a pop-up of the others, dropped by click, F4 or Alt+Down and closed by a pick, Enter, Escape,
// a click outside or the loss of focus. The edit part is a child "Edit" with id 1001.
//
#include "platform/controls/ControlSupport.h"

#include <strings.h>

#include <cstring>
#include <algorithm>
#include <string>

namespace {

constexpr const char* kComboClass = "ComboBox";
constexpr int kEditId = 1001;
constexpr int kListId = 1000;

struct Combo : ctl::ControlState {
  HWND hwnd = nullptr;
  DWORD style = 0;
  HWND list = nullptr;
  HWND edit = nullptr;
  WNDPROC editProc = nullptr;
  HFONT font = nullptr;
  int cur = -1;
  int fieldHeight = 16;  // the selection field's item height
  int dropHeight = 100;  // the height the list may take when dropped
  int droppedWidth = 0;
  bool dropped = false;
  bool focused = false;
  bool extendedUI = false;
  bool settingText = false;  // the edit changes because the combo set its text
  std::string typed;
  DWORD typedTime = 0;

  DWORD Kind() const { return style & 3; }
  bool Simple() const { return Kind() == CBS_SIMPLE; }
  bool DropList() const { return Kind() == CBS_DROPDOWNLIST; }
  bool OwnerDraw() const { return (style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0; }
  bool HasStrings() const { return !OwnerDraw() || (style & CBS_HASSTRINGS); }
  int Count() const { return static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0)); }
  int WindowHeight() const { return fieldHeight + 6; }
  int ButtonWidth() const { return GetSystemMetrics(SM_CXVSCROLL); }

  void Notify(WORD code) { ctl::NotifyParent(hwnd, code); }

  RECT FieldRect() const {
    RECT rc;
    GetClientRect(hwnd, &rc);
    RECT r{2, 2, rc.right - 2, Simple() ? WindowHeight() - 2 : rc.bottom - 2};
    if (!Simple()) r.right -= ButtonWidth();
    return r;
  }
  RECT ButtonRect() const {
    RECT rc;
    GetClientRect(hwnd, &rc);
    return RECT{rc.right - 2 - ButtonWidth(), 2, rc.right - 2, rc.bottom - 2};
  }

  std::string ItemText(int i) const {
    LRESULT n = SendMessageA(list, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
    if (n == LB_ERR || !HasStrings()) return {};
    std::string s(static_cast<size_t>(n) + 1, '\0');
    SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&s[0]));
    s.resize(static_cast<size_t>(n));
    return s;
  }

  void SetEditText(const std::string& s) {
    if (!edit) return;
    settingText = true;
    SetWindowTextA(edit, s.c_str());
    settingText = false;
    if (focused) SendMessageA(edit, EM_SETSEL, 0, -1);
  }

  // Makes i the selection (no notification): the list shows it and the field or edit too.
  void Select(int i) {
    if (i < 0 || i >= Count()) i = -1;
    cur = i;
    SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
    if (edit) SetEditText(i >= 0 ? ItemText(i) : std::string());
    InvalidateRect(hwnd, nullptr, FALSE);
  }

  void Layout() {
    RECT rc;
    GetClientRect(hwnd, &rc);
    if (edit) {
      RECT f = FieldRect();
      MoveWindow(edit, f.left + 1, f.top + 1, f.right - f.left - 2, f.bottom - f.top - 2, TRUE);
    }
    if (Simple() && list) MoveWindow(list, 0, WindowHeight(), rc.right, std::max<LONG>(0, rc.bottom - WindowHeight()), TRUE);
  }

  // Measures the field (-1) and the items (0) of a fixed owner-drawn combo, as its parent says.
  void MeasureOwnerDraw() {
    HWND parent = GetParent(hwnd);
    UINT id = static_cast<UINT>(GetDlgCtrlID(hwnd));
    for (int which : {-1, 0}) {
      MEASUREITEMSTRUCT mis = {};
      mis.CtlType = ODT_COMBOBOX;
      mis.CtlID = id;
      mis.itemID = static_cast<UINT>(which);
      mis.itemHeight = static_cast<UINT>(fieldHeight);
      SendMessageA(parent, WM_MEASUREITEM, id, reinterpret_cast<LPARAM>(&mis));
      if (mis.itemHeight == 0 || mis.itemHeight > 255) continue;
      if (which == -1)
        fieldHeight = static_cast<int>(mis.itemHeight);
      else if (!(style & CBS_OWNERDRAWVARIABLE))
        SendMessageA(list, LB_SETITEMHEIGHT, 0, MAKELPARAM(mis.itemHeight, 0));
    }
  }

  void Resize() {
    if (Simple()) return;
    RECT wr;
    GetWindowRect(hwnd, &wr);
    SetWindowPos(hwnd, nullptr, 0, 0, wr.right - wr.left, WindowHeight(),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }

  int ListHeight() const {
    int n = Count(), h = 0;
    for (int i = 0; i < n; ++i) {
      h += static_cast<int>(SendMessageA(list, LB_GETITEMHEIGHT, static_cast<WPARAM>(i), 0));
      if (h >= dropHeight) break;
    }
    int one = static_cast<int>(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0));
    return std::max(std::min(h, dropHeight), one) + 2;
  }

  void Drop() {
    if (Simple() || dropped) return;
    Notify(CBN_DROPDOWN);
    if (!IsWindow(hwnd)) return;
    RECT wr;
    GetWindowRect(hwnd, &wr);
    int width = std::max<int>(droppedWidth, wr.right - wr.left);
    int height = ListHeight();
    int y = wr.bottom;
    if (y + height > GetSystemMetrics(SM_CYSCREEN) && wr.top - height >= 0) y = wr.top - height;
    dropped = true;
    SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(cur), 0);
    if (cur >= 0) SendMessageA(list, LB_SETTOPINDEX, static_cast<WPARAM>(cur), 0);
    SetWindowPos(list, HWND_TOPMOST, wr.left, y, width, height, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    SetCapture(list);
    InvalidateRect(hwnd, nullptr, FALSE);
  }

  // Closes the list; ok says whether the user's choice stands (CBN_SELENDOK) or not
  // (CBN_SELENDCANCEL); notify false closes without the end notification (CB_SHOWDROPDOWN).
  void CloseUp(bool ok, bool notifyEnd) {
    if (!dropped) return;
    dropped = false;
    if (GetCapture() == list) ReleaseCapture();
    SetWindowPos(list, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
    SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(cur), 0);
    InvalidateRect(hwnd, nullptr, FALSE);
    if (notifyEnd) {
      Notify(ok ? CBN_SELENDOK : CBN_SELENDCANCEL);
      if (!IsWindow(hwnd)) return;
    }
    Notify(CBN_CLOSEUP);
  }

  // The user chose item i (a pick from the list, arrows, type-ahead): select and tell the
  // parent when it changed.
  bool UserSelect(int i) {
    int n = Count();
    if (n == 0) return false;
    i = std::clamp(i, 0, n - 1);
    if (i == cur) return false;
    Select(i);
    if (dropped) SendMessageA(list, LB_SETCARETINDEX, static_cast<WPARAM>(i), 0);
    Notify(CBN_SELCHANGE);
    return true;
  }

  void Picked(int i) {
    if (Simple()) {
      if (GetCapture() == list) ReleaseCapture();
      UserSelect(i);
      return;
    }
    int old = cur;
    if (i >= 0 && i < Count()) Select(i);
    CloseUp(true, true);
    if (IsWindow(hwnd) && cur != old) Notify(CBN_SELCHANGE);
  }

  LRESULT Key(UINT vk, bool sys) {
    if (sys) {
      if (vk == VK_DOWN || vk == VK_UP) {
        if (dropped)
          CloseUp(true, true);
        else
          Drop();
        return 0;
      }
      return -1;
    }
    int page = std::max(1, static_cast<int>(dropHeight / std::max<LRESULT>(1, SendMessageA(list, LB_GETITEMHEIGHT, 0, 0))) - 1);
    switch (vk) {
      case VK_F4:
        if (Simple()) return 0;
        if (dropped)
          CloseUp(true, true);
        else
          Drop();
        return 0;
      case VK_RETURN:
        if (dropped) CloseUp(true, true);
        return 0;
      case VK_ESCAPE:
        if (dropped) CloseUp(false, true);
        return 0;
      case VK_UP: UserSelect(cur < 0 ? 0 : cur - 1); return 0;
      case VK_DOWN:
        if (extendedUI && !dropped && !Simple()) {
          Drop();
          return 0;
        }
        UserSelect(cur + 1);
        return 0;
      case VK_PRIOR: UserSelect(cur < 0 ? 0 : cur - page); return 0;
      case VK_NEXT: UserSelect(cur + page); return 0;
      case VK_HOME:
        if (!DropList()) return -1;
        UserSelect(0);
        return 0;
      case VK_END:
        if (!DropList()) return -1;
        UserSelect(Count() - 1);
        return 0;
      default: return -1;
    }
  }

  // Type-ahead of a drop-down list: quick keys extend the prefix, a repeated first letter steps
  // through the items that start with it.
  void Char(char c) {
    if (static_cast<unsigned char>(c) < 0x20 || !HasStrings()) return;
    DWORD now = GetMessageTime();
    if (now - typedTime > 1000) typed.clear();
    typedTime = now;
    typed.push_back(c);
    bool repeat = typed.size() > 1 && typed.find_first_not_of(typed[0]) == std::string::npos;
    std::string key = repeat ? std::string(1, c) : typed;
    int from = (key.size() == 1) ? cur : cur - 1;
    int i = static_cast<int>(SendMessageA(list, LB_FINDSTRING, static_cast<WPARAM>(from), reinterpret_cast<LPARAM>(key.c_str())));
    if (i == LB_ERR && key.size() > 1) {
      typed.assign(1, c);
      i = static_cast<int>(SendMessageA(list, LB_FINDSTRING, static_cast<WPARAM>(cur), reinterpret_cast<LPARAM>(typed.c_str())));
    }
    if (i != LB_ERR) UserSelect(i);
  }

  void Paint(HDC hdc);
};

void Combo::Paint(HDC hdc) {
  RECT rc;
  GetClientRect(hwnd, &rc);
  HGDIOBJ oldFont = SelectObject(hdc, ctl::FontOrDefault(font));
  RECT outer{0, 0, rc.right, Simple() ? WindowHeight() : rc.bottom};
  bool enabled = IsWindowEnabled(hwnd) != FALSE;
  HBRUSH br = ctl::ParentBrush(hwnd, hdc, (DropList() || !enabled) ? WM_CTLCOLORLISTBOX : WM_CTLCOLOREDIT);
  FillRect(hdc, &outer, DropList() ? GetSysColorBrush(enabled ? COLOR_WINDOW : COLOR_3DFACE) : br);
  DrawEdge(hdc, &outer, EDGE_SUNKEN, BF_RECT);
  if (!Simple()) {
    RECT b = ButtonRect();
    DrawFrameControl(hdc, &b, DFC_SCROLL,
                     DFCS_SCROLLCOMBOBOX | (dropped ? DFCS_PUSHED | DFCS_FLAT : 0) | (enabled ? 0 : DFCS_INACTIVE));
  }
  if (DropList()) {
    RECT f = FieldRect();
    bool hot = focused && !dropped;
    if (OwnerDraw()) {
      DRAWITEMSTRUCT dis = {};
      dis.CtlType = ODT_COMBOBOX;
      dis.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
      dis.itemID = static_cast<UINT>(cur);
      dis.itemAction = ODA_DRAWENTIRE;
      dis.itemState = ODS_COMBOBOXEDIT | (hot ? ODS_SELECTED | ODS_FOCUS : 0) | (enabled ? 0 : ODS_DISABLED);
      dis.hwndItem = hwnd;
      dis.hDC = hdc;
      dis.rcItem = f;
      dis.itemData = cur >= 0 ? static_cast<ULONG_PTR>(SendMessageA(list, LB_GETITEMDATA, static_cast<WPARAM>(cur), 0)) : 0;
      SendMessageA(GetParent(hwnd), WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
    } else {
      if (hot) {
        FillRect(hdc, &f, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(hdc, GetSysColor(COLOR_HIGHLIGHTTEXT));
      } else {
        SetTextColor(hdc, GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
      }
      int mode = SetBkMode(hdc, TRANSPARENT);
      if (cur >= 0) {
        std::string t = ItemText(cur);
        RECT tr = f;
        tr.left += 2;
        DrawTextA(hdc, t.c_str(), static_cast<int>(t.size()), &tr, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
      }
      SetBkMode(hdc, mode);
      if (hot) DrawFocusRect(hdc, &f);
    }
  }
  SelectObject(hdc, oldFont);
}

Combo* ComboOf(HWND hwnd) {
  char cls[32] = {};
  if (!IsWindow(hwnd) || !GetClassNameA(hwnd, cls, sizeof cls) || strcasecmp(cls, kComboClass) != 0) return nullptr;
  return ctl::State<Combo>(hwnd);
}

// The edit part forwards the keys a combo handles itself (arrows, F4, Alt+arrows, Enter and
// Escape while dropped) to the combo.
LRESULT CALLBACK ComboEditProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  HWND combo = GetParent(hwnd);
  Combo* cb = ComboOf(combo);
  if (!cb) return DefWindowProcA(hwnd, msg, wp, lp);
  WNDPROC old = cb->editProc;
  if (msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN) {
    UINT vk = static_cast<UINT>(wp);
    bool take = vk == VK_F4 || vk == VK_UP || vk == VK_DOWN || vk == VK_PRIOR || vk == VK_NEXT ||
                (cb->dropped && (vk == VK_RETURN || vk == VK_ESCAPE));
    if (msg == WM_SYSKEYDOWN) take = vk == VK_UP || vk == VK_DOWN;
    if (take) return SendMessageA(combo, msg, wp, lp);
  }
  if (msg == WM_CHAR && cb->dropped && (wp == VK_RETURN || wp == VK_ESCAPE)) return 0;
  if (msg == WM_GETDLGCODE) {
    LRESULT r = CallWindowProcA(old, hwnd, msg, wp, lp);
    return r | DLGC_WANTARROWS | (cb->dropped ? DLGC_WANTALLKEYS : 0);
  }
  return CallWindowProcA(old, hwnd, msg, wp, lp);
}

LRESULT ComboMessage(HWND hwnd, Combo* cb, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    auto* cs = reinterpret_cast<CREATESTRUCTA*>(lp);
    cb->hwnd = hwnd;
    cb->style = static_cast<DWORD>(cs->style);
    if ((cb->style & 3) == 0) cb->style |= CBS_DROPDOWN;
    if (cb->style & CBS_OWNERDRAWVARIABLE) cb->style &= ~CBS_OWNERDRAWFIXED;
    // The scroll bars asked for are the list's: the closed combo shows none and keeps its width.
    if (cb->style & (WS_VSCROLL | WS_HSCROLL))
      SetWindowLongA(hwnd, GWL_STYLE, static_cast<LONG>(cs->style & ~static_cast<DWORD>(WS_VSCROLL | WS_HSCROLL)));
    return DefWindowProcA(hwnd, msg, wp, lp);
  }
  switch (msg) {
    case WM_CREATE: {
      auto* cs = reinterpret_cast<CREATESTRUCTA*>(lp);
      {
        ctl::ClientDC dc(hwnd, nullptr);
        if (dc.dc()) cb->fieldHeight = ctl::LineHeight(dc.dc()) + 2;
      }
      DWORD ls = LBS_NOTIFY | LBS_COMBOBOX | WS_VSCROLL | WS_BORDER | (cb->style & WS_HSCROLL);
      if (cb->style & CBS_SORT) ls |= LBS_SORT;
      if (cb->style & CBS_HASSTRINGS) ls |= LBS_HASSTRINGS;
      if (cb->style & CBS_OWNERDRAWFIXED) ls |= LBS_OWNERDRAWFIXED;
      if (cb->style & CBS_OWNERDRAWVARIABLE) ls |= LBS_OWNERDRAWVARIABLE;
      if (cb->style & CBS_NOINTEGRALHEIGHT) ls |= LBS_NOINTEGRALHEIGHT;
      if (cb->style & CBS_DISABLENOSCROLL) ls |= LBS_DISABLENOSCROLL;
      if (cb->Simple())
        cb->list = CreateWindowExA(WS_EX_CLIENTEDGE, "ComboLBox", nullptr, ls | WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, hwnd,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(kListId)), nullptr, hwnd);
      else
        cb->list = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, "ComboLBox", nullptr, ls | WS_POPUP, 0, 0, 0, 0,
                                   hwnd, nullptr, nullptr, hwnd);
      if (!cb->list) return -1;
      if (!cb->OwnerDraw()) {
        SendMessageA(cb->list, LB_SETITEMHEIGHT, 0, MAKELPARAM(cb->fieldHeight, 0));
      } else {
        cb->MeasureOwnerDraw();
      }
      if (!cb->DropList()) {
        DWORD es = WS_CHILD | WS_VISIBLE | ((cb->style & CBS_AUTOHSCROLL) ? ES_AUTOHSCROLL : 0) |
                   ((cb->style & CBS_UPPERCASE) ? ES_UPPERCASE : 0) | ((cb->style & CBS_LOWERCASE) ? ES_LOWERCASE : 0);
        cb->edit = CreateWindowExA(0, "Edit", cs->lpszName ? cs->lpszName : "", es, 0, 0, 0, 0, hwnd,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(kEditId)), nullptr, nullptr);
        if (cb->edit) {
          cb->editProc = reinterpret_cast<WNDPROC>(
              SetWindowLongPtrA(cb->edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ComboEditProc)));
        }
      }
      cb->dropHeight = std::max(0, cs->cy - cb->WindowHeight());
      if (!cb->Simple()) cb->Resize();
      cb->Layout();
      return 0;
    }
    case WM_NCDESTROY: {
      if (cb->list && IsWindow(cb->list)) DestroyWindow(cb->list);
      return DefWindowProcA(hwnd, msg, wp, lp);
    }
    case WM_WINDOWPOSCHANGING: {
      // A drop-down combo is as high as its field; a height asked for beyond it is the height
      // of the dropped list, as in the dialog templates that give combos their full size.
      auto* wp2 = reinterpret_cast<WINDOWPOS*>(lp);
      if (!cb->Simple() && !(wp2->flags & SWP_NOSIZE) && wp2->cy != cb->WindowHeight()) {
        if (wp2->cy > cb->WindowHeight()) cb->dropHeight = wp2->cy - cb->WindowHeight();
        wp2->cy = cb->WindowHeight();
      }
      return DefWindowProcA(hwnd, msg, wp, lp);
    }
    case WM_SIZE: cb->Layout(); return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS | (cb->dropped ? DLGC_WANTALLKEYS : 0);
    case WM_SETFONT:
      cb->font = reinterpret_cast<HFONT>(wp);
      if (cb->edit) SendMessageA(cb->edit, WM_SETFONT, wp, lp);
      SendMessageA(cb->list, WM_SETFONT, wp, lp);
      if (!cb->OwnerDraw()) {
        ctl::ClientDC dc(hwnd, cb->font);
        if (dc.dc()) cb->fieldHeight = ctl::LineHeight(dc.dc()) + 2;
        SendMessageA(cb->list, LB_SETITEMHEIGHT, 0, MAKELPARAM(cb->fieldHeight, 0));
        cb->Resize();
        cb->Layout();
      }
      if (LOWORD(lp)) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(cb->font);
    case WM_ERASEBKGND: return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT: {
      ctl::PaintScope ps(hwnd, wp);
      cb->Paint(ps.dc());
      return 0;
    }
    case WM_ENABLE:
      if (cb->edit) EnableWindow(cb->edit, wp != 0);
      EnableWindow(cb->list, wp != 0);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_SETFOCUS:
      if (cb->edit) {
        SetFocus(cb->edit);
        return 0;
      }
      cb->focused = true;
      InvalidateRect(hwnd, nullptr, FALSE);
      cb->Notify(CBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS: {
      if (cb->edit) return 0;
      cb->focused = false;
      InvalidateRect(hwnd, nullptr, FALSE);
      if (cb->dropped) cb->CloseUp(false, true);
      if (IsWindow(hwnd)) cb->Notify(CBN_KILLFOCUS);
      return 0;
    }
    case WM_COMMAND: {
      if (reinterpret_cast<HWND>(lp) != cb->edit || !cb->edit) return 0;
      switch (HIWORD(wp)) {
        case EN_SETFOCUS:
          cb->focused = true;
          SendMessageA(cb->edit, EM_SETSEL, 0, -1);
          cb->Notify(CBN_SETFOCUS);
          break;
        case EN_KILLFOCUS:
          cb->focused = false;
          if (cb->dropped) cb->CloseUp(false, true);
          if (IsWindow(hwnd)) cb->Notify(CBN_KILLFOCUS);
          break;
        case EN_UPDATE:
          if (!cb->settingText) cb->Notify(CBN_EDITUPDATE);
          break;
        case EN_CHANGE:
          if (!cb->settingText) {
            // The selection follows what the user typed: the item of that exact text, or none.
            int len = GetWindowTextLengthA(cb->edit);
            std::string s(static_cast<size_t>(len) + 1, '\0');
            GetWindowTextA(cb->edit, &s[0], len + 1);
            s.resize(static_cast<size_t>(len));
            int i = len ? static_cast<int>(SendMessageA(cb->list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                        reinterpret_cast<LPARAM>(s.c_str())))
                        : -1;
            cb->cur = i < 0 ? -1 : i;
            SendMessageA(cb->list, LB_SETCURSEL, static_cast<WPARAM>(cb->cur), 0);
            cb->Notify(CBN_EDITCHANGE);
          }
          break;
        default: break;
      }
      return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      if (!cb->edit) SetFocus(hwnd);
      else if (GetFocus() != cb->edit) SetFocus(cb->edit);
      if (!IsWindow(hwnd) || cb->Simple()) return 0;
      POINT p = ctl::PointOf(lp);
      RECT b = cb->ButtonRect();
      if (cb->DropList() || ctl::PtIn(b, p)) {
        if (cb->dropped)
          cb->CloseUp(true, true);
        else
          cb->Drop();
      }
      return 0;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
      LRESULT r = cb->Key(static_cast<UINT>(wp), msg == WM_SYSKEYDOWN);
      if (r == -1) return DefWindowProcA(hwnd, msg, wp, lp);
      return 0;
    }
    case WM_CHAR:
      if (cb->DropList()) cb->Char(static_cast<char>(wp));
      else if (cb->edit) SendMessageA(cb->edit, msg, wp, lp);
      return 0;
    case WM_MOUSEWHEEL:
      if (!cb->dropped) cb->UserSelect(cb->cur + (static_cast<short>(HIWORD(wp)) > 0 ? -1 : 1));
      else SendMessageA(cb->list, msg, wp, lp);
      return 0;
    case WM_SETTEXT:
      if (cb->edit) return SendMessageA(cb->edit, msg, wp, lp);
      if (cb->DropList()) {
        if (!lp) return CB_ERR;
        int i = static_cast<int>(SendMessageA(cb->list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), lp));
        if (i < 0) return CB_ERR;
        cb->Select(i);
        return TRUE;
      }
      break;
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
      if (cb->edit) return SendMessageA(cb->edit, msg, wp, lp);
      if (cb->DropList()) {
        std::string t = cb->cur >= 0 ? cb->ItemText(cb->cur) : std::string();
        if (msg == WM_GETTEXTLENGTH) return static_cast<LRESULT>(t.size());
        if (!lp || wp == 0) return 0;
        size_t n = std::min(t.size(), static_cast<size_t>(wp) - 1);
        memcpy(reinterpret_cast<char*>(lp), t.data(), n);
        reinterpret_cast<char*>(lp)[n] = '\0';
        return static_cast<LRESULT>(n);
      }
      break;
    case WM_CUT:
    case WM_COPY:
    case WM_PASTE:
    case WM_CLEAR:
    case WM_UNDO:
      return cb->edit ? SendMessageA(cb->edit, msg, wp, lp) : 0;

    case CB_ADDSTRING:
    case CB_INSERTSTRING: {
      LRESULT r = SendMessageA(cb->list, msg == CB_ADDSTRING ? LB_ADDSTRING : LB_INSERTSTRING, wp, lp);
      if (r >= 0 && cb->cur >= r) {
        ++cb->cur;
        if (!cb->dropped) SendMessageA(cb->list, LB_SETCURSEL, static_cast<WPARAM>(cb->cur), 0);
      }
      return r;
    }
    case CB_DELETESTRING: {
      int i = static_cast<int>(wp);
      LRESULT r = SendMessageA(cb->list, LB_DELETESTRING, wp, 0);
      if (r < 0) return CB_ERR;
      if (cb->cur == i)
        cb->Select(-1);
      else if (cb->cur > i)
        --cb->cur;
      InvalidateRect(hwnd, nullptr, FALSE);
      return r;
    }
    case CB_RESETCONTENT:
      SendMessageA(cb->list, LB_RESETCONTENT, 0, 0);
      cb->cur = -1;
      if (cb->edit) cb->SetEditText(std::string());
      InvalidateRect(hwnd, nullptr, FALSE);
      return CB_OKAY;
    case CB_GETCOUNT: return cb->Count();
    case CB_GETCURSEL: return cb->cur;
    case CB_SETCURSEL: {
      int i = static_cast<int>(wp);
      cb->Select(i);
      return (i >= 0 && i < cb->Count()) ? i : CB_ERR;
    }
    case CB_GETLBTEXT: return SendMessageA(cb->list, LB_GETTEXT, wp, lp);
    case CB_GETLBTEXTLEN: return SendMessageA(cb->list, LB_GETTEXTLEN, wp, lp);
    case CB_FINDSTRING: return SendMessageA(cb->list, LB_FINDSTRING, wp, lp);
    case CB_FINDSTRINGEXACT: return SendMessageA(cb->list, LB_FINDSTRINGEXACT, wp, lp);
    case CB_SELECTSTRING: {
      int i = static_cast<int>(SendMessageA(cb->list, LB_FINDSTRING, wp, lp));
      if (i < 0) return CB_ERR;
      cb->Select(i);
      return i;
    }
    case CB_GETITEMDATA: return SendMessageA(cb->list, LB_GETITEMDATA, wp, 0);
    case CB_SETITEMDATA: return SendMessageA(cb->list, LB_SETITEMDATA, wp, lp) == LB_ERR ? CB_ERR : TRUE;
    case CB_GETTOPINDEX: return SendMessageA(cb->list, LB_GETTOPINDEX, 0, 0);
    case CB_SETTOPINDEX: return SendMessageA(cb->list, LB_SETTOPINDEX, wp, 0);
    case CB_GETHORIZONTALEXTENT: return SendMessageA(cb->list, LB_GETHORIZONTALEXTENT, 0, 0);
    case CB_SETHORIZONTALEXTENT: return SendMessageA(cb->list, LB_SETHORIZONTALEXTENT, wp, 0);
    case CB_GETLOCALE: return SendMessageA(cb->list, LB_GETLOCALE, 0, 0);
    case CB_SETLOCALE: return SendMessageA(cb->list, LB_SETLOCALE, wp, 0);
    case CB_INITSTORAGE: return SendMessageA(cb->list, LB_INITSTORAGE, wp, lp);
    case CB_SETITEMHEIGHT: {
      int i = static_cast<int>(wp);
      UINT h = LOWORD(lp);
      if (h == 0 || h > 255) return CB_ERR;
      if (i == -1) {
        cb->fieldHeight = static_cast<int>(h);
        cb->Resize();
        cb->Layout();
        InvalidateRect(hwnd, nullptr, TRUE);
        return CB_OKAY;
      }
      return SendMessageA(cb->list, LB_SETITEMHEIGHT, wp, lp) == LB_ERR ? CB_ERR : CB_OKAY;
    }
    case CB_GETITEMHEIGHT:
      if (static_cast<int>(wp) == -1) return cb->fieldHeight;
      return SendMessageA(cb->list, LB_GETITEMHEIGHT, wp, 0);
    case CB_SHOWDROPDOWN:
      if (wp)
        cb->Drop();
      else
        cb->CloseUp(false, false);
      return TRUE;
    case CB_GETDROPPEDSTATE: return cb->dropped;
    case CB_SETDROPPEDWIDTH: {
      int w = static_cast<int>(wp);
      if (w < 0 || w > 32767) return CB_ERR;
      cb->droppedWidth = w;
      [[fallthrough]];
    }
    case CB_GETDROPPEDWIDTH: {
      RECT wr;
      GetWindowRect(hwnd, &wr);
      return std::max<LRESULT>(cb->droppedWidth, wr.right - wr.left);
    }
    case CB_GETDROPPEDCONTROLRECT: {
      RECT* r = reinterpret_cast<RECT*>(lp);
      if (!r) return CB_ERR;
      RECT wr;
      GetWindowRect(hwnd, &wr);
      *r = RECT{wr.left, wr.top, wr.left + std::max<LONG>(cb->droppedWidth, wr.right - wr.left),
                wr.bottom + cb->dropHeight};
      return TRUE;
    }
    case CB_SETEXTENDEDUI:
      if (cb->Simple()) return CB_ERR;
      cb->extendedUI = wp != 0;
      return CB_OKAY;
    case CB_GETEXTENDEDUI: return cb->extendedUI;
    case CB_LIMITTEXT:
      if (cb->edit) SendMessageA(cb->edit, EM_LIMITTEXT, wp, 0);
      return TRUE;
    case CB_SETEDITSEL:
      if (!cb->edit) return CB_ERR;
      SendMessageA(cb->edit, EM_SETSEL, static_cast<WPARAM>(static_cast<short>(LOWORD(lp))),
                   static_cast<LPARAM>(static_cast<short>(HIWORD(lp))));
      return TRUE;
    case CB_GETEDITSEL: {
      if (!cb->edit) return CB_ERR;
      return SendMessageA(cb->edit, EM_GETSEL, wp, lp);
    }
    default: break;
  }
  return DefWindowProcA(hwnd, msg, wp, lp);
}
constexpr WNDPROC ComboProc = ctl::StateProc<Combo, ComboMessage>;

}  // namespace

void RegisterComboBoxClass() {
  ctl::RegisterClass(kComboClass, ComboProc, CS_DBLCLKS | CS_PARENTDC, IDC_ARROW, nullptr);
}

void ComboListPicked(HWND combo, int index) {
  if (Combo* cb = ComboOf(combo)) cb->Picked(index);
}

void ComboListOutsideClick(HWND combo) {
  if (Combo* cb = ComboOf(combo)) cb->CloseUp(false, true);
}

void ComboListDblClk(HWND combo) {
  if (Combo* cb = ComboOf(combo); cb && cb->Simple()) cb->Notify(CBN_DBLCLK);
}
