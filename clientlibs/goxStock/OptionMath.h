// Black's model of an option on a futures or index price f (no discounting: the option's
// premium is margined like the futures), strike k, yearly volatility sigma and t years left, and
// what the quote library derives from it. Every function gives NaN where the figure is not
// defined (a price, strike, volatility or time that is not positive or not finite).
#pragma once

namespace gox_option {

double BlackPrice(bool call, double f, double k, double sigma, double t);
// The volatility whose Black price is price; NaN when none is defined: a price below the
// intrinsic value or at or above f for a call (k for a put), or outside the prices of the
// volatilities 0.0001 .. 5. Bisection stopping after at most 100 steps.
double ImpliedVolatility(bool call, double price, double f, double k, double t);

struct Greeks {
  double delta;  // change of the premium per point of the underlying
  double gamma;  // change of the delta per point
  double theta;  // change of the premium per calendar day
  double vega;   // change of the premium per volatility point (0.01)
};
Greeks BlackGreeks(bool call, double f, double k, double sigma, double t);

// The yearly volatility of log returns of closes (oldest first), from 252 trading days a year;
// NaN for fewer than three closes or a close that is not positive.
double HistoricalVolatility(const double* closes, int count);

}  // namespace gox_option
