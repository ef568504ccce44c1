// DefWindowProc: Win32's default handling of the messages the program leaves to it, and the
// non-client area it manages (frame sizes, hit testing, drawing the frame, caption and edges,
// the move and size loops).
#include <algorithm>
#include <cstring>

#include "platform/gdi/text.h"
#include "platform/user/menu.h"
#include "platform/user/userinternal.h"
#include "platform/user/userstate.h"
#include "platform/win32/codepage.h"
#include "platform/win32/kernel.h"

namespace user {

// Turns a window's style bits into frame sizes and a caption layout, and bases painting, hit
// testing and the client rectangle on those same functions, so that what is drawn and what is hit
// agree. DefWindowProcA is the entry: it picks the helper for each message and turns presses on
// the frame into WM_SYSCOMMAND, which then runs the move, size, menu and scroll actions. Window
// state is copied out under the user lock, and the lock is released before any message is sent,
// because a handler may change or destroy the window. Code that continues after a message
// therefore works from copies or checks the handle again.
bool HasDlgFrame(DWORD st, DWORD ex) {
  return (ex & WS_EX_DLGMODALFRAME) || ((st & WS_DLGFRAME) && !(st & WS_THICKFRAME));
}
// WS_THICKFRAME together with WS_DLGFRAME alone does not count; with both bits of WS_CAPTION, or
// with neither, it does.
bool HasThickFrame(DWORD st) {
  return (st & WS_THICKFRAME) && (st & (WS_DLGFRAME | WS_BORDER)) != WS_DLGFRAME;
}
// A window that is neither child nor popup gets a thin border even without WS_BORDER.
bool HasThinFrame(DWORD st) { return (st & WS_BORDER) || !(st & (WS_CHILD | WS_POPUP)); }

namespace {

// The first match wins, so a window has one kind of frame. The order of tests must match the one
// in NcPaintInto, or the painted frame and the reserved space differ.
void FrameSize(DWORD st, DWORD ex, int* fx, int* fy) {
  if (HasThickFrame(st)) {
    *fx = GetSystemMetrics(SM_CXFRAME);
    *fy = GetSystemMetrics(SM_CYFRAME);
  } else if (HasDlgFrame(st, ex)) {
    *fx = GetSystemMetrics(SM_CXDLGFRAME);
    *fy = GetSystemMetrics(SM_CYDLGFRAME);
  } else if (HasThinFrame(st)) {
    *fx = GetSystemMetrics(SM_CXBORDER);
    *fy = GetSystemMetrics(SM_CYBORDER);
  } else {
    *fx = *fy = 0;
  }
}

int CaptionHeight(DWORD st, DWORD ex) {
  // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME. Both must be set; a test for non-zero would
  // give every bordered window a caption.
  if ((st & WS_CAPTION) != WS_CAPTION) return 0;
  return GetSystemMetrics((ex & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION);
}

}  // namespace

// Adds up the space between the window's edge and its client area on each side. With a frame of 4,
// a caption of 19 and a menu bar of 19, say, the top inset is 42 while the bottom one is 4.
RECT NcInsets(DWORD st, DWORD ex, bool menu, bool scrollBars) {
  RECT r = {0, 0, 0, 0};
  if (st & WS_MINIMIZE) return r;
  int fx, fy;
  FrameSize(st, ex, &fx, &fy);
  r.left = r.right = fx;
  r.top = r.bottom = fy;
  r.top += CaptionHeight(st, ex);
  if (menu) r.top += GetSystemMetrics(SM_CYMENU);
  if (ex & WS_EX_CLIENTEDGE) {
    int e = GetSystemMetrics(SM_CXEDGE);
    r.left += e;
    r.right += e;
    r.top += GetSystemMetrics(SM_CYEDGE);
    r.bottom += GetSystemMetrics(SM_CYEDGE);
  }
  if (ex & WS_EX_STATICEDGE) {
    r.left += 1;
    r.right += 1;
    r.top += 1;
    r.bottom += 1;
  }
  if (scrollBars) {
    if (st & WS_VSCROLL) {
      if (ex & WS_EX_LEFTSCROLLBAR) r.left += GetSystemMetrics(SM_CXVSCROLL);
      else r.right += GetSystemMetrics(SM_CXVSCROLL);
    }
    if (st & WS_HSCROLL) r.bottom += GetSystemMetrics(SM_CYHSCROLL);
  }
  return r;
}

RECT ClientFromWindow(DWORD st, DWORD ex, const RECT& win) {
  // A minimised window has no client area, so the result is an empty rectangle at its corner.
  if (st & WS_MINIMIZE) return RECT{win.left, win.top, win.left, win.top};
  // The menu is left out because its real height depends on the window and not on the styles;
  // WM_NCCALCSIZE adds it afterwards.
  RECT in = NcInsets(st, ex, false, true);
  RECT c = {win.left + in.left, win.top + in.top, win.right - in.right, win.bottom - in.bottom};
  // A window smaller than its own frame must not get an inverted rectangle: 5 wide with insets of
  // 4 gives left 4 and right 1, and right is raised to 4.
  if (c.right < c.left) c.right = c.left;
  if (c.bottom < c.top) c.bottom = c.top;
  return c;
}

namespace {

// The caption's buttons, in window coordinates; empty when absent.
struct CaptionLayout {
  RECT caption = {0, 0, 0, 0};
  RECT close = {0, 0, 0, 0};
  RECT max = {0, 0, 0, 0};
  RECT min = {0, 0, 0, 0};
  RECT sysIcon = {0, 0, 0, 0};
};

CaptionLayout LayoutCaption(DWORD st, DWORD ex, int ww, int wh) {
  CaptionLayout l;
  int ch = CaptionHeight(st, ex);
  if (!ch) return l;
  int fx, fy;
  FrameSize(st, ex, &fx, &fy);
  // One row less than the caption's height. PaintCaption fills the row left over with the face
  // colour.
  l.caption = RECT{fx, fy, ww - fx, fy + ch - 1};
  // Without a window menu there are no buttons and no icon, and their empty rectangles tell the
  // painting and hit testing so.
  if (!(st & WS_SYSMENU)) return l;
  bool tool = (ex & WS_EX_TOOLWINDOW) != 0;
  int bw = GetSystemMetrics(tool ? SM_CXSMSIZE : SM_CXSIZE) - 2;
  int bh = GetSystemMetrics(tool ? SM_CYSMSIZE : SM_CYSIZE) - 4;
  int top = l.caption.top + (ch - 1 - bh) / 2;
  int right = l.caption.right - 2;
  l.close = RECT{right - bw, top, right, top + bh};
  // Buttons are placed from right to left, with a gap of 2 after the close button. For a window
  // 200 wide, a frame of 4 and buttons of 16: close is 178 to 194, maximise 160 to 176, minimise
  // 144 to 160.
  right = l.close.left - 2;
  // Either style bit brings both buttons; PaintCaption draws the one without its bit as inactive.
  if (!tool && (st & (WS_MAXIMIZEBOX | WS_MINIMIZEBOX))) {
    l.max = RECT{right - bw, top, right, top + bh};
    l.min = RECT{l.max.left - bw, top, l.max.left, top + bh};
  }
  if (!tool) {
    int is = GetSystemMetrics(SM_CXSMICON);
    l.sysIcon = RECT{l.caption.left + 2, l.caption.top + (ch - 1 - is) / 2, l.caption.left + 2 + is,
                     l.caption.top + (ch - 1 - is) / 2 + is};
  }
  return l;
}

// A minimised window kept by the window system (no window manager to iconify it) is a small
// caption: a raised edge around the caption colour, the icon, the title, and the restore,
// maximise and close buttons.
CaptionLayout LayoutMinimized(DWORD st, int ww, int wh) {
  CaptionLayout l;
  int e = GetSystemMetrics(SM_CXEDGE);
  l.caption = RECT{e, e, ww - e, wh - e - 1};  // the line below it is the face colour, as above a menu bar
  int ch = l.caption.bottom - l.caption.top;
  // Buttons follow the height of the bar instead of the system metric, with a floor of 4 so that a
  // very low window still gives valid rectangles.
  int bh = std::max(4, ch - 4), bw = bh + 2;
  int top = l.caption.top + (ch - bh) / 2;
  int right = l.caption.right - 2;
  if (st & WS_SYSMENU) {
    l.close = RECT{right - bw, top, right, top + bh};
    right = l.close.left - 2;
    if (st & (WS_MAXIMIZEBOX | WS_MINIMIZEBOX)) {
      l.max = RECT{right - bw, top, right, top + bh};
      l.min = RECT{l.max.left - bw, top, l.max.left, top + bh};
    }
    // The icon is limited to the height of the bar.
    int is = std::min(GetSystemMetrics(SM_CXSMICON), ch);
    l.sysIcon = RECT{l.caption.left + 1, l.caption.top + (ch - is) / 2, l.caption.left + 1 + is,
                     l.caption.top + (ch - is) / 2 + is};
  }
  return l;
}

// Windows with a window menu show an icon at the caption's left, the program's default one when
// they set none; dialog frames and tool windows show none.
bool ShowsIcon(DWORD st, DWORD ex, HICON icon) {
  if (!(st & WS_SYSMENU) || (ex & WS_EX_TOOLWINDOW)) return false;
  // An icon the window has set is shown even with a dialog frame; only the default one is held
  // back there.
  return icon || !HasDlgFrame(st, ex);
}

// The default program icon: a small window with a blue title bar.
void DrawDefaultIcon(HDC hdc, const RECT& r) {
  int w = r.right - r.left, h = r.bottom - r.top;
  // The frame and inside rectangles together take 6 rows off the height, so anything smaller would
  // turn inside out.
  if (w < 6 || h < 6) return;
  RECT frame = {r.left + 1, r.top + 2, r.right - 1, r.bottom - 2};
  FillRect(hdc, &frame, GetSysColorBrush(COLOR_WINDOWFRAME));
  RECT inside = {frame.left + 1, frame.top + 1, frame.right - 1, frame.bottom - 1};
  FillRect(hdc, &inside, GetSysColorBrush(COLOR_WINDOW));
  // A fifth of the height, at least 2 rows: 16 high gives 3.
  RECT bar = {inside.left, inside.top, inside.right, inside.top + std::max(2, h / 5)};
  FillRect(hdc, &bar, GetSysColorBrush(COLOR_ACTIVECAPTION));
}

void DrawIconOrDefault(HDC hdc, const RECT& r, HICON icon) {
  if (icon) DrawIconEx(hdc, r.left, r.top, icon, r.right - r.left, r.bottom - r.top, 0, nullptr, DI_NORMAL);
  else DrawDefaultIcon(hdc, r);
}

// Both fonts are made once, under call_once so that two threads cannot create them twice, and are
// shared afterwards. Callers must not delete them.
HFONT CaptionFont(bool small) {
  static HFONT big = nullptr, sm = nullptr;
  static std::once_flag once;
  std::call_once(once, [] {
    NONCLIENTMETRICSA ncm = {};
    ncm.cbSize = sizeof(ncm);
    SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0);
    big = CreateFontIndirectA(&ncm.lfCaptionFont);
    sm = CreateFontIndirectA(&ncm.lfSmCaptionFont);
  });
  return small ? sm : big;
}

// A copy of what painting and hit testing need, so that neither holds the user lock while it
// works.
struct NcSnapshot {
  DWORD style = 0, ex = 0;
  int ww = 0, wh = 0;
  RECT client = {0, 0, 0, 0};  // window coordinates
  bool active = false;
  std::string text;
  HICON icon = nullptr;
};

bool Snapshot(HWND hwnd, NcSnapshot* s) {
  UserLock lk(S().lock);
  Wnd* w = Lookup(hwnd);
  if (!w) return false;
  s->style = w->style;
  s->ex = w->exStyle;
  s->ww = w->rcWindow.right - w->rcWindow.left;
  s->wh = w->rcWindow.bottom - w->rcWindow.top;
  // Both rectangles are in the same space, so subtracting the window's corner gives window
  // coordinates.
  s->client = Offset(w->rcClient, -w->rcWindow.left, -w->rcWindow.top);
  s->active = w->ncActive;
  s->text = w->text;
  // The caption wants the small icon; the big one is the fallback and gets scaled when drawn.
  s->icon = w->iconSmall ? w->iconSmall : w->iconBig;
  return true;
}

// Draws n nested one-pixel frames and leaves `r` shrunk by n on every side, so the caller
// continues from the inner edge. With n at zero or less nothing happens.
void FillFrame(HDC hdc, RECT* r, int n, HBRUSH br) {
  for (int i = 0; i < n; ++i) {
    FrameRect(hdc, r, br);
    r->left++;
    r->top++;
    r->right--;
    r->bottom--;
  }
}

// The caption bar: its gradient, icon, title and buttons, into `capRect` (window coordinates).
void PaintCaption(HDC hdc, const NcSnapshot& s, const CaptionLayout& l, const RECT& capRect) {
  RECT cap = capRect;
  TRIVERTEX v[2];
  COLORREF c1 = GetSysColor(s.active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
  COLORREF c2 = GetSysColor(s.active ? COLOR_GRADIENTACTIVECAPTION : COLOR_GRADIENTINACTIVECAPTION);
  // Vertex colours have 16 bits per channel, so each 8-bit value moves to the high byte: 0x80
  // becomes 0x8000.
  v[0] = TRIVERTEX{cap.left, cap.top, static_cast<COLOR16>(GetRValue(c1) << 8), static_cast<COLOR16>(GetGValue(c1) << 8),
                   static_cast<COLOR16>(GetBValue(c1) << 8), 0};
  v[1] = TRIVERTEX{cap.right, cap.bottom, static_cast<COLOR16>(GetRValue(c2) << 8),
                   static_cast<COLOR16>(GetGValue(c2) << 8), static_cast<COLOR16>(GetBValue(c2) << 8), 0};
  // The indices of the upper-left and lower-right vertices in `v`.
  GRADIENT_RECT gr = {0, 1};
  GradientFill(hdc, v, 2, &gr, 1, GRADIENT_FILL_RECT_H);
  RECT line = {cap.left, cap.bottom, cap.right, cap.bottom + 1};
  FillRect(hdc, &line, GetSysColorBrush(COLOR_3DFACE));
  RECT textRect = cap;
  textRect.left += 2;
  if (!RectEmpty(l.sysIcon) && ShowsIcon(s.style, s.ex, s.icon)) {
    DrawIconOrDefault(hdc, l.sysIcon, s.icon);
    textRect.left = l.sysIcon.right + 2;
  }
  // The title stops 2 pixels before the leftmost button, or before the bar's end when there is
  // none: with the minimise button at 144, the text ends at 142.
  textRect.right = !RectEmpty(l.min) ? l.min.left - 2 : !RectEmpty(l.close) ? l.close.left - 2 : cap.right - 2;
  if (!s.text.empty()) {
    HGDIOBJ oldFont = SelectObject(hdc, CaptionFont((s.ex & WS_EX_TOOLWINDOW) != 0));
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, GetSysColor(s.active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    DrawTextA(hdc, s.text.c_str(), static_cast<int>(s.text.size()), &textRect,
              DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_END_ELLIPSIS | DT_NOPREFIX);
    // The shared font must not stay selected in a DC that belongs to someone else.
    SelectObject(hdc, oldFont);
  }
  if (!RectEmpty(l.close)) {
    RECT b = l.close;
    DrawFrameControl(hdc, &b, DFC_CAPTION, DFCS_CAPTIONCLOSE);
  }
  // The minimise button is drawn here too, because both layouts set the two rectangles together or
  // not at all.
  if (!RectEmpty(l.max)) {
    RECT b = l.max;
    DrawFrameControl(hdc, &b, DFC_CAPTION,
                     ((s.style & WS_MAXIMIZE) ? DFCS_CAPTIONRESTORE : DFCS_CAPTIONMAX) |
                         ((s.style & WS_MAXIMIZEBOX) ? 0 : DFCS_INACTIVE));
    b = l.min;
    DrawFrameControl(hdc, &b, DFC_CAPTION,
                     ((s.style & WS_MINIMIZE) ? DFCS_CAPTIONRESTORE : DFCS_CAPTIONMIN) |
                         ((s.style & WS_MINIMIZEBOX) ? 0 : DFCS_INACTIVE));
  }
}

}  // namespace

// Paints from the outside in. `r` is the part still uncovered, and each step shrinks it, so the
// order of the steps decides where the next one lands.
void NcPaintInto(HWND hwnd, HDC hdc) {
  NcSnapshot s;
  if (!Snapshot(hwnd, &s)) return;
  if (s.style & WS_MINIMIZE) {
    RECT r = {0, 0, s.ww, s.wh};
    FillRect(hdc, &r, GetSysColorBrush(COLOR_3DFACE));
    DrawEdge(hdc, &r, EDGE_RAISED, BF_RECT);
    CaptionLayout l = LayoutMinimized(s.style, s.ww, s.wh);
    PaintCaption(hdc, s, l, l.caption);
    return;
  }
  int save = SaveDC(hdc);
  // Keeps the frame painting off the client area, whose content is drawn by the window itself.
  ExcludeClipRect(hdc, s.client.left, s.client.top, s.client.right, s.client.bottom);
  RECT r = {0, 0, s.ww, s.wh};
  if (HasThickFrame(s.style)) {
    DrawEdge(hdc, &r, EDGE_RAISED, BF_RECT | BF_ADJUST);
    // The raised edge has already taken 2 pixels of the frame's width, so the rings fill the rest:
    // a frame of 4 gets 2.
    FillFrame(hdc, &r, GetSystemMetrics(SM_CXFRAME) - 2,
              GetSysColorBrush(s.active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER));
  } else if (HasDlgFrame(s.style, s.ex)) {
    DrawEdge(hdc, &r, EDGE_RAISED, BF_RECT | BF_ADJUST);
    FillFrame(hdc, &r, GetSystemMetrics(SM_CXDLGFRAME) - 2, GetSysColorBrush(COLOR_3DFACE));
  } else if (HasThinFrame(s.style)) {
    FillFrame(hdc, &r, 1, GetSysColorBrush(COLOR_WINDOWFRAME));
  }
  int ch = CaptionHeight(s.style, s.ex);
  if (ch) {
    CaptionLayout l = LayoutCaption(s.style, s.ex, s.ww, s.wh);
    PaintCaption(hdc, s, l, l.caption);
    // Moves past the caption, as is done below for the menu bar, so that the sunken edge is drawn
    // around the client area and the scroll bars and not around the bars above them.
    r.top += ch;
  }
  if (int mh = UserMenuBarHeight(hwnd)) {  // the menu bar, drawn by the menu code
    UserDrawMenuBar(hwnd, hdc);
    r.top += mh;
  }
  if (s.ex & WS_EX_CLIENTEDGE) DrawEdge(hdc, &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  else if (s.ex & WS_EX_STATICEDGE) DrawEdge(hdc, &r, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
  DrawWindowScrollBars(hwnd, hdc);
  // Also removes the clip exclusion, so a caller's DC from WM_PRINT comes back as it was.
  RestoreDC(hdc, save);
}

void NcPaint(HWND hwnd) {
  // A DC for the whole window, since the usual client DC would clip the frame away; siblings lying
  // over the window are not painted on.
  HDC hdc = GetDCEx(hwnd, nullptr, DCX_WINDOW | DCX_CACHE | DCX_CLIPSIBLINGS);
  if (!hdc) return;
  NcPaintInto(hwnd, hdc);
  ReleaseDC(hwnd, hdc);
}

// Takes a screen point and tests the areas in a fixed order: client, menu bar, frame, caption,
// scroll bars. Whatever is left inside the window, such as a sunken edge, counts as border.
LRESULT NcHitTest(HWND hwnd, POINT pt) {
  NcSnapshot s;
  POINT origin;
  {
    UserLock lk(S().lock);
    Wnd* w = Lookup(hwnd);
    if (!w) return HTNOWHERE;
    origin = WindowOriginScreen(w);
  }
  if (!Snapshot(hwnd, &s)) return HTNOWHERE;
  int x = pt.x - origin.x, y = pt.y - origin.y;
  if (!PtIn(RECT{0, 0, s.ww, s.wh}, x, y)) return HTNOWHERE;
  if (s.style & WS_MINIMIZE) {
    CaptionLayout l = LayoutMinimized(s.style, s.ww, s.wh);
    if (PtIn(l.close, x, y)) return HTCLOSE;
    if (PtIn(l.max, x, y)) return HTMAXBUTTON;
    if (PtIn(l.min, x, y)) return HTMINBUTTON;
    if (ShowsIcon(s.style, s.ex, s.icon) && PtIn(l.sysIcon, x, y)) return HTSYSMENU;
    // Everything on a minimised window outside its buttons and icon acts as caption.
    return HTCAPTION;
  }
  if (PtIn(s.client, x, y)) return HTCLIENT;
  if (UserMenuBarHit(hwnd, x, y)) return HTMENU;
  int fx, fy;
  FrameSize(s.style, s.ex, &fx, &fy);
  RECT inner = {fx, fy, s.ww - fx, s.wh - fy};
  if (!PtIn(inner, x, y)) {
    // A maximised window cannot be sized by its frame, so it reports a plain border, as thinner
    // frames do.
    if (HasThickFrame(s.style) && !(s.style & WS_MAXIMIZE)) {
      int cx = GetSystemMetrics(SM_CXSIZE), cy = GetSystemMetrics(SM_CYSIZE);
      // Corners reach further along the edge than the frame is thick, which makes them easier to
      // grab. With cy = 18 and a height of 300, rows 0 to 17 of the left edge size the top-left
      // corner, rows 282 to 299 the bottom-left one, and the rows between just the left side.
      if (x < inner.left) return y < cy ? HTTOPLEFT : y >= s.wh - cy ? HTBOTTOMLEFT : HTLEFT;
      if (x >= inner.right) return y < cy ? HTTOPRIGHT : y >= s.wh - cy ? HTBOTTOMRIGHT : HTRIGHT;
      if (y < inner.top) return x < cx ? HTTOPLEFT : x >= s.ww - cx ? HTTOPRIGHT : HTTOP;
      return x < cx ? HTBOTTOMLEFT : x >= s.ww - cx ? HTBOTTOMRIGHT : HTBOTTOM;
    }
    return HTBORDER;
  }
  int ch = CaptionHeight(s.style, s.ex);
  if (ch && y < inner.top + ch) {
    CaptionLayout l = LayoutCaption(s.style, s.ex, s.ww, s.wh);
    if (PtIn(l.close, x, y)) return HTCLOSE;
    if (PtIn(l.max, x, y)) return HTMAXBUTTON;
    if (PtIn(l.min, x, y)) return HTMINBUTTON;
    if (ShowsIcon(s.style, s.ex, s.icon) && PtIn(l.sysIcon, x, y)) return HTSYSMENU;
    return HTCAPTION;
  }
  int part = ScrollBarHitTest(hwnd, x, y);
  if (part) return part;
  return HTBORDER;
}

namespace {

// Where the window menu opens when not at the pointer: below the caption's icon, as Windows puts
// it (a minimised caption's menu opens above it, its room being at the bottom of the screen).
POINT WindowMenuPoint(HWND hwnd) {
  NcSnapshot s;
  RECT wr;
  if (!Snapshot(hwnd, &s) || !GetWindowRect(hwnd, &wr)) return POINT{0, 0};
  if (s.style & WS_MINIMIZE) return POINT{wr.left, wr.top};
  CaptionLayout l = LayoutCaption(s.style, s.ex, s.ww, s.wh);
  // The extra 1 skips the face-coloured row under the caption.
  return POINT{wr.left + l.caption.left, wr.top + l.caption.bottom + 1};
}

// The move and size loops of SC_MOVE / SC_SIZE: the window follows the pointer until the button
// is released; Escape puts it back.
void MoveSizeLoop(HWND hwnd, UINT cmd, POINT start, bool keyboard) {
  RECT orig;
  bool isTop;
  HWND parent = nullptr;
  {
    UserLock lk(S().lock);
    Wnd* w = Lookup(hwnd);
    // A maximised window is neither moved nor sized.
    if (!w || (w->style & WS_MAXIMIZE)) return;
    orig = w->rcWindow;
    isTop = w->IsTopLevel();
    if (!isTop) parent = w->parent->hwnd;
  }
  bool sizing = (cmd & 0xFFF0) == SC_SIZE;
  // The edge travels in the low four bits of the command. For a move those bits hold a hit code
  // and are ignored.
  int edge = sizing ? static_cast<int>(cmd & 0x0F) : 0;  // WMSZ_ edge; 0 for a move
  // From the keyboard (the window menu) the pointer plays no part until it moves; the arrows
  // move the window, or pick the edge to size and then move it; Enter keeps, Escape undoes.
  if (keyboard) GetCursorPos(&start);
  MINMAXINFO mmi;
  GetMinMaxInfoFor(hwnd, &mmi);
  SendMessageA(hwnd, WM_ENTERSIZEMOVE, 0, 0);
  SetCapture(hwnd);
  POINT ps = start;
  // A child's rectangle is relative to its parent's client area, so the pointer is brought into
  // that space before distances are taken.
  if (!isTop) ScreenToClient(parent, &ps);
  POINT mouse = ps;
  int kx = 0, ky = 0;  // what the arrow keys added
  constexpr int kStep = 8;
  for (;;) {
    MSG msg;
    if (!GetMessageA(&msg, nullptr, 0, 0)) {
      // GetMessage has taken the quit message out of the queue. It is posted again so that the
      // program's own message loop sees it and ends.
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    // A dispatched message may have destroyed the window or given the capture away; either ends
    // the loop, and the window stays where it was last put.
    if (!IsWindow(hwnd) || GetCapture() != hwnd) break;
    // Keys come as system keys while nothing has the focus (the window was minimised).
    if (msg.message == WM_SYSKEYDOWN) msg.message = WM_KEYDOWN;
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
      // `orig` is the rectangle from before the loop, so the whole drag is undone in one step.
      SetWindowPosInternal(hwnd, nullptr, orig.left, orig.top, orig.right - orig.left, orig.bottom - orig.top,
                           SWP_NOZORDER | SWP_NOACTIVATE, false);
      break;
    }
    // In keyboard mode no button is held down, so a press ends the loop; with the mouse, the
    // release does.
    if (msg.message == WM_LBUTTONUP || (keyboard && msg.message == WM_LBUTTONDOWN)) break;
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_RETURN) break;
    bool arrow = msg.message == WM_KEYDOWN && (msg.wParam == VK_LEFT || msg.wParam == VK_RIGHT ||
                                               msg.wParam == VK_UP || msg.wParam == VK_DOWN);
    if (msg.message != WM_MOUSEMOVE && !arrow) {
      // Painting, timers and the like go on during the loop. Keyboard messages are swallowed, so
      // they do not reach the program as input.
      if (msg.message != WM_KEYDOWN && msg.message != WM_KEYUP && msg.message != WM_SYSKEYUP &&
          msg.message != WM_CHAR) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
      }
      continue;
    }
    if (arrow) {
      int vx = msg.wParam == VK_LEFT ? -1 : msg.wParam == VK_RIGHT ? 1 : 0;
      int vy = msg.wParam == VK_UP ? -1 : msg.wParam == VK_DOWN ? 1 : 0;
      if (sizing && edge == 0) {
        // The first arrow picks the edge that the next ones move.
        edge = vx < 0 ? 1 : vx > 0 ? 2 : vy < 0 ? 3 : 6;
        continue;
      }
      // Arrow steps add up separately from the pointer, so both can be used within one move.
      kx += vx * kStep;
      ky += vy * kStep;
    } else {
      mouse = msg.pt;
      if (!isTop) ScreenToClient(parent, &mouse);
    }
    // Measured from the start and applied to `orig` each time, so clamping or a change by the
    // program does not build up. Start at 100, pointer at 130 and two presses of the right arrow
    // give 30 + 16 = 46.
    int dx = mouse.x - ps.x + kx, dy = mouse.y - ps.y + ky;
    RECT r = orig;
    if (edge == 0) {
      // Sizing from the keyboard has no edge yet, so pointer movement has no effect until an arrow
      // picks one.
      if (sizing) continue;
      r = Offset(r, dx, dy);
    } else {
      // WMSZ_LEFT 1, RIGHT 2, TOP 3, TOPLEFT 4, TOPRIGHT 5, BOTTOM 6, BOTTOMLEFT 7, BOTTOMRIGHT 8
      bool left = edge == 1 || edge == 4 || edge == 7, right = edge == 2 || edge == 5 || edge == 8;
      bool top = edge == 3 || edge == 4 || edge == 5, bottom = edge == 6 || edge == 7 || edge == 8;
      // The dragged side stops where the minimum size is reached and the opposite side stays put.
      // With left 100, right 300, a minimum width of 112 and dx = 150, left becomes min(250, 188)
      // = 188.
      if (left) r.left = std::min<LONG>(r.left + dx, r.right - mmi.ptMinTrackSize.x);
      if (right) r.right = std::max<LONG>(r.right + dx, r.left + mmi.ptMinTrackSize.x);
      if (top) r.top = std::min<LONG>(r.top + dy, r.bottom - mmi.ptMinTrackSize.y);
      if (bottom) r.bottom = std::max<LONG>(r.bottom + dy, r.top + mmi.ptMinTrackSize.y);
    }
    // The program gets a pointer to `r` and may change it; the line below uses whatever comes
    // back.
    SendMessageA(hwnd, edge ? WM_SIZING : WM_MOVING, static_cast<WPARAM>(edge), reinterpret_cast<LPARAM>(&r));
    SetWindowPosInternal(hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                         SWP_NOZORDER | SWP_NOACTIVATE | (edge ? 0 : SWP_NOSIZE), false);
  }
  // Released only if still ours, as the loop may have ended because another window took the
  // capture.
  if (GetCapture() == hwnd) ReleaseCapture();
  if (IsWindow(hwnd)) SendMessageA(hwnd, WM_EXITSIZEMOVE, 0, 0);
}

// A caption button pressed: drawn pushed while the pointer stays on it; the command is sent when
// the button is released on it.
void TrackCaptionButton(HWND hwnd, LRESULT ht) {
  SetCapture(hwnd);
  bool inside = true;
  for (;;) {
    MSG msg;
    if (!GetMessageA(&msg, nullptr, 0, 0)) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    if (!IsWindow(hwnd) || GetCapture() != hwnd) return;
    if (msg.message == WM_MOUSEMOVE || msg.message == WM_LBUTTONUP) {
      // Tested anew on each move and at the release, so sliding off the button before letting go
      // cancels the command.
      inside = NcHitTest(hwnd, msg.pt) == ht;
      if (msg.message == WM_LBUTTONUP) break;
      continue;
    }
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  // Given up before the command is sent, because the command may destroy the window or start a
  // loop with a capture of its own.
  ReleaseCapture();
  if (!inside) return;
  bool zoomed = IsZoomed(hwnd) != FALSE;
  bool iconic = IsIconic(hwnd) != FALSE;
  // The same button can mean two things: minimise on a minimised window and maximise on a
  // maximised one both restore it.
  WPARAM cmd = ht == HTCLOSE       ? SC_CLOSE
               : ht == HTMINBUTTON ? (iconic ? SC_RESTORE : SC_MINIMIZE)
               : zoomed            ? SC_RESTORE
                                   : SC_MAXIMIZE;
  SendMessageA(hwnd, WM_SYSCOMMAND, cmd, 0);
}

LRESULT CtlColorDefault(UINT msg, HDC hdc) {
  if (msg == WM_CTLCOLORSCROLLBAR) {
    // The track of a scroll-bar control: the face and highlight colours in a checker, the brush
    // drawing with the DC's text and background colours. A solid scroll-bar colour only when
    // the highlight differs from the window colour, where it already stands apart.
    COLORREF hi = GetSysColor(COLOR_3DHILIGHT);
    SetBkColor(hdc, hi);
    SetTextColor(hdc, GetSysColor(COLOR_3DFACE));
    if (hi == GetSysColor(COLOR_WINDOW)) return reinterpret_cast<LRESULT>(TrackBrush());
    return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_SCROLLBAR));
  }
  // The colours are set on the DC as well as returned as a brush, so that text the control draws
  // has the same background as the area it fills. The brushes are shared system ones that the
  // control must not delete.
  SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
  if (msg == WM_CTLCOLOREDIT || msg == WM_CTLCOLORLISTBOX) {
    SetBkColor(hdc, GetSysColor(COLOR_WINDOW));
    return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
  }
  SetBkColor(hdc, GetSysColor(COLOR_3DFACE));
  return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_3DFACE));
}

HWND ParentOf(HWND hwnd, bool* isChild) {
  UserLock lk(S().lock);
  Wnd* w = Lookup(hwnd);
  *isChild = false;
  if (!w) return nullptr;
  // `isChild` is set on every path, and a parent is returned only together with true, so callers
  // test the flag.
  if (w->IsChild() && !w->IsTopLevel()) {
    *isChild = true;
    return w->parent->hwnd;
  }
  return nullptr;
}

LRESULT PrintWindowInto(HWND hwnd, HDC hdc, LPARAM flags) {
  if ((flags & PRF_CHECKVISIBLE) && !IsWindowVisible(hwnd)) return 0;
  RECT client;
  std::vector<std::pair<HWND, RECT>> children;
  {
    UserLock lk(S().lock);
    Wnd* w = Lookup(hwnd);
    if (!w) return 0;
    client = Offset(w->rcClient, -w->rcWindow.left, -w->rcWindow.top);
    // Walks from the last child back to the first, so the first one is drawn last and ends up on
    // top. The list is copied here because the lock cannot be held while the children are sent
    // messages.
    for (Wnd* c = w->lastChild; c; c = c->prev)
      if (c->style & WS_VISIBLE) children.emplace_back(c->hwnd, c->rcWindow);
  }
  if (flags & PRF_NONCLIENT) NcPaintInto(hwnd, hdc);
  if (flags & (PRF_CLIENT | PRF_ERASEBKGND | PRF_CHILDREN)) {
    int save = SaveDC(hdc);
    POINT old;
    // Moves the origin to the client area's corner, so handlers can draw at (0, 0) as they would
    // on the screen.
    OffsetViewportOrgEx(hdc, client.left, client.top, &old);
    IntersectClipRect(hdc, 0, 0, client.right - client.left, client.bottom - client.top);
    if (flags & PRF_ERASEBKGND) SendMessageA(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0);
    if (flags & PRF_CLIENT) SendMessageA(hwnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(hdc), flags);
    if (flags & PRF_CHILDREN) {
      for (auto& [child, rc] : children) {
        int s2 = SaveDC(hdc);
        POINT o2;
        // Added to the shift already made for the client area, since a child's rectangle is
        // relative to that area.
        OffsetViewportOrgEx(hdc, rc.left, rc.top, &o2);
        IntersectClipRect(hdc, 0, 0, rc.right - rc.left, rc.bottom - rc.top);
        // Children print their frames even if the caller asked for none on the outer window,
        // because a child's frame is part of its parent's client picture.
        SendMessageA(child, WM_PRINT, reinterpret_cast<WPARAM>(hdc), flags | PRF_NONCLIENT);
        RestoreDC(hdc, s2);
      }
    }
    RestoreDC(hdc, save);
  }
  return 0;
}

// Copies the text into a buffer of `size` bytes, never cutting a double-byte character in two.
LRESULT CopyText(const std::string& text, char* buf, size_t size) {
  if (!buf || size == 0) return 0;
  size_t n = text.size();
  if (n > size - 1) {
    n = 0;
    while (n < text.size()) {
      // A lead byte and its partner count as one step of 2. For one single-byte and two
      // double-byte characters (5 bytes), size 4 copies 3 bytes, while size 3 copies only 1, as
      // the next pair would not fit before the terminator.
      size_t step = (IsDBCSLeadByte(static_cast<BYTE>(text[n])) && n + 1 < text.size()) ? 2 : 1;
      if (n + step > size - 1) break;
      n += step;
    }
  }
  memcpy(buf, text.data(), n);
  buf[n] = 0;
  return static_cast<LRESULT>(n);
}

}  // namespace

}  // namespace user

using namespace user;

// Runs on the window's own handle and can be re-entered, since many cases send further messages.
// Messages without a case return 0.
LRESULT DefWindowProcA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  switch (Msg) {
    case WM_NCCREATE: {
      auto* cs = reinterpret_cast<CREATESTRUCTA*>(lParam);
      UserLock lk(S().lock);
      Wnd* w = Lookup(hWnd);
      if (!w) return FALSE;
      // A name that is really a small integer resource id is not a string and must not be read as
      // one.
      if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) w->text = cs->lpszName;
      return TRUE;
    }
    case WM_NCCALCSIZE: {
      DWORD st, ex;
      {
        UserLock lk(S().lock);
        Wnd* w = Lookup(hWnd);
        if (!w) return 0;
        st = w->style;
        ex = w->exStyle;
      }
      if (!lParam) return 0;
      // With wParam set, the rectangle is the first one of a larger structure; otherwise lParam
      // points to it directly. It comes in as the window's rectangle and goes out as the client
      // area.
      RECT* r = wParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0] : reinterpret_cast<RECT*>(lParam);
      *r = ClientFromWindow(st, ex, *r);
      // Completes what ClientFromWindow left out. The limit at the bottom keeps a low window from
      // getting a negative client height.
      if (!(st & WS_CHILD) && !(st & WS_MINIMIZE)) r->top = std::min<LONG>(r->top + UserMenuBarHeight(hWnd), r->bottom);
      return 0;
    }
    case WM_NCHITTEST:
      return NcHitTest(hWnd, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    case WM_NCPAINT:
      NcPaint(hWnd);
      return 0;
    case WM_NCACTIVATE: {
      bool paint;
      {
        UserLock lk(S().lock);
        Wnd* w = Lookup(hWnd);
        if (!w) return TRUE;
        w->ncActive = wParam != 0;
        // Repainted at once only if there is a caption on the screen to show the change; the new
        // state is stored either way.
        paint = ReallyVisible(w) && (w->style & WS_CAPTION) == WS_CAPTION;
      }
      if (paint) NcPaint(hWnd);
      return TRUE;
    }
    case WM_NCLBUTTONDOWN: {
      POINT pt = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      switch (wParam) {
        case HTCAPTION: {
          // Only top-level windows are dragged by their caption here; a press on a child's caption
          // does nothing.
          bool top;
          {
            UserLock lk(S().lock);
            Wnd* w = Lookup(hWnd);
            top = w && w->IsTopLevel();
          }
          // A minimised window's caption is a button that brings the window back.
          if (IsIconic(hWnd)) SendMessageA(hWnd, WM_SYSCOMMAND, SC_RESTORE, lParam);
          else if (top) SendMessageA(hWnd, WM_SYSCOMMAND, SC_MOVE + HTCAPTION, lParam);
          return 0;
        }
        case HTSYSMENU:
          ShowWindowMenu(hWnd, WindowMenuPoint(hWnd), false);
          return 0;
        case HTVSCROLL:
          SendMessageA(hWnd, WM_SYSCOMMAND, SC_VSCROLL + HTVSCROLL, lParam);
          return 0;
        case HTHSCROLL:
          SendMessageA(hWnd, WM_SYSCOMMAND, SC_HSCROLL + HTHSCROLL, lParam);
          return 0;
        case HTCLOSE:
        case HTMINBUTTON:
        case HTMAXBUTTON:
          TrackCaptionButton(hWnd, static_cast<LRESULT>(wParam));
          return 0;
        case HTMENU:
          SendMessageA(hWnd, WM_SYSCOMMAND, SC_MOUSEMENU + HTMENU, lParam);
          return 0;
        case HTLEFT:
        case HTRIGHT:
        case HTTOP:
        case HTTOPLEFT:
        case HTTOPRIGHT:
        case HTBOTTOM:
        case HTBOTTOMLEFT:
        case HTBOTTOMRIGHT:
          // The hit codes from HTLEFT on run parallel to the sizing edges, so subtracting gives
          // the edge: HTLEFT 10 becomes 1, HTTOP 12 becomes 3, HTBOTTOMRIGHT 17 becomes 8.
          SendMessageA(hWnd, WM_SYSCOMMAND, SC_SIZE + (wParam - HTLEFT + 1), lParam);
          return 0;
      }
      (void)pt;
      return 0;
    }
    case WM_NCLBUTTONDBLCLK:
      if (wParam == HTCAPTION) {
        DWORD st = static_cast<DWORD>(GetWindowLongA(hWnd, GWL_STYLE));
        if (st & WS_MINIMIZE) SendMessageA(hWnd, WM_SYSCOMMAND, SC_RESTORE, lParam);
        else if (st & WS_MAXIMIZEBOX) SendMessageA(hWnd, WM_SYSCOMMAND, (st & WS_MAXIMIZE) ? SC_RESTORE : SC_MAXIMIZE, lParam);
      } else if (wParam == HTSYSMENU) {
        SendMessageA(hWnd, WM_SYSCOMMAND, SC_CLOSE, lParam);
      } else if (wParam == HTVSCROLL || wParam == HTHSCROLL) {
        // The second click of a fast pair arrives as a double click. Treating it as a press keeps
        // quick clicking on a scroll bar from losing every other click.
        return DefWindowProcA(hWnd, WM_NCLBUTTONDOWN, wParam, lParam);
      }
      return 0;
    case WM_NCRBUTTONUP:
      SendMessageA(hWnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hWnd), lParam);
      return 0;
    case WM_RBUTTONUP: {
      POINT pt = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      // This message carries client coordinates, whereas WM_CONTEXTMENU expects screen ones.
      ClientToScreen(hWnd, &pt);
      SendMessageA(hWnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hWnd), MAKELPARAM(pt.x, pt.y));
      return 0;
    }
    case WM_CONTEXTMENU: {
      bool child;
      HWND parent = ParentOf(hWnd, &child);
      // Climbs the parent chain until a window handles it. wParam is passed on unchanged, so the
      // receiver still learns which window was clicked.
      if (child) return SendMessageA(parent, Msg, wParam, lParam);
      // A right click on the caption (or anywhere on a minimised window) opens the window menu.
      if (lParam == -1) return 0;
      POINT pt = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      LRESULT ht = NcHitTest(hWnd, pt);
      if (ht == HTCAPTION || ht == HTSYSMENU || (IsIconic(hWnd) && ht != HTNOWHERE)) ShowWindowMenu(hWnd, pt, false);
      return 0;
    }
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
    case WM_HELP: {
      bool child;
      HWND parent = ParentOf(hWnd, &child);
      // Passed upwards, so a wheel turn over a child that does not scroll can still reach a parent
      // that does.
      if (child) return SendMessageA(parent, Msg, wParam, lParam);
      return 0;
    }
    case WM_SYSCOMMAND: {
      // The low four bits carry a hit code or a sizing edge and must be masked off before
      // comparing: SC_SIZE + 8 is still SC_SIZE.
      UINT cmd = static_cast<UINT>(wParam & 0xFFF0);
      POINT pt = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      switch (cmd) {
        case SC_CLOSE:
          SendMessageA(hWnd, WM_CLOSE, 0, 0);
          return 0;
        case SC_MINIMIZE:
          ShowWindow(hWnd, SW_MINIMIZE);
          return 0;
        case SC_MAXIMIZE:
          ShowWindow(hWnd, SW_MAXIMIZE);
          return 0;
        case SC_RESTORE:
          ShowWindow(hWnd, SW_RESTORE);
          return 0;
        case SC_MOVE:
        case SC_SIZE:
          // lParam 0: chosen from the window menu with the keyboard.
          if (!IsIconic(hWnd)) MoveSizeLoop(hWnd, static_cast<UINT>(wParam), pt, lParam == 0);
          return 0;
        case SC_VSCROLL:
          TrackWindowScrollBar(hWnd, SB_VERT, pt);
          return 0;
        case SC_HSCROLL:
          TrackWindowScrollBar(hWnd, SB_HORZ, pt);
          return 0;
        case SC_MOUSEMENU:
          UserTrackMenuBar(hWnd, 0, pt, true);
          return 0;
        case SC_KEYMENU:
          // A space stands for the window menu; other characters go to the menu bar, which also
          // gets 0 when no letter was given.
          if (lParam == ' ') ShowWindowMenu(hWnd, WindowMenuPoint(hWnd), true);
          else UserTrackMenuBar(hWnd, static_cast<UINT>(lParam), POINT{0, 0}, false);
          return 0;
      }
      return 0;
    }
    case WM_SETTEXT: {
      const char* text = lParam ? reinterpret_cast<const char*>(lParam) : "";
      bool tell = false, frame = false;
      {
        UserLock lk(S().lock);
        Wnd* w = Lookup(hWnd);
        if (!w) return FALSE;
        w->text = text;
        tell = w->onDesktop;
        frame = (w->style & WS_CAPTION) == WS_CAPTION;
        if (frame) InvalidateNonClient(w);
      }
      // Called after the lock is released, and only for windows that the back end knows as its
      // own.
      if (tell) Backend()->SetTopLevelTitle(hWnd, text);
      return TRUE;
    }
    case WM_GETTEXT: {
      std::string t;
      {
        UserLock lk(S().lock);
        Wnd* w = Lookup(hWnd);
        if (!w) return 0;
        t = w->text;
      }
      return CopyText(t, reinterpret_cast<char*>(lParam), static_cast<size_t>(wParam));
    }
    case WM_GETTEXTLENGTH: {
      UserLock lk(S().lock);
      Wnd* w = Lookup(hWnd);
      // Counts bytes, so a double-byte character counts as 2.
      return w ? static_cast<LRESULT>(w->text.size()) : 0;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // The pair of calls marks the update area as painted; without it, WM_PAINT would keep coming
      // back.
      if (BeginPaint(hWnd, &ps)) EndPaint(hWnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
    case WM_ICONERASEBKGND: {
      HBRUSH br;
      {
        UserLock lk(S().lock);
        Wnd* w = Lookup(hWnd);
        if (!w) return 0;
        br = w->cls->hbrBackground;
      }
      // Zero tells the caller that the background was not erased.
      if (!br) return 0;
      // A class brush of COLOR_xxx + 1 names a system colour.
      if (reinterpret_cast<UINT_PTR>(br) <= COLOR_MENUBAR + 1) br = GetSysColorBrush(static_cast<int>(reinterpret_cast<UINT_PTR>(br)) - 1);
      HDC hdc = reinterpret_cast<HDC>(wParam);
      RECT rc;
      // The client rectangle is in pixels, which fits the DC only in MM_TEXT. In other mapping
      // modes the clip box is used, as it comes in the DC's own logical units.
      if (GetMapMode(hdc) == MM_TEXT) GetClientRect(hWnd, &rc);
      else GetClipBox(hdc, &rc);
      FillRect(hdc, &rc, br);
      return 1;
    }
    case WM_PRINT:
      return PrintWindowInto(hWnd, reinterpret_cast<HDC>(wParam), lParam);
    case WM_CLOSE:
      DestroyWindow(hWnd);
      return 0;
    case WM_QUERYENDSESSION:
    case WM_QUERYOPEN:
      return TRUE;
    case WM_NOTIFYFORMAT:
      return lParam == 3 /* NF_QUERY */ ? 1 /* NFR_ANSI */ : 0;
    case WM_MOUSEACTIVATE: {
      bool child;
      HWND parent = ParentOf(hWnd, &child);
      if (child) {
        LRESULT r = SendMessageA(parent, WM_MOUSEACTIVATE, wParam, lParam);
        // Any non-zero answer from the parent decides; otherwise this window activates.
        if (r) return r;
      }
      return MA_ACTIVATE;
    }
    case WM_SETCURSOR: {
      bool child;
      HWND parent = ParentOf(hWnd, &child);
      // The parent goes first and can impose its cursor on its children by returning non-zero.
      if (child && SendMessageA(parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
      // The cast to a signed 16-bit value is needed because HTERROR is negative and would not
      // match as an unsigned word.
      short ht = static_cast<short>(LOWORD(lParam));
      switch (ht) {
        case HTCLIENT: {
          HCURSOR c;
          {
            UserLock lk(S().lock);
            Wnd* w = Lookup(hWnd);
            c = w ? w->cls->hCursor : nullptr;
          }
          if (c) {
            SetCursor(c);
            return TRUE;
          }
          // A class without a cursor leaves the current one alone, for the program to set.
          return FALSE;
        }
        case HTERROR:
          if (HIWORD(lParam) == WM_LBUTTONDOWN || HIWORD(lParam) == WM_RBUTTONDOWN ||
              HIWORD(lParam) == WM_MBUTTONDOWN)
            MessageBeep(0);
          return FALSE;
        case HTLEFT:
        case HTRIGHT:
          SetCursor(LoadCursorA(nullptr, IDC_SIZEWE));
          return TRUE;
        case HTTOP:
        case HTBOTTOM:
          SetCursor(LoadCursorA(nullptr, IDC_SIZENS));
          return TRUE;
        case HTTOPLEFT:
        case HTBOTTOMRIGHT:
          SetCursor(LoadCursorA(nullptr, IDC_SIZENWSE));
          return TRUE;
        case HTTOPRIGHT:
        case HTBOTTOMLEFT:
          SetCursor(LoadCursorA(nullptr, IDC_SIZENESW));
          return TRUE;
      }
      SetCursor(LoadCursorA(nullptr, IDC_ARROW));
      return TRUE;
    }
    case WM_ACTIVATE:
      // A minimised window has no client area to type into, so it does not get the focus.
      if (LOWORD(wParam) != WA_INACTIVE && !IsIconic(hWnd)) SetFocus(hWnd);
      return 0;
    case WM_WINDOWPOSCHANGING: {
      auto* wp = reinterpret_cast<WINDOWPOS*>(lParam);
      if (!wp || (wp->flags & SWP_NOSIZE)) return 0;
      DWORD st = static_cast<DWORD>(GetWindowLongA(hWnd, GWL_STYLE));
      // Size limits apply to windows with a thick frame and to overlapped ones; plain popups and
      // children keep the size they ask for.
      if ((st & WS_THICKFRAME) || !(st & (WS_POPUP | WS_CHILD))) {
        if (st & (WS_MINIMIZE | WS_MAXIMIZE)) return 0;
        MINMAXINFO mmi;
        GetMinMaxInfoFor(hWnd, &mmi);
        // The minimum is applied first and the maximum last, so the maximum wins if the two
        // conflict. With limits of 112 and 1284, a width of 50 becomes 112.
        wp->cx = std::min<int>(std::max<int>(wp->cx, mmi.ptMinTrackSize.x), mmi.ptMaxTrackSize.x);
        wp->cy = std::min<int>(std::max<int>(wp->cy, mmi.ptMinTrackSize.y), mmi.ptMaxTrackSize.y);
      }
      return 0;
    }
    case WM_WINDOWPOSCHANGED: {
      auto* wp = reinterpret_cast<WINDOWPOS*>(lParam);
      if (!wp) return 0;
      RECT c;
      DWORD st;
      {
        UserLock lk(S().lock);
        Wnd* w = Lookup(hWnd);
        if (!w) return 0;
        c = w->rcClient;
        st = w->style;
      }
      // WM_MOVE and WM_SIZE originate here, so a window procedure that handles this message
      // without passing it on does not get them from this path.
      if (!(wp->flags & SWP_NOCLIENTMOVE)) SendMessageA(hWnd, WM_MOVE, 0, MAKELPARAM(c.left, c.top));
      if (!(wp->flags & SWP_NOCLIENTSIZE)) {
        WPARAM type = (st & WS_MAXIMIZE) ? SIZE_MAXIMIZED : (st & WS_MINIMIZE) ? SIZE_MINIMIZED : SIZE_RESTORED;
        SendMessageA(hWnd, WM_SIZE, type, MAKELPARAM(c.right - c.left, c.bottom - c.top));
      }
      return 0;
    }
    case WM_SETREDRAW: {
      UserLock lk(S().lock);
      Wnd* w = Lookup(hWnd);
      if (!w) return 0;
      if (wParam) {
        // Only the bit comes back; no repaint is requested, so the program invalidates what it
        // changed meanwhile.
        w->style |= WS_VISIBLE;
      } else {
        // Drawing is off: nothing collects or paints until it is turned back on, as if hidden,
        // but without hiding (the parent is not uncovered).
        w->style &= ~static_cast<DWORD>(WS_VISIBLE);
        ValidateSubtree(w);
      }
      return 0;
    }
    case WM_CANCELMODE:
      // Ends a running drag or button press: those loops stop when they see the capture gone.
      if (GetCapture() == hWnd) ReleaseCapture();
      return 0;
    case WM_SYSCHAR:
      if (wParam == ' ') {
        // Alt+Space: the window menu of the top-level window.
        if (HWND root = GetAncestor(hWnd, GA_ROOT)) SendMessageA(root, WM_SYSCOMMAND, SC_KEYMENU, ' ');
        return 0;
      }
      UserMenuBarKey(hWnd, Msg, wParam, lParam);
      return 0;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      // The menu bar gets the key first, and what it uses goes no further.
      if (Msg == WM_SYSKEYUP && UserMenuBarKey(hWnd, Msg, wParam, lParam)) return 0;
      if (wParam == VK_APPS)
        SendMessageA(hWnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hWnd), static_cast<LPARAM>(-1));
      return 0;
    case WM_SYSKEYDOWN:
      if (UserMenuBarKey(hWnd, Msg, wParam, lParam)) return 0;
      if (wParam == VK_F10 && (GetKeyState(VK_SHIFT) & 0x8000)) {
        // The lParam of -1 marks a menu asked for by key, without a pointer position, as the
        // VK_APPS case above also does.
        SendMessageA(hWnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hWnd), static_cast<LPARAM>(-1));
      } else if (wParam == VK_F4 && (HIWORD(lParam) & KF_ALTDOWN)) {
        HWND root = GetAncestor(hWnd, GA_ROOT);
        // Posted and not sent, so the handling of this key finishes before the window closes.
        if (root) PostMessageA(root, WM_SYSCOMMAND, SC_CLOSE, 0);
      }
      return 0;
    case WM_IME_CHAR:
      // A double-byte character is split into two messages, lead byte first: 0xA578 gives 0xA5,
      // then 0x78. A single-byte one has a zero high byte and gives one message.
      if (HIBYTE(wParam)) PostMessageA(hWnd, WM_CHAR, HIBYTE(wParam), lParam);
      PostMessageA(hWnd, WM_CHAR, LOBYTE(wParam), lParam);
      return 0;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORSCROLLBAR:
      return CtlColorDefault(Msg, reinterpret_cast<HDC>(wParam));
    case WM_GETICON: {
      UserLock lk(S().lock);
      Wnd* w = Lookup(hWnd);
      if (!w) return 0;
      if (wParam == ICON_BIG) return reinterpret_cast<LRESULT>(w->iconBig);
      if (wParam == ICON_SMALL) return reinterpret_cast<LRESULT>(w->iconSmall);
      // For other requests the order is the window's small icon, the class's small icon, then the
      // window's big one.
      return reinterpret_cast<LRESULT>(w->iconSmall ? w->iconSmall : w->cls->hIconSm ? w->cls->hIconSm : w->iconBig);
    }
    case WM_SETICON: {
      UserLock lk(S().lock);
      Wnd* w = Lookup(hWnd);
      if (!w) return 0;
      HICON old;
      if (wParam == ICON_BIG) {
        old = w->iconBig;
        w->iconBig = reinterpret_cast<HICON>(lParam);
      } else {
        old = w->iconSmall;
        w->iconSmall = reinterpret_cast<HICON>(lParam);
      }
      // Windows without a caption have nowhere to show the icon, so they are not redrawn.
      if ((w->style & WS_CAPTION) == WS_CAPTION) InvalidateNonClient(w);
      // The replaced icon is handed back and not destroyed; it is up to the caller what becomes of
      // it.
      return reinterpret_cast<LRESULT>(old);
    }
    case WM_QUERYDRAGICON: {
      UserLock lk(S().lock);
      Wnd* w = Lookup(hWnd);
      return w ? reinterpret_cast<LRESULT>(w->cls->hIcon) : 0;
    }
    case WM_SYSTIMER:
      OnSystemTimer(hWnd, wParam);
      return 0;
  }
  return 0;
}
