/*
 * Values packs of legs over one shared row of underlying prices, giving a series per pack, their
 * point-by-point total and the lowest and highest value of each kind. Dates travel as yyyymmdd
 * integers and become calendar days only for arithmetic, after a validity check. The nearest
 * expiry still ahead sets both the limit on days and the valuation day, so both come from one
 * search. The price row is laid out first, because every series is indexed by it.
 */
#include "miratholm/panes/strategy/StrategyAnalysis.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

namespace {

std::chrono::sys_days DayOf(int32_t d) {
  return std::chrono::sys_days(std::chrono::year_month_day(std::chrono::year(d / 10000), std::chrono::month(unsigned(d / 100 % 100)),
                                                           std::chrono::day(unsigned(d % 100))));
}

// The range test comes first so the digits split into a four-digit year; ok() then rejects days
// such as 20230229. DayOf makes no check itself, so its callers test with this first.
bool GoodDay(int32_t d) {
  if (d < 19000101 || d > 99991231) return false;
  return std::chrono::year_month_day(std::chrono::year(d / 10000), std::chrono::month(unsigned(d / 100 % 100)),
                                     std::chrono::day(unsigned(d % 100)))
      .ok();
}

// Only expiries strictly after today count, so an option expiring today is passed over; 0 means
// none was found.
int32_t NearestExpiry(const std::vector<StrategyPack>& legs, int32_t today) {
  int32_t nearest = 0;
  for (const StrategyPack& p : legs)
    for (const StrategyLeg& l : p.legs)
      if (l.IsOption() && GoodDay(l.expiry) && l.expiry > today && (nearest == 0 || l.expiry < nearest)) nearest = l.expiry;
  return nearest;
}

// The pack's rho: each option leg's Black premium times minus the years it has left, per rate
// point, times its sign; expired legs and futures legs none.
double PackRho(const StrategyPack& pack, double u, double sigma, int32_t day) {
  double sum = 0;
  for (const StrategyLeg& l : pack.legs) {
    const double t = l.IsOption() ? YearsBetween(day, l.expiry) : 0;
    // The price row can start at 0, so such a price adds nothing here instead of reaching the
    // Black formula.
    if (t <= 0 || !(u > 0)) continue;
    // With a sign of 1, a premium of 50 and half a year left, this adds -0.5 * 50 * 0.01 = -0.25.
    sum += l.Sign() * -t * gox_option::BlackPrice(l.kind == LegKind::kCall, u, l.strike, sigma, t) * 0.01;
  }
  return sum;
}

}  // namespace

int DaysBetween(int32_t a, int32_t b) {
  if (!GoodDay(a) || !GoodDay(b)) return 0;
  return static_cast<int>((DayOf(b) - DayOf(a)).count());
}

int32_t DaysBefore(int32_t d, int n) {
  if (!GoodDay(d)) return d;
  const std::chrono::year_month_day ymd(DayOf(d) - std::chrono::days(n));
  return int32_t(int(ymd.year()) * 10000 + int(unsigned(ymd.month())) * 100 + int(unsigned(ymd.day())));
}

int AnalysisDaysLimit(const std::vector<StrategyPack>& legs, int32_t today) {
  const int32_t nearest = NearestExpiry(legs, today);
  // A bad today makes DaysBetween return 0; the floor of 1 keeps the clamp in AnalyseLegs valid.
  return nearest == 0 ? 1 : std::max(1, DaysBetween(today, nearest));
}

StrategyAnalysis AnalyseLegs(const std::vector<StrategyPack>& legs, double u, double sigma, int32_t today, int days) {
  StrategyAnalysis a;
  // The negated comparisons also turn away NaN.
  if (legs.empty() || !(u > 0) || !(sigma > 0) || !std::isfinite(u)) return a;
  const int limit = AnalysisDaysLimit(legs, today);
  days = std::clamp(days, 1, limit);
  const int32_t nearest = NearestExpiry(legs, today);
  // The legs are valued `days` days before the nearest expiry (today at the limit).
  a.valuedOn = nearest == 0 ? today : DaysBefore(nearest, days);
  double kLo = u, kHi = u;
  for (const StrategyPack& p : legs)
    for (const StrategyLeg& l : p.legs)
      if (l.IsOption()) {
        kLo = std::min(kLo, l.strike);
        kHi = std::max(kHi, l.strike);
      }
  // With u 5000 and strikes 4000 and 6000, widening by 1000 gives 3000 to 7000, in steps of 20.
  const double widen = std::max((kHi - kLo) * 0.5, u * 0.03);
  const double lo = std::floor(std::max(kLo - widen, 0.0)), hi = std::ceil(kHi + widen);
  const double step = std::max(1.0, std::ceil((hi - lo) / 200));
  for (double x = lo; x <= hi + 1e-9; x += step) a.prices.push_back(x);
  // Inverted bounds let the first finite value replace both.
  for (auto& e : a.extremes) e = {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
  auto keep = [&](int kind, double v) {
    if (!std::isfinite(v)) return;
    a.extremes[size_t(kind)][0] = std::min(a.extremes[size_t(kind)][0], v);
    a.extremes[size_t(kind)][1] = std::max(a.extremes[size_t(kind)][1], v);
  };
  a.legs.resize(legs.size());
  for (auto& v : a.total.values) v.assign(a.prices.size(), 0.0);
  a.total.expiry.assign(a.prices.size(), 0.0);
  for (size_t j = 0; j < legs.size(); ++j) {
    AnalysisSeries& s = a.legs[j];
    for (double x : a.prices) {
      const gox_option::Greeks g = PackGreeks(legs[j], x, sigma, a.valuedOn);
      const double v[kAnalysisKinds] = {ProfitNow(legs[j], x, sigma, a.valuedOn), g.delta, g.gamma, g.theta, g.vega,
                                        PackRho(legs[j], x, sigma, a.valuedOn)};
      for (int k = 0; k < kAnalysisKinds; ++k) s.values[size_t(k)].push_back(v[k]);
      s.expiry.push_back(ProfitAtExpiry(legs[j], x));
    }
    for (size_t i = 0; i < a.prices.size(); ++i) {
      for (int k = 0; k < kAnalysisKinds; ++k) {
        a.total.values[size_t(k)][i] += s.values[size_t(k)][i];
        keep(k, s.values[size_t(k)][i]);
      }
      a.total.expiry[i] += s.expiry[i];
      keep(0, s.expiry[i]);
    }
  }
  // Totals are measured only once every leg is added, since partial sums would distort the scale.
  for (size_t i = 0; i < a.prices.size(); ++i) {
    for (int k = 0; k < kAnalysisKinds; ++k) keep(k, a.total.values[size_t(k)][i]);
    keep(0, a.total.expiry[i]);
  }
  // Bounds still inverted mean no finite value arrived.
  for (auto& e : a.extremes)
    if (!(e[0] <= e[1])) e = {0, 0};
  return a;
}

int NearestPriceIndex(const StrategyAnalysis& a, double u) {
  int best = -1;
  double gap = 0;
  for (size_t i = 0; i < a.prices.size(); ++i) {
    const double d = std::fabs(a.prices[i] - u);
    if (best < 0 || d < gap) {
      best = static_cast<int>(i);
      gap = d;
    }
  }
  return best;
}
