// The window system's shared state: the window table, classes, per-thread queues and the
// desktop-wide input state. Private to platform/user.
//
// Locking: one mutex (UserLock) guards the window table, every Wnd and WndClass field, and the
// global input state. Each queue has its own mutex for what other threads put in it (posted
// messages, sent messages, raw input); a queue's mutex may be taken while holding UserLock, never
// the other way round. Window procedures and the back end are never called with either held, so
// a Wnd* is only good until the lock is released: code that calls out keeps the HWND and looks
// the window up again afterwards.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/gdi/region.h"
#include "platform/gdi/surface.h"
#include "platform/user/user.h"


namespace user {

struct ThreadQueue;

struct WndClass {
  std::string name;  // as registered
  std::string key;   // lower-case, for look-up
  ATOM atom = 0;
  UINT style = 0;
  WNDPROC proc = nullptr;
  int cbClsExtra = 0;
  int cbWndExtra = 0;
  HINSTANCE hInstance = nullptr;
  HICON hIcon = nullptr;
  HICON hIconSm = nullptr;
  HCURSOR hCursor = nullptr;
  HBRUSH hbrBackground = nullptr;
  LPCSTR menuName = nullptr;  // an integer resource or a pointer into menuNameText
  std::string menuNameText;
  bool system = false;
  int windows = 0;  // live windows of the class: UnregisterClass fails while any exist
  std::vector<unsigned char> extra;
};

struct ScrollBarState {
  int min = 0;
  int max = 100;
  UINT page = 0;
  int pos = 0;
  int trackPos = 0;
  UINT disabled = 0;  // ESB_DISABLE_LTUP / ESB_DISABLE_RTDN bits
  bool tracking = false;
};

struct Prop {
  std::string key;  // lower-case name, or "#<atom>" for an integer atom
  HANDLE data;
};

struct Wnd {
  HWND hwnd = nullptr;
  std::shared_ptr<ThreadQueue> queue;
  WndClass* cls = nullptr;
  WNDPROC proc = nullptr;
  DWORD style = 0;
  DWORD exStyle = 0;
  UINT_PTR id = 0;  // a child's control id; a top-level's menu
  HINSTANCE hInstance = nullptr;
  LONG_PTR userData = 0;

  // The tree. Children are kept top of the z-order first.
  Wnd* parent = nullptr;  // the desktop (or the message root) for top-level windows
  Wnd* owner = nullptr;   // top-level windows only
  Wnd* firstChild = nullptr;
  Wnd* lastChild = nullptr;
  Wnd* next = nullptr;  // below in z-order
  Wnd* prev = nullptr;  // above

  // Both in the parent's client coordinates (screen coordinates for top-level windows).
  RECT rcWindow = {0, 0, 0, 0};
  RECT rcClient = {0, 0, 0, 0};

  std::string text;
  std::vector<unsigned char> extra;
  std::vector<Prop> props;
  HICON iconBig = nullptr;
  HICON iconSmall = nullptr;

  // Painting. The update region is in client coordinates; the frame has one flag.
  GdiRegion update;
  bool erasePending = false;
  bool ncDirty = false;
  bool internalPaint = false;
  bool countedPaint = false;  // counted in queue->paintCount
  bool ncActive = false;      // the caption is drawn active

  // Life.
  bool created = false;     // WM_NCCREATE accepted
  bool destroying = false;  // DestroyWindow under way
  bool needSizeMove = true; // WM_SIZE / WM_MOVE not yet sent by a position change

  // Minimise / maximise.
  RECT normalRect = {0, 0, 0, 0};
  bool restoreToMaximized = false;
  bool iconOnDesktop = false;  // minimised as the desktop's icon (else a caption of ours)
  bool hiddenWithOwner = false;  // hidden because its owner was minimised; shown when it comes back

  ScrollBarState sb[2];  // SB_HORZ, SB_VERT

  // The window region (SetWindowRgn), in window coordinates; none: the whole rectangle.
  std::unique_ptr<GdiRegion> shape;

  BYTE alpha = 255;
  COLORREF colorKey = 0;
  DWORD layeredFlags = 0;

  // Top-level windows: the surface every window of the tree paints into.
  std::unique_ptr<GdiSurface> surface;
  std::vector<RECT> dirty;    // painted but not yet presented (window coordinates)
  bool onDesktop = false;     // the back end has a window for it
  std::vector<HDC> dcCache;   // released window DCs kept for reuse
  Wnd* lastActivePopup = nullptr;

  bool isDesktop = false;
  bool isMessageRoot = false;

  bool IsChild() const { return (style & WS_CHILD) != 0; }
  bool IsTopLevel() const { return parent && (parent->isDesktop || parent->isMessageRoot); }
};

// ---- Queues ---------------------------------------------------------------------------------

struct SentMessage {
  HWND hwnd = nullptr;
  UINT msg = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  LRESULT result = 0;
  bool done = false;       // replied (under the sender's queue mutex)
  bool notify = false;     // SendNotifyMessage: nobody waits
  std::shared_ptr<ThreadQueue> sender;
  // WM_COPYDATA travels as a copy, as between processes.
  COPYDATASTRUCT cds = {0, 0, nullptr};
  std::vector<unsigned char> data;
};

enum RawKind : int { RAW_MOUSE, RAW_KEY, RAW_CHAR, RAW_EXPOSE, RAW_CONFIGURE, RAW_FOCUS, RAW_CLOSE, RAW_ICONIC };

struct RawEvent {
  int kind = RAW_MOUSE;
  int x = 0, y = 0;
  UINT action = 0;
  UINT keyState = 0;
  int wheel = 0;
  DWORD time = 0;
  UINT vk = 0;
  bool down = false;
  bool extended = false;
  UINT scan = 0;
  std::string chars;
  HWND hwnd = nullptr;
  RECT rect = {0, 0, 0, 0};
  bool hasRect = false;
  HWND top = nullptr;  // mouse: the top-level window the display says the pointer is over
};

// An input message ready for the caller, with what its removal changes in the key state.
struct CookedInput {
  MSG msg;
  int keyVk = 0;       // key whose state the message carries (0: none)
  bool keyDown = false;
  char chars[8] = {0};
  int nchars = 0;
};

struct Timer {
  HWND hwnd = nullptr;
  UINT_PTR id = 0;
  UINT elapse = 0;
  uint64_t due = 0;  // UserTickCount() ms
  TIMERPROC proc = nullptr;
  bool system = false;  // WM_SYSTIMER
};

struct ThreadQueue {
  DWORD tid = 0;

  // Guarded by m: what other threads hand to this one.
  std::mutex m;
  std::condition_variable cv;
  bool waiting = false;
  uint64_t seq = 0;  // bumped on every arrival; a waiter sleeps until it changes
  std::deque<MSG> posted;
  std::deque<std::shared_ptr<SentMessage>> inbox;
  std::deque<RawEvent> raw;
  bool quit = false;
  int quitCode = 0;
  bool dead = false;
  DWORD qsAdded = 0;  // QS_ kinds since the last GetQueueStatus

  // Changed under UserLock by any thread, read by the owner without it.
  std::atomic<int> paintCount{0};
  std::atomic<bool> hasDirty{false};

  // Owner thread only.
  std::deque<CookedInput> input;
  std::vector<Timer> timers;
  DWORD lastTime = 0;
  POINT lastPt = {0, 0};
  BYTE keyState[256] = {0};
  CookedInput lastKey;  // the last key message retrieved, for TranslateMessage
  bool haveLastKey = false;
  SentMessage* currentSent = nullptr;  // the cross-thread message being handled
  bool replied = false;                // ReplyMessage was called for currentSent
  int modalDepth = 0;
};

// ---- Global state ---------------------------------------------------------------------------

struct Slot {
  Wnd* wnd = nullptr;
  uint16_t gen = 1;
};

struct TrackState {
  HWND leaveHwnd = nullptr;  // TME_LEAVE
  bool leaveNonClient = false;
  HWND hoverHwnd = nullptr;  // TME_HOVER
  bool hoverNonClient = false;
  DWORD hoverTime = 400;
  RECT hoverRect = {0, 0, 0, 0};  // screen
};

struct CaretState {
  HWND hwnd = nullptr;
  HBITMAP bitmap = nullptr;
  int width = 0, height = 0;
  POINT pos = {0, 0};
  int hideCount = 1;
  bool on = false;  // drawn now
  int paintHidden = 0;  // hidden by BeginPaint, shown again by EndPaint
  UINT blinkTime = 530;
};

struct ClickState {
  HWND hwnd = nullptr;
  UINT message = 0;  // the button-down message of the last click (client or non-client)
  DWORD time = 0;
  POINT pt = {0, 0};
};

struct UserState {
  std::mutex lock;
  std::vector<Slot> slots;
  std::vector<uint32_t> freeSlots;
  Wnd* desktop = nullptr;
  Wnd* messageRoot = nullptr;
  std::vector<std::unique_ptr<WndClass>> classes;
  std::unordered_map<DWORD, std::weak_ptr<ThreadQueue>> queues;

  HWND focus = nullptr;
  HWND active = nullptr;
  HWND capture = nullptr;
  bool appActive = false;
  POINT cursorPos = {0, 0};
  bool pointerInside = false;
  BYTE asyncKeys[256] = {0};  // bit 0x80 down, bit 0x01 pressed since last GetAsyncKeyState
  HCURSOR cursor = nullptr;
  int cursorShowCount = 0;
  TrackState track;
  CaretState caret;
  ClickState lastClick;
  UINT doubleClickTime = 500;
  HWND lastMouseHwnd = nullptr;  // where the last pointer message went
  LRESULT lastMouseHit = HTNOWHERE;
  bool hasCursorClip = false;
  RECT cursorClip = {0, 0, 0, 0};
  // The buttons' meanings swapped (SwapMouseButton): the physical left button is the right.
  bool swapButtons = false;
};

UserState& S();
using UserLock = std::lock_guard<std::mutex>;
using UserUniqueLock = std::unique_lock<std::mutex>;

// The window of a handle, or NULL (stale, foreign or desktop-only values). Lock held.
Wnd* Lookup(HWND hwnd);
// Lookup that also accepts the desktop's handle. Lock held.
Wnd* LookupAny(HWND hwnd);
// Lookup, or SetLastError(ERROR_INVALID_WINDOW_HANDLE) and NULL. Lock held.
Wnd* LookupOrFail(HWND hwnd);
HWND AllocHandle(Wnd* w);  // lock held
void FreeHandle(HWND hwnd);

// The calling thread's queue, created on first use.
ThreadQueue* CurrentQueue();
std::shared_ptr<ThreadQueue> CurrentQueueShared();
ThreadQueue* CurrentQueueIfAny();
std::shared_ptr<ThreadQueue> FindQueue(DWORD tid);  // lock held
// Starts, once a process, the watch that turns a setting of the wall clock into WM_TIMECHANGE.
void StartClockWatch();

// Milliseconds on the clock of GetTickCount (CLOCK_MONOTONIC).
uint64_t UserTickCount();

// ---- Geometry helpers (lock held) -----------------------------------------------------------

// The top-level window of w (w itself for a top-level).
Wnd* TopOf(Wnd* w);
// Screen position of w's client origin, and of its window origin.
POINT ClientOriginScreen(Wnd* w);
POINT WindowOriginScreen(Wnd* w);
// Position of w's client / window origin inside its top-level's surface.
POINT ClientOriginInTop(Wnd* w);
POINT WindowOriginInTop(Wnd* w);
// WS_VISIBLE on w and on every ancestor.
bool ReallyVisible(Wnd* w);
int ClientWidth(Wnd* w);
int ClientHeight(Wnd* w);
bool IsDescendant(Wnd* ancestor, Wnd* w);  // w is ancestor or below it

// ---- Tree helpers (lock held) ---------------------------------------------------------------

void LinkChild(Wnd* parent, Wnd* w, Wnd* after /* NULL: top, (Wnd*)1: bottom */);
void UnlinkChild(Wnd* w);

inline RECT MakeRect(int l, int t, int r, int b) { return RECT{l, t, r, b}; }
inline bool RectEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }
inline bool PtIn(const RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }
inline RECT Offset(RECT r, int dx, int dy) {
  r.left += dx;
  r.right += dx;
  r.top += dy;
  r.bottom += dy;
  return r;
}
inline RECT Intersect(const RECT& a, const RECT& b) {
  RECT r{a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top,
         a.right < b.right ? a.right : b.right, a.bottom < b.bottom ? a.bottom : b.bottom};
  if (RectEmpty(r)) r = RECT{0, 0, 0, 0};
  return r;
}
inline RECT Union(const RECT& a, const RECT& b) {
  if (RectEmpty(a)) return b;
  if (RectEmpty(b)) return a;
  return RECT{a.left < b.left ? a.left : b.left, a.top < b.top ? a.top : b.top,
              a.right > b.right ? a.right : b.right, a.bottom > b.bottom ? a.bottom : b.bottom};
}

// Case-insensitive key of an ASCII/code-page name (bytes >= 0x80 kept as they are).
std::string LowerKey(const char* s);

}  // namespace user
