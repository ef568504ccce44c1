// Windows: minimising, maximising and restoring, showing and placing (SetWindowPos and its
// messages, deferred placements) and geometry (client and window rectangles, mapping points).
#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/gdi/surface.h"
#include "platform/user/menu.h"
#include "platform/user/userinternal.h"
#include "platform/user/userstate.h"
#include "platform/win32/kernel.h"

using namespace user;

// ---- Minimise / maximise --------------------------------------------------------------------

namespace user {

// Enters SW_MINIMIZE / SW_MAXIMIZE / SW_RESTORE state: style bits and the new rectangle, placed
// with SetWindowPos (shown when `show`). False when the state was already that.
// Where a minimised window goes among its minimised siblings: the first free place of a row
// along the bottom of `area` (the work area for top-levels, the parent's client area for
// children), left to right, then the rows above it, as Windows arranges them without a task bar.
RECT MinimizedSlot(Wnd* w, const RECT& area) {
  int mw = GetSystemMetrics(SM_CXMINIMIZED), mh = GetSystemMetrics(SM_CYMINIMIZED);
  // The step between places is at least the caption's own size, so neighbouring places never
  // overlap even if the spacing metric is smaller.
  int sx = std::max(mw, GetSystemMetrics(SM_CXMINSPACING)), sy = std::max(mh, GetSystemMetrics(SM_CYMINSPACING));
  // At least one place per row, because an area narrower than one step would otherwise give 0 and
  // the modulo and division below would divide by zero.
  int perRow = std::max(1, static_cast<int>(area.right - area.left) / sx);
  for (int slot = 0;; ++slot) {
    int x = area.left + (slot % perRow) * sx;
    // With three places per row, slot 4 is column 1 of the second row: x is left + sx and y is
    // bottom - mh - sy.
    int y = area.bottom - mh - (slot / perRow) * sy;
    RECT r = {x, y, x + mw, y + mh};
    bool taken = false;
    // This walks the live sibling list, so the caller holds the state lock. The window's own old
    // place doesn't count, nor do windows the desktop shows as icons. A place is taken only when a
    // sibling's top left corner matches it exactly.
    for (Wnd* c = w->parent->firstChild; c && !taken; c = c->next) {
      taken = c != w && (c->style & WS_MINIMIZE) && !c->iconOnDesktop && c->rcWindow.left == r.left &&
              c->rcWindow.top == r.top;
    }
    // The second test ends the search: once the rows have climbed above the area, the place is
    // returned even if it is taken.
    if (!taken || y < area.top) return r;
  }
}

// Works in stages that take and release the lock, because the desktop and the window may be called
// in between. The handle is looked up again at each stage, and a window that has gone makes the
// call return false. Pointers and style bits from one stage must not be carried into the next.
bool ApplyMinMax(HWND hwnd, int cmd, bool show) {
  RECT target;
  DWORD setBits = 0, clearBits = 0;
  bool isTop, onDesktop, wasIcon;
  {
    UserLock lk(S().lock);
    Wnd* w = Lookup(hwnd);
    if (!w) return false;
    isTop = w->IsTopLevel();
    onDesktop = w->onDesktop;
    wasIcon = w->iconOnDesktop;
    DWORD st = w->style;
    if (cmd == SW_MINIMIZE && (st & WS_MINIMIZE)) return false;
    if (cmd == SW_MAXIMIZE && (st & WS_MAXIMIZE)) return false;
    if (cmd == SW_RESTORE && !(st & (WS_MINIMIZE | WS_MAXIMIZE))) return false;
  }
  // The desktop is asked first, without the lock: a window manager shows a minimised top-level
  // as its icon, and then the window keeps Win32's place for hidden minimised windows.
  bool icon = false;
  // The desktop's answer picks the place: true parks the window off the screen, false gives it a
  // caption in the work area. Coming back, only a window that was really shown as an icon is
  // reported.
  if (cmd == SW_MINIMIZE && isTop && onDesktop) icon = Backend()->IconifyTopLevel(hwnd, true);
  else if (cmd != SW_MINIMIZE && wasIcon) Backend()->IconifyTopLevel(hwnd, false);
  RECT work = {0, 0, 0, 0};
  if (cmd == SW_MINIMIZE && isTop && !icon) SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  {
    UserLock lk(S().lock);
    Wnd* w = Lookup(hwnd);
    if (!w) return false;
    DWORD st = w->style;
    // On a restore or maximise `icon` is still false, so this also clears the mark left by an
    // earlier minimise.
    w->iconOnDesktop = icon;
    if (cmd == SW_MINIMIZE) {
      // A maximised window's current rectangle is the maximised one, so the normal rectangle saved
      // when it was maximised is kept. The flag below remembers which state to go back to.
      if (!(st & WS_MAXIMIZE)) w->normalRect = w->rcWindow;
      w->restoreToMaximized = (st & WS_MAXIMIZE) != 0;
      int mw = GetSystemMetrics(SM_CXMINIMIZED), mh = GetSystemMetrics(SM_CYMINIMIZED);
      if (icon) target = RECT{-32000, -32000, -32000 + mw, -32000 + mh};
      else if (isTop) target = MinimizedSlot(w, work);
      else target = MinimizedSlot(w, RECT{0, 0, ClientWidth(w->parent), ClientHeight(w->parent)});
      setBits = WS_MINIMIZE;
      clearBits = WS_MAXIMIZE;
    } else if (cmd == SW_MAXIMIZE) {
      // The same rule from the other side: a minimised window's rectangle is its small caption's
      // place and must not replace the saved normal one.
      if (!(st & WS_MINIMIZE)) w->normalRect = w->rcWindow;
      setBits = WS_MAXIMIZE;
      clearBits = WS_MINIMIZE;
      // Only a placeholder; the maximised rectangle is worked out further down, after the lock is
      // released.
      target = RECT{0, 0, 0, 0};
    } else {
      // A window minimised while maximised goes back to maximised. Changing `cmd` sends it through
      // the maximise block below, which replaces `target`; normalRect stays as it was for the next
      // restore.
      if ((st & WS_MINIMIZE) && w->restoreToMaximized) {
        setBits = WS_MAXIMIZE;
        clearBits = WS_MINIMIZE;
        cmd = SW_MAXIMIZE;
      } else {
        clearBits = WS_MINIMIZE | WS_MAXIMIZE;
      }
      target = w->normalRect;
    }
  }
  // This tests `cmd` as it may have been rewritten above, so it covers a restore to maximised as
  // well as a direct maximise.
  if (cmd == SW_MAXIMIZE) {
    MINMAXINFO mmi;
    GetMinMaxInfoFor(hwnd, &mmi);
    POINT origin = {0, 0};
    // For a top-level the maximised position counts from the work area of the nearest monitor; for
    // a child it counts from the parent's client corner, so the origin stays 0, 0.
    if (isTop) {
      MONITORINFO mi = {sizeof(mi)};
      GetMonitorInfoA(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), &mi);
      origin = POINT{mi.rcWork.left, mi.rcWork.top};
    }
    // With a work area starting at 0, 40, a maximised position of -4, -4 and a size of 1928 x
    // 1048, the result is -4, 36, 1924, 1084.
    target = RECT{origin.x + mmi.ptMaxPosition.x, origin.y + mmi.ptMaxPosition.y,
                  origin.x + mmi.ptMaxPosition.x + mmi.ptMaxSize.x, origin.y + mmi.ptMaxPosition.y + mmi.ptMaxSize.y};
  }
  {
    UserLock lk(S().lock);
    Wnd* w = Lookup(hwnd);
    if (!w) return false;
    // The style changes before the window is placed, so code that runs during the placement
    // already sees the new state.
    w->style = (w->style & ~clearBits) | setBits;
  }
  // A window region waits while the window is minimised and comes back with it.
  if (isTop && onDesktop) TellBackendShape(hwnd);
  // The frame is recalculated because the style bits have just changed. SWP_NOZORDER means the
  // null insert-after handle below is not used.
  UINT flags = SWP_FRAMECHANGED | SWP_NOZORDER | SWP_NOACTIVATE;
  if (show) flags |= SWP_SHOWWINDOW;
  SetWindowPosInternal(hwnd, nullptr, target.left, target.top, target.right - target.left,
                       target.bottom - target.top, flags, false);
  return true;
}

}  // namespace user

// ---- Showing and placing --------------------------------------------------------------------

BOOL ShowWindow(HWND hWnd, int nCmdShow) {
  // These are copies from before any message is sent. Handlers run later may change the window,
  // but the result and the decisions below rest on the state at the time of the call.
  bool wasVisible, isChild, isActive, parentVisible, minimized, maximized;
  {
    UserLock lk(S().lock);
    Wnd* w = LookupOrFail(hWnd);
    if (!w) return FALSE;
    wasVisible = (w->style & WS_VISIBLE) != 0;
    isChild = w->IsChild() && !w->IsTopLevel();
    isActive = S().active == hWnd;
    w->hiddenWithOwner = false;  // the program decides itself now
    parentVisible = w->IsTopLevel() || ReallyVisible(w->parent);
    minimized = (w->style & WS_MINIMIZE) != 0;
    maximized = (w->style & WS_MAXIMIZE) != 0;
  }
  UINT swp = 0;
  int state = 0;  // SW_MINIMIZE, SW_MAXIMIZE, SW_RESTORE or 0
  bool showFlag = nCmdShow != SW_HIDE;
  switch (nCmdShow) {
    case SW_HIDE:
      // Hiding a hidden window ends here, before any WM_SHOWWINDOW is sent.
      if (!wasVisible) return FALSE;
      swp = SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE;
      if (!isActive || isChild) swp |= SWP_NOACTIVATE | SWP_NOZORDER;
      break;
    case SW_SHOWMINNOACTIVE:
    case SW_MINIMIZE:
    case SW_FORCEMINIMIZE:
      // Unlike SW_SHOWMINIMIZED below, these three carry SWP_NOACTIVATE and leave the stacking
      // order alone.
      swp = SWP_NOACTIVATE | SWP_NOZORDER | SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE;
      state = SW_MINIMIZE;
      break;
    case SW_SHOWMINIMIZED:
      swp = SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE;
      state = SW_MINIMIZE;
      break;
    case SW_SHOWMAXIMIZED:
      swp = SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE;
      state = SW_MAXIMIZE;
      break;
    case SW_SHOWNA:
      swp = SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER;
      break;
    case SW_SHOW:
      swp = SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE;
      if (isChild) swp |= SWP_NOACTIVATE | SWP_NOZORDER;
      break;
    case SW_SHOWNOACTIVATE:
      swp = SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER;
      // Without a minimised or maximised state there is nothing to restore, and the window is
      // simply shown where it is.
      if (minimized || maximized) state = SW_RESTORE;
      break;
    case SW_SHOWNORMAL:
    case SW_SHOWDEFAULT:
    case SW_RESTORE:
      swp = SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE;
      if (isChild) swp |= SWP_NOACTIVATE | SWP_NOZORDER;
      if (minimized || maximized) state = SW_RESTORE;
      break;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
  }
  // WM_SHOWWINDOW goes out only when the visibility really changes, and its zero lParam marks a
  // direct ShowWindow call. The handler may destroy the window, hence the check after it.
  if (showFlag != wasVisible) {
    SendMessageA(hWnd, WM_SHOWWINDOW, showFlag, 0);
    if (!IsWindow(hWnd)) return wasVisible;
  }
  if (isChild && !parentVisible) {
    // Nothing on the screen changes: only the flag, and a minimised or maximised state takes
    // its place and size at once (a maximised child fills its parent when that is shown).
    if (state) {
      ApplyMinMax(hWnd, state, false);
      if (!IsWindow(hWnd)) return wasVisible;
    }
    UserLock lk(S().lock);
    Wnd* w = Lookup(hWnd);
    if (w) {
      if (showFlag) w->style |= WS_VISIBLE;
      else w->style &= ~static_cast<DWORD>(WS_VISIBLE);
    }
  } else {
    // The state's rectangle and style are applied first with `show` false. The call after it then
    // shows the window in its final place; SWP_NOMOVE and SWP_NOSIZE make it ignore the zeros.
    if (state) {
      ApplyMinMax(hWnd, state, false);
      if (!IsWindow(hWnd)) return wasVisible;
    }
    SetWindowPosInternal(hWnd, HWND_TOP, 0, 0, 0, 0, swp, false);
    // As on Windows, a minimised top-level takes its shown owned pop-ups away with it and brings
    // back those it took when it is restored or maximised.
    if (!isChild && state == SW_MINIMIZE) ShowPopupsWithOwner(hWnd, false);
    else if (!isChild && minimized && (state == SW_RESTORE || state == SW_MAXIMIZE)) ShowPopupsWithOwner(hWnd, true);
    if (state == SW_MINIMIZE && isActive) ActivateOtherWindow(hWnd);
    // A minimised window that stayed active had no focus; brought back, it is activated anew so
    // that the focus returns (to it, or to the control a dialog or frame keeps).
    if (state == SW_RESTORE && minimized && !(swp & SWP_NOACTIVATE) && GetActiveWindow() == hWnd && !GetFocus())
      SendMessageA(hWnd, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0), 0);
  }
  return wasVisible;
}

namespace user {

// Hides or brings back an owner's pop-ups, using hiddenWithOwner to remember which ones it hid.
// The handles are collected under the lock and the messages sent without it, so handlers can call
// back into these functions.
void ShowPopupsWithOwner(HWND owner, bool show) {
  std::vector<HWND> popups;
  {
    UserLock lk(S().lock);
    Wnd* w = Lookup(owner);
    if (!w) return;
    for (Wnd* c = S().desktop->firstChild; c; c = c->next) {
      if (c->owner != w || !(c->style & WS_POPUP)) continue;
      // Hiding picks the visible pop-ups, showing picks the marked ones. If an owner has a visible
      // pop-up and a hidden one, minimising marks just the first and restoring shows just that
      // one. ShowWindow clears the mark, so a pop-up the program hides in the meantime stays
      // hidden.
      if (show ? c->hiddenWithOwner : (c->style & WS_VISIBLE) != 0) popups.push_back(c->hwnd);
    }
  }
  for (HWND h : popups) {
    SendMessageA(h, WM_SHOWWINDOW, show, show ? SW_PARENTOPENING : SW_PARENTCLOSING);
    if (!IsWindow(h)) continue;
    SetWindowPosInternal(h, nullptr, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW),
                         false);
    UserLock lk(S().lock);
    // The mark is written after the placement and through a fresh lookup, since handlers may have
    // destroyed the pop-up.
    if (Wnd* c = Lookup(h)) c->hiddenWithOwner = !show;
  }
}

}  // namespace user

// The work is done before the call returns. The result tells whether the window still exists
// afterwards, not whether it was visible before.
BOOL ShowWindowAsync(HWND hWnd, int nCmdShow) {
  ShowWindow(hWnd, nCmdShow);
  return IsWindow(hWnd);
}

// Takes all owned pop-ups, whatever their hiddenWithOwner mark, and goes through ShowWindow, which
// clears that mark.
BOOL ShowOwnedPopups(HWND hWnd, BOOL fShow) {
  std::vector<HWND> owned;
  {
    UserLock lk(S().lock);
    Wnd* w = LookupOrFail(hWnd);
    if (!w) return FALSE;
    for (Wnd* c = S().desktop->firstChild; c; c = c->next)
      if (c->owner == w && (c->style & WS_POPUP)) owned.push_back(c->hwnd);
  }
  for (HWND h : owned) ShowWindow(h, fShow ? SW_SHOWNOACTIVATE : SW_HIDE);
  return TRUE;
}

BOOL SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy, UINT uFlags) {
  return SetWindowPosInternal(hWnd, hWndInsertAfter, X, Y, cx, cy, uFlags, false);
}

BOOL MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL bRepaint) {
  UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
  if (!bRepaint) flags |= SWP_NOREDRAW;
  return SetWindowPosInternal(hWnd, nullptr, X, Y, nWidth, nHeight, flags, false);
}

// SWP_NOACTIVATE is left out, so this request does not rule out activating the window.
BOOL BringWindowToTop(HWND hWnd) {
  return SetWindowPosInternal(hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE, false);
}

// Minimises the window and does not destroy it. ShowWindow's result is ignored because it reports
// the earlier visibility, not success.
BOOL CloseWindow(HWND hWnd) {
  if (!IsWindow(hWnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  ShowWindow(hWnd, SW_MINIMIZE);
  return TRUE;
}

// SW_SHOWNORMAL becomes a restore in ShowWindow, so a window minimised while maximised comes back
// maximised.
BOOL OpenIcon(HWND hWnd) {
  if (!IsWindow(hWnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  ShowWindow(hWnd, SW_SHOWNORMAL);
  return TRUE;
}

namespace {
struct DeferInfo {
  std::vector<WINDOWPOS> items;
};
std::mutex g_deferLock;
// The batches now open. An HDWP is the address of its DeferInfo, so a handle is looked up here
// before it is dereferenced. The vector is allocated once and never freed, which keeps it usable
// while statics are destroyed at exit.
std::vector<DeferInfo*>& DeferTable() {
  static auto* v = new std::vector<DeferInfo*>;
  return *v;
}
}  // namespace

HDWP BeginDeferWindowPos(int nNumWindows) {
  if (nNumWindows < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto* d = new DeferInfo;
  // The count is only a size hint, and more windows may be added. A negative count is refused
  // above because the cast would turn it into a huge size.
  d->items.reserve(static_cast<size_t>(nNumWindows));
  std::lock_guard<std::mutex> lk(g_deferLock);
  DeferTable().push_back(d);
  return reinterpret_cast<HDWP>(d);
}

HDWP DeferWindowPos(HDWP hWinPosInfo, HWND hWnd, HWND hWndInsertAfter, int x, int y, int cx, int cy, UINT uFlags) {
  auto* d = reinterpret_cast<DeferInfo*>(hWinPosInfo);
  {
    std::lock_guard<std::mutex> lk(g_deferLock);
    auto& t = DeferTable();
    if (std::find(t.begin(), t.end(), d) == t.end()) {
      SetLastError(ERROR_INVALID_DWP_HANDLE);
      return nullptr;
    }
  }
  if (!IsWindow(hWnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  for (WINDOWPOS& p : d->items) {
    // For example, a move to 10, 20 with SWP_NOSIZE followed by a resize to 300 x 200 with
    // SWP_NOMOVE becomes one entry with both the position and the size, and neither flag set.
    if (p.hwnd == hWnd) {  // a second request for the same window merges into the first
      if (!(uFlags & SWP_NOMOVE)) {
        p.x = x;
        p.y = y;
        p.flags &= ~static_cast<UINT>(SWP_NOMOVE);
      }
      if (!(uFlags & SWP_NOSIZE)) {
        p.cx = cx;
        p.cy = cy;
        p.flags &= ~static_cast<UINT>(SWP_NOSIZE);
      }
      if (!(uFlags & SWP_NOZORDER)) {
        p.hwndInsertAfter = hWndInsertAfter;
        p.flags &= ~static_cast<UINT>(SWP_NOZORDER);
      }
      // Only these three flags add up. Others, such as SWP_NOACTIVATE and SWP_NOREDRAW, stay as
      // the first request gave them.
      p.flags |= uFlags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW | SWP_FRAMECHANGED);
      return hWinPosInfo;
    }
  }
  d->items.push_back(WINDOWPOS{hWnd, hWndInsertAfter, x, y, cx, cy, uFlags});
  return hWinPosInfo;
}

BOOL EndDeferWindowPos(HDWP hWinPosInfo) {
  auto* d = reinterpret_cast<DeferInfo*>(hWinPosInfo);
  {
    std::lock_guard<std::mutex> lk(g_deferLock);
    auto& t = DeferTable();
    auto it = std::find(t.begin(), t.end(), d);
    if (it == t.end()) {
      SetLastError(ERROR_INVALID_DWP_HANDLE);
      return FALSE;
    }
    // Taking the batch out of the table under the lock makes this call its only owner: a second
    // call with the same handle fails the lookup, and the batch is deleted once.
    t.erase(it);
  }
  // Placements run one after another in the order the windows were first added, without the
  // table's lock. A window destroyed since then is skipped.
  for (const WINDOWPOS& p : d->items)
    if (IsWindow(p.hwnd)) SetWindowPosInternal(p.hwnd, p.hwndInsertAfter, p.x, p.y, p.cx, p.cy, p.flags, false);
  delete d;
  return TRUE;
}

BOOL GetWindowPlacement(HWND hWnd, WINDOWPLACEMENT* wp) {
  if (!wp) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  UserLock lk(S().lock);
  Wnd* w = LookupOrFail(hWnd);
  if (!w) return FALSE;
  wp->length = sizeof(WINDOWPLACEMENT);
  // The flag is reported only while the window is minimised, because restoreToMaximized can hold
  // an old value in other states.
  wp->flags = (w->style & WS_MINIMIZE) && w->restoreToMaximized ? WPF_RESTORETOMAXIMIZED : 0;
  // The minimised bit is tested first, so it decides if both bits are set.
  wp->showCmd = (w->style & WS_MINIMIZE)   ? SW_SHOWMINIMIZED
                : (w->style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED
                                           : SW_SHOWNORMAL;
  wp->ptMinPosition = POINT{-1, -1};
  wp->ptMaxPosition = POINT{-1, -1};
  // normalRect is kept up to date only for a minimised or maximised window; otherwise the current
  // rectangle is the normal one.
  wp->rcNormalPosition = (w->style & (WS_MINIMIZE | WS_MAXIMIZE)) ? w->normalRect : w->rcWindow;
  return TRUE;
}

BOOL SetWindowPlacement(HWND hWnd, const WINDOWPLACEMENT* wp) {
  if (!wp) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  bool normal;
  {
    UserLock lk(S().lock);
    Wnd* w = LookupOrFail(hWnd);
    if (!w) return FALSE;
    // Stored before ShowWindow runs, so a minimised or maximised window restored by showCmd goes
    // straight to the new rectangle.
    w->normalRect = wp->rcNormalPosition;
    w->restoreToMaximized = (wp->flags & WPF_RESTORETOMAXIMIZED) != 0;
    normal = !(w->style & (WS_MINIMIZE | WS_MAXIMIZE));
  }
  // A normal window has to be moved now. If showCmd then maximises or minimises it, ApplyMinMax
  // saves its current rectangle as the normal one, and without this move the requested rectangle
  // would be lost.
  if (normal) {
    const RECT& r = wp->rcNormalPosition;
    SetWindowPosInternal(hWnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                         SWP_NOZORDER | SWP_NOACTIVATE, false);
  }
  ShowWindow(hWnd, static_cast<int>(wp->showCmd));
  return TRUE;
}

BOOL SetLayeredWindowAttributes(HWND hwnd, COLORREF crKey, BYTE bAlpha, DWORD dwFlags) {
  bool tell = false;
  {
    UserLock lk(S().lock);
    Wnd* w = LookupOrFail(hwnd);
    if (!w) return FALSE;
    if (!(w->exStyle & WS_EX_LAYERED)) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    w->colorKey = crKey;
    // Without LWA_ALPHA the window counts as fully opaque, whatever bAlpha holds; the desktop is
    // given the same value below.
    w->alpha = (dwFlags & LWA_ALPHA) ? bAlpha : 255;
    w->layeredFlags = dwFlags;
    tell = w->onDesktop;
  }
  // The desktop is called after the lock is released, so `tell` carries the onDesktop flag out of
  // the block.
  if (tell) Backend()->SetTopLevelAlpha(hwnd, (dwFlags & LWA_ALPHA) ? bAlpha : 255);
  return TRUE;
}

BOOL GetLayeredWindowAttributes(HWND hwnd, COLORREF* pcrKey, BYTE* pbAlpha, DWORD* pdwFlags) {
  UserLock lk(S().lock);
  Wnd* w = LookupOrFail(hwnd);
  if (!w) return FALSE;
  if (!(w->exStyle & WS_EX_LAYERED)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Each output pointer is optional, and a null one is skipped.
  if (pcrKey) *pcrKey = w->colorKey;
  if (pbAlpha) *pbAlpha = w->alpha;
  if (pdwFlags) *pdwFlags = w->layeredFlags;
  return TRUE;
}

// ---- Geometry -------------------------------------------------------------------------------

BOOL GetWindowRect(HWND hWnd, LPRECT lpRect) {
  if (!lpRect) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  UserLock lk(S().lock);
  Wnd* w = LookupAny(hWnd);
  if (!w || w->isMessageRoot) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (w->isDesktop) {
    *lpRect = VirtualScreenRect();
    return TRUE;
  }
  // A child's rcWindow is relative to its parent's client area, so it supplies only the size here.
  // A child at 10, 20, 110, 70 whose screen origin is 310, 220 gives 310, 220, 410, 270.
  POINT o = WindowOriginScreen(w);
  *lpRect = RECT{o.x, o.y, o.x + w->rcWindow.right - w->rcWindow.left, o.y + w->rcWindow.bottom - w->rcWindow.top};
  return TRUE;
}

BOOL GetClientRect(HWND hWnd, LPRECT lpRect) {
  if (!lpRect) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  UserLock lk(S().lock);
  Wnd* w = LookupAny(hWnd);
  if (!w || w->isMessageRoot) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (w->isDesktop) {
    // The desktop's client area starts at 0, 0 even if the virtual screen doesn't: one running
    // from -1920 to 1920 gives a width of 3840.
    RECT v = VirtualScreenRect();
    *lpRect = RECT{0, 0, v.right - v.left, v.bottom - v.top};
    return TRUE;
  }
  *lpRect = RECT{0, 0, ClientWidth(w), ClientHeight(w)};
  return TRUE;
}

BOOL AdjustWindowRectEx(LPRECT lpRect, DWORD dwStyle, BOOL bMenu, DWORD dwExStyle) {
  if (!lpRect) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // The insets are thicknesses, not coordinates, so each side moves outwards. Insets of 4, 23, 4,
  // 4 turn 0, 0, 400, 300 into -4, -23, 404, 304.
  RECT in = NcInsets(dwStyle, dwExStyle, bMenu != FALSE, false);
  lpRect->left -= in.left;
  lpRect->top -= in.top;
  lpRect->right += in.right;
  lpRect->bottom += in.bottom;
  return TRUE;
}

BOOL AdjustWindowRect(LPRECT lpRect, DWORD dwStyle, BOOL bMenu) {
  return AdjustWindowRectEx(lpRect, dwStyle, bMenu, 0);
}

namespace {
// Gives the screen position of a window's client corner. A null handle stands for the screen
// itself, which lets MapWindowPoints convert to and from screen coordinates. The callers hold the
// state lock.
bool ClientOrigin(HWND hwnd, POINT* p) {
  if (!hwnd) {
    *p = POINT{0, 0};
    return true;
  }
  Wnd* w = LookupAny(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
  }
  *p = ClientOriginScreen(w);
  return true;
}
}  // namespace

BOOL ClientToScreen(HWND hWnd, LPPOINT lpPoint) {
  if (!lpPoint) return FALSE;
  UserLock lk(S().lock);
  if (!Lookup(hWnd) && !LookupAny(hWnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  POINT o;
  if (!ClientOrigin(hWnd, &o)) return FALSE;
  lpPoint->x += o.x;
  lpPoint->y += o.y;
  return TRUE;
}

BOOL ScreenToClient(HWND hWnd, LPPOINT lpPoint) {
  if (!lpPoint) return FALSE;
  UserLock lk(S().lock);
  if (!LookupAny(hWnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // As in ClientToScreen, a failure returns before the caller's point is touched.
  POINT o;
  if (!ClientOrigin(hWnd, &o)) return FALSE;
  lpPoint->x -= o.x;
  lpPoint->y -= o.y;
  return TRUE;
}

int MapWindowPoints(HWND hWndFrom, HWND hWndTo, LPPOINT lpPoints, UINT cPoints) {
  UserLock lk(S().lock);
  POINT a, b;
  if (!ClientOrigin(hWndFrom, &a) || !ClientOrigin(hWndTo, &b)) return 0;
  // One offset serves all the points. From a client origin of 300, 200 to one of 100, 250 it is
  // 200, -50, so the point 5, 60 becomes 205, 10.
  int dx = a.x - b.x, dy = a.y - b.y;
  for (UINT i = 0; lpPoints && i < cPoints; ++i) {
    lpPoints[i].x += dx;
    lpPoints[i].y += dy;
  }
  // Two windows with the same origin also return 0. Clearing the last error lets the caller tell
  // that from a failure, where ClientOrigin has set one.
  SetLastError(ERROR_SUCCESS);
  return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
}

HWND ChildWindowFromPointEx(HWND hwnd, POINT pt, UINT flags) {
  UserLock lk(S().lock);
  Wnd* p = LookupAny(hwnd);
  if (!p) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  // The point is in the parent's client coordinates. Outside the client area the result is null,
  // while inside it with no matching child the result is the parent itself.
  if (!p->isDesktop && !PtIn(RECT{0, 0, ClientWidth(p), ClientHeight(p)}, pt.x, pt.y)) return nullptr;
  for (Wnd* c = p->firstChild; c; c = c->next) {
    // The first match in sibling order wins, and a child ruled out by the flags is passed over so
    // that those after it can still match. InShape takes the point relative to the child's corner:
    // 50, 60 in a child at 40, 30 is 10, 30.
    if (!PtIn(c->rcWindow, pt.x, pt.y) || !InShape(c, pt.x - c->rcWindow.left, pt.y - c->rcWindow.top)) continue;
    if ((flags & CWP_SKIPINVISIBLE) && !(c->style & WS_VISIBLE)) continue;
    if ((flags & CWP_SKIPDISABLED) && (c->style & WS_DISABLED)) continue;
    if ((flags & CWP_SKIPTRANSPARENT) && (c->exStyle & WS_EX_TRANSPARENT)) continue;
    return c->hwnd;
  }
  return p->hwnd;
}

HWND ChildWindowFromPoint(HWND hWndParent, POINT Point) { return ChildWindowFromPointEx(hWndParent, Point, CWP_ALL); }

// Candidates are collected under the lock and asked afterwards without it, because WM_NCHITTEST
// runs the window's own code.
HWND RealChildWindowFromPoint(HWND hwndParent, POINT pt) {
  std::vector<HWND> candidates;
  POINT origin;
  {
    UserLock lk(S().lock);
    Wnd* p = LookupAny(hwndParent);
    if (!p) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return nullptr;
    }
    origin = ClientOriginScreen(p);
    for (Wnd* c = p->firstChild; c; c = c->next)
      if ((c->style & WS_VISIBLE) && PtIn(c->rcWindow, pt.x, pt.y) &&
          InShape(c, pt.x - c->rcWindow.left, pt.y - c->rcWindow.top))
        candidates.push_back(c->hwnd);
  }
  // WM_NCHITTEST expects screen coordinates: the point 15, 25 in a parent whose client corner is
  // at 100, 200 is sent as 115, 225.
  LPARAM screen = MAKELPARAM(pt.x + origin.x, pt.y + origin.y);
  for (HWND c : candidates)
    if (SendMessageA(c, WM_NCHITTEST, 0, screen) != HTTRANSPARENT) return c;
  // No child was under the point, or each one answered HTTRANSPARENT.
  return hwndParent;
}
