/*
 * Computes Black option prices and greeks, finds a volatility by inverting BlackPrice, and
 * measures volatility from past closes. The functions share no state and report unusable input as
 * NaN, so callers must test for it.
 */
#include "clientlibs/goxStock/OptionMath.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace gox_option {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

double NormCdf(double x) { return 0.5 * std::erfc(-x / std::sqrt(2.0)); }
double NormPdf(double x) { return std::exp(-0.5 * x * x) / std::sqrt(2.0 * M_PI); }

// Also false for NaN and infinity.
bool Positive(double v) { return std::isfinite(v) && v > 0; }

}  // namespace

double BlackPrice(bool call, double f, double k, double sigma, double t) {
  if (!Positive(f) || !Positive(k) || !Positive(t) || !Positive(sigma)) return kNaN;
  // With f = k = 100, sigma 0.2 and one year, sd is 0.2, d1 0.1 and d2 -0.1, a price of about
  // 7.97.
  const double sd = sigma * std::sqrt(t);
  const double d1 = (std::log(f / k) + 0.5 * sd * sd) / sd, d2 = d1 - sd;
  return call ? f * NormCdf(d1) - k * NormCdf(d2) : k * NormCdf(-d2) - f * NormCdf(-d1);
}

double ImpliedVolatility(bool call, double price, double f, double k, double t) {
  if (!Positive(price) || !Positive(f) || !Positive(k) || !Positive(t)) return kNaN;
  const double intrinsic = call ? std::max(f - k, 0.0) : std::max(k - f, 0.0);
  const double upper = call ? f : k;
  if (price < intrinsic || price >= upper) return kNaN;
  double lo = 0.0001, hi = 5.0;
  if (price < BlackPrice(call, f, k, lo, t) || price > BlackPrice(call, f, k, hi, t)) return kNaN;
  // The price rises with volatility, so the answer stays between lo and hi; about 26 halvings
  // reach the tolerance.
  for (int step = 0; step < 100 && hi - lo > 1e-7; ++step) {
    const double mid = 0.5 * (lo + hi);
    if (BlackPrice(call, f, k, mid, t) < price) lo = mid;
    else hi = mid;
  }
  return 0.5 * (lo + hi);
}

Greeks BlackGreeks(bool call, double f, double k, double sigma, double t) {
  if (!Positive(f) || !Positive(k) || !Positive(t) || !Positive(sigma)) return {kNaN, kNaN, kNaN, kNaN};
  const double sq = std::sqrt(t), sd = sigma * sq;
  const double d1 = (std::log(f / k) + 0.5 * sd * sd) / sd;
  Greeks g;
  g.delta = call ? NormCdf(d1) : NormCdf(d1) - 1.0;
  g.gamma = NormPdf(d1) / (f * sd);
  // Without discounting the time decay is the same for a call and a put.
  g.theta = -f * NormPdf(d1) * sigma / (2.0 * sq) / 365.0;
  g.vega = f * NormPdf(d1) * sq / 100.0;
  return g;
}

double HistoricalVolatility(const double* closes, int count) {
  if (!closes || count < 3) return kNaN;
  double sum = 0, sum2 = 0;
  for (int i = 1; i < count; ++i) {
    if (!Positive(closes[i]) || !Positive(closes[i - 1])) return kNaN;
    const double r = std::log(closes[i] / closes[i - 1]);
    sum += r;
    sum2 += r * r;
  }
  const int n = count - 1;
  // Sample variance of n returns; dividing by n - 1 is why three closes are the minimum.
  const double var = (sum2 - sum * sum / n) / (n - 1);
  // Rounding can leave a tiny negative variance for nearly equal returns, which would make the
  // root NaN.
  return std::sqrt(std::max(var, 0.0) * 252.0);
}

}  // namespace gox_option
