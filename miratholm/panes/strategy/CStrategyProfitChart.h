// The profit/loss chart of the strategy window: the profit at expiry (piecewise straight) and now over a
// price range around the underlying's price, with the zero line, the price scale, the
// break-evens and the underlying's price marked. The chart's curves are computed by
// StrategyChartCurves so that what is drawn can be checked without a window.
//
// UI thread only.
#pragma once
#include <vector>

#include "miratholm/panes/strategy/StrategyModel.h"
#include "platform/mfc/CWnd.h"
#include "platform/mfc/CString.h"

struct StrategyChartCurves {
  double lo = 0, hi = 0;                       // the price range
  std::vector<double> prices, expiry, now;     // sampled points (now NaN without a volatility)
  double minProfit = 0, maxProfit = 0;         // the value range of both curves, zero included
  std::vector<double> breakEvens;
};
// n samples (at least 2) over the range: the strikes' span widened by half of it on both sides,
// and by at least 3% of u.
StrategyChartCurves ComputeChartCurves(const StrategyPack& pack, double u, double sigma, int32_t today, int n);

class CStrategyProfitChart : public CWnd {
 public:
  void SetStrategy(const StrategyPack& pack, double u, double sigma, int32_t today);
  const StrategyChartCurves& Curves() const { return m_curves; }
  void Draw(CDC* dc);
  // The scale labels the last Draw wrote: value labels by y, price labels by x.
  struct AxisLabel {
    int pos;
    CString text;
  };
  const std::vector<AxisLabel>& ValueLabels() const { return m_valueLabels; }
  const std::vector<AxisLabel>& PriceLabels() const { return m_priceLabels; }

 protected:
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  DECLARE_MESSAGE_MAP()

 private:
  StrategyChartCurves m_curves;
  std::vector<AxisLabel> m_valueLabels, m_priceLabels;
  double m_u = 0;
  bool m_empty = true;
};
