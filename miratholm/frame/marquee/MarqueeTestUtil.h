// For the tests of the marquee strips: the UI thread's messages pumped, the strips' pulses among
// them, until a condition holds or half a minute has gone by; whether it holds.
#pragma once
#include <chrono>
#include <functional>
#include <thread>

#include "platform/user/user_testutil.h"

inline bool PumpUntil(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!done() && std::chrono::steady_clock::now() < deadline) {
    usertest::Pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return done();
}
