// A stock key's K-line history: the bars of each frequency built from the data source's minute,
// day, week and month bars (grouped, adjusted by ex-date factors, today merged in) and the reads
// the charts make of them.
#include "clientlibs/goxStock/CStockKey.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "clientlibs/HalpProxy/CHalpCore.h"
#include "clientlibs/HalpProxy/HalpDBItem.h"
#include "clientlibs/HalpProxy/HalpInfoData.h"
#include "clientlibs/HalpProxy/HalpTAData.h"
#include "clientlibs/goxStock/StockKeyDates.h"

namespace {

// The Monday-based week of a date, for merging today into the week's bar.
long WeekOf(int ymd) { return (StockKeyDaysOf(ymd) + 3) / 7; }

// How a charted frequency is made: which stored series it is read from and how much of it goes
// into one bar. Day, week and month plans carry a group of 1, and the day and week paths never use
// it.
struct FreqPlan {
  int source;  // QuoteFreq, 0 unsupported
  int group;   // minutes per bar for minute frequencies, months per bar for quarters and years
};

// A frequency not listed gives source 0, which callers test before they fetch or erase anything.
// Several frequencies share a source: 5-minute and 60-minute bars both start from the same minute
// series, quarters and years both from the month series. The adjusted ones name their plain source
// here, though GetNewHistData builds them from day bars instead.
FreqPlan PlanOf(int freq) {
  switch (freq) {
    case GOX_FREQ_MIN1: return {QUOTE_FREQ_MIN1, 1};
    case GOX_FREQ_MIN3: return {QUOTE_FREQ_MIN1, 3};
    case GOX_FREQ_MIN5: return {QUOTE_FREQ_MIN1, 5};
    case GOX_FREQ_MIN10: return {QUOTE_FREQ_MIN1, 10};
    case GOX_FREQ_MIN15: return {QUOTE_FREQ_MIN1, 15};
    case GOX_FREQ_MIN20: return {QUOTE_FREQ_MIN1, 20};
    case GOX_FREQ_MIN30: return {QUOTE_FREQ_MIN1, 30};
    case GOX_FREQ_MIN60: return {QUOTE_FREQ_MIN1, 60};
    case GOX_FREQ_DAY: case GOX_FREQ_ADJDAY: return {QUOTE_FREQ_DAY, 1};
    case GOX_FREQ_WEEK: case GOX_FREQ_ADJWEEK: return {QUOTE_FREQ_WEEK, 1};
    case GOX_FREQ_MONTH: case GOX_FREQ_ADJMONTH: return {QUOTE_FREQ_MONTH, 1};
    case GOX_FREQ_QUARTER: return {QUOTE_FREQ_MONTH, 3};
    case GOX_FREQ_YEAR: return {QUOTE_FREQ_MONTH, 12};
    default: return {0, 0};
  }
}

// The bar is zeroed first, so whatever is not copied reads as 0. A missing open interest becomes 0
// as well, while missing prices keep their no-value mark.
GoxHistData ToHist(const QuoteBar& b) {
  GoxHistData h;
  std::memset(&h, 0, sizeof(h));
  h.nDate = b.date;
  h.nDate2 = b.date;
  h.nTime = b.time;
  h.dVolume = b.volume;
  h.nTickValue = b.openInterest == QUOTE_NOVALUE ? 0 : b.openInterest;
  h.nClose = b.close;
  h.nOpen = b.open;
  h.nHigh = b.high;
  h.nLow = b.low;
  return h;
}

// Folds a later bar into an earlier one, so the order of the arguments matters: the open stays
// that of the first bar, while close, date and time come from b. Volume is summed, but nTickValue
// is replaced, because open interest is a level and not an amount traded per bar.
void Merge(GoxHistData& into, const GoxHistData& b) {
  if (b.nHigh > into.nHigh) into.nHigh = b.nHigh;
  if (b.nLow < into.nLow) into.nLow = b.nLow;
  into.nClose = b.nClose;
  into.dVolume += b.dVolume;
  into.nTickValue = b.nTickValue;
  into.nDate = b.nDate;
  into.nDate2 = b.nDate2;
  into.nTime = b.nTime;
}

// Minute bars grouped into bars of n minutes (labelled by the group's end).
void GroupMinutes(std::vector<GoxHistData>& bars, int n) {
  if (n <= 1) return;
  std::vector<GoxHistData> out;
  long long lastKey = -1;
  for (const GoxHistData& b : bars) {
    int secs = b.nTime / 10000 * 3600 + b.nTime / 100 % 100 * 60 + b.nTime % 100;
    // A label is a bar's end, so it is rounded up, first to a whole minute and then to the group's
    // end. With n = 5, 09:46 is minute 586 and goes to 590 (09:50), while 09:45 is minute 585 and
    // stays there, closing its own group.
    int mins = (secs + 59) / 60;
    int end = (mins + n - 1) / n * n;
    // The date is part of the key, so that equal times of two days never fall into one group. Just
    // the last key is compared, hence the bars must come in oldest first.
    long long key = static_cast<long long>(b.nDate) * 10000 + end;
    if (key == lastKey) {
      Merge(out.back(), b);
    } else {
      out.push_back(b);
      lastKey = key;
    }
    // A group ending at midnight has end 1440, which is no time of the same day; it is labelled
    // 23:59 to keep the date and time in order.
    int e = end >= 1440 ? 1439 : end;
    // Set after each bar, since Merge has just overwritten the label with the time of the bar
    // merged in.
    out.back().nTime = (e / 60) * 10000 + (e % 60) * 100;
  }
  bars.swap(out);
}

// Month bars grouped into quarters (3) or years (12).
void GroupMonths(std::vector<GoxHistData>& bars, int n) {
  if (n < 1) return;
  std::vector<GoxHistData> out;
  int lastKey = -1;
  for (const GoxHistData& b : bars) {
    int y = b.nDate / 10000, m = b.nDate / 100 % 100;
    // The key is the year and the period's number within it: May 2024 with n = 3 gives (5 - 1) / 3
    // = 1, so 202401, shared by April to June. With n = 1 each month has its own key, which is how
    // day bars are grouped into adjusted months.
    int key = y * 100 + (m - 1) / n;
    if (key == lastKey) Merge(out.back(), b);
    else {
      out.push_back(b);
      lastKey = key;
    }
  }
  bars.swap(out);
}

// Day bars grouped into Monday-based weeks (each dated by its last day).
void GroupWeeks(std::vector<GoxHistData>& bars) {
  std::vector<GoxHistData> out;
  long lastKey = -1;
  for (const GoxHistData& b : bars) {
    // The week number runs on from year to year, so a week that spans New Year stays one bar.
    long key = WeekOf(b.nDate);
    if (key == lastKey) Merge(out.back(), b);
    else {
      out.push_back(b);
      lastKey = key;
    }
  }
  bars.swap(out);
}

// The no-value mark must pass unscaled, or it would turn into an ordinary looking number. Other
// prices are rounded to the nearest unit: 1005 times 0.95 is 954.75 and gives 955.
int32_t AdjustPrice(int32_t price, double factor) {
  if (price == QUOTE_NOVALUE) return price;
  return static_cast<int32_t>(std::llround(static_cast<double>(price) * factor));
}

// Every price of a bar before an ex-date times the factors of the ex-dates after the bar, taken
// from the newest ex-date back (bars oldest first, factors oldest first).
void AdjustDayBars(std::vector<GoxHistData>& bars, const std::vector<QuoteAdjustFactor>& factors) {
  size_t next = factors.size();  // factors[next..] lie after the current bar
  // The product grows while the loop walks back in time, so each factor is multiplied in once.
  // With factors 0.5 on 20240301 and 0.9 on 20240601, a bar of 20240701 is unchanged, one of
  // 20240401 takes 0.9 and one of 20240201 takes 0.45. The bar of the ex-date itself is not scaled
  // by that day's factor, as the comparison is strict.
  double cum = 1;
  for (size_t i = bars.size(); i-- > 0;) {
    GoxHistData& b = bars[i];
    while (next > 0 && factors[next - 1].date > b.nDate) cum *= factors[--next].factor;
    // No ex-date lies after this bar, so its prices stand as they are.
    if (next == factors.size()) continue;
    // Prices alone are scaled; volume and nTickValue keep their traded figures.
    b.nOpen = AdjustPrice(b.nOpen, cum);
    b.nHigh = AdjustPrice(b.nHigh, cum);
    b.nLow = AdjustPrice(b.nLow, cum);
    b.nClose = AdjustPrice(b.nClose, cum);
  }
}

// Decides whether bars are built from days and factors, and whether dropping a frequency drops the
// factors too.
bool IsAdjustedFreq(int f) { return f == GOX_FREQ_ADJDAY || f == GOX_FREQ_ADJWEEK || f == GOX_FREQ_ADJMONTH; }

}  // namespace

// ---- K-line history ----------------------------------------------------------------------------

long CStockKey::YearExtreme(bool high) const {
  // Without a loaded snapshot and its trade date there is no year to measure, and the result is no
  // value. Past this check m_data is known to be set, which the read of today's high and low below
  // relies on.
  const long today = m_data && m_data->loaded && m_data->snap.tradeDate > 0 ? m_data->snap.tradeDate : QUOTE_NOVALUE;
  if (today == QUOTE_NOVALUE) return QUOTE_NOVALUE;
  long best = QUOTE_NOVALUE;
  // Skips missing and non-positive prices, which would otherwise win every search for a low.
  auto take = [&](int32_t v) {
    if (v == QUOTE_NOVALUE || v <= 0) return;
    if (best == QUOTE_NOVALUE || (high ? v > best : v < best)) best = v;
  };
  std::vector<QuoteBar> bars;
  // Taking 10000 off a yyyymmdd date goes back one year: for 20240515 the days after 20230515
  // count. If the history cannot be read, the result rests on today alone.
  if (FetchHistory(QUOTE_FREQ_DAY, bars))
    for (const QuoteBar& b : bars)
      if (b.date > today - 10000 && b.date < today) take(high ? b.high : b.low);
  // Today is added from the snapshot because FetchHistory leaves it out.
  take(high ? m_data->snap.high : m_data->snap.low);
  return best;
}

// The text is set to "--" before any check, so a caller that ignores the result still has
// something to show. Fields other than the year's high and low are refused.
BOOL CStockKey::GetServerStockInfoString(int nField, CString& text) const {
  text = "--";
  if (nField != SF_YEARHIGH && nField != SF_YEARLOW) return FALSE;
  CString value;
  if (GetFieldString(nField, value) == QUOTE_NOVALUE) return FALSE;
  text = value;
  return TRUE;
}

// Reads a source series once and keeps it in m_hist under its source frequency; later calls get a
// copy they may change. A failed read is not stored, so the next call asks again.
bool CStockKey::FetchHistory(int sourceFreq, std::vector<QuoteBar>& out) const {
  auto it = m_hist.find(sourceFreq);
  if (it != m_hist.end()) {
    out = it->second;
    return true;
  }
  IQuoteDataSource* src = CHalpCore::Get().Source();
  // The symbol's index is used for the request below, so the symbol must first be confirmed as
  // current.
  if (!src || !m_sym || !CHalpCore::Get().IsCurrent(m_sym)) return false;
  std::vector<QuoteBar> bars;
  int want = sourceFreq == QUOTE_FREQ_MIN1 ? 270 * 40 : 20000;
  if (!src->GetHistory(m_sym->index, static_cast<QuoteFreq>(sourceFreq), 0, want, bars)) return false;
  // Today comes from the live entry, so history stops the day before.
  int today = GetTradingDate();
  // With no trading date known, nothing is cut off.
  if (today != QUOTE_NOVALUE)
    bars.erase(std::remove_if(bars.begin(), bars.end(), [&](const QuoteBar& b) { return b.date >= today; }),
               bars.end());
  // Stored after today's bars are removed, so that AppendToday does not add them a second time.
  m_hist[sourceFreq] = bars;
  out.swap(bars);
  return true;
}

// Adds the live day to bars that FetchHistory ended the day before. It runs before any grouping or
// adjusting, so it adds plain minute bars, or one bar for the whole day. Bars must be oldest
// first, as the last one is taken as the newest.
void CStockKey::AppendToday(int nFreq, std::vector<GoxHistData>& bars) const {
  if (!m_data || !m_data->loaded) return;
  const QuoteSnapshot& s = m_data->snap;
  // Before the day's first deal there is no open or last price, and no bar is added.
  if (!s.tradeDate || s.open == QUOTE_NOVALUE || s.last == QUOTE_NOVALUE) return;
  FreqPlan plan = PlanOf(nFreq);
  if (plan.source == QUOTE_FREQ_MIN1) {
    for (const HalpMinBar& m : m_data->minutes) {
      GoxHistData h;
      std::memset(&h, 0, sizeof(h));
      h.nDate = h.nDate2 = s.tradeDate;
      // Seconds are brought into one day and then written as hhmmss: 34260 becomes 9, 31 and 0, so
      // 93100.
      int e = m.endTime % 86400;
      h.nTime = (e / 3600) * 10000 + (e / 60 % 60) * 100 + e % 60;
      h.dVolume = static_cast<double>(m.volume);
      h.nOpen = m.open;
      h.nHigh = m.high;
      h.nLow = m.low;
      h.nClose = m.close;
      bars.push_back(h);
    }
    return;
  }
  GoxHistData t;
  std::memset(&t, 0, sizeof(t));
  t.nDate = t.nDate2 = s.tradeDate;
  t.nOpen = s.open;
  t.nHigh = s.high;
  t.nLow = s.low;
  t.nClose = s.last;
  t.dVolume = static_cast<double>(s.totalVolume);
  t.nTickValue = s.openInterest == QUOTE_NOVALUE ? 0 : s.openInterest;
  // A day bar is never merged, so it stays false for that source. A week or month bar already
  // begun takes today in; for quarters and years this happens at month level, and GroupMonths does
  // the rest.
  bool merge = false;
  if (!bars.empty()) {
    const GoxHistData& b = bars.back();
    if (plan.source == QUOTE_FREQ_WEEK) merge = WeekOf(b.nDate) == WeekOf(t.nDate);
    if (plan.source == QUOTE_FREQ_MONTH) merge = b.nDate / 100 == t.nDate / 100;
  }
  if (merge) Merge(bars.back(), t);
  else bars.push_back(t);
}

// Gives up to nCount bars, oldest first, in an array the caller must free with delete[]. Backward
// takes the bars nearest before the mark, forward those nearest after it; date -1 means no mark,
// so the newest or the oldest bars. On a return of 0, *ppOut is null.
int CStockKey::GetNewHistData(int nFreq, long nDate, long nTime, int nCount, long, GoxHistData** ppOut,
                              bool bBackward, bool bInclusive) {
  if (ppOut) *ppOut = nullptr;
  FreqPlan plan = PlanOf(nFreq);
  if (!ppOut || !plan.source || nCount <= 0) return 0;
  // Adjusted bars come from the day bars: a week's or month's own bar cannot be adjusted whole
  // when an ex-date falls inside it.
  const bool adjusted = IsAdjustedFreq(nFreq);
  const int fetchFreq = adjusted ? QUOTE_FREQ_DAY : plan.source;
  std::vector<QuoteBar> src;
  if (!FetchHistory(fetchFreq, src)) return 0;
  std::vector<GoxHistData> bars;
  bars.reserve(src.size() + 300);
  for (const QuoteBar& b : src) bars.push_back(ToHist(b));
  // For adjusted series today goes in as a plain day bar, so that the grouping below can put it
  // into its week or month.
  AppendToday(adjusted ? GOX_FREQ_DAY : nFreq, bars);
  if (adjusted) {
    // Scaling must come before grouping, because days on either side of an ex-date within one week
    // need different factors.
    AdjustDayBars(bars, GetAdjustFactors());
    if (nFreq == GOX_FREQ_ADJWEEK) GroupWeeks(bars);
    if (nFreq == GOX_FREQ_ADJMONTH) GroupMonths(bars, 1);
  } else if (plan.source == QUOTE_FREQ_MIN1) {
    GroupMinutes(bars, plan.group);
  } else if (plan.source == QUOTE_FREQ_MONTH) {
    GroupMonths(bars, plan.group);
  }

  // Time 0 stands for the whole day, so all bars of the marked date fall on the same side.
  // Otherwise, at mark 93500, the bar of 93500 counts as before when inclusive and not when
  // exclusive.
  auto before = [&](const GoxHistData& b, bool inclusive) {  // the bar lies before (at) the mark
    if (b.nDate != nDate) return b.nDate < nDate;
    if (nTime == 0) return inclusive;
    return inclusive ? b.nTime <= nTime : b.nTime < nTime;
  };
  size_t begin, end;
  // Forward reading passes the flag inverted: an inclusive read skips just the bars strictly
  // before the mark and so keeps the one at it.
  if (bBackward) {
    end = bars.size();
    if (nDate != -1)
      while (end > 0 && !before(bars[end - 1], bInclusive)) end--;
    // The comparison comes first because the sizes are unsigned, and a subtraction below zero
    // would wrap.
    begin = end > static_cast<size_t>(nCount) ? end - nCount : 0;
  } else {
    begin = 0;
    if (nDate != -1)
      while (begin < bars.size() && before(bars[begin], !bInclusive)) begin++;
    end = std::min(bars.size(), begin + static_cast<size_t>(nCount));
  }
  if (end <= begin) return 0;
  GoxHistData* out = new GoxHistData[end - begin];
  std::copy(bars.begin() + begin, bars.begin() + end, out);
  *ppOut = out;
  return static_cast<int>(end - begin);
}

// The date of the newest bar, or 0 when there is none. A grouped bar carries the date of its last
// day merged in, so this is not the start or calendar end of the period.
int CStockKey::GetHistAckDate(int nFreq) {
  GoxHistData* bars = nullptr;
  int n = GetNewHistData(nFreq, -1, 0, 1, 0, &bars, true, true);
  int date = n > 0 ? bars[n - 1].nDate : 0;
  delete[] bars;
  return date;
}

// Builds and copies the whole series just to count it, so it is costly to call in a loop.
int CStockKey::GetHistDataCount(int nFreq) {
  GoxHistData* bars = nullptr;
  int n = GetNewHistData(nFreq, -1, 0, INT32_MAX, 0, &bars, true, true);
  delete[] bars;
  return n;
}

int CStockKey::GetDBLotSize(int) const { return 1; }

// Reads the factors once per key and hands out a reference to the member, whose contents change
// when RemoveHistDataType clears them.
const std::vector<QuoteAdjustFactor>& CStockKey::GetAdjustFactors() const {
  if (m_adjustRead || m_private) return m_adjust;
  IQuoteDataSource* src = CHalpCore::Get().Source();
  // With no source or no current symbol the read flag stays unset, so a later call tries again.
  if (!src || !m_sym || !CHalpCore::Get().IsCurrent(m_sym)) return m_adjust;
  // Set before the request, so a failed read also counts as done and is not repeated at every
  // chart read.
  m_adjustRead = true;
  std::vector<QuoteAdjustFactor> got;
  // A failed request may have filled part of the list, which must not be used.
  if (!src->GetAdjustFactors(m_sym->index, got)) got.clear();
  // A factor the market got wrong (not a real number above 0, an ex-date not yet reached) would
  // scale the whole history: it is left out.
  const long today = GetTradingDate();
  std::erase_if(got, [&](const QuoteAdjustFactor& f) {
    return !std::isfinite(f.factor) || f.factor <= 0 || f.factor > 10 || f.date <= 0 ||
           (today != QUOTE_NOVALUE && f.date > today);
  });
  // AdjustDayBars walks the list from its end and needs the newest ex-date there.
  std::sort(got.begin(), got.end(),
            [](const QuoteAdjustFactor& a, const QuoteAdjustFactor& b) { return a.date < b.date; });
  m_adjust = std::move(got);
  return m_adjust;
}

// May itself trigger the first read of the factors.
BOOL CStockKey::IsAdjustDataAvailable() const { return !GetAdjustFactors().empty(); }

// A window around one reference bar: the newest bar at or before the mark, or the newest of all
// for date -1. nBefore counts the reference itself, so it must be at least 1. The array belongs to
// the caller, who frees it with delete[].
int CStockKey::GetNewKData(int nFreq, long nDate, long nTime, int nBefore, int nAfter, GoxHistData** ppOut,
                           int* pRefIndex) {
  if (pRefIndex) *pRefIndex = -1;
  if (ppOut) *ppOut = nullptr;
  if (!ppOut || nBefore < 1 || nAfter < 0) return 0;
  GoxHistData* all = nullptr;
  const int n = GetNewHistData(nFreq, -1, 0, INT32_MAX, 0, &all, true, true);
  if (n <= 0) {
    delete[] all;
    return 0;
  }
  int ref = n - 1;
  if (nDate != -1) {
    auto atOrBefore = [&](const GoxHistData& b) {
      return b.nDate != nDate ? b.nDate < nDate : nTime == 0 || b.nTime <= nTime;
    };
    while (ref >= 0 && !atOrBefore(all[ref])) ref--;
    if (ref < 0) {
      delete[] all;
      return 0;
    }
  }
  // With 100 bars, ref 50, nBefore 10 and nAfter 5, begin is 41 and end is 56: 15 bars, with the
  // reference at index 9.
  const int begin = std::max(0, ref - nBefore + 1);
  // Summed in 64 bits, so that a very large nAfter, meaning all that follow, does not overflow.
  const int end = static_cast<int>(std::min<long long>(n, static_cast<long long>(ref) + 1 + nAfter));
  GoxHistData* out = new GoxHistData[static_cast<size_t>(end - begin)];
  std::copy(all + begin, all + end, out);
  delete[] all;
  *ppOut = out;
  if (pRefIndex) *pRefIndex = ref - begin;
  return end - begin;
}

// Copies today's deals by position. A negative start is taken as 0, and a count of 0 or less means
// all up to the last deal. The array is the caller's to free with delete[].
int CStockKey::GetNewTickData(int nSeries, int nFrom, int nCount, GoxHistTick** ppOut) const {
  if (ppOut) *ppOut = nullptr;
  if (!ppOut || (nSeries != TS_TICK && nSeries != TS_ODD)) return 0;
  const int total = GetTickCurrentIndex(nSeries);
  const int from = std::max(0, nFrom);
  if (from >= total) return 0;
  const int n = nCount <= 0 ? total - from : std::min(nCount, total - from);
  const long date = GetTradingDate();
  GoxHistTick* out = new GoxHistTick[static_cast<size_t>(n)];
  for (int k = 0; k < n; k++) {
    GoxHistTick& t = out[k];
    std::memset(&t, 0, sizeof(t));
    t.nDate = t.nDate2 = date == QUOTE_NOVALUE ? 0 : static_cast<int32_t>(date);
    const long sec = GetTickField(nSeries, from + k, SF_TIME);
    // A deal without a time is given 0, as are a missing volume and total below; a missing price
    // keeps its no-value mark.
    const long s = sec == QUOTE_NOVALUE ? 0 : sec % 86400;
    t.nTime = static_cast<int32_t>(s / 3600 * 10000 + s / 60 % 60 * 100 + s % 60);
    const long vol = GetTickField(nSeries, from + k, SF_VOLUME);
    t.dVolume = vol == QUOTE_NOVALUE ? 0 : static_cast<double>(vol);
    const long total = GetTickField(nSeries, from + k, SF_TOTALVOL);
    t.nTickValue = total == QUOTE_NOVALUE ? 0 : static_cast<int32_t>(total);
    t.nPrice = static_cast<int32_t>(GetTickField(nSeries, from + k, SF_PRICE));
  }
  *ppOut = out;
  return n;
}

// The first day of the period a date lies in, or 0 for a date that cannot be one. Minute and day
// frequencies give the date back as it is.
long CStockKey::GetSegDate(int nFreq, long nDate) {
  const int y = static_cast<int>(nDate / 10000), m = static_cast<int>(nDate / 100 % 100), d = static_cast<int>(nDate % 100);
  if (nDate <= 0 || m < 1 || m > 12 || d < 1 || d > 31) return 0;
  switch (nFreq) {
    case GOX_FREQ_WEEK:
    case GOX_FREQ_ADJWEEK: {
      // The week's Monday: back over the days since it (day 0 of the count is a Thursday).
      long days = StockKeyDaysOf(static_cast<int>(nDate));
      // The second modulo keeps the result in 0 to 6 even for day counts below zero. For Wednesday
      // 20240515 the count is 19858, back is 2, and the result is Monday 20240513.
      const long back = ((days + 3) % 7 + 7) % 7;
      days -= back;
      // Back to a date: the inverse of StockKeyDaysOf.
      days += 719468;
      // Works in eras of 400 years, each exactly 146097 days long; the division is made to round
      // down for negative counts.
      const long era = (days >= 0 ? days : days - 146096) / 146097;
      const long doe = days - era * 146097;
      const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
      const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
      // Months are counted from March, so that the leap day comes last in the counted year.
      // January and February thus belong to the year before, which the (mm <= 2) below puts right.
      const long mp = (5 * doy + 2) / 153;
      const long dd = doy - (153 * mp + 2) / 5 + 1;
      const long mm = mp < 10 ? mp + 3 : mp - 9;
      const long yy = yoe + era * 400 + (mm <= 2);
      return yy * 10000 + mm * 100 + dd;
    }
    case GOX_FREQ_MONTH:
    case GOX_FREQ_ADJMONTH: return y * 10000L + m * 100 + 1;
    // Month 5 gives 4 / 3 * 3 + 1 = 4, so 20240515 becomes 20240401.
    case GOX_FREQ_QUARTER: return y * 10000L + ((m - 1) / 3 * 3 + 1) * 100 + 1;
    case GOX_FREQ_YEAR: return y * 10000L + 101;
    default: return nDate;
  }
}

GoxHistData* CStockKey::GetNewKData(int nFreq, long nDate, long nTime, long nSerial, int nCount, bool bBackward,
                                     bool bInclusive, int& nGot) {
  nGot = 0;
  GoxHistData* out = nullptr;
  if (nCount <= 0) return nullptr;
  // Date -1 with one bar asks for the newest bar, whichever way the flags point: there is
  // nothing after the newest bar to read forward.
  if (nDate == -1 && nCount == 1) bBackward = bInclusive = true;
  const int n = GetNewHistData(nFreq, nDate, nTime, nCount, nSerial, &out, bBackward, bInclusive);
  if (n <= 0) {
    delete[] out;
    return nullptr;
  }
  nGot = n;
  return out;
}

// Today's deals around a time of day, by way of the overload that reads by position. Any other
// date gives 0 deals; date -1 means the newest deals backward or the first ones forward.
int CStockKey::GetNewTickData(long nDate, long nTime, int nCount, long nSerial, GoxHistTick** ppOut, BOOL bBackward,
                              BOOL bInclusive) const {
  (void)nSerial;
  if (ppOut) *ppOut = nullptr;
  if (!ppOut || nCount <= 0) return 0;
  const int total = GetTickCurrentIndex(TS_TICK);
  const long day = GetTradingDate();
  if (total <= 0 || (nDate != -1 && nDate != day)) return 0;
  auto hhmmss = [this](int k) {
    const long sec = GetTickField(TS_TICK, k, SF_TIME);
    const long v = sec == QUOTE_NOVALUE ? 0 : sec % 86400;
    return v / 3600 * 10000 + v / 60 % 60 * 100 + v % 60;
  };
  // [from, to) of today's deals around the reference.
  int from = 0, to = total;
  if (nDate != -1) {
    int at = 0;  // the first deal after the reference time (or at it, when not inclusive backward)
    // With deals at 93000, 93005 and 93010 and the reference 93005, backward takes two deals when
    // inclusive and one when not; forward starts at the second deal when inclusive and at the
    // third when not.
    while (at < total && (bBackward ? (bInclusive ? hhmmss(at) <= nTime : hhmmss(at) < nTime)
                                    : (bInclusive ? hhmmss(at) < nTime : hhmmss(at) <= nTime)))
      ++at;
    if (bBackward) to = at;
    else from = at;
  }
  // The count is cut on the side away from the reference, so the nearest deals are kept.
  if (bBackward) from = std::max(from, to - nCount);
  else to = std::min(to, from + nCount);
  if (from >= to) return 0;
  GoxHistTick* all = nullptr;
  const int n = GetNewTickData(TS_TICK, from, to - from, &all);
  for (int k = 0; k < n; ++k) {
    // nDate2 is overwritten when the deal's time lies within a trading session; otherwise it keeps
    // the trading date already set.
    const long seg = GetSegDate(GetTickField(TS_TICK, from + k, SF_TIME));
    if (seg != QUOTE_NOVALUE) all[k].nDate2 = static_cast<int32_t>(seg);
  }
  *ppOut = all;
  return n;
}

// Deals of past days are not read but made up from minute bars, four to a bar, so their prices and
// volumes are an approximation. The caller frees the array with delete[].
int CStockKey::GetPastTickData(long nDate, long nTime, int nCount, GoxHistTick** ppOut, BOOL bBackward,
                                BOOL bInclusive) {
  if (ppOut) *ppOut = nullptr;
  // Reading forward with no date has no starting point and is refused.
  if (!ppOut || nCount <= 0 || (nDate == -1 && !bBackward)) return 0;
  const long today = GetTradingDate();
  const long limit = today == QUOTE_NOVALUE || today <= 0 ? 99991231L : today;  // deals before this day
  auto secondsOf = [](long hhmmss) { return hhmmss / 10000 * 3600 + hhmmss / 100 % 100 * 60 + hhmmss % 100; };
  auto hhmmssOf = [](long s) { return s / 3600 * 10000 + s / 60 % 60 * 100 + s % 60; };
  // The minute bars whose deals can lie on the asked side of the reference: a bar's deals fall
  // in the 45 seconds before its end.
  const int bars = nCount / 4 + 8;
  GoxHistData* got = nullptr;
  int n;
  // Backward from a date, the mark is moved on by 60 seconds, since a bar ending after the
  // reference can hold deals before it: the bar of 93100 has one at 93015. At the limit day, time
  // 1 is passed because 0 would take in that whole day and use up the count on bars dropped below.
  if (!bBackward)
    n = GetNewHistData(GOX_FREQ_MIN1, nDate, nTime, bars, 0, &got, false, true);
  else if (nDate == -1 || nDate >= limit)
    n = GetNewHistData(GOX_FREQ_MIN1, limit, 1, bars, 0, &got, true, true);
  else
    n = GetNewHistData(GOX_FREQ_MIN1, nDate, hhmmssOf(std::min(86399L, secondsOf(nTime) + 60)), bars, 0, &got,
                       true, true);
  std::vector<GoxHistTick> deals;
  deals.reserve(static_cast<size_t>(std::max(0, n)) * 4);
  for (int i = 0; i < n; ++i) {
    const GoxHistData& b = got[i];
    if (b.nDate >= limit || b.nClose == QUOTE_NOVALUE || b.nClose <= 0) continue;
    const long end = secondsOf(b.nTime);
    // Gaps are filled from the close, and high and low are widened to include it.
    const int32_t open = b.nOpen > 0 && b.nOpen != QUOTE_NOVALUE ? b.nOpen : b.nClose;
    const int32_t high = b.nHigh > 0 && b.nHigh != QUOTE_NOVALUE ? std::max(b.nHigh, b.nClose) : b.nClose;
    const int32_t low = b.nLow > 0 && b.nLow != QUOTE_NOVALUE ? std::min(b.nLow, b.nClose) : b.nClose;
    const long long volume = b.dVolume > 0 ? static_cast<long long>(b.dVolume) : 0;
    const bool up = b.nClose >= open;
    // A rising bar is walked open, low, high, close and a falling one open, high, low, close, so
    // the last deal matches the bar's close.
    const int32_t prices[4] = {open, up ? low : high, up ? high : low, b.nClose};
    for (int k = 0; k < 4; ++k) {
      GoxHistTick t;
      std::memset(&t, 0, sizeof(t));
      t.nDate = t.nDate2 = b.nDate;
      // For a bar ending at 09:31:00 the deals are at 93015, 93030, 93045 and 93100.
      t.nTime = static_cast<int32_t>(hhmmssOf(std::max(1L, end - 45 + 15 * k)));
      t.nPrice = prices[k];
      // The last deal takes the remainder, so that the four add up to the bar's volume: 10 is
      // split into 2, 2, 2 and 4.
      t.dVolume = static_cast<double>(k < 3 ? volume / 4 : volume - 3 * (volume / 4));
      deals.push_back(t);
    }
  }
  delete[] got;
  // The bars were fetched with a margin, so the deals themselves are now cut at the exact
  // reference.
  auto before = [&](const GoxHistTick& t, bool inclusive) {  // the deal lies before (at) the reference
    if (nDate == -1) return true;
    if (t.nDate != nDate) return t.nDate < nDate;
    return inclusive ? t.nTime <= nTime : t.nTime < nTime;
  };
  size_t begin = 0, end = deals.size();
  if (bBackward) {
    while (end > 0 && !before(deals[end - 1], bInclusive)) --end;
    begin = end > static_cast<size_t>(nCount) ? end - static_cast<size_t>(nCount) : 0;
  } else {
    while (begin < end && before(deals[begin], !bInclusive)) ++begin;
    end = std::min(end, begin + static_cast<size_t>(nCount));
  }
  if (end <= begin) return 0;
  GoxHistTick* out = new GoxHistTick[end - begin];
  std::copy(deals.begin() + static_cast<std::ptrdiff_t>(begin), deals.begin() + static_cast<std::ptrdiff_t>(end), out);
  *ppOut = out;
  return static_cast<int>(end - begin);
}

// The trade date counts once there is a last price; until then the result is no value.
long CStockKey::GetEndDate() const {
  if (!m_data || !m_data->loaded || m_data->snap.last == QUOTE_NOVALUE || m_data->snap.tradeDate <= 0)
    return QUOTE_NOVALUE;
  return m_data->snap.tradeDate;
}

// The trading date if a time in seconds lies within one of the day's sessions, otherwise no value.
long CStockKey::GetSegDate(long nSeconds) const {
  const long day = GetTradingDate();
  if (day == QUOTE_NOVALUE || nSeconds == QUOTE_NOVALUE || nSeconds < 0) return QUOTE_NOVALUE;
  // Written as hhmm to compare with the session times: 34200 seconds gives 930. Seconds are
  // dropped, so the whole closing minute still counts as inside.
  const long hhmm = nSeconds % 86400 / 3600 * 100 + nSeconds % 3600 / 60;
  for (int i = 0; i < 4; ++i) {
    const int t = GetTradeTime(i);
    if (t == QUOTE_NOVALUE || t <= 0) break;
    // A session is packed as start times 10000 plus end: 9301200 is 930 to 1200.
    const long start = t / 10000, end = t % 10000;
    // A session whose start is later than its end runs over midnight, so a time belongs to it when
    // it is past the start or before the end.
    const bool inside = start <= end ? hhmm >= start && hhmm <= end : hhmm >= start || hhmm <= end;
    if (inside) return day;
  }
  return QUOTE_NOVALUE;
}

// Each array must have room for three entries. TRUE with a count of 0 is a valid answer, given
// when the trading date or the sessions are not known.
BOOL CStockKey::GetSegDataParam(long* pStarts, long* pEnds, long* pDates, int& nCount) const {
  nCount = 0;
  if (!pStarts || !pEnds || !pDates) return FALSE;
  const long day = GetTradingDate();
  if (day == QUOTE_NOVALUE || day <= 0) return TRUE;
  for (int i = 0; i < 3; ++i) {
    const int t = GetTradeTime(i);
    if (t == QUOTE_NOVALUE || t <= 0) break;
    // The packed hhmm start is turned into seconds of the day: 930 gives 9 * 3600 + 30 * 60 =
    // 34200.
    pStarts[nCount] = t / 10000 / 100 * 3600L + t / 10000 % 100 * 60L;
    pEnds[nCount] = t % 10000 / 100 * 3600L + t % 100 * 60L;
    pDates[nCount] = day;
    ++nCount;
  }
  return TRUE;
}

// The calendar end of the newest bar's period, which can lie after the last day traded. It is 0
// when there are no bars.
long CStockKey::GetEndDate(int nFreq) {
  const long newest = GetHistAckDate(nFreq);
  if (newest <= 0) return 0;
  const long start = GetSegDate(nFreq, newest);
  const int y = static_cast<int>(start / 10000), m = static_cast<int>(start / 100 % 100);
  auto monthEnd = [](int yy, int mm) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (yy % 4 == 0 && yy % 100 != 0) || yy % 400 == 0;
    return yy * 10000L + mm * 100 + (mm == 2 && leap ? 29 : kDays[mm - 1]);
  };
  switch (nFreq) {
    case GOX_FREQ_WEEK:
    case GOX_FREQ_ADJWEEK: {
      // Friday: four days after the Monday, over a month's end when it has to.
      const long d = start % 100 + 4, last = monthEnd(y, m) % 100;
      if (d <= last) return start + 4;
      return m == 12 ? (y + 1) * 10000L + 100 + (d - last) : y * 10000L + (m + 1) * 100 + (d - last);
    }
    case GOX_FREQ_MONTH:
    case GOX_FREQ_ADJMONTH: return monthEnd(y, m);
    // The start month of a quarter is 1, 4, 7 or 10, so adding 2 stays within the year.
    case GOX_FREQ_QUARTER: return monthEnd(y, m + 2);
    case GOX_FREQ_YEAR: return y * 10000L + 1231;
    default: return newest;
  }
}

int CStockKey::beta_From(int nFreq) { return PlanOf(nFreq).source; }

// Forgets the stored source series so that the next read fetches it again. Frequencies that share
// the source lose it together: dropping 5-minute bars drops those of all minute frequencies. TRUE
// means the frequency is supported, not that something was stored.
BOOL CStockKey::RemoveHistDataType(int nFreq) {
  const FreqPlan plan = PlanOf(nFreq);
  if (!plan.source) return FALSE;
  m_hist.erase(IsAdjustedFreq(nFreq) ? QUOTE_FREQ_DAY : plan.source);
  // The adjusted series also depend on the factors; clearing the flag with the list is what makes
  // GetAdjustFactors read them again.
  if (IsAdjustedFreq(nFreq)) {
    m_adjust.clear();
    m_adjustRead = false;
  }
  return TRUE;
}

BOOL CStockKey::IsTADataTypeSupported(int nType, int nFreq, int* pSizeCode) const {
  // An adjusted frequency is looked up as its plain one, which relies on the constants lying
  // exactly 3 apart. GetNewTAData does the same and must stay in step.
  if (IsAdjustedFreq(nFreq)) nFreq -= 3;
  return HalpIsTADataTypeSupported(nType, nFreq, pSizeCode);
}

int CStockKey::GetNewTAData(int nType, int nFreq, LPCSTR szName, long nEndDate, int nCount, void** ppOut,
                            int* pSizeCode) const {
  if (ppOut) *ppOut = nullptr;
  // *ppOut is already null here, so a key without a symbol leaves the caller no stale pointer.
  if (!m_sym || !ppOut) return 0;
  if (IsAdjustedFreq(nFreq)) nFreq -= 3;
  return HalpGetNewTAData(m_sym, nType, nFreq, szName, static_cast<int>(nEndDate), nCount, ppOut, pSizeCode);
}
