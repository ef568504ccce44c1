// The analysis of the ticked legs over a range of underlying prices: each leg's and the whole
// strategy's profit and its five greeks at a chosen number of days before the nearest expiry
// (Black's values with the time each leg has left then), with the profit at expiry beside them,
// for the analysis panel's chart and value table.
//
// Plain data; UI thread only.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "miratholm/panes/strategy/StrategyModel.h"

// Value kinds: 0 the profit (points), 1 delta, 2 gamma, 3 theta (per day), 4 vega (per
// volatility point), 5 rho (per point of the interest rate: the premium discounted over the
// time left, as Black's model of a futures option does).
constexpr int kAnalysisKinds = 6;

struct AnalysisSeries {
  std::array<std::vector<double>, kAnalysisKinds> values;  // one per price, per kind
  std::vector<double> expiry;                              // the profit at expiry
};

struct StrategyAnalysis {
  std::vector<double> prices;       // ascending whole prices
  std::vector<AnalysisSeries> legs;  // one per leg given, in order
  AnalysisSeries total;
  // Per kind, the smallest and largest value of every series (the chart's scale; the expiry
  // profit counts with kind 0).
  std::array<std::array<double, 2>, kAnalysisKinds> extremes{};
  int32_t valuedOn = 0;  // the day the legs are valued at (yyyymmdd)
};

// Whole days from a to b (yyyymmdd); 0 for a bad date.
int DaysBetween(int32_t a, int32_t b);
// The day n days before d (yyyymmdd).
int32_t DaysBefore(int32_t d, int n);
// The days the nearest option expiry of the legs is away from today, at least 1 (1 without
// option legs): the highest number of days the panel offers.
int AnalysisDaysLimit(const std::vector<StrategyPack>& legs, int32_t today);

// The analysis of the legs (each a pack of one leg's units) valued `days` days before the
// nearest expiry (pulled into 1..AnalysisDaysLimit), at whole prices from the strikes' span
// widened by half of it on both sides and by at least 3% of u, stepped so that at most about
// 200 prices are taken. Empty without legs, a price or a positive sigma.
StrategyAnalysis AnalyseLegs(const std::vector<StrategyPack>& legs, double u, double sigma, int32_t today, int days);

// The index of the price nearest u (the first of equals); -1 when there are none.
int NearestPriceIndex(const StrategyAnalysis& a, double u);
