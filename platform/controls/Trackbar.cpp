// The trackbar ("msctls_trackbar32", the slider): a thumb moved along a channel over a range
// by the mouse (dragging, or paging toward a click, repeating while held) and the keys, with tick
// marks (automatic by frequency, or placed one by one), a selection range, horizontal or
// vertical.
//
// Unlike a scroll bar the trackbar moves its own thumb, then tells its parent with WM_HSCROLL
// (WM_VSCROLL for TBS_VERT) and a TB_ code (lParam the trackbar); letting go of the mouse or of
// a key sends TB_ENDTRACK, and the mouse's release NM_RELEASEDCAPTURE.
#include "platform/controls/ControlSupport.h"

#include <algorithm>
#include <vector>

namespace {

// Implements the trackbar window class: TrackbarMessage gets each message with the window's
// TrackData, and answers from it, changes it, or hands input to the button, move and key handlers.
// No geometry is stored; Measure works it out from the client size, styles and position, so
// painting, hit-testing and the rectangle queries agree. User input changes the position through
// MoveTo and then reports through Tell, while TBM_SETPOS changes it silently. The parent may
// destroy the trackbar while it is being told, so state is touched afterwards only once IsWindow
// has been checked.
constexpr int kThumbWidth = 11;  // along the channel
constexpr int kMargin = 8;       // from the ends of the window to the channel's travel
constexpr int kChannel = 4;      // thickness of the channel
constexpr int kTicLen = 3;

struct TrackData : ctl::ControlState {
  int min = 0, max = 100;
  int pos = 0;
  int line = 1;
  int page = 20;
  bool pageSet = false;  // the page no longer follows the range
  int freq = 1;
  // Signed positions kept as DWORD bit patterns, so readers cast back to int: -5 is held as
  // 0xFFFFFFFB.
  std::vector<DWORD> tics;  // positions of the tick marks between the ends
  std::vector<DWORD> autoTics;
  // TBM_GETPTICS hands out this vector's own storage, so a caller's pointer holds good only until
  // the next CombineTics.
  std::vector<DWORD> allTics;  // what TBM_GETPTICS answers: placed then automatic ones
  int selStart = 0, selEnd = 0;
  int thumbLen = 20;
  bool dragging = false;
  // Distance from the thumb's centre to the point where it was taken; subtracting it while
  // dragging keeps the thumb from jumping to the pointer.
  int grab = 0;
  // Holds -1 when no page click is held; both codes are above zero, so a test for 0 or more means
  // paging.
  int paging = -1;  // TB_PAGEUP / TB_PAGEDOWN while a page click is held
  // The latest mouse point. Each PageStep aims at it, so a held click follows a pointer that
  // moves.
  POINT last = {0, 0};
  // Set by each key OnKey handles, even one that moved nothing, so that releasing it sends a
  // single TB_ENDTRACK however often the key repeated.
  int keyHeld = 0;
};

TrackData* Data(HWND h) { return ctl::State<TrackData>(h); }
DWORD StyleOf(HWND h) { return static_cast<DWORD>(GetWindowLongA(h, GWL_STYLE)); }
bool Vert(HWND h) { return (StyleOf(h) & TBS_VERT) != 0; }

// Takes 64 bits so that a position plus a page cannot overflow before it is limited. When the
// maximum lies below the minimum, the result is the minimum.
int Clamp(const TrackData* d, long long p) { return static_cast<int>(std::max<long long>(d->min, std::min<long long>(p, d->max))); }

// Must run after either list changes, because TBM_GETTIC, TBM_GETTICPOS and painting read only the
// combined list. Placed marks take the first indexes.
void CombineTics(TrackData* d) {
  d->allTics = d->tics;
  d->allTics.insert(d->allTics.end(), d->autoTics.begin(), d->autoTics.end());
}

// The automatic tick marks, every freq positions from the minimum (TBS_AUTOTICKS).
void RebuildTics(HWND h, TrackData* d) {
  d->autoTics.clear();
  // A range of 0..10 with frequency 3 gives 3, 6 and 9; the ends are left to Paint and
  // TBM_GETNUMTICS. The test for a positive frequency prevents an endless loop, and the 64-bit
  // counter prevents overflow near the largest int.
  if ((StyleOf(h) & TBS_AUTOTICKS) && d->freq > 0)
    for (long long p = static_cast<long long>(d->min) + d->freq; p < d->max; p += d->freq) d->autoTics.push_back(static_cast<DWORD>(p));
  CombineTics(d);
}

// Runs after either end of the range changes. Until TBM_SETPAGESIZE is sent the page is a fifth of
// the range, at least 1: 0..100 gives 20, 0..10 gives 2 and 0..3 gives 1.
void RangeChanged(HWND h, TrackData* d) {
  if (!d->pageSet) d->page = std::max(1, (d->max - d->min) / 5);
  d->pos = Clamp(d, d->pos);
  RebuildTics(h, d);
}

// ---- Geometry ---------------------------------------------------------------------------------

struct Geometry {
  int from, to;        // client coordinate (along) of the minimum and the maximum
  int across;          // where the thumb starts across the window
  int thumbLen;        // across
  RECT channel;
  RECT thumb;
};

// Scales in 64 bits and truncates; an empty range returns the start instead of dividing by zero.
// With travel from 13 to 202 and a range of 0..100, position 50 lands on 13 + 50 * 189 / 100 =
// 107.
int PosToPixel(const TrackData* d, const Geometry& g, int pos) {
  if (d->max <= d->min) return g.from;
  return g.from + static_cast<int>(static_cast<long long>(pos - d->min) * (g.to - g.from) / (d->max - d->min));
}

// The inverse of PosToPixel, with half the room added to round to the nearest position: pixel 107
// gives (94 * 100 + 94) / 189 = 50. Pixels beyond the travel are clamped to the ends.
int PixelToPos(const TrackData* d, const Geometry& g, int px) {
  if (g.to <= g.from || d->max <= d->min) return d->min;
  long long span = d->max - d->min, room = g.to - g.from;
  return Clamp(d, d->min + ((static_cast<long long>(px - g.from) * span + room / 2) / room));
}

// Works everything out as if the trackbar were horizontal, with "along" and "across" in place of x
// and y, and swaps the axes only at the end.
Geometry Measure(HWND h, const TrackData* d) {
  Geometry g = {};
  RECT rc;
  GetClientRect(h, &rc);
  bool v = Vert(h);
  int length = v ? rc.bottom : rc.right, thick = v ? rc.right : rc.bottom;
  // The travel is that of the thumb's centre, so half a thumb is kept free at each end. A window
  // 216 long gives 13 to 202; one too short collapses the travel to a single point.
  g.from = kMargin + kThumbWidth / 2;
  g.to = std::max(g.from, length - kMargin - kThumbWidth / 2 - 1);
  // Without TBS_FIXEDLENGTH the thumb is fitted to the window: the default 20 stays 20 at a
  // thickness of 30, shrinks to 10 at 18, and stops at 8.
  g.thumbLen = (StyleOf(h) & TBS_FIXEDLENGTH) ? d->thumbLen : std::max(8, std::min(d->thumbLen, thick - 8));
  DWORD s = StyleOf(h);
  int ticRoom = (s & TBS_NOTICKS) ? 0 : kTicLen + 2;
  int total = g.thumbLen + ((s & TBS_BOTH) ? 2 * ticRoom : ticRoom);
  // Thumb and tick strips are centred as one block. At thickness 30 with a thumb of 20 and one
  // strip of 5, the thumb starts at 2, or at 7 when TBS_TOP puts the strip before it.
  g.across = std::max(0, (thick - total) / 2) + (((s & TBS_TOP) || (s & TBS_BOTH)) ? ticRoom : 0);
  int mid = g.across + g.thumbLen / 2;
  RECT ch = {kMargin, mid - kChannel / 2, length - kMargin, mid - kChannel / 2 + kChannel};
  int x = PosToPixel(d, g, d->pos);
  RECT th = {x - kThumbWidth / 2, g.across, x - kThumbWidth / 2 + kThumbWidth, g.across + g.thumbLen};
  if (v) {
    g.channel = RECT{ch.top, ch.left, ch.bottom, ch.right};
    g.thumb = RECT{th.top, th.left, th.bottom, th.right};
  } else {
    g.channel = ch;
    g.thumb = th;
  }
  return g;
}

// ---- Painting ---------------------------------------------------------------------------------

void Tic(HDC hdc, bool v, int along, int a0, int a1) {
  if (v) {
    MoveToEx(hdc, a0, along, nullptr);
    LineTo(hdc, a1, along);
  } else {
    MoveToEx(hdc, along, a0, nullptr);
    LineTo(hdc, along, a1);
  }
}

void Paint(HWND h, HDC hdc) {
  TrackData* d = Data(h);
  DWORD s = StyleOf(h);
  bool v = Vert(h);
  RECT rc;
  GetClientRect(h, &rc);
  HBRUSH br = ctl::ParentBrush(h, hdc, WM_CTLCOLORSTATIC);
  FillRect(hdc, &rc, br);
  Geometry g = Measure(h, d);
  RECT ch = g.channel;
  // BF_ADJUST shrinks ch to the inside of the sunken edge, so the fills below leave the border
  // alone.
  DrawEdge(hdc, &ch, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  FillRect(hdc, &ch, GetSysColorBrush(COLOR_WINDOW));
  if ((s & TBS_ENABLESELRANGE) && d->selEnd > d->selStart) {
    RECT sel = ch;
    // The selection is stored as given, so it is limited to the range only here.
    int a = PosToPixel(d, g, Clamp(d, d->selStart)), b = PosToPixel(d, g, Clamp(d, d->selEnd));
    if (v) {
      sel.top = a;
      sel.bottom = b;
    } else {
      sel.left = a;
      sel.right = b;
    }
    FillRect(hdc, &sel, GetSysColorBrush(COLOR_HIGHLIGHT));
  }
  if (!(s & TBS_NOTICKS)) {
    HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNTEXT));
    HGDIOBJ old = SelectObject(hdc, pen);
    std::vector<int> at = {d->min, d->max};
    // Placed marks survive a narrower range; those now outside it are skipped in the loop below
    // rather than removed.
    for (DWORD t : d->allTics) at.push_back(static_cast<int>(t));
    bool after = !(s & TBS_TOP) || (s & TBS_BOTH), before = (s & TBS_TOP) || (s & TBS_BOTH);
    for (int p : at) {
      if (p < d->min || p > d->max) continue;
      int x = PosToPixel(d, g, p);
      bool end = p == d->min || p == d->max;
      if (after) Tic(hdc, v, x, g.across + g.thumbLen + 2, g.across + g.thumbLen + 2 + kTicLen + (end ? 1 : 0));
      if (before) Tic(hdc, v, x, g.across - 2 - kTicLen - (end ? 1 : 0), g.across - 2);
    }
    // The old pen goes back first, since a pen still selected into a device context must not be
    // deleted.
    SelectObject(hdc, old);
    DeleteObject(pen);
  }
  if (!(s & TBS_NOTHUMB)) {
    RECT th = g.thumb;
    FillRect(hdc, &th, GetSysColorBrush(d->dragging ? COLOR_3DLIGHT : COLOR_3DFACE));
    DrawEdge(hdc, &th, EDGE_RAISED, BF_RECT);
  }
  if (GetFocus() == h) DrawFocusRect(hdc, &rc);
}

// ---- Moving -----------------------------------------------------------------------------------

void Tell(HWND h, int code, int pos = 0) {
  if (HWND parent = GetParent(h))
    SendMessageA(parent, Vert(h) ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, static_cast<WORD>(pos)), reinterpret_cast<LPARAM>(h));
}

// Moves the thumb; true when it moved.
bool MoveTo(HWND h, TrackData* d, long long pos) {
  int p = Clamp(d, pos);
  if (p == d->pos) return false;
  d->pos = p;
  InvalidateRect(h, nullptr, FALSE);
  return true;
}

// Serves both the first click and each timer repeat. From 60 with a page of 20 and the pointer at
// 70 it stops at 70, not 80; once there it returns without telling the parent.
void PageStep(HWND h, TrackData* d) {
  Geometry g = Measure(h, d);
  int target = PixelToPos(d, g, Vert(h) ? d->last.y : d->last.x);
  // Pages toward the point held, never past it.
  if (d->paging == TB_PAGEUP) {
    if (d->pos <= target) return;
    MoveTo(h, d, std::max<long long>(target, static_cast<long long>(d->pos) - d->page));
  } else {
    if (d->pos >= target) return;
    MoveTo(h, d, std::min<long long>(target, static_cast<long long>(d->pos) + d->page));
  }
  Tell(h, d->paging);
}

// Ends a drag or a held page click, whether through button release, lost capture or disabling.
// TB_THUMBPOSITION is sent only after a drag, before TB_ENDTRACK and NM_RELEASEDCAPTURE.
void EndMouse(HWND h, TrackData* d) {
  if (!d->dragging && d->paging < 0) return;
  bool dragged = d->dragging;
  // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once and so re-enters this
  // function; the second call then returns at the first test and nothing is reported twice.
  d->dragging = false;
  d->paging = -1;
  KillTimer(h, kTrackbarRepeatTimer);
  if (GetCapture() == h) ReleaseCapture();
  InvalidateRect(h, nullptr, FALSE);
  if (dragged) Tell(h, TB_THUMBPOSITION, d->pos);
  if (!IsWindow(h)) return;
  Tell(h, TB_ENDTRACK);
  if (!IsWindow(h)) return;
  NMHDR hdr = {};
  ctl::NotifyParentNM(h, &hdr, NM_RELEASEDCAPTURE);
}

void OnButtonDown(HWND h, TrackData* d, POINT p) {
  if (GetFocus() != h) {
    SetFocus(h);
    // Changing the focus runs other windows' handlers, which may destroy this one, so the state is
    // fetched again.
    if (!IsWindow(h) || !(d = Data(h))) return;
  }
  if (d->dragging || d->paging >= 0) return;
  Geometry g = Measure(h, d);
  d->last = p;
  SetCapture(h);
  if (!(StyleOf(h) & TBS_NOTHUMB) && ctl::PtIn(g.thumb, p)) {
    d->dragging = true;
    // With the thumb's centre at 107, a press at 110 stores 3.
    d->grab = (Vert(h) ? p.y : p.x) - PosToPixel(d, g, d->pos);
    InvalidateRect(h, nullptr, FALSE);
    return;
  }
  int at = Vert(h) ? p.y : p.x;
  d->paging = at < PosToPixel(d, g, d->pos) ? TB_PAGEUP : TB_PAGEDOWN;
  PageStep(h, d);
  // Started after the first step because the parent may have destroyed the window during it.
  if (IsWindow(h)) SetTimer(h, kTrackbarRepeatTimer, kTrackbarFirstDelay, nullptr);
}

// The point is recorded even without a drag, for PageStep to use. While dragging, the parent hears
// only of moves that change the position, not of each pixel.
void OnMouseMove(HWND h, TrackData* d, POINT p) {
  d->last = p;
  if (!d->dragging) return;
  Geometry g = Measure(h, d);
  int pos = PixelToPos(d, g, (Vert(h) ? p.y : p.x) - d->grab);
  if (MoveTo(h, d, pos)) Tell(h, TB_THUMBTRACK, d->pos);
}

// Left and up go toward the minimum in either orientation. The code is sent only when the position
// changed; keys not listed leave keyHeld untouched.
void OnKey(HWND h, TrackData* d, UINT vk) {
  long long target;
  int code;
  switch (vk) {
    case VK_LEFT:
    case VK_UP: target = static_cast<long long>(d->pos) - d->line; code = TB_LINEUP; break;
    case VK_RIGHT:
    case VK_DOWN: target = static_cast<long long>(d->pos) + d->line; code = TB_LINEDOWN; break;
    case VK_PRIOR: target = static_cast<long long>(d->pos) - d->page; code = TB_PAGEUP; break;
    case VK_NEXT: target = static_cast<long long>(d->pos) + d->page; code = TB_PAGEDOWN; break;
    case VK_HOME: target = d->min; code = TB_TOP; break;
    case VK_END: target = d->max; code = TB_BOTTOM; break;
    default: return;
  }
  d->keyHeld = 1;
  if (MoveTo(h, d, target)) Tell(h, code);
}

LRESULT TrackbarMessage(HWND h, TrackData* d, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_NCCREATE:
      return DefWindowProcA(h, msg, wp, lp);
    case WM_CREATE:
      RebuildTics(h, d);
      return 0;
    case WM_NCDESTROY:
      return DefWindowProcA(h, msg, wp, lp);
    case WM_ERASEBKGND:
      // Paint fills the whole client area itself, so erasing beforehand would only flicker.
      return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT: {
      ctl::PaintScope ps(h, wp);
      if (ps.dc()) Paint(h, ps.dc());
      return 0;
    }
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_SIZE:
      InvalidateRect(h, nullptr, FALSE);
      return 0;
    case WM_ENABLE:
      // A disabled window gets no mouse input, so a drag in progress would never see its button
      // release.
      if (!wp) EndMouse(h, d);
      InvalidateRect(h, nullptr, FALSE);
      return 0;
    case WM_STYLECHANGED:
      // TBS_AUTOTICKS may have been switched on or off.
      RebuildTics(h, d);
      InvalidateRect(h, nullptr, FALSE);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      OnButtonDown(h, d, ctl::PointOf(lp));
      return 0;
    case WM_MOUSEMOVE:
      OnMouseMove(h, d, ctl::PointOf(lp));
      return 0;
    case WM_LBUTTONUP:
      EndMouse(h, d);
      return 0;
    case WM_CAPTURECHANGED:
      if (reinterpret_cast<HWND>(lp) != h) EndMouse(h, d);
      return 0;
    case WM_TIMER:
      if (wp != kTrackbarRepeatTimer) return 0;
      if (d->paging < 0) {
        KillTimer(h, kTrackbarRepeatTimer);
        return 0;
      }
      // Setting a timer with the same identifier replaces it, which turns the first delay of 400
      // ms into repeats of 100 ms. It comes before PageStep, whose message to the parent may end
      // the window.
      SetTimer(h, kTrackbarRepeatTimer, kTrackbarRepeatDelay, nullptr);
      PageStep(h, d);
      return 0;
    case WM_KEYDOWN:
      OnKey(h, d, static_cast<UINT>(wp));
      return 0;
    case WM_KEYUP:
      if (d->keyHeld) {
        d->keyHeld = 0;
        Tell(h, TB_ENDTRACK);
      }
      return 0;
    case TBM_GETPOS:
      return d->pos;
    case TBM_GETRANGEMIN:
      return d->min;
    case TBM_GETRANGEMAX:
      return d->max;
    case TBM_SETPOS:
      d->pos = Clamp(d, static_cast<int>(lp));
      if (wp) InvalidateRect(h, nullptr, FALSE);
      return 0;
    case TBM_SETRANGE:
      // Through short, so a negative end packed into a word keeps its sign. Ends outside 16 bits
      // need TBM_SETRANGEMIN and TBM_SETRANGEMAX.
      d->min = static_cast<short>(LOWORD(lp));
      d->max = static_cast<short>(HIWORD(lp));
      RangeChanged(h, d);
      if (wp) InvalidateRect(h, nullptr, FALSE);
      return 0;
    case TBM_SETRANGEMIN:
    case TBM_SETRANGEMAX:
      (msg == TBM_SETRANGEMIN ? d->min : d->max) = static_cast<int>(lp);
      RangeChanged(h, d);
      if (wp) InvalidateRect(h, nullptr, FALSE);
      return 0;
    case TBM_GETTIC:
      if (wp >= d->allTics.size()) return -1;
      return static_cast<LRESULT>(static_cast<int>(d->allTics[wp]));
    case TBM_SETTIC: {
      int p = static_cast<int>(lp);
      if (p < d->min || p > d->max) return FALSE;
      d->tics.push_back(static_cast<DWORD>(p));
      CombineTics(d);
      InvalidateRect(h, nullptr, FALSE);
      return TRUE;
    }
    case TBM_CLEARTICS:
      // Every mark goes but those at the ends, which are always drawn.
      d->tics.clear();
      // Automatic marks return with the next RebuildTics, that is after a change of range,
      // frequency or style.
      d->autoTics.clear();
      CombineTics(d);
      if (wp) InvalidateRect(h, nullptr, FALSE);
      return 0;
    case TBM_SETTICFREQ:
      d->freq = static_cast<int>(wp);
      RebuildTics(h, d);
      InvalidateRect(h, nullptr, FALSE);
      return 0;
    case TBM_GETNUMTICS:
      // The two marks at the ends are not in the list, hence the 2.
      return (StyleOf(h) & TBS_NOTICKS) ? 0 : static_cast<LRESULT>(d->allTics.size() + 2);
    case TBM_GETPTICS:
      return d->allTics.empty() ? 0 : reinterpret_cast<LRESULT>(d->allTics.data());
    case TBM_GETTICPOS: {
      if (wp >= d->allTics.size()) return -1;
      return PosToPixel(d, Measure(h, d), static_cast<int>(d->allTics[wp]));
    }
    case TBM_SETSEL:
      d->selStart = static_cast<short>(LOWORD(lp));
      d->selEnd = static_cast<short>(HIWORD(lp));
      if (wp) InvalidateRect(h, nullptr, FALSE);
      return 0;
    case TBM_SETSELSTART:
    case TBM_SETSELEND:
      (msg == TBM_SETSELSTART ? d->selStart : d->selEnd) = static_cast<int>(lp);
      if (wp) InvalidateRect(h, nullptr, FALSE);
      return 0;
    case TBM_GETSELSTART:
      return d->selStart;
    case TBM_GETSELEND:
      return d->selEnd;
    case TBM_CLEARSEL:
      d->selStart = d->selEnd = 0;
      if (wp) InvalidateRect(h, nullptr, FALSE);
      return 0;
    case TBM_SETPAGESIZE: {
      int old = d->page;
      d->page = static_cast<int>(lp);
      // From here on RangeChanged leaves the page size alone.
      d->pageSet = true;
      return old;
    }
    case TBM_GETPAGESIZE:
      return d->page;
    case TBM_SETLINESIZE: {
      int old = d->line;
      d->line = static_cast<int>(lp);
      return old;
    }
    case TBM_GETLINESIZE:
      return d->line;
    case TBM_GETTHUMBRECT:
      if (lp) *reinterpret_cast<RECT*>(lp) = Measure(h, d).thumb;
      return 0;
    case TBM_GETCHANNELRECT:
      if (lp) *reinterpret_cast<RECT*>(lp) = Measure(h, d).channel;
      return 0;
    case TBM_SETTHUMBLENGTH:
      if (StyleOf(h) & TBS_FIXEDLENGTH) {
        d->thumbLen = std::max(1, static_cast<int>(wp));
        InvalidateRect(h, nullptr, FALSE);
      }
      return 0;
    case TBM_GETTHUMBLENGTH:
      return Measure(h, d).thumbLen;
    default:
      return DefWindowProcA(h, msg, wp, lp);
  }
}
constexpr WNDPROC TrackbarProc = ctl::StateProc<TrackData, TrackbarMessage>;

}  // namespace

// CS_DBLCLKS makes the second of two quick clicks arrive as a double click, which is handled as
// another press. The redraw styles are there because the geometry depends on the client size.
void RegisterTrackbarClass() {
  ctl::RegisterClass(TRACKBAR_CLASSA, TrackbarProc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, IDC_ARROW, nullptr);
}
