// The clocks the simulated market runs on. A market asks its clock for the time and generates
// every event up to it; what the market does never depends on how often it asks, so a clock that
// jumps a whole day gives the same day as one that creeps through it.
#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>

#include "sim/clock/SimWallClock.h"

class ISimClock {
 public:
  virtual ~ISimClock() = default;
  // Market time: milliseconds since 1970-01-01 00:00 of the market's wall clock (SimCalendar.h).
  virtual int64_t NowMs() const = 0;
};

// The market's wall clock (SimWallNowMs).
class SimRealClock : public ISimClock {
 public:
  int64_t NowMs() const override;
};

// A clock that starts at a given market time and runs `speed` times as fast as the machine's
// steady clock (speed 600 runs a trading day in 27 seconds). Changing the speed keeps the time
// continuous.
class SimScaledClock : public ISimClock {
 public:
  SimScaledClock(int64_t startMs, double speed);
  int64_t NowMs() const override;
  void SetSpeed(double speed);
  double Speed() const;

 private:
  using Steady = std::chrono::steady_clock;
  mutable std::mutex mutex_;
  int64_t baseMs_;
  Steady::time_point baseReal_;
  double speed_;
};

// A clock that moves only when told: tests and tools drive it.
class SimManualClock : public ISimClock {
 public:
  explicit SimManualClock(int64_t startMs) : ms_(startMs) {}
  int64_t NowMs() const override { return ms_.load(std::memory_order_acquire); }
  void Set(int64_t ms) { ms_.store(ms, std::memory_order_release); }
  void Advance(int64_t deltaMs) { ms_.fetch_add(deltaMs, std::memory_order_acq_rel); }

 private:
  std::atomic<int64_t> ms_;
};
