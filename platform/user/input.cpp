// Input: turning the back end's raw pointer and key events into Win32 messages (hit testing,
// WM_SETCURSOR, activation by click, double clicks, mouse tracking), the key state, focus,
// activation, capture, cursors and TranslateMessage.
#include <algorithm>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/gdi/gdi_internal.h"
#include "platform/user/userinternal.h"
#include "platform/user/userstate.h"
#include "platform/win32/kernel.h"

namespace user {
namespace {

// ---- Hit testing ----------------------------------------------------------------------------

struct Hit {
  // A null hwnd means that nothing took the point; callers test this field before they look at ht.
  HWND hwnd = nullptr;
  LRESULT ht = HTNOWHERE;
};

// The deepest window under a screen point below `w`, asking each candidate with WM_NCHITTEST;
// windows answering HTTRANSPARENT let the point through to what lies beneath. Disabled child
// windows are passed over, so their parent gets the input, as Win32 does.
bool ResolveAt(HWND hwnd, POINT pt, Hit* out) {
  // Children are collected under the lock but questioned after it is released, because
  // WM_NCHITTEST runs window procedures that may call back into this module or destroy windows.
  // That is why handles are kept here and not Wnd pointers.
  std::vector<HWND> candidates;
  bool disabled;
  {
    UserLock lk(S().lock);
    Wnd* w = Lookup(hwnd);
    if (!w) return false;
    disabled = (w->style & WS_DISABLED) != 0;
    if (!disabled && !(w->style & WS_MINIMIZE)) {
      // A child's rcWindow is relative to its parent's client area. With the client origin at
      // screen (100, 50), a child at (10, 20) is tested at (110, 70). Points outside the client
      // area skip the children, so the frame belongs to the window itself.
      POINT co = ClientOriginScreen(w);
      RECT cr = {co.x, co.y, co.x + ClientWidth(w), co.y + ClientHeight(w)};
      if (PtIn(cr, pt.x, pt.y)) {
        for (Wnd* c = w->firstChild; c; c = c->next) {
          // Since disabled children are dropped here, the HTERROR answer below is in practice for
          // a disabled top-level window, or for a child disabled after this list was made.
          if (!(c->style & WS_VISIBLE) || (c->style & WS_DISABLED)) continue;
          if (PtIn(Offset(c->rcWindow, co.x, co.y), pt.x, pt.y) &&
              InShape(c, pt.x - co.x - c->rcWindow.left, pt.y - co.y - c->rcWindow.top))
            candidates.push_back(c->hwnd);
        }
      }
    }
  }
  // The list runs from the front of the z-order to the back, so the first child that accepts the
  // point wins. If all of them decline, the window itself is asked.
  for (HWND c : candidates)
    if (ResolveAt(c, pt, out)) return true;
  // A disabled window is not sent WM_NCHITTEST. It still claims the point with HTERROR, so that
  // windows behind it do not receive the click.
  if (disabled) {
    out->hwnd = hwnd;
    out->ht = HTERROR;
    return true;
  }
  LRESULT ht = SendMessageA(hwnd, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y));
  if (ht == HTTRANSPARENT || ht == HTNOWHERE) {
    if (ht == HTNOWHERE) {
      // Outside what the window claims: not ours to take.
      return false;
    }
    // The caller goes on with the next sibling, and after the last one asks the parent.
    return false;
  }
  out->hwnd = hwnd;
  out->ht = ht;
  return true;
}

namespace {

// The hinted top-level window when it is a shown top-level window holding the point.
bool TopHolds(Wnd* t, POINT pt) {
  // Call with the lock held: this reads the window tree directly. Shape tests take coordinates
  // relative to the window's own corner, hence the subtraction of the origin below.
  if (!t || t->parent != S().desktop || !(t->style & WS_VISIBLE)) return false;
  POINT o = WindowOriginScreen(t);
  RECT r = {o.x, o.y, o.x + t->rcWindow.right - t->rcWindow.left, o.y + t->rcWindow.bottom - t->rcWindow.top};
  return PtIn(r, pt.x, pt.y) && InShape(t, pt.x - o.x, pt.y - o.y);
}

}  // namespace

// Finds the window for a screen point in two stages: top-level windows whose rectangle and shape
// hold the point are listed under the lock, then asked in order without it. A null onlyQueue
// admits windows of every thread; otherwise only those of that queue take part.
Hit HitTestScreen(POINT pt, ThreadQueue* onlyQueue, HWND hintTop = nullptr) {
  std::vector<HWND> tops;
  {
    UserLock lk(S().lock);
    Wnd* hint = Lookup(hintTop);
    // The hinted window goes first, ahead of the z-order. The loop below may list it a second
    // time, which only means it is asked again if it declined the first time.
    if (TopHolds(hint, pt) && (!onlyQueue || hint->queue.get() == onlyQueue)) tops.push_back(hint->hwnd);
    for (Wnd* t = S().desktop->firstChild; t; t = t->next) {
      if (!(t->style & WS_VISIBLE)) continue;
      if (onlyQueue && t->queue.get() != onlyQueue) continue;
      POINT o = WindowOriginScreen(t);
      if (PtIn(Offset(RECT{0, 0, t->rcWindow.right - t->rcWindow.left, t->rcWindow.bottom - t->rcWindow.top}, o.x, o.y),
               pt.x, pt.y) &&
          InShape(t, pt.x - o.x, pt.y - o.y))
        tops.push_back(t->hwnd);
    }
  }
  Hit h;
  for (HWND t : tops)
    if (ResolveAt(t, pt, &h)) return h;
  return Hit{};
}

// ---- Keys -----------------------------------------------------------------------------------

int GenericVk(int vk) {
  // Maps a left or right modifier to its side-less code and returns other codes unchanged, so a
  // caller can compare the result with its input to learn whether the key had a side.
  switch (vk) {
    case VK_LSHIFT:
    case VK_RSHIFT:
      return VK_SHIFT;
    case VK_LCONTROL:
    case VK_RCONTROL:
      return VK_CONTROL;
    case VK_LMENU:
    case VK_RMENU:
      return VK_MENU;
  }
  return vk;
}

void SetKeyBit(BYTE* state, int vk, bool down) {
  // Code 0 stands for no key, and the table has 256 entries; anything else out of range is
  // ignored.
  if (vk <= 0 || vk > 255) return;
  if (down) {
    // Only a change from up to down flips the toggle, so auto-repeat leaves it alone. From 0x00, a
    // press gives 0x81, the release 0x01, the next press 0x80 and its release 0x00.
    if (!(state[vk] & 0x80)) state[vk] ^= 0x01;  // the toggle flips on each press
    state[vk] |= 0x80;
  } else {
    state[vk] &= static_cast<BYTE>(~0x80);
  }
}

void ApplyKey(BYTE* state, int vk, bool down) {
  // Keeps the sided and side-less entries in step: VK_RSHIFT going down marks both VK_RSHIFT and
  // VK_SHIFT.
  SetKeyBit(state, vk, down);
  int g = GenericVk(vk);
  if (g != vk) {
    SetKeyBit(state, g, down);
  } else if (vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU) {
    // A generic modifier from the back end also counts as its left key.
    SetKeyBit(state, vk == VK_SHIFT ? VK_LSHIFT : vk == VK_CONTROL ? VK_LCONTROL : VK_LMENU, down);
  }
}

// The characters a key gives on a US layout, for key messages that did not come with text from
// the back end (messages posted by the program itself).
int VkToChars(UINT vk, const BYTE* ks, char* out) {
  // Returns how many characters were written to out, 0 or 1. The state is a 256-byte table in the
  // format of SetKeyBit: 0x80 for held, 0x01 for toggled.
  bool shift = (ks[VK_SHIFT] & 0x80) != 0;
  bool ctrl = (ks[VK_CONTROL] & 0x80) != 0;
  bool caps = (ks[VK_CAPITAL] & 0x01) != 0;
  if (vk >= 'A' && vk <= 'Z') {
    if (ctrl) {
      // Control characters count from 1, so Ctrl+C gives 'C' - 'A' + 1 = 3. Shift and Caps Lock
      // make no difference here.
      out[0] = static_cast<char>(vk - 'A' + 1);
      return 1;
    }
    // Shift and Caps Lock cancel each other out. With neither or both active, 'A' (65) becomes 'a'
    // (97).
    out[0] = static_cast<char>((shift != caps) ? vk : vk + 32);
    return 1;
  }
  if (ctrl) {
    if (vk == VK_RETURN) {
      out[0] = '\n';
      return 1;
    }
    if (vk == VK_BACK) {
      out[0] = 0x7F;
      return 1;
    }
    if (vk == VK_ESCAPE || vk == VK_OEM_4) {
      out[0] = 0x1B;
      return 1;
    }
    // Other keys held with Ctrl type nothing, which keeps shortcuts such as Ctrl+1 from producing
    // a digit.
    return 0;
  }
  if (vk >= '0' && vk <= '9') {
    // Indexed by digit: Shift+2 takes entry 2, '@'. The string starts with the character for 0.
    static const char shifted[] = ")!@#$%^&*(";
    out[0] = shift ? shifted[vk - '0'] : static_cast<char>(vk);
    return 1;
  }
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) {
    out[0] = static_cast<char>('0' + vk - VK_NUMPAD0);
    return 1;
  }
  char c = 0;
  switch (vk) {
    case VK_SPACE: c = ' '; break;
    case VK_RETURN: c = '\r'; break;
    case VK_BACK: c = '\b'; break;
    case VK_TAB: c = '\t'; break;
    case VK_ESCAPE: c = 0x1B; break;
    case VK_MULTIPLY: c = '*'; break;
    case VK_ADD: c = '+'; break;
    case VK_SUBTRACT: c = '-'; break;
    case VK_DECIMAL: c = '.'; break;
    case VK_DIVIDE: c = '/'; break;
    case VK_OEM_1: c = shift ? ':' : ';'; break;
    case VK_OEM_PLUS: c = shift ? '+' : '='; break;
    case VK_OEM_COMMA: c = shift ? '<' : ','; break;
    case VK_OEM_MINUS: c = shift ? '_' : '-'; break;
    case VK_OEM_PERIOD: c = shift ? '>' : '.'; break;
    case VK_OEM_2: c = shift ? '?' : '/'; break;
    case VK_OEM_3: c = shift ? '~' : '`'; break;
    case VK_OEM_4: c = shift ? '{' : '['; break;
    case VK_OEM_5: c = shift ? '|' : '\\'; break;
    case VK_OEM_6: c = shift ? '}' : ']'; break;
    case VK_OEM_7: c = shift ? '"' : '\''; break;
  }
  // Zero marks a key with no character, such as an arrow or function key.
  if (!c) return 0;
  out[0] = c;
  return 1;
}

// ---- Mouse ----------------------------------------------------------------------------------

UINT ClientMessageFor(UINT action) {
  // Returns 0 for actions without a button or move message. CookMouse handles wheel and leave
  // before calling this and drops whatever else gives 0.
  switch (action) {
    case USER_MOUSE_MOVE: return WM_MOUSEMOVE;
    case USER_MOUSE_LDOWN: return WM_LBUTTONDOWN;
    case USER_MOUSE_LUP: return WM_LBUTTONUP;
    case USER_MOUSE_RDOWN: return WM_RBUTTONDOWN;
    case USER_MOUSE_RUP: return WM_RBUTTONUP;
    case USER_MOUSE_MDOWN: return WM_MBUTTONDOWN;
    case USER_MOUSE_MUP: return WM_MBUTTONUP;
    case USER_MOUSE_X1DOWN:
    case USER_MOUSE_X2DOWN: return WM_XBUTTONDOWN;
    case USER_MOUSE_X1UP:
    case USER_MOUSE_X2UP: return WM_XBUTTONUP;
  }
  return 0;
}

int ButtonVk(UINT action) {
  // A move gives 0, and ApplyInputState then leaves the key state untouched.
  switch (action) {
    case USER_MOUSE_LDOWN:
    case USER_MOUSE_LUP: return VK_LBUTTON;
    case USER_MOUSE_RDOWN:
    case USER_MOUSE_RUP: return VK_RBUTTON;
    case USER_MOUSE_MDOWN:
    case USER_MOUSE_MUP: return VK_MBUTTON;
    case USER_MOUSE_X1DOWN:
    case USER_MOUSE_X1UP: return VK_XBUTTON1;
    case USER_MOUSE_X2DOWN:
    case USER_MOUSE_X2UP: return VK_XBUTTON2;
  }
  return 0;
}

bool IsDown(UINT action) {
  return action == USER_MOUSE_LDOWN || action == USER_MOUSE_RDOWN || action == USER_MOUSE_MDOWN ||
         action == USER_MOUSE_X1DOWN || action == USER_MOUSE_X2DOWN;
}

// Posts WM_MOUSELEAVE (WM_NCMOUSELEAVE) for the window being tracked, when the pointer is no
// longer where it was asked to be watched. Lock held; the post happens after.
HWND LeaveDueLocked(HWND newTarget, LRESULT newHit, bool* nonClient) {
  // Returns the window to notify, or null when nothing is due. The nonClient flag is written only
  // in the first case, so callers set it beforehand.
  TrackState& t = S().track;
  if (!t.leaveHwnd) return nullptr;
  bool inClient = newHit == HTCLIENT;
  // A window tracked for its client area is also left when the pointer moves onto its own caption,
  // since the hit is then no longer HTCLIENT. Non-client tracking ends the other way round.
  bool stillThere = newTarget == t.leaveHwnd && (t.leaveNonClient ? !inClient : inClient);
  if (stillThere) return nullptr;
  HWND h = t.leaveHwnd;
  *nonClient = t.leaveNonClient;
  // A leave request is good for one report; the window has to call TrackMouseEvent again for the
  // next.
  t.leaveHwnd = nullptr;
  return h;
}

void PostLeave(HWND h, bool nonClient) {
  if (h) PostMessageA(h, nonClient ? WM_NCMOUSELEAVE : WM_MOUSELEAVE, 0, 0);
}

RECT HoverRectAt(POINT pt) {
  // The 4s are the sizes used if the system parameters leave the variables alone.
  UINT w = 4, h = 4;
  SystemParametersInfoA(SPI_GETMOUSEHOVERWIDTH, 0, &w, 0);
  SystemParametersInfoA(SPI_GETMOUSEHOVERHEIGHT, 0, &h, 0);
  // The extra 1 makes the far edge exclusive, as usual for a RECT. With a width of 4 and the
  // pointer at x = 100, the edges are 98 and 103, covering 98 to 102.
  return RECT{pt.x - static_cast<LONG>(w / 2), pt.y - static_cast<LONG>(h / 2), pt.x + static_cast<LONG>(w / 2) + 1,
              pt.y + static_cast<LONG>(h / 2) + 1};
}

// Tells each ancestor in turn about a button press in a descendant. The lock is taken afresh for
// every step because the message between steps may destroy or move windows.
void SendParentNotifyClick(HWND hwnd, UINT msg, POINT screen) {
  HWND cur = hwnd;
  for (;;) {
    HWND parent;
    POINT p = screen;
    {
      UserLock lk(S().lock);
      Wnd* w = Lookup(cur);
      // The climb ends at the first window that is gone, is not a child, is top-level, or has
      // WS_EX_NOPARENTNOTIFY; this is tested on every level, not just on the window clicked.
      if (!w || !w->IsChild() || w->IsTopLevel() || (w->exStyle & WS_EX_NOPARENTNOTIFY)) return;
      parent = w->parent->hwnd;
      // Each parent gets the point in its own client coordinates, recomputed from the screen
      // position.
      POINT o = ClientOriginScreen(w->parent);
      p.x -= o.x;
      p.y -= o.y;
    }
    SendMessageA(parent, WM_PARENTNOTIFY, msg, MAKELPARAM(p.x, p.y));
    cur = parent;
  }
}

// Turns one raw pointer event into at most one message on q->input. The order matters: pick the
// target, settle leave and hover tracking, detect a double click, notify parents, activate, set
// the cursor, and only then run the hook and queue the message. Messages sent on the way can
// destroy the target or change the activation, so both are looked up again after them.
void CookMouse(ThreadQueue* q, const RawEvent& ev) {
  POINT pt = {ev.x, ev.y};
  if (ev.action == USER_MOUSE_LEAVE) {
    bool nc = false;
    HWND leave;
    {
      UserLock lk(S().lock);
      // A null target matches no tracked window, so any pending leave request falls due here.
      leave = LeaveDueLocked(nullptr, HTNOWHERE, &nc);
      S().lastMouseHwnd = nullptr;
      // Only the request is dropped. If its timer still fires, OnSystemTimer sees that the window
      // no longer matches and stops it.
      if (S().track.hoverHwnd) S().track.hoverHwnd = nullptr;
    }
    PostLeave(leave, nc);
    return;
  }
  WPARAM mk = ev.keyState & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON | MK_XBUTTON1 | MK_XBUTTON2 | MK_SHIFT | MK_CONTROL);

  if (ev.action == USER_MOUSE_WHEEL || ev.action == USER_MOUSE_HWHEEL) {
    HWND target;
    {
      UserLock lk(S().lock);
      Wnd* f = Lookup(S().focus);
      Wnd* a = Lookup(S().active);
      // The wheel goes to the focus window, then the active window, and only then to the window
      // under the pointer. A window of another thread is passed over, as its input belongs to that
      // thread's queue.
      target = f && f->queue.get() == q ? f->hwnd : a && a->queue.get() == q ? a->hwnd : nullptr;
    }
    if (!target) target = HitTestScreen(pt, q).hwnd;
    if (!target) return;
    CookedInput ci;
    // The wheel distance travels as a signed 16-bit value in the high word, and the position stays
    // in screen coordinates, unlike the client mouse messages below.
    ci.msg = MSG{target, static_cast<UINT>(ev.action == USER_MOUSE_WHEEL ? WM_MOUSEWHEEL : WM_MOUSEHWHEEL),
                 MAKEWPARAM(mk, static_cast<short>(ev.wheel)), MAKELPARAM(pt.x, pt.y), ev.time, pt};
    q->input.push_back(ci);
    return;
  }

  UINT clientMsg = ClientMessageFor(ev.action);
  if (!clientMsg) return;
  HWND capture;
  {
    UserLock lk(S().lock);
    Wnd* c = Lookup(S().capture);
    // A capture held by another thread's window does not redirect this queue's events.
    capture = c && c->queue.get() == q ? c->hwnd : nullptr;
  }
  Hit hit;
  // A capturing window is not hit-tested. It gets everything as client input, with coordinates
  // that are negative when the pointer is left of or above its client area.
  if (capture) hit = Hit{capture, HTCLIENT};
  else hit = HitTestScreen(pt, q, ev.top);

  bool nc = false;
  HWND leave;
  bool hoverCancel = false;
  HWND hoverHwnd = nullptr;
  {
    UserLock lk(S().lock);
    // Tracking is settled under one lock, while the resulting message and timer changes wait until
    // it is released.
    leave = LeaveDueLocked(hit.hwnd, hit.ht, &nc);
    S().lastMouseHwnd = hit.hwnd;
    S().lastMouseHit = hit.ht;
    TrackState& t = S().track;
    if (t.hoverHwnd) {
      if (t.hoverHwnd != hit.hwnd) {
        // The pointer is over another window or over none: the hover request ends and its timer is
        // stopped below.
        hoverCancel = true;
        hoverHwnd = t.hoverHwnd;
        t.hoverHwnd = nullptr;
      } else if (!PtIn(t.hoverRect, pt.x, pt.y)) {
        // Moving on restarts the wait, around the new position.
        t.hoverRect = HoverRectAt(pt);
        hoverHwnd = t.hoverHwnd;
      }
    }
  }
  PostLeave(leave, nc);
  if (hoverHwnd) {
    if (hoverCancel) KillTimerInternal(q, hoverHwnd, kHoverTimer, true);
    else SetTimerInternal(q, hoverHwnd, kHoverTimer, S().track.hoverTime, nullptr, true);
  }
  // This test comes after the leave and hover handling, so that a pointer moving onto nothing
  // still ends the tracking of the window it left.
  if (!hit.hwnd) return;

  UINT msg = clientMsg;
  bool down = IsDown(ev.action);
  if (down && hit.ht != HTERROR) {
    bool dblAllowed;
    {
      UserLock lk(S().lock);
      Wnd* w = Lookup(hit.hwnd);
      // Client-area double clicks need CS_DBLCLKS on the window class; non-client ones, such as on
      // a caption, do not.
      dblAllowed = w && (hit.ht != HTCLIENT || (w->cls->style & CS_DBLCLKS));
      ClickState& c = S().lastClick;
      // The metrics give the full size of the area around the first click, so half is allowed to
      // each side: a metric of 4 permits 2 pixels either way.
      int cx = GetSystemMetrics(SM_CXDOUBLECLK) / 2, cy = GetSystemMetrics(SM_CYDOUBLECLK) / 2;
      // The extra bit lies above the range of message numbers used here and keeps a client click
      // and a frame click from pairing.
      UINT key = msg | (hit.ht == HTCLIENT ? 0 : 0x10000);
      bool dbl = dblAllowed && c.hwnd == hit.hwnd && c.message == key && ev.time - c.time <= S().doubleClickTime &&
                 std::abs(pt.x - c.pt.x) <= cx && std::abs(pt.y - c.pt.y) <= cy;
      if (dbl) {
        // The down and double-click messages are the same distance apart for every button, namely
        // 2: WM_RBUTTONDOWN 0x0204 becomes WM_RBUTTONDBLCLK 0x0206.
        msg = clientMsg + (WM_LBUTTONDBLCLK - WM_LBUTTONDOWN);
        c.hwnd = nullptr;  // a third click starts a new pair
      } else {
        // A click that does not complete a pair becomes the first of the next one, even where
        // double clicks are not allowed.
        c = ClickState{hit.hwnd, key, ev.time, pt};
      }
    }
  }

  bool eat = false;
  if (down) {
    // Parents hear the plain button-down message even when this click has become a double click.
    SendParentNotifyClick(hit.hwnd, clientMsg, pt);
    HWND active, top;
    {
      UserLock lk(S().lock);
      active = S().active;
      Wnd* w = Lookup(hit.hwnd);
      top = w ? TopOf(w)->hwnd : nullptr;
    }
    // The question is also put to a child of the window that is already active, because its answer
    // may still swallow the click; activation itself follows only if the top-level window differs.
    if (top && hit.hwnd != active && hit.ht != HTERROR) {
      LRESULT r = SendMessageA(hit.hwnd, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top),
                               MAKELPARAM(static_cast<WORD>(hit.ht), clientMsg));
      // An answer of 0, as from a procedure that does not handle the message, counts as
      // MA_ACTIVATE.
      if ((r == MA_ACTIVATE || r == MA_ACTIVATEANDEAT || r == 0) && top != active) {
        bool enabled = IsWindowEnabled(top) != FALSE;
        if (enabled) SetActiveInternal(top, true, false);
      }
      if (r == MA_ACTIVATEANDEAT || r == MA_NOACTIVATEANDEAT) eat = true;
    }
  }
  // Any of the messages sent above may have destroyed the target.
  if (!IsWindow(hit.hwnd)) return;
  // While the mouse is captured no WM_SETCURSOR is sent, so the cursor set by the capturing window
  // stays. A disabled window does get one, with HTERROR, but the event goes no further than that.
  if (!capture) SendMessageA(hit.hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(hit.hwnd),
                             MAKELPARAM(static_cast<WORD>(hit.ht), clientMsg));
  if (hit.ht == HTERROR || eat || !IsWindow(hit.hwnd)) return;

  CookedInput ci;
  int bvk = ButtonVk(ev.action);
  // The button travels with the message, so that ApplyInputState can update the thread's key state
  // in step with the queue instead of at this moment.
  ci.keyVk = bvk;
  ci.keyDown = down;
  WPARAM xw = (ev.action == USER_MOUSE_X1DOWN || ev.action == USER_MOUSE_X1UP)   ? XBUTTON1
              : (ev.action == USER_MOUSE_X2DOWN || ev.action == USER_MOUSE_X2UP) ? XBUTTON2
                                                                                 : 0;
  // Client messages carry client coordinates and the key flags; non-client messages carry screen
  // coordinates and the hit code in wParam.
  if (hit.ht == HTCLIENT) {
    POINT o;
    {
      UserLock lk(S().lock);
      Wnd* w = Lookup(hit.hwnd);
      if (!w) return;
      o = ClientOriginScreen(w);
    }
    ci.msg = MSG{hit.hwnd, msg, xw ? MAKEWPARAM(mk, xw) : mk, MAKELPARAM(pt.x - o.x, pt.y - o.y), ev.time, pt};
  } else {
    if (msg >= WM_XBUTTONDOWN) return;  // no non-client form wanted
    // The two message ranges run in parallel: WM_LBUTTONDOWN 0x0201 - 0x0200 + 0x00A0 gives
    // 0x00A1, WM_NCLBUTTONDOWN. The X buttons were turned away above because this arithmetic is
    // not meant for them.
    UINT ncMsg = msg - WM_MOUSEMOVE + WM_NCMOUSEMOVE;
    ci.msg = MSG{hit.hwnd, ncMsg, static_cast<WPARAM>(hit.ht), MAKELPARAM(pt.x, pt.y), ev.time, pt};
  }
  if (HookInstalled(WH_MOUSE)) {
    MOUSEHOOKSTRUCT mhs = {pt, hit.hwnd, static_cast<UINT>(hit.ht), 0};
    // A non-zero answer from the hook drops the event before it reaches the queue.
    if (CallHooks(WH_MOUSE, HC_ACTION, ci.msg.message, reinterpret_cast<LPARAM>(&mhs))) return;
  }
  q->input.push_back(ci);
}

// Turns one raw key event into a key message on q->input. Characters supplied by the back end are
// stored with it, for TranslateMessage to use later.
void CookKey(ThreadQueue* q, const RawEvent& ev) {
  HWND target;
  bool sys = false;
  {
    UserLock lk(S().lock);
    Wnd* f = Lookup(S().focus);
    Wnd* a = Lookup(S().active);
    if (f && f->queue.get() == q) {
      target = f->hwnd;
    } else if (a && a->queue.get() == q) {
      target = a->hwnd;
      sys = true;  // nothing has the focus: the active window gets system keys
    } else {
      // Neither the focus nor the active window belongs to this thread, so the key has nowhere to
      // go.
      return;
    }
  }
  // As used here, the low bits of keyState mean Alt held, Ctrl held, and key already down before
  // this event.
  bool alt = (ev.keyState & 1) != 0, ctrl = (ev.keyState & 2) != 0, prev = (ev.keyState & 4) != 0;
  int vk = static_cast<int>(ev.vk);
  int gvk = GenericVk(vk);
  // Alt together with Ctrl does not make a system key, which leaves AltGr combinations as ordinary
  // keys that can type. Alt itself and F10 are system keys regardless.
  if (gvk == VK_MENU || vk == VK_F10 || (alt && !ctrl)) sys = true;
  UINT msg = sys ? (ev.down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (ev.down ? WM_KEYDOWN : WM_KEYUP);
  // Standard key lParam: repeat count 1, scan code from bit 16, extended key in bit 24, Alt in 29,
  // previous state in 30, release in 31. For A (scan 0x1E), a first press gives 0x001E0001 and the
  // release 0xC01E0001.
  LPARAM lp = 1 | (static_cast<LPARAM>(ev.scan & 0xFF) << 16) | (ev.extended ? (1 << 24) : 0) |
              ((alt && sys) ? (1 << 29) : 0) | ((prev || !ev.down) ? (1 << 30) : 0);
  if (!ev.down) lp |= static_cast<LPARAM>(1u << 31);
  // Passing through DWORD keeps the release bit from spreading into the upper half where LPARAM is
  // 64 bits wide.
  lp = static_cast<LPARAM>(static_cast<DWORD>(lp));
  if (HookInstalled(WH_KEYBOARD) && CallHooks(WH_KEYBOARD, HC_ACTION, static_cast<WPARAM>(gvk), lp)) return;
  CookedInput ci;
  POINT pt;
  {
    UserLock lk(S().lock);
    pt = S().cursorPos;
  }
  ci.msg = MSG{target, msg, static_cast<WPARAM>(gvk), lp, ev.time, pt};
  // The message names the side-less key, while this keeps the original code so that the left and
  // right entries of the key state can be told apart.
  ci.keyVk = vk;
  ci.keyDown = ev.down;
  // Text longer than the fixed buffer is cut off.
  ci.nchars = static_cast<int>(std::min<size_t>(ev.chars.size(), sizeof(ci.chars)));
  memcpy(ci.chars, ev.chars.data(), static_cast<size_t>(ci.nchars));
  q->input.push_back(ci);
}

// ---- Standard cursors -----------------------------------------------------------------------

constexpr int GDI_KIND_STDCURSOR = 110;

// A built-in cursor is no more than its number, with no image. Its own object kind lets
// UserStandardCursorId tell it from cursors loaded as images.
struct StdCursor : GdiObject {
  explicit StdCursor(int i) : GdiObject(GDI_KIND_STDCURSOR), id(i) { stock = true; }
  int id;
};

// Position matters: StandardCursor keeps the handle for an id at the same index as here, and sizes
// its table from this one.
const int kStdCursorIds[] = {32512, 32513, 32514, 32515, 32516, 32640, 32641, 32642,
                             32643, 32644, 32645, 32646, 32648, 32649, 32650, 32651};

// Creates the cursor on first request and returns the same handle from then on, so that handles
// can be compared. The lock guards the handle slots only; the id table is constant. An unknown id
// gives null.
HCURSOR StandardCursor(int id) {
  static std::mutex m;
  static HCURSOR handles[sizeof(kStdCursorIds) / sizeof(kStdCursorIds[0])] = {};
  for (size_t i = 0; i < sizeof(kStdCursorIds) / sizeof(kStdCursorIds[0]); ++i) {
    if (kStdCursorIds[i] != id) continue;
    std::lock_guard<std::mutex> lk(m);
    if (!handles[i]) handles[i] = static_cast<HCURSOR>(GdiInsertObject(new StdCursor(id)));
    return handles[i];
  }
  return nullptr;
}

// Gives the back end the cursor to show, or null and id 0 while the show count is negative. Call
// it without the lock, after the state has been updated.
void TellCursor(HCURSOR c) {
  bool hidden;
  {
    UserLock lk(S().lock);
    hidden = S().cursorShowCount < 0;
  }
  Backend()->SetCursor(hidden ? nullptr : c, hidden ? 0 : UserStandardCursorId(c));
}

}  // namespace

// ---- Shared with the other files -----------------------------------------------------------

std::shared_ptr<ThreadQueue> MouseTargetQueue(int x, int y, HWND hintTop) {
  // Chooses the thread whose queue gets a pointer event. It takes no lock, so the caller must hold
  // S().lock, and it goes by geometry alone without sending WM_NCHITTEST; the exact window is
  // found later, on the chosen thread.
  UserState& s = S();
  if (Wnd* c = Lookup(s.capture)) return c->queue;
  if (Wnd* h = Lookup(hintTop); TopHolds(h, POINT{x, y})) return h->queue;
  for (Wnd* t = s.desktop->firstChild; t; t = t->next) {
    if (!(t->style & WS_VISIBLE)) continue;
    POINT o = WindowOriginScreen(t);
    RECT r = {o.x, o.y, o.x + t->rcWindow.right - t->rcWindow.left, o.y + t->rcWindow.bottom - t->rcWindow.top};
    if (PtIn(r, x, y) && InShape(t, x - o.x, y - o.y)) return t->queue;
  }
  // With no window under the point, the thread that waits for a leave message comes first, since
  // it has to see the pointer go. The last window the mouse was over and the active window follow.
  if (Wnd* l = Lookup(s.track.leaveHwnd)) return l->queue;
  if (Wnd* m = Lookup(s.lastMouseHwnd)) return m->queue;
  if (Wnd* a = Lookup(s.active)) return a->queue;
  return nullptr;
}

std::shared_ptr<ThreadQueue> KeyTargetQueue() {
  // Prefers the focus window to the active one, the same order as in CookKey, so the chosen thread
  // finds its own window as the target. The caller holds the lock.
  UserState& s = S();
  if (Wnd* f = Lookup(s.focus)) return f->queue;
  if (Wnd* a = Lookup(s.active)) return a->queue;
  return nullptr;
}

// Handles one raw event on behalf of q, the queue it was assigned to. Sends run synchronously from
// here, so window procedures may re-enter the module during the call.
void ProcessRawEvent(ThreadQueue* q, RawEvent& ev) {
  switch (ev.kind) {
    case RAW_MOUSE:
      CookMouse(q, ev);
      break;
    case RAW_KEY:
      CookKey(q, ev);
      break;
    case RAW_CHAR: {
      HWND f;
      {
        UserLock lk(S().lock);
        Wnd* w = Lookup(S().focus);
        // Without a focus window on this thread, the text goes to its active window; without that
        // too, it is dropped.
        if (!w || w->queue.get() != q) w = Lookup(S().active);
        f = w && w->queue.get() == q ? w->hwnd : nullptr;
      }
      // Committed text joins the cooked input queue rather than the posted queue, so it keeps
      // its place among the keys around it (a commit followed by Return types the text first).
      if (f) {
        POINT pt;
        {
          UserLock lk(S().lock);
          pt = S().cursorPos;
        }
        for (char c : ev.chars) {
          CookedInput ci;
          // Each byte becomes its own message, so a double-byte character arrives as two. The BYTE
          // cast keeps values from 0x80 up positive where char is signed.
          ci.msg = MSG{f, WM_CHAR, static_cast<WPARAM>(static_cast<BYTE>(c)), 1, ev.time, pt};
          q->input.push_back(ci);
        }
      }
      break;
    }
    case RAW_EXPOSE: {
      RECT r = ev.rect;
      if (!ev.hasRect) {
        UserLock lk(S().lock);
        Wnd* w = Lookup(ev.hwnd);
        if (!w) break;
        // An expose event without a rectangle means the whole window, measured from its own
        // corner.
        r = RECT{0, 0, w->rcWindow.right - w->rcWindow.left, w->rcWindow.bottom - w->rcWindow.top};
      }
      MarkDirty(ev.hwnd, r);
      break;
    }
    case RAW_CONFIGURE:
      if (IsWindow(ev.hwnd))
        SetWindowPosInternal(ev.hwnd, nullptr, ev.rect.left, ev.rect.top, ev.rect.right - ev.rect.left,
                             ev.rect.bottom - ev.rect.top, SWP_NOZORDER | SWP_NOACTIVATE, true);
      break;
    case RAW_FOCUS:
      if (ev.down) {
        if (IsWindow(ev.hwnd) && IsWindowEnabled(ev.hwnd) && GetActiveWindow() != ev.hwnd) {
          // The last argument says that the news came from the display, so the activation is not
          // sent back to it.
          SetActiveInternal(ev.hwnd, false, true);
        } else if (IsWindow(ev.hwnd) && !IsWindowEnabled(ev.hwnd)) {
          // A window manager gave the focus to a window disabled under its modal box (a click on
          // it): as on Windows, the box it last activated keeps the activation, and the display
          // is told to give the box its focus again.
          HWND popup = ev.hwnd;
          // Follows the chain of last active popups to one that is enabled. A popup that names
          // itself ends the chain, and the limit of eight steps keeps a loop from hanging the
          // thread.
          for (int depth = 0; depth < 8 && popup && !IsWindowEnabled(popup); ++depth) {
            HWND next = GetLastActivePopup(popup);
            if (next == popup) break;
            popup = next;
          }
          if (popup && popup != ev.hwnd && IsWindowEnabled(popup) && IsWindowVisible(popup)) {
            // SetActiveInternal returns early for a window that is already active and would not
            // reach the back end, so in that case the display is told directly.
            if (GetActiveWindow() != popup) SetActiveInternal(popup, false, false);
            else Backend()->ActivateTopLevel(popup);
          }
        }
      } else {
        // Focus moving between two of our windows comes as out-then-in: the program stays active.
        bool followedByIn = false;
        {
          std::lock_guard<std::mutex> lk(q->m);
          for (const RawEvent& e : q->raw)
            if (e.kind == RAW_FOCUS && e.down) followedByIn = true;
        }
        HWND active;
        {
          UserLock lk(S().lock);
          active = S().active;
        }
        // Only the window that is still active can take the activation away; a late focus loss of
        // another window is ignored.
        if (!followedByIn && active == ev.hwnd) SetActiveInternal(nullptr, false, true);
      }
      break;
    case RAW_CLOSE:
      // Sent as a system command and not as a direct destroy, so that the window can ask the user
      // or refuse.
      if (IsWindow(ev.hwnd)) SendMessageA(ev.hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
      break;
    case RAW_ICONIC:
      // Acts only if the window's state differs from the reported one, so a report of a change
      // made by the program itself does not repeat it.
      if (IsWindow(ev.hwnd) && (IsIconic(ev.hwnd) != FALSE) != ev.down)
        SendMessageA(ev.hwnd, WM_SYSCOMMAND, ev.down ? SC_MINIMIZE : SC_RESTORE, 0);
      break;
  }
}

// Brings the thread's key state up to a given input message and keeps the last key message, with
// its characters, for TranslateMessage. Until this runs, queued input does not show in
// GetKeyState.
void ApplyInputState(ThreadQueue* q, const CookedInput& ci) {
  if (ci.keyVk) ApplyKey(q->keyState, ci.keyVk, ci.keyDown);
  UINT m = ci.msg.message;
  if (m == WM_KEYDOWN || m == WM_SYSKEYDOWN || m == WM_KEYUP || m == WM_SYSKEYUP) {
    q->lastKey = ci;
    q->haveLastKey = true;
  }
}

// Makes the top-level window of hwnd active, or none for null, and returns the one active before.
// State changes first, then the old window is told, then the program's windows, then the new
// window, and the focus comes last. No lock is held while messages are sent, so the state is
// checked again between steps.
HWND SetActiveInternal(HWND hwnd, bool click, bool fromBackend) {
  HWND old;
  bool appWasActive;
  std::vector<HWND> tops;
  DWORD tid = GetCurrentThreadId();
  {
    UserLock lk(S().lock);
    UserState& s = S();
    if (hwnd) {
      Wnd* w = Lookup(hwnd);
      if (!w) return nullptr;
      w = TopOf(w);
      hwnd = w->hwnd;
      // Recorded before the early return below, so the owner's entry is refreshed even when the
      // popup is already active.
      if (w->owner) w->owner->lastActivePopup = w;
    }
    old = s.active;
    if (old == hwnd) return old;
    if (!Lookup(old)) old = nullptr;
    // Stored before any message goes out, so that handlers asking for the active window see the
    // new one, and a nested call can be noticed later.
    s.active = hwnd;
    appWasActive = s.appActive;
    s.appActive = hwnd != nullptr;
    // WM_ACTIVATEAPP goes to the calling thread's top-level windows only; handles are kept because
    // any of them may vanish meanwhile.
    ThreadQueue* me = CurrentQueueIfAny();
    for (Wnd* t = s.desktop->firstChild; t; t = t->next)
      if (t->queue.get() == me) tops.push_back(t->hwnd);
  }
  if (hwnd) {
    // Activation brings the window to the top of its band; no messages when it already is.
    bool onTop;
    {
      UserLock lk(S().lock);
      Wnd* w = Lookup(hwnd);
      // A window counts as on top if it is first in the list, or if it is an ordinary window
      // directly behind the last topmost one.
      onTop = !w || !w->prev || (!(w->exStyle & WS_EX_TOPMOST) && (w->prev->exStyle & WS_EX_TOPMOST));
    }
    // SWP_NOACTIVATE keeps the restacking from starting another activation.
    if (!onTop) SetWindowPosInternal(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE, false);
  }
  if (old) {
    SendMessageA(old, WM_NCACTIVATE, FALSE, reinterpret_cast<LPARAM>(hwnd));
    SendMessageA(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, IsIconic(old) ? 1 : 0), reinterpret_cast<LPARAM>(hwnd));
  }
  if (!hwnd) {
    HWND focus;
    {
      UserLock lk(S().lock);
      focus = S().focus;
    }
    // With no active window there must be no focus either; this sends WM_KILLFOCUS to its holder.
    if (focus) SetFocus(nullptr);
    for (HWND t : tops)
      if (IsWindow(t)) SendMessageA(t, WM_ACTIVATEAPP, FALSE, 0);
    return old;
  }
  if (!appWasActive)
    for (HWND t : tops)
      if (IsWindow(t)) SendMessageA(t, WM_ACTIVATEAPP, TRUE, tid);
  {
    UserLock lk(S().lock);
    if (S().active != hwnd) return old;  // changed while the messages were handled
  }
  SendMessageA(hwnd, WM_NCACTIVATE, TRUE, reinterpret_cast<LPARAM>(old));
  SendMessageA(hwnd, WM_ACTIVATE, MAKEWPARAM(click ? WA_CLICKACTIVE : WA_ACTIVE, IsIconic(hwnd) ? 1 : 0),
               reinterpret_cast<LPARAM>(old));
  bool focusOutside;
  {
    UserLock lk(S().lock);
    Wnd* a = Lookup(hwnd);
    Wnd* f = Lookup(S().focus);
    // A WM_ACTIVATE handler may already have put the focus on a child, and that choice is kept.
    // The window takes the focus itself only if the focus lies elsewhere and it is not minimised.
    focusOutside = a && S().active == hwnd && (!f || !IsDescendant(a, f)) && !(a->style & WS_MINIMIZE);
  }
  if (focusOutside) SetFocus(hwnd);
  bool onDesktop;
  {
    UserLock lk(S().lock);
    Wnd* a = Lookup(hwnd);
    onDesktop = a && a->onDesktop;
  }
  // The display is told only of changes that began in the program; echoing its own report could
  // start a loop.
  if (!fromBackend && onDesktop) Backend()->ActivateTopLevel(hwnd);
  return old;
}

// Releases the capture only if this window holds it. The lock is let go first, because
// ReleaseCapture sends WM_CAPTURECHANGED.
void ReleaseCaptureOf(HWND hwnd) {
  bool mine;
  {
    UserLock lk(S().lock);
    mine = S().capture == hwnd;
  }
  if (mine) ReleaseCapture();
}

void OnSystemTimer(HWND hwnd, UINT_PTR id) {
  if (id == kCaretTimer) {
    OnCaretTimer(hwnd);
    return;
  }
  if (id != kHoverTimer) return;
  ThreadQueue* q = CurrentQueue();
  UINT msg = 0;
  WPARAM wp = 0;
  LPARAM lp = 0;
  {
    UserLock lk(S().lock);
    UserState& s = S();
    TrackState& t = s.track;
    // The request was cancelled or has moved to another window, so this timer is a leftover and is
    // stopped.
    if (t.hoverHwnd != hwnd) {
      KillTimerInternal(q, hwnd, kHoverTimer, true);
      return;
    }
    // The pointer is away from the hover area for now. The timer keeps running, so the test is
    // repeated at the next tick.
    if (s.lastMouseHwnd != hwnd || !PtIn(t.hoverRect, s.cursorPos.x, s.cursorPos.y)) return;
    bool inClient = s.lastMouseHit == HTCLIENT;
    // Equal flags mean a mismatch: a request for the client area while the pointer is on the
    // frame, or the reverse.
    if (t.hoverNonClient == inClient) return;
    Wnd* w = Lookup(hwnd);
    if (!w) return;
    if (inClient) {
      POINT o = ClientOriginScreen(w);
      WPARAM mk = 0;
      if (s.asyncKeys[VK_LBUTTON] & 0x80) mk |= MK_LBUTTON;
      if (s.asyncKeys[VK_RBUTTON] & 0x80) mk |= MK_RBUTTON;
      if (s.asyncKeys[VK_MBUTTON] & 0x80) mk |= MK_MBUTTON;
      if (s.asyncKeys[VK_SHIFT] & 0x80) mk |= MK_SHIFT;
      if (s.asyncKeys[VK_CONTROL] & 0x80) mk |= MK_CONTROL;
      msg = WM_MOUSEHOVER;
      wp = mk;
      lp = MAKELPARAM(s.cursorPos.x - o.x, s.cursorPos.y - o.y);
    } else {
      msg = WM_NCMOUSEHOVER;
      wp = static_cast<WPARAM>(s.lastMouseHit);
      lp = MAKELPARAM(s.cursorPos.x, s.cursorPos.y);
    }
    t.hoverHwnd = nullptr;  // one report per request, as Win32
  }
  KillTimerInternal(q, hwnd, kHoverTimer, true);
  PostMessageA(hwnd, msg, wp, lp);
}

}  // namespace user

using namespace user;

// ---- Keyboard -------------------------------------------------------------------------------

SHORT GetKeyState(int nVirtKey) {
  if (nVirtKey <= 0 || nVirtKey > 255) return 0;
  BYTE b = CurrentQueue()->keyState[nVirtKey];
  // 0xFF80 makes the SHORT negative for a held key, so both a test for < 0 and one for & 0x80
  // work; a held and toggled key gives 0xFF81. The state is the thread's own, as of the input it
  // has processed.
  return static_cast<SHORT>(((b & 0x80) ? 0xFF80 : 0) | (b & 0x01));
}

SHORT GetAsyncKeyState(int vKey) {
  if (vKey <= 0 || vKey > 255) return 0;
  UserLock lk(S().lock);
  // Taken by reference because reading consumes the low bit: it is reported once and then cleared
  // in the table all threads share, while the held bit stays.
  BYTE& b = S().asyncKeys[vKey];
  SHORT r = static_cast<SHORT>(((b & 0x80) ? 0x8000 : 0) | (b & 0x01));
  b &= static_cast<BYTE>(~0x01);
  return r;
}

namespace {

// The calling thread's active layout, by its 32-bit name.
DWORD& ActiveLayoutId() {
  // Every thread starts with 00000409 and changes its own copy only.
  thread_local DWORD id = 0x00000409;
  return id;
}

HKL LayoutHandle(DWORD id) {
  // Puts the low word of the id in both halves: 00000409 gives 0x04090409. The high word of the id
  // does not appear in the handle.
  const uintptr_t lang = id & 0xFFFF;
  return reinterpret_cast<HKL>(lang | (lang << 16));
}

}  // namespace

BOOL GetKeyboardLayoutNameA(LPSTR pwszKLID) {
  if (!pwszKLID) return FALSE;
  std::snprintf(pwszKLID, KL_NAMELENGTH, "%08X", static_cast<unsigned>(ActiveLayoutId()));
  return TRUE;
}

HKL LoadKeyboardLayoutA(LPCSTR pwszKLID, UINT Flags) {
  // Requires exactly eight hexadecimal digits, in either case; anything else gives null and leaves
  // the active layout as it was.
  if (!pwszKLID || std::strlen(pwszKLID) != KL_NAMELENGTH - 1) return nullptr;
  DWORD id = 0;
  for (int i = 0; i < KL_NAMELENGTH - 1; ++i) {
    const char c = pwszKLID[i];
    const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (d < 0) return nullptr;
    id = id << 4 | static_cast<DWORD>(d);
  }
  // Without KLF_ACTIVATE the caller gets the handle, but the thread's layout stays the same.
  if (Flags & KLF_ACTIVATE) ActiveLayoutId() = id;
  return LayoutHandle(id);
}

HKL ActivateKeyboardLayout(HKL hkl, UINT) {
  const uintptr_t v = reinterpret_cast<uintptr_t>(hkl);
  // Accepts only handles shaped like those of LayoutHandle, with equal halves. The special values
  // 0 and 1 (HKL_PREV and HKL_NEXT) therefore give null.
  if (v == 0 || (v & 0xFFFF) != ((v >> 16) & 0xFFFF)) return nullptr;
  const HKL previous = LayoutHandle(ActiveLayoutId());
  ActiveLayoutId() = static_cast<DWORD>(v & 0xFFFF);
  return previous;
}

HKL GetKeyboardLayout(DWORD) { return LayoutHandle(ActiveLayoutId()); }

BOOL GetKeyboardState(PBYTE lpKeyState) {
  if (!lpKeyState) return FALSE;
  memcpy(lpKeyState, CurrentQueue()->keyState, 256);
  return TRUE;
}

BOOL SetKeyboardState(LPBYTE lpKeyState) {
  if (!lpKeyState) return FALSE;
  // Replaces all 256 entries for the calling thread's queue; the shared state behind
  // GetAsyncKeyState is not touched.
  memcpy(CurrentQueue()->keyState, lpKeyState, 256);
  return TRUE;
}

UINT MapVirtualKeyA(UINT uCode, UINT uMapType) {
  // Scan codes of the PC keyboard (set 1) for the keys that have them on every layout.
  static const struct {
    UINT vk, scan;
  } kScan[] = {{VK_ESCAPE, 0x01}, {'1', 0x02},     {'2', 0x03},       {'3', 0x04},     {'4', 0x05},   {'5', 0x06},
               {'6', 0x07},       {'7', 0x08},     {'8', 0x09},       {'9', 0x0A},     {'0', 0x0B},   {VK_BACK, 0x0E},
               {VK_TAB, 0x0F},    {'Q', 0x10},     {'W', 0x11},       {'E', 0x12},     {'R', 0x13},   {'T', 0x14},
               {'Y', 0x15},       {'U', 0x16},     {'I', 0x17},       {'O', 0x18},     {'P', 0x19},   {VK_RETURN, 0x1C},
               {VK_CONTROL, 0x1D}, {'A', 0x1E},    {'S', 0x1F},       {'D', 0x20},     {'F', 0x21},   {'G', 0x22},
               {'H', 0x23},       {'J', 0x24},     {'K', 0x25},       {'L', 0x26},     {VK_SHIFT, 0x2A}, {'Z', 0x2C},
               {'X', 0x2D},       {'C', 0x2E},     {'V', 0x2F},       {'B', 0x30},     {'N', 0x31},   {'M', 0x32},
               {VK_MENU, 0x38},   {VK_SPACE, 0x39}, {VK_CAPITAL, 0x3A}, {VK_F1, 0x3B},   {VK_F2, 0x3C}, {VK_F3, 0x3D},
               {VK_F4, 0x3E},     {VK_F5, 0x3F},   {VK_F6, 0x40},     {VK_F7, 0x41},   {VK_F8, 0x42}, {VK_F9, 0x43},
               {VK_F10, 0x44},    {VK_F11, 0x57},  {VK_F12, 0x58},    {VK_HOME, 0x47}, {VK_UP, 0x48}, {VK_PRIOR, 0x49},
               {VK_LEFT, 0x4B},   {VK_RIGHT, 0x4D}, {VK_END, 0x4F},   {VK_DOWN, 0x50}, {VK_NEXT, 0x51}, {VK_INSERT, 0x52},
               {VK_DELETE, 0x53}};
  switch (uMapType) {
    case MAPVK_VK_TO_VSC:
      for (auto& e : kScan)
        if (e.vk == static_cast<UINT>(GenericVk(static_cast<int>(uCode)))) return e.scan;
      return 0;
    case MAPVK_VSC_TO_VK:
    case MAPVK_VSC_TO_VK_EX:
      for (auto& e : kScan)
        if (e.scan == uCode) return e.vk;
      return 0;
    case MAPVK_VK_TO_CHAR: {
      BYTE none[256] = {0};
      char c[2];
      // Letters map to their capital; VkToChars with no key held would give the small letter.
      if (uCode >= 'A' && uCode <= 'Z') return uCode;
      return VkToChars(uCode, none, c) ? static_cast<UINT>(static_cast<BYTE>(c[0])) : 0;
    }
  }
  return 0;
}

BOOL TranslateMessage(const MSG* lpMsg) {
  if (!lpMsg) return FALSE;
  UINT m = lpMsg->message;
  if (m == WM_KEYUP || m == WM_SYSKEYUP) return TRUE;
  if (m != WM_KEYDOWN && m != WM_SYSKEYDOWN) return FALSE;
  ThreadQueue* q = CurrentQueue();
  char chars[8];
  int n = 0;
  const MSG& k = q->lastKey.msg;
  // If this is the very key message last taken from the input queue, the characters that came with
  // it are used, so the user's real layout counts. All five fields must match; a message the
  // program made itself falls back to the US table and the current key state.
  if (q->haveLastKey && k.hwnd == lpMsg->hwnd && k.message == m && k.wParam == lpMsg->wParam &&
      k.lParam == lpMsg->lParam && k.time == lpMsg->time) {
    n = q->lastKey.nchars;
    memcpy(chars, q->lastKey.chars, static_cast<size_t>(n));
  } else {
    n = VkToChars(static_cast<UINT>(lpMsg->wParam), q->keyState, chars);
  }
  // Alt+key gives WM_SYSCHAR. A system key without Alt (F10, or any key while the active window
  // is minimised and nothing has the focus) types what it types as WM_CHAR: F10 nothing, a letter
  // its letter, so a menu open over a minimised window still takes its mnemonics.
  bool alt = (lpMsg->lParam & (1 << 29)) != 0;
  UINT charMsg = (m == WM_SYSKEYDOWN && alt) ? WM_SYSCHAR : WM_CHAR;
  if (m == WM_SYSKEYDOWN && !alt && lpMsg->wParam == VK_F10) n = 0;
  // Posted, not sent, so the characters arrive after the key message has been dispatched. They
  // share its lParam.
  for (int i = 0; i < n; ++i) PostMessageA(lpMsg->hwnd, charMsg, static_cast<BYTE>(chars[i]), lpMsg->lParam);
  return TRUE;
}

// ---- Focus and activation -------------------------------------------------------------------

HWND SetFocus(HWND hWnd) {
  ThreadQueue* me = CurrentQueue();
  if (hWnd) {
    HWND top;
    {
      UserLock lk(S().lock);
      Wnd* w = LookupOrFail(hWnd);
      if (!w) return nullptr;
      // Only windows of the calling thread can be given the focus.
      if (w->queue.get() != me) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
      }
      if (S().focus == hWnd) return hWnd;
      for (Wnd* x = w; x && !x->isDesktop; x = x->parent)
        if (x->style & WS_MINIMIZE) return nullptr;  // a window inside a minimised one takes no focus
      top = TopOf(w)->hwnd;
    }
    HWND active;
    {
      UserLock lk(S().lock);
      active = S().active;
    }
    // The window's top-level parent has to be active first. That step may itself set the focus, or
    // destroy the window, so both are examined again afterwards.
    if (top != active) {
      SetActiveInternal(top, false, false);
      if (!IsWindow(hWnd)) return nullptr;
    }
  }
  HWND old;
  {
    UserLock lk(S().lock);
    // Read again because the activation may have moved the focus. If a handler already put it on
    // hWnd, there is nothing left to send.
    old = S().focus;
    if (!Lookup(old)) old = nullptr;
    if (old == hWnd) return old;
    // Stored before WM_KILLFOCUS, so the handler sees the new focus; if it moves the focus
    // elsewhere, the check below leaves out the outdated WM_SETFOCUS.
    S().focus = hWnd;
  }
  if (old) SendMessageA(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hWnd), 0);
  {
    UserLock lk(S().lock);
    if (S().focus != hWnd) return old;  // changed while WM_KILLFOCUS was handled
  }
  if (hWnd) SendMessageA(hWnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  return old;
}

HWND GetFocus() {
  ThreadQueue* me = CurrentQueueIfAny();
  UserLock lk(S().lock);
  Wnd* f = Lookup(S().focus);
  // A focus window of another thread is reported as none.
  return f && f->queue.get() == me ? f->hwnd : nullptr;
}

HWND SetActiveWindow(HWND hWnd) {
  if (hWnd) {
    UserLock lk(S().lock);
    Wnd* w = LookupOrFail(hWnd);
    if (!w) return nullptr;
    if (w->queue.get() != CurrentQueueIfAny()) {
      SetLastError(ERROR_ACCESS_DENIED);
      return nullptr;
    }
  }
  return SetActiveInternal(hWnd, false, false);
}

HWND GetActiveWindow() {
  ThreadQueue* me = CurrentQueueIfAny();
  UserLock lk(S().lock);
  Wnd* a = Lookup(S().active);
  return a && a->queue.get() == me ? a->hwnd : nullptr;
}

BOOL SetForegroundWindow(HWND hWnd) {
  if (!IsWindow(hWnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  bool sameThread;
  {
    UserLock lk(S().lock);
    Wnd* w = Lookup(hWnd);
    sameThread = w->queue.get() == CurrentQueueIfAny();
  }
  if (sameThread) {
    SetActiveInternal(hWnd, false, false);
  } else {
    // Another thread's window is activated on its own thread.
    PostMessageA(hWnd, WM_NULL, 0, 0);
    SendMessageA(hWnd, WM_SYSCOMMAND, SC_RESTORE, 0);
  }
  return TRUE;
}

HWND GetForegroundWindow() {
  UserLock lk(S().lock);
  // Unlike GetActiveWindow, this answers for any thread.
  return Lookup(S().active) ? S().active : nullptr;
}

// ---- Mouse ----------------------------------------------------------------------------------

HWND SetCapture(HWND hWnd) {
  HWND old, top;
  {
    UserLock lk(S().lock);
    Wnd* w = LookupOrFail(hWnd);
    if (!w) return nullptr;
    if (w->queue.get() != CurrentQueueIfAny()) {
      SetLastError(ERROR_ACCESS_DENIED);
      return nullptr;
    }
    old = S().capture;
    if (!Lookup(old)) old = nullptr;
    // The new holder is in place before the old one hears WM_CAPTURECHANGED.
    S().capture = hWnd;
    Wnd* t = TopOf(w);
    // The back end knows only windows that are on the desktop themselves, so it is given the
    // top-level window and not the child.
    top = t->onDesktop ? t->hwnd : nullptr;
  }
  if (old && old != hWnd) SendMessageA(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hWnd));
  if (top) Backend()->SetCapture(top);
  return old;
}

BOOL ReleaseCapture() {
  HWND old;
  {
    UserLock lk(S().lock);
    old = S().capture;
    // Cleared before the message, so a handler of WM_CAPTURECHANGED that calls ReleaseCapture
    // again finds nothing and does not recurse.
    S().capture = nullptr;
    if (!Lookup(old)) old = nullptr;
  }
  if (old) {
    SendMessageA(old, WM_CAPTURECHANGED, 0, 0);
    Backend()->SetCapture(nullptr);
  }
  return TRUE;
}

HWND GetCapture() {
  ThreadQueue* me = CurrentQueueIfAny();
  UserLock lk(S().lock);
  Wnd* c = Lookup(S().capture);
  return c && c->queue.get() == me ? c->hwnd : nullptr;
}

BOOL TrackMouseEvent(LPTRACKMOUSEEVENT tme) {
  if (!tme || tme->cbSize != sizeof(TRACKMOUSEEVENT)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  ThreadQueue* q = CurrentQueue();
  bool leaveNow = false, nonClient = (tme->dwFlags & TME_NONCLIENT) != 0;
  HWND hwnd = tme->hwndTrack;
  bool startHover = false, stopHover = false;
  DWORD hoverTime = 0;
  {
    UserLock lk(S().lock);
    UserState& s = S();
    TrackState& t = s.track;
    // A query only fills in the structure. If both kinds of request are pending, the window of the
    // hover request is the one reported.
    if (tme->dwFlags & TME_QUERY) {
      tme->dwFlags = 0;
      tme->hwndTrack = nullptr;
      if (Lookup(t.leaveHwnd)) {
        tme->dwFlags |= TME_LEAVE | (t.leaveNonClient ? TME_NONCLIENT : 0);
        tme->hwndTrack = t.leaveHwnd;
      }
      if (Lookup(t.hoverHwnd)) {
        tme->dwFlags |= TME_HOVER | (t.hoverNonClient ? TME_NONCLIENT : 0);
        tme->hwndTrack = t.hoverHwnd;
        tme->dwHoverTime = t.hoverTime;
      }
      return TRUE;
    }
    Wnd* w = LookupOrFail(hwnd);
    if (!w) return FALSE;
    if (tme->dwFlags & TME_CANCEL) {
      if ((tme->dwFlags & TME_LEAVE) && t.leaveHwnd == hwnd) t.leaveHwnd = nullptr;
      if ((tme->dwFlags & TME_HOVER) && t.hoverHwnd == hwnd) {
        t.hoverHwnd = nullptr;
        stopHover = true;
      }
    } else {
      // Tracking can begin only where the pointer is now: over this window and in the part, client
      // or frame, that was asked for.
      bool here = s.lastMouseHwnd == hwnd && s.pointerInside &&
                  (nonClient ? s.lastMouseHit != HTCLIENT : s.lastMouseHit == HTCLIENT);
      if (tme->dwFlags & TME_LEAVE) {
        if (here) {
          t.leaveHwnd = hwnd;
          t.leaveNonClient = nonClient;
        } else {
          leaveNow = true;  // not there to begin with: told at once, as Win32
        }
      }
      // A hover request made while the pointer is elsewhere is ignored without an error, whereas a
      // leave request is answered at once.
      if ((tme->dwFlags & TME_HOVER) && here) {
        t.hoverHwnd = hwnd;
        t.hoverNonClient = nonClient;
        UINT def = 400;
        if (tme->dwHoverTime == HOVER_DEFAULT || tme->dwHoverTime == 0) SystemParametersInfoA(SPI_GETMOUSEHOVERTIME, 0, &def, 0);
        t.hoverTime = (tme->dwHoverTime == HOVER_DEFAULT || tme->dwHoverTime == 0) ? def : tme->dwHoverTime;
        t.hoverRect = HoverRectAt(s.cursorPos);
        hoverTime = t.hoverTime;
        startHover = true;
      }
    }
  }
  // Timers and the posted message are handled after the lock is released, from what was noted
  // above.
  if (stopHover) KillTimerInternal(q, hwnd, kHoverTimer, true);
  if (startHover) SetTimerInternal(q, hwnd, kHoverTimer, hoverTime, nullptr, true);
  if (leaveNow) PostLeave(hwnd, nonClient);
  return TRUE;
}

BOOL SwapMouseButton(BOOL fSwap) {
  UserLock lk(S().lock);
  const bool was = S().swapButtons;
  S().swapButtons = fSwap != FALSE;
  return was ? TRUE : FALSE;
}

void mouse_event(DWORD dwFlags, DWORD dx, DWORD dy, DWORD dwData, ULONG_PTR) {
  if (dwFlags & MOUSEEVENTF_MOVE) {
    POINT at{0, 0};
    GetCursorPos(&at);
    if (dwFlags & MOUSEEVENTF_ABSOLUTE) {
      // Normalised over the primary monitor.
      const int w = std::max(GetSystemMetrics(SM_CXSCREEN), 1), h = std::max(GetSystemMetrics(SM_CYSCREEN), 1);
      // Absolute positions run from 0 to 65535 across the screen: 32768 on a width of 1920 gives
      // 32768 * 1920 / 65536 = 960.
      at.x = static_cast<LONG>((static_cast<long long>(dx & 0xFFFF) * w) / 65536);
      at.y = static_cast<LONG>((static_cast<long long>(dy & 0xFFFF) * h) / 65536);
    } else {
      // Relative distances are signed values in an unsigned parameter; 0xFFFFFFFF moves by -1.
      at.x += static_cast<LONG>(static_cast<int32_t>(dx));
      at.y += static_cast<LONG>(static_cast<int32_t>(dy));
    }
    // The move comes before the buttons, so that a combined move and click lands on the new
    // position.
    SetCursorPos(at.x, at.y);
  }
  UINT mods = 0;
  {
    UserLock lk(S().lock);
    if (S().asyncKeys[VK_SHIFT] & 0x80) mods |= MK_SHIFT;
    if (S().asyncKeys[VK_CONTROL] & 0x80) mods |= MK_CONTROL;
  }
  POINT pt{0, 0};
  // Read again because SetCursorPos may have held the pointer inside the clip rectangle.
  GetCursorPos(&pt);
  static const struct {
    DWORD flag;
    UINT action;
  } kButtons[] = {{MOUSEEVENTF_LEFTDOWN, USER_MOUSE_LDOWN},    {MOUSEEVENTF_LEFTUP, USER_MOUSE_LUP},
                  {MOUSEEVENTF_RIGHTDOWN, USER_MOUSE_RDOWN},  {MOUSEEVENTF_RIGHTUP, USER_MOUSE_RUP},
                  {MOUSEEVENTF_MIDDLEDOWN, USER_MOUSE_MDOWN}, {MOUSEEVENTF_MIDDLEUP, USER_MOUSE_MUP}};
  for (const auto& b : kButtons)
    if (dwFlags & b.flag) UserInjectMouse(pt.x, pt.y, b.action, mods);
  const int delta = static_cast<int>(static_cast<int32_t>(dwData));
  if (dwFlags & MOUSEEVENTF_WHEEL) UserInjectMouse(pt.x, pt.y, USER_MOUSE_WHEEL, mods, delta);
  if (dwFlags & MOUSEEVENTF_HWHEEL) UserInjectMouse(pt.x, pt.y, USER_MOUSE_HWHEEL, mods, delta);
}

UINT GetDoubleClickTime() {
  UserLock lk(S().lock);
  return S().doubleClickTime;
}

BOOL SetDoubleClickTime(UINT t) {
  UserLock lk(S().lock);
  // Zero restores the default of 500 milliseconds.
  S().doubleClickTime = t ? t : 500;
  return TRUE;
}

BOOL DragDetect(HWND hwnd, POINT pt) {
  if (!IsWindow(hwnd)) return FALSE;
  POINT screen = pt;
  ClientToScreen(hwnd, &screen);
  int cx = GetSystemMetrics(SM_CXDRAG), cy = GetSystemMetrics(SM_CYDRAG);
  // The pointer must get further away than the metric: with 4 and a press at x = 100, positions 96
  // to 104 are still no drag.
  RECT r = {screen.x - cx, screen.y - cy, screen.x + cx + 1, screen.y + cy + 1};
  // The capture keeps moves coming to this thread once the pointer has left the window.
  SetCapture(hwnd);
  BOOL dragged = FALSE;
  for (;;) {
    MSG msg;
    if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      WaitMessage();
      continue;
    }
    if (msg.message == WM_QUIT) {
      // The quit message was removed from the queue, so it is posted again for the program's main
      // loop to find.
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (msg.message == WM_LBUTTONUP || msg.message == WM_RBUTTONUP) break;
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) break;
    if (msg.message == WM_MOUSEMOVE) {
      if (!PtIn(r, msg.pt.x, msg.pt.y)) {
        dragged = TRUE;
        break;
      }
      continue;
    }
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
    // A dispatched message may have destroyed the window or taken its capture away; either ends
    // the wait without a drag.
    if (!IsWindow(hwnd) || GetCapture() != hwnd) break;
  }
  if (GetCapture() == hwnd) ReleaseCapture();
  return dragged;
}

// ---- Cursors --------------------------------------------------------------------------------

HCURSOR LoadCursorA(HINSTANCE hInstance, LPCSTR lpCursorName) {
  if (!lpCursorName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (IS_INTRESOURCE(lpCursorName)) {
    int id = static_cast<int>(reinterpret_cast<uintptr_t>(lpCursorName));
    if (HCURSOR c = StandardCursor(id)) {
      if (!hInstance) return c;
      // A module's own cursor under a standard number takes precedence; the built-in one is the
      // fallback.
      HANDLE own = LoadImageA(hInstance, lpCursorName, IMAGE_CURSOR, 0, 0, LR_DEFAULTSIZE | LR_SHARED);
      return own ? static_cast<HCURSOR>(own) : c;
    }
  }
  return static_cast<HCURSOR>(LoadImageA(hInstance, lpCursorName, IMAGE_CURSOR, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
}

HICON LoadIconA(HINSTANCE hInstance, LPCSTR lpIconName) {
  if (!lpIconName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return static_cast<HICON>(LoadImageA(hInstance, lpIconName, IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
}

int UserStandardCursorId(HCURSOR hCursor) {
  auto* c = GdiLookup<StdCursor>(hCursor, GDI_KIND_STDCURSOR);
  // Returns 0 for cursors that are not built in, including null; TellCursor passes this number to
  // the back end.
  return c ? c->id : 0;
}

HCURSOR SetCursor(HCURSOR hCursor) {
  HCURSOR old;
  {
    UserLock lk(S().lock);
    old = S().cursor;
    // Setting the same cursor again, as happens on every mouse move, does not reach the back end.
    if (old == hCursor) return old;
    S().cursor = hCursor;
  }
  TellCursor(hCursor);
  return old;
}

HCURSOR GetCursor() {
  UserLock lk(S().lock);
  return S().cursor;
}

BOOL GetCursorPos(LPPOINT lpPoint) {
  if (!lpPoint) return FALSE;
  UserLock lk(S().lock);
  *lpPoint = S().cursorPos;
  return TRUE;
}

BOOL SetCursorPos(int X, int Y) {
  UINT mods = 0;
  {
    UserLock lk(S().lock);
    UserState& s = S();
    if (s.hasCursorClip) {
      // The right and bottom edges are exclusive: a clip rectangle from 0 to 800 keeps X between 0
      // and 799.
      X = std::min<int>(std::max<int>(X, s.cursorClip.left), s.cursorClip.right - 1);
      Y = std::min<int>(std::max<int>(Y, s.cursorClip.top), s.cursorClip.bottom - 1);
    }
    if (s.asyncKeys[VK_SHIFT] & 0x80) mods |= MK_SHIFT;
    if (s.asyncKeys[VK_CONTROL] & 0x80) mods |= MK_CONTROL;
  }
  Backend()->SetCursorPos(X, Y);
  // The pointer moved: windows hear of it as they would of a real move.
  UserInjectMouse(X, Y, USER_MOUSE_MOVE, mods);
  return TRUE;
}

int ShowCursor(BOOL bShow) {
  int count;
  bool changed;
  HCURSOR c;
  {
    UserLock lk(S().lock);
    UserState& s = S();
    int before = s.cursorShowCount;
    s.cursorShowCount += bShow ? 1 : -1;
    count = s.cursorShowCount;
    // The back end is told only when the count crosses between 0 and -1. Going from -1 to -2
    // changes nothing on the screen.
    changed = (before < 0) != (count < 0);
    c = s.cursor;
  }
  if (changed) TellCursor(c);
  return count;
}

BOOL ClipCursor(const RECT* lpRect) {
  UserLock lk(S().lock);
  UserState& s = S();
  // NULL lifts the restriction. The pointer is not moved here; the rectangle takes effect in later
  // moves such as those of SetCursorPos.
  s.hasCursorClip = lpRect != nullptr;
  if (lpRect) s.cursorClip = *lpRect;
  return TRUE;
}

BOOL GetClipCursor(LPRECT lpRect) {
  if (!lpRect) return FALSE;
  UserLock lk(S().lock);
  *lpRect = S().hasCursorClip ? S().cursorClip : VirtualScreenRect();
  return TRUE;
}

// Considers windows of all threads, and sends WM_NCHITTEST to the candidates, so it must not be
// called with the lock held.
HWND WindowFromPoint(POINT Point) { return HitTestScreen(Point, nullptr).hwnd; }
