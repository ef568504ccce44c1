// Messages: sending (within and across threads), posting, the retrieval order of GetMessage and
// PeekMessage, dispatching, timers and thread hooks.
#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <thread>

#include <sys/timerfd.h>
#include <unistd.h>

#include "platform/user/userinternal.h"
#include "platform/user/userstate.h"
#include "platform/win32/kernel.h"
#include "platform/user/passquit.h"

namespace user {
namespace {

// ---- Hooks ----------------------------------------------------------------------------------

// A hook lives while it is installed or a call is running it: UnhookWindowsHookEx takes it out
// of the chain, and the last call to leave frees it. Handles are numbers never given twice, so a
// stale handle can never name a hook installed after it.
struct Hook {
  int id;
  HOOKPROC proc;
  DWORD tid;  // 0: every thread
  uintptr_t handle;
  int calls = 0;         // calls running the procedure, guarded by the table's lock
  bool removed = false;  // unhooked: freed when the last call leaves
};

constexpr int kHookKinds = 16;
int HookSlot(int id) { return id + 1; }  // WH_MSGFILTER (-1) .. WH_CALLWNDPROCRET (12)

struct HookTable {
  std::mutex m;
  std::vector<Hook*> chain;  // most recently installed first
  std::atomic<int> count[kHookKinds] = {};
  uintptr_t nextHandle = 1;
  size_t live = 0;  // hooks not yet freed: installed, or unhooked with a call still running
};

HookTable& Hooks() {
  static HookTable* t = new HookTable;
  return *t;
}

bool ValidHookKind(int id) {
  return id == WH_MSGFILTER || id == WH_KEYBOARD || id == WH_GETMESSAGE || id == WH_CALLWNDPROC || id == WH_MOUSE ||
         id == WH_CALLWNDPROCRET;
}

// Position of the installed hook with this handle in the chain; chain.size() when none.
size_t FindHook(const HookTable& t, uintptr_t handle) {
  for (size_t i = 0; i < t.chain.size(); ++i)
    if (t.chain[i]->handle == handle) return i;
  return t.chain.size();
}

// The first hook of kind `id` that applies to the calling thread, from position `from` of the
// chain, with a call counted on it (ReleaseHook ends the call). NULL when there is none.
Hook* AcquireHook(HookTable& t, int id, size_t from) {
  DWORD tid = GetCurrentThreadId();
  for (size_t i = from; i < t.chain.size(); ++i) {
    Hook* h = t.chain[i];
    if (h->id == id && (h->tid == 0 || h->tid == tid)) {
      ++h->calls;
      return h;
    }
  }
  return nullptr;
}

void ReleaseHook(Hook* h) {
  HookTable& t = Hooks();
  std::lock_guard<std::mutex> lk(t.m);
  if (--h->calls == 0 && h->removed) {
    delete h;
    --t.live;
  }
}

// Runs the hook's procedure with a call counted on it.
LRESULT RunHook(Hook* h, int code, WPARAM wp, LPARAM lp) {
  struct Leave {
    Hook* h;
    ~Leave() { ReleaseHook(h); }
  } leave{h};
  return h->proc(code, wp, lp);
}

// ---- Filters --------------------------------------------------------------------------------

struct Filter {
  HWND hwnd = nullptr;  // NULL any, (HWND)-1 thread messages only
  std::vector<HWND> windows;  // hwnd and its descendants, when hwnd names a window
  UINT min = 0, max = 0;

  bool RangeMatches(UINT m) const {
    if (min == 0 && max == 0) return true;
    if (min <= max) return m >= min && m <= max;
    return m >= min || m <= max;  // an inverted range excludes the gap, as Win32
  }
  bool WindowMatches(HWND h) const {
    if (!hwnd) return true;
    if (hwnd == reinterpret_cast<HWND>(-1)) return h == nullptr;
    return std::find(windows.begin(), windows.end(), h) != windows.end();
  }
  bool Matches(HWND h, UINT m) const { return RangeMatches(m) && WindowMatches(h); }
  // Committed text waits among the input as WM_CHAR, so a WM_CHAR filter looks there too.
  bool WantsInput() const {
    return RangeMatches(WM_KEYDOWN) || RangeMatches(WM_CHAR) || RangeMatches(WM_KEYUP) || RangeMatches(WM_SYSKEYDOWN) ||
           RangeMatches(WM_SYSKEYUP) || RangeMatches(WM_MOUSEMOVE) || RangeMatches(WM_LBUTTONDOWN) ||
           RangeMatches(WM_LBUTTONUP) || RangeMatches(WM_LBUTTONDBLCLK) || RangeMatches(WM_RBUTTONDOWN) ||
           RangeMatches(WM_RBUTTONUP) || RangeMatches(WM_MBUTTONDOWN) || RangeMatches(WM_MOUSEWHEEL) ||
           RangeMatches(WM_NCMOUSEMOVE) || RangeMatches(WM_NCLBUTTONDOWN) || RangeMatches(WM_NCLBUTTONUP);
  }
};

void CollectDescendants(Wnd* w, std::vector<HWND>* out) {
  out->push_back(w->hwnd);
  for (Wnd* c = w->firstChild; c; c = c->next) CollectDescendants(c, out);
}

// Messages whose parameters carry pointers cannot be queued (the pointer would outlive its
// data): PostMessage and SendNotifyMessage refuse them, as Win32 does.
bool IsPointerMessage(UINT m) {
  switch (m) {
    case WM_CREATE:
    case WM_NCCREATE:
    case WM_SETTEXT:
    case WM_GETTEXT:
    case WM_COPYDATA:
    case WM_WINDOWPOSCHANGING:
    case WM_WINDOWPOSCHANGED:
    case WM_NCCALCSIZE:
    case WM_GETMINMAXINFO:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_COMPAREITEM:
    case WM_DELETEITEM:
    case WM_STYLECHANGING:
    case WM_STYLECHANGED:
    case WM_HELP:
      return true;
  }
  return false;
}

using Clock = std::chrono::steady_clock;

void Reply(SentMessage* sm, LRESULT r) {
  auto sender = sm->sender;
  if (!sender) return;
  {
    std::lock_guard<std::mutex> lk(sender->m);
    sm->result = r;
    sm->done = true;
  }
  sender->cv.notify_all();
}

void NotifyLocked(ThreadQueue* q, DWORD qs) {
  q->seq++;
  q->qsAdded |= qs;
  if (q->waiting) q->cv.notify_all();
}

// Records an arrival under the queue's lock; true where its thread waits for one. The caller
// signals (Signal) once the lock is released, so that the woken thread does not wake straight
// into a wait for that lock; the caller keeps the queue alive until then.
bool NoteArrival(ThreadQueue* q, DWORD qs) {
  q->seq++;
  q->qsAdded |= qs;
  return q->waiting;
}

void Signal(ThreadQueue* q, bool waiting) {
  if (waiting) q->cv.notify_all();
}

void DeliverSent(ThreadQueue* me, const std::shared_ptr<SentMessage>& sm) {
  WNDPROC proc = nullptr;
  {
    UserLock lk(S().lock);
    Wnd* w = Lookup(sm->hwnd);
    if (w && w->queue.get() == me) proc = w->proc;
  }
  SentMessage* prev = me->currentSent;
  bool prevReplied = me->replied;
  me->currentSent = sm.get();
  me->replied = false;
  LRESULT r = 0;
  if (proc) {
    LPARAM lp = sm->lParam;
    if (sm->msg == WM_COPYDATA && sm->lParam) lp = reinterpret_cast<LPARAM>(&sm->cds);
    r = CallWndProcHooked(proc, sm->hwnd, sm->msg, sm->wParam, lp, true);
  }
  bool replied = me->replied;
  me->currentSent = prev;
  me->replied = prevReplied;
  if (!sm->notify && !replied) Reply(sm.get(), r);
}

// Waits for the reply to sm while handling what is sent to this thread. False on time-out.
bool WaitForReply(ThreadQueue* me, const std::shared_ptr<SentMessage>& sm, UINT timeoutMs) {
  auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    {
      std::unique_lock<std::mutex> l(me->m);
      while (!sm->done && me->inbox.empty()) {
        me->waiting = true;
        if (timeoutMs != INFINITE) {
          if (me->cv.wait_until(l, deadline) == std::cv_status::timeout && !sm->done && me->inbox.empty()) {
            me->waiting = false;
            return false;
          }
        } else {
          me->cv.wait(l);
        }
        me->waiting = false;
      }
      if (sm->done) return true;
    }
    ProcessInbox(me);
  }
}

// Sends to a window of another thread; the result in *result. False when the thread is gone or
// the time ran out.
bool SendAcross(std::shared_ptr<ThreadQueue> target, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, bool notify,
                UINT timeoutMs, LRESULT* result) {
  auto sm = std::make_shared<SentMessage>();
  sm->hwnd = hwnd;
  sm->msg = msg;
  sm->wParam = wp;
  sm->lParam = lp;
  sm->notify = notify;
  if (msg == WM_COPYDATA && lp) {
    const auto* cds = reinterpret_cast<const COPYDATASTRUCT*>(lp);
    sm->cds = *cds;
    if (cds->lpData && cds->cbData) {
      sm->data.assign(static_cast<const unsigned char*>(cds->lpData),
                      static_cast<const unsigned char*>(cds->lpData) + cds->cbData);
      sm->cds.lpData = sm->data.data();
    } else {
      sm->cds.lpData = nullptr;
    }
  }
  ThreadQueue* me = nullptr;
  if (!notify) {
    me = CurrentQueue();
    sm->sender = CurrentQueueShared();
  }
  bool waiting = false;
  {
    std::lock_guard<std::mutex> lk(target->m);
    if (target->dead) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return false;
    }
    target->inbox.push_back(sm);
    waiting = NoteArrival(target.get(), QS_SENDMESSAGE);
  }
  Signal(target.get(), waiting);
  if (notify) return true;
  if (!WaitForReply(me, sm, timeoutMs)) {
    // The receiver may still handle it later; its answer then goes nowhere.
    SetLastError(ERROR_TIMEOUT);
    return false;
  }
  *result = sm->result;
  return true;
}

std::vector<HWND> TopLevelWindows() {
  std::vector<HWND> v;
  UserLock lk(S().lock);
  for (Wnd* w = S().desktop->firstChild; w; w = w->next) v.push_back(w->hwnd);
  return v;
}

// The window procedure and queue of hwnd. False for an invalid window.
bool Resolve(HWND hwnd, WNDPROC* proc, ThreadQueue* me, std::shared_ptr<ThreadQueue>* other) {
  UserLock lk(S().lock);
  Wnd* w = LookupOrFail(hwnd);
  if (!w) return false;
  *proc = w->proc;
  if (w->queue.get() != me || !me) *other = w->queue;
  return true;
}

bool BuildFilter(Filter* f, HWND hwnd, UINT min, UINT max) {
  f->hwnd = hwnd;
  f->min = min;
  f->max = max;
  if (hwnd && hwnd != reinterpret_cast<HWND>(-1)) {
    UserLock lk(S().lock);
    Wnd* w = LookupOrFail(hwnd);
    if (!w) return false;
    CollectDescendants(w, &f->windows);
  }
  return true;
}

bool TakePosted(ThreadQueue* q, MSG* out, const Filter& f, bool remove) {
  std::lock_guard<std::mutex> lk(q->m);
  for (auto it = q->posted.begin(); it != q->posted.end(); ++it) {
    if (!f.Matches(it->hwnd, it->message)) continue;
    *out = *it;
    if (remove) q->posted.erase(it);
    return true;
  }
  return false;
}

bool TakeQuit(ThreadQueue* q, MSG* out, bool remove) {
  std::lock_guard<std::mutex> lk(q->m);
  if (!q->quit) return false;
  *out = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(q->quitCode), 0, static_cast<DWORD>(UserTickCount()),
             q->lastPt};
  if (remove) q->quit = false;
  return true;
}

bool TakeInput(ThreadQueue* q, MSG* out, const Filter& f, bool remove) {
  for (;;) {
    for (auto it = q->input.begin(); it != q->input.end(); ++it) {
      if (!f.Matches(it->msg.hwnd, it->msg.message)) continue;
      *out = it->msg;
      if (remove) {
        CookedInput ci = *it;
        q->input.erase(it);
        ApplyInputState(q, ci);
      }
      return true;
    }
    RawEvent ev;
    {
      std::lock_guard<std::mutex> lk(q->m);
      if (q->raw.empty()) return false;
      ev = std::move(q->raw.front());
      q->raw.pop_front();
    }
    ProcessRawEvent(q, ev);
  }
}

}  // namespace

// A periodic timer of whole seconds ticks on the whole seconds of the tick count from its second
// tick on: the second's clocks, pollers and status checks of a thread then share one wake-up a
// second instead of each waking the thread at a moment of its own. Its ticks keep their period
// from the schedule (the first tick's due time put forward to a whole second once), never come
// before it, and a thread that was busy past a tick's due time takes the next one a period on.
uint64_t NextDue(uint64_t due, uint64_t now, UINT elapse) {
  if (elapse < 1000 || elapse % 1000 != 0) return now + elapse;
  const uint64_t next = (due + elapse + 999) / 1000 * 1000;
  return next > now ? next : (now + elapse + 999) / 1000 * 1000;
}

namespace {

bool TakeTimer(ThreadQueue* q, MSG* out, const Filter& f, bool remove, uint64_t* nextDue) {
  uint64_t now = UserTickCount();
  Timer* best = nullptr;
  *nextDue = 0;
  for (Timer& t : q->timers) {
    UINT m = t.system ? WM_SYSTIMER : WM_TIMER;
    if (!f.Matches(t.hwnd, m)) continue;
    if (t.due <= now) {
      if (!best || t.due < best->due) best = &t;
    } else if (!*nextDue || t.due < *nextDue) {
      *nextDue = t.due;
    }
  }
  if (!best) return false;
  UINT m = best->system ? WM_SYSTIMER : WM_TIMER;
  *out = MSG{best->hwnd, m, best->id, reinterpret_cast<LPARAM>(best->proc), static_cast<DWORD>(now), {0, 0}};
  {
    UserLock lk(S().lock);
    out->pt = S().cursorPos;
  }
  if (remove) best->due = NextDue(best->due, now, best->elapse);
  return true;
}

void WaitForArrival(ThreadQueue* q, uint64_t seq, uint64_t due) {
  std::unique_lock<std::mutex> l(q->m);
  while (q->seq == seq) {
    q->waiting = true;
    if (due) {
      uint64_t now = UserTickCount();
      if (due <= now) {
        q->waiting = false;
        return;
      }
      auto tp = Clock::now() + std::chrono::milliseconds(due - now);
      if (q->cv.wait_until(l, tp) == std::cv_status::timeout) {
        q->waiting = false;
        return;
      }
    } else {
      q->cv.wait(l);
    }
    q->waiting = false;
  }
}

// The core of GetMessage / PeekMessage: Win32's retrieval order. Returns false when nothing
// was there (only when block is false).
bool Retrieve(MSG* out, const Filter& f, UINT flags, bool block) {
  ThreadQueue* q = CurrentQueue();
  bool remove = (flags & PM_REMOVE) != 0;
  for (;;) {
    uint64_t seq;
    {
      std::lock_guard<std::mutex> lk(q->m);
      seq = q->seq;
    }
    ProcessInbox(q);
    // Handling raw input can post messages (WM_MOUSELEAVE, WM_CHAR of typed text): those are
    // looked at before paint and timers.
    bool got = TakePosted(q, out, f, remove) || TakeQuit(q, out, remove) ||
               (f.WantsInput() && (TakeInput(q, out, f, remove) || TakePosted(q, out, f, remove)));
    if (!got) {
      ProcessInbox(q);
      if (q->paintCount.load() > 0 && f.RangeMatches(WM_PAINT)) {
        HWND h = FindPaintWindow(q, f.hwnd, f.windows, remove);
        if (h) {
          UserLock lk(S().lock);
          *out = MSG{h, WM_PAINT, 0, 0, static_cast<DWORD>(UserTickCount()), S().cursorPos};
          got = true;
        }
      }
    }
    uint64_t nextDue = 0;
    if (!got) {
      if (q->hasDirty.load()) FlushPresents(q);
      got = TakeTimer(q, out, f, remove, &nextDue);
    }
    if (got) {
      if (out->message != WM_QUIT || remove) {
        q->lastTime = out->time;
        q->lastPt = out->pt;
      }
      if (HookInstalled(WH_GETMESSAGE)) CallHooks(WH_GETMESSAGE, HC_ACTION, remove ? PM_REMOVE : PM_NOREMOVE,
                                                  reinterpret_cast<LPARAM>(out));
      return true;
    }
    if (!block) return false;
    WaitForArrival(q, seq, nextDue);
  }
}

std::atomic<UINT_PTR> g_nextThreadTimer{0x7FF0};

}  // namespace

// ---- Shared with the other files -----------------------------------------------------------

bool HookInstalled(int id) {
  int slot = HookSlot(id);
  return slot >= 0 && slot < kHookKinds && Hooks().count[slot].load(std::memory_order_relaxed) > 0;
}

LRESULT CallHooks(int id, int code, WPARAM wp, LPARAM lp) {
  HookTable& t = Hooks();
  Hook* h;
  {
    std::lock_guard<std::mutex> lk(t.m);
    h = AcquireHook(t, id, 0);
  }
  return h ? RunHook(h, code, wp, lp) : 0;
}

size_t UserLiveHookCount() {
  HookTable& t = Hooks();
  std::lock_guard<std::mutex> lk(t.m);
  return t.live;
}

LRESULT CallWndProcHooked(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, bool fromOtherThread) {
  if (HookInstalled(WH_CALLWNDPROC)) {
    CWPSTRUCT cwp = {lp, wp, msg, hwnd};
    CallHooks(WH_CALLWNDPROC, HC_ACTION, fromOtherThread, reinterpret_cast<LPARAM>(&cwp));
  }
  LRESULT r = proc(hwnd, msg, wp, lp);
  if (HookInstalled(WH_CALLWNDPROCRET)) {
    CWPRETSTRUCT ret = {r, lp, wp, msg, hwnd};
    CallHooks(WH_CALLWNDPROCRET, HC_ACTION, fromOtherThread, reinterpret_cast<LPARAM>(&ret));
  }
  return r;
}

void ProcessInbox(ThreadQueue* me) {
  for (;;) {
    std::shared_ptr<SentMessage> sm;
    {
      std::lock_guard<std::mutex> lk(me->m);
      if (me->inbox.empty()) return;
      sm = std::move(me->inbox.front());
      me->inbox.pop_front();
    }
    DeliverSent(me, sm);
  }
}

bool PostToQueue(ThreadQueue* q, const MSG& m) {
  bool waiting = false;
  {
    std::lock_guard<std::mutex> lk(q->m);
    if (q->dead) {
      SetLastError(ERROR_INVALID_THREAD_ID);
      return false;
    }
    q->posted.push_back(m);
    waiting = NoteArrival(q, QS_POSTMESSAGE);
  }
  Signal(q, waiting);
  return true;
}

void PostRaw(ThreadQueue* q, RawEvent ev) {
  bool waiting = false;
  {
    std::lock_guard<std::mutex> lk(q->m);
    if (q->dead) return;
    // Pointer motion is coalesced: a move that nobody has looked at yet is replaced by the newer
    // one, so a slow window sees the latest position instead of a backlog.
    RawEvent* last = q->raw.empty() ? nullptr : &q->raw.back();
    if (ev.kind == RAW_MOUSE && ev.action == USER_MOUSE_MOVE && last && last->kind == RAW_MOUSE &&
        last->action == USER_MOUSE_MOVE && last->keyState == ev.keyState) {
      *last = std::move(ev);
      waiting = NoteArrival(q, QS_MOUSEMOVE);
    } else {
      DWORD qs = ev.kind == RAW_KEY || ev.kind == RAW_CHAR ? QS_KEY
                 : ev.kind == RAW_MOUSE ? (ev.action == USER_MOUSE_MOVE ? QS_MOUSEMOVE : QS_MOUSEBUTTON)
                                        : QS_POSTMESSAGE;
      q->raw.push_back(std::move(ev));
      waiting = NoteArrival(q, qs);
    }
  }
  Signal(q, waiting);
}

void WakeQueue(ThreadQueue* q, DWORD qs) {
  bool waiting = false;
  {
    std::lock_guard<std::mutex> lk(q->m);
    waiting = NoteArrival(q, qs);
  }
  Signal(q, waiting);
}

UINT_PTR SetTimerInternal(ThreadQueue* q, HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc, bool system) {
  if (elapse < USER_TIMER_MINIMUM) elapse = USER_TIMER_MINIMUM;
  if (elapse > USER_TIMER_MAXIMUM) elapse = USER_TIMER_MAXIMUM;
  uint64_t due = UserTickCount() + elapse;
  if (!hwnd && !system) {
    // A thread timer: the given id is reused only when it names one of the thread's timers.
    bool exists = false;
    for (Timer& t : q->timers)
      if (!t.hwnd && !t.system && t.id == id && id) exists = true;
    if (!exists) {
      for (;;) {
        id = g_nextThreadTimer++;
        if (id > 0xFFFF) {
          g_nextThreadTimer = 0x7FF0;
          continue;
        }
        bool used = false;
        for (Timer& t : q->timers)
          if (!t.hwnd && t.id == id) used = true;
        if (!used) break;
      }
    }
  }
  for (Timer& t : q->timers) {
    if (t.hwnd == hwnd && t.id == id && t.system == system) {
      t.elapse = elapse;
      t.due = due;
      t.proc = proc;
      return hwnd ? (id ? id : 1) : id;
    }
  }
  q->timers.push_back(Timer{hwnd, id, elapse, due, proc, system});
  return hwnd ? (id ? id : 1) : id;
}

bool KillTimerInternal(ThreadQueue* q, HWND hwnd, UINT_PTR id, bool system) {
  for (auto it = q->timers.begin(); it != q->timers.end(); ++it) {
    if (it->hwnd == hwnd && it->id == id && it->system == system) {
      q->timers.erase(it);
      return true;
    }
  }
  return false;
}

void KillWindowTimers(ThreadQueue* q, HWND hwnd) {
  q->timers.erase(std::remove_if(q->timers.begin(), q->timers.end(), [&](const Timer& t) { return t.hwnd == hwnd; }),
                  q->timers.end());
}

void QueueThreadExit(const std::shared_ptr<ThreadQueue>& q) {
  DestroyThreadWindows(q.get());
  ClipboardThreadExit(q->tid);
  {
    UserLock lk(S().lock);
    auto it = S().queues.find(q->tid);
    if (it != S().queues.end() && it->second.lock() == q) S().queues.erase(it);
  }
  std::deque<std::shared_ptr<SentMessage>> pending;
  {
    std::lock_guard<std::mutex> lk(q->m);
    q->dead = true;
    pending.swap(q->inbox);
    q->raw.clear();
    q->posted.clear();
  }
  for (auto& sm : pending)
    if (!sm->notify) Reply(sm.get(), 0);
  q->timers.clear();
  q->input.clear();
}

LRESULT SendToWindow(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) { return SendMessageA(hwnd, msg, wp, lp); }

}  // namespace user

using namespace user;

// ---- Sending --------------------------------------------------------------------------------

LRESULT SendMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  if (hWnd == HWND_BROADCAST) {
    for (HWND h : TopLevelWindows()) SendMessageA(h, Msg, wParam, lParam);
    return 0;
  }
  ThreadQueue* me = CurrentQueueIfAny();
  WNDPROC proc = nullptr;
  std::shared_ptr<ThreadQueue> other;
  if (!Resolve(hWnd, &proc, me, &other)) return 0;
  if (!other) return CallWndProcHooked(proc, hWnd, Msg, wParam, lParam, false);
  LRESULT r = 0;
  SendAcross(std::move(other), hWnd, Msg, wParam, lParam, false, INFINITE, &r);
  return r;
}

BOOL SendNotifyMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  if (IsPointerMessage(Msg)) {
    SetLastError(ERROR_MESSAGE_SYNC_ONLY);
    return FALSE;
  }
  if (hWnd == HWND_BROADCAST) {
    for (HWND h : TopLevelWindows()) SendNotifyMessageA(h, Msg, wParam, lParam);
    return TRUE;
  }
  ThreadQueue* me = CurrentQueueIfAny();
  WNDPROC proc = nullptr;
  std::shared_ptr<ThreadQueue> other;
  if (!Resolve(hWnd, &proc, me, &other)) return FALSE;
  if (!other) {
    CallWndProcHooked(proc, hWnd, Msg, wParam, lParam, false);
    return TRUE;
  }
  LRESULT r;
  return SendAcross(std::move(other), hWnd, Msg, wParam, lParam, true, INFINITE, &r);
}

LRESULT SendMessageTimeoutA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam, UINT fuFlags, UINT uTimeout,
                            DWORD_PTR* lpdwResult) {
  if (hWnd == HWND_BROADCAST) {
    for (HWND h : TopLevelWindows()) SendMessageTimeoutA(h, Msg, wParam, lParam, fuFlags, uTimeout, nullptr);
    if (lpdwResult) *lpdwResult = 0;
    return TRUE;
  }
  ThreadQueue* me = CurrentQueueIfAny();
  WNDPROC proc = nullptr;
  std::shared_ptr<ThreadQueue> other;
  if (!Resolve(hWnd, &proc, me, &other)) return 0;
  LRESULT r = 0;
  if (!other) {
    r = CallWndProcHooked(proc, hWnd, Msg, wParam, lParam, false);
  } else if (!SendAcross(std::move(other), hWnd, Msg, wParam, lParam, false, uTimeout, &r)) {
    return 0;
  }
  if (lpdwResult) *lpdwResult = static_cast<DWORD_PTR>(r);
  return TRUE;
}

BOOL InSendMessage() {
  ThreadQueue* q = CurrentQueueIfAny();
  return q && q->currentSent && !q->currentSent->notify;
}

DWORD InSendMessageEx(LPVOID) {
  ThreadQueue* q = CurrentQueueIfAny();
  if (!q || !q->currentSent) return ISMEX_NOSEND;
  DWORD r = q->currentSent->notify ? ISMEX_NOTIFY : ISMEX_SEND;
  if (q->replied) r |= ISMEX_REPLIED;
  return r;
}

BOOL ReplyMessage(LRESULT lResult) {
  ThreadQueue* q = CurrentQueueIfAny();
  if (!q || !q->currentSent || q->replied || q->currentSent->notify) return FALSE;
  q->replied = true;
  Reply(q->currentSent, lResult);
  return TRUE;
}

// ---- Posting --------------------------------------------------------------------------------

BOOL PostMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  if (IsPointerMessage(Msg)) {
    SetLastError(ERROR_MESSAGE_SYNC_ONLY);
    return FALSE;
  }
  if (hWnd == HWND_BROADCAST) {
    for (HWND h : TopLevelWindows()) PostMessageA(h, Msg, wParam, lParam);
    return TRUE;
  }
  if (!hWnd) return PostThreadMessageA(GetCurrentThreadId(), Msg, wParam, lParam);
  std::shared_ptr<ThreadQueue> q;
  POINT pt;
  {
    UserLock lk(S().lock);
    Wnd* w = LookupOrFail(hWnd);
    if (!w) return FALSE;
    q = w->queue;
    pt = S().cursorPos;
  }
  return PostToQueue(q.get(), MSG{hWnd, Msg, wParam, lParam, GetTickCount(), pt});
}

// ---- The wall clock ------------------------------------------------------------------------

void UserNotifyTimeChange() { PostMessageA(HWND_BROADCAST, WM_TIMECHANGE, 0, 0); }

namespace {

// Arms fd far in the future on the wall clock, to be cancelled when the clock is set.
bool ArmClockWatch(int fd) {
  itimerspec spec{};
  timespec now{};
  if (clock_gettime(CLOCK_REALTIME, &now) != 0) return false;
  spec.it_value.tv_sec = now.tv_sec + 10L * 365 * 24 * 3600;
  return timerfd_settime(fd, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &spec, nullptr) == 0;
}

// A timer on the wall clock armed with TFD_TIMER_CANCEL_ON_SET wakes its reader with ECANCELED
// when the clock is set (by the user, an administrator or a time service; not by its gradual
// adjustment): the windows then hear WM_TIMECHANGE, as Windows tells them of a new system time.
void WatchClock(int fd) {
  for (;;) {
    if (!ArmClockWatch(fd)) break;
    uint64_t expirations = 0;
    const ssize_t n = read(fd, &expirations, sizeof expirations);
    if (n < 0 && errno == ECANCELED) {
      UserNotifyTimeChange();
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;  // the watch cannot go on: the windows hear of no further change
  }
  close(fd);
}

}  // namespace

void user::StartClockWatch() {
  static std::once_flag once;
  std::call_once(once, [] {
    const int fd = timerfd_create(CLOCK_REALTIME, TFD_CLOEXEC);
    if (fd < 0) return;
    // The watch lasts as long as the process and holds nothing of the window system's own.
    std::thread(WatchClock, fd).detach();
  });
}

BOOL PostThreadMessageA(DWORD idThread, UINT Msg, WPARAM wParam, LPARAM lParam) {
  if (IsPointerMessage(Msg)) {
    SetLastError(ERROR_MESSAGE_SYNC_ONLY);
    return FALSE;
  }
  if (idThread == GetCurrentThreadId()) CurrentQueue();
  std::shared_ptr<ThreadQueue> q;
  POINT pt;
  {
    UserLock lk(S().lock);
    q = FindQueue(idThread);
    pt = S().cursorPos;
  }
  if (!q) {
    SetLastError(ERROR_INVALID_THREAD_ID);
    return FALSE;
  }
  return PostToQueue(q.get(), MSG{nullptr, Msg, wParam, lParam, GetTickCount(), pt});
}

void PostQuitMessage(int nExitCode) {
  ThreadQueue* q = CurrentQueue();
  std::lock_guard<std::mutex> lk(q->m);
  q->quit = true;
  q->quitCode = nExitCode;
  NotifyLocked(q, QS_POSTMESSAGE);
}

// ---- The loop -------------------------------------------------------------------------------

BOOL GetMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax) {
  if (!lpMsg) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  Filter f;
  if (!BuildFilter(&f, hWnd, wMsgFilterMin, wMsgFilterMax)) return -1;
  Retrieve(lpMsg, f, PM_REMOVE, true);
  return lpMsg->message != WM_QUIT;
}

BOOL PeekMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg) {
  if (!lpMsg) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  Filter f;
  if (!BuildFilter(&f, hWnd, wMsgFilterMin, wMsgFilterMax)) return FALSE;
  return Retrieve(lpMsg, f, wRemoveMsg, false);
}

BOOL PeekMessagePassQuit(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax) {
  if (!PeekMessageA(lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, PM_REMOVE)) return FALSE;
  if (lpMsg->message != WM_QUIT) return TRUE;
  PostQuitMessage(static_cast<int>(lpMsg->wParam));
  return FALSE;
}

BOOL WaitMessage() {
  Filter f;
  MSG m;
  Retrieve(&m, f, PM_NOREMOVE, true);
  return TRUE;
}

LRESULT DispatchMessageA(const MSG* lpMsg) {
  if (!lpMsg) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if ((lpMsg->message == WM_TIMER || lpMsg->message == WM_SYSTIMER) && lpMsg->lParam) {
    // Only a procedure that was given to SetTimer is called: a forged WM_TIMER must not turn an
    // arbitrary number into a function call.
    ThreadQueue* q = CurrentQueue();
    auto proc = reinterpret_cast<TIMERPROC>(lpMsg->lParam);
    for (const Timer& t : q->timers) {
      if (t.hwnd == lpMsg->hwnd && t.id == lpMsg->wParam && t.proc == proc) {
        proc(lpMsg->hwnd, lpMsg->message, lpMsg->wParam, GetTickCount());
        return 0;
      }
    }
    return 0;
  }
  if (!lpMsg->hwnd) return 0;
  WNDPROC proc = nullptr;
  {
    UserLock lk(S().lock);
    Wnd* w = LookupOrFail(lpMsg->hwnd);
    if (!w) return 0;
    if (w->queue.get() != CurrentQueueIfAny()) {
      SetLastError(ERROR_MESSAGE_SYNC_ONLY);
      return 0;
    }
    proc = w->proc;
  }
  LRESULT r = proc(lpMsg->hwnd, lpMsg->message, lpMsg->wParam, lpMsg->lParam);
  if (lpMsg->message == WM_PAINT) SendPendingNcPaintErase(lpMsg->hwnd);
  return r;
}

LONG GetMessageTime() {
  ThreadQueue* q = CurrentQueueIfAny();
  return q ? static_cast<LONG>(q->lastTime) : 0;
}

DWORD GetMessagePos() {
  ThreadQueue* q = CurrentQueueIfAny();
  if (!q) return 0;
  return static_cast<DWORD>(MAKELONG(q->lastPt.x, q->lastPt.y));
}

LPARAM GetMessageExtraInfo() { return 0; }

DWORD GetQueueStatus(UINT flags) {
  ThreadQueue* q = CurrentQueue();
  DWORD now = 0, added;
  {
    std::lock_guard<std::mutex> lk(q->m);
    if (!q->posted.empty() || q->quit) now |= QS_POSTMESSAGE | QS_ALLPOSTMESSAGE;
    if (!q->inbox.empty()) now |= QS_SENDMESSAGE;
    for (const RawEvent& e : q->raw) {
      if (e.kind == RAW_KEY || e.kind == RAW_CHAR) now |= QS_KEY;
      else if (e.kind == RAW_MOUSE) now |= e.action == USER_MOUSE_MOVE ? QS_MOUSEMOVE : QS_MOUSEBUTTON;
    }
    added = q->qsAdded;
    q->qsAdded &= ~flags;
  }
  for (const CookedInput& ci : q->input)
    now |= ci.msg.message >= WM_KEYFIRST && ci.msg.message <= WM_KEYLAST ? QS_KEY
           : ci.msg.message == WM_MOUSEMOVE                               ? QS_MOUSEMOVE
                                                                          : QS_MOUSEBUTTON;
  if (q->paintCount.load() > 0) now |= QS_PAINT;
  uint64_t t = UserTickCount();
  for (const Timer& tm : q->timers)
    if (tm.due <= t) now |= QS_TIMER;
  now &= flags;
  added &= flags;
  return (added << 16) | now;
}

BOOL GetInputState() { return (GetQueueStatus(QS_INPUT) & 0xFFFF) != 0; }

// ---- Timers ---------------------------------------------------------------------------------

UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc) {
  ThreadQueue* q = CurrentQueue();
  if (hWnd) {
    UserLock lk(S().lock);
    Wnd* w = LookupOrFail(hWnd);
    if (!w) return 0;
    if (w->queue.get() != q) {
      SetLastError(ERROR_ACCESS_DENIED);
      return 0;
    }
  }
  UINT_PTR r = SetTimerInternal(q, hWnd, nIDEvent, uElapse, lpTimerFunc, false);
  WakeQueue(q, QS_TIMER);
  return r;
}

BOOL KillTimer(HWND hWnd, UINT_PTR uIDEvent) {
  // A thread without a queue (never made, or gone at its exit) holds no timers.
  ThreadQueue* q = CurrentQueueIfAny();
  if (!q) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (hWnd) {
    UserLock lk(S().lock);
    Wnd* w = Lookup(hWnd);
    if (w && w->queue.get() != q) {
      SetLastError(ERROR_ACCESS_DENIED);
      return FALSE;
    }
  }
  if (!KillTimerInternal(q, hWnd, uIDEvent, false)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return TRUE;
}

// ---- Hooks ----------------------------------------------------------------------------------

HHOOK SetWindowsHookExA(int idHook, HOOKPROC lpfn, HINSTANCE hmod, DWORD dwThreadId) {
  if (!ValidHookKind(idHook)) {
    SetLastError(ERROR_INVALID_HOOK_FILTER);
    return nullptr;
  }
  if (!lpfn) {
    SetLastError(ERROR_INVALID_FILTER_PROC);
    return nullptr;
  }
  HookTable& t = Hooks();
  std::lock_guard<std::mutex> lk(t.m);
  auto* h = new Hook{idHook, lpfn, dwThreadId, t.nextHandle++};
  t.chain.insert(t.chain.begin(), h);
  t.count[HookSlot(idHook)]++;
  ++t.live;
  return reinterpret_cast<HHOOK>(h->handle);
}

BOOL UnhookWindowsHookEx(HHOOK hhk) {
  HookTable& t = Hooks();
  std::lock_guard<std::mutex> lk(t.m);
  size_t i = FindHook(t, reinterpret_cast<uintptr_t>(hhk));
  if (i == t.chain.size()) {
    SetLastError(ERROR_INVALID_HOOK_HANDLE);
    return FALSE;
  }
  Hook* h = t.chain[i];
  t.count[HookSlot(h->id)]--;
  t.chain.erase(t.chain.begin() + static_cast<ptrdiff_t>(i));
  // A procedure running now (it may be the one unhooking itself) keeps the hook until it
  // returns; its CallNextHookEx then finds the handle gone and ends the chain.
  h->removed = true;
  if (h->calls == 0) {
    delete h;
    --t.live;
  }
  return TRUE;
}

LRESULT CallNextHookEx(HHOOK hhk, int nCode, WPARAM wParam, LPARAM lParam) {
  HookTable& t = Hooks();
  Hook* next;
  {
    std::lock_guard<std::mutex> lk(t.m);
    size_t i = FindHook(t, reinterpret_cast<uintptr_t>(hhk));
    if (i == t.chain.size()) return 0;
    next = AcquireHook(t, t.chain[i]->id, i + 1);
  }
  return next ? RunHook(next, nCode, wParam, lParam) : 0;
}

BOOL CallMsgFilterA(LPMSG lpMsg, int nCode) {
  if (!HookInstalled(WH_MSGFILTER)) return FALSE;
  return CallHooks(WH_MSGFILTER, nCode, 0, reinterpret_cast<LPARAM>(lpMsg)) != 0;
}
