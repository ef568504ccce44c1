// A worker thread that runs one job and can be asked to stop: the job polls StopRequested (or
// waits with WaitForStop) and returns; Stop asks and joins, so no thread outlives its owner.
#pragma once
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class CStoppableThread {
 public:
  using Job = std::function<void(CStoppableThread&)>;
  CStoppableThread() = default;
  ~CStoppableThread() { Stop(); }
  CStoppableThread(const CStoppableThread&) = delete;
  CStoppableThread& operator=(const CStoppableThread&) = delete;

  // FALSE while a job runs.
  bool Start(Job job);
  // Asks the job to stop and waits for its end. Safe to call when nothing runs.
  void Stop();
  bool IsRunning() const { return m_thread.joinable(); }
  bool StopRequested() const { return m_stop.load(); }
  // Sleeps up to ms milliseconds or until Stop is called; true when a stop was asked.
  bool WaitForStop(int ms);

 private:
  std::thread m_thread;
  std::atomic<bool> m_stop{false};
  std::mutex m_mu;
  std::condition_variable m_cv;
};
