// The display back end: the built-in null back end, installation, and the entry points through
// which the desktop's events are queued to the thread that owns the window concerned.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>

#include "platform/user/userinternal.h"
#include "platform/user/userstate.h"
#include "platform/win32/kernel.h"

namespace user {
namespace {

// No display: windows get surfaces that nobody shows; one 1920x1080 monitor; the clipboard text
// stays in the process.
class NullBackend : public UserBackend {
 public:
  const char* Name() const override { return "null"; }
  bool CreateTopLevel(const UserTopLevelInfo&, GdiSurface*) override { return true; }
  void DestroyTopLevel(HWND) override {}
  void ShowTopLevel(HWND, bool, bool) override {}
  void MoveTopLevel(HWND, const RECT&) override {}
  void SetTopLevelTitle(HWND, const char*) override {}
  void RestackTopLevel(HWND, HWND) override {}
  void Present(HWND, GdiSurface*, const RECT&) override {}
  void SetCursor(HCURSOR, int) override {}
  void SetCapture(HWND) override {}
  bool SetClipboardText(const std::string& text) override {
    std::lock_guard<std::mutex> lk(m_);
    text_ = text;
    has_ = true;
    return true;
  }
  bool GetClipboardText(std::string* text) override {
    std::lock_guard<std::mutex> lk(m_);
    // has_ tells "nothing was ever set" from "an empty text was set"; in the first case *text is
    // left as it was.
    if (!has_) return false;
    *text = text_;
    return true;
  }
  std::vector<UserMonitor> GetMonitors() override {
    // The work area equals the monitor area, since there are no panels to leave out.
    UserMonitor m = {{0, 0, 1920, 1080}, {0, 0, 1920, 1080}, true, "\\\\.\\DISPLAY1"};
    return {m};
  }
  void Beep(UINT) override {}

 private:
  std::mutex m_;
  std::string text_;
  bool has_ = false;
};

NullBackend& Null() {
  static auto* b = new NullBackend;
  return *b;
}

std::atomic<UserBackend*> g_backend{nullptr};
std::mutex g_monitorLock;
// Cached answer of the back end's GetMonitors, guarded by g_monitorLock. Null means it has to be
// asked again.
std::vector<UserMonitor>* g_monitors = nullptr;

// Looks the window up under the user lock but posts after releasing it. The shared_ptr copy keeps
// the queue alive in between, even if the window goes away. An event for an unknown window is
// dropped.
void PostToWindowQueue(HWND hwnd, RawEvent ev) {
  std::shared_ptr<ThreadQueue> q;
  {
    UserLock lk(S().lock);
    Wnd* w = Lookup(hwnd);
    if (!w) return;
    q = w->queue;
  }
  PostRaw(q.get(), std::move(ev));
}

// Bit 0x80 means the key is down now, bit 0x01 that it was pressed. A release clears the first
// alone, so 0x81 becomes 0x01 and a short press can still be noticed afterwards.
void SetAsync(BYTE* keys, int vk, bool down) {
  if (vk <= 0 || vk > 255) return;
  if (down) keys[vk] |= 0x81;  // down, and pressed since the last GetAsyncKeyState
  else keys[vk] &= static_cast<BYTE>(~0x80);
}

}  // namespace

UserBackend* Backend() {
  UserBackend* b = g_backend.load();
  return b ? b : &Null();
}

// Returns a copy, because SetUserBackend may delete the cached list at any moment once the lock is
// released.
std::vector<UserMonitor> MonitorList() {
  {
    std::lock_guard<std::mutex> lk(g_monitorLock);
    if (g_monitors) return *g_monitors;
  }
  // The back end is asked without g_monitorLock held, as the mutex is not recursive and a back end
  // that called back into this function would block. An empty answer is replaced by the null back
  // end's single monitor, so the list has at least one entry.
  std::vector<UserMonitor> ms = Backend()->GetMonitors();
  if (ms.empty()) ms = Null().GetMonitors();
  std::lock_guard<std::mutex> lk(g_monitorLock);
  // Two threads may both have asked; the first to get here stores its list and the other returns
  // that one, dropping its own.
  if (!g_monitors) g_monitors = new std::vector<UserMonitor>(ms);
  return *g_monitors;
}

}  // namespace user

using namespace user;

void SetUserBackend(UserBackend* backend) {
  // The new back end is stored before the cache is dropped. The other way round, a thread in
  // between could fill the cache again from the old one.
  g_backend.store(backend);
  {
    std::lock_guard<std::mutex> lk(g_monitorLock);
    delete g_monitors;
    g_monitors = nullptr;
  }
  // Called with g_monitorLock released, so that a MonitorList call made on the way can take it.
  RefreshMonitors();
}

UserBackend* GetUserBackend() { return Backend(); }

void UserInjectMouse(int screenX, int screenY, UINT action, UINT keyState, int wheelDelta, DWORD time) {
  UserInjectMouseOver(nullptr, screenX, screenY, action, keyState, wheelDelta, time);
}

void UserInjectMouseOver(HWND hwndTop, int screenX, int screenY, UINT action, UINT keyState, int wheelDelta,
                         DWORD time) {
  RawEvent ev;
  ev.kind = RAW_MOUSE;
  ev.top = hwndTop;
  ev.action = action;
  ev.wheel = wheelDelta;
  ev.time = time ? time : GetTickCount();
  std::shared_ptr<ThreadQueue> q;
  {
    UserLock lk(S().lock);
    UserState& s = S();
    // Buttons arrive as the physical ones; swapped, the left one means the right and back.
    if (s.swapButtons) {
      // Both the local action and ev.action are changed, so the key table, the MK_ bits and the
      // event all speak of the swapped button.
      switch (action) {
        case USER_MOUSE_LDOWN: action = USER_MOUSE_RDOWN; break;
        case USER_MOUSE_LUP: action = USER_MOUSE_RUP; break;
        case USER_MOUSE_RDOWN: action = USER_MOUSE_LDOWN; break;
        case USER_MOUSE_RUP: action = USER_MOUSE_LUP; break;
        default: break;
      }
      ev.action = action;
    }
    if (s.hasCursorClip && action != USER_MOUSE_LEAVE) {
      // right and bottom are exclusive, hence the - 1: with a clip from 100 to 200, x = 250
      // becomes 199 and x = 50 becomes 100. A leave event keeps its raw position and does not move
      // cursorPos.
      screenX = std::min<int>(std::max<int>(screenX, s.cursorClip.left), s.cursorClip.right - 1);
      screenY = std::min<int>(std::max<int>(screenY, s.cursorClip.top), s.cursorClip.bottom - 1);
    }
    ev.x = screenX;
    ev.y = screenY;
    if (action != USER_MOUSE_LEAVE) s.cursorPos = POINT{screenX, screenY};
    s.pointerInside = action != USER_MOUSE_LEAVE;
    // The table is updated before the MK_ bits are built from it, so a left press already carries
    // MK_LBUTTON and its release no longer does.
    switch (action) {
      case USER_MOUSE_LDOWN: SetAsync(s.asyncKeys, VK_LBUTTON, true); break;
      case USER_MOUSE_LUP: SetAsync(s.asyncKeys, VK_LBUTTON, false); break;
      case USER_MOUSE_RDOWN: SetAsync(s.asyncKeys, VK_RBUTTON, true); break;
      case USER_MOUSE_RUP: SetAsync(s.asyncKeys, VK_RBUTTON, false); break;
      case USER_MOUSE_MDOWN: SetAsync(s.asyncKeys, VK_MBUTTON, true); break;
      case USER_MOUSE_MUP: SetAsync(s.asyncKeys, VK_MBUTTON, false); break;
      case USER_MOUSE_X1DOWN: SetAsync(s.asyncKeys, VK_XBUTTON1, true); break;
      case USER_MOUSE_X1UP: SetAsync(s.asyncKeys, VK_XBUTTON1, false); break;
      case USER_MOUSE_X2DOWN: SetAsync(s.asyncKeys, VK_XBUTTON2, true); break;
      case USER_MOUSE_X2UP: SetAsync(s.asyncKeys, VK_XBUTTON2, false); break;
    }
    // Of the caller's bits only Shift and Control are taken, and the key table can add to them.
    // Button bits come from the table alone.
    UINT mk = keyState & (MK_SHIFT | MK_CONTROL);
    if (s.asyncKeys[VK_SHIFT] & 0x80) mk |= MK_SHIFT;
    if (s.asyncKeys[VK_CONTROL] & 0x80) mk |= MK_CONTROL;
    if (s.asyncKeys[VK_LBUTTON] & 0x80) mk |= MK_LBUTTON;
    if (s.asyncKeys[VK_RBUTTON] & 0x80) mk |= MK_RBUTTON;
    if (s.asyncKeys[VK_MBUTTON] & 0x80) mk |= MK_MBUTTON;
    if (s.asyncKeys[VK_XBUTTON1] & 0x80) mk |= MK_XBUTTON1;
    if (s.asyncKeys[VK_XBUTTON2] & 0x80) mk |= MK_XBUTTON2;
    ev.keyState = mk;
    // The target is chosen under the same lock that changed the pointer state; the event itself is
    // posted after the lock is gone.
    q = MouseTargetQueue(screenX, screenY, hwndTop);
  }
  if (q) PostRaw(q.get(), std::move(ev));
}

void UserInjectKey(UINT vk, BOOL down, const char* chars, int charCount, DWORD time, UINT scanCode, BOOL extended) {
  if (vk == 0 || vk > 255) return;
  RawEvent ev;
  ev.kind = RAW_KEY;
  ev.vk = vk;
  ev.down = down != FALSE;
  ev.time = time ? time : GetTickCount();
  ev.scan = scanCode ? scanCode : MapVirtualKeyA(vk, MAPVK_VK_TO_VSC);
  ev.extended = extended != FALSE;
  if (chars && charCount > 0) ev.chars.assign(chars, static_cast<size_t>(charCount));
  std::shared_ptr<ThreadQueue> q;
  {
    UserLock lk(S().lock);
    BYTE* keys = S().asyncKeys;
    // Has to be read before SetAsync overwrites it: a key that was already down makes this press a
    // repeat.
    bool prev = (keys[vk] & 0x80) != 0;
    SetAsync(keys, static_cast<int>(vk), ev.down);
    // A left or right modifier also updates its generic key, because the Alt and Control tests
    // below, and the Shift and Control tests for the mouse, look at the generic entry.
    int generic = (vk == VK_LSHIFT || vk == VK_RSHIFT)       ? VK_SHIFT
                  : (vk == VK_LCONTROL || vk == VK_RCONTROL) ? VK_CONTROL
                  : (vk == VK_LMENU || vk == VK_RMENU)       ? VK_MENU
                                                             : 0;
    if (generic) SetAsync(keys, generic, ev.down);
    bool alt = (keys[VK_MENU] & 0x80) != 0, ctrl = (keys[VK_CONTROL] & 0x80) != 0;
    // Bit 1 is Alt, 2 is Control, 4 is "was down before". A second press of A without a release,
    // with Control held, gives 2 + 4 = 6. Alt and Control are read after the update, so pressing
    // Alt itself already carries bit 1.
    ev.keyState = (alt ? 1u : 0u) | (ctrl ? 2u : 0u) | (prev ? 4u : 0u);
    q = KeyTargetQueue();
  }
  if (q) PostRaw(q.get(), std::move(ev));
}

void UserInjectChar(const char* chars, int charCount) {
  if (!chars || charCount <= 0) return;
  RawEvent ev;
  ev.kind = RAW_CHAR;
  ev.chars.assign(chars, static_cast<size_t>(charCount));
  std::shared_ptr<ThreadQueue> q;
  {
    UserLock lk(S().lock);
    q = KeyTargetQueue();
  }
  if (q) PostRaw(q.get(), std::move(ev));
}

void UserBackendExpose(HWND topLevel, const RECT* rect) {
  RawEvent ev;
  ev.kind = RAW_EXPOSE;
  ev.hwnd = topLevel;
  // hasRect separates a given rectangle from "all of the window"; ev.rect has no meaning without
  // it.
  if (rect) {
    ev.rect = *rect;
    ev.hasRect = true;
  }
  PostToWindowQueue(topLevel, std::move(ev));
}

void UserBackendConfigure(HWND topLevel, const RECT& screenRect) {
  RawEvent ev;
  ev.kind = RAW_CONFIGURE;
  ev.hwnd = topLevel;
  ev.rect = screenRect;
  PostToWindowQueue(topLevel, std::move(ev));
}

void UserBackendFocus(HWND topLevel, BOOL focusIn) {
  {
    // While the focus is outside the program the display sends it no key releases: a key held
    // as the focus moves (a hot key that hides its window) would otherwise stay down for good and
    // its next press would be taken for a repeat. The display keeps the modifiers in step itself.
    UserLock lk(S().lock);
    BYTE* keys = S().asyncKeys;
    // Starting at VK_BACK (8) leaves out the mouse buttons, codes 1 to 6, which have their own
    // release events. Only the down bit is cleared, so the pressed bit of each key survives.
    for (int vk = VK_BACK; vk <= 0xFE; ++vk) {
      const bool modifier = vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU || (vk >= VK_LSHIFT && vk <= VK_RMENU);
      if (!modifier) keys[vk] &= static_cast<BYTE>(~0x80);
    }
  }
  RawEvent ev;
  ev.kind = RAW_FOCUS;
  ev.hwnd = topLevel;
  ev.down = focusIn != FALSE;
  PostToWindowQueue(topLevel, std::move(ev));
}

void UserBackendClose(HWND topLevel) {
  RawEvent ev;
  ev.kind = RAW_CLOSE;
  ev.hwnd = topLevel;
  PostToWindowQueue(topLevel, std::move(ev));
}

void UserBackendIconic(HWND topLevel, BOOL iconic) {
  RawEvent ev;
  ev.kind = RAW_ICONIC;
  ev.hwnd = topLevel;
  // down is reused as the flag of the event: iconified here, focus gained in UserBackendFocus.
  ev.down = iconic != FALSE;
  PostToWindowQueue(topLevel, std::move(ev));
}

void UserBackendClipboardLost() { ClipboardLost(); }
