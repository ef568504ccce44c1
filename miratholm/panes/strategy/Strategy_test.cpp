// The strategy model's profit and loss figures against hand-computed payoffs, and the rules'
// proposals and candidates on a small fixture chain.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "miratholm/panes/strategy/CStrategyProfitChart.h"
#include "miratholm/panes/strategy/StrategyModel.h"
#include "miratholm/panes/strategy/StrategyRules.h"
#include "platform/display/display.h"
#include "platform/user/user_testutil.h"

namespace {

StrategyLeg Opt(bool call, char side, double strike, double premium, int32_t expiry = 20260715) {
  StrategyLeg l;
  l.kind = call ? LegKind::kCall : LegKind::kPut;
  l.side = side;
  l.strike = strike;
  l.premium = premium;
  l.expiry = expiry;
  l.id = (call ? "C" : "P") + std::to_string(static_cast<int>(strike));
  return l;
}

TEST(StrategyProfit, HandComputedPayoffsBreakEvensAndExtremes) {
  struct Case {
    const char* what;
    StrategyPack pack;
    std::vector<std::pair<double, double>> points;  // (price, profit at expiry)
    std::vector<double> breakEvens;
    double maxProfit, maxLoss;
    bool unboundedProfit, unboundedLoss;
  };
  StrategyLeg fut;
  fut.kind = LegKind::kFutures;
  fut.side = 'B';
  fut.premium = 105;
  fut.id = "F";
  const Case cases[] = {
      {"bull call 100/110 paid 6, got 2", {{Opt(true, 'B', 100, 6), Opt(true, 'S', 110, 2)}},
       {{90, -4}, {100, -4}, {104, 0}, {105, 1}, {110, 6}, {130, 6}}, {104}, 6, -4, false, false},
      {"sold straddle 120 for 5 + 5", {{Opt(true, 'S', 120, 5), Opt(false, 'S', 120, 5)}},
       {{100, -10}, {110, 0}, {120, 10}, {135, -5}}, {110, 130}, 10, -20, false, true},
      {"ratio: two 110 calls bought at 2, one 100 sold at 6", {{Opt(true, 'B', 110, 2), Opt(true, 'B', 110, 2), Opt(true, 'S', 100, 6)}},
       {{90, 2}, {102, 0}, {110, -8}, {118, 0}, {130, 12}}, {102, 118}, 12, -8, true, false},
      {"futures bought at 105, 110 call sold at 3", {{fut, Opt(true, 'S', 110, 3)}},
       {{90, -12}, {102, 0}, {110, 8}, {140, 8}}, {102}, 8, -12, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& [u, profit] : c.points) {
      // The profit is the sum over the legs.
      double direct = 0;
      for (const StrategyLeg& l : c.pack.legs) direct += l.Sign() * (l.ExpiryValue(u) - l.premium);
      EXPECT_NEAR(ProfitAtExpiry(c.pack, u), profit, 1e-9) << u;
      EXPECT_NEAR(direct, profit, 1e-9) << u;
    }
    const std::vector<double> be = BreakEvens(c.pack, 90, 140);
    ASSERT_EQ(be.size(), c.breakEvens.size());
    for (size_t i = 0; i < be.size(); ++i) EXPECT_NEAR(be[i], c.breakEvens[i], 1e-9);
    const ProfitRange r = ProfitExtremes(c.pack, 90, 130);
    EXPECT_NEAR(r.maxProfit, c.maxProfit, 1e-9);
    EXPECT_NEAR(r.maxLoss, c.maxLoss, 1e-9);
    EXPECT_EQ(r.unboundedProfit, c.unboundedProfit);
    EXPECT_EQ(r.unboundedLoss, c.unboundedLoss);
  }
}

TEST(StrategyProfit, NowUsesBlackWithTheTimeLeftAndReachesExpiryValuesAtExpiry) {
  StrategyPack p{{Opt(true, 'B', 100, 6, 20260715), Opt(true, 'S', 110, 2, 20260715)}};
  const double sigma = 0.2;
  const double t = 30.0 / 365.0;
  const double expected = (gox_option::BlackPrice(true, 104, 100, sigma, t) - 6) - (gox_option::BlackPrice(true, 104, 110, sigma, t) - 2);
  EXPECT_NEAR(ProfitNow(p, 104, sigma, 20260615), expected, 1e-9);
  // On the last day the legs count their intrinsic values.
  EXPECT_NEAR(ProfitNow(p, 104, sigma, 20260715), ProfitAtExpiry(p, 104), 1e-9);
  EXPECT_TRUE(std::isnan(ProfitNow(p, 104, 0, 20260615)));
  // A bought call spread: positive delta, the short leg's greeks taken off the long's.
  const gox_option::Greeks g = PackGreeks(p, 104, sigma, 20260615);
  const gox_option::Greeks a = gox_option::BlackGreeks(true, 104, 100, sigma, t), b = gox_option::BlackGreeks(true, 104, 110, sigma, t);
  EXPECT_NEAR(g.delta, a.delta - b.delta, 1e-12);
  EXPECT_NEAR(g.vega, a.vega - b.vega, 1e-12);
  EXPECT_GT(g.delta, 0);
  EXPECT_NEAR(NetPremium(p), 4, 1e-12);
  EXPECT_NEAR(YearsBetween(20260615, 20260715), t, 1e-12);
  EXPECT_EQ(YearsBetween(20260715, 20260615), 0);
  EXPECT_EQ(YearsBetween(20261345, 20260615), 0);
}

// Two months of strikes 100 .. 140 (step 10), calls and puts; the far month lacks 110.
RuleMarket Fixture(double u, bool twoMonths = true) {
  std::vector<OptionContract> cs;
  auto add = [&](int32_t expiry, char month, double k) {
    for (bool call : {true, false}) {
      OptionContract c;
      c.id = "TXO" + std::to_string(static_cast<int>(k)) + (call ? "C" : "P") + month;
      c.strike = k;
      c.expiry = expiry;
      c.call = call;
      cs.push_back(c);
    }
  };
  for (double k = 100; k <= 140; k += 10) {
    add(20260715, 'A', k);
    if (twoMonths && k != 110) add(20260819, 'B', k);
  }
  RuleMarket m;
  m.chain = OptionChain::Build(cs);
  m.price = u;
  m.futures = {{"TXF07", 20260715}, {"TXF08", 20260819}};
  return m;
}

std::string Legs(const StrategyPack& p) {
  std::string s;
  for (const StrategyLeg& l : p.legs) s += (s.empty() ? "" : " ") + std::string(1, l.side) + l.id;
  return s;
}

// The futures rules' series: each month's related index futures as its mini contract, once,
// nearest first; months relating to no index futures add nothing.
TEST(StrategyRules, TheFuturesSeriesIsTheMiniIndexContractsNearestFirst) {
  std::vector<OptionContract> cs;
  const struct {
    int32_t expiry;
    const char* futures;
  } months[] = {{20260701, "FITXG6.TF"}, {20260715, "FITXG6.TF"}, {20260819, "FITXH6.TF"}, {20260916, "X"}};
  for (const auto& m : months) {
    OptionContract c;
    c.id = "TXO100C" + std::to_string(m.expiry);
    c.strike = 100;
    c.expiry = m.expiry;
    c.futuresId = m.futures;
    cs.push_back(c);
  }
  const auto f = MiniIndexFutures(OptionChain::Build(cs));
  ASSERT_EQ(f.size(), 2u);
  EXPECT_EQ(f[0].id, "FIMTXG6.TF");
  EXPECT_EQ(f[0].expiry, 20260715);
  EXPECT_EQ(f[1].id, "FIMTXH6.TF");
  EXPECT_EQ(f[1].expiry, 20260819);
}

// The look-up list's statistics on generated packs against a direct integration of the profit
// at the horizon over the lognormal density of the price cut at the band of standard deviations
// (a fine grid in log price), and the largest profit and loss against a fine grid of every price.
TEST(StrategyStats, ExpectedProfitProbabilityAndExtremesMatchADirectIntegration) {
  std::mt19937 rng(34104);
  const int32_t today = 20260601;
  for (int round = 0; round < 300; ++round) {
    StrategyPack p;
    const int legs = 1 + static_cast<int>(rng() % 4);
    for (int i = 0; i < legs; ++i) {
      const double k = 16000 + 100.0 * static_cast<double>(rng() % 20);
      const char side = rng() % 2 ? 'B' : 'S';
      if (rng() % 6 == 0) {
        StrategyLeg f;
        f.kind = LegKind::kFutures;
        f.side = side;
        f.premium = 16500 + static_cast<double>(rng() % 400);
        f.id = "F";
        p.legs.push_back(f);
      } else {
        p.legs.push_back(Opt(rng() % 2 != 0, side, k, 20 + static_cast<double>(rng() % 400), 20260701 + static_cast<int>(rng() % 20)));
      }
    }
    const double u = 16500 + static_cast<double>(rng() % 800), sigma = 0.1 + 0.01 * static_cast<double>(rng() % 30);
    // The bands the parameter takes: its least, its start, a middle one and its most.
    const double bands[] = {0.5, 2.0, 7.5, 20.0};
    const double band = bands[round % 4];
    const StrategyStats st = CalcStrategyStats(p, u, sigma, today, band);
    double t = 0;
    for (const StrategyLeg& l : p.legs)
      if (l.IsOption()) t = t > 0 ? std::min(t, YearsBetween(today, l.expiry)) : YearsBetween(today, l.expiry);
    t = std::max(t, 1.0 / 365);
    const double sd = sigma * std::sqrt(t), mu = std::log(u) - sd * sd / 2;
    // z over the band (no mass past 9 standard deviations), midpoint rule, scaled to a whole.
    double expected = 0, win = 0, mass = 0;
    const int steps = 60000;
    const double reach = std::min(band, 9.0), dz = 2 * reach / steps;
    for (int i = 0; i < steps; ++i) {
      const double z = -reach + (i + 0.5) * dz, w = std::exp(-z * z / 2) / std::sqrt(2 * M_PI) * dz;
      const double profit = ProfitAtExpiry(p, std::exp(mu + sd * z));
      expected += profit * w;
      mass += w;
      if (profit > 0) win += w;
    }
    expected /= mass;
    win /= mass;
    double net = 0;
    for (const StrategyLeg& l : p.legs)
      if (l.IsOption()) net += l.Sign() * l.premium;
    EXPECT_NEAR(net, st.stat[0], 1e-9) << round;
    EXPECT_NEAR(expected, st.stat[1], 0.02 + 1e-5 * std::fabs(expected)) << round;
    EXPECT_NEAR(win, st.stat[2], 2e-3) << round;
    // Every price from 0 up: the strikes lie on the grid, and beyond the last one the profit
    // goes on with its slope there.
    const double lo = 0, hi = 40000;
    double best = -1e300, worst = 1e300;
    for (int i = 0; i <= 20000; ++i) {
      const double x = lo + (hi - lo) * i / 20000;
      best = std::max(best, ProfitAtExpiry(p, x));
      worst = std::min(worst, ProfitAtExpiry(p, x));
    }
    const double slope = ProfitAtExpiry(p, hi) - ProfitAtExpiry(p, hi - 1);
    if (slope > 1e-9) EXPECT_TRUE(std::isinf(st.stat[3])) << round;
    else EXPECT_NEAR(std::max(0.0, best), st.stat[3], 1e-6 * (1 + std::fabs(best))) << round;
    if (slope < -1e-9) EXPECT_TRUE(std::isinf(st.stat[5])) << round;
    else EXPECT_NEAR(std::max(0.0, -worst), st.stat[5], 1e-6 * (1 + std::fabs(worst))) << round;
    for (double b : st.values) {
      EXPECT_GE(b, lo - 1e-6);
      EXPECT_NEAR(0.0, ProfitAtExpiry(p, b), 1e-6) << round;
    }
    // The texts of the list's columns 1 to 7.
    const std::array<std::string, 7> texts = StrategyLookTexts(st, "none");
    auto fixed = [](const char* f, double v) {
      if (!std::isfinite(v)) return std::string("--");
      char buf[64];
      std::snprintf(buf, sizeof buf, f, v);
      return std::string(buf);
    };
    EXPECT_EQ(fixed("%.2f", st.stat[0]), texts[0]);
    EXPECT_EQ(fixed("%.2f", st.stat[1]), texts[1]);
    EXPECT_EQ(fixed("%.2f%%", st.stat[2] * 100), texts[2]);
    EXPECT_EQ(fixed("%.2f", st.stat[3]), texts[3]);
    EXPECT_EQ(fixed("%.2f", st.stat[5]), texts[4]);
    EXPECT_EQ(!std::isfinite(st.stat[3]) || !std::isfinite(st.stat[5]) ? std::string("--")
              : st.stat[5] == 0                                       ? std::string("none")
                                                                      : fixed("%.4f", st.stat[3] / st.stat[5]),
              texts[5]);
    const std::string values = st.values.empty()       ? ""
                               : st.values.size() == 1 ? fixed("%.2f", st.values[0])
                                                       : fixed("%.2f", st.values[0]) + "," + fixed("%.2f", st.values[1]);
    EXPECT_EQ(values, texts[6]);
  }
  // Without legs, a price or a volatility: no figures.
  const StrategyStats none = CalcStrategyStats(StrategyPack{}, 16000, 0.2, today, 2);
  EXPECT_TRUE(std::isnan(none.stat[0]));
  EXPECT_EQ("--", StrategyLookTexts(none, "none")[5]);
  StrategyPack call;
  call.legs.push_back(Opt(true, 'B', 16000, 100));
  EXPECT_TRUE(std::isnan(CalcStrategyStats(call, 0, 0.2, today, 2).stat[1]));
  EXPECT_TRUE(std::isnan(CalcStrategyStats(call, 16000, 0, today, 2).stat[1]));
  EXPECT_TRUE(std::isnan(CalcStrategyStats(call, 16000, 0.2, today, 0).stat[1]));
}

// Vertical spreads in, at and out of the money, bought for a debit and sold for a credit: the
// largest profit and loss, their ratio and the one break-even are the spread's own, wherever
// the likely prices lie (the underlying at 30,000, strikes from 27,400 to 32,600).
TEST(StrategyStats, AVerticalSpreadsFiguresAreItsOwn) {
  const int32_t today = 20261201;
  const struct {
    const char* name;
    bool call;
    char lowSide;  // the side of the lower strike's leg; the higher strike's is the other
    double k1, k2, p1, p2;
    const char *maxProfit, *maxLoss, *ratio, *breakEven;
  } cases[] = {
      // bull call: debit p1 - p2; profit (k2 - k1) - debit; break-even k1 + debit
      {"bull call deep in the money", true, 'B', 27400, 27500, 2680.5, 2600, "19.50", "80.50", "0.2422", "27480.50"},
      {"bull call at the money", true, 'B', 30000, 30200, 260, 180, "120.00", "80.00", "1.5000", "30080.00"},
      {"bull call out of the money", true, 'B', 32400, 32600, 12, 7, "195.00", "5.00", "39.0000", "32405.00"},
      // bear call: credit p1 - p2; profit the credit; break-even k1 + credit
      {"bear call deep in the money", true, 'S', 27400, 27500, 2680, 2600.5, "79.50", "20.50", "3.8780", "27479.50"},
      {"bear call out of the money", true, 'S', 32400, 32600, 12, 7, "5.00", "195.00", "0.0256", "32405.00"},
      // bull put: credit p2 - p1; profit the credit; break-even k2 - credit
      {"bull put deep in the money", false, 'B', 32400, 32600, 2400, 2590, "190.00", "10.00", "19.0000", "32410.00"},
      {"bull put out of the money", false, 'B', 27400, 27500, 3, 5, "2.00", "98.00", "0.0204", "27498.00"},
      // bear put: debit p2 - p1; profit (k2 - k1) - debit; break-even k2 - debit
      {"bear put at the money", false, 'S', 29800, 30000, 170, 250, "120.00", "80.00", "1.5000", "29920.00"},
      {"bear put deep in the money", false, 'S', 32400, 32600, 2400, 2590, "10.00", "190.00", "0.0526", "32410.00"},
  };
  for (const auto& c : cases) {
    StrategyPack p;
    p.legs.push_back(Opt(c.call, c.lowSide, c.k1, c.p1, 20261216));
    p.legs.push_back(Opt(c.call, c.lowSide == 'B' ? 'S' : 'B', c.k2, c.p2, 20261216));
    const std::array<std::string, 7> t = StrategyLookTexts(CalcStrategyStats(p, 30000, 0.2, today, 2), "none");
    EXPECT_EQ(c.maxProfit, t[3]) << c.name;
    EXPECT_EQ(c.maxLoss, t[4]) << c.name;
    EXPECT_EQ(c.ratio, t[5]) << c.name;
    EXPECT_EQ(c.breakEven, t[6]) << c.name;
  }
}

TEST(StrategyRules, BestPacksAroundThePrice) {
  struct Case {
    const char* rule;
    double u;
    int month;
    bool ok;
    const char* legs;
  };
  const Case cases[] = {
      {"CRule00", 120, 0, true, "BTXO120CA"},  // at a strike: that strike
      {"CRule00", 0, 0, false, ""},
      {"CRule10", 120, 0, true, "BTXO130PA"},  // at a strike: the next above
      {"CRule13", 115, 0, true, "BTXO120CA STXO110CA"},
      {"CRule02", 141, 0, false, ""},  // no call above U
      {"CRule05", 135, 0, true, "BTXO140CA BTXO140CA STXO130CA"},
      {"CRule20", 115, 0, true, "STXO110CA STXO110PA"},  // a tie takes the lower strike
      {"CRule20", 50, 0, true, "STXO100CA STXO100PA"},
      {"CRule30", 127, 0, true, "BTXO130CA BTXO130PA"},
      {"CRule24", 101, 0, false, ""},  // no call below the lowest strike
      {"CRule24", 121, 0, true, "STXO120CA BTXO110CA STXO120PA BTXO130PA"},
      {"CRule25", 125, 0, true, "STXO120CA BTXO110CA STXO130PA BTXO140PA"},
      {"CRule09", 105, 0, true, "BTXO120CB STXO120CA"},  // the far month lacks 110
      {"CRule19", 115, 0, true, "BTXO100PB STXO100PA"},
      {"CRule09", 105, 1, false, ""},  // months 1 and 2: no third month
      {"CRule010", 115, 0, true, "BTXF07 STXO120CA"},
      {"CRule110", 115, 1, true, "STXF08 STXO100PB"},
      {"CRule32", 125, 0, true, "BTXO130CB STXO130CA BTXO120PB STXO120PA"},
      {"CRuleBase", 120, 0, false, ""},
      {"NoSuchRule", 120, 0, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.rule) + " at " + std::to_string(c.u));
    auto rule = CreateRule(c.rule);
    if (std::string(c.rule) == "NoSuchRule") {
      EXPECT_EQ(rule, nullptr) << "a class the program does not know makes no rule";
      continue;
    }
    ASSERT_NE(rule, nullptr);
    const RuleMarket m = Fixture(c.u);
    EXPECT_EQ(rule->BuildBestPack(m, c.month), c.ok);
    // Built twice, the same pack.
    if (c.ok) {
      EXPECT_EQ(Legs(rule->BestPack()), c.legs);
      const std::string first = Legs(rule->BestPack());
      rule->BuildBestPack(m, c.month);
      EXPECT_EQ(Legs(rule->BestPack()), first);
    }
  }
}

TEST(StrategyRules, EveryRuleProposesForTheFixtureAndFlagsOneCandidate) {
  const RuleMarket m = Fixture(123);
  ASSERT_EQ(RuleClassNames().size(), 33u);
  for (const std::string& name : RuleClassNames()) {
    SCOPED_TRACE(name);
    auto rule = CreateRule(name);
    EXPECT_FALSE(RuleDisplayName(name).empty());
    ASSERT_TRUE(rule->BuildBestPack(m, 0));
    std::vector<StrategyPack> packs;
    ASSERT_TRUE(rule->BuildPacks(m, 10, &packs, 0));
    int flagged = 0;
    for (const StrategyPack& p : packs) {
      flagged += p.best ? 1 : 0;
      EXPECT_EQ(p.legs.size(), rule->BestPack().legs.size());
    }
    EXPECT_LE(flagged, 1);
    // With a gap of one strike step, the proposal is among the candidates.
    if (rule->UsesStrikeGap() || name == "CRule00") {
      EXPECT_EQ(flagged, 1) << Legs(rule->BestPack());
    }
  }
}

TEST(StrategyRules, CandidatesMonthsAndGaps) {
  const RuleMarket m = Fixture(115);
  std::vector<StrategyPack> packs;
  // Vertical calls with gap 10: 100/110 .. 130/140.
  ASSERT_TRUE(CreateRule("CRule13")->BuildPacks(m, 10, &packs, 0));
  ASSERT_EQ(packs.size(), 4u);
  EXPECT_EQ(Legs(packs[0]), "BTXO110CA STXO100CA");
  EXPECT_TRUE(packs[1].best);
  // Gap 20: two strikes apart.
  packs.clear();
  ASSERT_TRUE(CreateRule("CRule13")->BuildPacks(m, 20, &packs, 0));
  ASSERT_EQ(packs.size(), 3u);
  EXPECT_EQ(Legs(packs[0]), "BTXO120CA STXO100CA");
  // A rule without gap ignores it.
  packs.clear();
  ASSERT_TRUE(CreateRule("CRule00")->BuildPacks(m, 20, &packs, 0));
  EXPECT_EQ(packs.size(), 5u);
  // Calendar: the far month lacks 110, so four candidates.
  packs.clear();
  ASSERT_TRUE(CreateRule("CRule09")->BuildPacks(m, 0, &packs, 0));
  EXPECT_EQ(packs.size(), 4u);
  // One month listed: two-month rules and month index 1 fail and add nothing.
  const RuleMarket one = Fixture(115, false);
  packs.clear();
  EXPECT_FALSE(CreateRule("CRule09")->BuildPacks(one, 0, &packs, 0));
  EXPECT_FALSE(CreateRule("CRule00")->BuildPacks(one, 0, &packs, 1));
  EXPECT_TRUE(packs.empty());
  EXPECT_TRUE(CreateRule("CRule00")->BuildBestPack(one, 0));
  // No futures of the month index: the futures rules fail.
  RuleMarket noFut = Fixture(115);
  noFut.futures.resize(1);
  EXPECT_FALSE(CreateRule("CRule010")->BuildBestPack(noFut, 1));
  EXPECT_FALSE(CreateRule("CRule010")->BuildPacks(noFut, 0, &packs, 1));
  // The futures leg goes first: without a call above U the proposal is that leg alone.
  auto r010 = CreateRule("CRule010");
  EXPECT_FALSE(r010->BuildBestPack(Fixture(141), 0));
  EXPECT_EQ(Legs(r010->BestPack()), "BTXF07");
  // The base rule: nothing at all.
  auto base = CreateRule("CRuleBase");
  EXPECT_FALSE(base->UsesStrikeGap());
  EXPECT_FALSE(base->BuildPacks(m, 10, &packs, 0));
  // Order-insensitive sameness: a diagonal's candidate lists its legs the other way round.
  auto r07 = CreateRule("CRule07");
  const RuleMarket m7 = Fixture(125);
  ASSERT_TRUE(r07->BuildBestPack(m7, 0));
  packs.clear();
  ASSERT_TRUE(r07->BuildPacks(m7, 10, &packs, 0));
  int flagged = 0;
  for (const StrategyPack& p : packs) flagged += p.best;
  EXPECT_EQ(flagged, 1);
}

}  // namespace

namespace {

TEST(StrategyChart, CurvesSpanTheStrikesAndThePriceWithTheirExtremes) {
  StrategyPack p{{Opt(true, 'B', 100, 6, 20260715), Opt(true, 'S', 110, 2, 20260715)}};
  const StrategyChartCurves c = ComputeChartCurves(p, 104, 0.2, 20260615, 41);
  EXPECT_LE(c.lo, 100 - 5);
  EXPECT_GE(c.hi, 110 + 5);
  ASSERT_EQ(c.prices.size(), 41u);
  EXPECT_DOUBLE_EQ(c.prices.front(), c.lo);
  EXPECT_DOUBLE_EQ(c.prices.back(), c.hi);
  for (size_t i = 0; i < c.prices.size(); ++i) EXPECT_DOUBLE_EQ(c.expiry[i], ProfitAtExpiry(p, c.prices[i]));
  EXPECT_DOUBLE_EQ(c.maxProfit, 6);
  EXPECT_DOUBLE_EQ(c.minProfit, -4);
  ASSERT_EQ(c.breakEvens.size(), 1u);
  EXPECT_NEAR(c.breakEvens[0], 104, 1e-9);
  // No legs or no price: nothing to draw.
  EXPECT_TRUE(ComputeChartCurves(StrategyPack(), 104, 0.2, 20260615, 41).prices.empty());
  EXPECT_TRUE(ComputeChartCurves(p, 0, 0.2, 20260615, 41).prices.empty());
}

// The chart's scales read at round steps (1, 2 or 5 times a power of ten) whatever the range:
// a spread losing 27 and gaining 60 is labelled ... -20, 0, 20, 40, 60, not 60, 31, 2, -27.
class StrategyChartPaint : public usertest::UserTest {};

TEST_F(StrategyChartPaint, BothScalesAreLabelledAtRoundSteps) {
  CStrategyProfitChart chart;
  ASSERT_TRUE(chart.CreateEx(0, nullptr, "chart", WS_POPUP | WS_VISIBLE, 0, 0, 480, 300, nullptr, nullptr));
  const struct {
    StrategyPack pack;
    double u;
  } cases[] = {
      {StrategyPack{{Opt(true, 'B', 17000, 60, 20260715), Opt(true, 'S', 17100, 33, 20260715)}}, 17040},
      {StrategyPack{{Opt(true, 'B', 100, 6, 20260715), Opt(true, 'S', 110, 2, 20260715)}}, 104},
      {StrategyPack{{Opt(false, 'S', 95, 1.37, 20260715)}}, 101},
  };
  for (const auto& c : cases) {
    chart.SetStrategy(c.pack, c.u, 0.2, 20260615);
    chart.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    for (const auto* labels : {&chart.ValueLabels(), &chart.PriceLabels()}) {
      ASSERT_GE(labels->size(), 3u) << c.u;
      std::vector<double> values;
      for (const auto& l : *labels) values.push_back(std::atof(l.text));
      const double step = values[1] - values[0];
      const double mag = std::pow(10.0, std::floor(std::log10(step) + 1e-9));
      const double m = step / mag;
      EXPECT_TRUE(std::fabs(m - 1) < 1e-6 || std::fabs(m - 2) < 1e-6 || std::fabs(m - 5) < 1e-6)
          << "step " << step << " near " << c.u;
      for (size_t i = 0; i < values.size(); ++i) {
        EXPECT_NEAR(values[i], values[0] + step * static_cast<double>(i), step * 1e-6) << (LPCSTR)(*labels)[i].text;
        EXPECT_NEAR(std::remainder(values[i], step), 0, step * 1e-6) << (LPCSTR)(*labels)[i].text;
      }
    }
    // The value scale runs up the chart.
    EXPECT_GT(chart.ValueLabels().front().pos, chart.ValueLabels().back().pos);
    if (const char* keep = std::getenv("GOX_SHOT_DIR"); keep && *keep && c.u > 17000)
      DisplayScreenshot(nullptr, (std::string(keep) + "/strategy-chart.png").c_str());
  }
  chart.DestroyWindow();
}

}  // namespace
