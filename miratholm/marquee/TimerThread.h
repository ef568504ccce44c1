// A worker thread that posts one message to a window at a fixed interval: the pulse of the
// marquee strips. The worker only posts (wParam 0, lParam 0) and sleeps; it touches nothing else,
// so the window does its work on its own thread when it gets the message.
//
// Suspend and Resume are counted, as suspending a thread is: each Suspend needs its Resume before
// the worker posts again. Stop wakes a suspended worker, asks it to end and joins it: the worker
// sleeps on the stop signal itself, so it ends at once and no post follows the stop.
#pragma once
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/mfc/CWnd.h"

class CTimerThread {
 public:
  // The interval a Start with 0 gives.
  static constexpr int kDefaultIntervalMs = 100;

  CTimerThread() = default;
  ~CTimerThread() { Stop(); }
  CTimerThread(const CTimerThread&) = delete;
  CTimerThread& operator=(const CTimerThread&) = delete;

  // Stops a running worker and starts a new one posting nMsg to the window every nIntervalMs
  // (100 when 0). FALSE for no window (or one without its handle), no message, a negative
  // interval, or when no thread can be made.
  BOOL Start(CWnd* pTarget, UINT nMsg, int nIntervalMs);
  // Ends the worker; nothing without one.
  void Stop();
  // Counted; no effect without a worker.
  void Suspend();
  void Resume();

  BOOL IsRunning() const { return m_state != nullptr; }
  // The interval of the running worker; 0 without one.
  int GetInterval() const;
  // How many Suspends wait for their Resume.
  int GetSuspendCount() const;

 private:
  struct State {
    std::mutex mutex;
    std::condition_variable wake;
    bool stop = false;
    bool ended = false;
    int suspended = 0;
    int intervalMs = 0;
  };
  std::shared_ptr<State> m_state;
  std::thread m_worker;
};
