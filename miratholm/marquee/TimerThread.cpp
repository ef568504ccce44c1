#include "miratholm/marquee/TimerThread.h"

#include <chrono>
#include <thread>

#include "platform/user/window.h"

BOOL CTimerThread::Start(CWnd* pTarget, UINT nMsg, int nIntervalMs) {
  Stop();
  if (pTarget == nullptr || pTarget->m_hWnd == nullptr || nMsg == 0 || nIntervalMs < 0) return FALSE;
  auto state = std::make_shared<State>();
  state->intervalMs = nIntervalMs == 0 ? kDefaultIntervalMs : nIntervalMs;
  const HWND hWnd = pTarget->m_hWnd;
  try {
    m_worker = std::thread([state, hWnd, nMsg] {
      std::unique_lock<std::mutex> lock(state->mutex);
      while (!state->stop) {
        if (state->suspended > 0) {
          state->wake.wait(lock, [&] { return state->stop || state->suspended == 0; });
          continue;
        }
        lock.unlock();
        ::PostMessageA(hWnd, nMsg, 0, 0);
        lock.lock();
        // Sleeps the interval; a suspension while asleep holds the next post back.
        state->wake.wait_for(lock, std::chrono::milliseconds(state->intervalMs), [&] { return state->stop; });
      }
      state->ended = true;
      state->wake.notify_all();
    });
  } catch (...) {
    return FALSE;
  }
  m_state = std::move(state);
  return TRUE;
}

void CTimerThread::Stop() {
  std::shared_ptr<State> state = std::move(m_state);
  m_state.reset();
  if (state) {
    std::lock_guard<std::mutex> lock(state->mutex);
    state->suspended = 0;
    state->stop = true;
    state->wake.notify_all();
  }
  if (m_worker.joinable()) m_worker.join();
}

void CTimerThread::Suspend() {
  if (!m_state) return;
  std::lock_guard<std::mutex> lock(m_state->mutex);
  ++m_state->suspended;
}

void CTimerThread::Resume() {
  if (!m_state) return;
  std::lock_guard<std::mutex> lock(m_state->mutex);
  if (m_state->suspended > 0 && --m_state->suspended == 0) m_state->wake.notify_all();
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
