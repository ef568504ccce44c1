/*
 * Builds bars from ticks, groups daily bars into weeks or months, cuts a bar list to a request and
 * derives indicator records from finished bars. The tick functions skip trial and priceless ticks,
 * and the minute builder asks SimMinuteEnd which bar a deal belongs to. Minute and group building
 * keep only the last bar open, so both need their input in time order; they append to out without
 * clearing it.
 */
#include "sim/market/SimBars.h"

#include <algorithm>
#include <cmath>

#include "sim/market/SimCalendar.h"

int32_t SimMinuteEnd(const SimScheduleDef& s, int32_t t) {
  // Held back rather than returned at once, so that a later segment starting at this very second
  // takes the deal into its first bar.
  int32_t endOfEarlier = -1;
  for (int i = 0; i < s.count; ++i) {
    const SimSegment& g = s.segs[i];
    if (!g.onAxis) continue;
    // From a start of 32400, t = 32465 gives 32400 + 60 * 2 = 32520; the min keeps a short last
    // minute from closing after the session.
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
  // A negative end is skipped below, so the first deal kept differs from -1 and pushes a bar
  // before out.back() is read.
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
    // A month's key is the date without its day: 20240315 / 100 = 202403.
    const int32_t dn = SimDaysFromDate(d.date);
    // A week's bar is its calendar week's days: a holiday leaves it fewer than five.
    const int64_t g = freq == QUOTE_FREQ_WEEK ? SimCalendarWeek(dn) : d.date / 100;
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
    // The binary search needs bars in ascending date order; it stops after the last bar of
    // endDate, so every minute bar of that day stays.
    auto it = std::upper_bound(bars.begin(), bars.end(), endDate,
                               [](int32_t e, const QuoteBar& b) { return e < b.date; });
    bars.erase(it, bars.end());
  }
  if (count > 0 && static_cast<size_t>(count) < bars.size())
    bars.erase(bars.begin(), bars.end() - count);
}

namespace {

// A fraction in [0, 1) fixed by the symbol's seed and the bar's date and time.
double BarFraction(uint64_t seed, const QuoteBar& bar, uint64_t salt) {
  // The mix keeps no state, so a bar gives the same fraction on every call, in any order. The top
  // 53 bits divided by 2^53 stay below 1.
  uint64_t x = seed ^ (static_cast<uint64_t>(static_cast<uint32_t>(bar.date)) << 20) ^
               static_cast<uint64_t>(static_cast<uint32_t>(bar.time)) ^ (salt * 0x9E3779B97F4A7C15ull);
  x ^= x >> 30;
  x *= 0xBF58476D1CE4E5B9ull;
  x ^= x >> 27;
  x *= 0x94D049BB133111EBull;
  x ^= x >> 31;
  return static_cast<double>(x >> 11) / 9007199254740992.0;
}

}  // namespace

int SimTADataValueCount(int dataType) {
  switch (dataType) {
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      return 2;
    case 16:
    case 22:
      return 1;
    default:
      return 0;
  }
}

bool SimTADataFromBar(int dataType, uint64_t seed, const QuoteBar& bar, QuoteTAValue& out) {
  out = QuoteTAValue();
  out.date = bar.date;
  out.time = bar.time;
  if (dataType == 22) {
    if (bar.openInterest == QUOTE_NOVALUE) return false;
    out.values[0] = bar.openInterest;
    return true;
  }
  if (SimTADataValueCount(dataType) == 0 || !(bar.volume > 0)) return false;
  const double v = bar.volume;
  // A bar that closes up was mostly bought at the ask: its share of outer volume leans with the
  // close's place in the bar's range.
  double lean = 0;
  if (bar.high != QUOTE_NOVALUE && bar.low != QUOTE_NOVALUE && bar.high > bar.low && bar.open != QUOTE_NOVALUE &&
      bar.close != QUOTE_NOVALUE)
    lean = static_cast<double>(bar.close - bar.open) / static_cast<double>(bar.high - bar.low);
  // The data type is the salt, so each series of a bar gets its own noise, from -0.5 up to but not
  // including 0.5.
  const double noise = BarFraction(seed, bar, static_cast<uint64_t>(dataType)) - 0.5;
  switch (dataType) {
    case 11:
    case 12: {
      const double share = std::min(0.95, std::max(0.05, 0.5 + 0.3 * lean + 0.1 * noise));
      const double outer = std::round(v * share);
      // Inner volume is the remainder, not a second rounding, so the two add up to the bar's
      // volume. With v = 1000, lean 1 and noise 0, outer is 800 and inner 200.
      out.values[0] = v - outer;
      out.values[1] = outer;
      return true;
    }
    case 13:
    case 14: {
      // The book holds a few times a bar's deals on each side.
      const double scale = dataType == 13 ? 0.05 : 0.2;
      out.values[0] = std::round(v * scale * (1.0 + 0.6 * noise - 0.2 * lean));
      out.values[1] = std::round(v * scale * (1.0 - 0.6 * noise + 0.2 * lean));
      return true;
    }
    case 15: {
      // With v = 1600 the size is 40 / 4 = 10, and noise 0.2 splits it into 12 and 8; the floor of
      // 1 keeps small bars from averaging zero.
      const double size = std::max(1.0, std::round(std::sqrt(v) / 4));
      out.values[0] = std::max(1.0, std::round(size * (1.0 + noise)));
      out.values[1] = std::max(1.0, std::round(size * (1.0 - noise)));
      return true;
    }
    case 16:
      out.values[0] = std::max(1.0, std::round(std::sqrt(v) / 3 * (1.0 + 0.5 * noise)));
      return true;
    default:
      return false;
  }
}
