/*
 * Turns a strategy pack into editable grid rows and back, applies the bulk edits to those rows,
 * and formats the statistics texts shown for them. DealLegsOfPack makes the rows, the edit
 * functions change them in place, and CheckedPack flattens the ticked ones into single units.
 * ValuedRows has to run before CheckedPack when a pack is to be valued, because a pack carries
 * only each row's leg and loses its price type and market price. No state is kept between calls;
 * the rows belong to the caller.
 */
#include "miratholm/panes/strategy/StrategyDeal.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

std::vector<DealLeg> DealLegsOfPack(const StrategyPack& pack) {
  std::vector<DealLeg> rows;
  for (const StrategyLeg& l : pack.legs) {
    // Only the row just added is compared, so units A, A, B, A become three rows with quantities
    // 2, 1 and 1. A merged row keeps the premium of its first unit.
    if (!rows.empty() && rows.back().leg.id == l.id && rows.back().leg.side == l.side) {
      rows.back().quantity = std::min(rows.back().quantity + 1, kDealMaxQuantity);
      continue;
    }
    DealLeg row;
    row.leg = l;
    row.priceSet = l.premium > 0;
    rows.push_back(row);
  }
  return rows;
}

StrategyPack CheckedPack(const std::vector<DealLeg>& rows) {
  StrategyPack pack;
  for (const DealLeg& r : rows)
    if (r.checked)
      for (int i = 0; i < r.quantity; ++i) pack.legs.push_back(r.leg);
  return pack;
}

std::vector<DealLeg> ValuedRows(const std::vector<DealLeg>& rows) {
  std::vector<DealLeg> out = rows;
  for (DealLeg& r : out)
    if (r.priceType == 4) r.leg.premium = r.market > 0 ? r.market : 0;
  return out;
}

namespace {
// The next strike of the leg's kind in its month, walking the month's rows; -1 when none.
const OptionChainRow* NextStrike(const OptionChain& chain, const StrategyLeg& leg, bool up) {
  for (const OptionMonth& m : chain.Months()) {
    if (m.expiry != leg.expiry) continue;
    const bool call = leg.kind == LegKind::kCall;
    const OptionChainRow* found = nullptr;
    for (const OptionChainRow& r : m.rows) {
      const std::string& id = call ? r.callId : r.putId;
      // An empty id means the strike has no contract of this kind, so the walk passes over it.
      if (id.empty()) continue;
      // Relies on the month's rows being in ascending strike order. With 16800, 17000 and 17200
      // and a leg at 17000, going up returns 17200 at once, while going down keeps the last lower
      // strike, 16800.
      if (up && r.strike > leg.strike) return &r;
      if (!up && r.strike < leg.strike) found = &r;
    }
    return found;
  }
  return nullptr;
}
}  // namespace

bool ShiftStrikes(std::vector<DealLeg>* rows, const OptionChain& chain, bool up) {
  if (!rows) return false;
  // All targets are found before any row is changed, so a failure halfway leaves the rows
  // untouched. Futures keep a null entry, which the second pass skips; rows with futures alone
  // return false.
  std::vector<const OptionChainRow*> next(rows->size(), nullptr);
  bool any = false;
  for (size_t i = 0; i < rows->size(); ++i) {
    const StrategyLeg& l = (*rows)[i].leg;
    if (!l.IsOption()) continue;
    next[i] = NextStrike(chain, l, up);
    if (!next[i]) return false;  // one leg at the edge: no leg moves
    any = true;
  }
  for (size_t i = 0; i < rows->size(); ++i) {
    if (!next[i]) continue;
    DealLeg& r = (*rows)[i];
    r.leg.strike = next[i]->strike;
    r.leg.id = r.leg.kind == LegKind::kCall ? next[i]->callId : next[i]->putId;
    r.leg.premium = 0;
    r.market = 0;
    r.priceSet = false;  // the new contract's quote gives the price
  }
  return any;
}

int ClampQuantity(long long typed) {
  if (typed <= 0) return 1;
  return typed > kDealMaxQuantity ? kDealMaxQuantity : static_cast<int>(typed);
}

void MultiplyQuantities(std::vector<DealLeg>* rows, int m) {
  if (!rows || m < 1) return;
  // The product is formed in long long so that a large multiplier cannot overflow int before the
  // clamp: 600 times 2 gives 1200, stored as 1000.
  for (DealLeg& r : *rows) r.quantity = m == 1 ? 1 : ClampQuantity(static_cast<long long>(r.quantity) * m);
}

void SetAllConditions(std::vector<DealLeg>* rows, char cond) {
  if (!rows || (cond != 'R' && cond != 'I' && cond != 'F')) return;
  for (DealLeg& r : *rows) {
    r.cond = cond;
    if (cond == 'R' && r.priceType == 4) {
      r.priceType = 0;
      // A market row normally holds premium 0, so the last market price becomes its limit price.
      if (!(r.leg.premium > 0)) r.leg.premium = r.market;
    }
  }
}

std::vector<char> ConditionChoices(int priceType) {
  if (priceType == 0) return {'R', 'I', 'F'};
  return {'I', 'F'};
}

void SetPriceType(DealLeg* row, int priceType, double quote) {
  if (!row) return;
  if (priceType == 4) {
    row->priceType = 4;
    row->leg.premium = 0;
    if (row->cond == 'R') row->cond = 'I';
  } else {
    row->priceType = 0;
    // Without a positive quote the last market price is used; if that is 0 too, priceSet becomes
    // false.
    row->leg.premium = quote > 0 ? quote : row->market;
    row->priceSet = row->leg.premium > 0;
    if (row->cond != 'R') row->cond = 'R';
  }
}

namespace {
std::string Fixed(double v, int decimals) {
  if (!std::isfinite(v)) return "--";
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}
}  // namespace

std::array<std::string, 10> StrategyStatFigures(const StrategyPack& pack, double u, double sigma, int32_t today, double band,
                                                const std::string& noRatio) {
  std::array<std::string, 10> out;
  // Set ahead of the empty-pack return, which reuses it: the underlying's price is shown even
  // without legs.
  out[1] = Fixed(u > 0 ? u : 0, 2);
  if (pack.legs.empty()) {
    out = {"0.00", out[1], "0.00", "", "0.00%", "0", "0", "0", "0", noRatio};
    return out;
  }
  const StrategyStats st = CalcStrategyStats(pack, u, sigma > 0 ? sigma : 0.2, today, band);
  out[0] = Fixed(st.stat[0], 2);
  out[2] = Fixed(st.stat[1], 2);
  for (double b : st.values) out[3] += (out[3].empty() ? "" : ",") + Fixed(b, 2);
  out[4] = std::isfinite(st.stat[2]) ? Fixed(st.stat[2] * 100, 2) + "%" : "--";
  out[5] = Fixed(st.stat[3], 0);
  out[6] = Fixed(st.stat[4], 0);
  out[7] = Fixed(st.stat[5], 0);
  // The price of the largest loss: the profit is linear between the strikes, so the lowest lies
  // at a strike or at no price at all; none when the loss grows without end.
  double worstAt = std::numeric_limits<double>::quiet_NaN();
  if (std::isfinite(st.stat[5])) {
    double worst = ProfitAtExpiry(pack, 0.0);
    // Price 0 is the starting candidate and only a strictly lower profit replaces it. A single
    // bought call loses the same at 0 as at its strike, so 0 is shown.
    worstAt = 0;
    for (const StrategyLeg& l : pack.legs)
      if (l.IsOption() && ProfitAtExpiry(pack, l.strike) < worst) worst = ProfitAtExpiry(pack, l.strike), worstAt = l.strike;
  }
  out[8] = Fixed(worstAt, 0);
  // Unbounded figures are ruled out first, then a zero loss, so the division only sees finite
  // values and a nonzero divisor.
  out[9] = !std::isfinite(st.stat[3]) || !std::isfinite(st.stat[5]) ? "--"
           : st.stat[5] == 0                                       ? noRatio
                                                                   : Fixed(std::fabs(st.stat[3] / st.stat[5]), 2);
  return out;
}

std::array<std::string, 7> StrategyStatGreeks(const StrategyAnalysis& a, double u) {
  std::array<std::string, 7> out{"0", "0", "0", "0", "0", "", "0"};
  if (a.prices.empty() || a.legs.empty()) return out;
  size_t at = 0;
  // On a tie the earlier price stays.
  for (size_t i = 1; i < a.prices.size(); ++i)
    if (std::fabs(a.prices[i] - u) < std::fabs(a.prices[at] - u)) at = i;
  for (int kind = 1; kind <= 5; ++kind) {
    const std::vector<double>& v = a.total.values[size_t(kind)];
    out[size_t(kind - 1)] = at < v.size() ? Fixed(v[at], kind == 2 ? 4 : 2) : "--";
  }
  double bought = 0, sold = 0;
  for (const AnalysisSeries& leg : a.legs) {
    // Deltas of 0.6, 0.3 and -0.45 give 0.9 over 0.45, shown as "2.00".
    const double d = at < leg.values[1].size() ? leg.values[1][at] : 0;
    if (d > 0) bought += d;
    else sold += std::fabs(d);
  }
  out[6] = bought != 0 && sold != 0 ? Fixed(bought / sold, 2) : "--";
  return out;
}

std::string ClampParameterText(const std::string& typed) {
  char* end = nullptr;
  const double v = std::strtod(typed.c_str(), &end);
  // Infinity is caught here, so typing "inf" gives "0.5" and not "20".
  if (end == typed.c_str() || !std::isfinite(v) || !(v > 0)) return "0.5";
  if (v > 20) return "20";
  return typed;
}

bool ParameterDecimalsOk(const std::string& text) {
  const size_t dot = text.rfind('.');
  // "1.5" has one character after the dot and passes; "1.25" has two and fails.
  return dot == std::string::npos || text.size() - dot - 1 <= 1;
}
