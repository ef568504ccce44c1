// A worker thread that runs one job and can be asked to stop: the job polls StopRequested (or
// waits with WaitForStop) and returns; Stop asks and joins, so no thread outlives its owner.
#pragma once
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/win32/wintypes.h"

constexpr unsigned kMsgStoppableThreadDone = 1447;  // wParam 1 finished by itself, 0 stopped

class CStoppableThread {
 public:
  using Job = std::function<void(CStoppableThread&)>;
  CStoppableThread() = default;
  virtual ~CStoppableThread() { Stop(); }
  CStoppableThread(const CStoppableThread&) = delete;
  CStoppableThread& operator=(const CStoppableThread&) = delete;

  // Runs the job on a new thread; FALSE while one runs. notify (may be NULL) is told the end.
  bool Start(Job job, HWND notify = nullptr);
  // Runs Run on a new thread.
  bool Start(HWND notify);
  // Asks the job to stop, waits for its end (a thread cannot be ended from outside here, so a job
  // that never looks at the flag is waited for) and posts 1447 with wParam 0 to the notify
  // window. Does nothing when nothing was started.
  void Stop();
  bool IsRunning() const { return m_thread.joinable(); }
  bool StopRequested() const { return m_stop.load(); }
  // Sleeps up to ms milliseconds (a negative ms: for as long as it takes) or until Stop is
  // called; true when a stop was asked.
  bool WaitForStop(int ms);

 protected:
  // The work of Start(HWND): the base only tells the window that it finished.
  virtual void Run();
  HWND NotifyWindow() const { return m_notify; }

 private:
  std::thread m_thread;
  std::atomic<bool> m_stop{false};
  std::mutex m_mu;
  std::condition_variable m_cv;
  HWND m_notify = nullptr;
};
