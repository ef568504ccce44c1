// A worker thread that runs one job and can be asked to stop: the job polls StopRequested (or
// waits with WaitForStop) and returns. Stop asks and waits a bounded time; a job that does not end
// by then is left to finish on its own, so quitting never hangs on it.
#pragma once
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

#include "platform/win32/wintypes.h"

constexpr unsigned kMsgStoppableThreadDone = 1447;  // wParam 1 finished by itself, 0 stopped

class CStoppableThread {
 public:
  // The job is handed its own view of the stop flag: it stays valid while the job runs, even
  // when Stop gave up on the job and its owner is gone.
  using Job = std::function<void(CStoppableThread&)>;
  static constexpr DWORD kStopWaitMs = 15000;

  CStoppableThread();
  virtual ~CStoppableThread();
  CStoppableThread(const CStoppableThread&) = delete;
  CStoppableThread& operator=(const CStoppableThread&) = delete;

  // Runs the job on a new thread; FALSE while one runs or when no thread can be started.
  // notify (may be NULL) is told the end.
  bool Start(Job job, HWND notify = nullptr);
  // Runs Run on a new thread.
  bool Start(HWND notify);
  // Asks the job to stop and waits for its end up to the stop wait (kStopWaitMs); a thread
  // cannot be ended from outside, so one still running then is left behind to end by itself.
  // Either way posts 1447 with wParam 0 to the notify window. Does nothing when nothing was
  // started.
  void Stop();
  // The longest Stop waits for the job (kStopWaitMs unless set).
  void SetStopWait(DWORD ms) { m_stopWaitMs = ms; }
  bool IsRunning() const { return m_thread != nullptr; }
  bool StopRequested() const;
  // Sleeps up to ms milliseconds (a negative ms: for as long as it takes) or until Stop is
  // called; true when a stop was asked.
  bool WaitForStop(int ms);

 protected:
  // The work of Start(HWND): the base only tells the window that it finished.
  virtual void Run();
  HWND NotifyWindow() const;

 private:
  struct Shared {
    std::mutex mu;
    std::condition_variable cv;
    bool stop = false;
    HWND notify = nullptr;
  };
  struct Launch;
  explicit CStoppableThread(std::shared_ptr<Shared> shared) : m_shared(std::move(shared)) {}
  static DWORD WINAPI ThreadProc(LPVOID param);

  std::shared_ptr<Shared> m_shared;
  HANDLE m_thread = nullptr;
  DWORD m_stopWaitMs = kStopWaitMs;
};
