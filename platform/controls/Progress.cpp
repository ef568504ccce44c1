// The progress bar ("msctls_progress32"): a range, a position and a step, drawn as blocks or,
// with PBS_SMOOTH, as one bar, horizontally or (PBS_VERTICAL) from the bottom up, in the
// highlight colour or the colours it is given.
#include "platform/controls/ControlSupport.h"

#include <algorithm>

namespace {

// Keeps a progress bar's state per window and turns PBM_ messages into changes of it.
// ProgressMessage is the entry point: position changes go through SetPos, which holds the value
// inside the range, and setters that alter the look only invalidate the window. Drawing happens
// later, when WM_PAINT or WM_PRINTCLIENT has Paint read the same state.
struct ProgressData : ctl::ControlState {
  int low = 0, high = 100;
  int pos = 0;
  int step = 10;
  COLORREF bar = CLR_DEFAULT;
  COLORREF back = CLR_DEFAULT;
};

ProgressData* Data(HWND h) { return ctl::State<ProgressData>(h); }
DWORD StyleOf(HWND h) { return static_cast<DWORD>(GetWindowLongA(h, GWL_STYLE)); }

// The previous range as the 16-bit pair that PBM_SETRANGE answers.
LRESULT OldRange(const ProgressData* d) { return MAKELONG(static_cast<WORD>(d->low), static_cast<WORD>(d->high)); }

// Takes 64 bits so that a sum too large for an int is clamped instead of wrapping round. The
// limits are sorted first because low may be above high, and std::clamp needs them in order.
// Answers the position before.
int SetPos(HWND h, ProgressData* d, long long pos) {
  int old = d->pos;
  d->pos = static_cast<int>(std::clamp<long long>(pos, std::min(d->low, d->high), std::max(d->low, d->high)));
  if (d->pos != old) InvalidateRect(h, nullptr, FALSE);
  return old;
}

void SetRange(HWND h, ProgressData* d, int low, int high) {
  d->low = low;
  d->high = high;
  // Going through SetPos brings the old position into the new range: 3000000 becomes 20 when the
  // range turns to 10 .. 20.
  SetPos(h, d, d->pos);
  // Needed even when the position stays, as the same position fills a different share of a new
  // range.
  InvalidateRect(h, nullptr, FALSE);
}

void Paint(HWND h, HDC hdc) {
  ProgressData* d = Data(h);
  RECT rc;
  GetClientRect(h, &rc);
  HBRUSH back = d->back == CLR_DEFAULT ? GetSysColorBrush(COLOR_3DFACE) : CreateSolidBrush(d->back);
  FillRect(hdc, &rc, back);
  // Only a brush created here is deleted; the system colour brushes belong to the system.
  if (d->back != CLR_DEFAULT) DeleteObject(back);
  RECT in = rc;
  ctl::Inflate(&in, -1, -1);
  bool vertical = (StyleOf(h) & PBS_VERTICAL) != 0;
  int span = d->high - d->low;
  int extent = vertical ? in.bottom - in.top : in.right - in.left;
  // Leaves before the division below, which an empty range would make a division by zero, and
  // before the bar brush is created.
  if (span <= 0 || extent <= 0) return;
  // Multiplied in 64 bits, since a range in the millions times the pixels can pass an int. With
  // 198 pixels, range 0 .. 100 and position 40 this gives 79.
  int filled = static_cast<int>(static_cast<long long>(extent) * (d->pos - d->low) / span);
  if (filled <= 0) return;
  HBRUSH bar = d->bar == CLR_DEFAULT ? GetSysColorBrush(COLOR_HIGHLIGHT) : CreateSolidBrush(d->bar);
  if (StyleOf(h) & PBS_SMOOTH) {
    RECT r = in;
    if (vertical) r.top = in.bottom - filled;
    else r.right = in.left + filled;
    FillRect(hdc, &r, bar);
  } else {
    // Blocks two thirds as long as the bar is thick, two pixels apart; the last may be cut.
    int thick = vertical ? in.right - in.left : in.bottom - in.top;
    // A bar 18 pixels thick has blocks of 12 starting every 14. With 79 pixels filled the last
    // starts at 70 and is drawn whole to 82, because blocks are cut at the extent and not at the
    // filled length.
    int block = std::max(2, thick * 2 / 3), gap = 2;
    for (int at = 0; at < filled; at += block + gap) {
      int len = std::min(block, extent - at);
      if (len <= 0) break;
      RECT r = in;
      if (vertical) {
        r.bottom = in.bottom - at;
        r.top = r.bottom - len;
      } else {
        r.left = in.left + at;
        r.right = r.left + len;
      }
      FillRect(hdc, &r, bar);
    }
  }
  if (d->bar != CLR_DEFAULT) DeleteObject(bar);
}

LRESULT ProgressMessage(HWND h, ProgressData* d, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_NCCREATE: {
      // The bar always has its thin sunken edge.
      LONG ex = GetWindowLongA(h, GWL_EXSTYLE);
      if (!(ex & WS_EX_STATICEDGE)) SetWindowLongA(h, GWL_EXSTYLE, ex | WS_EX_STATICEDGE);
      return DefWindowProcA(h, msg, wp, lp);
    }
    case WM_NCDESTROY:
      return DefWindowProcA(h, msg, wp, lp);
    // Reports the background as erased; Paint fills the whole client area itself.
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT: {
      ctl::PaintScope ps(h, wp);
      if (ps.dc()) Paint(h, ps.dc());
      return 0;
    }
    case WM_NCHITTEST:
      return DefWindowProcA(h, msg, wp, lp);
    case PBM_SETRANGE: {
      LRESULT old = OldRange(d);
      // The casts to short keep the sign, so a packed limit of 0xFFF6 arrives as -10.
      SetRange(h, d, static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp)));
      return old;
    }
    case PBM_SETRANGE32: {
      LRESULT old = OldRange(d);
      SetRange(h, d, static_cast<int>(wp), static_cast<int>(lp));
      return old;
    }
    case PBM_GETRANGE:
      if (lp) {
        reinterpret_cast<PPBRANGE>(lp)->iLow = d->low;
        reinterpret_cast<PPBRANGE>(lp)->iHigh = d->high;
      }
      return wp ? d->low : d->high;
    case PBM_SETPOS:
      return SetPos(h, d, static_cast<int>(wp));
    case PBM_GETPOS:
      return d->pos;
    case PBM_DELTAPOS:
      return SetPos(h, d, static_cast<long long>(d->pos) + static_cast<int>(wp));
    case PBM_SETSTEP: {
      int old = d->step;
      d->step = static_cast<int>(wp);
      return old;
    }
    case PBM_STEPIT: {
      // Past the end the bar starts over from the beginning.
      long long next = static_cast<long long>(d->pos) + d->step;
      int span = d->high - d->low;
      // Only going beyond the end wraps, so a full bar can show. In 0 .. 100 a step of 25 from 80
      // gives 105 and lands on 5.
      if (span > 0 && next > d->high) next = d->low + (next - d->low) % span;
      // The same for a negative step: -25 from 10 gives -15 and lands on 85. With an empty or
      // reversed range neither line applies and SetPos just clamps.
      if (span > 0 && next < d->low) next = d->high - (d->low - next) % span;
      return SetPos(h, d, next);
    }
    case PBM_SETBARCOLOR: {
      COLORREF old = d->bar;
      d->bar = static_cast<COLORREF>(lp);
      InvalidateRect(h, nullptr, FALSE);
      return static_cast<LRESULT>(old);
    }
    case PBM_SETBKCOLOR: {
      COLORREF old = d->back;
      d->back = static_cast<COLORREF>(lp);
      InvalidateRect(h, nullptr, FALSE);
      return static_cast<LRESULT>(old);
    }
    default:
      return DefWindowProcA(h, msg, wp, lp);
  }
}
constexpr WNDPROC ProgressProc = ctl::StateProc<ProgressData, ProgressMessage>;

}  // namespace

void RegisterProgressClass() {
  // The redraw styles repaint the whole bar on a size change, as the filled length and the block
  // size both follow the client area.
  ctl::RegisterClass(PROGRESS_CLASSA, ProgressProc, CS_HREDRAW | CS_VREDRAW, IDC_ARROW, nullptr);
}
