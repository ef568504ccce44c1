// The pace of password guessing at the doubles' doors (the trade login, the login server). The
// first wrong passwords of a name cost nothing; from then on every attempt for that name waits
// before it is checked, each wait twice the one before, up to a cap of a few seconds. The right
// password is still checked after its wait and let in: a stranger who keeps guessing only makes
// the guesses slow, and never keeps the holder out.
#pragma once

#include <algorithm>

namespace sim {

struct GuessPace {
  int freeFailures = 5;   // wrong passwords of a name before attempts for it wait
  int firstWaitMs = 250;  // the wait once freeFailures are reached
  int maxWaitMs = 4000;   // the cap of the wait

  // The wait of an attempt for a name that has `failures` wrong passwords within its window.
  int WaitMs(int failures) const {
    if (failures < std::max(freeFailures, 0) || firstWaitMs <= 0) return 0;
    long long wait = firstWaitMs;
    for (int n = std::max(freeFailures, 0); n < failures && wait < maxWaitMs; ++n) wait *= 2;
    return static_cast<int>(std::min<long long>(wait, std::max(maxWaitMs, firstWaitMs)));
  }
};

}  // namespace sim
