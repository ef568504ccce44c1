// The clocks the simulated market runs on. A market asks its clock for the time and generates
// every event up to it; what the market does never depends on how often it asks, so a clock that
// jumps a whole day gives the same day as one that creeps through it.
#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>

class ISimClock {
 public:
  virtual ~ISimClock() = default;
  // Market time: milliseconds since 1970-01-01 00:00 of the market's wall clock (SimCalendar.h).
  virtual int64_t NowMs() const = 0;
};

// The market's wall clock now (market time, SimCalendar.h): the machine's clock at Taipei time,
// unless the environment variable GOX_MARKET_CLOCK sets it. Its value is a market time, "HH:MM"
// (today) or "YYYYMMDD HH:MM" (seconds may follow, "HH:MM:SS"): the process's first reading
// gives that time and the clock runs on from there at the machine's pace, so a whole run (a
// test suite, a demo) can be played at any hour of any day. A bad value reads as the machine's
// clock; SimMarketClockError says why.
int64_t SimWallNowMs();
// Why GOX_MARKET_CLOCK cannot be read (empty when unset or good).
const char* SimMarketClockError();
// Parses a GOX_MARKET_CLOCK value against today's market date; false for anything else.
bool SimParseMarketClock(const char* text, int32_t today, int64_t* atMs);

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
