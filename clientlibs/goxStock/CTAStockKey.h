// The stock key of the technical-analysis charts: besides the quote, today's minute bars of a
// chart frequency (one-minute bars grouped into 3, 5, 10, 15, 20, 30 or 60 minutes).
#pragma once
#include <map>
#include <vector>

#include "clientlibs/goxStock/CStockKey.h"

class CTAStockKey : public CStockKey {
 public:
  // Rebuilds the minute bars of a minute frequency from today's deals; FALSE for another
  // frequency or without a quote.
  BOOL UpdateMinTickData(int nFreq);
  // The bars of the last UpdateMinTickData of that frequency, oldest first (empty before).
  const std::vector<GoxMinTick>& GetMinTickData(int nFreq) const;
  // Forgets the minute bars of every frequency (a new day, another symbol): GetMinTickData is
  // empty until the next UpdateMinTickData.
  void ClearMinTickCache() { m_min.clear(); }

 private:
  std::map<int, std::vector<GoxMinTick>> m_min;
};
