// The "ScrollBar" control: a horizontal or vertical scroll bar standing alone, with its range,
// page and position (SBM_ messages, which SetScrollInfo and the other scroll calls with SB_CTL
// reach), arrows that repeat while held, page clicks, thumb dragging and the arrow keys.
//
// As in Win32 the bar never moves itself: it tells its parent what the user asks for with
// WM_HSCROLL / WM_VSCROLL (SB_ codes, lParam the bar) and the parent sets the new position.
#include "platform/controls/ControlSupport.h"

#include <algorithm>

namespace {

// Turns mouse, timer and key input into scroll notifications to the parent and keeps the range,
// page and position the parent sets. Measure derives the layout from the current state each time
// it is needed, and Paint and PartAt both work from it, so what is drawn and what is hit agree. A
// press runs from OnButtonDown, through OnMouseMove or OnTimer, to EndTracking, with the pressed
// part in held. The parent may change or destroy the bar while it handles a notification, so the
// window is checked again before further use.
constexpr int kMinThumb = 8;

// The values are the SB_ codes themselves, so a held part can be passed straight to Tell. kNone is
// -1 because SB_LINEUP is 0.
enum Part { kNone = -1, kLineUp = SB_LINEUP, kLineDown = SB_LINEDOWN, kPageUp = SB_PAGEUP, kPageDown = SB_PAGEDOWN,
            kThumb = SB_THUMBTRACK };

struct BarData : ctl::ControlState {
  int min = 0, max = 0;  // a new control's range is empty, as in Win32
  UINT page = 0;
  int pos = 0;
  // Where the drag has brought the thumb. It stays apart from pos, which changes only when a
  // message sets it.
  int trackPos = 0;
  UINT arrows = ESB_ENABLE_BOTH;  // disabled arrows
  int held = kNone;               // the part pressed with the mouse
  bool inside = false;            // the pointer is still over it
  bool tracking = false;          // the thumb is being dragged
  int grab = 0;                   // where in the thumb it was grabbed
  POINT last = {0, 0};
  // The last position reported in this drag, so that mouse moves within the same position send
  // nothing.
  int lastSent = 0;
};

BarData* Data(HWND h) { return ctl::State<BarData>(h); }
DWORD StyleOf(HWND h) { return static_cast<DWORD>(GetWindowLongA(h, GWL_STYLE)); }
bool Vertical(HWND h) { return (StyleOf(h) & SBS_VERT) != 0; }

// The highest position, at which the last page ends exactly at max: range 0 .. 99 with page 10
// gives 90. Pages of 0 and 1 both give 99.
int MaxPos(const BarData* d) { return std::max(d->min, d->max - std::max(static_cast<int>(d->page) - 1, 0)); }
// False when one page covers the range, as with 0 .. 99 and page 100, and for the empty range of a
// new control.
bool Needed(const BarData* d) { return d->max - std::max(static_cast<int>(d->page) - 1, 0) > d->min; }
bool Disabled(HWND h, const BarData* d) {
  return !IsWindowEnabled(h) || d->arrows == ESB_DISABLE_BOTH || !Needed(d);
}

struct Geometry {
  RECT bar;
  int length;    // along the bar
  int arrow;     // length of each arrow button
  int trackLen;
  int thumbPos;  // from the start of the track
  int thumbLen;  // 0: no thumb
};

// Lays the bar out along its length. A bar 200 long and 16 thick has arrows of 16 and a track of
// 168; range 0 .. 99 with page 10 gives a thumb of 16, and position 45 of at most 90 puts it at 45
// * 152 / 90 = 76. thumbLen stays 0 when the bar is disabled or the thumb does not fit.
Geometry Measure(HWND h, const BarData* d) {
  Geometry g = {};
  GetClientRect(h, &g.bar);
  bool v = Vertical(h);
  g.length = v ? g.bar.bottom : g.bar.right;
  int thick = v ? g.bar.right : g.bar.bottom;
  // On a bar too short for two square arrows, each gets half the length.
  g.arrow = std::min(thick, g.length / 2);
  g.trackLen = g.length - 2 * g.arrow;
  if (Disabled(h, d) || g.trackLen <= 0) return g;
  int range = d->max - d->min + 1;
  int len = d->page ? static_cast<int>(static_cast<long long>(g.trackLen) * d->page / range) : thick;
  len = std::max(len, kMinThumb);
  if (len > g.trackLen) return g;
  g.thumbLen = len;
  // During a drag the thumb is drawn at the dragged position, even if the parent has not set it
  // yet.
  int pos = d->tracking ? d->trackPos : d->pos;
  int span = MaxPos(d) - d->min;
  g.thumbPos = span > 0 ? static_cast<int>(static_cast<long long>(pos - d->min) * (g.trackLen - len) / span) : 0;
  return g;
}

int PartAt(HWND h, const Geometry& g, POINT p) {
  if (!ctl::PtIn(g.bar, p)) return kNone;
  int along = Vertical(h) ? p.y : p.x;
  if (along < g.arrow) return kLineUp;
  if (along >= g.length - g.arrow) return kLineDown;
  int t = along - g.arrow;
  // Without a thumb to divide the track, each half of it pages its own way.
  if (!g.thumbLen) return t < g.trackLen / 2 ? kPageUp : kPageDown;
  if (t < g.thumbPos) return kPageUp;
  if (t >= g.thumbPos + g.thumbLen) return kPageDown;
  return kThumb;
}

void Paint(HWND h, HDC hdc) {
  BarData* d = Data(h);
  DWORD style = StyleOf(h);
  RECT rc;
  GetClientRect(h, &rc);
  if (style & (SBS_SIZEBOX | SBS_SIZEGRIP)) {
    FillRect(hdc, &rc, GetSysColorBrush(COLOR_3DFACE));
    if (style & SBS_SIZEGRIP) DrawFrameControl(hdc, &rc, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
    return;
  }
  HBRUSH track = ctl::ParentBrush(h, hdc, WM_CTLCOLORSCROLLBAR);
  Geometry g = Measure(h, d);
  bool v = Vertical(h);
  bool off = Disabled(h, d);
  RECT a1 = g.bar, a2 = g.bar;
  if (v) {
    a1.bottom = a1.top + g.arrow;
    a2.top = a2.bottom - g.arrow;
  } else {
    a1.right = a1.left + g.arrow;
    a2.left = a2.right - g.arrow;
  }
  bool held1 = d->held == kLineUp && d->inside, held2 = d->held == kLineDown && d->inside;
  UINT s1 = (v ? DFCS_SCROLLUP : DFCS_SCROLLLEFT) | ((off || (d->arrows & ESB_DISABLE_LTUP)) ? DFCS_INACTIVE : 0) |
            (held1 ? DFCS_PUSHED | DFCS_FLAT : 0);
  UINT s2 = (v ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT) | ((off || (d->arrows & ESB_DISABLE_RTDN)) ? DFCS_INACTIVE : 0) |
            (held2 ? DFCS_PUSHED | DFCS_FLAT : 0);
  DrawFrameControl(hdc, &a1, DFC_SCROLL, s1);
  DrawFrameControl(hdc, &a2, DFC_SCROLL, s2);
  RECT t = g.bar;
  if (v) {
    t.top = a1.bottom;
    t.bottom = a2.top;
  } else {
    t.left = a1.right;
    t.right = a2.left;
  }
  if (ctl::Empty(t)) return;
  FillRect(hdc, &t, track);
  if (!g.thumbLen) return;
  RECT thumb = t;
  if (v) {
    thumb.top = t.top + g.thumbPos;
    thumb.bottom = thumb.top + g.thumbLen;
  } else {
    thumb.left = t.left + g.thumbPos;
    thumb.right = thumb.left + g.thumbLen;
  }
  // While a page click is held, the track between that arrow and the thumb is drawn dark.
  if ((d->held == kPageUp || d->held == kPageDown) && d->inside) {
    RECT page = t;
    if (d->held == kPageUp) (v ? page.bottom : page.right) = v ? thumb.top : thumb.left;
    else (v ? page.top : page.left) = v ? thumb.bottom : thumb.right;
    FillRect(hdc, &page, GetSysColorBrush(COLOR_3DDKSHADOW));
  }
  FillRect(hdc, &thumb, GetSysColorBrush(COLOR_3DFACE));
  DrawEdge(hdc, &thumb, EDGE_RAISED, BF_RECT);
}

// The message has room for only the low 16 bits of the position. A parent with a larger range can
// read the full value with SBM_GETSCROLLINFO and SIF_TRACKPOS.
void Tell(HWND h, int code, int pos = 0) {
  HWND parent = GetParent(h);
  if (!parent) return;
  SendMessageA(parent, Vertical(h) ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, static_cast<WORD>(pos)),
               reinterpret_cast<LPARAM>(h));
}

void Redraw(HWND h) { InvalidateRect(h, nullptr, FALSE); }

// Keeps page and position within the range; the page is at most the range's size.
void Clamp(BarData* d) {
  // The order matters: a valid range makes the size at least 1, the page is cut to that size, and
  // only then does MaxPos give the right limit. Range 0 .. 99 with page 200 ends with page 100 and
  // position 0.
  if (d->max < d->min) d->max = d->min;
  UINT size = static_cast<UINT>(d->max - d->min + 1);
  if (d->page > size) d->page = size;
  d->pos = std::clamp(d->pos, d->min, MaxPos(d));
}

int SetInfo(HWND h, BarData* d, const SCROLLINFO* si, BOOL redraw) {
  // Accepts the structure with or without its nTrackPos field. With another size nothing changes
  // and the current position is the answer.
  if (!si || (si->cbSize != sizeof(SCROLLINFO) && si->cbSize != sizeof(SCROLLINFO) - sizeof(si->nTrackPos)))
    return d->pos;
  if (si->fMask & SIF_RANGE) {
    d->min = si->nMin;
    d->max = si->nMax;
  }
  if (si->fMask & SIF_PAGE) d->page = si->nPage;
  if (si->fMask & SIF_POS) d->pos = si->nPos;
  // Clamped once after all fields are in, so a new position is judged against the new range and
  // page, not the old ones.
  Clamp(d);
  // Greys the bar when there is nothing to scroll, and enables both arrows again once there is.
  if (si->fMask & SIF_DISABLENOSCROLL) d->arrows = Needed(d) ? ESB_ENABLE_BOTH : ESB_DISABLE_BOTH;
  if (redraw) Redraw(h);
  return d->pos;
}

// ---- Mouse tracking ---------------------------------------------------------------------------

void EndTracking(HWND h, BarData* d) {
  if (d->held == kNone) return;
  int part = d->held;
  bool tracked = d->tracking;
  int final = d->trackPos;
  // Cleared before ReleaseCapture, which brings WM_CAPTURECHANGED back here; that nested call
  // finds kNone and returns, so the parent is told only once.
  d->held = kNone;
  d->tracking = false;
  d->inside = false;
  KillTimer(h, kScrollBarRepeatTimer);
  if (GetCapture() == h) ReleaseCapture();
  Redraw(h);
  // From here only the local copies are used, since the parent may destroy the bar in its answer.
  if (part == kThumb && tracked) Tell(h, SB_THUMBPOSITION, final);
  if (IsWindow(h)) Tell(h, SB_ENDSCROLL);
}

void OnButtonDown(HWND h, BarData* d, POINT p) {
  if (StyleOf(h) & (SBS_SIZEBOX | SBS_SIZEGRIP)) return;
  if ((StyleOf(h) & WS_TABSTOP) && GetFocus() != h) {
    SetFocus(h);
    // Setting the focus runs other handlers, which may destroy the window, so the state is fetched
    // anew.
    if (!IsWindow(h) || !(d = Data(h))) return;
  }
  if (Disabled(h, d)) return;
  Geometry g = Measure(h, d);
  int part = PartAt(h, g, p);
  if (part == kNone) return;
  if (part == kLineUp && (d->arrows & ESB_DISABLE_LTUP)) return;
  if (part == kLineDown && (d->arrows & ESB_DISABLE_RTDN)) return;
  d->held = part;
  d->inside = true;
  d->last = p;
  SetCapture(h);
  if (part == kThumb) {
    d->tracking = true;
    d->trackPos = d->pos;
    d->lastSent = d->pos;
    // Remembers the distance from the thumb's start to the pointer, so the thumb does not jump on
    // the first move. With an arrow of 16 and the thumb at 76, a press at 100 gives 8.
    d->grab = (Vertical(h) ? p.y : p.x) - g.arrow - g.thumbPos;
    Redraw(h);
    return;
  }
  Redraw(h);
  Tell(h, part);
  // The first notification is sent at once and repeats wait for the longer wording of the timer.
  // If the parent ended the press meanwhile, OnTimer finds no held part and stops it.
  if (IsWindow(h)) SetTimer(h, kScrollBarRepeatTimer, kScrollBarFirstDelay, nullptr);
}

void OnMouseMove(HWND h, BarData* d, POINT p) {
  if (d->held == kNone) return;
  d->last = p;
  Geometry g = Measure(h, d);
  if (d->held == kThumb) {
    int room = g.trackLen - g.thumbLen;
    int along = (Vertical(h) ? p.y : p.x) - g.arrow - d->grab;
    int px = std::clamp(along, 0, std::max(room, 0));
    int span = MaxPos(d) - d->min;
    // The reverse of the thumb position in Measure, rounded to the nearest. With room 152 and span
    // 90, pixel 101 gives 60, where plain division would give 59.
    int pos = room > 0 ? d->min + static_cast<int>((static_cast<long long>(px) * span + room / 2) / room) : d->min;
    d->trackPos = pos;
    if (pos != d->lastSent) {
      d->lastSent = pos;
      Redraw(h);
      Tell(h, SB_THUMBTRACK, pos);
    }
    return;
  }
  // Leaving the held part releases its pushed look and pauses the repeats; coming back over it
  // resumes them.
  bool inside = PartAt(h, g, p) == d->held;
  if (inside != d->inside) {
    d->inside = inside;
    Redraw(h);
  }
}

void OnTimer(HWND h, BarData* d) {
  if (d->held == kNone || d->held == kThumb) {
    KillTimer(h, kScrollBarRepeatTimer);
    return;
  }
  // Setting the timer again under the same id replaces the first delay with the repeat delay.
  SetTimer(h, kScrollBarRepeatTimer, kScrollBarRepeatDelay, nullptr);
  // Paging stops once the thumb has come to the pointer.
  Geometry g = Measure(h, d);
  // The part is worked out afresh from the last pointer position, because the parent may have
  // moved the thumb under a pointer that stands still.
  if (d->inside && PartAt(h, g, d->last) == d->held) Tell(h, d->held);
}

LRESULT ScrollBarMessage(HWND h, BarData* d, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_NCCREATE:
      return DefWindowProcA(h, msg, wp, lp);
    case WM_NCDESTROY:
      return DefWindowProcA(h, msg, wp, lp);
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT: {
      ctl::PaintScope ps(h, wp);
      if (ps.dc()) Paint(h, ps.dc());
      return 0;
    }
    case WM_GETDLGCODE:
      // Without this a dialog would use the arrow keys to move the focus.
      return DLGC_WANTARROWS;
    case WM_ENABLE:
      if (!wp) EndTracking(h, d);
      Redraw(h);
      return 0;
    case WM_SIZE:
      Redraw(h);
      return 0;
    case WM_LBUTTONDOWN:
    // With CS_DBLCLKS the second of two quick presses arrives as a double click; it counts as
    // another press, or fast clicking would lose steps.
    case WM_LBUTTONDBLCLK:
      OnButtonDown(h, d, ctl::PointOf(lp));
      return 0;
    case WM_MOUSEMOVE:
      OnMouseMove(h, d, ctl::PointOf(lp));
      return 0;
    case WM_LBUTTONUP:
      EndTracking(h, d);
      return 0;
    case WM_CAPTURECHANGED:
      // Another window taking the capture ends the press, as the button's release would no longer
      // arrive here.
      if (reinterpret_cast<HWND>(lp) != h) EndTracking(h, d);
      return 0;
    case WM_TIMER:
      if (wp == kScrollBarRepeatTimer) OnTimer(h, d);
      return 0;
    case WM_KEYDOWN: {
      int code = -1;
      switch (wp) {
        case VK_UP:
        case VK_LEFT: code = SB_LINEUP; break;
        case VK_DOWN:
        case VK_RIGHT: code = SB_LINEDOWN; break;
        case VK_PRIOR: code = SB_PAGEUP; break;
        case VK_NEXT: code = SB_PAGEDOWN; break;
        case VK_HOME: code = SB_TOP; break;
        case VK_END: code = SB_BOTTOM; break;
        default: break;
      }
      if (code >= 0 && !Disabled(h, d)) {
        Tell(h, code);
        // Each key press is a complete scroll of its own, closed by SB_ENDSCROLL.
        if (IsWindow(h)) Tell(h, SB_ENDSCROLL);
      }
      return 0;
    }
    case SBM_SETPOS: {
      int old = d->pos;
      d->pos = static_cast<int>(wp);
      Clamp(d);
      if (lp && d->pos != old) Redraw(h);
      return old;
    }
    case SBM_GETPOS:
      return d->pos;
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW: {
      int old = d->pos;
      d->min = static_cast<int>(wp);
      d->max = static_cast<int>(lp);
      Clamp(d);
      if (msg == SBM_SETRANGEREDRAW) Redraw(h);
      // Answers the old position only if the new range moved it, otherwise 0.
      return d->pos != old ? old : 0;
    }
    case SBM_GETRANGE:
      if (wp) *reinterpret_cast<LPINT>(wp) = d->min;
      if (lp) *reinterpret_cast<LPINT>(lp) = d->max;
      return 0;
    case SBM_ENABLE_ARROWS: {
      UINT arrows = static_cast<UINT>(wp) & ESB_DISABLE_BOTH;
      if (arrows == d->arrows) return FALSE;
      d->arrows = arrows;
      // Stops a running repeat or drag, which a fully disabled bar must not continue.
      if (arrows == ESB_DISABLE_BOTH) EndTracking(h, d);
      Redraw(h);
      return TRUE;
    }
    case SBM_SETSCROLLINFO:
      return SetInfo(h, d, reinterpret_cast<const SCROLLINFO*>(lp), static_cast<BOOL>(wp));
    case SBM_GETSCROLLINFO: {
      auto* si = reinterpret_cast<SCROLLINFO*>(lp);
      if (!si) return FALSE;
      if (si->fMask & SIF_RANGE) {
        si->nMin = d->min;
        si->nMax = d->max;
      }
      if (si->fMask & SIF_PAGE) si->nPage = d->page;
      if (si->fMask & SIF_POS) si->nPos = d->pos;
      // nTrackPos is written only if the caller's structure is large enough to have it. Outside a
      // drag it is the plain position.
      if ((si->fMask & SIF_TRACKPOS) && si->cbSize >= sizeof(SCROLLINFO)) si->nTrackPos = d->tracking ? d->trackPos : d->pos;
      return TRUE;
    }
    default:
      return DefWindowProcA(h, msg, wp, lp);
  }
}
constexpr WNDPROC ScrollBarProc = ctl::StateProc<BarData, ScrollBarMessage>;

}  // namespace

void RegisterScrollBarCtlClass() {
  ctl::RegisterClass(WC_SCROLLBARA, ScrollBarProc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, IDC_ARROW, nullptr);
}
