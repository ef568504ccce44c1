// A thread that calls a function every few milliseconds until stopped: what runs a market or a
// replay on its own clock. Stop returns after the last call has returned.
#pragma once
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class SimPumpThread {
 public:
  SimPumpThread() = default;
  ~SimPumpThread() { Stop(); }
  SimPumpThread(const SimPumpThread&) = delete;
  SimPumpThread& operator=(const SimPumpThread&) = delete;

  // False when already running.
  bool Start(std::function<void()> pump, int intervalMs);
  // The same, with a pump that says how long (ms) it has nothing to do: the thread sleeps that
  // long (at least intervalMs), so a market with nothing due does not wake.
  bool StartPaced(std::function<int()> pump, int intervalMs);
  void Stop();
  bool Running() const;
  // The pump is called again now, whatever its sleep had left (the clock it paces by moved).
  void Wake();

 private:
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::thread thread_;
  bool stopping_ = false;
  bool woken_ = false;
};
