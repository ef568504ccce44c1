// The window scroll bars: their state (range, page, position), geometry, drawing in the
// non-client area, and the tracking loop that turns clicks and drags into WM_HSCROLL /
// WM_VSCROLL with auto-repeat.
#include <algorithm>

#include "platform/user/scrollbar.h"
#include "platform/user/userinternal.h"
#include "platform/user/userstate.h"
#include "platform/win32/kernel.h"

namespace user {
namespace {

// Keeps range, page and position for a window's two bars and derives the rest on demand:
// BarGeometry turns the state into pixels, which hit testing, drawing and tracking share. State is
// read and changed under the shared lock; drawing and messages come after its release, using
// copies. Setters store the numbers first, then show, hide or redraw the bar. Tracking runs a
// message loop until the button goes up and sends scroll messages; the window answers by setting a
// new position, which moves the thumb. Calls for SB_CTL go to the control as messages.
constexpr int kMinThumb = 8;
// Timer intervals for a held arrow or track: a longer wait before the first repeat, then the
// shorter one.
constexpr UINT kFirstDelay = 200;
constexpr UINT kRepeatDelay = 50;

// The values are the SB_ codes themselves, so a part can go straight into wParam. The codes for up
// and left are the same numbers, as are those for down and right, so one set serves both
// directions. PART_NONE is -1 because 0 is a real part.
enum Part { PART_NONE = -1, PART_LINEUP = SB_LINEUP, PART_LINEDOWN = SB_LINEDOWN, PART_PAGEUP = SB_PAGEUP,
            PART_PAGEDOWN = SB_PAGEDOWN, PART_THUMB = SB_THUMBTRACK };

// The highest position the bar can take, so that the last page ends at max. For 0 to 99 with page
// 10 it is 99 - 9 = 90; pages 0 and 1 both give max.
int MaxPos(const ScrollBarState& sb) {
  int page = sb.page ? static_cast<int>(sb.page) - 1 : 0;
  return sb.max - page;
}

// False when the page covers the whole range: 0 to 99 with page 100 gives a highest position of 0,
// so there is nothing to scroll.
bool Needed(const ScrollBarState& sb) { return MaxPos(sb) > sb.min; }

struct Geometry {
  RECT bar = {0, 0, 0, 0};  // window coordinates
  bool vertical = true;
  int length = 0;           // along the bar
  int arrow = 0;
  int thumbPos = 0;         // from the start of the track
  int thumbLen = 0;         // 0: no thumb
  int trackLen = 0;
};

// Lock held.
bool BarGeometry(Wnd* w, int bar, Geometry* g) {
  // False means the window has no such bar now. True with thumbLen 0 means the bar is there but
  // has no thumb, so callers must look at both.
  DWORD bit = bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
  if (!(w->style & bit) || (w->style & WS_MINIMIZE)) return false;
  // The bars lie just outside the client area. Shifting the client rectangle by the window's
  // origin gives the window coordinates that a window DC and the hit test use.
  RECT c = Offset(w->rcClient, -w->rcWindow.left, -w->rcWindow.top);
  g->vertical = bar == SB_VERT;
  if (g->vertical) {
    int x = (w->exStyle & WS_EX_LEFTSCROLLBAR) ? c.left - GetSystemMetrics(SM_CXVSCROLL) : c.right;
    g->bar = RECT{x, c.top, x + GetSystemMetrics(SM_CXVSCROLL), c.bottom};
    g->length = c.bottom - c.top;
    g->arrow = GetSystemMetrics(SM_CYVSCROLL);
  } else {
    g->bar = RECT{c.left, c.bottom, c.right, c.bottom + GetSystemMetrics(SM_CYHSCROLL)};
    g->length = c.right - c.left;
    g->arrow = GetSystemMetrics(SM_CXHSCROLL);
  }
  // A short bar shares its length between the arrows: with length 20 and arrows of 16, each gets
  // 10 and the track is empty.
  if (g->length < 2 * g->arrow) g->arrow = g->length / 2;
  g->trackLen = g->length - 2 * g->arrow;
  const ScrollBarState& sb = w->sb[bar];
  g->thumbLen = 0;
  g->thumbPos = 0;
  if (sb.disabled == ESB_DISABLE_BOTH || !Needed(sb)) return true;
  int range = sb.max - sb.min + 1;
  // The thumb has the same share of the track as the page has of the range: track 200, range 0 to
  // 99 and page 10 give 200 * 10 / 100 = 20. The product is taken in 64 bits because large ranges
  // would overflow an int.
  int len = sb.page ? static_cast<int>(static_cast<long long>(g->trackLen) * sb.page / range)
                    : GetSystemMetrics(g->vertical ? SM_CYVTHUMB : SM_CXHTHUMB);
  len = std::max(len, kMinThumb);
  // With no room for the smallest thumb, the bar is left with arrows and track.
  if (len > g->trackLen) return true;
  g->thumbLen = len;
  // During a drag the thumb follows trackPos, so it stays with the pointer even if the window has
  // not taken over the new position.
  int pos = sb.tracking ? sb.trackPos : sb.pos;
  int span = MaxPos(sb) - sb.min;
  // Scales the position to the room left beside the thumb, so the highest position puts the
  // thumb's end on the track's end. With track 200, thumb 20 and positions 0 to 90, position 45
  // gives 45 * 180 / 90 = 90.
  g->thumbPos = span > 0 ? static_cast<int>(static_cast<long long>(pos - sb.min) * (g->trackLen - len) / span) : 0;
  return true;
}

// Where along the bar (0 = its start) a window-coordinate point falls; PART_NONE outside.
Part PartAt(const Geometry& g, int x, int y) {
  // Works from the start of the bar to its end with half-open ranges. For length 132 and arrows of
  // 16, offsets 0 to 15 are the first arrow, 116 to 131 the second, and the track's own offsets
  // start at 16.
  if (!PtIn(g.bar, x, y)) return PART_NONE;
  int along = g.vertical ? y - g.bar.top : x - g.bar.left;
  if (along < g.arrow) return PART_LINEUP;
  if (along >= g.length - g.arrow) return PART_LINEDOWN;
  int t = along - g.arrow;
  // Without a thumb the track is split in the middle into the two paging halves.
  if (!g.thumbLen) return t < g.trackLen / 2 ? PART_PAGEUP : PART_PAGEDOWN;
  if (t < g.thumbPos) return PART_PAGEUP;
  if (t >= g.thumbPos + g.thumbLen) return PART_PAGEDOWN;
  return PART_THUMB;
}

}  // namespace

HBRUSH TrackBrush() {
  // Created on first use and kept for later calls, so callers must not delete it. The bitmap can
  // go at once, since a pattern brush does not need it after creation. The pattern is monochrome,
  // so its colours come from the DC that it is used with.
  static HBRUSH br = [] {
    // The classic track: a checker of the face and highlight colours.
    static const WORD bits[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
    HBITMAP bmp = CreateBitmap(8, 8, 1, 1, bits);
    HBRUSH b = CreatePatternBrush(bmp);
    DeleteObject(bmp);
    return b;
  }();
  return br;
}

namespace {

// Draws from copies, without the lock, in window coordinates. pressed is the part shown as held
// down, or PART_NONE.
void DrawBar(HDC hdc, const Geometry& g, const ScrollBarState& sb, int pressed) {
  // A bar with nothing to scroll looks disabled even when no arrow was disabled by a call.
  bool disabled = sb.disabled == ESB_DISABLE_BOTH || !Needed(sb);
  RECT a1 = g.bar, a2 = g.bar;
  if (g.vertical) {
    a1.bottom = a1.top + g.arrow;
    a2.top = a2.bottom - g.arrow;
  } else {
    a1.right = a1.left + g.arrow;
    a2.left = a2.right - g.arrow;
  }
  UINT s1 = (g.vertical ? DFCS_SCROLLUP : DFCS_SCROLLLEFT) |
            ((disabled || (sb.disabled & ESB_DISABLE_LTUP)) ? DFCS_INACTIVE : 0) |
            (pressed == PART_LINEUP ? DFCS_PUSHED | DFCS_FLAT : 0);
  UINT s2 = (g.vertical ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT) |
            ((disabled || (sb.disabled & ESB_DISABLE_RTDN)) ? DFCS_INACTIVE : 0) |
            (pressed == PART_LINEDOWN ? DFCS_PUSHED | DFCS_FLAT : 0);
  DrawFrameControl(hdc, &a1, DFC_SCROLL, s1);
  DrawFrameControl(hdc, &a2, DFC_SCROLL, s2);
  RECT track = g.bar;
  if (g.vertical) {
    track.top = a1.bottom;
    track.bottom = a2.top;
  } else {
    track.left = a1.right;
    track.right = a2.left;
  }
  if (RectEmpty(track)) return;
  // The monochrome track brush takes its two colours from the DC's text and background colours, so
  // both are set for the fill and put back after it.
  COLORREF oldText = SetTextColor(hdc, GetSysColor(COLOR_3DFACE));
  COLORREF oldBk = SetBkColor(hdc, GetSysColor(COLOR_3DHILIGHT));
  FillRect(hdc, &track, TrackBrush());
  SetTextColor(hdc, oldText);
  SetBkColor(hdc, oldBk);
  if (!g.thumbLen) return;
  RECT thumb = track;
  if (g.vertical) {
    thumb.top = track.top + g.thumbPos;
    thumb.bottom = thumb.top + g.thumbLen;
  } else {
    thumb.left = track.left + g.thumbPos;
    thumb.right = thumb.left + g.thumbLen;
  }
  // While paging, the stretch between the thumb and the end that was clicked is darkened. It is
  // worked out from the thumb's present place, so it shrinks as the thumb comes nearer.
  if (pressed == PART_PAGEUP || pressed == PART_PAGEDOWN) {
    RECT page = track;
    if (pressed == PART_PAGEUP) {
      if (g.vertical) page.bottom = thumb.top;
      else page.right = thumb.left;
    } else {
      if (g.vertical) page.top = thumb.bottom;
      else page.left = thumb.right;
    }
    FillRect(hdc, &page, GetSysColorBrush(COLOR_3DDKSHADOW));
  }
  FillRect(hdc, &thumb, GetSysColorBrush(COLOR_3DFACE));
  DrawEdge(hdc, &thumb, EDGE_RAISED, BF_RECT);
}

void RedrawBar(HWND hwnd, int bar, int pressed) {
  // A DC of the whole window is needed, because the bars lie outside the client area that GetDC
  // would give.
  HDC hdc = GetDCEx(hwnd, nullptr, DCX_WINDOW | DCX_CACHE | DCX_CLIPSIBLINGS);
  if (!hdc) return;
  Geometry g;
  ScrollBarState sb;
  bool ok;
  {
    // Geometry and state are copied in one locked step, so they match each other, and the drawing
    // then runs unlocked. If the window or the bar is gone, nothing is drawn but the DC is still
    // released.
    UserLock lk(S().lock);
    Wnd* w = Lookup(hwnd);
    ok = w && BarGeometry(w, bar, &g);
    if (ok) sb = w->sb[bar];
  }
  if (ok) DrawBar(hdc, g, sb, pressed);
  ReleaseDC(hwnd, hdc);
}

// Applies a new visibility of the bars (style bits) and recomputes the frame.
void SetBarsShown(HWND hwnd, DWORD bits, bool show) {
  bool changed;
  {
    UserLock lk(S().lock);
    Wnd* w = Lookup(hwnd);
    if (!w) return;
    DWORD before = w->style;
    if (show) w->style |= bits;
    else w->style &= ~bits;
    changed = w->style != before;
  }
  // The frame is recomputed only when a style bit really changed, and after the lock is released.
  // Size, place, z-order and activation stay as they are; the client area gives or takes the bar's
  // room.
  if (changed)
    SetWindowPosInternal(hwnd, nullptr, 0, 0, 0, 0,
                         SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED, false);
}

UINT ScrollMessage(int bar) { return bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL; }

}  // namespace

// Takes window coordinates and returns a hit code, or 0 when the point is on neither bar nor in
// the corner between them.
int ScrollBarHitTest(HWND hwnd, int x, int y) {
  UserLock lk(S().lock);
  Wnd* w = Lookup(hwnd);
  if (!w) return 0;
  Geometry gv, gh;
  bool v = BarGeometry(w, SB_VERT, &gv), h = BarGeometry(w, SB_HORZ, &gh);
  if (v && PtIn(gv.bar, x, y)) return HTVSCROLL;
  if (h && PtIn(gh.bar, x, y)) return HTHSCROLL;
  if (v && h) {
    // With both bars shown, a box is left that belongs to neither: the vertical bar's columns
    // crossed with the horizontal bar's rows. It counts as a sizing corner if the window has a
    // thick frame.
    RECT box = {gv.bar.left, gh.bar.top, gv.bar.right, gh.bar.bottom};
    if (PtIn(box, x, y)) return HasThickFrame(w->style) ? HTBOTTOMRIGHT : HTSIZE;
  }
  return 0;
}

void DrawWindowScrollBars(HWND hwnd, HDC hdc) {
  Geometry gv, gh;
  ScrollBarState sv, sh;
  bool v, h;
  {
    UserLock lk(S().lock);
    Wnd* w = Lookup(hwnd);
    if (!w) return;
    v = BarGeometry(w, SB_VERT, &gv);
    h = BarGeometry(w, SB_HORZ, &gh);
    // Both states are copied so that DrawBar can run after the lock is released.
    sv = w->sb[SB_VERT];
    sh = w->sb[SB_HORZ];
  }
  if (v) DrawBar(hdc, gv, sv, PART_NONE);
  if (h) DrawBar(hdc, gh, sh, PART_NONE);
  if (v && h) {
    RECT box = {gv.bar.left, gh.bar.top, gv.bar.right, gh.bar.bottom};
    // The corner box is in neither bar's geometry, so it has to be filled here.
    FillRect(hdc, &box, GetSysColorBrush(COLOR_3DFACE));
  }
}

// Returns when the button goes up, capture is lost, the window is destroyed or a quit arrives. The
// window procedure runs during the loop and may destroy the window, so the handle is looked up
// afresh after messages and no Wnd pointer is kept across them.
void TrackWindowScrollBar(HWND hwnd, int bar, POINT screen) {
  Geometry g;
  Part part;
  POINT origin;
  int startPos;
  {
    UserLock lk(S().lock);
    Wnd* w = Lookup(hwnd);
    if (!w || !BarGeometry(w, bar, &g)) return;
    origin = WindowOriginScreen(w);
    ScrollBarState& sb = w->sb[bar];
    // These early returns come before capture, timer and tracking flag are set, so there is
    // nothing to undo.
    if (sb.disabled == ESB_DISABLE_BOTH || !Needed(sb)) return;
    part = PartAt(g, screen.x - origin.x, screen.y - origin.y);
    if (part == PART_NONE) return;
    if (part == PART_LINEUP && (sb.disabled & ESB_DISABLE_LTUP)) return;
    if (part == PART_LINEDOWN && (sb.disabled & ESB_DISABLE_RTDN)) return;
    startPos = sb.pos;
    if (part == PART_THUMB) {
      // Switches geometry and SIF_TRACKPOS over to trackPos. It starts at the current position so
      // that the thumb does not jump when it is grabbed.
      sb.tracking = true;
      sb.trackPos = sb.pos;
    }
  }
  UINT msg = ScrollMessage(bar);
  // The drag is measured from the pointer's and the thumb's starting places, not from step to
  // step, so rounding does not add up.
  int along0 = g.vertical ? screen.y : screen.x;
  int thumb0 = g.thumbPos;
  int lastSent = startPos;
  ThreadQueue* q = CurrentQueue();
  SetCapture(hwnd);
  RedrawBar(hwnd, bar, part);
  if (part != PART_THUMB) {
    // The first step is sent at once and the timer adds the repeats. A thumb drag needs no timer,
    // since it follows the mouse.
    SendMessageA(hwnd, msg, MAKEWPARAM(part, 0), 0);
    SetTimerInternal(q, hwnd, kScrollTimer, kFirstDelay, nullptr, true);
  }
  bool inside = true;
  POINT cur = screen;
  for (;;) {
    MSG m;
    if (!GetMessageA(&m, nullptr, 0, 0)) {
      // The quit ends this loop but is meant for the thread's outer loop, so it is posted again
      // with the same exit code.
      PostQuitMessage(static_cast<int>(m.wParam));
      break;
    }
    // Checked after each message is fetched, because an earlier one may have destroyed the window
    // or moved the capture elsewhere.
    if (!IsWindow(hwnd) || GetCapture() != hwnd) break;
    if (m.message == WM_LBUTTONUP) break;
    if (m.message == WM_MOUSEMOVE) {
      cur = m.pt;
      if (part == PART_THUMB) {
        int newPos;
        {
          UserLock lk(S().lock);
          Wnd* w = Lookup(hwnd);
          if (!w) break;
          ScrollBarState& sb = w->sb[bar];
          int along = (g.vertical ? cur.y : cur.x) - along0;
          // The limits keep the thumb on the track however far the pointer goes.
          int px = std::min(std::max(thumb0 + along, 0), g.trackLen - g.thumbLen);
          int span = MaxPos(sb) - sb.min;
          int room = g.trackLen - g.thumbLen;
          // The reverse of the scaling in BarGeometry, with half of room added to round to the
          // nearest position. With room 180 and span 90, 91 pixels give (91 * 90 + 90) / 180 = 46,
          // counted from min.
          newPos = room > 0 ? sb.min + static_cast<int>((static_cast<long long>(px) * span + room / 2) / room) : sb.min;
          sb.trackPos = newPos;
        }
        // Small moves that give the same position send nothing. On a long range one pixel may skip
        // several positions.
        if (newPos != lastSent) {
          lastSent = newPos;
          RedrawBar(hwnd, bar, part);
          // The message has room for 16 bits of the position; the full value can be read with
          // SIF_TRACKPOS while the drag lasts.
          SendMessageA(hwnd, msg, MAKEWPARAM(SB_THUMBTRACK, static_cast<WORD>(newPos)), 0);
        }
      } else {
        Geometry now;
        {
          UserLock lk(S().lock);
          Wnd* w = Lookup(hwnd);
          if (!w || !BarGeometry(w, bar, &now)) break;
        }
        // Leaving the pressed part pauses the repeats and coming back resumes them; the timer
        // keeps running meanwhile.
        inside = PartAt(now, cur.x - origin.x, cur.y - origin.y) == part;
      }
      continue;
    }
    if (m.message == WM_SYSTIMER && m.hwnd == hwnd && m.wParam == kScrollTimer) {
      // Sets the same timer again with the short interval, which replaces the longer first wait.
      SetTimerInternal(q, hwnd, kScrollTimer, kRepeatDelay, nullptr, true);
      if (part != PART_THUMB && inside) {
        // Paging stops once the thumb has reached the pointer.
        Geometry now;
        {
          // The geometry is taken anew because the last message may have moved the thumb. Once the
          // thumb lies under the pointer, the part found is no longer the one pressed.
          UserLock lk(S().lock);
          Wnd* w = Lookup(hwnd);
          if (!w || !BarGeometry(w, bar, &now)) break;
        }
        if (PartAt(now, cur.x - origin.x, cur.y - origin.y) == part) {
          SendMessageA(hwnd, msg, MAKEWPARAM(part, 0), 0);
          RedrawBar(hwnd, bar, part);
        }
      }
      continue;
    }
    // Other messages are passed on, so painting and other timers go on while the button is held.
    TranslateMessage(&m);
    DispatchMessageA(&m);
  }
  KillTimerInternal(q, hwnd, kScrollTimer, true);
  // If another window has taken the capture, it is left alone.
  if (GetCapture() == hwnd) ReleaseCapture();
  if (!IsWindow(hwnd)) return;
  int finalPos = lastSent;
  {
    UserLock lk(S().lock);
    if (Wnd* w = Lookup(hwnd)) {
      // Read before the tracking flag is cleared and used for a thumb drag alone. From here on the
      // thumb is drawn at pos again, so it stays where it was dropped only if the window sets that
      // position in answer to SB_THUMBPOSITION.
      finalPos = w->sb[bar].trackPos;
      w->sb[bar].tracking = false;
    }
  }
  if (part == PART_THUMB) SendMessageA(hwnd, msg, MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(finalPos)), 0);
  // Closes the series for arrows, paging and dragging alike, after the last position has been
  // sent.
  SendMessageA(hwnd, msg, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
  RedrawBar(hwnd, bar, PART_NONE);
}

}  // namespace user

using namespace user;

// Returns the position after limiting. It returns 0 on failure too, so 0 alone does not tell the
// caller that something went wrong.
int SetScrollInfo(HWND hwnd, int nBar, LPCSCROLLINFO si, BOOL redraw) {
  if (nBar == SB_CTL) return static_cast<int>(SendMessageA(hwnd, SBM_SETSCROLLINFO, redraw, reinterpret_cast<LPARAM>(si)));
  // Two sizes are accepted: the full structure and the shorter one that ends before nTrackPos.
  if (!si || (nBar != SB_HORZ && nBar != SB_VERT) ||
      (si->cbSize != sizeof(SCROLLINFO) && si->cbSize != sizeof(SCROLLINFO) - sizeof(int))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  int result;
  int visibility = 0;  // 1 show, -1 hide
  bool repaint = false;
  {
    UserLock lk(S().lock);
    Wnd* w = LookupOrFail(hwnd);
    if (!w) return 0;
    ScrollBarState& sb = w->sb[nBar];
    ScrollBarState before = sb;
    if (si->fMask & SIF_RANGE) {
      sb.min = si->nMin;
      // A reversed range shrinks to the single value nMin.
      sb.max = si->nMax < si->nMin ? si->nMin : si->nMax;
    }
    if (si->fMask & SIF_PAGE) sb.page = si->nPage;
    UINT range = static_cast<UINT>(sb.max - sb.min) + 1;
    // Range, page and position are settled in this order because each limit depends on the one
    // before. With range 0 to 99 and page 10, a position of 95 becomes 90. The limits also apply
    // when just one field was given, so a smaller range pulls the old position in.
    if (sb.page > range) sb.page = range;
    if (si->fMask & SIF_POS) sb.pos = si->nPos;
    sb.pos = std::max(sb.min, std::min(sb.pos, MaxPos(sb)));
    result = sb.pos;
    DWORD bit = nBar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
    // A call that sets the position alone does not show or hide the bar.
    if (si->fMask & (SIF_RANGE | SIF_PAGE | SIF_DISABLENOSCROLL)) {
      if (!Needed(sb)) {
        // An unneeded bar is either kept and disabled, if the caller asked for that, or hidden.
        if (si->fMask & SIF_DISABLENOSCROLL) {
          sb.disabled = ESB_DISABLE_BOTH;
          if (!(w->style & bit)) visibility = 1;
        } else if (w->style & bit) {
          visibility = -1;
        }
      } else {
        // A fully disabled bar is enabled again only when the caller passes SIF_DISABLENOSCROLL;
        // otherwise a bar disabled through EnableScrollBar stays so.
        if (sb.disabled == ESB_DISABLE_BOTH && (si->fMask & SIF_DISABLENOSCROLL)) sb.disabled = 0;
        if (!(w->style & bit)) visibility = 1;
      }
    }
    bool changed = before.min != sb.min || before.max != sb.max || before.page != sb.page ||
                   before.pos != sb.pos || before.disabled != sb.disabled;
    // A separate redraw is left out when visibility changes, because the frame is recomputed then,
    // and when the bar or the window cannot be seen.
    repaint = redraw && changed && (w->style & bit) && !visibility && ReallyVisible(w);
  }
  if (visibility) SetBarsShown(hwnd, nBar == SB_VERT ? WS_VSCROLL : WS_HSCROLL, visibility > 0);
  if (repaint) RedrawBar(hwnd, nBar, PART_NONE);
  return result;
}

BOOL GetScrollInfo(HWND hwnd, int nBar, LPSCROLLINFO si) {
  if (nBar == SB_CTL) return static_cast<BOOL>(SendMessageA(hwnd, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(si)));
  if (!si || (nBar != SB_HORZ && nBar != SB_VERT)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  UserLock lk(S().lock);
  Wnd* w = LookupOrFail(hwnd);
  if (!w) return FALSE;
  const ScrollBarState& sb = w->sb[nBar];
  if (si->fMask & SIF_RANGE) {
    si->nMin = sb.min;
    si->nMax = sb.max;
  }
  if (si->fMask & SIF_PAGE) si->nPage = sb.page;
  if (si->fMask & SIF_POS) si->nPos = sb.pos;
  // The shorter structure has no nTrackPos, so the size is checked before writing to it. Outside a
  // drag the normal position is given.
  if ((si->fMask & SIF_TRACKPOS) && si->cbSize == sizeof(SCROLLINFO)) si->nTrackPos = sb.tracking ? sb.trackPos : sb.pos;
  return TRUE;
}

int SetScrollPos(HWND hWnd, int nBar, int nPos, BOOL bRedraw) {
  // Read before the change, because SetScrollInfo returns the new position and this call promises
  // the old one.
  int old = GetScrollPos(hWnd, nBar);
  SCROLLINFO si = {sizeof(si), SIF_POS, 0, 0, 0, nPos, 0};
  SetScrollInfo(hWnd, nBar, &si, bRedraw);
  return old;
}

int GetScrollPos(HWND hWnd, int nBar) {
  SCROLLINFO si = {sizeof(si), SIF_POS, 0, 0, 0, 0, 0};
  if (nBar == SB_CTL) return static_cast<int>(SendMessageA(hWnd, SBM_GETPOS, 0, 0));
  // A failure gives 0, the same as a bar standing at 0.
  if (!GetScrollInfo(hWnd, nBar, &si)) return 0;
  return si.nPos;
}

BOOL SetScrollRange(HWND hWnd, int nBar, int nMinPos, int nMaxPos, BOOL bRedraw) {
  if (nBar == SB_CTL) {
    SendMessageA(hWnd, bRedraw ? SBM_SETRANGEREDRAW : SBM_SETRANGE, static_cast<WPARAM>(nMinPos), nMaxPos);
    return TRUE;
  }
  // SetScrollInfo's result cannot show a failure, since 0 is also a position, so the handle is
  // checked first.
  if (!IsWindow(hWnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // The page is kept, so the new range can show or hide the bar and limit the position.
  SCROLLINFO si = {sizeof(si), SIF_RANGE, nMinPos, nMaxPos, 0, 0, 0};
  SetScrollInfo(hWnd, nBar, &si, bRedraw);
  return TRUE;
}

BOOL GetScrollRange(HWND hWnd, int nBar, LPINT lpMinPos, LPINT lpMaxPos) {
  if (nBar == SB_CTL) {
    SendMessageA(hWnd, SBM_GETRANGE, reinterpret_cast<WPARAM>(lpMinPos), reinterpret_cast<LPARAM>(lpMaxPos));
    return TRUE;
  }
  SCROLLINFO si = {sizeof(si), SIF_RANGE, 0, 0, 0, 0, 0};
  if (!GetScrollInfo(hWnd, nBar, &si)) return FALSE;
  // Either pointer may be null when the caller wants just one end of the range.
  if (lpMinPos) *lpMinPos = si.nMin;
  if (lpMaxPos) *lpMaxPos = si.nMax;
  return TRUE;
}

BOOL ShowScrollBar(HWND hWnd, int wBar, BOOL bShow) {
  if (!IsWindow(hWnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  DWORD bits = 0;
  switch (wBar) {
    case SB_CTL:
      // For SB_CTL the handle is the scroll bar control itself, so the whole window is shown or
      // hidden.
      ShowWindow(hWnd, bShow ? SW_SHOW : SW_HIDE);
      return TRUE;
    case SB_HORZ: bits = WS_HSCROLL; break;
    case SB_VERT: bits = WS_VSCROLL; break;
    case SB_BOTH: bits = WS_HSCROLL | WS_VSCROLL; break;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
  }
  SetBarsShown(hWnd, bits, bShow != FALSE);
  return TRUE;
}

BOOL EnableScrollBar(HWND hWnd, UINT wSBflags, UINT wArrows) {
  if (wSBflags == SB_CTL) return static_cast<BOOL>(SendMessageA(hWnd, SBM_ENABLE_ARROWS, wArrows, 0));
  if (wSBflags != SB_HORZ && wSBflags != SB_VERT && wSBflags != SB_BOTH) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  bool changed = false;
  {
    UserLock lk(S().lock);
    Wnd* w = LookupOrFail(hWnd);
    if (!w) return FALSE;
    for (int bar = SB_HORZ; bar <= SB_VERT; ++bar) {
      // SB_HORZ and SB_VERT are used both as loop values and as indexes into the window's bar
      // states; SB_BOTH lets the two of them through.
      if (wSBflags != SB_BOTH && static_cast<int>(wSBflags) != bar) continue;
      if (w->sb[bar].disabled != (wArrows & ESB_DISABLE_BOTH)) {
        w->sb[bar].disabled = wArrows & ESB_DISABLE_BOTH;
        changed = true;
      }
    }
  }
  if (changed)
    for (int bar = SB_HORZ; bar <= SB_VERT; ++bar) RedrawBar(hWnd, bar, PART_NONE);
  // FALSE also means that the arrows were already in the requested state.
  return changed;
}
