// The "Button" control: push buttons (default and not), check boxes and three-state boxes (plain
// and automatic), radio buttons (plain and automatic, with group handling), group boxes and
// owner-drawn buttons.
//
// Notifications go to the parent as WM_COMMAND: BN_CLICKED when a click completes (mouse, space
// bar or BM_CLICK), BN_DBLCLK for radio, owner-drawn and BS_NOTIFY buttons, BN_SETFOCUS /
// BN_KILLFOCUS with BS_NOTIFY. Automatic buttons change their check before BN_CLICKED.
#include "platform/controls/ControlSupport.h"

namespace {

constexpr int kBoxSize = 13;  // check box and radio button glyphs
constexpr int kBoxGap = 4;    // between the glyph and the text

struct ButtonData : ctl::ControlState {
  UINT check = BST_UNCHECKED;
  bool pushed = false;    // drawn pressed (BST_PUSHED)
  bool focused = false;
  bool mouseDown = false; // a click by the mouse is being tracked (capture held)
  bool spaceDown = false; // a click by the space bar is being tracked
  HFONT font = nullptr;
  HANDLE image = nullptr;
  UINT imageType = IMAGE_BITMAP;
};

UINT TypeOf(DWORD style) { return style & BS_TYPEMASK; }

bool IsCheckType(UINT t) {
  return t == BS_CHECKBOX || t == BS_AUTOCHECKBOX || t == BS_3STATE || t == BS_AUTO3STATE;
}
bool IsRadioType(UINT t) { return t == BS_RADIOBUTTON || t == BS_AUTORADIOBUTTON; }
bool HasCheckState(UINT t) { return IsCheckType(t) || IsRadioType(t); }
// Drawn as a push button: the push types, and check boxes and radios with BS_PUSHLIKE.
bool DrawnAsPush(DWORD style) {
  UINT t = TypeOf(style);
  if (t == BS_PUSHBUTTON || t == BS_DEFPUSHBUTTON || t == BS_USERBUTTON || t == BS_PUSHBOX) return true;
  return (style & BS_PUSHLIKE) && HasCheckState(t);
}

ButtonData* Data(HWND h) { return ctl::State<ButtonData>(h); }
DWORD StyleOf(HWND h) { return static_cast<DWORD>(GetWindowLongA(h, GWL_STYLE)); }

// ---- Painting ---------------------------------------------------------------------------------

std::string TextOf(HWND h) {
  int n = GetWindowTextLengthA(h);
  std::string s(static_cast<size_t>(n) + 1, '\0');
  n = GetWindowTextA(h, s.data(), n + 1);
  s.resize(static_cast<size_t>(n));
  return s;
}

// DrawText flags for the text of the button in rc with its BS_ alignment; horizontal and
// vertical defaults differ between push buttons (centred) and the others (left, centred).
UINT TextFormat(DWORD style, bool push) {
  UINT f = 0;
  switch (style & BS_CENTER) {
    case BS_LEFT: f |= DT_LEFT; break;
    case BS_RIGHT: f |= DT_RIGHT; break;
    case BS_CENTER: f |= DT_CENTER; break;
    default: f |= push ? DT_CENTER : DT_LEFT; break;
  }
  if (style & BS_MULTILINE) {
    f |= DT_WORDBREAK;
  } else {
    f |= DT_SINGLELINE;
    switch (style & BS_VCENTER) {
      case BS_TOP: f |= DT_TOP; break;
      case BS_BOTTOM: f |= DT_BOTTOM; break;
      default: f |= DT_VCENTER; break;
    }
  }
  return f;
}

// Places a multi-line text block vertically (DrawText centres only single lines).
RECT PlaceText(HDC hdc, const std::string& text, const RECT& area, UINT format, DWORD style) {
  if (format & DT_SINGLELINE) return area;
  RECT calc = area;
  DrawTextA(hdc, text.c_str(), static_cast<int>(text.size()), &calc, format | DT_CALCRECT);
  int h = calc.bottom - calc.top;
  RECT r = area;
  switch (style & BS_VCENTER) {
    case BS_TOP: break;
    case BS_BOTTOM: r.top = area.bottom - h; break;
    default: r.top = area.top + (area.bottom - area.top - h) / 2; break;
  }
  r.bottom = r.top + h;
  return r;
}

// The text's own rectangle inside area (for the focus rectangle around it).
RECT TextExtentRect(HDC hdc, const std::string& text, const RECT& area, UINT format) {
  RECT calc = area;
  DrawTextA(hdc, text.c_str(), static_cast<int>(text.size()), &calc, (format & ~DT_VCENTER & ~DT_BOTTOM) | DT_CALCRECT);
  int w = calc.right - calc.left, h = calc.bottom - calc.top;
  RECT r = area;
  if (format & DT_CENTER) r.left = area.left + (area.right - area.left - w) / 2;
  else if (format & DT_RIGHT) r.left = area.right - w;
  r.right = r.left + w;
  if (format & DT_SINGLELINE) {
    if (format & DT_VCENTER) r.top = area.top + (area.bottom - area.top - h) / 2;
    else if (format & DT_BOTTOM) r.top = area.bottom - h;
  }
  r.bottom = r.top + h;
  return r;
}

// The picture of a BS_BITMAP / BS_ICON button, placed by the alignment bits; false without one.
bool DrawImage(HDC hdc, const ButtonData* d, DWORD style, const RECT& area, bool disabled) {
  if (!d->image || !(style & (BS_BITMAP | BS_ICON))) return false;
  int w = 0, h = 0;
  if (d->imageType == IMAGE_ICON) {
    ICONINFO ii = {};
    if (!GetIconInfo(static_cast<HICON>(d->image), &ii)) return false;
    BITMAP bm = {};
    HBITMAP any = ii.hbmColor ? ii.hbmColor : ii.hbmMask;
    GetObjectA(any, sizeof(bm), &bm);
    w = bm.bmWidth;
    h = ii.hbmColor ? bm.bmHeight : bm.bmHeight / 2;
    if (ii.hbmColor) DeleteObject(ii.hbmColor);
    if (ii.hbmMask) DeleteObject(ii.hbmMask);
  } else {
    BITMAP bm = {};
    if (!GetObjectA(d->image, sizeof(bm), &bm)) return false;
    w = bm.bmWidth;
    h = bm.bmHeight;
  }
  int x, y;
  switch (style & BS_CENTER) {
    case BS_LEFT: x = area.left; break;
    case BS_RIGHT: x = area.right - w; break;
    default: x = area.left + (area.right - area.left - w) / 2; break;
  }
  switch (style & BS_VCENTER) {
    case BS_TOP: y = area.top; break;
    case BS_BOTTOM: y = area.bottom - h; break;
    default: y = area.top + (area.bottom - area.top - h) / 2; break;
  }
  if (d->imageType == IMAGE_ICON) {
    DrawIconEx(hdc, x, y, static_cast<HICON>(d->image), w, h, 0, nullptr, DI_NORMAL);
  } else {
    HDC mem = CreateCompatibleDC(hdc);
    HGDIOBJ old = SelectObject(mem, d->image);
    BitBlt(hdc, x, y, w, h, mem, 0, 0, SRCCOPY);
    SelectObject(mem, old);
    DeleteDC(mem);
  }
  (void)disabled;
  return true;
}

void DrawLabel(HDC hdc, const std::string& text, RECT* r, UINT format, bool disabled) {
  if (disabled) {
    ctl::DrawGrayText(hdc, text.c_str(), static_cast<int>(text.size()), r, format);
  } else {
    int mode = SetBkMode(hdc, TRANSPARENT);
    DrawTextA(hdc, text.c_str(), static_cast<int>(text.size()), r, format);
    SetBkMode(hdc, mode);
  }
}

void PaintPush(HWND h, HDC hdc, const ButtonData* d, DWORD style, const RECT& client) {
  HBRUSH br = ctl::ParentBrush(h, hdc, WM_CTLCOLORBTN);
  FillRect(hdc, &client, br);
  UINT type = TypeOf(style);
  bool disabled = (style & WS_DISABLED) != 0;
  bool isDefault = type == BS_DEFPUSHBUTTON;
  bool down = d->pushed || ((style & BS_PUSHLIKE) && d->check != BST_UNCHECKED);
  RECT r = client;
  if (isDefault) {
    FrameRect(hdc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
    ctl::Inflate(&r, -1, -1);
  }
  if (d->pushed && (isDefault || (style & BS_FLAT))) {
    // A pressed default button shows a single shadow line, as in the classic look.
    FillRect(hdc, &r, GetSysColorBrush(COLOR_3DFACE));
    FrameRect(hdc, &r, GetSysColorBrush(COLOR_3DSHADOW));
  } else {
    RECT f = r;
    UINT state = DFCS_BUTTONPUSH | (down ? DFCS_PUSHED : 0) | ((style & BS_FLAT) ? DFCS_FLAT : 0);
    DrawFrameControl(hdc, &f, DFC_BUTTON, state);
    if ((style & BS_PUSHLIKE) && d->check == BST_CHECKED && !d->pushed) {
      // A checked push-like button shows the checker of a pressed toggle.
      RECT in = r;
      ctl::Inflate(&in, -2, -2);
      FillRect(hdc, &in, GetSysColorBrush(COLOR_3DLIGHT));
    }
  }
  RECT content = r;
  ctl::Inflate(&content, -3, -3);
  if (down) ctl::Offset(&content, 1, 1);
  SetTextColor(hdc, GetSysColor(COLOR_BTNTEXT));
  if (!DrawImage(hdc, d, style, content, disabled)) {
    std::string text = TextOf(h);
    UINT fmt = TextFormat(style, true);
    RECT t = PlaceText(hdc, text, content, fmt, style);
    DrawLabel(hdc, text, &t, fmt, disabled);
  }
  if (d->focused) {
    RECT fr = r;
    ctl::Inflate(&fr, -3, -3);
    DrawFocusRect(hdc, &fr);
  }
}

void PaintCheck(HWND h, HDC hdc, const ButtonData* d, DWORD style, const RECT& client) {
  HBRUSH br = ctl::ParentBrush(h, hdc, WM_CTLCOLORSTATIC);
  FillRect(hdc, &client, br);
  UINT type = TypeOf(style);
  bool disabled = (style & WS_DISABLED) != 0;
  bool rightBox = (style & BS_LEFTTEXT) != 0;
  RECT box = client;
  if (rightBox) box.left = client.right - kBoxSize;
  box.right = box.left + kBoxSize;
  switch (style & BS_VCENTER) {
    case BS_TOP: box.top = client.top; break;
    case BS_BOTTOM: box.top = client.bottom - kBoxSize; break;
    default: box.top = client.top + (client.bottom - client.top - kBoxSize) / 2; break;
  }
  box.bottom = box.top + kBoxSize;
  UINT state = IsRadioType(type) ? DFCS_BUTTONRADIO : DFCS_BUTTONCHECK;
  if (d->check == BST_CHECKED) state |= DFCS_CHECKED;
  if (d->check == BST_INDETERMINATE) state |= DFCS_CHECKED | DFCS_BUTTON3STATE;
  if (d->pushed) state |= DFCS_PUSHED;
  if (disabled) state |= DFCS_INACTIVE;
  if (style & BS_FLAT) state |= DFCS_FLAT;
  DrawFrameControl(hdc, &box, DFC_BUTTON, state);
  RECT area = client;
  if (rightBox) area.right = box.left - kBoxGap;
  else area.left = box.right + kBoxGap;
  if (DrawImage(hdc, d, style, area, disabled)) return;
  std::string text = TextOf(h);
  UINT fmt = TextFormat(style, false);
  RECT t = PlaceText(hdc, text, area, fmt, style);
  DrawLabel(hdc, text, &t, fmt, disabled);
  if (d->focused && !text.empty()) {
    RECT fr = TextExtentRect(hdc, text, t, fmt);
    ctl::Inflate(&fr, 1, 1);
    if (fr.left < area.left - 1) fr.left = area.left - 1;
    if (fr.right > area.right + 1) fr.right = area.right + 1;
    DrawFocusRect(hdc, &fr);
  }
}

void PaintGroup(HWND h, HDC hdc, DWORD style, const RECT& client) {
  HBRUSH br = ctl::ParentBrush(h, hdc, WM_CTLCOLORSTATIC);
  bool disabled = (style & WS_DISABLED) != 0;
  std::string text = TextOf(h);
  int th = ctl::LineHeight(hdc);
  RECT frame = client;
  frame.top += th / 2;
  DrawEdge(hdc, &frame, (style & BS_FLAT) ? BDR_SUNKENOUTER : EDGE_ETCHED, BF_RECT | ((style & BS_FLAT) ? BF_FLAT | BF_MONO : 0));
  if (text.empty()) return;
  RECT area = client;
  area.left += 8;
  area.right -= 8;
  area.bottom = area.top + th;
  UINT fmt = DT_SINGLELINE | DT_TOP;
  switch (style & BS_CENTER) {
    case BS_RIGHT: fmt |= DT_RIGHT; break;
    case BS_CENTER: fmt |= DT_CENTER; break;
    default: fmt |= DT_LEFT; break;
  }
  RECT t = TextExtentRect(hdc, text, area, fmt);
  RECT back = t;
  ctl::Inflate(&back, 2, 0);
  FillRect(hdc, &back, br);
  DrawLabel(hdc, text, &t, fmt, disabled);
}

void SendDrawItem(HWND h, HDC hdc, const ButtonData* d, UINT action) {
  HBRUSH br = ctl::ParentBrush(h, hdc, WM_CTLCOLORBTN);
  (void)br;
  DRAWITEMSTRUCT dis = {};
  dis.CtlType = ODT_BUTTON;
  dis.CtlID = static_cast<UINT>(GetDlgCtrlID(h));
  dis.itemID = 0;
  dis.itemAction = action;
  dis.itemState = (d->pushed ? ODS_SELECTED : 0) | (d->focused ? ODS_FOCUS : 0) |
                  ((StyleOf(h) & WS_DISABLED) ? ODS_DISABLED : 0);
  dis.hwndItem = h;
  dis.hDC = hdc;
  GetClientRect(h, &dis.rcItem);
  dis.itemData = 0;
  HWND parent = GetParent(h);
  if (parent) SendMessageA(parent, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
}

void Paint(HWND h, HDC hdc, UINT action) {
  ButtonData* d = Data(h);
  if (!d) return;
  DWORD style = StyleOf(h);
  RECT client;
  GetClientRect(h, &client);
  HGDIOBJ oldFont = SelectObject(hdc, ctl::FontOrDefault(d->font));
  UINT type = TypeOf(style);
  if (type == BS_OWNERDRAW) SendDrawItem(h, hdc, d, action);
  else if (type == BS_GROUPBOX) PaintGroup(h, hdc, style, client);
  else if (DrawnAsPush(style)) PaintPush(h, hdc, d, style, client);
  else PaintCheck(h, hdc, d, style, client);
  SelectObject(hdc, oldFont);
}

// A state change shows at once for owner-drawn buttons (the owner learns which part changed);
// the others repaint with the next WM_PAINT.
void Redraw(HWND h, UINT action) {
  if (TypeOf(StyleOf(h)) == BS_OWNERDRAW) {
    if (!IsWindowVisible(h)) return;
    HDC hdc = GetDC(h);
    if (!hdc) return;
    Paint(h, hdc, action);
    ReleaseDC(h, hdc);
    return;
  }
  InvalidateRect(h, nullptr, FALSE);
}

// ---- State ------------------------------------------------------------------------------------

void SetPushed(HWND h, bool pushed) {
  ButtonData* d = Data(h);
  if (!d || d->pushed == pushed) return;
  d->pushed = pushed;
  if (TypeOf(StyleOf(h)) == BS_USERBUTTON) {
    if (!ctl::NotifyParent(h, pushed ? BN_HILITE : BN_UNHILITE)) return;
  }
  Redraw(h, ODA_SELECT);
}

void SetCheck(HWND h, UINT check) {
  ButtonData* d = Data(h);
  if (!d) return;
  DWORD style = StyleOf(h);
  UINT type = TypeOf(style);
  if (!HasCheckState(type)) return;
  UINT most = (type == BS_3STATE || type == BS_AUTO3STATE) ? BST_INDETERMINATE : BST_CHECKED;
  if (check > most) check = most;
  if (IsRadioType(type)) {
    // The checked radio button of a group is the one the Tab key stops at.
    DWORD ns = check ? (style | WS_TABSTOP) : (style & ~WS_TABSTOP);
    if (ns != style) SetWindowLongA(h, GWL_STYLE, static_cast<LONG>(ns));
  }
  if (d->check == check) return;
  d->check = check;
  Redraw(h, ODA_SELECT);
}

// Unchecks the other automatic radio buttons of h's group: the siblings from the nearest one
// at or before h with WS_GROUP up to the next one with WS_GROUP.
void UncheckGroup(HWND h) {
  HWND parent = GetParent(h);
  if (!parent || !(StyleOf(h) & WS_CHILD)) return;
  HWND first = h;
  while (!(StyleOf(first) & WS_GROUP)) {
    HWND prev = GetWindow(first, GW_HWNDPREV);
    if (!prev) break;
    first = prev;
  }
  for (HWND w = first; w; w = GetWindow(w, GW_HWNDNEXT)) {
    if (w != first && (StyleOf(w) & WS_GROUP)) break;
    if (w != h && TypeOf(StyleOf(w)) == BS_AUTORADIOBUTTON) SendMessageA(w, BM_SETCHECK, BST_UNCHECKED, 0);
  }
}

// A completed click: automatic buttons change their check, then the parent hears BN_CLICKED.
void Click(HWND h) {
  ButtonData* d = Data(h);
  if (!d) return;
  switch (TypeOf(StyleOf(h))) {
    case BS_AUTOCHECKBOX:
      SetCheck(h, d->check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
      break;
    case BS_AUTO3STATE:
      SetCheck(h, d->check == BST_UNCHECKED ? BST_CHECKED : d->check == BST_CHECKED ? BST_INDETERMINATE : BST_UNCHECKED);
      break;
    case BS_AUTORADIOBUTTON:
      SetCheck(h, BST_CHECKED);
      UncheckGroup(h);
      break;
    default:
      break;
  }
  if (IsWindow(h)) ctl::NotifyParent(h, BN_CLICKED);
}

// Ends a mouse or space-bar press; clicks when the button was still pressed at the end.
void EndPress(HWND h, bool click) {
  ButtonData* d = Data(h);
  if (!d) return;
  bool wasPushed = d->pushed;
  d->mouseDown = false;
  d->spaceDown = false;
  if (GetCapture() == h) ReleaseCapture();
  if (!IsWindow(h)) return;
  SetPushed(h, false);
  if (click && wasPushed && IsWindow(h)) Click(h);
}

LRESULT DlgCode(DWORD style) {
  switch (TypeOf(style)) {
    case BS_PUSHBUTTON:
    case BS_USERBUTTON:
    case BS_PUSHBOX:
      return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case BS_DEFPUSHBUTTON:
      return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
      return DLGC_BUTTON | DLGC_RADIOBUTTON;
    case BS_GROUPBOX:
      return DLGC_STATIC;
    default:
      return DLGC_BUTTON;
  }
}

bool NotifiesDoubleClick(DWORD style) {
  UINT t = TypeOf(style);
  return (style & BS_NOTIFY) || t == BS_RADIOBUTTON || t == BS_USERBUTTON || t == BS_OWNERDRAW;
}

LRESULT ButtonMessage(HWND h, ButtonData* d, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_NCCREATE:
      return DefWindowProcA(h, msg, wp, lp);
    case WM_NCDESTROY:
      return DefWindowProcA(h, msg, wp, lp);
    case WM_ERASEBKGND:
      return 1;  // WM_PAINT covers the client area
    case WM_PAINT:
    case WM_PRINTCLIENT: {
      ctl::PaintScope ps(h, msg == WM_PRINTCLIENT ? wp : wp);
      if (ps.dc()) Paint(h, ps.dc(), ODA_DRAWENTIRE);
      return 0;
    }
    case WM_NCHITTEST:
      if (TypeOf(StyleOf(h)) == BS_GROUPBOX) return HTTRANSPARENT;
      return DefWindowProcA(h, msg, wp, lp);
    case WM_GETDLGCODE:
      return DlgCode(StyleOf(h));
    case WM_SETFONT:
      d->font = reinterpret_cast<HFONT>(wp);
      if (LOWORD(lp)) InvalidateRect(h, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(d->font);
    case WM_SETTEXT: {
      LRESULT r = DefWindowProcA(h, msg, wp, lp);
      InvalidateRect(h, nullptr, TRUE);
      return r;
    }
    case WM_ENABLE:
      if (!wp && (d->mouseDown || d->spaceDown)) EndPress(h, false);
      if (IsWindow(h)) InvalidateRect(h, nullptr, TRUE);
      return 0;
    case WM_LBUTTONDBLCLK:
      if (NotifiesDoubleClick(StyleOf(h))) {
        ctl::NotifyParent(h, BN_DBLCLK);
        return 0;
      }
      [[fallthrough]];
    case WM_LBUTTONDOWN:
      if (TypeOf(StyleOf(h)) == BS_GROUPBOX) return 0;
      SetFocus(h);
      if (!IsWindow(h) || !(d = Data(h))) return 0;
      d->mouseDown = true;
      SetCapture(h);
      SetPushed(h, true);
      return 0;
    case WM_MOUSEMOVE:
      if (d->mouseDown && GetCapture() == h) {
        RECT rc;
        GetClientRect(h, &rc);
        SetPushed(h, ctl::PtIn(rc, ctl::PointOf(lp)));
      }
      return 0;
    case WM_LBUTTONUP:
      if (d->mouseDown) {
        RECT rc;
        GetClientRect(h, &rc);
        bool inside = ctl::PtIn(rc, ctl::PointOf(lp));
        if (!inside) SetPushed(h, false);
        EndPress(h, inside);
      }
      return 0;
    case WM_CAPTURECHANGED:
      if ((d->mouseDown || d->spaceDown) && reinterpret_cast<HWND>(lp) != h) {
        d->mouseDown = d->spaceDown = false;
        SetPushed(h, false);
      }
      return 0;
    case WM_KEYDOWN:
      if (wp == VK_SPACE && !(lp & (1L << 30)) && !d->mouseDown) {
        d->spaceDown = true;
        SetCapture(h);
        SetPushed(h, true);
      }
      return 0;
    case WM_KEYUP:
      if (wp == VK_SPACE && d->spaceDown) EndPress(h, true);
      return 0;
    case WM_SETFOCUS:
      d->focused = true;
      Redraw(h, ODA_FOCUS);
      if (StyleOf(h) & BS_NOTIFY) ctl::NotifyParent(h, BN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      d->focused = false;
      if (d->mouseDown || d->spaceDown) EndPress(h, false);
      if (!IsWindow(h)) return 0;
      Redraw(h, ODA_FOCUS);
      if (StyleOf(h) & BS_NOTIFY) ctl::NotifyParent(h, BN_KILLFOCUS);
      return 0;
    case BM_GETCHECK:
      return d->check;
    case BM_SETCHECK:
      SetCheck(h, static_cast<UINT>(wp));
      return 0;
    case BM_GETSTATE:
      return d->check | (d->pushed ? BST_PUSHED : 0) | (d->focused ? BST_FOCUS : 0);
    case BM_SETSTATE:
      SetPushed(h, wp != 0);
      return 0;
    case BM_SETSTYLE: {
      DWORD style = StyleOf(h);
      DWORD ns = (style & ~static_cast<DWORD>(BS_TYPEMASK)) | (static_cast<DWORD>(wp) & BS_TYPEMASK);
      if (ns != style) SetWindowLongA(h, GWL_STYLE, static_cast<LONG>(ns));
      if (lp) InvalidateRect(h, nullptr, TRUE);
      return 0;
    }
    case BM_CLICK: {
      // A click as the mouse makes it, so that a subclassing procedure sees the button go down
      // and up; a disabled button ignores it.
      if (!IsWindowEnabled(h)) return 0;
      RECT rc;
      GetClientRect(h, &rc);
      LPARAM at = MAKELPARAM(rc.right / 2, rc.bottom / 2);
      SendMessageA(h, WM_LBUTTONDOWN, MK_LBUTTON, at);
      if (IsWindow(h)) SendMessageA(h, WM_LBUTTONUP, 0, at);
      return 0;
    }
    case BM_GETIMAGE:
      if ((wp == IMAGE_ICON) != (d->imageType == IMAGE_ICON)) return 0;
      return reinterpret_cast<LRESULT>(d->image);
    case BM_SETIMAGE: {
      if (wp != IMAGE_BITMAP && wp != IMAGE_ICON) return 0;
      HANDLE old = d->imageType == wp ? d->image : nullptr;
      d->image = reinterpret_cast<HANDLE>(lp);
      d->imageType = static_cast<UINT>(wp);
      InvalidateRect(h, nullptr, TRUE);
      return reinterpret_cast<LRESULT>(old);
    }
    default:
      return DefWindowProcA(h, msg, wp, lp);
  }
}
constexpr WNDPROC ButtonProc = ctl::StateProc<ButtonData, ButtonMessage>;

}  // namespace

void RegisterButtonClass() {
  ctl::RegisterClass(WC_BUTTONA, ButtonProc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, IDC_ARROW, nullptr);
}
