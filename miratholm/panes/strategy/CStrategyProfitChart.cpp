/*
 * Samples a strategy's profit at expiry and at present over a price range and draws both as
 * curves, with scales, break-even prices and a mark at the current price. SetStrategy computes the
 * curves once and stores them; OnPaint only scales the stored points to the client area. Without
 * legs, or with a price not above zero, there are no points and Draw shows a text instead. Each
 * Draw also refills the lists of value and price labels.
 */
#include "miratholm/panes/strategy/CStrategyProfitChart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "miratholm/chartmodel/indicators/TAScaleRules.h"
#include "miratholm/common/paint/CMemDCCache.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/paint/WndDCHelpers.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CGdiObject.h"
#include "platform/mfc/afxmsg.h"
#include "platform/win32/codepage.h"

namespace {

// A label of a scale whose step is `step`: as many decimals as the step has.
CString AxisText(double v, double step) {
  // The 1e-9 keeps a rounding error of the logarithm from adding a decimal. A step of 0.5 gives 1
  // decimal, 0.01 gives 2, and six is the most.
  const int decimals = step >= 1 || !(step > 0) ? 0 : std::min(6, static_cast<int>(std::ceil(-std::log10(step) - 1e-9)));
  char buf[64];
  // A value that is mere rounding noise beside the step prints as 0, where it could otherwise read
  // "-0.0".
  std::snprintf(buf, sizeof buf, "%.*f", decimals, std::fabs(v) < step * 1e-9 ? 0.0 : v);
  return CString(buf);
}

}  // namespace

StrategyChartCurves ComputeChartCurves(const StrategyPack& pack, double u, double sigma, int32_t today, int n) {
  StrategyChartCurves c;
  // Written as !(u > 0) so that a price that is not a number is turned away too.
  if (pack.legs.empty() || !(u > 0)) return c;
  double kLo = u, kHi = u;
  for (const StrategyLeg& l : pack.legs)
    if (l.IsOption()) {
      kLo = std::min(kLo, l.strike);
      kHi = std::max(kHi, l.strike);
    }
  // Half the strike span on each side, but at least 3% of the price. With u 100 and strikes 90 and
  // 110 the range is 80 to 120; with no options it is 97 to 103.
  const double widen = std::max((kHi - kLo) * 0.5, u * 0.03);
  c.lo = std::max(kLo - widen, 0.0);
  c.hi = kHi + widen;
  // The sampling divides by n - 1, so two points are the least.
  n = std::max(n, 2);
  // Both extremes start at 0, which keeps the zero line that Draw puts in inside the value range.
  c.minProfit = 0;
  c.maxProfit = 0;
  for (int i = 0; i < n; ++i) {
    const double x = c.lo + (c.hi - c.lo) * i / (n - 1);
    const double e = ProfitAtExpiry(pack, x), w = ProfitNow(pack, x, sigma, today);
    c.prices.push_back(x);
    c.expiry.push_back(e);
    c.now.push_back(w);
    for (double v : {e, w})
      if (std::isfinite(v)) {
        c.minProfit = std::min(c.minProfit, v);
        c.maxProfit = std::max(c.maxProfit, v);
      }
  }
  c.breakEvens = BreakEvens(pack, c.lo, c.hi);
  return c;
}

BEGIN_MESSAGE_MAP(CStrategyProfitChart, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

void CStrategyProfitChart::SetStrategy(const StrategyPack& pack, double u, double sigma, int32_t today) {
  m_curves = ComputeChartCurves(pack, u, sigma, today, 121);
  m_u = u;
  m_empty = m_curves.prices.empty();
  if (m_hWnd) Invalidate(FALSE);
}

void CStrategyProfitChart::OnPaint() {
  CPaintDC dc(this);
  static CMemDCCache cache;
  PaintClientThroughCache(this, &dc, cache, [this](CDC* target) { Draw(target); });
}

void CStrategyProfitChart::Draw(CDC* dc) {
  // Cleared before the early returns, so the lists never describe an older picture.
  m_valueLabels.clear();
  m_priceLabels.clear();
  if (!dc || !m_hWnd) return;
  CRect rc;
  GetClientRect(&rc);
  dc->FillSolidRect(&rc, RGB(0, 0, 0));
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(RGB(192, 192, 192));
  if (m_empty) {
    dc->TextOut(8, 8, CString(ACP("無策略組合")));
    return;
  }
  const StrategyChartCurves& c = m_curves;
  // The plot leaves room for the value scale on the left and the price scale below.
  const int left = rc.left + 56, right = rc.right - 8, top = rc.top + 8, bottom = rc.bottom - 22;
  if (right - left < 20 || bottom - top < 20) return;
  double vlo = c.minProfit, vhi = c.maxProfit;
  const double least = 1;
  // A flat range would make Y divide by zero. A range of 0 to 0 becomes -1 to 1, and the padding
  // below makes it -1.16 to 1.16.
  if (vhi - vlo < least) {
    vhi += least;
    vlo -= least;
  }
  const double pad = (vhi - vlo) * 0.08;
  vlo -= pad;
  vhi += pad;
  // The divisor is above zero because points exist only for a price above zero, and the range then
  // reaches at least 3% past it.
  auto X = [&](double p) { return left + static_cast<int>(std::lround((p - c.lo) / (c.hi - c.lo) * (right - left))); };
  auto Y = [&](double v) { return bottom - static_cast<int>(std::lround((v - vlo) / (vhi - vlo) * (bottom - top))); };
  CPen frame(PS_SOLID, 1, RGB(96, 96, 96));
  CPen zero(PS_SOLID, 1, RGB(160, 160, 160));
  CPen expiry(PS_SOLID, 2, RGB(255, 255, 0));
  CPen now(PS_SOLID, 1, RGB(0, 200, 255));
  CPen mark(PS_DOT, 1, RGB(255, 0, 255));
  char buf[64];
  {
    CPenSelector ps(dc, &frame);
    dc->MoveTo(left, top);
    dc->LineTo(left, bottom);
    dc->LineTo(right, bottom);
    // Both scales at round steps (1, 2 or 5 times a power of ten), as the K-line axes are: about
    // one value label per 40 pixels of height and one price label per 90 pixels of width.
    const int rows = std::clamp((bottom - top) / 40 + 1, 3, 8), cols = std::clamp((right - left) / 90 + 1, 3, 8);
    double step = 1;
    // The labels are computed once, before the loop body runs, so step already belongs to this
    // scale when AxisText reads it. The price scale below reuses the variable in the same way.
    for (double v : TARoundLabels(vlo, vhi, rows, &step)) {
      const int y = Y(v);
      dc->MoveTo(left - 3, y);
      dc->LineTo(left, y);
      const CString text = AxisText(v, step);
      dc->TextOut(rc.left + 2, y - 7, text);
      m_valueLabels.push_back({y, text});
    }
    for (double p : TARoundLabels(c.lo, c.hi, cols, &step)) {
      const int x = X(p);
      dc->MoveTo(x, bottom);
      dc->LineTo(x, bottom + 3);
      const CString text = AxisText(p, step);
      dc->TextOut(std::clamp(x - 16, left - 16, right - 40), bottom + 5, text);
      m_priceLabels.push_back({x, text});
    }
  }
  {
    CPenSelector ps(dc, &zero);
    dc->MoveTo(left, Y(0));
    dc->LineTo(right, Y(0));
  }
  {
    CPenSelector ps(dc, &mark);
    if (m_u >= c.lo && m_u <= c.hi) {
      dc->MoveTo(X(m_u), top);
      dc->LineTo(X(m_u), bottom);
    }
  }
  auto curve = [&](CPen* pen, const std::vector<double>& v) {
    CPenSelector ps(dc, pen);
    bool down = false;
    for (size_t i = 0; i < v.size(); ++i) {
      // The pen is lifted at a gap, and the next finite point starts a new line instead of being
      // joined across it. A single point between two gaps leaves no mark.
      if (!std::isfinite(v[i])) {
        down = false;
        continue;
      }
      if (down) dc->LineTo(X(c.prices[i]), Y(v[i]));
      else dc->MoveTo(X(c.prices[i]), Y(v[i]));
      down = true;
    }
  };
  {
    // The expiry curve comes second, so it lies on top where the two meet.
    curve(&now, c.now);
    curve(&expiry, c.expiry);
    dc->SetTextColor(RGB(255, 255, 0));
    dc->TextOut(left + 6, top + 2, CString(ACP("到期損益")));
    dc->SetTextColor(RGB(0, 200, 255));
    dc->TextOut(left + 80, top + 2, CString(ACP("目前損益")));
  }
  dc->SetTextColor(RGB(255, 0, 255));
  // The profit is zero at these prices, so each label sits just below the zero line, roughly
  // centred on its price.
  for (double b : c.breakEvens) {
    std::snprintf(buf, sizeof buf, "%.1f", b);
    dc->TextOut(X(b) - 14, Y(0) + 2, CString(buf));
  }
}
