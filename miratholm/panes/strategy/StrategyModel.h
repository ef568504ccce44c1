// An option strategy: a pack of option and futures legs, each bought or sold one contract unit
// (a leg of two units is listed twice), and the figures of its profit and loss: at each leg's
// expiry (intrinsic values), now (Black's price of every option leg with the time it has left),
// the break-even prices, the summed greeks and the extremes over a price range.
//
// Plain data; UI thread only.
#pragma once
#include <array>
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
// counts its two ends, but only its inner end when it runs to lo or hi.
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

// The statistics of a pack that the look-up list shows, at the nearest option expiry (the legs
// at their intrinsic values, as ProfitAtExpiry), with the underlying's price then lognormal
// around u (no drift: a futures price) at volatility sigma, and the likely prices those within
// band standard deviations of the log price's mean (the look-up's calculation parameter):
//   1 the net premium (NetPremium);
//   2 the expected profit and 3 the probability of a profit above 0, both over the likely
//     prices (the distribution cut there and scaled to a whole);
//   4 the largest profit (0 when the pack gains nowhere) and 5 the price it is taken at, 6 the
//     largest loss (a positive amount; 0 when the pack loses nowhere), over every price from 0
//     up, infinite when the profit or loss goes on growing with the price;
// and the break-even prices over every price (BreakEvens). All NaN (no prices) for a pack
// without legs, a price, sigma or band that is not positive; a pack without option legs is
// taken a day out.
struct StrategyStats {
  std::array<double, 6> stat{};
  std::vector<double> values;
};
StrategyStats CalcStrategyStats(const StrategyPack& pack, double u, double sigma, int32_t today, double band);

// The look-up list's columns 1 to 7 of the statistics: statistics 1 and 2 "%.2f", statistic 3
// times 100 "%.2f%%", statistics 4 and 6 "%.2f", 4 divided by 6 "%.4f" (noRatio when 6 is 0),
// the first value or the first two "%.2f,%.2f" (empty without values); "--" for a figure that
// is not a number.
std::array<std::string, 7> StrategyLookTexts(const StrategyStats& s, const std::string& noRatio);
