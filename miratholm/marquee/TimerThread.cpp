#include "miratholm/marquee/TimerThread.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

#include "platform/user/window.h"

namespace {

// The window of the target as it stands now. The owner's thread makes and destroys that window,
// so the handle is read as one machine word.
HWND WindowOf(CWnd* target) {
  return std::atomic_ref<HWND>(target->m_hWnd).load(std::memory_order_acquire);
}

}  // namespace

BOOL CTimerThread::Start(CWnd* pTarget, UINT nMsg, int nIntervalMs) {
  if (pTarget == nullptr || nMsg == 0) return FALSE;
  Stop();
  auto state = std::make_shared<State>();
  state->target = pTarget;
  state->msg = nMsg;
  state->intervalMs = nIntervalMs == 0 ? kDefaultIntervalMs : nIntervalMs;
  try {
    m_worker = std::thread([state] {
      // The interval is a count of milliseconds taken unsigned, as a thread's sleep takes it.
      const auto pause = std::chrono::milliseconds(static_cast<std::uint32_t>(state->intervalMs));
      std::unique_lock<std::mutex> lock(state->mutex);
      while (!state->stop) {
        if (state->suspended > 0) {
          state->wake.wait(lock, [&] { return state->stop || state->suspended == 0; });
          continue;
        }
        // Posting under the lock: once Stop or Suspend has returned, no post follows.
        if (HWND hWnd = WindowOf(state->target)) ::PostMessageA(hWnd, state->msg, 0, 0);
        // Sleeps the interval; a suspension while asleep holds the next post back.
        state->wake.wait_for(lock, pause, [&] { return state->stop; });
      }
      state->ended = true;
      state->wake.notify_all();
    });
  } catch (...) {
    return FALSE;
  }
  m_state = std::move(state);
  ++m_nBalance;
  return TRUE;
}

void CTimerThread::Stop() {
  if (!m_state) return;
  bool ended;
  {
    std::unique_lock<std::mutex> lock(m_state->mutex);
    // Resumed until the balance is above 0, and further while Resumes given to a running worker
    // have left the balance above the suspensions still in force: a worker left suspended would
    // never see the stop.
    while (m_nBalance <= 0 || m_state->suspended > 0) {
      ++m_nBalance;
      if (m_state->suspended > 0) --m_state->suspended;
    }
    m_state->stop = true;
    m_state->wake.notify_all();
    ended = m_state->wake.wait_for(lock, std::chrono::milliseconds(kStopWaitMs), [&] { return m_state->ended; });
  }
  // A worker that has not ended in time keeps its own share of the state and ends on its own.
  if (ended) m_worker.join();
  else m_worker.detach();
  m_state.reset();
}

DWORD CTimerThread::Suspend() {
  if (!m_state) return 0;
  std::lock_guard<std::mutex> lock(m_state->mutex);
  --m_nBalance;
  return static_cast<DWORD>(m_state->suspended++);
}

DWORD CTimerThread::Resume() {
  if (!m_state) return 0;
  std::lock_guard<std::mutex> lock(m_state->mutex);
  ++m_nBalance;
  const int before = m_state->suspended;
  if (before > 0 && --m_state->suspended == 0) m_state->wake.notify_all();
  return static_cast<DWORD>(before);
}

int CTimerThread::GetInterval() const {
  if (!m_state) return 0;
  std::lock_guard<std::mutex> lock(m_state->mutex);
  return m_state->intervalMs;
}

int CTimerThread::GetSuspendCount() const {
  if (!m_state) return 0;
  std::lock_guard<std::mutex> lock(m_state->mutex);
  return m_state->suspended;
}
