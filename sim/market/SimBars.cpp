#include "sim/market/SimBars.h"

#include <algorithm>

#include "sim/market/SimCalendar.h"

int32_t SimMinuteEnd(const SimScheduleDef& s, int32_t t) {
  int32_t endOfEarlier = -1;
  for (int i = 0; i < s.count; ++i) {
    const SimSegment& g = s.segs[i];
    if (!g.onAxis) continue;
    if (t >= g.start && t < g.end) return std::min(g.end, g.start + 60 * ((t - g.start) / 60 + 1));
    if (t == g.end) endOfEarlier = g.end;
  }
  return endOfEarlier;
}

void SimMinuteEnds(const SimScheduleDef& s, std::vector<int32_t>& out) {
  for (int i = 0; i < s.count; ++i) {
    const SimSegment& g = s.segs[i];
    if (!g.onAxis) continue;
    for (int32_t e = g.start + 60; e <= g.end; e += 60) out.push_back(e);
  }
}

bool SimDayBarFromTicks(const QuoteSnapshot& snap, const QuoteTick* ticks, int count, QuoteBar& out) {
  bool any = false;
  QuoteBar b;
  b.date = snap.tradeDate;
  for (int i = 0; i < count; ++i) {
    const QuoteTick& t = ticks[i];
    if (t.simulated || t.price == QUOTE_NOVALUE) continue;
    if (!any) {
      b.open = b.high = b.low = t.price;
      any = true;
    }
    b.high = std::max(b.high, t.price);
    b.low = std::min(b.low, t.price);
    b.close = t.price;
    b.volume += t.volume;
  }
  if (!any) return false;
  b.amount = snap.amount;
  b.openInterest = snap.openInterest;
  out = b;
  return true;
}

void SimMinuteBarsFromTicks(const SimScheduleDef& s, int32_t date, const QuoteTick* ticks, int count,
                            double perPoint, std::vector<QuoteBar>& out) {
  int32_t current = -1;
  for (int i = 0; i < count; ++i) {
    const QuoteTick& t = ticks[i];
    if (t.simulated || t.price == QUOTE_NOVALUE) continue;
    const int32_t end = SimMinuteEnd(s, t.time);
    if (end < 0) continue;
    if (end != current) {
      QuoteBar b;
      b.date = date;
      b.time = SimHhmmss(end);
      b.open = b.high = b.low = t.price;
      out.push_back(b);
      current = end;
    }
    QuoteBar& b = out.back();
    b.high = std::max(b.high, t.price);
    b.low = std::min(b.low, t.price);
    b.close = t.price;
    b.volume += t.volume;
    b.amount += SimDealAmount(t.price, t.volume, perPoint);
  }
}

void SimAggregateBars(const std::vector<QuoteBar>& days, QuoteFreq freq, std::vector<QuoteBar>& out) {
  int64_t group = INT64_MIN;
  for (const QuoteBar& d : days) {
    const int32_t dn = SimDaysFromDate(d.date);
    const int64_t g = freq == QUOTE_FREQ_WEEK ? (SimTradingOrdinal(dn) >= 0 ? SimTradingOrdinal(dn) / 5
                                                                           : (SimTradingOrdinal(dn) - 4) / 5)
                                              : d.date / 100;
    if (g != group) {
      out.push_back(d);
      group = g;
      continue;
    }
    QuoteBar& b = out.back();
    b.date = d.date;
    b.high = std::max(b.high, d.high);
    b.low = std::min(b.low, d.low);
    b.close = d.close;
    b.volume += d.volume;
    b.amount += d.amount;
    b.openInterest = d.openInterest;
  }
}

void SimSelectBars(std::vector<QuoteBar>& bars, int32_t endDate, int count) {
  if (endDate > 0) {
    auto it = std::upper_bound(bars.begin(), bars.end(), endDate,
                               [](int32_t e, const QuoteBar& b) { return e < b.date; });
    bars.erase(it, bars.end());
  }
  if (count > 0 && static_cast<size_t>(count) < bars.size())
    bars.erase(bars.begin(), bars.end() - count);
}
