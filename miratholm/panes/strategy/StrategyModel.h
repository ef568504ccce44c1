// An option strategy: a pack of option and futures legs, each bought or sold one contract unit
// (a leg of two units is listed twice), and the figures of its profit and loss: at each leg's
// expiry (intrinsic values), now (Black's price of every option leg with the time it has left),
// the break-even prices, the summed greeks and the extremes over a price range.
//
// Plain data; UI thread only.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "clientlibs/goxStock/OptionMath.h"

enum class LegKind { kCall, kPut, kFutures };

struct StrategyLeg {
  std::string id;       // the contract's symbol
  LegKind kind = LegKind::kCall;
  char side = 'B';      // 'B' bought, 'S' sold
  double strike = 0;    // options only
  int32_t expiry = 0;   // yyyymmdd; the last trading day
  double premium = 0;   // the price the leg is opened at (the futures' price for a futures leg)

  bool IsOption() const { return kind != LegKind::kFutures; }
  double Sign() const { return side == 'S' ? -1.0 : 1.0; }
  // The leg's value at its expiry with the underlying at u: the intrinsic value, or u itself.
  double ExpiryValue(double u) const;
};

struct StrategyPack {
  std::vector<StrategyLeg> legs;
  bool best = false;
  // The same combination: the same contracts with the same sides, in whatever order.
  bool SameAs(const StrategyPack& other) const;
  bool Holds(const std::string& id) const;
};

// Profit of the pack in points when every leg is valued at expiry with the underlying at u.
double ProfitAtExpiry(const StrategyPack& pack, double u);

// Profit now with the underlying at u: option legs at Black's price with volatility sigma and
// the years from today (yyyymmdd) to their expiry; a leg at or past its expiry counts its
// intrinsic value. NaN for a volatility that is not positive.
double ProfitNow(const StrategyPack& pack, double u, double sigma, int32_t today);

// Years from day a to day b (calendar days over 365); 0 when b is not after a or a date is bad.
double YearsBetween(int32_t a, int32_t b);

// The prices in [lo, hi] where the profit at expiry crosses zero, ascending. The profit is
// linear between strikes, so every crossing is found exactly; a stretch lying flat on zero
// counts its two ends.
std::vector<double> BreakEvens(const StrategyPack& pack, double lo, double hi);

// The pack's greeks now: each option leg's Black greeks times its sign, a futures leg a delta of
// its sign. NaN figures when sigma is not positive.
gox_option::Greeks PackGreeks(const StrategyPack& pack, double u, double sigma, int32_t today);

// Extremes of the profit at expiry over [lo, hi] (taken at the strikes and the ends) and whether
// the profit keeps rising (or falling) as the price rises past every strike (unbounded).
struct ProfitRange {
  double maxProfit = 0, maxLoss = 0;
  bool unboundedProfit = false, unboundedLoss = false;
};
ProfitRange ProfitExtremes(const StrategyPack& pack, double lo, double hi);

// The net premium paid for the pack (positive: paid, negative: received); futures legs none.
double NetPremium(const StrategyPack& pack);
