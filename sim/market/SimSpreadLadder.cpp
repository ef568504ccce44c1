#include "sim/market/SimSpreadLadder.h"

#include <cmath>
#include <limits>

namespace {

int64_t FloorTo(int64_t p, int64_t t) { return (p >= 0 ? p / t : -((-p + t - 1) / t)) * t; }

// The tick of p's step. Kept here, where the public members inline it: the market's history asks
// a ladder for a limit and a nearest price on every day of every symbol.
inline int32_t StepTick(const std::vector<QuoteSpreadStep>& steps, int32_t p) {
  for (const QuoteSpreadStep& s : steps)
    if (p < s.below) return s.tick;
  return steps.empty() ? 1 : steps.back().tick;
}

// p floored to a multiple of t; a price of the usual sign takes the unsigned 32-bit division, the
// same quotient as the wide one at a fraction of its cost.
inline int32_t FloorToTick(int32_t p, int32_t t) {
  if (t == 1) return p;
  if (p >= 0 && t > 0) {
    const uint32_t u = static_cast<uint32_t>(p), ut = static_cast<uint32_t>(t);
    return static_cast<int32_t>(u - u % ut);
  }
  return static_cast<int32_t>(FloorTo(p, t));
}

}  // namespace

SimSpreadLadder::SimSpreadLadder(const QuoteSpreadTable& table) : steps_(table.steps) {}

int32_t SimSpreadLadder::TickAt(int32_t p) const { return StepTick(steps_, p); }

bool SimSpreadLadder::IsValid(int32_t p) const { return Floor(p) == p; }

int32_t SimSpreadLadder::Floor(int32_t p) const {
  // Every bound is a multiple of the tick at and above it, so flooring to the tick of p's own
  // step can never leave the step.
  return FloorToTick(p, StepTick(steps_, p));
}

int32_t SimSpreadLadder::Ceil(int32_t p) const {
  const int32_t t = StepTick(steps_, p);
  const int32_t f = FloorToTick(p, t);
  // The floor stays in p's step (see Floor), so the price above it is one of that step's ticks.
  return f == p ? p : f + t;
}

int32_t SimSpreadLadder::Nearest(double x) const {
  if (x >= static_cast<double>(std::numeric_limits<int32_t>::max() / 2)) x = std::numeric_limits<int32_t>::max() / 2;
  if (x <= static_cast<double>(std::numeric_limits<int32_t>::min() / 2)) x = std::numeric_limits<int32_t>::min() / 2;
  // A price is positive: truncation is its floor, without the library's call.
  const int32_t p = static_cast<int32_t>(x >= 0 ? x : std::floor(x));
  const int32_t t = StepTick(steps_, p);
  const int32_t f = FloorToTick(p, t);
  const int32_t u = f + t;  // Up(f): f is in p's step
  return (x - f) < (u - x) ? f : u;
}

int32_t SimSpreadLadder::Up(int32_t p, int n) const {
  for (int i = 0; i < n; ++i) p += StepTick(steps_, p);
  return p;
}

int32_t SimSpreadLadder::Down(int32_t p, int n) const {
  // Moving down from a bound takes the finer tick of the step below it.
  for (int i = 0; i < n; ++i) p -= StepTick(steps_, p - 1);
  return p;
}

void SimSpreadLadder::Limits(int32_t reference, int pct, int32_t* upper, int32_t* lower) const {
  const int64_t ref = reference;
  // Exact integer bounds: floor(ref * (100 + pct) / 100) and ceil(ref * (100 - pct) / 100).
  const int64_t up = ref * (100 + pct) / 100;
  const int64_t downNum = ref * (100 - pct);
  const int64_t down = downNum / 100 + (downNum % 100 != 0 ? 1 : 0);
  const int32_t u = static_cast<int32_t>(up), d = static_cast<int32_t>(down);
  *upper = FloorToTick(u, StepTick(steps_, u));
  // Ceil: the floor stays in the step, so the price above it is one of that step's ticks.
  const int32_t td = StepTick(steps_, d), fd = FloorToTick(d, td);
  *lower = fd == d ? d : fd + td;
}
