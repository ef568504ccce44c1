// A tick-size ladder: which prices are valid and how a price steps up and down.
//
// Prices are integers scaled by the symbol's decimal point, as in QuoteDataSource.h. Each step of
// the ladder covers the prices below its bound; a price that sits on a bound belongs to the step
// above (Taiwan: 10.00 moves by 0.05, 9.99 by 0.01). Every bound is a multiple of the tick above
// it, so the valid prices of a step are the multiples of its tick.
#pragma once
#include <cstdint>
#include <vector>

#include "clientlibs/HalpProxy/QuoteDataSource.h"

class SimSpreadLadder {
 public:
  // A fixed tick of 1 (indices, futures).
  SimSpreadLadder() = default;
  explicit SimSpreadLadder(const QuoteSpreadTable& table);

  // The tick that applies at p: the distance to the next valid price above a valid p.
  int32_t TickAt(int32_t p) const;
  bool IsValid(int32_t p) const;
  // The largest valid price <= p, and the smallest >= p.
  int32_t Floor(int32_t p) const;
  int32_t Ceil(int32_t p) const;
  // The valid price nearest to x (ties go up).
  int32_t Nearest(double x) const;
  // n valid prices above / below a valid price p.
  int32_t Up(int32_t p, int n = 1) const;
  int32_t Down(int32_t p, int n = 1) const;
  // Price limits at pct percent of the reference, each rounded to a valid price toward the
  // reference (the limit never exceeds pct percent).
  void Limits(int32_t reference, int pct, int32_t* upper, int32_t* lower) const;

  const std::vector<QuoteSpreadStep>& Steps() const { return steps_; }

 private:
  std::vector<QuoteSpreadStep> steps_;  // empty: tick 1 everywhere
};
