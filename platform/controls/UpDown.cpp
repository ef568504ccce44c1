// The up-down control ("msctls_updown32"): two arrow buttons that step a position within a
// range, repeating and speeding up while held (UDACCEL steps), optionally wrapping; a buddy
// window it can sit against (UDS_ALIGNRIGHT / UDS_ALIGNLEFT), show the position in
// (UDS_SETBUDDYINT, with thousands separators unless UDS_NOTHOUSANDS, decimal or hex) and take
// the Up and Down keys from (UDS_ARROWKEYS).
//
// Each step asks the parent first with UDN_DELTAPOS (WM_NOTIFY; a non-zero answer refuses it),
// then moves and tells it with WM_VSCROLL (WM_HSCROLL for UDS_HORZ) SB_THUMBPOSITION; letting go
// sends SB_ENDSCROLL. As in Win32 the default range is 100 down to 0, so Up lowers the value
// until a range is set.
#include "platform/controls/ControlSupport.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr const char* kBuddyProp = "GoxUpDownBuddyHook";

enum Arrow { kNoArrow = 0, kUp = 1, kDown = 2 };

struct UpDownData : ctl::ControlState {
  int min = 100, max = 0;
  int pos = 0;
  int base = 10;
  HWND buddy = nullptr;
  std::vector<UDACCEL> accel{{0, 1}, {2, 5}, {5, 20}};
  int held = kNoArrow;  // the arrow pressed with the mouse
  bool inside = false;
  UINT heldMs = 0;      // how long it has been held, from the timer's ticks
  int keyHeld = kNoArrow;
};

// The state kept on a buddy whose keys the up-down takes (UDS_ARROWKEYS).
struct BuddyHook {
  WNDPROC previous;
  HWND updown;
};

UpDownData* Data(HWND h) { return ctl::State<UpDownData>(h); }
DWORD StyleOf(HWND h) { return static_cast<DWORD>(GetWindowLongA(h, GWL_STYLE)); }

// ---- The buddy's text -------------------------------------------------------------------------

std::string FormatPos(const UpDownData* d, DWORD style) {
  char buf[32];
  if (d->base == 16) {
    snprintf(buf, sizeof buf, "0x%04X", static_cast<unsigned>(d->pos));
    return buf;
  }
  snprintf(buf, sizeof buf, "%d", d->pos);
  if (style & UDS_NOTHOUSANDS) return buf;
  const char* digits = buf[0] == '-' ? buf + 1 : buf;
  size_t n = strlen(digits);
  std::string s(buf, static_cast<size_t>(digits - buf));
  for (size_t i = 0; i < n; ++i) {
    if (i && (n - i) % 3 == 0) s.push_back(',');
    s.push_back(digits[i]);
  }
  return s;
}

// The number in the buddy's text; false when it is none or lies outside the range.
bool ParseBuddy(const UpDownData* d, int* value) {
  char buf[64] = {};
  GetWindowTextA(d->buddy, buf, sizeof buf);
  std::string s;
  for (const char* p = buf; *p; ++p)
    if (*p != ',' && *p != ' ') s.push_back(*p);
  if (s.empty()) return false;
  char* end = nullptr;
  long v = d->base == 16 ? strtol(s.c_str(), &end, 16) : strtol(s.c_str(), &end, 10);
  if (!end || *end) return false;
  if (v < std::min(d->min, d->max) || v > std::max(d->min, d->max)) return false;
  *value = static_cast<int>(v);
  return true;
}

void ShowInBuddy(HWND h, const UpDownData* d) {
  if (d->buddy && (StyleOf(h) & UDS_SETBUDDYINT) && IsWindow(d->buddy))
    SetWindowTextA(d->buddy, FormatPos(d, StyleOf(h)).c_str());
}

// A buddy showing the number may have been typed into: its text is the position then.
void ReadBuddy(HWND h, UpDownData* d) {
  int v;
  if (d->buddy && (StyleOf(h) & UDS_SETBUDDYINT) && ParseBuddy(d, &v)) d->pos = v;
}

// ---- Stepping ---------------------------------------------------------------------------------

int AccelStep(const UpDownData* d, UINT heldMs) {
  int inc = 1;
  for (const UDACCEL& a : d->accel)
    if (heldMs >= a.nSec * 1000) inc = static_cast<int>(a.nInc);
  return inc;
}

// One step of an arrow: asked, moved (wrapping or stopping at the ends), shown and told.
void Step(HWND h, UpDownData* d, int arrow, int inc) {
  ReadBuddy(h, d);
  int delta = arrow == kUp ? inc : -inc;
  if (d->min > d->max) delta = -delta;  // Up moves toward the maximum, wherever it lies
  NMUPDOWN nm = {};
  nm.iPos = d->pos;
  nm.iDelta = delta;
  if (ctl::NotifyParentNM(h, &nm.hdr, UDN_DELTAPOS)) return;
  if (!IsWindow(h) || !(d = Data(h))) return;
  delta = nm.iDelta;
  int lo = std::min(d->min, d->max), hi = std::max(d->min, d->max);
  long long next = static_cast<long long>(d->pos) + delta;
  if (next > hi || next < lo) {
    if (StyleOf(h) & UDS_WRAP) next = next > hi ? lo : hi;
    else next = std::clamp<long long>(next, lo, hi);
  }
  if (next != d->pos) {
    d->pos = static_cast<int>(next);
    ShowInBuddy(h, d);
  }
  if (HWND parent = GetParent(h))
    SendMessageA(parent, (StyleOf(h) & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL,
                 MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(d->pos)), reinterpret_cast<LPARAM>(h));
}

void EndScroll(HWND h) {
  if (HWND parent = GetParent(h))
    SendMessageA(parent, (StyleOf(h) & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0),
                 reinterpret_cast<LPARAM>(h));
}

// ---- Buddy ------------------------------------------------------------------------------------

void KeyAction(HWND h, UINT vk, bool down);

LRESULT CALLBACK BuddyProc(HWND b, UINT msg, WPARAM wp, LPARAM lp) {
  auto* hook = static_cast<BuddyHook*>(GetPropA(b, kBuddyProp));
  if (!hook) return DefWindowProcA(b, msg, wp, lp);
  WNDPROC previous = hook->previous;
  if ((msg == WM_KEYDOWN || msg == WM_KEYUP) && (wp == VK_UP || wp == VK_DOWN) && hook->updown &&
      IsWindow(hook->updown) && IsWindowEnabled(hook->updown)) {
    KeyAction(hook->updown, static_cast<UINT>(wp), msg == WM_KEYDOWN);
    return 0;
  }
  if (msg == WM_NCDESTROY) {
    // The buddy goes first: give it its own procedure back and forget it.
    if (GetWindowLongPtrA(b, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&BuddyProc))
      SetWindowLongPtrA(b, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
    RemovePropA(b, kBuddyProp);
    if (hook->updown)
      if (UpDownData* d = Data(hook->updown)) d->buddy = nullptr;
    delete hook;
  }
  return CallWindowProcA(previous, b, msg, wp, lp);
}

void Unhook(HWND buddy) {
  auto* hook = static_cast<BuddyHook*>(GetPropA(buddy, kBuddyProp));
  if (!hook) return;
  if (GetWindowLongPtrA(buddy, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&BuddyProc)) {
    SetWindowLongPtrA(buddy, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(hook->previous));
    RemovePropA(buddy, kBuddyProp);
    delete hook;
  } else {
    // Someone subclassed the buddy after us: stay in its chain, passing everything on.
    hook->updown = nullptr;
  }
}

void Hook(HWND h, HWND buddy) {
  if (auto* hook = static_cast<BuddyHook*>(GetPropA(buddy, kBuddyProp))) {
    hook->updown = h;
    return;
  }
  auto* hook = new BuddyHook{reinterpret_cast<WNDPROC>(GetWindowLongPtrA(buddy, GWLP_WNDPROC)), h};
  SetPropA(buddy, kBuddyProp, hook);
  SetWindowLongPtrA(buddy, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&BuddyProc));
}

// Sits against the buddy, which gives up the room: the pair takes the buddy's old rectangle.
void Align(HWND h, HWND buddy) {
  DWORD style = StyleOf(h);
  if (!(style & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT))) return;
  HWND parent = GetParent(h);
  RECT br;
  GetWindowRect(buddy, &br);
  MapWindowPoints(nullptr, parent, reinterpret_cast<LPPOINT>(&br), 2);
  RECT mine;
  GetWindowRect(h, &mine);
  int w = mine.right - mine.left;
  if (w <= 0) w = GetSystemMetrics(SM_CXVSCROLL);
  LONG bex = GetWindowLongA(buddy, GWL_EXSTYLE), bst = GetWindowLongA(buddy, GWL_STYLE);
  int overlap = (bex & WS_EX_CLIENTEDGE) ? 2 : (bst & WS_BORDER) ? 1 : 0;
  int bw = br.right - br.left - (w - overlap), bh = br.bottom - br.top;
  if (bw < 0) bw = 0;
  UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
  if (style & UDS_ALIGNRIGHT) {
    SetWindowPos(buddy, nullptr, br.left, br.top, bw, bh, flags);
    SetWindowPos(h, nullptr, br.left + bw - overlap, br.top, w, bh, flags);
  } else {
    SetWindowPos(buddy, nullptr, br.left + w - overlap, br.top, bw, bh, flags);
    SetWindowPos(h, nullptr, br.left, br.top, w, bh, flags);
  }
}

HWND SetBuddy(HWND h, UpDownData* d, HWND buddy) {
  HWND old = d->buddy;
  if (old && IsWindow(old)) Unhook(old);
  d->buddy = (buddy && IsWindow(buddy)) ? buddy : nullptr;
  if (!d->buddy) return old;
  if (StyleOf(h) & UDS_ARROWKEYS) Hook(h, d->buddy);
  Align(h, d->buddy);
  ShowInBuddy(h, d);
  return old;
}

// ---- Input ------------------------------------------------------------------------------------

int ArrowAt(HWND h, POINT p) {
  RECT rc;
  GetClientRect(h, &rc);
  if (!ctl::PtIn(rc, p)) return kNoArrow;
  if (StyleOf(h) & UDS_HORZ) return p.x >= rc.right / 2 ? kUp : kDown;
  return p.y < rc.bottom / 2 ? kUp : kDown;
}

void KeyAction(HWND h, UINT vk, bool down) {
  UpDownData* d = Data(h);
  if (!d) return;
  if (down) {
    d->keyHeld = vk == VK_UP ? kUp : kDown;
    InvalidateRect(h, nullptr, FALSE);
    Step(h, d, d->keyHeld, 1);
  } else if (d->keyHeld) {
    d->keyHeld = kNoArrow;
    InvalidateRect(h, nullptr, FALSE);
    EndScroll(h);
  }
}

void EndPress(HWND h, UpDownData* d) {
  if (!d->held) return;
  d->held = kNoArrow;
  d->inside = false;
  KillTimer(h, kUpDownRepeatTimer);
  if (GetCapture() == h) ReleaseCapture();
  InvalidateRect(h, nullptr, FALSE);
  if (IsWindow(h)) EndScroll(h);
}

void Paint(HWND h, HDC hdc) {
  UpDownData* d = Data(h);
  RECT rc;
  GetClientRect(h, &rc);
  bool horz = (StyleOf(h) & UDS_HORZ) != 0;
  bool off = !IsWindowEnabled(h);
  RECT up = rc, down = rc;
  if (horz) {
    down.right = rc.right / 2;
    up.left = down.right;
  } else {
    up.bottom = rc.bottom / 2;
    down.top = up.bottom;
  }
  bool upPressed = (d->held == kUp && d->inside) || d->keyHeld == kUp;
  bool downPressed = (d->held == kDown && d->inside) || d->keyHeld == kDown;
  DrawFrameControl(hdc, &up, DFC_SCROLL,
                   (horz ? DFCS_SCROLLRIGHT : DFCS_SCROLLUP) | (upPressed ? DFCS_PUSHED : 0) | (off ? DFCS_INACTIVE : 0));
  DrawFrameControl(hdc, &down, DFC_SCROLL,
                   (horz ? DFCS_SCROLLLEFT : DFCS_SCROLLDOWN) | (downPressed ? DFCS_PUSHED : 0) | (off ? DFCS_INACTIVE : 0));
}

LRESULT UpDownMessage(HWND h, UpDownData* d, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_NCCREATE:
      return DefWindowProcA(h, msg, wp, lp);
    case WM_CREATE:
      // The automatic buddy is the window before this one in the z-order. The window system
      // puts a new child on top, where nothing is before it; the dialog manager moves each
      // control of a template to the bottom once made, so the one made before is the last.
      if (StyleOf(h) & UDS_AUTOBUDDY) {
        HWND prev = GetWindow(h, GW_HWNDPREV);
        if (!prev) prev = GetWindow(h, GW_HWNDLAST);
        if (prev != h) SetBuddy(h, d, prev);
      }
      return 0;
    case WM_DESTROY:
      if (d->buddy && IsWindow(d->buddy)) Unhook(d->buddy);
      d->buddy = nullptr;
      return 0;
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
    case WM_ENABLE:
      if (!wp) EndPress(h, d);
      InvalidateRect(h, nullptr, FALSE);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      int arrow = ArrowAt(h, ctl::PointOf(lp));
      if (!arrow || d->held) return 0;
      d->held = arrow;
      d->inside = true;
      d->heldMs = 0;
      SetCapture(h);
      InvalidateRect(h, nullptr, FALSE);
      Step(h, d, arrow, AccelStep(d, 0));
      if (IsWindow(h)) SetTimer(h, kUpDownRepeatTimer, kUpDownFirstDelay, nullptr);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (d->held) {
        bool inside = ArrowAt(h, ctl::PointOf(lp)) == d->held;
        if (inside != d->inside) {
          d->inside = inside;
          InvalidateRect(h, nullptr, FALSE);
        }
      }
      return 0;
    case WM_LBUTTONUP:
      EndPress(h, d);
      return 0;
    case WM_CAPTURECHANGED:
      if (reinterpret_cast<HWND>(lp) != h) EndPress(h, d);
      return 0;
    case WM_TIMER:
      if (wp != kUpDownRepeatTimer) return 0;
      if (!d->held) {
        KillTimer(h, kUpDownRepeatTimer);
        return 0;
      }
      // The steps grow with the time held, counted in timer ticks.
      d->heldMs += d->heldMs == 0 ? kUpDownFirstDelay : kUpDownRepeatDelay;
      SetTimer(h, kUpDownRepeatTimer, kUpDownRepeatDelay, nullptr);
      if (d->inside) Step(h, d, d->held, AccelStep(d, d->heldMs));
      return 0;
    case WM_KEYDOWN:
    case WM_KEYUP:
      if ((StyleOf(h) & UDS_ARROWKEYS) && (wp == VK_UP || wp == VK_DOWN)) KeyAction(h, static_cast<UINT>(wp), msg == WM_KEYDOWN);
      return 0;
    case UDM_SETRANGE:
      d->max = static_cast<short>(LOWORD(lp));
      d->min = static_cast<short>(HIWORD(lp));
      return 0;
    case UDM_GETRANGE:
      return MAKELONG(static_cast<WORD>(d->max), static_cast<WORD>(d->min));
    case UDM_SETRANGE32:
      d->min = static_cast<int>(wp);
      d->max = static_cast<int>(lp);
      return 0;
    case UDM_GETRANGE32:
      if (wp) *reinterpret_cast<LPINT>(wp) = d->min;
      if (lp) *reinterpret_cast<LPINT>(lp) = d->max;
      return 0;
    case UDM_SETPOS:
    case UDM_SETPOS32: {
      ReadBuddy(h, d);
      int old = d->pos;
      int want = msg == UDM_SETPOS ? static_cast<short>(LOWORD(lp)) : static_cast<int>(lp);
      d->pos = std::clamp(want, std::min(d->min, d->max), std::max(d->min, d->max));
      ShowInBuddy(h, d);
      return old;
    }
    case UDM_GETPOS:
    case UDM_GETPOS32: {
      bool error = false;
      if (d->buddy && (StyleOf(h) & UDS_SETBUDDYINT)) {
        int v;
        if (ParseBuddy(d, &v)) d->pos = v;
        else error = true;
      }
      if (msg == UDM_GETPOS32) {
        if (lp) *reinterpret_cast<LPBOOL>(lp) = error;
        return d->pos;
      }
      return MAKELONG(static_cast<WORD>(d->pos), error ? 1 : 0);
    }
    case UDM_SETBUDDY:
      return reinterpret_cast<LRESULT>(SetBuddy(h, d, reinterpret_cast<HWND>(wp)));
    case UDM_GETBUDDY:
      return reinterpret_cast<LRESULT>(d->buddy);
    case UDM_SETACCEL: {
      if (!lp || wp == 0) return FALSE;
      auto* a = reinterpret_cast<const UDACCEL*>(lp);
      d->accel.assign(a, a + wp);
      return TRUE;
    }
    case UDM_GETACCEL: {
      if (lp && wp) {
        size_t n = std::min<size_t>(wp, d->accel.size());
        std::copy_n(d->accel.begin(), n, reinterpret_cast<UDACCEL*>(lp));
      }
      return static_cast<LRESULT>(d->accel.size());
    }
    case UDM_SETBASE: {
      if (wp != 10 && wp != 16) return 0;
      int old = d->base;
      d->base = static_cast<int>(wp);
      ShowInBuddy(h, d);
      return old;
    }
    case UDM_GETBASE:
      return d->base;
    default:
      return DefWindowProcA(h, msg, wp, lp);
  }
}
constexpr WNDPROC UpDownProc = ctl::StateProc<UpDownData, UpDownMessage>;

}  // namespace

void RegisterUpDownClass() {
  ctl::RegisterClass(UPDOWN_CLASSA, UpDownProc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, IDC_ARROW, nullptr);
}
