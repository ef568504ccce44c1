/*
 * Supplies market time from the wall clock or from a scaled steady clock. The scaled clock adds
 * the real time since its last base, times the speed, under one mutex.
 */
#include "sim/market/SimClock.h"

int64_t SimRealClock::NowMs() const { return SimWallNowMs(); }

SimScaledClock::SimScaledClock(int64_t startMs, double speed)
    : baseMs_(startMs), baseReal_(Steady::now()), speed_(speed > 0 ? speed : 1) {}

int64_t SimScaledClock::NowMs() const {
  std::lock_guard<std::mutex> lock(mutex_);
  const double elapsed =
      std::chrono::duration<double, std::milli>(Steady::now() - baseReal_).count();
  return baseMs_ + static_cast<int64_t>(elapsed * speed_);
}

void SimScaledClock::SetSpeed(double speed) {
  if (!(speed > 0)) return;
  std::lock_guard<std::mutex> lock(mutex_);
  const Steady::time_point now = Steady::now();
  // Time run at the old speed is banked first: 1000 ms at speed 600 adds 600000 to the base.
  baseMs_ += static_cast<int64_t>(std::chrono::duration<double, std::milli>(now - baseReal_).count() * speed_);
  baseReal_ = now;
  speed_ = speed;
}

double SimScaledClock::Speed() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return speed_;
}
