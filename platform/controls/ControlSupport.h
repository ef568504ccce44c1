// What the self-drawn controls of this folder share: their state pointer in the first window
// word, registration as window-system classes, the parent's colours and notifications, fonts,
// and the paint scope that serves WM_PAINT and WM_PRINTCLIENT alike.
#pragma once

#include <atomic>

#include "platform/controls/controls.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/text.h"
#include "platform/user/user.h"

// Each control registers its class from its own file; controls.cpp calls them once.
void RegisterButtonClass();
void RegisterStaticClass();
void RegisterEditClass();
void RegisterScrollBarCtlClass();
void RegisterListBoxClass();
void RegisterComboBoxClass();
void RegisterHeaderCtrlClass();
void RegisterListCtrlClass();
void RegisterTreeCtrlClass();
void RegisterTabCtrlClass();
void RegisterToolTipClass();
void RegisterProgressClass();
void RegisterUpDownClass();
void RegisterTrackbarClass();
void RegisterMonthCalClass();
void RegisterDateTimeClass();

// What the combo's list tells its combo (the list box calls these; nothing else should).
void ComboListPicked(HWND combo, int index);
void ComboListOutsideClick(HWND combo);
void ComboListDblClk(HWND combo);

// The timers of held arrows and page clicks (WM_TIMER wParam) and their delays.
constexpr UINT_PTR kScrollBarRepeatTimer = 1;
constexpr UINT kScrollBarFirstDelay = 200;
constexpr UINT kScrollBarRepeatDelay = 50;
constexpr UINT_PTR kUpDownRepeatTimer = 1;
constexpr UINT kUpDownFirstDelay = 500;
constexpr UINT kUpDownRepeatDelay = 100;
constexpr UINT_PTR kTrackbarRepeatTimer = 1;
constexpr UINT kTrackbarFirstDelay = 400;
constexpr UINT kTrackbarRepeatDelay = 100;

namespace ctl {

// The control's state object lives in window word 0 from WM_NCCREATE to WM_NCDESTROY.
template <class T>
T* State(HWND hwnd) {
  return reinterpret_cast<T*>(GetWindowLongPtrA(hwnd, 0));
}
template <class T>
void SetState(HWND hwnd, T* p) {
  SetWindowLongPtrA(hwnd, 0, reinterpret_cast<LONG_PTR>(p));
}

// What every control's state derives from: how many calls of the control's procedure are
// running on the window, and whether WM_NCDESTROY has come.
struct ControlState {
  ControlState() { ++LiveStates(); }
  ~ControlState() { --LiveStates(); }
  ControlState(const ControlState&) = delete;
  ControlState& operator=(const ControlState&) = delete;
  int calls = 0;
  bool destroyed = false;
  // The states not yet freed, of every control in the process.
  static std::atomic<int>& LiveStates();
};

// The one window procedure shape of every control: the state T is made before the control
// sees WM_NCCREATE and taken out of the window word before it sees WM_NCDESTROY (messages sent
// while it cleans up get DefWindowProc), and it is freed when the last running call on the
// window returns, so a control destroyed by a handler it called never touches freed state.
// Handle sees every message from WM_NCCREATE to WM_NCDESTROY with the state; the others go to
// DefWindowProc.
template <class T, LRESULT (*Handle)(HWND, T*, UINT, WPARAM, LPARAM)>
LRESULT CALLBACK StateProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  T* d = State<T>(h);
  if (!d) {
    if (msg != WM_NCCREATE) return DefWindowProcA(h, msg, wp, lp);
    d = new T;
    SetState(h, d);
  }
  if (msg == WM_NCDESTROY) {
    SetState<T>(h, nullptr);
    d->destroyed = true;
  }
  ++d->calls;
  LRESULT r = Handle(h, d, msg, wp, lp);
  if (--d->calls == 0 && d->destroyed) delete d;
  return r;
}

// Registers a class of the window system with one pointer of window words for the state.
ATOM RegisterClass(const char* name, WNDPROC proc, UINT style, LPCSTR cursor, HBRUSH background);

// The font a control draws with: the one WM_SETFONT gave it, else DEFAULT_GUI_FONT.
HFONT FontOrDefault(HFONT font);

// WM_COMMAND with the notification code to the parent. False when the control did not survive
// the parent's handling (a handler may destroy it), so the caller stops touching its state.
bool NotifyParent(HWND hwnd, WORD code);
// WM_NOTIFY to the parent with hdr filled in (hwndFrom, idFrom, code); the parent's answer.
LRESULT NotifyParentNM(HWND hwnd, NMHDR* hdr, UINT code);
// The same to a given window (a pop-up's creator, where the parent is the top-level owner).
LRESULT NotifyWindowNM(HWND target, HWND hwnd, NMHDR* hdr, UINT code);

// Asks the parent for the colours of a WM_CTLCOLORxxx message (set into hdc) and returns the
// brush; a parent that answers none gets the window system's defaults, as in Win32.
HBRUSH ParentBrush(HWND hwnd, HDC hdc, UINT ctlColorMsg);

// Text as a disabled control shows it: embossed, highlight below-right, shadow on top.
void DrawGrayText(HDC hdc, LPCSTR text, int len, RECT* rc, UINT format);

// Height of a line of text in the font selected into hdc.
int LineHeight(HDC hdc);

// The DC of a paint: the caller's (WM_PRINTCLIENT, or WM_PAINT with wParam as a DC) or
// BeginPaint's.
class PaintScope {
 public:
  PaintScope(HWND hwnd, WPARAM wParam);
  ~PaintScope();
  PaintScope(const PaintScope&) = delete;
  PaintScope& operator=(const PaintScope&) = delete;
  HDC dc() const { return hdc_; }

 private:
  HWND hwnd_;
  HDC hdc_;
  bool own_;
  PAINTSTRUCT ps_;
};

// A DC for drawing outside WM_PAINT (state changes shown at once), with the control's font
// selected; measuring works the same on it.
class ClientDC {
 public:
  ClientDC(HWND hwnd, HFONT font);
  ~ClientDC();
  ClientDC(const ClientDC&) = delete;
  ClientDC& operator=(const ClientDC&) = delete;
  HDC dc() const { return hdc_; }

 private:
  HWND hwnd_;
  HDC hdc_;
  HGDIOBJ old_;
};

// Rectangle arithmetic (the window system leaves these to its callers).
inline void Offset(RECT* r, int dx, int dy) {
  r->left += dx;
  r->right += dx;
  r->top += dy;
  r->bottom += dy;
}
inline void Inflate(RECT* r, int dx, int dy) {
  r->left -= dx;
  r->right += dx;
  r->top -= dy;
  r->bottom += dy;
}
inline bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }
inline bool PtIn(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }
inline POINT PointOf(LPARAM lp) { return POINT{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))}; }

}  // namespace ctl
