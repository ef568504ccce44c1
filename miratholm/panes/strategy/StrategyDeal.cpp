#include "miratholm/panes/strategy/StrategyDeal.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

std::vector<DealLeg> DealLegsOfPack(const StrategyPack& pack) {
  std::vector<DealLeg> rows;
  for (const StrategyLeg& l : pack.legs) {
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
      if (id.empty()) continue;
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
  for (DealLeg& r : *rows) r.quantity = m == 1 ? 1 : ClampQuantity(static_cast<long long>(r.quantity) * m);
}

void SetAllConditions(std::vector<DealLeg>* rows, char cond) {
  if (!rows || (cond != 'R' && cond != 'I' && cond != 'F')) return;
  for (DealLeg& r : *rows) {
    r.cond = cond;
    if (cond == 'R' && r.priceType == 4) {
      r.priceType = 0;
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

std::vector<StatFigure> StrategyStatFigures(const StrategyPack& pack, double u, double sigma, int32_t today, double width) {
  std::vector<StatFigure> out;
  if (pack.legs.empty() || !(u > 0)) return out;
  int32_t nearest = 0;
  for (const StrategyLeg& l : pack.legs)
    if (l.IsOption() && l.expiry > 0 && (nearest == 0 || l.expiry < nearest)) nearest = l.expiry;
  const double t = nearest ? std::max(YearsBetween(today, nearest), 1.0 / 365) : 30.0 / 365;
  const double s = sigma > 0 ? sigma : 0.2;
  const double spread = width * s * std::sqrt(t);
  const double lo = u * std::exp(-spread), hi = u * std::exp(spread);
  const ProfitRange r = ProfitExtremes(pack, lo, hi);
  const double net = NetPremium(pack);
  const gox_option::Greeks g = PackGreeks(pack, u, s, today);
  // The chance of profit at expiry: the lognormal weight of the prices with a profit, summed
  // over a fine grid of the range.
  const int n = 400;
  double win = 0, all = 0, expected = 0;
  for (int i = 0; i <= n; ++i) {
    const double x = -spread + 2 * spread * i / n;
    const double w = std::exp(-0.5 * (x / (s * std::sqrt(t))) * (x / (s * std::sqrt(t))));
    const double p = ProfitAtExpiry(pack, u * std::exp(x));
    all += w;
    expected += w * p;
    if (p > 0) win += w;
  }
  std::string be;
  for (double b : BreakEvens(pack, lo, hi)) be += (be.empty() ? "" : ", ") + Fixed(b, 1);
  out.push_back({net >= 0 ? "權利金支出" : "權利金收入", Fixed(std::fabs(net), 1)});
  out.push_back({"最大獲利", r.unboundedProfit ? "無限" : Fixed(r.maxProfit, 1)});
  out.push_back({"最大損失", r.unboundedLoss ? "無限" : Fixed(r.maxLoss, 1)});
  out.push_back({"損益兩平", be.empty() ? "--" : be});
  out.push_back({"獲利機率", all > 0 ? Fixed(100 * win / all, 2) + "%" : "--"});
  out.push_back({"期望損益", all > 0 ? Fixed(expected / all, 2) : "--"});
  out.push_back({"Delta", Fixed(g.delta, 3)});
  out.push_back({"Gamma", Fixed(g.gamma, 4)});
  out.push_back({"Theta", Fixed(g.theta, 2)});
  out.push_back({"Vega", Fixed(g.vega, 2)});
  out.push_back({"價格區間", Fixed(lo, 0) + " - " + Fixed(hi, 0)});
  return out;
}

std::string ClampParameterText(const std::string& typed) {
  char* end = nullptr;
  const double v = std::strtod(typed.c_str(), &end);
  if (end == typed.c_str() || !std::isfinite(v) || !(v > 0)) return "0.5";
  if (v > 20) return "20";
  return typed;
}

bool ParameterDecimalsOk(const std::string& text) {
  const size_t dot = text.rfind('.');
  return dot == std::string::npos || text.size() - dot - 1 <= 1;
}
