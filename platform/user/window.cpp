// Windows: creation and destruction in Win32's message order, the tree and z-order, window words,
// text and properties (placing and geometry: windowplace.cpp).
#include <algorithm>
#include <cstring>
#include <unistd.h>

#include "platform/gdi/surface.h"
#include "platform/user/menu.h"
#include "platform/user/userinternal.h"
#include "platform/user/userstate.h"
#include "platform/win32/kernel.h"

namespace user {
namespace {

// WS_EX_WINDOWEDGE follows the frame, as CreateWindowEx and SetWindowLong keep it.
DWORD FixExStyle(DWORD style, DWORD ex) {
  // WS_EX_DLGMODALFRAME gets the edge even together with WS_EX_STATICEDGE; otherwise the static
  // edge rules it out. WS_CAPTION contains WS_DLGFRAME, so an ordinary captioned window gets the
  // bit as well.
  if ((ex & WS_EX_DLGMODALFRAME) || (!(ex & WS_EX_STATICEDGE) && (style & (WS_DLGFRAME | WS_THICKFRAME))))
    return ex | WS_EX_WINDOWEDGE;
  return ex & ~static_cast<DWORD>(WS_EX_WINDOWEDGE);
}

// Counts the windows placed by CW_USEDEFAULT; changed under UserLock.
int g_cascade = 0;

void SendParentNotify(HWND hwnd, UINT msg) {
  // To the parent and every ancestor, as long as the window on the way is a child that did not
  // ask to stay quiet.
  HWND cur = hwnd;
  // Read once at the start, so every ancestor is told the same id, even if a handler changes or
  // destroys the window on the way.
  UINT_PTR id = 0;
  {
    UserLock lk(S().lock);
    Wnd* w = Lookup(hwnd);
    if (!w) return;
    id = w->id;
  }
  for (;;) {
    HWND parent;
    {
      UserLock lk(S().lock);
      Wnd* w = Lookup(cur);
      // Looked up again on each round because the last SendMessageA may have destroyed cur. The
      // IsTopLevel test ends the climb before the desktop or the message root would be sent
      // anything.
      if (!w || !w->IsChild() || (w->exStyle & WS_EX_NOPARENTNOTIFY) || w->IsTopLevel()) return;
      parent = w->parent->hwnd;
    }
    // lParam stays the window the news is about, while cur climbs.
    SendMessageA(parent, WM_PARENTNOTIFY, MAKEWPARAM(msg, id), reinterpret_cast<LPARAM>(hwnd));
    cur = parent;
  }
}

// Copies the child handles, top of the z-order first, so callers can send messages without walking
// a list that handlers may change. They check each handle with IsWindow before using it. It takes
// UserLock itself and must not be called with the lock held.
std::vector<HWND> ChildrenOf(HWND hwnd) {
  std::vector<HWND> v;
  UserLock lk(S().lock);
  Wnd* w = LookupAny(hwnd);
  if (!w) return v;
  for (Wnd* c = w->firstChild; c; c = c->next) v.push_back(c->hwnd);
  return v;
}

// WM_DESTROY goes from the window down to its children, the opposite of NcDestroyTree. Nothing is
// freed here: the windows stay valid until the second pass. The caret and capture questions are
// answered under the lock, and the calls that act on them are made after it is released.
void SendDestroyMessages(HWND hwnd) {
  bool caret, capture;
  {
    UserLock lk(S().lock);
    caret = S().caret.hwnd == hwnd;
    capture = S().capture == hwnd;
  }
  if (caret) DestroyCaret();
  if (capture) ReleaseCaptureOf(hwnd);
  ClipboardWindowDestroyed(hwnd);
  SendMessageA(hwnd, WM_DESTROY, 0, 0);
  // The list is taken after the window's own WM_DESTROY, so children its handler created or
  // destroyed are accounted for.
  for (HWND c : ChildrenOf(hwnd))
    if (IsWindow(c)) SendDestroyMessages(c);
}

// What is left of a window once its Wnd is deleted: the parts to be released after UserLock is
// dropped. FreeWindowLocked fills it and FinishDoomed empties it.
struct Doomed {
  HWND hwnd;
  bool onDesktop;
  std::unique_ptr<GdiSurface> surface;
  std::vector<HDC> dcs;
};

// Takes a window out of every table and frees it; what must happen outside the lock (the back
// end, DCs) is handed back. Lock held.
void FreeWindowLocked(Wnd* w, std::vector<Doomed>* doomed) {
  UserState& s = S();
  HWND h = w->hwnd;
  // Every global field below that names the window is cleared, so none of them goes on holding a
  // dead handle.
  if (s.focus == h) s.focus = nullptr;
  if (s.active == h) s.active = nullptr;
  if (s.capture == h) s.capture = nullptr;
  if (s.track.leaveHwnd == h) s.track.leaveHwnd = nullptr;
  if (s.track.hoverHwnd == h) s.track.hoverHwnd = nullptr;
  if (s.lastClick.hwnd == h) s.lastClick.hwnd = nullptr;
  if (s.caret.hwnd == h) {
    // The blink time is a setting that outlives the caret; a plain reset would put it back to the
    // default 530.
    UINT blink = s.caret.blinkTime;
    s.caret = CaretState{};
    s.caret.blinkTime = blink;
  }
  if (s.lastMouseHwnd == h) s.lastMouseHwnd = nullptr;
  // The queue's count includes this window. Without the decrement it would never fall back to
  // zero, and the thread would go on expecting a paint for a window that is gone.
  if (w->countedPaint) {
    w->countedPaint = false;
    w->queue->paintCount--;
  }
  // owner and lastActivePopup are raw pointers, so those held by the desktop's children are
  // cleared before w is deleted.
  for (Wnd* o = s.desktop->firstChild; o; o = o->next) {
    if (o->owner == w) o->owner = nullptr;
    if (o->lastActivePopup == w) o->lastActivePopup = nullptr;
  }
  UnlinkChild(w);
  if (w->cls) w->cls->windows--;
  // Children normally have neither a surface nor a desktop window, so they leave no entry behind.
  // The surface is moved out, which keeps the delete below from destroying it under the lock.
  if (w->surface || w->onDesktop) {
    Doomed d;
    d.hwnd = h;
    d.onDesktop = w->onDesktop;
    d.surface = std::move(w->surface);
    d.dcs = std::move(w->dcCache);
    doomed->push_back(std::move(d));
  }
  ForgetWindowDcs(h);
  // From here the handle resolves to nothing. The Wnd goes last because the steps above still read
  // it.
  FreeHandle(h);
  delete w;
}

// Must run without UserLock. The back end was given a raw pointer to the surface when the window
// was created, so its window goes first, then the cached DCs, and the surface last.
void FinishDoomed(std::vector<Doomed>& doomed) {
  for (Doomed& d : doomed) {
    if (d.onDesktop) Backend()->DestroyTopLevel(d.hwnd);
    for (HDC dc : d.dcs) DeleteDC(dc);
    d.surface.reset();
  }
}

// WM_NCDESTROY children first, then the window; each is freed right after its message.
void NcDestroyTree(HWND hwnd) {
  // Recursion on the copied list makes a grandchild's WM_NCDESTROY come before its parent's.
  for (HWND c : ChildrenOf(hwnd))
    if (IsWindow(c)) NcDestroyTree(c);
  ThreadQueue* q = CurrentQueue();
  KillWindowTimers(q, hwnd);
  SendMessageA(hwnd, WM_NCDESTROY, 0, 0);
  DropSystemMenu(hwnd);
  std::vector<Doomed> doomed;
  {
    UserLock lk(S().lock);
    // A fresh look-up: the WM_NCDESTROY handler may already have destroyed the window, and then
    // there is nothing left to free.
    Wnd* w = Lookup(hwnd);
    if (!w) return;
    // Children created during WM_NCDESTROY go with it, silently.
    while (w->firstChild) {
      // Frees a subtree from the leaves up without recursion. A window on top of the stack that
      // still has a child gets that child pushed above it; a childless one is freed, which unlinks
      // it from its parent. For A with child B with child C, the stack grows to A, B, C and they
      // are freed as C, B, A.
      std::vector<Wnd*> stack{w->firstChild};
      while (!stack.empty()) {
        Wnd* x = stack.back();
        if (x->firstChild) {
          stack.push_back(x->firstChild);
          continue;
        }
        stack.pop_back();
        FreeWindowLocked(x, &doomed);
      }
    }
    FreeWindowLocked(w, &doomed);
  }
  FinishDoomed(doomed);
}

// Frees descendants before the window itself and sends no messages. The loop ends because freeing
// a child unlinks it, so firstChild moves on each time. Lock held; the caller passes the list to
// FinishDoomed afterwards.
void FreeTreeSilently(Wnd* w, std::vector<Doomed>* doomed) {
  while (w->firstChild) FreeTreeSilently(w->firstChild, doomed);
  FreeWindowLocked(w, doomed);
}

// Where a top-level window of the program goes in the z-order of the desktop: topmost windows
// stay above the others.
Wnd* LastTopmost(Wnd* desktop, Wnd* except) {
  // Relies on the topmost windows forming one unbroken run at the front of the list, and stops at
  // the first window outside it. NULL means there is no topmost window, which LinkChild takes as
  // "insert first", so the result can be used directly as an anchor.
  Wnd* last = nullptr;
  for (Wnd* c = desktop->firstChild; c; c = c->next) {
    if (c == except) continue;
    if (c->exStyle & WS_EX_TOPMOST) last = c;
    else break;
  }
  return last;
}

// Puts w at its new place among its siblings. Returns false if nothing changed. *above gets the
// nearest shown window now above w and the owned windows that went up with it (NULL: they are on
// top).
// Lock held.
bool ApplyZOrder(Wnd* w, HWND after, bool ownerZOrder, Wnd** above) {
  // The anchor is worked out while w is still linked. Neither the explicit sibling nor LastTopmost
  // can yield w itself, so the anchor is still in the list after w is unlinked.
  Wnd* p = w->parent;
  bool top = p->isDesktop;
  Wnd* oldPrev = w->prev;
  Wnd* oldNext = w->next;
  DWORD oldEx = w->exStyle;
  Wnd* anchor = nullptr;  // insert after this; NULL = first
  bool bottom = false;
  if (after == HWND_TOPMOST) {
    // anchor stays NULL, so w goes in front of everything, other topmost windows included. A child
    // window is moved to the front but gets no topmost bit.
    if (top) w->exStyle |= WS_EX_TOPMOST;
  } else if (after == HWND_NOTOPMOST) {
    w->exStyle &= ~static_cast<DWORD>(WS_EX_TOPMOST);
    if (top) anchor = LastTopmost(p, w);
  } else if (after == HWND_TOP) {
    // An ordinary top-level window goes just below the topmost run; a topmost window or a child
    // goes right to the front.
    if (top && !(w->exStyle & WS_EX_TOPMOST)) anchor = LastTopmost(p, w);
  } else if (after == HWND_BOTTOM) {
    w->exStyle &= ~static_cast<DWORD>(WS_EX_TOPMOST);
    bottom = true;
  } else {
    Wnd* a = Lookup(after);
    // The reference must be another child of the same parent. Nothing has been changed at this
    // point, and *above keeps the value the caller gave it.
    if (!a || a->parent != p || a == w) return false;
    anchor = a;
    if (top) {
      // Keeps the topmost run unbroken. Going below an ordinary window costs w its topmost bit,
      // while an ordinary window asked to follow a topmost one goes after the last of them: with
      // T1, T2 and A, putting A after T1 leaves it below T2.
      if (!(a->exStyle & WS_EX_TOPMOST)) w->exStyle &= ~static_cast<DWORD>(WS_EX_TOPMOST);
      else if (!(w->exStyle & WS_EX_TOPMOST)) anchor = LastTopmost(p, w);
    }
  }
  UnlinkChild(w);
  if (bottom) LinkChild(p, w, reinterpret_cast<Wnd*>(1));
  else LinkChild(p, w, anchor);
  // A hidden window (a drop-down list or tool tip made early, always on top) has no place on
  // the screen for the display to stack w under.
  Wnd* shownAbove = w->prev;
  while (shownAbove && !(shownAbove->style & WS_VISIBLE)) shownAbove = shownAbove->prev;
  *above = shownAbove;
  if (top && ownerZOrder && !bottom) {
    // Owned windows stay above their owner.
    // Owned windows stay above their owner, in their own order.
    std::vector<Wnd*> owned;
    // Collected first, because relinking changes the list being walked.
    for (Wnd* c = p->firstChild; c; c = c->next)
      if (c->owner == w) owned.push_back(c);
    for (Wnd* o : owned) {
      // w->prev is read after o is unlinked, since it might have been o itself. Each window goes
      // directly above w, so the order holds: from O1, O2 the list becomes O1, w and then O1, O2,
      // w.
      UnlinkChild(o);
      LinkChild(p, o, w->prev);
    }
  }
  // Compares neighbours rather than positions; a change of the topmost bit alone counts as a
  // change too.
  return w->prev != oldPrev || w->next != oldNext || w->exStyle != oldEx;
}

// The back-end calls decided on under UserLock and made after it is released. A null hwnd means
// there are none to make.
struct BackendOps {
  HWND hwnd = nullptr;
  bool show = false, hide = false, activate = false, move = false, restack = false;
  RECT rect = {0, 0, 0, 0};
  HWND above = nullptr;
};

}  // namespace

// ---- Shared with the other files -----------------------------------------------------------

void DestroyThreadWindows(ThreadQueue* q) {
  // Sends no messages to the windows it removes. A window found for the queue takes its whole
  // subtree with it, including descendants that belong to other queues.
  std::vector<Doomed> doomed;
  {
    UserLock lk(S().lock);
    for (;;) {
      Wnd* found = nullptr;
      // The search starts again from both roots after each removal, because the pointers gathered
      // in the last pass may refer to windows that have just been freed.
      std::vector<Wnd*> stack{S().desktop, S().messageRoot};
      while (!stack.empty() && !found) {
        Wnd* x = stack.back();
        stack.pop_back();
        for (Wnd* c = x->firstChild; c; c = c->next) {
          if (c->queue.get() == q) {
            found = c;
            break;
          }
          stack.push_back(c);
        }
      }
      if (!found) break;
      FreeTreeSilently(found, &doomed);
    }
  }
  FinishDoomed(doomed);
}

void GetMinMaxInfoFor(HWND hwnd, MINMAXINFO* mmi) {
  RECT work = {0, 0, 0, 0};
  RECT insets = {0, 0, 0, 0};
  bool child = false;
  {
    UserLock lk(S().lock);
    Wnd* w = Lookup(hwnd);
    if (!w) return;
    // WS_CHILD alone does not decide: a window with that style directly under the desktop is
    // measured against the monitor like any top-level window.
    child = w->IsChild() && !w->IsTopLevel();
    if (child) {
      work = RECT{0, 0, ClientWidth(w->parent), ClientHeight(w->parent)};
    }
    DWORD st = w->style;
    int fx = 0, fy = 0;
    // The tests run from the most specific frame to the plainest, and the first that matches sets
    // the thickness. A window with no frame keeps 0.
    if (HasDlgFrame(st, w->exStyle)) {
      fx = GetSystemMetrics(SM_CXDLGFRAME);
      fy = GetSystemMetrics(SM_CYDLGFRAME);
    } else if (HasThickFrame(st)) {
      fx = GetSystemMetrics(SM_CXFRAME);
      fy = GetSystemMetrics(SM_CYFRAME);
    } else if (HasThinFrame(st)) {
      fx = GetSystemMetrics(SM_CXBORDER);
      fy = GetSystemMetrics(SM_CYBORDER);
    }
    insets = RECT{fx, fy, fx, fy};
  }
  if (!child) {
    HMONITOR mon = MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST);
    MONITORINFO mi = {sizeof(mi)};
    GetMonitorInfoA(mon, &mi);
    // Relative to the monitor: the maximised position is given against the work area's corner.
    work = RECT{0, 0, mi.rcWork.right - mi.rcWork.left, mi.rcWork.bottom - mi.rcWork.top};
  }
  mmi->ptReserved = POINT{0, 0};
  // The maximised window is larger than the work area by its frame on each side, so the frame
  // falls outside. A work area of 1920 x 1040 with a frame of 8 gives 1936 x 1056 at -8, -8.
  mmi->ptMaxSize = POINT{work.right + insets.left + insets.right, work.bottom + insets.top + insets.bottom};
  mmi->ptMaxPosition = POINT{-insets.left, -insets.top};
  mmi->ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
  mmi->ptMaxTrackSize = POINT{GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)};
  // The window may change any of the values, so they are final only after this call. It may also
  // destroy itself, so callers check the handle afterwards.
  SendMessageA(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(mmi));
}

// Picks who becomes active when a window is hidden. A visible, enabled owner comes first;
// otherwise the highest window of the same queue that is shown, enabled, not minimised and not a
// tool window. If there is none, next stays NULL and that is what is passed on.
void ActivateOtherWindow(HWND hidden) {
  HWND next = nullptr;
  {
    UserLock lk(S().lock);
    Wnd* w = Lookup(hidden);
    if (w && w->owner && ReallyVisible(w->owner) && !(w->owner->style & WS_DISABLED)) {
      next = w->owner->hwnd;
    } else {
      // If the hidden window no longer exists, the calling thread's queue stands in for its own.
      ThreadQueue* q = w ? w->queue.get() : CurrentQueueIfAny();
      for (Wnd* c = S().desktop->firstChild; c; c = c->next) {
        if (c == w || c->queue.get() != q) continue;
        if (!(c->style & WS_VISIBLE) || (c->style & WS_DISABLED) || (c->exStyle & WS_EX_TOOLWINDOW)) continue;
        if (c->style & WS_MINIMIZE) continue;
        next = c->hwnd;
        break;
      }
    }
  }
  SetActiveInternal(next, false, false);
}

// Works in stages: reduce the request to what really changes, let the window amend it, compute the
// client area, store everything under the lock, then tell the back end, settle the activation and
// report with WM_WINDOWPOSCHANGED. UserLock is released around every message. fromBackend marks a
// change that came from the display.
BOOL SetWindowPosInternal(HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags, bool fromBackend) {
  WINDOWPOS wp;
  RECT oldWindow, oldClient;
  bool isTop;
  {
    UserLock lk(S().lock);
    Wnd* w = LookupOrFail(hwnd);
    if (!w) return FALSE;
    isTop = w->IsTopLevel();
    bool visible = (w->style & WS_VISIBLE) != 0;
    // Showing a shown window or hiding a hidden one is dropped, so from here on a remaining flag
    // means a real change of visibility.
    if ((flags & SWP_SHOWWINDOW) && visible) flags &= ~static_cast<UINT>(SWP_SHOWWINDOW);
    if ((flags & SWP_HIDEWINDOW) && !visible) flags &= ~static_cast<UINT>(SWP_HIDEWINDOW);
    if ((flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW)) == (SWP_SHOWWINDOW | SWP_HIDEWINDOW))
      flags &= ~static_cast<UINT>(SWP_HIDEWINDOW);
    oldWindow = w->rcWindow;
    oldClient = w->rcClient;
    if (cx < 0) cx = 0;
    if (cy < 0) cy = 0;
    // A size equal to the present one turns into SWP_NOSIZE, which also spares the WM_NCCALCSIZE
    // below unless the frame is to be recalculated.
    if (!(flags & SWP_NOSIZE) && cx == oldWindow.right - oldWindow.left && cy == oldWindow.bottom - oldWindow.top)
      flags |= SWP_NOSIZE;
    if (!(flags & SWP_NOMOVE) && x == oldWindow.left && y == oldWindow.top) flags |= SWP_NOMOVE;
    if (!(flags & SWP_NOZORDER)) {
      // Requests that would leave the window where it is become SWP_NOZORDER: after itself,
      // already first, first below the topmost run, already last, or already right below the named
      // window.
      if (after == hwnd) flags |= SWP_NOZORDER;
      else if (after == HWND_TOP && !w->prev) flags |= SWP_NOZORDER;
      else if (after == HWND_TOP && isTop && !(w->exStyle & WS_EX_TOPMOST) && w->prev &&
               (w->prev->exStyle & WS_EX_TOPMOST))
        flags |= SWP_NOZORDER;
      else if (after == HWND_BOTTOM && !w->next) flags |= SWP_NOZORDER;
      else if (w->prev && w->prev->hwnd == after) flags |= SWP_NOZORDER;
    }
    // The WINDOWPOS sent below should hold the real rectangle, so values the caller told us to
    // ignore are replaced by the current ones.
    if (flags & SWP_NOMOVE) {
      x = oldWindow.left;
      y = oldWindow.top;
    }
    if (flags & SWP_NOSIZE) {
      cx = oldWindow.right - oldWindow.left;
      cy = oldWindow.bottom - oldWindow.top;
    }
    if (w->IsChild() && !isTop) flags |= SWP_NOACTIVATE;
  }
  wp = WINDOWPOS{hwnd, after, x, y, cx, cy, flags};
  if (!(flags & SWP_NOSENDCHANGING)) {
    SendMessageA(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
    if (!IsWindow(hwnd)) return FALSE;
    // The handler's changes are taken over, flags included: it can veto a move by adding
    // SWP_NOMOVE. Coordinates are read back only where the flags still let them count.
    flags = wp.flags;
    if (!(flags & SWP_NOMOVE)) {
      x = wp.x;
      y = wp.y;
    }
    if (!(flags & SWP_NOSIZE)) {
      cx = wp.cx < 0 ? 0 : wp.cx;
      cy = wp.cy < 0 ? 0 : wp.cy;
    }
    after = wp.hwndInsertAfter;
  }
  RECT newWindow = {x, y, x + cx, y + cy};
  RECT newClient;
  if (!(flags & SWP_NOSIZE) || (flags & SWP_FRAMECHANGED)) {
    NCCALCSIZE_PARAMS p;
    // On entry the first rectangle is the proposed window; on return it is the client area. Both
    // are in the parent's client coordinates, like rcWindow and rcClient.
    p.rgrc[0] = newWindow;
    p.rgrc[1] = oldWindow;
    p.rgrc[2] = oldClient;
    p.lppos = &wp;
    SendMessageA(hwnd, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&p));
    if (!IsWindow(hwnd)) return FALSE;
    newClient = p.rgrc[0];
  } else {
    // With the size unchanged the client area just travels along: if the window's left goes from
    // 100 to 130, a client left of 104 becomes 134.
    newClient = Offset(oldClient, newWindow.left - oldWindow.left, newWindow.top - oldWindow.top);
  }

  BackendOps ops;
  bool hideFocusChild = false, wasActive = false;
  HWND focusParent = nullptr;
  {
    UserLock lk(S().lock);
    // The pointer from the first block is stale after the messages, so the window is looked up
    // again.
    Wnd* w = Lookup(hwnd);
    if (!w) return FALSE;
    UserState& s = S();
    w->rcWindow = newWindow;
    w->rcClient = newClient;
    bool zChanged = false;
    // Stands in when the z-order is left alone or ApplyZOrder refuses; otherwise ApplyZOrder
    // replaces it with the nearest shown window.
    Wnd* above = w->prev;
    if (!(flags & SWP_NOZORDER)) zChanged = ApplyZOrder(w, after, !(flags & SWP_NOOWNERZORDER), &above);
    bool sizeChanged = (newWindow.right - newWindow.left) != (oldWindow.right - oldWindow.left) ||
                       (newWindow.bottom - newWindow.top) != (oldWindow.bottom - oldWindow.top);
    bool moved = newWindow.left != oldWindow.left || newWindow.top != oldWindow.top;
    if (isTop && sizeChanged && w->surface) w->surface->Resize(cx, cy);
    if (flags & SWP_SHOWWINDOW) w->style |= WS_VISIBLE;
    if (flags & SWP_HIDEWINDOW) {
      w->style &= ~static_cast<DWORD>(WS_VISIBLE);
      ValidateSubtree(w);
      Wnd* f = Lookup(s.focus);
      // Only noted here, since moving the focus sends messages and has to wait until the lock is
      // released. For a top-level window the change of activation further down takes this role.
      if (f && IsDescendant(w, f)) {
        if (!isTop) {
          hideFocusChild = true;
          focusParent = w->parent->hwnd;
        }
      }
      wasActive = s.active == hwnd;
    }
    // The new window (the old one in the parent when hidden or moved) is painted again. Pixels
    // are not carried along: a moved or resized window paints itself afresh, which shows the same
    // picture Win32's bit copying would.
    if (!(flags & SWP_NOREDRAW)) {
      Wnd* p = w->parent;
      // A top-level window has its own surface, so hiding or moving it uncovers nothing in a
      // parent. A child shares the surface, and the parent has to repaint what it leaves behind.
      bool parentPaints = !isTop && ReallyVisible(p);
      if (flags & SWP_HIDEWINDOW) {
        if (parentPaints) {
          GdiRegion r(oldWindow);
          InvalidateInternal(p, &r, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
        }
      } else if (ReallyVisible(w)) {
        if (flags & SWP_SHOWWINDOW) {
          InvalidateInternal(w, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
        } else {
          if (parentPaints && (moved || sizeChanged || zChanged)) {
            GdiRegion r(oldWindow);
            // A new z-order can expose or cover siblings anywhere in the old or new rectangle, so
            // both are repainted. After a plain move only the part left behind is: going from
            // 0..100 to 10..110 leaves 0..10.
            if (zChanged) r.UnionRect(newWindow);
            else r.SubtractRect(newWindow);
            InvalidateInternal(p, &r, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
          }
          // A top-level window that only moved is not repainted, because its surface keeps the
          // picture.
          if ((moved && !isTop) || sizeChanged || zChanged || (flags & SWP_FRAMECHANGED))
            InvalidateInternal(w, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
        }
      }
    }
    if (isTop && w->onDesktop) {
      ops.hwnd = hwnd;
      ops.show = (flags & SWP_SHOWWINDOW) != 0;
      ops.hide = (flags & SWP_HIDEWINDOW) != 0;
      ops.activate = !(flags & SWP_NOACTIVATE);
      // A position that came from the display is not sent back to it.
      ops.move = (moved || sizeChanged) && !fromBackend;
      ops.rect = newWindow;
      ops.restack = zChanged;
      // The desktop stacks the window below what is above its owned windows: it keeps those
      // above their owner itself.
      ops.above = above ? above->hwnd : nullptr;
    }
    // Compares the client areas as they ended up, not as they were requested. The two flags let
    // the WM_WINDOWPOSCHANGED handler tell whether WM_SIZE or WM_MOVE is called for.
    bool clientSizeSame = newClient.right - newClient.left == oldClient.right - oldClient.left &&
                          newClient.bottom - newClient.top == oldClient.bottom - oldClient.top;
    bool clientPosSame = newClient.left == oldClient.left && newClient.top == oldClient.top;
    wp.flags = flags | (clientSizeSame ? SWP_NOCLIENTSIZE : 0) | (clientPosSame ? SWP_NOCLIENTMOVE : 0);
    wp.x = newWindow.left;
    wp.y = newWindow.top;
    wp.cx = newWindow.right - newWindow.left;
    wp.cy = newWindow.bottom - newWindow.top;
    wp.hwndInsertAfter = after;
    NotifyPaintOwner(w);
  }
  if (ops.hwnd) {
    UserBackend* b = Backend();
    // Moving and restacking come before showing, so the window appears at its final place.
    if (ops.move) b->MoveTopLevel(hwnd, ops.rect);
    if (ops.restack) b->RestackTopLevel(hwnd, ops.above);
    if (ops.show) b->ShowTopLevel(hwnd, true, ops.activate);
    if (ops.hide) b->ShowTopLevel(hwnd, false, false);
  }
  if (flags & SWP_HIDEWINDOW) {
    if (hideFocusChild) SetFocus(focusParent);
    // Runs after the hidden state has been stored, so the search for a successor no longer sees
    // this window as visible.
    if (wasActive) ActivateOtherWindow(hwnd);
  } else if (isTop && !(flags & SWP_NOACTIVATE) && IsWindowVisible(hwnd)) {
    SetActiveInternal(hwnd, false, false);
  }
  // The position was changed even if the focus or activation handlers then destroyed the window,
  // hence TRUE.
  if (!IsWindow(hwnd)) return TRUE;
  SendMessageA(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&wp));
  return TRUE;
}

}  // namespace user

using namespace user;

// ---- Creation and destruction ---------------------------------------------------------------

HWND CreateWindowExA(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int X, int Y,
                     int nWidth, int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance, LPVOID lpParam) {
  // The window is linked into the tree first and then taken through its messages: WM_GETMINMAXINFO
  // for sizable kinds, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE and WM_MOVE, then the
  // minimised or maximised state, the parent's notice and the showing. Handlers run without the
  // lock and may destroy the window, so the handle is tested again between stages.
  EnsureSystemClasses();
  std::shared_ptr<ThreadQueue> q = CurrentQueueShared();
  int showCmd = SW_SHOW;
  bool top = false, messageOnly = false;
  HWND hwnd;
  DWORD style = dwStyle;
  DWORD ex = dwExStyle;
  // Used as the work area if the monitor cannot be queried.
  RECT work = {0, 0, 1920, 1080};
  if (!(dwStyle & WS_CHILD) && hWndParent != HWND_MESSAGE) {
    MONITORINFO mi = {sizeof(mi)};
    if (GetMonitorInfoA(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &mi)) work = mi.rcWork;
  }
  {
    UserLock lk(S().lock);
    UserState& s = S();
    WndClass* c = FindClass(lpClassName);
    if (!c) {
      SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
      return nullptr;
    }
    Wnd* parent;
    Wnd* owner = nullptr;
    if (hWndParent == HWND_MESSAGE) {
      parent = s.messageRoot;
      messageOnly = true;
      top = true;
    } else if (style & WS_CHILD) {
      if (!hWndParent) {
        SetLastError(ERROR_TLW_WITH_WSCHILD);
        return nullptr;
      }
      parent = LookupAny(hWndParent);
      if (!parent || parent->isMessageRoot) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
      }
      // A WS_CHILD window placed directly on the desktop is still a top-level window and gets its
      // own surface. This is why other code tests IsChild and IsTopLevel together.
      top = parent->isDesktop;
    } else {
      parent = s.desktop;
      top = true;
      if (hWndParent && hWndParent != s.desktop->hwnd) {
        Wnd* o = LookupOrFail(hWndParent);
        if (!o) return nullptr;
        // Owners are top-level windows: naming a button as the owner makes its dialog the owner.
        owner = TopOf(o);
      }
    }
    if (!(style & WS_CHILD)) style |= WS_CLIPSIBLINGS;
    if (!(style & (WS_CHILD | WS_POPUP))) style |= WS_CAPTION;
    ex = FixExStyle(style, ex);
    bool overlapped = !(style & (WS_CHILD | WS_POPUP)) && !messageOnly;
    if (overlapped) {
      if (X == CW_USEDEFAULT) {
        // When X is CW_USEDEFAULT, Y is not a position; any other value in it is the show command
        // for a window created visible.
        if (Y != CW_USEDEFAULT && (style & WS_VISIBLE)) showCmd = Y;
        int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
        // Each window goes one caption and frame further down and right. The pattern repeats after
        // eight: the first and the ninth both get n = 0, the corner of the work area.
        int n = g_cascade++ % 8;
        X = work.left + step * n;
        Y = work.top + step * n;
      }
      if (nWidth == CW_USEDEFAULT) {
        // Three quarters of the work area: 1920 x 1080 gives 1440 x 810. nHeight is ignored when
        // the width is CW_USEDEFAULT.
        nWidth = (work.right - work.left) * 3 / 4;
        nHeight = (work.bottom - work.top) * 3 / 4;
      }
    } else {
      if (X == CW_USEDEFAULT) X = 0;
      if (Y == CW_USEDEFAULT) Y = 0;
      if (nWidth == CW_USEDEFAULT) nWidth = 0;
      if (nHeight == CW_USEDEFAULT) nHeight = 0;
    }
    if (nWidth < 0) nWidth = 0;
    if (nHeight < 0) nHeight = 0;
    auto* w = new Wnd;
    hwnd = AllocHandle(w);
    // Nothing refers to the new Wnd yet, so deleting it is all the clean-up needed when the handle
    // table is full.
    if (!hwnd) {
      delete w;
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return nullptr;
    }
    w->hwnd = hwnd;
    w->queue = q;
    w->cls = c;
    // Balanced by the decrement in FreeWindowLocked; the class cannot be unregistered while the
    // count is above zero.
    c->windows++;
    w->proc = c->proc;
    // Visibility and the minimised / maximised state are applied once the window exists.
    w->style = style & ~static_cast<DWORD>(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE);
    w->exStyle = ex;
    w->id = reinterpret_cast<UINT_PTR>(hMenu);
    w->hInstance = hInstance;
    w->owner = owner;
    w->extra.assign(static_cast<size_t>(c->cbWndExtra), 0);
    w->rcWindow = RECT{X, Y, X + nWidth, Y + nHeight};
    // Provisional: the true client area comes from WM_NCCALCSIZE further down.
    w->rcClient = w->rcWindow;
    w->normalRect = w->rcWindow;
    w->iconBig = c->hIcon;
    w->iconSmall = c->hIconSm;
    // A new top-level goes to the top (below the topmost band); a new child goes to the bottom of
    // its siblings, so z-order, tab order, GetWindow(GW_CHILD) and EnumChildWindows follow creation
    // order as dialogs and their callers expect.
    Wnd* anchor = reinterpret_cast<Wnd*>(1);
    if (parent->isDesktop) anchor = (ex & WS_EX_TOPMOST) ? nullptr : LastTopmost(parent, nullptr);
    LinkChild(parent, w, anchor);
    // Message-only windows get a surface as well, but no window on the desktop.
    if (top) w->surface = std::make_unique<GdiSurface>(nWidth, nHeight);
  }

  // Only overlapped windows and those with a sizing frame are held to the tracking limits; a plain
  // popup keeps the size it asked for.
  if (top && !messageOnly && ((style & WS_THICKFRAME) || !(style & (WS_POPUP | WS_CHILD)))) {
    MINMAXINFO mmi;
    GetMinMaxInfoFor(hwnd, &mmi);
    if (!IsWindow(hwnd)) return nullptr;
    UserLock lk(S().lock);
    Wnd* w = Lookup(hwnd);
    int cw = w->rcWindow.right - w->rcWindow.left, ch = w->rcWindow.bottom - w->rcWindow.top;
    // The lower limit is applied first and the upper one last, so the maximum wins if the two
    // conflict. A width of 50 with a minimum of 120 becomes 120.
    cw = std::min<int>(std::max<int>(cw, mmi.ptMinTrackSize.x), mmi.ptMaxTrackSize.x);
    ch = std::min<int>(std::max<int>(ch, mmi.ptMinTrackSize.y), mmi.ptMaxTrackSize.y);
    w->rcWindow.right = w->rcWindow.left + cw;
    w->rcWindow.bottom = w->rcWindow.top + ch;
    w->rcClient = w->rcWindow;
    w->normalRect = w->rcWindow;
    if (w->surface) w->surface->Resize(cw, ch);
  }

  CREATESTRUCTA cs;
  cs.lpCreateParams = lpParam;
  cs.hInstance = hInstance;
  cs.hMenu = hMenu;
  cs.hwndParent = hWndParent == HWND_MESSAGE ? nullptr : hWndParent;
  {
    UserLock lk(S().lock);
    Wnd* w = Lookup(hwnd);
    // Read back from the window rather than the arguments, so the handlers see the defaults
    // resolved and the limits applied.
    cs.x = w->rcWindow.left;
    cs.y = w->rcWindow.top;
    cs.cx = w->rcWindow.right - w->rcWindow.left;
    cs.cy = w->rcWindow.bottom - w->rcWindow.top;
  }
  // Holds the requested style with WS_VISIBLE and the minimise and maximise bits, which the
  // window's own style lacks at this stage.
  cs.style = static_cast<LONG>(style);
  cs.lpszName = lpWindowName;
  cs.lpszClass = lpClassName;
  cs.dwExStyle = ex;

  if (!SendMessageA(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
    // A refusal here skips WM_DESTROY: the window goes straight to WM_NCDESTROY and is freed.
    if (IsWindow(hwnd)) NcDestroyTree(hwnd);
    return nullptr;
  }
  if (!IsWindow(hwnd)) return nullptr;

  UserTopLevelInfo info = {};
  bool createOnDesktop = false;
  std::string title;
  GdiSurface* surface = nullptr;
  {
    UserLock lk(S().lock);
    Wnd* w = Lookup(hwnd);
    w->created = true;
    if (top && !messageOnly) {
      createOnDesktop = true;
      // A copy, so info.title stays valid while the back end is called without the lock.
      title = w->text;
      info.hwnd = hwnd;
      info.rect = w->rcWindow;
      // The styles as WM_NCCREATE left them: a class may add its own there (a tool-tip makes
      // itself a tool window), and the desktop decides the kind of window from them.
      info.style = w->style;
      info.exStyle = w->exStyle;
      info.owner = w->owner ? w->owner->hwnd : nullptr;
      surface = w->surface.get();
    }
  }
  if (createOnDesktop) {
    info.title = title.c_str();
    bool ok = Backend()->CreateTopLevel(info, surface);
    UserLock lk(S().lock);
    if (Wnd* w = Lookup(hwnd)) w->onDesktop = ok;
  }

  RECT rc;
  {
    UserLock lk(S().lock);
    rc = Lookup(hwnd)->rcWindow;
  }
  // With wParam FALSE, lParam is a single rectangle: the window's on entry, the client area's on
  // return.
  SendMessageA(hwnd, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&rc));
  {
    UserLock lk(S().lock);
    Wnd* w = Lookup(hwnd);
    if (!w) return nullptr;
    w->rcClient = rc;
  }

  if (SendMessageA(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    // By now the window counts as created, so the full destruction runs, WM_DESTROY included,
    // unlike after a refused WM_NCCREATE.
    if (IsWindow(hwnd)) DestroyWindow(hwnd);
    return nullptr;
  }
  if (!IsWindow(hwnd)) return nullptr;

  RECT client;
  {
    UserLock lk(S().lock);
    Wnd* w = Lookup(hwnd);
    client = w->rcClient;
    w->needSizeMove = false;
  }
  // WM_SIZE carries the client size and WM_MOVE the client origin, not those of the outer window.
  SendMessageA(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right - client.left, client.bottom - client.top));
  SendMessageA(hwnd, WM_MOVE, 0, MAKELPARAM(client.left, client.top));

  if (dwStyle & (WS_MINIMIZE | WS_MAXIMIZE)) {
    // The state is entered without showing; ShowWindow below shows it.
    ApplyMinMax(hwnd, (dwStyle & WS_MINIMIZE) ? SW_MINIMIZE : SW_MAXIMIZE, false);
    if (!IsWindow(hwnd)) return nullptr;
  }

  if (style & WS_CHILD) SendParentNotify(hwnd, WM_CREATE);
  if (!IsWindow(hwnd)) return nullptr;

  if (dwStyle & WS_VISIBLE) {
    int sw = showCmd;
    // ApplyMinMax has already entered the state above, so a maximised window needs a plain show;
    // showCmd holds only for a normal one.
    if (dwStyle & WS_MAXIMIZE) sw = SW_SHOW;
    else if (dwStyle & WS_MINIMIZE) sw = SW_SHOWMINIMIZED;
    ShowWindow(hwnd, sw);
  }
  if (!IsWindow(hwnd)) return nullptr;
  return hwnd;
}

// Order: notify the parent, hide, destroy the owned windows, send WM_DESTROY downwards, then
// WM_NCDESTROY upwards with the freeing. If a handler finishes the job at any stage, the remaining
// ones are skipped and the result is TRUE.
BOOL DestroyWindow(HWND hWnd) {
  bool isChild;
  bool visible;
  {
    UserLock lk(S().lock);
    Wnd* w = LookupOrFail(hWnd);
    if (!w) return FALSE;
    // Only the thread whose queue the window belongs to may destroy it.
    if (w->queue.get() != CurrentQueueIfAny()) {
      SetLastError(ERROR_ACCESS_DENIED);
      return FALSE;
    }
    // A call made from one of the handlers below finds the flag set and returns at once, so the
    // sequence does not start twice.
    if (w->destroying) return TRUE;
    w->destroying = true;
    isChild = w->IsChild() && !w->IsTopLevel();
    visible = (w->style & WS_VISIBLE) != 0;
  }
  if (isChild) SendParentNotify(hWnd, WM_DESTROY);
  if (!IsWindow(hWnd)) return TRUE;
  if (visible) {
    if (isChild) ShowWindow(hWnd, SW_HIDE);
    else SetWindowPosInternal(hWnd, nullptr, 0, 0, 0, 0,
                              SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE, false);
  }
  if (!IsWindow(hWnd)) return TRUE;
  if (!isChild) {
    // Owned windows go first; those of other threads only lose their owner.
    for (;;) {
      // One owned window per round: destroying it runs handlers that can change the list, so the
      // search starts afresh each time.
      HWND owned = nullptr;
      {
        UserLock lk(S().lock);
        Wnd* w = Lookup(hWnd);
        if (!w) return TRUE;
        for (Wnd* c = S().desktop->firstChild; c; c = c->next) {
          // Windows already on their way out are passed over; picking them again would keep the
          // loop from ending.
          if (c->owner != w || c->destroying) continue;
          if (c->queue != w->queue) {
            c->owner = nullptr;
            continue;
          }
          owned = c->hwnd;
          break;
        }
      }
      if (!owned) break;
      DestroyWindow(owned);
      UserLock lk(S().lock);
      Wnd* o = Lookup(owned);
      if (o) o->owner = nullptr;  // refused to die: no longer ours
    }
  }
  if (!IsWindow(hWnd)) return TRUE;
  SendDestroyMessages(hWnd);
  if (!IsWindow(hWnd)) return TRUE;
  NcDestroyTree(hWnd);
  return TRUE;
}

// ---- State ----------------------------------------------------------------------------------

BOOL IsWindow(HWND hWnd) {
  // Lookup rejects the desktop and the message root, so their handles give FALSE. It takes
  // UserLock, so it must not be called with the lock held.
  UserLock lk(S().lock);
  return Lookup(hWnd) != nullptr;
}

BOOL IsWindowVisible(HWND hWnd) {
  UserLock lk(S().lock);
  Wnd* w = Lookup(hWnd);
  // True only if the ancestors are shown too; WS_VISIBLE on the window alone is not enough.
  return w && ReallyVisible(w);
}

BOOL IsWindowEnabled(HWND hWnd) {
  UserLock lk(S().lock);
  Wnd* w = Lookup(hWnd);
  // Looks at the window's own style only; a disabled parent does not count.
  return w && !(w->style & WS_DISABLED);
}

// Returns whether the window was disabled before the call, not whether the call worked. Enabling
// an enabled window or disabling a disabled one sends nothing.
BOOL EnableWindow(HWND hWnd, BOOL bEnable) {
  bool wasDisabled;
  {
    UserLock lk(S().lock);
    Wnd* w = LookupOrFail(hWnd);
    if (!w) return FALSE;
    wasDisabled = (w->style & WS_DISABLED) != 0;
    if (bEnable) w->style &= ~static_cast<DWORD>(WS_DISABLED);
  }
  if (bEnable) {
    if (wasDisabled) SendMessageA(hWnd, WM_ENABLE, TRUE, 0);
    return wasDisabled;
  }
  if (wasDisabled) return TRUE;
  // Sent before WS_DISABLED is set, so the window can end a drag or menu while it is still
  // enabled.
  SendMessageA(hWnd, WM_CANCELMODE, 0, 0);
  bool focusInside = false;
  {
    UserLock lk(S().lock);
    Wnd* w = Lookup(hWnd);
    if (!w) return FALSE;
    w->style |= WS_DISABLED;
    Wnd* f = Lookup(S().focus);
    focusInside = f && IsDescendant(w, f);
  }
  // A disabled window must not keep the keyboard, whether the focus is on the window itself or on
  // a descendant.
  if (focusInside) SetFocus(nullptr);
  SendMessageA(hWnd, WM_ENABLE, FALSE, 0);
  return FALSE;
}

BOOL IsChild(HWND hWndParent, HWND hWnd) {
  UserLock lk(S().lock);
  Wnd* p = Lookup(hWndParent);
  Wnd* w = Lookup(hWnd);
  if (!p || !w || p == w) return FALSE;
  // Climbs through real child links only and stops at a top-level window, so an owned popup is not
  // a child of its owner.
  for (Wnd* x = w; x && x->IsChild() && !x->IsTopLevel(); x = x->parent)
    if (x->parent == p) return TRUE;
  return FALSE;
}

BOOL IsIconic(HWND hWnd) {
  UserLock lk(S().lock);
  Wnd* w = Lookup(hWnd);
  return w && (w->style & WS_MINIMIZE);
}

BOOL IsZoomed(HWND hWnd) {
  UserLock lk(S().lock);
  Wnd* w = Lookup(hWnd);
  return w && (w->style & WS_MAXIMIZE);
}

BOOL IsWindowUnicode(HWND) { return FALSE; }

DWORD GetWindowThreadProcessId(HWND hWnd, LPDWORD lpdwProcessId) {
  UserLock lk(S().lock);
  Wnd* w = LookupOrFail(hWnd);
  if (!w) return 0;
  // There is a single process behind the window table, so its own id is the answer for any window.
  if (lpdwProcessId) *lpdwProcessId = static_cast<DWORD>(getpid());
  return w->queue->tid;
}

// ---- The window tree ------------------------------------------------------------------------

HWND GetParent(HWND hWnd) {
  UserLock lk(S().lock);
  Wnd* w = LookupOrFail(hWnd);
  if (!w) return nullptr;
  // A child reports its parent and a popup its owner. An overlapped window gives NULL even if it
  // has an owner, and the desktop is never named.
  if (w->IsChild()) return w->parent && !w->parent->isDesktop && !w->parent->isMessageRoot ? w->parent->hwnd : nullptr;
  if (w->style & WS_POPUP) return w->owner ? w->owner->hwnd : nullptr;
  return nullptr;
}

HWND SetParent(HWND hWndChild, HWND hWndNewParent) {
  HWND oldParent;
  bool wasVisible;
  {
    UserLock lk(S().lock);
    Wnd* w = LookupOrFail(hWndChild);
    if (!w) return nullptr;
    Wnd* np = hWndNewParent == HWND_MESSAGE ? S().messageRoot : hWndNewParent ? LookupAny(hWndNewParent) : S().desktop;
    if (!np) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return nullptr;
    }
    // Also covers np being w itself; linking a window below its own descendant would close the
    // tree into a loop.
    if (IsDescendant(w, np)) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
    }
    oldParent = w->parent->hwnd;
    wasVisible = (w->style & WS_VISIBLE) != 0;
  }
  // Hidden first and shown again at the end, so the old parent repaints the area left and the new
  // one the area taken.
  if (wasVisible) ShowWindow(hWndChild, SW_HIDE);
  HWND destroyOnDesktop = nullptr;
  std::unique_ptr<GdiSurface> oldSurface;
  std::vector<HDC> oldDcs;
  UserTopLevelInfo info = {};
  std::string title;
  GdiSurface* newSurface = nullptr;
  {
    UserLock lk(S().lock);
    Wnd* w = Lookup(hWndChild);
    if (!w) return nullptr;
    // The new parent is resolved a second time because hiding the child ran handlers that may have
    // destroyed it.
    Wnd* np = hWndNewParent == HWND_MESSAGE ? S().messageRoot : hWndNewParent ? LookupAny(hWndNewParent) : S().desktop;
    if (!np) return nullptr;
    bool wasTop = w->IsTopLevel();
    UnlinkChild(w);
    LinkChild(np, w, nullptr);
    bool nowTop = w->IsTopLevel();
    // Becoming a child ends the window's own surface, desktop window, owner and DCs, since it now
    // paints into the surface of its new top-level window.
    if (wasTop && !nowTop) {
      if (w->onDesktop) destroyOnDesktop = w->hwnd;
      w->onDesktop = false;
      oldSurface = std::move(w->surface);
      oldDcs = std::move(w->dcCache);
      w->owner = nullptr;
      ForgetWindowDcs(w->hwnd);
    } else if (!wasTop && nowTop) {
      w->surface = std::make_unique<GdiSurface>(w->rcWindow.right - w->rcWindow.left,
                                                w->rcWindow.bottom - w->rcWindow.top);
      // Under the message root the window gets a surface but nothing on the desktop.
      if (np->isDesktop) {
        info.hwnd = w->hwnd;
        info.rect = w->rcWindow;
        info.style = w->style;
        info.exStyle = w->exStyle;
        title = w->text;
        newSurface = w->surface.get();
      }
    }
  }
  // The desktop window goes before the surface it was showing, and only after the lock is
  // released.
  if (destroyOnDesktop) Backend()->DestroyTopLevel(destroyOnDesktop);
  for (HDC dc : oldDcs) DeleteDC(dc);
  oldSurface.reset();
  if (newSurface) {
    info.title = title.c_str();
    bool ok = Backend()->CreateTopLevel(info, newSurface);
    {
      UserLock lk(S().lock);
      if (Wnd* w = Lookup(hWndChild)) w->onDesktop = ok;
    }
    TellBackendShape(hWndChild);
  }
  if (wasVisible)
    SetWindowPosInternal(hWndChild, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW | SWP_NOACTIVATE,
                         false);
  return oldParent;
}

HWND GetAncestor(HWND hwnd, UINT gaFlags) {
  UserLock lk(S().lock);
  Wnd* w = LookupOrFail(hwnd);
  if (!w) return nullptr;
  switch (gaFlags) {
    case GA_PARENT:
      // Unlike GetParent, this names the desktop for a top-level window and never an owner.
      return w->parent ? w->parent->hwnd : nullptr;
    case GA_ROOT:
      return TopOf(w)->hwnd;
    case GA_ROOTOWNER: {
      Wnd* t = TopOf(w);
      while (t->owner) t = t->owner;
      return t->hwnd;
    }
  }
  SetLastError(ERROR_INVALID_PARAMETER);
  return nullptr;
}

HWND GetWindow(HWND hWnd, UINT uCmd) {
  UserLock lk(S().lock);
  // LookupAny lets the desktop's handle through, so GW_CHILD on it gives the highest top-level
  // window.
  Wnd* w = LookupAny(hWnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  Wnd* r = nullptr;
  switch (uCmd) {
    case GW_HWNDFIRST:
      r = w->parent ? w->parent->firstChild : nullptr;
      break;
    case GW_HWNDLAST:
      r = w->parent ? w->parent->lastChild : nullptr;
      break;
    case GW_HWNDNEXT:
      r = w->next;
      break;
    case GW_HWNDPREV:
      r = w->prev;
      break;
    case GW_OWNER:
      r = w->owner;
      break;
    case GW_CHILD:
      r = w->firstChild;
      break;
    case GW_ENABLEDPOPUP:
      // The first match is the highest in the z-order; without one the result is NULL.
      for (Wnd* c = S().desktop->firstChild; c; c = c->next)
        if (c->owner == w && (c->style & WS_VISIBLE) && !(c->style & WS_DISABLED)) {
          r = c;
          break;
        }
      break;
    default:
      SetLastError(ERROR_INVALID_GW_COMMAND);
      return nullptr;
  }
  return r ? r->hwnd : nullptr;
}

HWND GetTopWindow(HWND hWnd) {
  UserLock lk(S().lock);
  Wnd* w = hWnd ? LookupAny(hWnd) : S().desktop;
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  return w->firstChild ? w->firstChild->hwnd : nullptr;
}

// Needs no lock: the desktop and its handle are set while S() is first built.
HWND GetDesktopWindow() { return S().desktop->hwnd; }

HWND GetLastActivePopup(HWND hWnd) {
  UserLock lk(S().lock);
  Wnd* w = LookupOrFail(hWnd);
  if (!w) return nullptr;
  Wnd* p = w->lastActivePopup;
  // The remembered popup counts only while it is still owned by the window and shown; otherwise
  // the window itself is the answer.
  if (p && p->owner == w && (p->style & WS_VISIBLE)) return p->hwnd;
  return hWnd;
}

namespace {
// Lists each child directly before its own descendants, siblings from the top of the z-order down.
void CollectTree(Wnd* w, std::vector<HWND>* out) {
  for (Wnd* c = w->firstChild; c; c = c->next) {
    out->push_back(c->hwnd);
    CollectTree(c, out);
  }
}
}  // namespace

BOOL EnumChildWindows(HWND hWndParent, WNDENUMPROC lpEnumFunc, LPARAM lParam) {
  if (!lpEnumFunc) return FALSE;
  // The handles are copied under the lock and the callback runs without it, so it may create or
  // destroy windows. Those destroyed meanwhile are skipped and new ones are not visited.
  std::vector<HWND> list;
  {
    UserLock lk(S().lock);
    Wnd* p = hWndParent ? LookupAny(hWndParent) : S().desktop;
    if (!p) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    CollectTree(p, &list);
  }
  for (HWND h : list)
    if (IsWindow(h) && !lpEnumFunc(h, lParam)) return FALSE;
  return TRUE;
}

BOOL EnumWindows(WNDENUMPROC lpEnumFunc, LPARAM lParam) {
  if (!lpEnumFunc) return FALSE;
  std::vector<HWND> list;
  {
    UserLock lk(S().lock);
    for (Wnd* c = S().desktop->firstChild; c; c = c->next) list.push_back(c->hwnd);
  }
  for (HWND h : list)
    if (IsWindow(h) && !lpEnumFunc(h, lParam)) return FALSE;
  return TRUE;
}

BOOL EnumThreadWindows(DWORD dwThreadId, WNDENUMPROC lpfn, LPARAM lParam) {
  if (!lpfn) return FALSE;
  std::vector<HWND> list;
  {
    UserLock lk(S().lock);
    for (Wnd* c = S().desktop->firstChild; c; c = c->next)
      if (c->queue->tid == dwThreadId) list.push_back(c->hwnd);
  }
  for (HWND h : list)
    if (IsWindow(h) && !lpfn(h, lParam)) return FALSE;
  // FALSE also when the thread has no top-level windows, not only when the callback stops the
  // walk.
  return !list.empty();
}

namespace {
bool ClassMatches(Wnd* w, LPCSTR cls) {
  if (!cls) return true;
  // A small integer in place of a name is the class atom; a real string is compared by its
  // lower-case key.
  if (IS_INTRESOURCE(cls)) return w->cls->atom == static_cast<ATOM>(reinterpret_cast<uintptr_t>(cls));
  return w->cls->key == LowerKey(cls);
}
}  // namespace

HWND FindWindowExA(HWND hWndParent, HWND hWndChildAfter, LPCSTR lpszClass, LPCSTR lpszWindow) {
  UserLock lk(S().lock);
  Wnd* p = hWndParent == HWND_MESSAGE ? S().messageRoot : hWndParent ? LookupAny(hWndParent) : S().desktop;
  if (!p) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  Wnd* c = p->firstChild;
  if (hWndChildAfter) {
    // The search begins after this sibling, so passing the last result back in finds the next
    // match. It must be a direct child of p.
    Wnd* a = Lookup(hWndChildAfter);
    if (!a || a->parent != p) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return nullptr;
    }
    c = a->next;
  }
  std::string name = lpszWindow ? LowerKey(lpszWindow) : std::string();
  for (; c; c = c->next) {
    if (!ClassMatches(c, lpszClass)) continue;
    // Titles are compared without regard to case; a NULL title matches any window.
    if (lpszWindow && LowerKey(c->text.c_str()) != name) continue;
    return c->hwnd;
  }
  SetLastError(ERROR_FILE_NOT_FOUND);
  return nullptr;
}

HWND FindWindowA(LPCSTR lpClassName, LPCSTR lpWindowName) {
  return FindWindowExA(nullptr, nullptr, lpClassName, lpWindowName);
}

HWND GetDlgItem(HWND hDlg, int nIDDlgItem) {
  UserLock lk(S().lock);
  Wnd* w = LookupOrFail(hDlg);
  if (!w) return nullptr;
  // Searches direct children only. If ids repeat, the one highest in the z-order wins.
  for (Wnd* c = w->firstChild; c; c = c->next)
    if (static_cast<int>(c->id) == nIDDlgItem) return c->hwnd;
  SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
  return nullptr;
}

int GetDlgCtrlID(HWND hWnd) {
  UserLock lk(S().lock);
  Wnd* w = LookupOrFail(hWnd);
  if (!w) return 0;
  if (!w->IsChild()) return 0;
  return static_cast<int>(w->id);
}

HMENU GetMenu(HWND hWnd) {
  UserLock lk(S().lock);
  Wnd* w = LookupOrFail(hWnd);
  if (!w || w->IsChild()) return nullptr;
  // One field serves as the control id of a child and the menu of other windows, which is why
  // children are turned away first.
  return reinterpret_cast<HMENU>(w->id);
}

BOOL SetMenu(HWND hWnd, HMENU hMenu) {
  {
    UserLock lk(S().lock);
    Wnd* w = LookupOrFail(hWnd);
    if (!w) return FALSE;
    if (w->IsChild()) {
      SetLastError(ERROR_CHILD_WINDOW_MENU);
      return FALSE;
    }
    w->id = reinterpret_cast<UINT_PTR>(hMenu);
  }
  DrawMenuBar(hWnd);  // the bar takes (or gives back) its room in the frame
  return TRUE;
}

// ---- Window words ---------------------------------------------------------------------------

LONG_PTR GetWindowLongPtrA(HWND hWnd, int nIndex) {
  UserLock lk(S().lock);
  Wnd* w = LookupOrFail(hWnd);
  if (!w) return 0;
  if (nIndex >= 0) {
    // The whole value must fit: with 12 extra bytes an 8-byte value may start at 4 but not at 5,
    // since 5 + 8 is 13.
    if (static_cast<size_t>(nIndex) + sizeof(LONG_PTR) > w->extra.size()) {
      SetLastError(ERROR_INVALID_INDEX);
      return 0;
    }
    LONG_PTR v;
    memcpy(&v, w->extra.data() + nIndex, sizeof v);
    return v;
  }
  switch (nIndex) {
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(w->proc);
    case GWLP_HINSTANCE: return reinterpret_cast<LONG_PTR>(w->hInstance);
    case GWLP_HWNDPARENT:
      if (w->IsChild()) return w->parent && !w->parent->isDesktop ? reinterpret_cast<LONG_PTR>(w->parent->hwnd) : 0;
      return w->owner ? reinterpret_cast<LONG_PTR>(w->owner->hwnd) : 0;
    case GWLP_ID: return static_cast<LONG_PTR>(w->id);
    // Going through LONG extends the sign: a style of 0x80000000 is returned as
    // 0xFFFFFFFF80000000.
    case GWL_STYLE: return static_cast<LONG_PTR>(static_cast<LONG>(w->style));
    case GWL_EXSTYLE: return static_cast<LONG_PTR>(static_cast<LONG>(w->exStyle));
    case GWLP_USERDATA: return w->userData;
  }
  SetLastError(ERROR_INVALID_INDEX);
  return 0;
}

LONG_PTR SetWindowLongPtrA(HWND hWnd, int nIndex, LONG_PTR v) {
  if (nIndex == GWL_STYLE || nIndex == GWL_EXSTYLE) {
    STYLESTRUCT ss;
    {
      UserLock lk(S().lock);
      Wnd* w = LookupOrFail(hWnd);
      if (!w) return 0;
      ss.styleOld = nIndex == GWL_STYLE ? w->style : w->exStyle;
    }
    ss.styleNew = static_cast<DWORD>(v);
    // The handler may edit styleNew, so the value stored below is taken from ss and not from v.
    SendMessageA(hWnd, WM_STYLECHANGING, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&ss));
    bool styleFrameTell = false;
    DWORD st = 0, ex = 0;
    {
      UserLock lk(S().lock);
      Wnd* w = Lookup(hWnd);
      if (!w) return 0;
      if (nIndex == GWL_STYLE) {
        w->style = ss.styleNew;
      } else {
        // Topmost changes only through SetWindowPos; the window edge follows the frame.
        DWORD keep = w->exStyle & WS_EX_TOPMOST;
        w->exStyle = FixExStyle(w->style, (ss.styleNew & ~static_cast<DWORD>(WS_EX_TOPMOST)) | keep);
      }
      styleFrameTell = w->onDesktop;
      st = w->style;
      ex = w->exStyle;
    }
    // Called with copies of the styles, as the lock is already released; windows without a desktop
    // window are skipped.
    if (styleFrameTell) Backend()->SetTopLevelStyle(hWnd, st, ex);
    SendMessageA(hWnd, WM_STYLECHANGED, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&ss));
    return static_cast<LONG_PTR>(static_cast<LONG>(ss.styleOld));
  }
  UserLock lk(S().lock);
  Wnd* w = LookupOrFail(hWnd);
  if (!w) return 0;
  LONG_PTR old = 0;
  if (nIndex >= 0) {
    if (static_cast<size_t>(nIndex) + sizeof(LONG_PTR) > w->extra.size()) {
      SetLastError(ERROR_INVALID_INDEX);
      return 0;
    }
    memcpy(&old, w->extra.data() + nIndex, sizeof old);
    memcpy(w->extra.data() + nIndex, &v, sizeof v);
    return old;
  }
  switch (nIndex) {
    case GWLP_WNDPROC:
      // A null procedure is refused, so the window keeps one that can be called. The old one is
      // returned for the new one to pass messages on to.
      if (!v) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
      }
      old = reinterpret_cast<LONG_PTR>(w->proc);
      w->proc = reinterpret_cast<WNDPROC>(v);
      return old;
    case GWLP_HINSTANCE:
      old = reinterpret_cast<LONG_PTR>(w->hInstance);
      w->hInstance = reinterpret_cast<HINSTANCE>(v);
      return old;
    case GWLP_HWNDPARENT: {
      old = w->owner ? reinterpret_cast<LONG_PTR>(w->owner->hwnd) : 0;
      // Changes the owner, not the parent; for a child nothing is stored. The owner is raised to
      // its top-level window, and a window that would end up owning itself gets none.
      if (w->IsTopLevel()) {
        Wnd* o = v ? Lookup(reinterpret_cast<HWND>(v)) : nullptr;
        w->owner = o && o != w ? TopOf(o) : nullptr;
        if (w->owner == w) w->owner = nullptr;
      }
      return old;
    }
    case GWLP_ID:
      old = static_cast<LONG_PTR>(w->id);
      w->id = static_cast<UINT_PTR>(v);
      return old;
    case GWLP_USERDATA:
      old = w->userData;
      w->userData = v;
      return old;
  }
  SetLastError(ERROR_INVALID_INDEX);
  return 0;
}

LONG GetWindowLongA(HWND hWnd, int nIndex) {
  if (nIndex >= 0) {
    UserLock lk(S().lock);
    Wnd* w = LookupOrFail(hWnd);
    if (!w) return 0;
    // Checked against 4 bytes rather than 8, so a LONG may sit in the last four extra bytes, where
    // the pointer-sized call would fail.
    if (static_cast<size_t>(nIndex) + sizeof(LONG) > w->extra.size()) {
      SetLastError(ERROR_INVALID_INDEX);
      return 0;
    }
    LONG v;
    memcpy(&v, w->extra.data() + nIndex, sizeof v);
    return v;
  }
  return static_cast<LONG>(GetWindowLongPtrA(hWnd, nIndex));
}

LONG SetWindowLongA(HWND hWnd, int nIndex, LONG dwNewLong) {
  if (nIndex >= 0) {
    UserLock lk(S().lock);
    Wnd* w = LookupOrFail(hWnd);
    if (!w) return 0;
    if (static_cast<size_t>(nIndex) + sizeof(LONG) > w->extra.size()) {
      SetLastError(ERROR_INVALID_INDEX);
      return 0;
    }
    LONG old;
    memcpy(&old, w->extra.data() + nIndex, sizeof old);
    memcpy(w->extra.data() + nIndex, &dwNewLong, sizeof dwNewLong);
    return old;
  }
  // Styles are widened without the sign and other values with it; the call cuts a style back to 32
  // bits itself.
  if (nIndex == GWL_STYLE || nIndex == GWL_EXSTYLE)
    return static_cast<LONG>(SetWindowLongPtrA(hWnd, nIndex, static_cast<LONG_PTR>(static_cast<DWORD>(dwNewLong))));
  return static_cast<LONG>(SetWindowLongPtrA(hWnd, nIndex, dwNewLong));
}

WORD GetWindowWord(HWND hWnd, int nIndex) {
  UserLock lk(S().lock);
  Wnd* w = LookupOrFail(hWnd);
  if (!w) return 0;
  // There are no 16-bit system words here: negative indexes fail.
  if (nIndex < 0 || static_cast<size_t>(nIndex) + sizeof(WORD) > w->extra.size()) {
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
  }
  WORD v;
  memcpy(&v, w->extra.data() + nIndex, sizeof v);
  return v;
}

WORD SetWindowWord(HWND hWnd, int nIndex, WORD wNewWord) {
  UserLock lk(S().lock);
  Wnd* w = LookupOrFail(hWnd);
  if (!w) return 0;
  if (nIndex < 0 || static_cast<size_t>(nIndex) + sizeof(WORD) > w->extra.size()) {
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
  }
  WORD old;
  memcpy(&old, w->extra.data() + nIndex, sizeof old);
  memcpy(w->extra.data() + nIndex, &wNewWord, sizeof wNewWord);
  return old;
}

// ---- Text and properties --------------------------------------------------------------------

BOOL SetWindowTextA(HWND hWnd, LPCSTR lpString) {
  // Tested here so that a bad handle sets the error code; the text itself is handled by the window
  // procedure through WM_SETTEXT.
  if (!IsWindow(hWnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  return SendMessageA(hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpString ? lpString : "")) != 0;
}

int GetWindowTextA(HWND hWnd, LPSTR lpString, int nMaxCount) {
  if (!lpString || nMaxCount <= 0) return 0;
  // The buffer holds a terminated string even if the handle is bad or the procedure writes
  // nothing.
  lpString[0] = 0;
  if (!IsWindow(hWnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  return static_cast<int>(SendMessageA(hWnd, WM_GETTEXT, static_cast<WPARAM>(nMaxCount), reinterpret_cast<LPARAM>(lpString)));
}

int GetWindowTextLengthA(HWND hWnd) {
  if (!IsWindow(hWnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  return static_cast<int>(SendMessageA(hWnd, WM_GETTEXTLENGTH, 0, 0));
}

namespace {
std::string PropKey(LPCSTR s) {
  // Atom 123 becomes "#123", so numbered and named properties share one list of string keys.
  if (IS_INTRESOURCE(s)) return "#" + std::to_string(reinterpret_cast<uintptr_t>(s));
  return LowerKey(s);
}
}  // namespace

BOOL SetPropA(HWND hWnd, LPCSTR lpString, HANDLE hData) {
  if (!lpString) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  UserLock lk(S().lock);
  Wnd* w = LookupOrFail(hWnd);
  if (!w) return FALSE;
  std::string key = PropKey(lpString);
  // An existing key has its value replaced, so a name appears at most once in the list.
  for (Prop& p : w->props)
    if (p.key == key) {
      p.data = hData;
      return TRUE;
    }
  w->props.push_back(Prop{std::move(key), hData});
  return TRUE;
}

HANDLE GetPropA(HWND hWnd, LPCSTR lpString) {
  if (!lpString) return nullptr;
  UserLock lk(S().lock);
  Wnd* w = Lookup(hWnd);
  if (!w) return nullptr;
  std::string key = PropKey(lpString);
  for (Prop& p : w->props)
    if (p.key == key) return p.data;
  // NULL means a missing property, a bad handle or a stored NULL; the caller cannot tell them
  // apart.
  return nullptr;
}

HANDLE RemovePropA(HWND hWnd, LPCSTR lpString) {
  if (!lpString) return nullptr;
  UserLock lk(S().lock);
  Wnd* w = Lookup(hWnd);
  if (!w) return nullptr;
  std::string key = PropKey(lpString);
  for (auto it = w->props.begin(); it != w->props.end(); ++it)
    if (it->key == key) {
      // The stored handle is returned and not released; what it refers to stays the caller's
      // concern.
      HANDLE h = it->data;
      w->props.erase(it);
      return h;
    }
  return nullptr;
}

LRESULT CallWindowProcA(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  // The procedure is called directly on the calling thread, with no look-up of the window and no
  // lock taken.
  if (!lpPrevWndFunc) return 0;
  return lpPrevWndFunc(hWnd, Msg, wParam, lParam);
}
