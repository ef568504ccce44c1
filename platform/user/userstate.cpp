/*
 * Keeps the one process-wide window state and the small operations other window code builds on. A
 * handle resolves through the slot table: allocation stores the window in a slot, lookup checks
 * index and generation, and freeing bumps the generation so old copies stop matching. A thread's
 * queue is made on first use, owned by a thread-local holder and listed by thread id for other
 * threads. The geometry functions climb the parent links adding offsets, and the tree functions
 * keep sibling lists in z-order; both expect the caller to hold UserLock.
 */
#include "platform/user/userstate.h"

#include <time.h>

#include "platform/user/userinternal.h"
#include "platform/win32/codepage.h"
#include "platform/win32/kernel.h"

namespace user {

UserState& S() {
  // Never destroyed: windows may still be touched by static destructors of the program at exit,
  // and everything it holds stays reachable through this pointer.
  static UserState* state = [] {
    auto* s = new UserState;
    s->slots.resize(1);  // index 0 is never a window
    auto* desk = new Wnd;
    desk->isDesktop = true;
    desk->style = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    s->desktop = desk;
    // The state is passed in because AllocHandle would call S() again while its static is still
    // being initialised.
    desk->hwnd = AllocHandleUnlocked(s, desk);
    auto* msgRoot = new Wnd;
    msgRoot->isMessageRoot = true;
    msgRoot->style = WS_POPUP | WS_CLIPCHILDREN;
    s->messageRoot = msgRoot;
    msgRoot->hwnd = AllocHandleUnlocked(s, msgRoot);
    return s;
  }();
  return *state;
}

// The low 16 bits are the slot index and the next 16 its generation: slot 5 at generation 1 gives
// 0x10005. Freed slots are reused before the table grows, and a full table gives NULL.
HWND AllocHandleUnlocked(UserState* s, Wnd* w) {
  uint32_t index;
  if (!s->freeSlots.empty()) {
    index = s->freeSlots.back();
    s->freeSlots.pop_back();
  } else {
    if (s->slots.size() >= 0xFFFF) return nullptr;
    index = static_cast<uint32_t>(s->slots.size());
    s->slots.push_back(Slot{});
  }
  Slot& slot = s->slots[index];
  slot.wnd = w;
  return reinterpret_cast<HWND>(static_cast<uintptr_t>(index) | (static_cast<uintptr_t>(slot.gen) << 16));
}

HWND AllocHandle(Wnd* w) { return AllocHandleUnlocked(&S(), w); }

// Only the index is checked, so the handle must still be live: a second call would put the same
// slot on the free list twice.
void FreeHandle(HWND hwnd) {
  UserState& s = S();
  uintptr_t v = reinterpret_cast<uintptr_t>(hwnd);
  uint32_t index = v & 0xFFFF;
  if (index == 0 || index >= s.slots.size()) return;
  Slot& slot = s.slots[index];
  slot.wnd = nullptr;
  // A new generation makes every copy of the old handle invalid; 0 is skipped so that no handle
  // value falls below 0x10000 (where HWND_BROADCAST and the small constants live).
  slot.gen = static_cast<uint16_t>(slot.gen + 1);
  if (slot.gen == 0) slot.gen = 1;
  s.freeSlots.push_back(index);
}

Wnd* LookupAny(HWND hwnd) {
  uintptr_t v = reinterpret_cast<uintptr_t>(hwnd);
  // Wider values are refused here because the cast to gen below would drop their upper bits, and
  // the rest could match a live slot.
  if (v >> 32) return nullptr;
  uint32_t index = v & 0xFFFF;
  uint32_t gen = static_cast<uint32_t>(v >> 16);
  UserState& s = S();
  if (index == 0 || index >= s.slots.size()) return nullptr;
  const Slot& slot = s.slots[index];
  // After slot 5 is freed its generation is 2, so the old 0x10005 fails here even when the slot
  // holds a new window.
  if (slot.gen != gen || !slot.wnd) return nullptr;
  return slot.wnd;
}

Wnd* Lookup(HWND hwnd) {
  Wnd* w = LookupAny(hwnd);
  if (w && (w->isDesktop || w->isMessageRoot)) return nullptr;
  return w;
}

Wnd* LookupOrFail(HWND hwnd) {
  Wnd* w = Lookup(hwnd);
  if (!w) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return w;
}

// ---- Queues ---------------------------------------------------------------------------------

namespace {
thread_local ThreadQueue* t_queue = nullptr;
// Set once the thread's holder is destroyed: destructors of the thread's (or, on the main thread,
// the program's static) objects that run later must not reach the freed queue.
thread_local bool t_queueGone = false;
struct QueueHolder {
  std::shared_ptr<ThreadQueue> q;
  ~QueueHolder() {
    // Runs while t_queue is still set, so code reached from here that asks for the current queue
    // gets this one, not a new one.
    if (q) QueueThreadExit(q);
    t_queue = nullptr;
    t_queueGone = true;
  }
};
thread_local QueueHolder t_holder;
}  // namespace

ThreadQueue* CurrentQueue() {
  if (t_queue) return t_queue;
  StartClockWatch();
  auto q = std::make_shared<ThreadQueue>();
  q->tid = GetCurrentThreadId();
  {
    UserLock lk(S().lock);
    S().queues[q->tid] = q;  // after the holder is gone this entry alone keeps the queue
  }
  if (!t_queueGone) t_holder.q = q;
  t_queue = q.get();
  return t_queue;
}

std::shared_ptr<ThreadQueue> CurrentQueueShared() {
  // Called for its side effect: the first call on a thread fills t_holder.
  CurrentQueue();
  return t_holder.q;
}

ThreadQueue* CurrentQueueIfAny() { return t_queue; }

std::shared_ptr<ThreadQueue> FindQueue(DWORD tid) {
  auto& qs = S().queues;
  auto it = qs.find(tid);
  if (it == qs.end()) return nullptr;
  auto q = it->second.lock();
  // The map holds weak references, so an expired entry is dropped when it is found.
  if (!q) qs.erase(it);
  return q;
}

void ForgetQueue(DWORD tid) { S().queues.erase(tid); }

uint64_t UserTickCount() {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  // 12 s and 345678901 ns give 12345.
  return static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec / 1000000);
}

// ---- Geometry -------------------------------------------------------------------------------

Wnd* TopOf(Wnd* w) {
  while (w && w->parent && !w->parent->isDesktop && !w->parent->isMessageRoot) w = w->parent;
  return w;
}

POINT ClientOriginScreen(Wnd* w) {
  if (!w || w->isDesktop || w->isMessageRoot) return POINT{0, 0};
  // rcClient is relative to the parent's client area, so the offsets add up: a child at 10 in a
  // window whose client starts at 104 is at 114.
  POINT p = ClientOriginScreen(w->parent);
  p.x += w->rcClient.left;
  p.y += w->rcClient.top;
  return p;
}

POINT WindowOriginScreen(Wnd* w) {
  if (!w || w->isDesktop || w->isMessageRoot) return POINT{0, 0};
  POINT p = ClientOriginScreen(w->parent);
  p.x += w->rcWindow.left;
  p.y += w->rcWindow.top;
  return p;
}

POINT ClientOriginInTop(Wnd* w) {
  // The surface starts at the window's corner, not the client's: window left 100 and client left
  // 104 give 4, the frame's width.
  if (w->IsTopLevel()) return POINT{w->rcClient.left - w->rcWindow.left, w->rcClient.top - w->rcWindow.top};
  POINT p = ClientOriginInTop(w->parent);
  p.x += w->rcClient.left;
  p.y += w->rcClient.top;
  return p;
}

POINT WindowOriginInTop(Wnd* w) {
  if (w->IsTopLevel()) return POINT{0, 0};
  POINT p = ClientOriginInTop(w->parent);
  p.x += w->rcWindow.left;
  p.y += w->rcWindow.top;
  return p;
}

bool ReallyVisible(Wnd* w) {
  for (; w && !w->isDesktop; w = w->parent) {
    if (w->isMessageRoot) return false;
    if (!(w->style & WS_VISIBLE)) return false;
  }
  // The climb must end at the desktop; a chain that ends in NULL counts as hidden.
  return w != nullptr;
}

int ClientWidth(Wnd* w) { return w->rcClient.right - w->rcClient.left; }
int ClientHeight(Wnd* w) { return w->rcClient.bottom - w->rcClient.top; }

bool IsDescendant(Wnd* ancestor, Wnd* w) {
  for (; w; w = w->parent)
    if (w == ancestor) return true;
  return false;
}

// ---- Tree -----------------------------------------------------------------------------------

void LinkChild(Wnd* parent, Wnd* w, Wnd* after) {
  // w must not be in a sibling list, since its old links are overwritten without being repaired.
  w->parent = parent;
  if (after == nullptr) {  // top
    w->prev = nullptr;
    w->next = parent->firstChild;
    if (parent->firstChild) parent->firstChild->prev = w;
    parent->firstChild = w;
    if (!parent->lastChild) parent->lastChild = w;
  } else if (after == reinterpret_cast<Wnd*>(1) || after == parent->lastChild) {  // bottom
    w->next = nullptr;
    w->prev = parent->lastChild;
    if (parent->lastChild) parent->lastChild->next = w;
    parent->lastChild = w;
    if (!parent->firstChild) parent->firstChild = w;
  } else {
    w->prev = after;
    w->next = after->next;
    if (after->next) after->next->prev = w;
    after->next = w;
  }
}

void UnlinkChild(Wnd* w) {
  Wnd* p = w->parent;
  if (!p) return;
  if (w->prev) w->prev->next = w->next;
  else p->firstChild = w->next;
  if (w->next) w->next->prev = w->prev;
  else p->lastChild = w->prev;
  // parent is left set; LinkChild replaces it when the window is put back.
  w->prev = w->next = nullptr;
}

std::string LowerKey(const char* s) {
  std::string k;
  if (!s) return k;
  for (; *s; ++s) {
    unsigned char c = static_cast<unsigned char>(*s);
    // A lead byte just before the terminator is treated as a single byte, otherwise the loop would
    // step past the end of the string.
    if (c >= 0x80 && IsDBCSLeadByte(c) && s[1]) {
      // A trail byte may look like an ASCII letter; the pair is kept as it is.
      k.push_back(*s++);
      k.push_back(*s);
      continue;
    }
    k.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : static_cast<char>(c));
  }
  return k;
}

}  // namespace user
