// A worker thread that posts one message to a window at a fixed interval: the pulse of the
// marquee strips. The worker only posts (wParam 0, lParam 0) to the target's window and sleeps;
// it touches nothing else, so the window does its work on its own thread when it gets the message.
//
// Suspend and Resume act as suspending a thread does: the worker has a suspend count, each Suspend
// raises it and each Resume lowers it (never below 0), and both return the count they found. Beside
// it the object keeps a resume balance (Start and every Resume +1, every Suspend -1). Stop resumes
// the worker until the balance is above 0 and the worker is no longer suspended, signals it and
// waits for it at most kStopWaitMs. The worker sleeps on the stop signal itself, so it ends at once
// and no post follows the stop.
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
  // The longest Stop waits for the worker to end.
  static constexpr int kStopWaitMs = 1000;

  CTimerThread() = default;
  ~CTimerThread() { Stop(); }
  CTimerThread(const CTimerThread&) = delete;
  CTimerThread& operator=(const CTimerThread&) = delete;

  // FALSE for no window object or no message, with a running worker left as it is. Otherwise
  // stops a running worker and starts a new one posting nMsg to the target's window every
  // nIntervalMs (100 when 0; a negative interval is a count of milliseconds taken unsigned, so
  // -1 posts once and then sleeps until the stop); FALSE when no thread can be made. The window
  // is looked up at each post, so a target whose window is made later gets the posts from then on.
  BOOL Start(CWnd* pTarget, UINT nMsg, int nIntervalMs);
  // Ends the worker; nothing without one.
  void Stop();
  // The worker's suspend count before the call; 0 and nothing done without a worker.
  DWORD Suspend();
  DWORD Resume();

  BOOL IsRunning() const { return m_state != nullptr; }
  // The interval of the running worker; 0 without one.
  int GetInterval() const;
  // The worker's suspend count; 0 without one.
  int GetSuspendCount() const;
  // Starts and Resumes less Suspends (with the Resumes of Stop) over the object's life.
  int GetResumeBalance() const { return m_nBalance; }

 private:
  struct State {
    std::mutex mutex;
    std::condition_variable wake;
    CWnd* target = nullptr;
    UINT msg = 0;
    int intervalMs = 0;
    bool stop = false;
    bool ended = false;
    int suspended = 0;
  };
  std::shared_ptr<State> m_state;
  std::thread m_worker;
  int m_nBalance = 0;
};
