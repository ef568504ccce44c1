#include "miratholm/panes/strategy/StrategyModel.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>

namespace {
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

bool DayOf(int32_t ymd, std::chrono::sys_days* out) {
  const std::chrono::year_month_day d{std::chrono::year(ymd / 10000), std::chrono::month(static_cast<unsigned>(ymd / 100 % 100)),
                                      std::chrono::day(static_cast<unsigned>(ymd % 100))};
  if (ymd <= 0 || !d.ok()) return false;
  *out = std::chrono::sys_days(d);
  return true;
}

// The strikes inside (lo, hi) with the ends, ascending: the profit at expiry is linear between
// two neighbours.
std::vector<double> Knots(const StrategyPack& pack, double lo, double hi) {
  std::vector<double> x{lo, hi};
  for (const StrategyLeg& l : pack.legs)
    if (l.IsOption() && l.strike > lo && l.strike < hi) x.push_back(l.strike);
  std::sort(x.begin(), x.end());
  x.erase(std::unique(x.begin(), x.end()), x.end());
  return x;
}

// Slope of the profit at expiry beyond the highest strike.
double SlopeAbove(const StrategyPack& pack) {
  double s = 0;
  for (const StrategyLeg& l : pack.legs)
    if (l.kind != LegKind::kPut) s += l.Sign();
  return s;
}
}  // namespace

double StrategyLeg::ExpiryValue(double u) const {
  switch (kind) {
    case LegKind::kCall: return std::max(u - strike, 0.0);
    case LegKind::kPut: return std::max(strike - u, 0.0);
    case LegKind::kFutures: return u;
  }
  return 0;
}

bool StrategyPack::SameAs(const StrategyPack& other) const {
  if (legs.size() != other.legs.size()) return false;
  auto keys = [](const StrategyPack& p) {
    std::vector<std::pair<std::string, char>> k;
    for (const StrategyLeg& l : p.legs) k.emplace_back(l.id, l.side);
    std::sort(k.begin(), k.end());
    return k;
  };
  return keys(*this) == keys(other);
}

bool StrategyPack::Holds(const std::string& id) const {
  return std::any_of(legs.begin(), legs.end(), [&](const StrategyLeg& l) { return l.id == id; });
}

double ProfitAtExpiry(const StrategyPack& pack, double u) {
  double sum = 0;
  for (const StrategyLeg& l : pack.legs) sum += l.Sign() * (l.ExpiryValue(u) - l.premium);
  return sum;
}

double YearsBetween(int32_t a, int32_t b) {
  std::chrono::sys_days da, db;
  if (!DayOf(a, &da) || !DayOf(b, &db) || db <= da) return 0;
  return static_cast<double>((db - da).count()) / 365.0;
}

double ProfitNow(const StrategyPack& pack, double u, double sigma, int32_t today) {
  if (!(sigma > 0)) return kNaN;
  double sum = 0;
  for (const StrategyLeg& l : pack.legs) {
    const double t = l.IsOption() ? YearsBetween(today, l.expiry) : 0;
    const double value = t > 0 && u > 0 ? gox_option::BlackPrice(l.kind == LegKind::kCall, u, l.strike, sigma, t) : l.ExpiryValue(u);
    sum += l.Sign() * (value - l.premium);
  }
  return sum;
}

std::vector<double> BreakEvens(const StrategyPack& pack, double lo, double hi) {
  std::vector<double> out;
  if (!(hi > lo) || pack.legs.empty()) return out;
  const std::vector<double> x = Knots(pack, lo, hi);
  auto add = [&](double v) {
    if (out.empty() || std::fabs(out.back() - v) > 1e-9) out.push_back(v);
  };
  for (size_t i = 0; i + 1 < x.size(); ++i) {
    const double a = x[i], b = x[i + 1];
    const double pa = ProfitAtExpiry(pack, a), pb = ProfitAtExpiry(pack, b);
    // A stretch without profit or loss at an end of the range breaks even only where it ends:
    // its end at the range's edge is no price the pack turns at.
    const bool flat = pa == 0 && pb == 0;
    if (pa == 0 && !(flat && i == 0)) add(a);
    if ((pa < 0 && pb > 0) || (pa > 0 && pb < 0)) add(a + (b - a) * (-pa) / (pb - pa));
    if (pb == 0 && !(flat && i + 2 == x.size())) add(b);
  }
  return out;
}

gox_option::Greeks PackGreeks(const StrategyPack& pack, double u, double sigma, int32_t today) {
  gox_option::Greeks sum{0, 0, 0, 0};
  if (!(sigma > 0)) return {kNaN, kNaN, kNaN, kNaN};
  for (const StrategyLeg& l : pack.legs) {
    if (!l.IsOption()) {
      sum.delta += l.Sign();
      continue;
    }
    const double t = YearsBetween(today, l.expiry);
    if (t <= 0) {
      // Expired: the intrinsic value's delta only.
      if (l.kind == LegKind::kCall && u > l.strike) sum.delta += l.Sign();
      if (l.kind == LegKind::kPut && u < l.strike) sum.delta -= l.Sign();
      continue;
    }
    const gox_option::Greeks g = gox_option::BlackGreeks(l.kind == LegKind::kCall, u, l.strike, sigma, t);
    sum.delta += l.Sign() * g.delta;
    sum.gamma += l.Sign() * g.gamma;
    sum.theta += l.Sign() * g.theta;
    sum.vega += l.Sign() * g.vega;
  }
  return sum;
}

ProfitRange ProfitExtremes(const StrategyPack& pack, double lo, double hi) {
  ProfitRange r;
  if (pack.legs.empty() || !(hi > lo)) return r;
  r.maxProfit = -std::numeric_limits<double>::infinity();
  r.maxLoss = std::numeric_limits<double>::infinity();
  for (double x : Knots(pack, lo, hi)) {
    const double p = ProfitAtExpiry(pack, x);
    r.maxProfit = std::max(r.maxProfit, p);
    r.maxLoss = std::min(r.maxLoss, p);
  }
  // Below the range the price is bounded by zero; above it the profit goes on with this slope.
  const double above = SlopeAbove(pack);
  r.unboundedProfit = above > 1e-9;
  r.unboundedLoss = above < -1e-9;
  return r;
}

double NetPremium(const StrategyPack& pack) {
  double sum = 0;
  for (const StrategyLeg& l : pack.legs)
    if (l.IsOption()) sum += l.Sign() * l.premium;
  return sum;
}

namespace {
double NormalCdf(double x) { return 0.5 * std::erfc(-x / std::sqrt(2.0)); }

std::string Fixed(const char* format, double v) {
  if (!std::isfinite(v)) return "--";
  char buf[64];
  std::snprintf(buf, sizeof buf, format, v);
  return buf;
}
}  // namespace

StrategyStats CalcStrategyStats(const StrategyPack& pack, double u, double sigma, int32_t today, double band) {
  StrategyStats out;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  out.stat.fill(nan);
  if (pack.legs.empty() || !(u > 0) || !(sigma > 0) || !(band > 0)) return out;
  // Past 40 standard deviations no double holds any mass.
  band = std::min(band, 40.0);
  // The horizon: the nearest option expiry, at least a day.
  double t = 0;
  for (const StrategyLeg& l : pack.legs)
    if (l.IsOption()) {
      const double y = YearsBetween(today, l.expiry);
      t = t > 0 ? std::min(t, y) : y;
    }
  t = std::max(t, 1.0 / 365.0);
  const double sd = sigma * std::sqrt(t), mu = std::log(u) - sd * sd / 2;
  out.stat[0] = NetPremium(pack);
  // The likely prices [lowest, highest]; within them the profit is linear between the strikes and
  // the break-evens, so each stretch lies wholly above or below 0 and its share of the expected
  // profit follows from the lognormal mass and the partial mean of the price over it.
  const double lowest = std::exp(mu - band * sd), highest = std::exp(mu + band * sd);
  // Beyond the highest strike the profit moves a whole point a point: its last crossing lies
  // within the sum of every price of the pack above it.
  double reach = u;
  std::vector<double> cuts{lowest, highest};
  for (const StrategyLeg& l : pack.legs) {
    reach += std::fabs(l.premium) + std::fabs(l.strike);
    if (l.IsOption()) cuts.push_back(l.strike);
  }
  for (double b : BreakEvens(pack, 0.0, std::max(reach * 2 + 1, highest))) cuts.push_back(b);
  std::erase_if(cuts, [&](double c) { return !(c >= lowest && c <= highest); });
  std::sort(cuts.begin(), cuts.end());
  cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
  auto z = [&](double x) { return (std::log(x) - mu) / sd; };
  double mass = 0, win = 0, expected = 0;
  for (size_t i = 0; i + 1 < cuts.size(); ++i) {
    const double a = cuts[i], b = cuts[i + 1];
    const double pa = ProfitAtExpiry(pack, a), pb = ProfitAtExpiry(pack, b);
    const double slope = (pb - pa) / (b - a);
    const double prob = NormalCdf(z(b)) - NormalCdf(z(a));
    const double partialMean = u * (NormalCdf(z(b) - sd) - NormalCdf(z(a) - sd));  // E[S; a < S < b]
    mass += prob;
    expected += (pa - slope * a) * prob + slope * partialMean;
    if (ProfitAtExpiry(pack, (a + b) / 2) > 0) win += prob;
  }
  out.stat[1] = mass > 0 ? expected / mass : nan;
  out.stat[2] = mass > 0 ? std::clamp(win / mass, 0.0, 1.0) : nan;
  // The largest profit and loss and the break-evens are the payoff's over every price, not only
  // the likely ones: a vertical spread whose strikes lie beyond the likely prices still gains its
  // width less its debit above them and loses its debit below them.
  const double top = reach * 2 + 1;
  const ProfitRange r = ProfitExtremes(pack, 0.0, top);
  const double inf = std::numeric_limits<double>::infinity();
  out.stat[3] = r.unboundedProfit ? inf : std::max(0.0, r.maxProfit);
  out.stat[4] = nan;
  double best = -inf;
  for (double x : Knots(pack, 0.0, top)) {
    const double p = ProfitAtExpiry(pack, x);
    if (p > best) best = p, out.stat[4] = x;
  }
  out.stat[5] = r.unboundedLoss ? inf : std::max(0.0, -r.maxLoss);
  out.values = BreakEvens(pack, 0.0, top);
  return out;
}

std::array<std::string, 7> StrategyLookTexts(const StrategyStats& s, const std::string& noRatio) {
  std::array<std::string, 7> t;
  t[0] = Fixed("%.2f", s.stat[0]);
  t[1] = Fixed("%.2f", s.stat[1]);
  t[2] = std::isfinite(s.stat[2]) ? Fixed("%.2f", s.stat[2] * 100) + "%" : "--";
  t[3] = Fixed("%.2f", s.stat[3]);
  t[4] = Fixed("%.2f", s.stat[5]);
  t[5] = !std::isfinite(s.stat[3]) || !std::isfinite(s.stat[5]) ? "--"
         : s.stat[5] == 0                                       ? noRatio
                                                                : Fixed("%.4f", s.stat[3] / s.stat[5]);
  if (s.values.size() == 1) t[6] = Fixed("%.2f", s.values[0]);
  else if (s.values.size() >= 2) t[6] = Fixed("%.2f", s.values[0]) + "," + Fixed("%.2f", s.values[1]);
  return t;
}
