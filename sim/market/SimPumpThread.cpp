/*
 * Calls a function over and over on one thread, sleeping between calls until the pause ends or a
 * wake or a stop cuts it short. The plain form is the paced one with an idle time of 0, and the
 * mutex is free while the function runs.
 */
#include "sim/market/SimPumpThread.h"

#include <pthread.h>
#include <algorithm>
#include <chrono>

bool SimPumpThread::Start(std::function<void()> pump, int intervalMs) {
  return StartPaced(
      [pump = std::move(pump)] {
        pump();
        return 0;
      },
      intervalMs);
}

bool SimPumpThread::StartPaced(std::function<int()> pump, int intervalMs) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (thread_.joinable()) return false;
  stopping_ = false;
  const int interval = std::max(1, intervalMs);
  thread_ = std::thread([this, pump = std::move(pump), interval] {
    pthread_setname_np(pthread_self(), "market-pump");
    std::unique_lock<std::mutex> lk(mutex_);
    while (!stopping_) {
      // Cleared before the call, so a Wake that arrives while the pump runs is kept and the wait
      // below returns at once.
      woken_ = false;
      lk.unlock();
      const int idle = pump();
      lk.lock();
      wake_.wait_for(lk, std::chrono::milliseconds(std::max(interval, idle)), [this] { return stopping_ || woken_; });
    }
  });
  return true;
}

void SimPumpThread::Stop() {
  std::thread t;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    // The handle is moved out so that the join runs without the mutex, which the pump thread needs
    // to leave its loop.
    t = std::move(thread_);
  }
  wake_.notify_all();
  if (t.joinable()) t.join();
}

void SimPumpThread::Wake() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    woken_ = true;
  }
  wake_.notify_all();
}

bool SimPumpThread::Running() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return thread_.joinable();
}
