// The tab control (WC_TABCONTROL): a row of tabs or buttons, each with a text, an image from
// the control's image list and a parameter; TCN_SELCHANGING (which the parent may refuse) and
// TCN_SELCHANGE when the user picks a tab by mouse or arrow keys; fixed sizes, padding, minimum
// widths, owner-drawn tabs (WM_DRAWITEM, ODT_TAB), and scroll arrows when a single row of tabs
// does not fit.
#include "platform/controls/ControlSupport.h"

#include <cstring>
#include <algorithm>
#include <string>
#include <vector>

namespace {

// Keeps a single row of tabs or buttons in a TabCtrl per window and serves it through TabMessage.
// No layout is stored: widths, overflow and rectangles are worked out from the tabs, font and
// style at each call, so a change needs only a new value and an Invalidate. Painting, hit testing
// and scrolling share ItemRect, ArrowRect and first, and so agree on where a tab is. The user's
// picks go through UserSelect, which asks the parent before and tells it after, while
// TCM_SETCURSEL changes the selection silently.
constexpr int kArrowWidth = 16;  // each of the two scroll arrows
constexpr int kButtonGap = 3;    // between buttons (TCS_BUTTONS)
// Applies while no minimum has been set and the style lacks TCS_FIXEDWIDTH.
constexpr int kDefaultMinWidth = 42;

// An image of -1 means none. The state holds TCIS_ bits, and the selected tab is not marked here
// but by TabCtrl's cur.
struct Tab {
  std::string text;
  int image = -1;
  LPARAM param = 0;
  DWORD state = 0;
};

// The members cur, focus, first and pressed are indices into tabs, with -1 for none in all but
// first. Inserting or deleting a tab moves the ones behind it, so code that changes the vector
// must correct cur and focus too.
struct TabCtrl : ctl::ControlState {
  HWND hwnd = nullptr;
  // A copy of the window style, taken in WM_NCCREATE and renewed by WM_STYLECHANGED.
  DWORD style = 0;
  // The TCS_EX_ bits set by TCM_SETEXTENDEDSTYLE, not the window's own extended style.
  DWORD exStyle = 0;
  std::vector<Tab> tabs;
  int cur = -1;
  int focus = -1;
  int first = 0;  // the first tab shown when they overflow
  HFONT font = nullptr;
  HIMAGELIST images = nullptr;
  HWND tooltips = nullptr;
  SIZE padding{6, 3};
  int fixedWidth = 0;  // TCM_SETITEMSIZE
  int fixedHeight = 0;
  // Negative means the default that MinWidth chooses. Zero is a real setting and removes the
  // minimum.
  int minWidth = -1;
  bool focused = false;
  int pressed = -1;  // tab under the button while it is down

  int Count() const { return static_cast<int>(tabs.size()); }
  bool Valid(int i) const { return i >= 0 && i < Count(); }
  bool Buttons() const { return (style & TCS_BUTTONS) != 0; }

  int TextHeight() const {
    ctl::ClientDC dc(hwnd, font);
    return dc.dc() ? ctl::LineHeight(dc.dc()) : 13;
  }
  int TextWidth(const std::string& s) const {
    ctl::ClientDC dc(hwnd, font);
    SIZE sz{0, 0};
    if (dc.dc() && !s.empty()) GetTextExtentPoint32A(dc.dc(), s.c_str(), static_cast<int>(s.size()), &sz);
    return sz.cx;
  }
  SIZE ImageSize() const {
    int cx = 0, cy = 0;
    if (images) ImageList_GetIconSize(images, &cx, &cy);
    return SIZE{cx, cy};
  }
  // The taller of text and image decides. With text 13 high, no images and a vertical padding of
  // 3, a tab is 13 + 6 + 1 = 20 high and a button 22.
  int TabHeight() const {
    if (fixedHeight > 0) return fixedHeight;
    int h = std::max<int>(TextHeight(), ImageSize().cy) + 2 * padding.cy;
    return h + (Buttons() ? 3 : 1);
  }
  int MinWidth() const {
    if (minWidth >= 0) return minWidth;
    return (style & TCS_FIXEDWIDTH) ? 0 : kDefaultMinWidth;
  }
  // The index must be valid. With the default padding of 6, a text 30 wide gives 42, and an image
  // 16 wide adds 22 for a total of 64, while a text 10 wide gives 22 and is raised to the minimum
  // of 42. A fixed width under TCS_FIXEDWIDTH is returned as it is, even below the minimum.
  int TabWidth(int i) const {
    if ((style & TCS_FIXEDWIDTH) && fixedWidth > 0) return fixedWidth;
    const Tab& t = tabs[i];
    int w = 2 * padding.cx + TextWidth(t.text);
    if (images && t.image >= 0) w += ImageSize().cx + padding.cx;
    if (fixedWidth > 0 && (style & TCS_OWNERDRAWFIXED)) w = fixedWidth;
    return std::max(w, MinWidth());
  }
  int Gap() const { return Buttons() ? kButtonGap : 0; }
  // The two pixels above the tabs, and those Start leaves to their left, are the room into which
  // DrawTab grows the selected tab.
  int RowTop() const { return Buttons() ? 0 : 2; }
  int RowBottom() const { return RowTop() + TabHeight(); }
  int Start() const { return Buttons() ? 0 : 2; }
  int ClientWidth() const {
    RECT rc;
    GetClientRect(hwnd, &rc);
    return rc.right;
  }
  // Measures all tabs as if none were scrolled away, so Overflow gives the same answer whatever
  // first is.
  int TotalWidth() const {
    int x = Start();
    for (int i = 0; i < Count(); ++i) x += TabWidth(i) + Gap();
    return x;
  }
  // Scroll arrows are shown when a single row overflows the control.
  bool Overflow() const { return !(style & TCS_MULTILINE) && Count() > 0 && TotalWidth() > ClientWidth(); }
  // The arrows sit side by side at the right end: in a client width of 200 they cover 168 to 184
  // and 184 to 200. They stand on the bottom of the row and are at most 32 high.
  RECT ArrowRect(int which) const {  // 0 left, 1 right
    int right = ClientWidth();
    int h = std::min(TabHeight(), 2 * kArrowWidth);
    int top = RowBottom() - h;
    int left = right - 2 * kArrowWidth + which * kArrowWidth;
    return RECT{left, std::max(0, top), left + kArrowWidth, RowBottom()};
  }
  // The furthest useful scroll, found by fitting tabs from the last one backwards. With five tabs
  // of 50 in a width of 200, the room is 200 - 32 - 2 = 166, three tabs fit, and the answer is 2.
  int MaxFirst() const {
    if (!Overflow()) return 0;
    int room = ClientWidth() - 2 * kArrowWidth - Start();
    int w = 0, i = Count();
    while (i > 0 && w + TabWidth(i - 1) + Gap() <= room) w += TabWidth(--i) + Gap();
    // If even the last tab is wider than the room, the loop stops at Count, and this still leaves
    // that tab to show.
    return std::min(i, Count() - 1);
  }
  // Tabs before first get rectangles left of the control. With tabs 50 wide and first at 2, tab 2
  // starts at 2 and tab 0 at -98. An index out of range leaves r untouched.
  bool ItemRect(int i, RECT* r) const {
    if (!Valid(i)) return false;
    int x = Start();
    for (int k = 0; k < i; ++k) x += TabWidth(k) + Gap();
    for (int k = 0; k < first && k < Count(); ++k) x -= TabWidth(k) + Gap();
    *r = RECT{x, RowTop(), x + TabWidth(i), RowBottom()};
    return true;
  }
  int HitTest(POINT p, UINT* flags) const {
    // The arrows lie over the tabs that run beneath them, so they are tested first and a point on
    // them never counts as a tab.
    if (Overflow()) {
      RECT a0 = ArrowRect(0), a1 = ArrowRect(1);
      if (ctl::PtIn(a0, p) || ctl::PtIn(a1, p)) {
        if (flags) *flags = TCHT_NOWHERE;
        return -1;
      }
    }
    for (int i = first; i < Count(); ++i) {
      RECT r;
      if (ItemRect(i, &r) && ctl::PtIn(r, p)) {
        if (flags) *flags = TCHT_ONITEM;
        return i;
      }
    }
    if (flags) *flags = TCHT_NOWHERE;
    return -1;
  }
  void Invalidate() { InvalidateRect(hwnd, nullptr, TRUE); }
  // The strip of tabs alone (with the two pixels the selected tab reaches into the body): focus
  // and selection change nothing below it, and the body must not be painted again over the
  // windows a property sheet lays on it (its pages sit below it in the z-order, unclipped).
  void InvalidateTabs() {
    RECT strip = {0, 0, ClientWidth(), RowBottom() + 2};
    InvalidateRect(hwnd, &strip, TRUE);
  }
  // Scrolls no further than needed. With five tabs of 50 in a width of 200 and first at 0, tab 3
  // ends at 202, beyond the room of 168, and one step brings it to 152. The loop ends at i itself,
  // so a tab wider than the room shows from its left edge.
  void EnsureVisible(int i) {
    if (!Valid(i) || !Overflow()) {
      first = std::min(first, MaxFirst());
      return;
    }
    if (i < first) {
      first = i;
    } else {
      int room = ClientWidth() - 2 * kArrowWidth;
      RECT r;
      while (first < i && ItemRect(i, &r) && r.right > room) ++first;
    }
    first = std::clamp(first, 0, MaxFirst());
  }

  LRESULT NotifyNM(UINT code) {
    NMHDR hdr = {};
    return ctl::NotifyParentNM(hwnd, &hdr, code);
  }
  // The user picks tab i: the parent may refuse the change by answering TCN_SELCHANGING.
  void UserSelect(int i) {
    // Being quiet about bad indices lets the arrow keys pass -1 or Count at the ends of the row
    // without checks of their own.
    if (!Valid(i) || i == cur) return;
    if (NotifyNM(TCN_SELCHANGING)) return;
    if (!IsWindow(hwnd)) return;
    cur = i;
    focus = i;
    EnsureVisible(i);
    InvalidateTabs();
    // Sent last, so a parent asking for TCM_GETCURSEL in its handler already gets the new tab.
    NotifyNM(TCN_SELCHANGE);
  }

  void Paint(HDC hdc);
  void DrawTab(HDC hdc, int i, const RECT& r);
};

// Works on a copy of the rectangle, because a selected tab is drawn larger than its place in the
// row. Frame and background come first, then either the parent's drawing or the image and text.
void TabCtrl::DrawTab(HDC hdc, int i, const RECT& r0) {
  const Tab& t = tabs[i];
  bool sel = i == cur || (t.state & TCIS_BUTTONPRESSED);
  RECT r = r0;
  if (Buttons()) {
    if (sel) {
      FillRect(hdc, &r, GetSysColorBrush(COLOR_3DHILIGHT));
      DrawEdge(hdc, &r, EDGE_SUNKEN, BF_RECT);
    } else if (!(style & TCS_FLATBUTTONS)) {
      DrawEdge(hdc, &r, EDGE_RAISED, BF_RECT);
    }
    if ((style & TCS_FLATBUTTONS) && (exStyle & TCS_EX_FLATSEPARATORS) && i + 1 < Count()) {
      RECT sep{r.right + 1, r.top + 2, r.right + 3, r.bottom - 2};
      DrawEdge(hdc, &sep, EDGE_ETCHED, BF_LEFT);
    }
  } else {
    // A selected tab at 2, 2 to 52, 22 is drawn from 0, 0 to 54, 23. The fill goes one row
    // further, so it covers rows 22 and 23, the top edge of the body's frame, and the tab opens
    // into the body.
    if (sel) ctl::Inflate(&r, 2, 2), r.bottom -= 1;
    RECT fill = r;
    fill.bottom += sel ? 1 : 0;
    FillRect(hdc, &fill, GetSysColorBrush(COLOR_3DFACE));
    HPEN light = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_3DHILIGHT));
    HPEN shadow = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_3DSHADOW));
    HPEN dark = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_3DDKSHADOW));
    HGDIOBJ old = SelectObject(hdc, light);
    MoveToEx(hdc, r.left, r.bottom, nullptr);
    LineTo(hdc, r.left, r.top + 2);
    LineTo(hdc, r.left + 2, r.top);
    LineTo(hdc, r.right - 2, r.top);
    SelectObject(hdc, shadow);
    MoveToEx(hdc, r.right - 2, r.top + 1, nullptr);
    LineTo(hdc, r.right - 2, r.bottom);
    SelectObject(hdc, dark);
    MoveToEx(hdc, r.right - 1, r.top + 2, nullptr);
    LineTo(hdc, r.right - 1, r.bottom);
    // The old pen goes back first, as a pen must not be deleted while it is selected.
    SelectObject(hdc, old);
    DeleteObject(light);
    DeleteObject(shadow);
    DeleteObject(dark);
  }
  // The parent draws only the content: the frame is finished by now, and the rectangle it gets
  // includes the growth of a selected tab.
  if (style & TCS_OWNERDRAWFIXED) {
    DRAWITEMSTRUCT dis = {};
    dis.CtlType = ODT_TAB;
    dis.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
    dis.itemID = static_cast<UINT>(i);
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = sel ? ODS_SELECTED : 0;
    dis.hwndItem = hwnd;
    dis.hDC = hdc;
    dis.rcItem = r;
    dis.itemData = static_cast<ULONG_PTR>(t.param);
    SendMessageA(GetParent(hwnd), WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
    return;
  }
  RECT content = r;
  ctl::Inflate(&content, -padding.cx, 0);
  SIZE isz = ImageSize();
  bool hasImage = images && t.image >= 0;
  int textW = TextWidth(t.text);
  int total = textW + (hasImage ? isz.cx + (t.text.empty() ? 0 : padding.cx) : 0);
  // Image and text are centred as one block. When they are wider than the tab the offset stays at
  // 0, so the start of the text remains visible and its end is cut.
  int x = content.left + std::max<int>(0, (content.right - content.left - total) / 2);
  if (hasImage) {
    ImageList_Draw(images, t.image, hdc, x, r.top + (r.bottom - r.top - isz.cy) / 2, ILD_TRANSPARENT);
    x += isz.cx + padding.cx;
  }
  RECT tr{x, r.top, content.right, r.bottom};
  bool enabled = IsWindowEnabled(hwnd) != FALSE;
  // A highlighted tab keeps its highlight colour even when the control is disabled.
  SetTextColor(hdc, GetSysColor(t.state & TCIS_HIGHLIGHTED ? COLOR_HIGHLIGHT : enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
  int mode = SetBkMode(hdc, TRANSPARENT);
  DrawTextA(hdc, t.text.c_str(), static_cast<int>(t.text.size()), &tr, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  SetBkMode(hdc, mode);
  if (focused && i == focus && !(style & TCS_FOCUSNEVER)) {
    RECT fr = r;
    ctl::Inflate(&fr, -3, -3);
    DrawFocusRect(hdc, &fr);
  }
}

void TabCtrl::Paint(HDC hdc) {
  RECT rc;
  GetClientRect(hwnd, &rc);
  HGDIOBJ oldFont = SelectObject(hdc, ctl::FontOrDefault(font));
  FillRect(hdc, &rc, GetSysColorBrush(COLOR_3DFACE));
  if (!Buttons()) {
    RECT frame{rc.left, RowBottom(), rc.right, rc.bottom};
    DrawEdge(hdc, &frame, EDGE_RAISED, BF_RECT | BF_SOFT);
  }
  // Clipping here cuts a partly visible tab at the left arrow instead of letting it run beneath
  // both.
  int right = Overflow() ? ArrowRect(0).left : rc.right;
  HRGN clip = CreateRectRgn(0, 0, right, rc.bottom);
  SelectClipRgn(hdc, clip);
  for (int i = first; i < Count(); ++i) {
    if (i == cur && !Buttons()) continue;  // drawn last, over its neighbours
    RECT r;
    ItemRect(i, &r);
    // The rectangles only move to the right, so no later tab can be visible either.
    if (r.left >= right) break;
    DrawTab(hdc, i, r);
  }
  RECT r;
  // A selected tab scrolled off to the left is left out. Otherwise its grown edge could reach into
  // the first visible tab.
  if (!Buttons() && Valid(cur) && cur >= first && ItemRect(cur, &r)) DrawTab(hdc, cur, r);
  // The clip must be lifted before the arrows are drawn, as they lie outside it. GDI holds its own
  // copy of the region, so deleting ours is fine.
  SelectClipRgn(hdc, nullptr);
  DeleteObject(clip);
  if (Overflow()) {
    RECT a0 = ArrowRect(0), a1 = ArrowRect(1);
    DrawFrameControl(hdc, &a0, DFC_SCROLL, DFCS_SCROLLLEFT | (first == 0 ? DFCS_INACTIVE : 0));
    DrawFrameControl(hdc, &a1, DFC_SCROLL, DFCS_SCROLLRIGHT | (first >= MaxFirst() ? DFCS_INACTIVE : 0));
  }
  SelectObject(hdc, oldFont);
}

// Writes only the fields named in the mask. A text too long for the buffer is cut and still
// terminated: "Settings" with cchTextMax 5 gives "Sett".
LRESULT CopyItem(const Tab& t, TCITEMA* it) {
  if (it->mask & TCIF_TEXT) {
    if (it->pszText && it->cchTextMax > 0) {
      size_t n = std::min(t.text.size(), static_cast<size_t>(it->cchTextMax - 1));
      memcpy(it->pszText, t.text.data(), n);
      it->pszText[n] = '\0';
    }
  }
  if (it->mask & TCIF_IMAGE) it->iImage = t.image;
  if (it->mask & TCIF_PARAM) it->lParam = t.param;
  if (it->mask & TCIF_STATE) it->dwState = t.state & it->dwStateMask;
  return TRUE;
}

// Used for new tabs and for changes, so fields outside the mask keep their value. A null text also
// keeps the old one, and of the state only the bits in dwStateMask change.
void ApplyItem(Tab& t, const TCITEMA* it) {
  if ((it->mask & TCIF_TEXT) && it->pszText) t.text = it->pszText;
  if (it->mask & TCIF_IMAGE) t.image = it->iImage;
  if (it->mask & TCIF_PARAM) t.param = it->lParam;
  if (it->mask & TCIF_STATE) t.state = (t.state & ~it->dwStateMask) | (it->dwState & it->dwStateMask);
}

LRESULT TabMessage(HWND hwnd, TabCtrl* tc, UINT msg, WPARAM wp, LPARAM lp) {
  // The window handle and style must be in place before other messages are handled, since all the
  // measuring depends on them.
  if (msg == WM_NCCREATE) {
    tc->hwnd = hwnd;
    tc->style = static_cast<DWORD>(reinterpret_cast<CREATESTRUCTA*>(lp)->style);
    return DefWindowProcA(hwnd, msg, wp, lp);
  }
  switch (msg) {
    case WM_NCDESTROY:
      return DefWindowProcA(hwnd, msg, wp, lp);
    case WM_STYLECHANGED:
      if (wp == static_cast<WPARAM>(GWL_STYLE)) tc->style = reinterpret_cast<STYLESTRUCT*>(lp)->styleNew;
      tc->Invalidate();
      return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFONT:
      tc->font = reinterpret_cast<HFONT>(wp);
      if (LOWORD(lp)) tc->Invalidate();
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(tc->font);
    case WM_SIZE:
      // A wider control may need less scrolling: five tabs of 50 allow first to be 2 at a width of
      // 200, but only 0 at 300, where all fit.
      tc->first = std::min(tc->first, tc->MaxFirst());
      tc->Invalidate();
      return 0;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT: {
      ctl::PaintScope ps(hwnd, wp);
      tc->Paint(ps.dc());
      return 0;
    }
    case WM_SETFOCUS:
      tc->focused = true;
      // The focus starts on the selected tab unless a tab already has it.
      if (tc->focus < 0) tc->focus = tc->cur;
      tc->InvalidateTabs();
      tc->NotifyNM(NM_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      tc->focused = false;
      tc->InvalidateTabs();
      tc->NotifyNM(NM_KILLFOCUS);
      return 0;
    case WM_LBUTTONDOWN:
    // The second of two quick presses comes as a double click, and treating it as a press makes
    // fast clicks on an arrow scroll each time.
    case WM_LBUTTONDBLCLK: {
      POINT p = ctl::PointOf(lp);
      if (tc->Overflow()) {
        RECT a0 = tc->ArrowRect(0), a1 = tc->ArrowRect(1);
        int step = ctl::PtIn(a0, p) ? -1 : ctl::PtIn(a1, p) ? 1 : 0;
        if (step) {
          tc->first = std::clamp(tc->first + step, 0, tc->MaxFirst());
          tc->Invalidate();
          return 0;
        }
      }
      int i = tc->HitTest(p, nullptr);
      if (i < 0) return 0;
      // Tabs take the focus unless TCS_FOCUSNEVER forbids it, whereas buttons take it only with
      // TCS_FOCUSONBUTTONDOWN.
      bool takeFocus = tc->Buttons() ? (tc->style & TCS_FOCUSONBUTTONDOWN) != 0 : !(tc->style & TCS_FOCUSNEVER);
      if (takeFocus && GetFocus() != hwnd) SetFocus(hwnd);
      // SetFocus runs other windows' handlers before it returns, and one of them may have
      // destroyed this control.
      if (!IsWindow(hwnd)) return 0;
      // Noted before UserSelect, whose notifications run the parent's code. The state is not
      // touched again after that call.
      tc->pressed = i;
      tc->UserSelect(i);
      return 0;
    }
    case WM_LBUTTONUP:
      // NM_CLICK is sent only if the press was on a tab, so releasing after a click on an arrow
      // stays silent.
      if (tc->pressed >= 0) {
        tc->pressed = -1;
        tc->NotifyNM(NM_CLICK);
      }
      return 0;
    case WM_NCHITTEST: {
      // Only the tabs and the scroll arrows take the pointer; the display area belongs to what
      // lies over it beneath the strip in the z-order, as a property sheet's page.
      POINT p = ctl::PointOf(lp);
      // WM_NCHITTEST carries screen coordinates, unlike the other mouse messages handled here.
      ScreenToClient(hwnd, &p);
      if (tc->HitTest(p, nullptr) >= 0) return HTCLIENT;
      // HitTest answers -1 on the arrows too, so they need a test of their own to remain
      // clickable.
      if (tc->Overflow() && (ctl::PtIn(tc->ArrowRect(0), p) || ctl::PtIn(tc->ArrowRect(1), p))) return HTCLIENT;
      return HTTRANSPARENT;
    }
    case WM_RBUTTONUP: tc->NotifyNM(NM_RCLICK); return 0;
    case WM_MOUSEMOVE:
      if (tc->tooltips && IsWindow(tc->tooltips)) {
        MSG m{hwnd, msg, wp, lp, static_cast<DWORD>(GetMessageTime()), {}};
        SendMessageA(tc->tooltips, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&m));
      }
      return 0;
    case WM_KEYDOWN: {
      NMTCKEYDOWN kd = {};
      kd.wVKey = static_cast<WORD>(wp);
      kd.flags = static_cast<UINT>(HIWORD(lp));
      // The parent hears of the key before the selection moves, and may destroy the control in
      // answer.
      ctl::NotifyParentNM(hwnd, &kd.hdr, TCN_KEYDOWN);
      if (!IsWindow(hwnd)) return 0;
      // With nothing selected, Left asks for -1 and does nothing, while Right selects tab 0.
      int from = tc->Valid(tc->cur) ? tc->cur : 0;
      switch (wp) {
        case VK_LEFT: tc->UserSelect(from - 1); break;
        case VK_RIGHT: tc->UserSelect(tc->Valid(tc->cur) ? from + 1 : 0); break;
        case VK_HOME: tc->UserSelect(0); break;
        case VK_END: tc->UserSelect(tc->Count() - 1); break;
        default: break;
      }
      return 0;
    }

    case TCM_GETITEMCOUNT: return tc->Count();
    case TCM_INSERTITEMA: {
      auto* it = reinterpret_cast<const TCITEMA*>(lp);
      int i = static_cast<int>(wp);
      if (!it || i < 0) return -1;
      // An index beyond the end appends, so callers can pass a very large one, while a negative
      // one was refused above.
      i = std::min(i, tc->Count());
      Tab t;
      ApplyItem(t, it);
      tc->tabs.insert(tc->tabs.begin() + i, std::move(t));
      // Keeps the same tab selected when one is put in at or before its place: with cur at 1, an
      // insertion at 0 makes it 2.
      if (tc->cur >= i) ++tc->cur;
      if (tc->focus >= i) ++tc->focus;
      if (tc->Count() == 1) tc->cur = tc->focus = 0;  // the first tab comes selected
      tc->Invalidate();
      return i;
    }
    case TCM_GETITEMA: {
      int i = static_cast<int>(wp);
      auto* it = reinterpret_cast<TCITEMA*>(lp);
      if (!tc->Valid(i) || !it) return FALSE;
      return CopyItem(tc->tabs[i], it);
    }
    case TCM_SETITEMA: {
      int i = static_cast<int>(wp);
      auto* it = reinterpret_cast<const TCITEMA*>(lp);
      if (!tc->Valid(i) || !it) return FALSE;
      ApplyItem(tc->tabs[i], it);
      tc->Invalidate();
      return TRUE;
    }
    case TCM_DELETEITEM: {
      int i = static_cast<int>(wp);
      if (!tc->Valid(i)) return FALSE;
      tc->tabs.erase(tc->tabs.begin() + i);
      // The selected tab gone, none is selected until the program or the user picks one.
      if (tc->cur == i) tc->cur = -1;
      else if (tc->cur > i) --tc->cur;
      if (tc->focus == i) tc->focus = -1;
      else if (tc->focus > i) --tc->focus;
      // Fewer tabs may need less scrolling or none, so first must come back into range.
      tc->first = std::clamp(tc->first, 0, tc->MaxFirst());
      tc->Invalidate();
      return TRUE;
    }
    case TCM_DELETEALLITEMS:
      tc->tabs.clear();
      tc->cur = tc->focus = -1;
      tc->first = 0;
      tc->Invalidate();
      return TRUE;
    case TCM_GETCURSEL: return tc->cur;
    // Sends no notification, unlike UserSelect. The answer is the old index, and -1 can mean that
    // nothing was selected or that the index was out of range.
    case TCM_SETCURSEL: {
      int i = static_cast<int>(wp);
      if (!tc->Valid(i)) return -1;
      int old = tc->cur;
      tc->cur = tc->focus = i;
      tc->EnsureVisible(i);
      tc->InvalidateTabs();
      return old;
    }
    case TCM_GETCURFOCUS: return tc->focus;
    case TCM_SETCURFOCUS: {
      int i = static_cast<int>(wp);
      if (!tc->Valid(i)) return 0;
      // For buttons only the focus moves. For tabs focus and selection go together, so the parent
      // is asked and told as if the user had picked one.
      if (tc->Buttons()) {
        tc->focus = i;
        tc->Invalidate();
      } else {
        tc->UserSelect(i);
      }
      return 0;
    }
    case TCM_GETITEMRECT: {
      RECT* r = reinterpret_cast<RECT*>(lp);
      if (!r) return FALSE;
      return tc->ItemRect(static_cast<int>(wp), r);
    }
    case TCM_HITTEST: {
      auto* ht = reinterpret_cast<TCHITTESTINFO*>(lp);
      if (!ht) return -1;
      return tc->HitTest(ht->pt, &ht->flags);
    }
    // Converts between the window's rectangle and the display area beneath the tabs; a nonzero wp
    // goes from display area to window. With tabs 20 high the row ends at 22, so 0, 0, 200, 150
    // becomes 4, 24, 196, 146, and the other direction restores it exactly.
    case TCM_ADJUSTRECT: {
      RECT* r = reinterpret_cast<RECT*>(lp);
      if (!r) return 0;
      int top = tc->RowBottom() + (tc->Buttons() ? 3 : 2);
      int side = tc->Buttons() ? 0 : 4;
      if (wp) {
        r->left -= side;
        r->right += side;
        r->top -= top;
        r->bottom += side;
      } else {
        r->left += side;
        r->right -= side;
        r->top += top;
        r->bottom -= side;
      }
      return 0;
    }
    case TCM_SETITEMSIZE: {
      RECT r{0, 0, 0, 0};
      // The old size is that of the first tab as now laid out, or 0 without tabs. It must be
      // measured before the new values are stored.
      if (tc->Count()) tc->ItemRect(0, &r);
      LRESULT old = MAKELONG(r.right - r.left, r.bottom - r.top);
      tc->fixedWidth = static_cast<short>(LOWORD(lp));
      tc->fixedHeight = static_cast<short>(HIWORD(lp));
      tc->Invalidate();
      return old;
    }
    case TCM_SETPADDING:
      tc->padding = SIZE{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
      tc->Invalidate();
      return 0;
    case TCM_SETMINTABWIDTH: {
      // Answers the minimum in effect, so the first call gives the default and not the internal
      // -1.
      LRESULT old = tc->MinWidth();
      tc->minWidth = static_cast<int>(lp) < 0 ? -1 : static_cast<int>(lp);
      tc->Invalidate();
      return old;
    }
    case TCM_GETROWCOUNT: return 1;
    case TCM_GETIMAGELIST: return reinterpret_cast<LRESULT>(tc->images);
    case TCM_SETIMAGELIST: {
      HIMAGELIST old = tc->images;
      tc->images = reinterpret_cast<HIMAGELIST>(lp);
      tc->Invalidate();
      // The list that was replaced goes back to the caller, and no image list is destroyed here.
      return reinterpret_cast<LRESULT>(old);
    }
    case TCM_REMOVEIMAGE: {
      int img = static_cast<int>(wp);
      if (tc->images) ImageList_Remove(tc->images, img);
      for (Tab& t : tc->tabs) {
        // Removing an image moves the later ones down by one, and the tabs must follow. With image
        // 2 removed, a tab showing 2 loses its image and one showing 5 now uses 4.
        if (t.image == img) t.image = -1;
        else if (t.image > img) --t.image;
      }
      tc->Invalidate();
      return 0;
    }
    case TCM_GETTOOLTIPS: return reinterpret_cast<LRESULT>(tc->tooltips);
    case TCM_SETTOOLTIPS: tc->tooltips = reinterpret_cast<HWND>(wp); return 0;
    case TCM_GETEXTENDEDSTYLE: return tc->exStyle;
    case TCM_SETEXTENDEDSTYLE: {
      DWORD old = tc->exStyle;
      // A mask of 0 means all bits, so lp then replaces the whole style. Otherwise bits outside
      // the mask stay as they were.
      DWORD mask = wp ? static_cast<DWORD>(wp) : 0xFFFFFFFFu;
      tc->exStyle = (old & ~mask) | (static_cast<DWORD>(lp) & mask);
      tc->Invalidate();
      return old;
    }
    case TCM_HIGHLIGHTITEM: {
      int i = static_cast<int>(wp);
      if (!tc->Valid(i)) return FALSE;
      if (LOWORD(lp)) tc->tabs[i].state |= TCIS_HIGHLIGHTED;
      else tc->tabs[i].state &= ~TCIS_HIGHLIGHTED;
      tc->Invalidate();
      return TRUE;
    }
    case TCM_DESELECTALL:
      // A nonzero wp spares the selected tab, and the others lose their pressed state.
      for (int i = 0; i < tc->Count(); ++i)
        if (!(wp && i == tc->cur)) tc->tabs[i].state &= ~TCIS_BUTTONPRESSED;
      tc->Invalidate();
      return 0;
    case TCM_SETITEMEXTRA: return tc->Count() == 0;
    default: break;
  }
  return DefWindowProcA(hwnd, msg, wp, lp);
}
constexpr WNDPROC TabProc = ctl::StateProc<TabCtrl, TabMessage>;

}  // namespace

void RegisterTabCtrlClass() {
  ctl::RegisterClass(WC_TABCONTROLA, TabProc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW | CS_PARENTDC, IDC_ARROW, nullptr);
}
