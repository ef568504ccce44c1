// The display back end: what the window system asks of the desktop (windows on the screen,
// pixels, cursor, pointer grab, clipboard text, monitors, beep), and the entry points through
// which the desktop's events come back in.
//
// Only top-level windows exist on the desktop; child windows paint into their top-level's
// surface. The window system owns each top-level's GdiSurface (the size of the whole window
// rectangle, frame included: the window system draws the frame) and hands the back end a
// pointer that stays valid until DestroyTopLevel returns; the surface is resized before
// MoveTopLevel tells of a new size.
//
// Threads: the window system calls the back end on the thread that owns the window (for the
// desktop-wide calls: any thread that needs them), never while holding its own lock, so the back
// end may call the entry points from inside its methods. The entry points are thread-safe and
// cheap: each queues an event to the thread that owns the window concerned and wakes it; the
// work (hit testing, WM_ messages) happens when that thread next looks at its queue.
#pragma once

#include <string>
#include <vector>

#include "platform/user/winuser.h"

class GdiSurface;

struct UserMonitor {
  RECT rcMonitor;  // virtual-screen coordinates
  RECT rcWork;     // without panels and task bars
  bool primary;
  char name[CCHDEVICENAME];  // "\\.\DISPLAY1" style
};

struct UserTopLevelInfo {
  HWND hwnd;
  RECT rect;        // screen coordinates of the whole window
  DWORD style;      // WS_POPUP windows (menus, tips) may want no decoration and no focus
  DWORD exStyle;    // WS_EX_TOOLWINDOW, WS_EX_TOPMOST, WS_EX_APPWINDOW ...
  HWND owner;       // top-level owner or NULL (transient-for)
  const char* title;  // active code page
};

class UserBackend {
 public:
  virtual ~UserBackend() = default;
  virtual const char* Name() const = 0;

  // ---- Top-level windows ----
  // A window was created (not yet shown). False if the desktop cannot make one: the window
  // still exists and paints into its surface, it just is not seen.
  virtual bool CreateTopLevel(const UserTopLevelInfo& info, GdiSurface* surface) = 0;
  virtual void DestroyTopLevel(HWND hwnd) = 0;
  // activate: the window becomes the active window (ask for keyboard focus).
  virtual void ShowTopLevel(HWND hwnd, bool show, bool activate) = 0;
  // New place and/or size (screen coordinates of the whole window); the surface already has the
  // new size.
  virtual void MoveTopLevel(HWND hwnd, const RECT& screenRect) = 0;
  virtual void SetTopLevelTitle(HWND hwnd, const char* title) = 0;
  // Stacking: the window goes directly below `above`, or on top of all when `above` is NULL; its
  // owned windows, which the desktop keeps above it, go in between.
  virtual void RestackTopLevel(HWND hwnd, HWND above) = 0;
  virtual void SetTopLevelStyle(HWND hwnd, DWORD style, DWORD exStyle) {}
  virtual void SetTopLevelAlpha(HWND hwnd, BYTE alpha) {}
  // The window's shape (SetWindowRgn): the desktop shows the window, and gives it the pointer,
  // only inside these rectangles (window coordinates, y-x banded, not overlapping; count 0: an
  // empty shape, nothing shown). rects NULL: no shape, the whole rectangle.
  virtual void SetTopLevelShape(HWND hwnd, const RECT* rects, int count) {}
  virtual void ActivateTopLevel(HWND hwnd) {}
  // Minimising: the desktop shows the window as an icon (iconic) or as a window again. False when
  // it has no place for icons (no window manager): the window system then keeps minimised
  // top-levels itself, as small captions along the bottom of the work area.
  virtual bool IconifyTopLevel(HWND hwnd, bool iconic) { return false; }
  // Pixels of `dirty` (surface coordinates = window coordinates) are ready to be shown.
  virtual void Present(HWND hwnd, GdiSurface* surface, const RECT& dirty) = 0;
  // The pixels of one frame, as rectangles (not overlapping much, within the surface): shown
  // together. By default one Present each.
  virtual void PresentRects(HWND hwnd, GdiSurface* surface, const RECT* rects, int count) {
    for (int i = 0; i < count; ++i) Present(hwnd, surface, rects[i]);
  }

  // ---- Pointer ----
  // standardId: the IDC_ number (32512 arrow, 32513 I-beam, ...) or 0 for an application
  // cursor; cursor NULL hides the pointer.
  virtual void SetCursor(HCURSOR cursor, int standardId) = 0;
  // Grab the pointer for this top-level (NULL releases), so drags outside still report.
  virtual void SetCapture(HWND topLevel) = 0;
  virtual void SetCursorPos(int x, int y) {}

  // ---- Desktop services ----
  // Text in the active code page.
  virtual bool SetClipboardText(const std::string& text) = 0;
  virtual bool GetClipboardText(std::string* text) = 0;
  virtual std::vector<UserMonitor> GetMonitors() = 0;
  virtual void Beep(UINT type) = 0;
};

// Installs the back end (at start-up, before windows are created). NULL installs the built-in
// null back end: no display, surfaces only, present does nothing, one 1920x1080 monitor; it is
// also what runs when nothing was installed.
void SetUserBackend(UserBackend* backend);
UserBackend* GetUserBackend();

// ---- Entry points for the back end ----------------------------------------------------------

enum UserMouseAction : UINT {
  USER_MOUSE_MOVE = 0,
  USER_MOUSE_LDOWN,
  USER_MOUSE_LUP,
  USER_MOUSE_RDOWN,
  USER_MOUSE_RUP,
  USER_MOUSE_MDOWN,
  USER_MOUSE_MUP,
  USER_MOUSE_X1DOWN,
  USER_MOUSE_X1UP,
  USER_MOUSE_X2DOWN,
  USER_MOUSE_X2UP,
  USER_MOUSE_WHEEL,   // wheelDelta: multiples of WHEEL_DELTA, positive away from the user
  USER_MOUSE_HWHEEL,  // positive to the right
  USER_MOUSE_LEAVE    // the pointer left all windows of the program
};

// Pointer event at a screen position. keyState: MK_SHIFT / MK_CONTROL as the desktop reports
// them (button bits are tracked from the actions). time: a GetTickCount() value, 0 for now.
// The button actions name the physical buttons: while SwapMouseButton has swapped them, a left
// press reaches the windows as a right one and back.
void UserInjectMouse(int screenX, int screenY, UINT action, UINT keyState, int wheelDelta = 0, DWORD time = 0);
// The same from a display that knows which top-level window the pointer is over: its own
// stacking, which a window manager may have changed behind the program's back (a window it
// raised on mapping), decides where a point covered by several top-level windows lands. The hint
// holds while the point lies in that window; capture still comes first.
void UserInjectMouseOver(HWND hwndTop, int screenX, int screenY, UINT action, UINT keyState, int wheelDelta = 0,
                         DWORD time = 0);
// Key press or release. chars: the text the key produces, in the active code page (a double-byte
// character as its lead byte then its trail byte), NULL/0 for none; TranslateMessage turns it
// into WM_CHAR (WM_SYSCHAR with Alt) messages, one per byte.
void UserInjectKey(UINT vk, BOOL down, const char* chars, int charCount, DWORD time = 0, UINT scanCode = 0,
                   BOOL extended = FALSE);
// Text without a key (an input method's committed string): WM_CHAR per byte to the focus window.
void UserInjectChar(const char* chars, int charCount);
// The desktop lost pixels of a top-level (NULL rect: all); they are presented again.
void UserBackendExpose(HWND topLevel, const RECT* rect);
// The window manager moved or resized a top-level (screen rectangle of the whole window).
void UserBackendConfigure(HWND topLevel, const RECT& screenRect);
// Keyboard focus came to (or left) a top-level: activation follows.
void UserBackendFocus(HWND topLevel, BOOL focusIn);
// The user asked to close a top-level (title-bar button): WM_SYSCOMMAND SC_CLOSE.
void UserBackendClose(HWND topLevel);
// The desktop iconified (TRUE) or brought back (FALSE) a top-level by itself (a task bar, the
// window manager's own controls): WM_SYSCOMMAND SC_MINIMIZE or SC_RESTORE when the window is not
// in that state already.
void UserBackendIconic(HWND topLevel, BOOL iconic);
// Another program took the desktop's clipboard: our copy is dropped, text comes from it.
void UserBackendClipboardLost();

// ---- For screenshots and tests --------------------------------------------------------------

// The surface of the top-level window that holds hwnd (NULL for an invalid window).
GdiSurface* UserGetWindowSurface(HWND hwnd);
// Sends every WM_PAINT the calling thread's windows are waiting for, then presents.
void UserPaintAllPending();
