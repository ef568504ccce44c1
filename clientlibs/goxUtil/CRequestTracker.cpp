/*
 * Turns completions reported from other threads into the end of a nested message loop. Complete
 * queues the result under a lock and posts a message to the tracker's hidden window; WndProc,
 * running inside Wait's loop, takes the matching entry and marks the wait done. The queue and the
 * window handle sit in a shared State, while the wait's own fields are touched only on the waiting
 * thread and need no lock. Init must come before Wait, and Fini cuts the link to late completions.
 */
#include "clientlibs/goxUtil/CRequestTracker.h"

#include <algorithm>
#include <deque>
#include <mutex>
#include <utility>

#include "platform/win32/threads.h"

namespace {

constexpr UINT WM_TRACKER_COMPLETE = WM_APP + 0x2A1;
constexpr UINT_PTR kTimeoutTimer = 1;
// Completions nobody waits for are kept for a later Wait, but only the newest few.
constexpr size_t kKeptCompletions = 64;
const char kClassName[] = "GoxRequestTracker";

}  // namespace

// Everything in here is guarded by lock, because Complete may run on another thread while the
// tracker waits or finishes.
struct CRequestNotify::State {
  std::mutex lock;
  HWND hWnd = nullptr;  // NULL once the tracker is finished
  std::deque<std::pair<const void*, void*>> done;

  // Removes and gives the completion of pRequest (of any request for NULL).
  bool Take(const void* pRequest, void** ppResult) {
    std::lock_guard<std::mutex> g(lock);
    // Entries are in order of arrival, so a NULL request takes the oldest one.
    auto it = std::find_if(done.begin(), done.end(), [&](const auto& d) { return pRequest == nullptr || d.first == pRequest; });
    if (it == done.end()) return false;
    *ppResult = it->second;
    done.erase(it);
    return true;
  }
};

void CRequestNotify::Complete(const void* pRequest, void* pResult) {
  // The local copy keeps the State alive until this call returns.
  std::shared_ptr<State> st = m_state;
  if (!st) return;
  HWND hWnd;
  {
    std::lock_guard<std::mutex> g(st->lock);
    if (st->hWnd == nullptr) return;
    st->done.emplace_back(pRequest, pResult);
    // The 65th unclaimed completion pushes out the oldest, and a later Wait for that one will no
    // longer find it.
    if (st->done.size() > kKeptCompletions) st->done.pop_front();
    hWnd = st->hWnd;
  }
  // The message carries no data; it only tells the window to look in the queue. It is posted after
  // the lock is released, and if the window has gone by then the post simply fails.
  PostMessageA(hWnd, WM_TRACKER_COMPLETE, 0, 0);
}

CRequestTracker::CRequestTracker() = default;

CRequestTracker::~CRequestTracker() { Fini(); }

BOOL CRequestTracker::IsInit() const { return m_hWnd != nullptr; }

BOOL CRequestTracker::Init(HWND /*hOwner*/, int /*nFlags*/) {
  if (m_hWnd) return TRUE;
  WNDCLASSA wc = {};
  wc.lpfnWndProc = WndProc;
  wc.lpszClassName = kClassName;
  RegisterClassA(&wc);  // fails harmlessly once the class exists
  HWND h = CreateWindowExA(0, kClassName, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
  if (h == nullptr) return FALSE;
  // WndProc finds its tracker through this slot. Messages sent while the window is being created
  // arrive before it is set and get default handling.
  SetWindowLongPtrA(h, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  m_hWnd = h;
  m_dwThread = GetCurrentThreadId();
  m_notify.m_state = std::make_shared<CRequestNotify::State>();
  m_notify.m_state->hWnd = h;
  return TRUE;
}

void CRequestTracker::Fini() {
  if (!m_hWnd) return;
  // Must come before the window goes, so that a Wait further up the stack sees m_bDone and leaves
  // its loop.
  Abort(REQUEST_ABORTED);
  {
    std::lock_guard<std::mutex> g(m_notify.m_state->lock);
    // Complete checks this handle under the same lock, so from here on completions are dropped.
    // The State itself stays allocated for them to look at.
    m_notify.m_state->hWnd = nullptr;
    m_notify.m_state->done.clear();
  }
  SetWindowLongPtrA(m_hWnd, GWLP_USERDATA, 0);
  DestroyWindow(m_hWnd);
  m_hWnd = nullptr;
}

BOOL CRequestTracker::Wait(const void* pRequest, int nTimeoutSeconds, int* pStatus) {
  if (!m_hWnd || pStatus == nullptr || GetCurrentThreadId() != m_dwThread || m_bWaiting) return FALSE;
  // Cleared first, so GetResult gives NULL after a time-out or abort instead of an older result.
  m_pResult = nullptr;
  void* result = nullptr;
  // Catches a completion that arrived earlier and whose message was already swallowed. One
  // arriving after this check posts a message that the loop below will dispatch. With a time-out
  // of 0 or less, Wait is a plain poll.
  if (m_notify.m_state->Take(pRequest, &result)) {
    m_pResult = result;
    *pStatus = REQUEST_COMPLETED;
    return TRUE;
  }
  if (nTimeoutSeconds <= 0) {
    *pStatus = REQUEST_TIMEDOUT;
    return TRUE;
  }
  m_bWaiting = true;
  m_bDone = false;
  m_nStatus = REQUEST_ABORTED;
  m_pWaitRequest = pRequest;
  // Multiplied as long long because 2147484 seconds or more would overflow an int in milliseconds;
  // the result is capped at 0x7FFFFFFF.
  const UINT ms = (UINT)std::min<long long>((long long)nTimeoutSeconds * 1000, 0x7FFFFFFF);
  SetTimer(m_hWnd, kTimeoutTimer, ms, nullptr);
  MSG msg;
  while (!m_bDone) {
    BOOL r = GetMessageA(&msg, nullptr, 0, 0);
    if (r == 0) {
      // GetMessage has consumed the WM_QUIT, so it is posted again with its exit code for the
      // outer loop to end as well.
      PostQuitMessage((int)msg.wParam);
      m_nStatus = REQUEST_ABORTED;
      break;
    }
    if (r == -1) {
      m_nStatus = REQUEST_ABORTED;
      break;
    }
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  // The handle is NULL here when a handler called Fini during the wait; the timer went with its
  // window.
  if (m_hWnd) KillTimer(m_hWnd, kTimeoutTimer);
  m_bWaiting = false;
  *pStatus = m_nStatus;
  return TRUE;
}

void CRequestTracker::Abort(int nStatus) {
  // The first outcome wins: once a wait is done, a later Abort does not change its status.
  if (!m_bWaiting || m_bDone) return;
  m_nStatus = nStatus;
  m_bDone = true;
  // Wakes the loop when Abort comes from a handler that is not a message (a hook, a timer
  // procedure) as well.
  if (m_hWnd) PostMessageA(m_hWnd, WM_NULL, 0, 0);
}

LRESULT CALLBACK CRequestTracker::WndProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<CRequestTracker*>(GetWindowLongPtrA(hWnd, GWLP_USERDATA));
  if (self && self->m_bWaiting && !self->m_bDone) {
    if (msg == WM_TRACKER_COMPLETE) {
      void* result = nullptr;
      // No match means that another request completed. Its entry stays queued and the wait goes
      // on.
      if (self->m_notify.m_state->Take(self->m_pWaitRequest, &result)) {
        self->m_pResult = result;
        self->m_nStatus = REQUEST_COMPLETED;
        self->m_bDone = true;
      }
      return 0;
    }
    if (msg == WM_TIMER && wParam == kTimeoutTimer) {
      self->m_nStatus = REQUEST_TIMEDOUT;
      self->m_bDone = true;
      return 0;
    }
  }
  // With no wait running, the message is swallowed but the completion remains queued for a later
  // Wait.
  if (msg == WM_TRACKER_COMPLETE) return 0;
  return DefWindowProcA(hWnd, msg, wParam, lParam);
}
