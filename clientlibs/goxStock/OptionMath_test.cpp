// Black's model: the greeks are the premium's slopes, time decays the premium, and the
// historical volatility of a known series.
#include "clientlibs/goxStock/OptionMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using namespace gox_option;

// Each greek is checked against a finite difference of BlackPrice, so the two functions must keep
// the same units and sign conventions.
TEST(OptionMath, TheGreeksAreThePremiumsSlopes) {
  const struct {
    bool call;
    double f, k, sigma, t;
  } cases[] = {{true, 28000, 28000, 0.2, 20 / 365.0}, {false, 28000, 27500, 0.25, 5 / 365.0},
               {true, 28000, 29000, 0.15, 40 / 365.0}, {false, 100, 120, 0.6, 0.5}};
  for (const auto& c : cases) {
    const Greeks g = BlackGreeks(c.call, c.f, c.k, c.sigma, c.t);
    // The step scales with the price: 2.8 for a future at 28000, 0.01 for one at 100.
    const double h = c.f * 1e-4;
    const auto price = [&](double f, double sigma, double t) { return BlackPrice(c.call, f, c.k, sigma, t); };
    EXPECT_NEAR(g.delta, (price(c.f + h, c.sigma, c.t) - price(c.f - h, c.sigma, c.t)) / (2 * h), 1e-5) << c.k;
    EXPECT_NEAR(g.gamma, (price(c.f + h, c.sigma, c.t) - 2 * price(c.f, c.sigma, c.t) + price(c.f - h, c.sigma, c.t)) / (h * h),
                std::fabs(g.gamma) * 1e-3 + 1e-9)
        << c.k;
    // Not divided by the 0.01 between the two volatilities: vega is the premium's change per
    // percentage point of volatility.
    EXPECT_NEAR(g.vega, (price(c.f, c.sigma + 0.005, c.t) - price(c.f, c.sigma - 0.005, c.t)), std::fabs(g.vega) * 1e-3) << c.k;
    const double day = 1 / 365.0;
    // Shorter time less longer, one day apart: theta is the change as one calendar day passes,
    // hence negative here.
    EXPECT_NEAR(g.theta, price(c.f, c.sigma, c.t - day / 2) - price(c.f, c.sigma, c.t + day / 2), std::fabs(g.theta) * 1e-2)
        << c.k;
    EXPECT_LT(g.theta, 0);
    // A call's delta lies in 0..1, a put's in -1..0.
    EXPECT_TRUE(c.call ? g.delta > 0 && g.delta < 1 : g.delta < 0 && g.delta > -1) << c.k;
  }
  // With no time left every greek is NaN, not 0.
  const Greeks none = BlackGreeks(true, 28000, 28000, 0.2, 0);
  EXPECT_TRUE(std::isnan(none.delta) && std::isnan(none.gamma) && std::isnan(none.theta) && std::isnan(none.vega));
  EXPECT_TRUE(std::isnan(BlackGreeks(true, 28000, 28000, std::numeric_limits<double>::quiet_NaN(), 0.1).delta));
}

TEST(OptionMath, HistoricalVolatilityOfAKnownSeries) {
  // Log returns of +r and -r in turn: a standard deviation of r (times the n/(n-1) correction).
  const double r = 0.01;
  std::vector<double> closes = {100};
  // Even steps rise and odd ones fall, so the 20 returns average zero.
  for (int i = 0; i < 20; ++i) closes.push_back(closes.back() * std::exp(i % 2 ? -r : r));
  const double n = 20;
  // The count is of closes, one more than the returns; the result is annualised over 252 days,
  // here about 0.163.
  EXPECT_NEAR(HistoricalVolatility(closes.data(), 21), r * std::sqrt(n / (n - 1)) * std::sqrt(252.0), 1e-9);
  const std::vector<double> flat(10, 50.0);
  EXPECT_EQ(HistoricalVolatility(flat.data(), 10), 0.0);
  // Two closes give a single return, too few for the n - 1 divisor.
  EXPECT_TRUE(std::isnan(HistoricalVolatility(closes.data(), 2)));
  const std::vector<double> bad = {100, 0, 101};
  EXPECT_TRUE(std::isnan(HistoricalVolatility(bad.data(), 3)));
}

}  // namespace
