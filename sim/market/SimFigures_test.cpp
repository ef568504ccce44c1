// An option's published figures against Black's price itself: the Greeks are its slopes, the
// implied volatility gives back the last price, and calls and puts of a strike agree.
#include "sim/market/SimFigures.h"

#include <gtest/gtest.h>

#include <cmath>

#include "sim/market/SimBlack.h"

namespace {

TEST(SimOptionFigures, TheGreeksAreTheSlopesOfTheModelsPrice) {
  struct Case {
    double future, strike, years;
  } cases[] = {{20000, 20000, 30 / 365.0}, {20000, 19000, 10 / 365.0}, {20000, 21500, 60 / 365.0}, {100, 80, 0.5}};
  for (const Case& c : cases) {
    for (bool call : {true, false}) {
      SCOPED_TRACE(testing::Message() << c.future << " " << c.strike << " " << c.years << " " << call);
      QuoteFigures f;
      SimOptionFigures(call, c.future, c.strike, c.years, 0, f);
      ASSERT_NE(f.volatility, QUOTE_NOFIGURE);
      const double s = f.volatility / 100;
      auto price = [&](double F, double years, double sigma) { return SimBlackPrice(call, F, c.strike, years, sigma); };
      const double h = c.future * 1e-4;
      EXPECT_NEAR(f.theoryPrice, price(c.future, c.years, s), 1e-9);
      EXPECT_NEAR(f.delta, (price(c.future + h, c.years, s) - price(c.future - h, c.years, s)) / (2 * h), 1e-5);
      EXPECT_NEAR(f.gamma,
                  (price(c.future + h, c.years, s) - 2 * price(c.future, c.years, s) + price(c.future - h, c.years, s)) / (h * h),
                  std::fabs(f.gamma) * 1e-3 + 1e-9);
      const double day = 1 / 365.0 / 1000;
      EXPECT_NEAR(f.theta, (price(c.future, c.years - day, s) - price(c.future, c.years, s)) / day / 365,
                  std::fabs(f.theta) * 1e-3);
      EXPECT_NEAR(f.vega, (price(c.future, c.years, s + 1e-4) - price(c.future, c.years, s - 1e-4)) / 2e-4 / 100,
                  std::fabs(f.vega) * 1e-4);
      EXPECT_NEAR(f.innerValue, call ? std::fmax(c.future - c.strike, 0) : std::fmax(c.strike - c.future, 0), 1e-12);
      EXPECT_EQ(QUOTE_NOFIGURE, f.timeValue) << "no last price";
      EXPECT_EQ(QUOTE_NOFIGURE, f.impliedVolatility);
      // Priced at the model's own value, the last price implies the model's volatility.
      QuoteFigures at;
      SimOptionFigures(call, c.future, c.strike, c.years, f.theoryPrice, at);
      EXPECT_NEAR(at.impliedVolatility, f.volatility, 1e-6);
      EXPECT_NEAR(at.impliedProbability, f.probability, 1e-6);
      EXPECT_NEAR(at.innerValue + at.timeValue, f.theoryPrice, 1e-9);
    }
    QuoteFigures call, put;
    SimOptionFigures(true, c.future, c.strike, c.years, 0, call);
    SimOptionFigures(false, c.future, c.strike, c.years, 0, put);
    EXPECT_NEAR(call.theoryPrice - put.theoryPrice, c.future - c.strike, 1e-6) << "parity";
    EXPECT_NEAR(call.delta - put.delta, 1, 1e-12);
    EXPECT_NEAR(call.gamma, put.gamma, 1e-12);
    EXPECT_NEAR(call.probability + put.probability, 100, 1e-9);
  }
}

TEST(SimOptionFigures, ALastPriceTheModelCannotReachImpliesNothing) {
  QuoteFigures f;
  // Below the intrinsic value no volatility gives the price.
  SimOptionFigures(true, 20000, 19000, 30 / 365.0, 900, f);
  EXPECT_EQ(QUOTE_NOFIGURE, f.impliedVolatility);
  EXPECT_EQ(QUOTE_NOFIGURE, f.impliedProbability);
  EXPECT_DOUBLE_EQ(-100, f.timeValue);
  // A higher price implies a higher volatility.
  SimOptionFigures(true, 20000, 20000, 30 / 365.0, 600, f);
  const double lower = f.impliedVolatility;
  SimOptionFigures(true, 20000, 20000, 30 / 365.0, 700, f);
  EXPECT_GT(f.impliedVolatility, lower);
  EXPECT_NEAR(SimBlackPrice(true, 20000, 20000, 30 / 365.0, f.impliedVolatility / 100), 700, 1e-6);
  // Without the future's price there is nothing to work from.
  SimOptionFigures(true, 0, 20000, 30 / 365.0, 700, f);
  EXPECT_EQ(QUOTE_NOFIGURE, f.innerValue);
  EXPECT_EQ(QUOTE_NOFIGURE, f.delta);
}

}  // namespace
