#include "sim/market/SimSpreadLadder.h"

#include <cmath>
#include <limits>

namespace {
int64_t FloorTo(int64_t p, int64_t t) { return (p >= 0 ? p / t : -((-p + t - 1) / t)) * t; }
}  // namespace

SimSpreadLadder::SimSpreadLadder(const QuoteSpreadTable& table) : steps_(table.steps) {}

int32_t SimSpreadLadder::TickAt(int32_t p) const {
  for (const QuoteSpreadStep& s : steps_)
    if (p < s.below) return s.tick;
  return steps_.empty() ? 1 : steps_.back().tick;
}

bool SimSpreadLadder::IsValid(int32_t p) const { return Floor(p) == p; }

int32_t SimSpreadLadder::Floor(int32_t p) const {
  // Every bound is a multiple of the tick at and above it, so flooring to the tick of p's own
  // step can never leave the step.
  return static_cast<int32_t>(FloorTo(p, TickAt(p)));
}

int32_t SimSpreadLadder::Ceil(int32_t p) const {
  const int32_t f = Floor(p);
  return f == p ? p : Up(f);
}

int32_t SimSpreadLadder::Nearest(double x) const {
  if (x >= static_cast<double>(std::numeric_limits<int32_t>::max() / 2)) x = std::numeric_limits<int32_t>::max() / 2;
  if (x <= static_cast<double>(std::numeric_limits<int32_t>::min() / 2)) x = std::numeric_limits<int32_t>::min() / 2;
  const int32_t f = Floor(static_cast<int32_t>(std::floor(x)));
  const int32_t u = Up(f);
  return (x - f) < (u - x) ? f : u;
}

int32_t SimSpreadLadder::Up(int32_t p, int n) const {
  for (int i = 0; i < n; ++i) p += TickAt(p);
  return p;
}

int32_t SimSpreadLadder::Down(int32_t p, int n) const {
  // Moving down from a bound takes the finer tick of the step below it.
  for (int i = 0; i < n; ++i) p -= TickAt(p - 1);
  return p;
}

void SimSpreadLadder::Limits(int32_t reference, int pct, int32_t* upper, int32_t* lower) const {
  const int64_t ref = reference;
  // Exact integer bounds: floor(ref * (100 + pct) / 100) and ceil(ref * (100 - pct) / 100).
  const int64_t up = ref * (100 + pct) / 100;
  const int64_t downNum = ref * (100 - pct);
  const int64_t down = downNum / 100 + (downNum % 100 != 0 ? 1 : 0);
  *upper = Floor(static_cast<int32_t>(up));
  *lower = Ceil(static_cast<int32_t>(down));
}
