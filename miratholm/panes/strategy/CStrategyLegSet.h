// The model the analysis panel shares with its chart: the series of the legs and of the whole
// strategy over the price range of the analysis, each point with its profit/loss and its five
// greeks, the extremes of every value kind, and what the user chose to see (the value kind and
// the series). The chart writes back where it drew each point, so that the hover finds the
// point under the cursor by its x.
//
// Plain data; UI thread only.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "miratholm/panes/strategy/StrategyAnalysis.h"
#include "platform/win32/wintypes.h"

struct StrategyPoint {
  int index = 0;
  int price = 0;
  std::array<double, kAnalysisKinds> values{};  // 0 the profit/loss, 1-5 the greeks
  int x = 0, y = 0;                              // where the chart last drew the point
};

struct StrategySeries {
  COLORREF colour = 0;
  int width = 1;
  std::vector<StrategyPoint> points;
};

struct StrategyLegEntry {
  char side = 'B';       // 'B' bought, 'S' sold
  std::string contract;  // the contract's name
  StrategySeries series;
};

struct CStrategyLegSet {
  std::vector<StrategyLegEntry> legs;
  StrategySeries total{RGB(255, 0, 0), 2, {}};
  int priceStep = 1;
  std::array<std::array<double, 2>, kAnalysisKinds> extremes{};  // per kind: minimum, maximum
  int firstPrice = 0, lastPrice = 0;
  int choice = 0;  // 0 all series, 1 the total only, n + 2 leg n only
  int kind = 0;    // 0 the profit/loss, 1-5 the greeks

  // The series of the analysis (one entry per leg of `legs`, which keep their side, contract and
  // pen): the points, the price range and step, the extremes. A value that is not a number
  // counts as 0.
  void Load(const StrategyAnalysis& a);
  // The series the user chose, for the hover: the total for "all" and "total", else the leg.
  const StrategySeries* ChosenSeries() const;
};
