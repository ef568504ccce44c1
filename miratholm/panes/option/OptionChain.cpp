/*
 * Turns the quote library's option records into an expiry-by-strike model and derives from quotes
 * the figures, spread rows and orders the option pane works with. LoadOptionContracts fetches the
 * records, Build groups them into months, and BuildByStrike regroups Build's result, so both views
 * share one set of filtering and duplicate rules. The searches and spread builders take those
 * rows, with quotes passed in by the caller. Outside the chain object nothing is remembered
 * between calls. A missing number travels as NaN and becomes "--" once DerivedText formats it, and
 * some functions read such texts back as numbers.
 */
#include "miratholm/panes/option/OptionChain.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>
#include <cstdlib>
#include <map>
#include <strings.h>

#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpRelation.h"
#include "clientlibs/goxStock/OptionMath.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr int kOptionsRelation = 4;
constexpr int kCallSubType = 1;

// Reads a fixed-size character field: strnlen stops at n, so a field filled to its last byte
// without a terminator is not read past its end. Trailing spaces are padding and go; leading ones
// stay.
std::string TrimmedText(const char* p, size_t n) {
  std::string s(p, strnlen(p, n));
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

}  // namespace

// An empty code counts as the standard month, so a group that never receives a code, such as those
// BuildByStrike makes, is not weekly and its Text() is the bare label.
bool OptionMonth::IsWeekly() const { return !weekCode.empty() && strcasecmp(weekCode.c_str(), "W6") != 0; }

OptionChain OptionChain::Build(const std::vector<OptionContract>& contracts) {
  // The nested ordered maps give months and strikes in ascending order without a sort. The strike
  // is an exact double key: a call and a put share a row when their strikes are the identical
  // double.
  std::map<int32_t, std::map<double, OptionChainRow>> byMonth;
  std::map<int32_t, std::string> futures, weeks;
  for (const OptionContract& c : contracts) {
    // Written as !(strike > 0) so that NaN is refused too; a NaN key would break the map's
    // ordering.
    if (!(c.strike > 0) || c.expiry <= 0 || c.id.empty()) continue;
    // The first accepted contract of an expiry settles the week code for the whole month; later
    // contracts with another code do not change it.
    if (!weeks.count(c.expiry)) weeks[c.expiry] = c.weekCode.empty() ? "W6" : c.weekCode;
    OptionChainRow& row = byMonth[c.expiry][c.strike];
    row.strike = c.strike;
    std::string& side = c.call ? row.callId : row.putId;
    if (side.empty()) side = c.id;
    // Contracts without a related futures are passed over here, so the month takes the first one
    // named by any of its contracts.
    if (!c.futuresId.empty() && futures[c.expiry].empty()) futures[c.expiry] = c.futuresId;
  }
  OptionChain chain;
  for (auto& [expiry, rows] : byMonth) {
    OptionMonth m;
    m.expiry = expiry;
    char label[16];
    // Dividing drops the day: 20250618 / 100 = 202506. Series expiring in the same calendar month
    // therefore share a label, and Text() tells them apart by week code.
    std::snprintf(label, sizeof label, "%06d", expiry / 100);
    m.label = label;
    m.futuresId = futures[expiry];
    m.weekCode = weeks[expiry];
    for (auto& [strike, row] : rows) m.rows.push_back(row);
    chain.m_months.push_back(std::move(m));
  }
  return chain;
}

// The pointer reaches into this chain, so it is good only while the chain lives and its months are
// not replaced.
std::vector<OptionChainRow>* OptionChain::MutableRows(int month) {
  if (month < 0 || month >= static_cast<int>(m_months.size())) return nullptr;
  return &m_months[static_cast<size_t>(month)].rows;
}

// Goes through Build first, so months are visited in ascending order and each strike's rows come
// out in month order without sorting. The month's text and futures move onto the row, because a
// group here spans several months.
OptionChain OptionChain::BuildByStrike(const std::vector<OptionContract>& contracts) {
  const OptionChain byMonth = Build(contracts);
  std::map<double, std::vector<OptionChainRow>> byStrike;
  for (const OptionMonth& m : byMonth.m_months)
    for (OptionChainRow r : m.rows) {
      r.label = m.Text();
      r.futuresId = m.futuresId;
      byStrike[r.strike].push_back(std::move(r));
    }
  OptionChain chain;
  for (auto& [strike, rows] : byStrike) {
    // Expiry, futures and week code keep their defaults: they belong to the rows in this layout,
    // not to the group.
    OptionMonth g;
    g.label = OptionStrikeText(strike);
    g.rows = std::move(rows);
    chain.m_months.push_back(std::move(g));
  }
  return chain;
}

// Compares the bare label, so when a weekly series and the standard month share "202506" the
// earlier expiry is returned. FindMonthText distinguishes them.
int OptionChain::FindMonth(const std::string& label) const {
  for (size_t i = 0; i < m_months.size(); ++i)
    if (m_months[i].label == label) return static_cast<int>(i);
  return -1;
}

int OptionChain::FindMonthText(const std::string& key) const {
  for (size_t i = 0; i < m_months.size(); ++i)
    if (strcasecmp(m_months[i].Text().c_str(), key.c_str()) == 0) return static_cast<int>(i);
  return -1;
}

bool OptionChain::HasWeeklyMonths() const {
  return std::any_of(m_months.begin(), m_months.end(), [](const OptionMonth& m) { return m.IsWeekly(); });
}

// With months W1, W2, standard, W4, index 0 gives 2, while index 3 stays 3 because no standard
// month follows it.
int OptionChain::DefaultMonthIndex(int index) const {
  if (index < 0 || index >= static_cast<int>(m_months.size()) || !m_months[static_cast<size_t>(index)].IsWeekly())
    return index;
  for (size_t i = static_cast<size_t>(index); i < m_months.size(); ++i)
    if (!m_months[i].IsWeekly()) return static_cast<int>(i);
  return index;
}

int OptionChain::AtTheMoneyRow(int month, double price) const {
  if (month < 0 || month >= static_cast<int>(m_months.size()) || !(price > 0)) return -1;
  const std::vector<OptionChainRow>& rows = m_months[static_cast<size_t>(month)].rows;
  int best = -1;
  double bestGap = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    const double gap = std::fabs(rows[i].strike - price);
    // The strict comparison keeps the earlier row on a tie: with strikes 17000 and 17100 and a
    // price of 17050 both gaps are 50 and 17000 stays. That is the lower strike as long as the
    // rows are still ascending.
    if (best < 0 || gap < bestGap) {
      best = static_cast<int>(i);
      bestGap = gap;
    }
  }
  return best;
}

namespace {

// The option ids the quote library relates to an underlying; empty when it relates none.
std::vector<std::string> RelatedOptionIds(const std::string& underlying) {
  std::vector<std::string> ids;
  HHALPSYMBOL h = HalpGetSymbol(underlying.c_str());
  if (!h) return ids;
  SymbolInfo* related = nullptr;
  int count = 0;
  const BOOL ok = HalpGetSymbolRelation(h, kOptionsRelation, &related, &count);
  // The handle is needed for the lookup alone. The array of related symbols is separate from it
  // and belongs to this function, which frees it below whether or not the call succeeded.
  HalpReleaseSymbol(h);
  if (ok && related)
    for (int i = 0; i < count; ++i) ids.push_back(TrimmedText(related[i].szSymbol, sizeof related[i].szSymbol));
  delete[] related;
  return ids;
}

}  // namespace

std::vector<std::string> FurtherUnderlyingsOf(const std::string& text) {
  std::vector<std::string> out;
  size_t from = 0;
  while (from <= text.size()) {
    const size_t comma = std::min(text.find(',', from), text.size());
    if (comma > from) out.push_back(text.substr(from, comma - from));
    from = comma + 1;
  }
  return out;
}

std::vector<OptionContract> LoadOptionContracts(const std::string& underlying, const std::vector<std::string>& further) {
  std::vector<OptionContract> out;
  std::vector<std::string> list = RelatedOptionIds(underlying);
  // Ends here even if further underlyings were given. The insertion below also relies on it, since
  // end() - 1 needs at least one element.
  if (list.empty()) return out;
  // The further underlyings' options go before the last of the underlying's own.
  for (const std::string& other : further) {
    const std::vector<std::string> more = RelatedOptionIds(other);
    // The underlying's last option stays last through every pass: own A, B, C with further X, Y
    // and then Z gives A, B, X, Y, Z, C. Build keeps the first of duplicate contracts.
    list.insert(list.end() - 1, more.begin(), more.end());
  }
  std::string ids;
  for (const std::string& id : list) {
    if (!ids.empty()) ids += ',';
    ids += id;
  }
  HalpBaseAttr* attrs = nullptr;
  int n = 0;
  if (!HalpGetBaseAttrs(ids.c_str(), &attrs, &n, 0) || !attrs) {
    delete[] attrs;
    return out;
  }
  for (int i = 0; i < n; ++i) {
    const HalpBaseAttr& a = attrs[i];
    if (a.nStrike == static_cast<int32_t>(0x80000000u)) continue;
    OptionContract c;
    c.id = TrimmedText(a.info.szSymbol, sizeof a.info.szSymbol);
    c.name = TrimmedText(a.info.szName, sizeof a.info.szName);
    // The strike is an integer scaled by its own decimal count: 1700000 with 2 decimals is 17000.
    // Equal integers and decimals give equal doubles, which Build needs to pair a call with its
    // put.
    c.strike = a.nStrike / std::pow(10.0, a.nDecimalPt);
    c.expiry = a.nExpiry;
    c.call = a.nSubType == kCallSubType;
    c.futuresId = TrimmedText(a.szRelatedID, sizeof a.szRelatedID);
    c.weekCode = TrimmedText(a.szWeekCode, sizeof a.szWeekCode);
    out.push_back(std::move(c));
  }
  delete[] attrs;
  return out;
}

std::string OptionProductOf(const std::string& id) {
  size_t n = 0;
  while (n < id.size() && ((id[n] >= 'A' && id[n] <= 'Z') || (id[n] >= 'a' && id[n] <= 'z'))) ++n;
  return id.substr(0, n);
}

// With 10 visible of 25 rows the top goes 0, 10, 15, 0: from 10 a full page would start at 20, so
// it is pulled back to 25 - 10 = 15.
int NextCyclePage(int top, int visible, int rows) {
  if (rows <= visible || visible <= 0) return top;
  return top + visible < rows ? std::max(std::min(top + visible, rows - visible), 0) : 0;
}

ParityFigures ComputeParity(double strike, double callBid, double callAsk, double putBid, double putAsk,
                            double futuresBid, double futuresAsk) {
  // For strike 17000, call ask 120 and put bid 100 the synthetic costs 17020; a futures bid of
  // 17030 then leaves sellFutures at 10. Each figure uses its own side of the quotes, so one may
  // be NaN while the other is valid.
  ParityFigures f;
  f.syntheticLong = strike + callAsk - putBid;   // NaN propagates from a missing quote
  f.syntheticShort = strike + callBid - putAsk;
  f.sellFutures = futuresBid - f.syntheticLong;
  f.buyFutures = f.syntheticShort - futuresAsk;
  return f;
}

int AtTheMoneyCallRow(const std::vector<OptionChainRow>& rows, double spot, int showType) {
  if (!std::isfinite(spot)) return -1;
  std::string strike;
  long long best = -1;
  for (const OptionChainRow& r : rows) {
    // The show type limits which strikes compete, not which row answers: for type 3 a strike
    // listed with a put alone can win, and the search below then finds no call and returns -1.
    if ((showType == 2 && r.callId.empty()) || (showType == 3 && r.putId.empty())) continue;
    const double d = std::fabs(spot - r.strike);
    // Keeps the cast below within the range of long long; converting a larger double would be
    // undefined.
    if (!(d < 9.2e18)) continue;
    const long long gap = static_cast<long long>(d);
    // Gaps are compared after truncation, so the first strike can win over a nearer one: for spot
    // 17025.7, strikes 17025 and 17026 are 0.7 and 0.3 away, both count as 0, and 17025 stays.
    if (best < 0 || gap < best) {
      best = gap;
      strike = OptionStrikeText(r.strike);
    }
  }
  if (best < 0) return -1;
  for (size_t i = 0; i < rows.size(); ++i)
    if (!rows[i].callId.empty() && OptionStrikeText(rows[i].strike) == strike) return static_cast<int>(i);
  return -1;
}

bool BreaksParity(const ParityFigures& f, double tolerance) {
  // A figure equal to the tolerance does not count. A NaN or infinite figure is ignored, so one
  // missing quote does not hide a break on the other side.
  return (std::isfinite(f.sellFutures) && f.sellFutures > tolerance) ||
         (std::isfinite(f.buyFutures) && f.buyFutures > tolerance);
}

double BlackPrice(bool call, double f, double k, double sigma, double t) {
  return gox_option::BlackPrice(call, f, k, sigma, t);
}

double ImpliedVolatility(bool call, double price, double f, double k, double t) {
  return gox_option::ImpliedVolatility(call, price, f, k, t);
}

// Decimals outside 0 to 8 are clamped, not refused, and a result longer than the buffer is cut off
// by snprintf.
std::string DerivedText(double value, int decimals) {
  if (!std::isfinite(value)) return "--";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", std::clamp(decimals, 0, 8), value);
  return buf;
}

// This text also serves as a key: AtTheMoneyCallRow matches strikes by it and ComputeSpreadTexts
// parses it back, so changing the format changes more than the display.
std::string OptionStrikeText(double strike) {
  char buf[32];
  if (std::fabs(strike - std::round(strike)) < 1e-9) std::snprintf(buf, sizeof buf, "%.0f", strike);
  else std::snprintf(buf, sizeof buf, "%.1f", strike);
  return buf;
}

bool SpreadOnCalls(int strategy) { return strategy == 1 || strategy == 2; }
bool SpreadLongsLowerStrike(int strategy) { return strategy == 1 || strategy == 3; }

std::vector<SpreadRowDef> BuildSpreadRows(const OptionMonth& month, bool calls, int distance) {
  std::vector<SpreadRowDef> out;
  // Must come before the loop, where the distance is cast to size_t and a negative one would turn
  // into a huge value.
  if (distance < 1) return out;
  const std::vector<OptionChainRow>& rows = month.rows;
  for (size_t i = 0; i + static_cast<size_t>(distance) < rows.size(); ++i) {
    const OptionChainRow& a = rows[i];
    const OptionChainRow& b = rows[i + static_cast<size_t>(distance)];
    const std::string& low = calls ? a.callId : a.putId;
    const std::string& high = calls ? b.callId : b.putId;
    // Stops the list instead of skipping the pair, so the index of each spread row equals its
    // position in the returned list.
    if (low.empty() || high.empty()) break;
    out.push_back({static_cast<int>(i), low, high, OptionStrikeText(a.strike), OptionStrikeText(b.strike)});
  }
  return out;
}

namespace {

// A quote or strike text as a number; NaN for "--" or an empty text.
double SpreadNumber(const std::string& text) {
  // Other text goes through atof, which gives 0 when it does not start with a number.
  if (text.empty() || text == "--") return kNaN;
  return std::atof(text.c_str());
}

SpreadCellText SpreadFigure(double v, bool signColour) {
  SpreadCellText c;
  c.text = DerivedText(v, 2);
  // The colour follows the shown number, so a value rounding to -0.00 reads as no loss.
  if (signColour && c.text != "--" && std::atof(c.text.c_str()) < 0) c.color = 29;
  return c;
}

}  // namespace

// Example for strategy 1, strikes 17000 and 17100, lower call ask 150, higher call bid 100: open
// is 100 - 150 = -50, so maximum loss is -50.00, maximum profit 100 - 50 = 50.00, ratio 1.00 and
// break-even 17000 + 50 = 17050.00.
std::array<SpreadCellText, kSpreadColumns> ComputeSpreadTexts(int strategy, const SpreadRowDef& row,
                                                              const SpreadLegQuote& low, const SpreadLegQuote& high) {
  std::array<SpreadCellText, kSpreadColumns> cells;
  const bool longLow = SpreadLongsLowerStrike(strategy);
  const SpreadLegQuote& L = longLow ? low : high;
  const SpreadLegQuote& S = longLow ? high : low;
  const double k1 = SpreadNumber(row.lowStrike), k2 = SpreadNumber(row.highStrike);
  const double w = k2 - k1;
  const double open = SpreadNumber(S.bid) - SpreadNumber(L.ask);   // premium of opening: + a credit
  const double close = SpreadNumber(L.bid) - SpreadNumber(S.ask);  // premium of closing
  // A debit spread can lose what was paid, and a credit spread the strike width less the premium
  // received. For strategy 2 with width 100 and a credit of 40, loss is 40 - 100 = -60 and profit
  // 40.
  const bool debit = strategy == 1 || strategy == 4;
  cells[kSpreadMaxLoss] = SpreadFigure(debit ? open : open - w, true);
  cells[kSpreadMaxProfit] = SpreadFigure(debit ? w + open : open, true);
  // The ratio is read back from the two shown texts, as the trader sees them.
  const double loss = std::fabs(std::atof(cells[kSpreadMaxLoss].text.c_str()));
  const double profit = std::atof(cells[kSpreadMaxProfit].text.c_str());
  // The "--" tests are needed because atof reads "--" as 0, which would otherwise give a ratio of
  // 0.00 for a missing profit.
  cells[kSpreadRatio] = SpreadFigure(loss == 0 || cells[kSpreadMaxLoss].text == "--" || cells[kSpreadMaxProfit].text == "--"
                                         ? kNaN
                                         : profit / loss,
                                     true);
  double breakEven = kNaN;
  // Call spreads break even measured from the lower strike, put spreads from the higher. The sign
  // of open differs between debit and credit, hence the alternating minus and plus. An unknown
  // strategy leaves NaN, shown as "--".
  switch (strategy) {
    case 1: breakEven = k1 - open; break;
    case 2: breakEven = k1 + open; break;
    case 3: breakEven = k2 - open; break;
    case 4: breakEven = k2 + open; break;
    default: break;
  }
  cells[kSpreadBreakEven] = SpreadFigure(breakEven, false);
  cells[kSpreadClose] = SpreadFigure(close, true);
  cells[kSpreadOpen] = SpreadFigure(open, true);
  cells[kSpreadLongAsk].text = L.ask;
  cells[kSpreadLongAskSize].text = L.askSize;
  cells[kSpreadLongStrike].text = longLow ? row.lowStrike : row.highStrike;
  cells[kSpreadShortStrike].text = longLow ? row.highStrike : row.lowStrike;
  cells[kSpreadShortBid].text = S.bid;
  cells[kSpreadShortBidSize].text = S.bidSize;
  return cells;
}

int SpreadDistanceOf(const std::string& stored) {
  const int v = std::atoi(stored.c_str());
  return v >= 1 && v <= kSpreadMaxDistance ? v : 1;
}

std::vector<int> SortedRowOrder(const std::vector<double>& values, bool ascending) {
  std::vector<int> order(values.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    const double va = values[static_cast<size_t>(a)], vb = values[static_cast<size_t>(b)];
    // NaN is settled before the direction is looked at, which keeps the ordering consistent as
    // stable_sort requires. Values 3, NaN, 5 give the order 2, 0, 1 descending and 0, 2, 1
    // ascending.
    if (std::isnan(va) || std::isnan(vb)) return !std::isnan(va) && std::isnan(vb);
    return ascending ? va < vb : va > vb;
  });
  return order;
}

// ---- Arbitrage against a linked futures product ----

std::vector<UnderlyingFutures> LoadUnderlyingFutures(const std::string& underlying) {
  constexpr int kFuturesRelation = 3;
  std::vector<UnderlyingFutures> out;
  HHALPSYMBOL h = HalpGetSymbol(underlying.c_str());
  if (!h) return out;
  SymbolInfo* related = nullptr;
  int count = 0;
  const BOOL ok = HalpGetSymbolRelation(h, kFuturesRelation, &related, &count);
  HalpReleaseSymbol(h);
  std::string ids;
  for (int i = 0; ok && related && i < count; ++i)
    ids += (ids.empty() ? "" : ",") + TrimmedText(related[i].szSymbol, sizeof related[i].szSymbol);
  delete[] related;
  HalpBaseAttr* attrs = nullptr;
  int n = 0;
  // The empty test comes first, so the library is not asked for attributes when there are no
  // related futures. attrs is then still null, which delete[] accepts.
  if (ids.empty() || !HalpGetBaseAttrs(ids.c_str(), &attrs, &n, 0) || !attrs) {
    delete[] attrs;
    return out;
  }
  for (int i = 0; i < n; ++i) {
    UnderlyingFutures f;
    f.id = TrimmedText(attrs[i].info.szSymbol, sizeof attrs[i].info.szSymbol);
    f.readId = TrimmedText(attrs[i].szReadID, sizeof attrs[i].szReadID);
    f.name = TrimmedText(attrs[i].info.szName, sizeof attrs[i].info.szName);
    f.expiry = attrs[i].nExpiry;
    out.push_back(std::move(f));
  }
  delete[] attrs;
  return out;
}

std::vector<std::string> LinkedFuturesCandidates(const std::vector<std::vector<std::string>>& rows,
                                                 const std::string& underlying) {
  std::vector<std::string> out;
  for (const std::vector<std::string>& row : rows) {
    if (row.empty() || row[0] != underlying) continue;
    for (size_t i = 1; i < row.size(); ++i) {
      size_t start = 0;
      while (start <= row[i].size()) {
        // Without a further comma the end of the text is used, and start then moves one past the
        // size, which ends the loop.
        const size_t comma = std::min(row[i].find(',', start), row[i].size());
        std::string id = row[i].substr(start, comma - start);
        while (!id.empty() && id.back() == ' ') id.pop_back();
        while (!id.empty() && id.front() == ' ') id.erase(0, 1);
        if (!id.empty() && std::find(out.begin(), out.end(), id) == out.end()) out.push_back(std::move(id));
        start = comma + 1;
      }
    }
    // Only the first row for the underlying is read; later rows with the same key have no effect.
    break;
  }
  return out;
}

namespace {
std::string LinkedRoot(const std::string& id) {
  // A continuous id is cut at its star, "FITX*1.TF" giving "FITX"; an id without one gives its run
  // of leading letters.
  const size_t star = id.find('*');
  return star == std::string::npos ? OptionProductOf(id) : id.substr(0, star);
}
}  // namespace

std::string LinkedFuturesLabel(const std::string& id, const std::string& name, const std::string& monthMark) {
  if (name.empty()) return LinkedRoot(id);
  std::string label = name;
  // An empty mark is not searched for, since find would report it at position 0. Only the first
  // occurrence is removed, and a name consisting of nothing but the mark falls back to the root.
  if (const size_t at = monthMark.empty() ? std::string::npos : label.find(monthMark); at != std::string::npos)
    label.erase(at, monthMark.size());
  return label.empty() ? LinkedRoot(id) : label;
}

std::string ResolveArbFutures(const std::vector<UnderlyingFutures>& futures, const std::string& linked, int32_t expiry) {
  const std::string root = LinkedRoot(linked);
  // An empty root must stop here, or it would equal the root of any listed id that does not begin
  // with a letter.
  if (root.empty() || expiry <= 0) return {};
  for (const UnderlyingFutures& f : futures)
    if (f.expiry == expiry && LinkedRoot(f.id) == root) return f.id;
  return {};
}

int ArbitrageLegRatio(const std::vector<std::vector<std::string>>& multipliers, const std::string& futuresProduct,
                      const std::string& optionProduct) {
  // Finds a product's multiplier regardless of letter case. Rows of fewer than three texts are
  // skipped, the first match answers even if its text is not a number, and 0 stands for not found.
  auto find = [&](const std::string& product) -> long {
    for (const std::vector<std::string>& row : multipliers) {
      if (row.size() < 3 || row[0].size() != product.size()) continue;
      bool same = true;
      for (size_t i = 0; i < product.size() && same; ++i)
        same = std::toupper(static_cast<unsigned char>(row[0][i])) == std::toupper(static_cast<unsigned char>(product[i]));
      if (same) return std::atol(row[1].c_str());
    }
    return 0;
  };
  if (futuresProduct.empty() || optionProduct.empty()) return 0;
  const long f = find(futuresProduct), o = find(optionProduct);
  // Integer division: multipliers 200 and 50 give 4 option contracts, while 50 and 200 give 0,
  // which BuildArbitrageBasket refuses. Testing o > 0 also prevents a division by zero.
  return f > 0 && o > 0 ? static_cast<int>(f / o) : 0;
}

std::string ContractCodeOf(const std::string& quoteId) {
  const size_t dot = quoteId.find('.');
  if (dot == std::string::npos || quoteId.substr(dot) != ".TF") return {};
  const std::string code = quoteId.substr(0, dot);
  // A continuous id ("FITX*1") names no contract.
  if (code.find('*') != std::string::npos) return {};
  static const std::pair<const char*, const char*> kRoots[] = {{"FIMTX", "MXF"}, {"FITX", "TXF"}, {"TXO", "TXO"}};
  for (const auto& [quote, exchange] : kRoots) {
    const std::string q(quote);
    // At least two characters must follow the root, so "FITX.TF" yields nothing. The rest is
    // carried over unchanged behind the exchange's root.
    if (code.size() > q.size() + 1 && code.compare(0, q.size(), q) == 0) return exchange + code.substr(q.size());
  }
  return {};
}

bool BasketOrderKind(int symbolType, int subType, int* dealType, int* marketCode) {
  struct Kind {
    int type, subType, deal, market;  // subType -1: any other
  };
  // The first match wins, so the entry for type 6 with subtype 1 has to stand before the one that
  // takes any other subtype.
  static constexpr Kind kKinds[] = {{1, -1, 0, -1}, {6, 1, 6, -1}, {6, -1, 1, 5}, {9, -1, 2, 6}, {12, -1, 5, -1}, {16, -1, 4, -1}};
  for (const Kind& k : kKinds)
    if (k.type == symbolType && (k.subType < 0 || k.subType == subType)) {
      if (dealType) *dealType = k.deal;
      if (marketCode) *marketCode = k.market;
      return true;
    }
  return false;
}

bool BuildArbitrageBasket(unsigned column, const std::string& callCode, const std::string& putCode,
                          const std::string& futuresCode, const std::string& callBid, const std::string& callAsk,
                          const std::string& putBid, const std::string& putAsk, int ratio, std::vector<BasketLeg>* legs) {
  if (!legs) return false;
  // Cleared before any check, so a refused basket leaves no legs from an earlier call.
  legs->clear();
  if (column != 1001 && column != 1003) return false;
  const bool sellFutures = column == 1001;
  // The synthetic's quotes must be there: the gain the column shows is priced from them.
  const std::string& callQuote = sellFutures ? callAsk : callBid;
  const std::string& putQuote = sellFutures ? putBid : putAsk;
  // Just the two option quotes on the traded side are required: call ask and put bid for column
  // 1001, call bid and put ask for 1003. The futures quote is not an input.
  if (callCode.empty() || putCode.empty() || futuresCode.empty() || ratio <= 0 || callQuote.empty() ||
      callQuote == "--" || putQuote.empty() || putQuote == "--")
    return false;
  BasketLeg call{callCode, sellFutures ? 'B' : 'S', ratio, 2, 0, true};
  BasketLeg put{putCode, sellFutures ? 'S' : 'B', ratio, 2, 0, true};
  BasketLeg fut{futuresCode, sellFutures ? 'S' : 'B', 1, 1, 0, true};
  *legs = {call, put, fut};
  return true;
}

namespace {
// A price text as whole units of 10^-decimals; FALSE when it is no price above 0.
bool ParsePriceText(const std::string& text, long long* units, int* decimals) {
  long long v = 0;
  // Minus one means no decimal point yet; from the point on, d counts digits. "12.5" gives v = 125
  // and d = 1, while a second point or any sign ends in FALSE.
  int d = -1;
  bool digits = false;
  for (const char c : text) {
    if (c == '.' && d < 0) {
      d = 0;
    } else if (c >= '0' && c <= '9' && v < 100000000000LL) {
      v = v * 10 + (c - '0');
      digits = true;
      if (d >= 0) ++d;
    } else {
      return false;
    }
  }
  *units = v;
  *decimals = d < 0 ? 0 : d;
  // Requires a digit and a value above 0, so "", "." and "0.00" are all refused.
  return digits && v > 0 && *decimals <= 8;
}
}  // namespace

// With "12.5" and "13" the units become 125 and 130 at one decimal: opposite sides give 0.5, the
// same side 25.5. The difference may be zero or negative and still return TRUE. On FALSE neither
// output is written.
bool TwoLegOrderPrice(const std::string& first, const std::string& second, bool sameSide, double* price, int* decimals) {
  long long a = 0, b = 0;
  int da = 0, db = 0;
  if (!price || !decimals || !ParsePriceText(first, &a, &da) || !ParsePriceText(second, &b, &db)) return false;
  // The coarser price is scaled to the finer one's decimals, so that the result is exact.
  const int d = std::max(da, db);
  for (int i = da; i < d; ++i) a *= 10;
  for (int i = db; i < d; ++i) b *= 10;
  double scale = 1;
  for (int i = 0; i < d; ++i) scale *= 10;
  *price = static_cast<double>(sameSide ? b + a : b - a) / scale;
  *decimals = d;
  return true;
}

