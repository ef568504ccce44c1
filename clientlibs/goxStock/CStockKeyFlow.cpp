// The money-flow series of a stock key (55 beside its average price, and 51): running sums of
// the day's deals up to each minute bar's end, by the side they were dealt at and by their size,
// the turnover dealt at the ask against the whole turnover, and the difference to the
// underlying's value. They are made from the deals the key holds; the sums of a symbol's data
// are kept for the deal and bar counts they were made from, so that reading a whole series
// costs one pass over the deals. Beside them, the inner value of a warrant or option over its
// underlying's deals.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "clientlibs/HalpProxy/CHalpCore.h"
#include "clientlibs/HalpProxy/HalpSymbolData.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxStock/MinuteRows.h"
#include "clientlibs/goxStock/StockFieldID.h"

namespace {

constexpr double kNoDouble = -2147483648.0;

// The size classes of a deal in board lots: at least 50, 20, 5, and fewer.
int SizeClass(int32_t volume) { return volume >= 50 ? 0 : volume >= 20 ? 1 : volume >= 5 ? 2 : 3; }

struct FlowRow {
  int64_t outerVolume = 0, innerVolume = 0;
  int32_t outerDeals = 0, innerDeals = 0;
  int64_t sized[8] = {};  // bought, sold of each size class in turn
  int64_t volume = 0;
  double askTurnover = 0, turnover = 0;  // in thousands
};

// Row i of a symbol's sums; FALSE past the bars.
bool FlowRowAt(const HalpSymbolData& data, size_t i, FlowRow* out) {
  return MinuteRowAt(data, i, out, [](const HalpSymbolData& d, std::vector<FlowRow>& rows) {
    const HalpSymbol& sym = *d.Symbol();
    const double scale = std::pow(10.0, sym.decimalPt);
    const double perLot =
        static_cast<double>(sym.lotSize > 0 ? sym.lotSize : 1) * (sym.multiplier > 0 ? sym.multiplier : 1);
    FlowRow sum;
    int j = 0;
    for (const HalpMinBar& b : d.minutes) {
      for (; j < d.ticks.Size() && d.ticks[j].Time() <= b.endTime; ++j) {
        const HalpTick t = d.ticks[j];
        if (t.Simulated() || t.price == QUOTE_NOVALUE || t.price <= 0 || t.volume <= 0) continue;
        const double amount = t.price / scale * t.volume * perLot / 1000.0;
        sum.volume += t.volume;
        sum.turnover += amount;
        const char side = t.Side();
        if (side != QUOTE_SIDE_ASK && side != QUOTE_SIDE_BID) continue;
        const bool ask = side == QUOTE_SIDE_ASK;
        (ask ? sum.outerVolume : sum.innerVolume) += t.volume;
        ++(ask ? sum.outerDeals : sum.innerDeals);
        sum.sized[SizeClass(t.volume) * 2 + (ask ? 0 : 1)] += t.volume;
        if (ask) sum.askTurnover += amount;
      }
      rows.push_back(sum);
    }
  });
}

long Clip(int64_t v) { return v > INT32_MAX ? INT32_MAX : static_cast<long>(v); }

// The value of a key's minute bars at a time: the close of its last bar ending at or before it.
double ValueAt(const HalpSymbolData& data, int32_t time) {
  const HalpMinBar* at = nullptr;
  for (const HalpMinBar& b : data.minutes) {
    if (b.endTime > time) break;
    if (b.close != QUOTE_NOVALUE && b.close > 0) at = &b;
  }
  return at ? at->close / std::pow(10.0, data.Symbol()->decimalPt) : kNoDouble;
}

}  // namespace

long CStockKey::MoneyFlowField(int nSeries, int i, int f) const {
  if (!m_data || i < 0 || static_cast<size_t>(i) >= m_data->minutes.size()) return QUOTE_NOVALUE;
  FlowRow r;
  if (!FlowRowAt(*m_data, static_cast<size_t>(i), &r)) return QUOTE_NOVALUE;
  if (f == SF_TIME) return m_data->minutes[static_cast<size_t>(i)].endTime;
  if (nSeries == TS_FUNDFLOW) return f == SF_ASKTURNOVER ? std::lround(r.askTurnover) : QUOTE_NOVALUE;
  switch (f) {
    case SF_OUTERVOL: return Clip(r.outerVolume);
    case SF_INNERVOL: return Clip(r.innerVolume);
    case SF_OUTERDEALS: return r.outerDeals;
    case SF_INNERDEALS: return r.innerDeals;
    default:
      return f >= SF_FLOWFIRST && f <= SF_FLOWLAST ? Clip(r.sized[f - SF_FLOWFIRST]) : QUOTE_NOVALUE;
  }
}

double CStockKey::GetDoubleTickField(int nSeries, int nIndex, int nField) const {
  if (nSeries == TS_MONEYFLOW && (nField == SF_SPOTDIFF || nField == SF_BIGNETPCT)) {
    if (!m_data || nIndex < 0 || nIndex >= GetTickCurrentIndex(nSeries)) return kNoDouble;
    if (nField == SF_BIGNETPCT) {
      FlowRow r;
      if (!FlowRowAt(*m_data, static_cast<size_t>(nIndex), &r) || r.volume <= 0) return kNoDouble;
      const int64_t net = r.sized[0] + r.sized[2] - r.sized[1] - r.sized[3];
      return static_cast<double>(net) / static_cast<double>(r.volume) * 100.0;
    }
    const HalpMinBar& bar = m_data->minutes[static_cast<size_t>(nIndex)];
    if (!m_spot || !m_spot->m_data || bar.close == QUOTE_NOVALUE || bar.close <= 0) return kNoDouble;
    const double spot = ValueAt(*m_spot->m_data, bar.endTime);
    if (spot == kNoDouble) return kNoDouble;
    // Above the underlying is a positive difference (a premium), below it a negative one.
    return bar.close / std::pow(10.0, GetDecimalPt()) - spot;
  }
  const long v = GetTickField(nSeries, nIndex, nField);
  return v == QUOTE_NOVALUE ? kNoDouble : static_cast<double>(v);
}

long CStockKey::GetFundFlowTickField(int nIndex) const {
  if (!m_data || nIndex < 0 || nIndex >= GetTickCurrentIndex(TS_FUNDFLOW)) return QUOTE_NOVALUE;
  FlowRow r;
  return FlowRowAt(*m_data, static_cast<size_t>(nIndex), &r) ? std::lround(r.turnover) : QUOTE_NOVALUE;
}

void CStockKey::HoldSpotForFlow() {
  if (m_spot || m_private || !m_sym || m_sym->underlyingId.empty()) return;
  auto* k = new CStockKey;
  if (!k->Setup(m_sym->underlyingId.c_str(), 0, nullptr, nullptr, 1, false)) {
    delete k;
    return;
  }
  CHalpCore::Get().SubscribeId(k->Symbol()->id);
  m_spot = k;
}

namespace {
// The inner value of a call (or put) of strike k at an underlying price s, both in prices.
double InnerValue(bool put, double k, double s) { return std::max(0.0, put ? k - s : s - k); }
}  // namespace

int CStockKey::GetInnerValueTickCount() const {
  if (!m_inner || !m_sym || m_sym->strike == QUOTE_NOVALUE) return 0;
  return m_inner->GetTickCurrentIndex(TS_TICK);
}

long CStockKey::GetInnerValueTickField(int nIndex, int nField) const {
  if (nIndex < 0 || nIndex >= GetInnerValueTickCount()) return QUOTE_NOVALUE;
  const long time = m_inner->GetTickField(TS_TICK, nIndex, SF_TIME);
  if (nField == SF_TIME) return time;
  if (nField != SF_PRICE) return QUOTE_NOVALUE;
  const long u = m_inner->GetTickField(TS_TICK, nIndex, SF_PRICE);
  if (u == QUOTE_NOVALUE || u <= 0) return QUOTE_NOVALUE;
  const double base = m_sym->PriceBase();
  const bool put = m_sym->symbolType == QUOTE_TYPE_OPTIONS && m_sym->subType == 2;
  const double v = InnerValue(put, m_sym->strike / base, static_cast<double>(u) / m_inner->m_sym->PriceBase());
  return std::lround(v * base);
}

long CStockKey::GetInnerValueByPreClose() const {
  if (!m_inner || !m_sym || m_sym->strike == QUOTE_NOVALUE) return QUOTE_NOVALUE;
  const long u = m_inner->GetField(SF_REFERENCE);
  if (u == QUOTE_NOVALUE || u <= 0) return QUOTE_NOVALUE;
  const double base = m_sym->PriceBase();
  const bool put = m_sym->symbolType == QUOTE_TYPE_OPTIONS && m_sym->subType == 2;
  return std::lround(InnerValue(put, m_sym->strike / base, static_cast<double>(u) / m_inner->m_sym->PriceBase()) * base);
}
