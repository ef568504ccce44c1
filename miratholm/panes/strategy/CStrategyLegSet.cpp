/*
 * Turns an analysis into drawable series, one for the total and one per leg over the same prices,
 * and picks the one the hover reads.
 */
#include "miratholm/panes/strategy/CStrategyLegSet.h"

#include <algorithm>
#include <cmath>

namespace {
void LoadSeries(const AnalysisSeries& from, const std::vector<double>& prices, StrategySeries* to) {
  to->points.clear();
  for (size_t i = 0; i < prices.size(); ++i) {
    StrategyPoint p;
    p.index = static_cast<int>(i);
    p.price = static_cast<int>(std::lround(prices[i]));
    for (size_t k = 0; k < p.values.size(); ++k) {
      // A series shorter than the prices is filled up with 0, so equal indices mean equal prices
      // in all series.
      const double v = i < from.values[k].size() ? from.values[k][i] : 0.0;
      p.values[k] = std::isfinite(v) ? v : 0.0;
    }
    to->points.push_back(p);
  }
}
}  // namespace

void CStrategyLegSet::Load(const StrategyAnalysis& a) {
  LoadSeries(a.total, a.prices, &total);
  for (size_t i = 0; i < legs.size(); ++i) {
    // A leg the analysis does not cover is emptied, so no points of an earlier load remain.
    if (i < a.legs.size()) LoadSeries(a.legs[i], a.prices, &legs[i].series);
    else legs[i].series.points.clear();
  }
  firstPrice = a.prices.empty() ? 0 : static_cast<int>(std::lround(a.prices.front()));
  lastPrice = a.prices.empty() ? 0 : static_cast<int>(std::lround(a.prices.back()));
  // Taken from the first two prices and at least 1: 100 and 100.4 round to 0 and give 1.
  priceStep = a.prices.size() > 1 ? std::max(1, static_cast<int>(std::lround(a.prices[1] - a.prices[0]))) : 1;
  for (size_t k = 0; k < extremes.size(); ++k) {
    const double lo = a.extremes[k][0], hi = a.extremes[k][1];
    extremes[k] = {std::isfinite(lo) ? lo : 0.0, std::isfinite(hi) ? hi : 0.0};
  }
}

const StrategySeries* CStrategyLegSet::ChosenSeries() const {
  // Choice 2 is leg 0; a choice past the last leg falls back to the total.
  if (choice >= 2 && static_cast<size_t>(choice - 2) < legs.size()) return &legs[size_t(choice - 2)].series;
  return &total;
}
