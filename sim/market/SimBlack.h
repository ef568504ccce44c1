// Black's formula for options on a future (no rates: the margin is the premium), which prices the
// simulated TXO chain from its month's future.
#pragma once
#include <cmath>

inline double SimNormCdf(double x) { return 0.5 * std::erfc(-x / std::sqrt(2.0)); }

// Premium in index points. tau in years; sigma the yearly volatility.
inline double SimBlackPrice(bool call, double forward, double strike, double tau, double sigma) {
  if (!(forward > 0) || !(strike > 0)) return 0;
  if (tau <= 0 || sigma <= 0) return call ? std::fmax(forward - strike, 0.0) : std::fmax(strike - forward, 0.0);
  const double sd = sigma * std::sqrt(tau);
  const double d1 = (std::log(forward / strike) + 0.5 * sd * sd) / sd;
  const double d2 = d1 - sd;
  return call ? forward * SimNormCdf(d1) - strike * SimNormCdf(d2)
              : strike * SimNormCdf(-d2) - forward * SimNormCdf(-d1);
}

// The chain's volatility smile: higher away from the money.
inline double SimOptionVol(double forward, double strike) {
  const double m = std::log(strike / forward);
  return 0.16 + 4.0 * m * m;
}
