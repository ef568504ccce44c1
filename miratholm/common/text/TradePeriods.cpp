#include "miratholm/common/text/TradePeriods.h"

#include <ctime>

#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/common/text/DateUtil.h"

namespace {

// The local calendar date of a calendar time as one comparable number (yyyymmdd).
int LocalDateKey(int64_t t) {
  time_t tt = static_cast<time_t>(t);
  struct tm tm;
  if (!localtime_r(&tt, &tm)) return -1;
  return (tm.tm_year + 1900) * 10000 + (tm.tm_mon + 1) * 100 + tm.tm_mday;
}

// The block of periods of one day: lo and hi are the first and last period whose value (start or
// end, by pick) falls on the date of t (the whole list when none does), narrowed so that the
// values run in order inside the block: a drop moving forward from lo starts the block after it,
// a drop moving backward from hi ends it before.
template <class Pick>
void DayBlock(const TradePeriodList& p, int64_t t, Pick value, int* lo, int* hi) {
  const int n = static_cast<int>(p.size());
  const int date = LocalDateKey(t);
  int first = -1, last = -1;
  for (int i = 0; i < n; ++i)
    if (LocalDateKey(value(p[i])) == date) {
      if (first < 0) first = i;
      last = i;
    }
  if (first < 0) {
    first = 0;
    last = n - 1;
  }
  for (int j = first; j < last; ++j)
    if (value(p[j]) > value(p[j + 1])) {
      first = j + 1;
      break;
    }
  for (int j = last; j > first + 1; --j)
    if (value(p[j]) < value(p[j - 1])) {
      last = j - 1;
      break;
    }
  *lo = first;
  *hi = last;
}

constexpr int64_t kMarker = -2147483648LL;

bool IsMarker(int64_t v) { return v == kMarker || v == 0x80000000LL; }

bool IsTimeOfDay(int64_t v) { return v >= 0 && v < 365 * 86400LL; }

int LocalYear(int64_t t) {
  time_t tt = static_cast<time_t>(t);
  struct tm tm;
  if (!localtime_r(&tt, &tm)) return 0;
  return tm.tm_year + 1900;
}

// A trading date as the key gives it: a calendar time, or (as the quote library keeps its
// dates) a yyyymmdd number, which no calendar time worth a trading day can be confused with
// (it would lie in 1970). The local midnight of that date either way; 0 when it is no date.
int64_t TradingDate(long value) {
  if (value <= 0 || value == kMarker) return 0;
  if (value >= 19000101 && value <= 29991231) {
    const int y = static_cast<int>(value / 10000), m = static_cast<int>(value / 100 % 100),
              d = static_cast<int>(value % 100);
    if (m < 1 || m > 12 || d < 1 || d > 31) return 0;
    struct tm tm = {};
    tm.tm_year = y - 1900;
    tm.tm_mon = m - 1;
    tm.tm_mday = d;
    tm.tm_isdst = -1;
    return static_cast<int64_t>(mktime(&tm));
  }
  return value;
}

// The date-time of a time of day (hour and minute of its seconds) on the date of day.
bool OnDate(int64_t day, int64_t seconds, int64_t* out) {
  time_t tt = static_cast<time_t>(day);
  struct tm tm;
  if (!localtime_r(&tt, &tm) || tm.tm_year + 1900 <= 0) return false;
  tm.tm_hour = static_cast<int>((seconds / 3600) % 24);
  tm.tm_min = static_cast<int>((seconds % 3600) / 60);
  tm.tm_sec = 0;
  tm.tm_isdst = -1;
  time_t r = mktime(&tm);
  if (r == static_cast<time_t>(-1)) return false;
  *out = static_cast<int64_t>(r);
  return true;
}

int64_t SecondsOfLocalDay(int64_t t) {
  time_t tt = static_cast<time_t>(t);
  struct tm tm;
  if (!localtime_r(&tt, &tm)) return t;
  return (static_cast<int64_t>(tm.tm_hour) * 60 + tm.tm_min) * 60;
}

}  // namespace

void GetTradePeriods(CStockKey* key, TradePeriodList* out) {
  if (!key || !out) return;
  out->clear();
  for (int n = 0; n < 4; ++n) {
    const int t = key->GetTradeTime(n);
    if (t <= 0) break;  // 0, negative and the marker end the list
    const int64_t start = (static_cast<int64_t>(t / 1000000) * 60 + (t / 10000) % 100) * 60;
    const int64_t end = (static_cast<int64_t>((t % 10000) / 100) * 60 + (t % 10000) % 100) * 60;
    out->emplace_back(start, end);
  }
}

void ConvertTradePeriods(CStockKey* key, const TradePeriodList* in, TradePeriodList* out, BOOL toAbsolute) {
  if (!key || !in || !out || in->empty()) return;
  *out = *in;
  if (!toAbsolute) {
    for (TradePeriod& p : *out) {
      p.first = SecondsOfLocalDay(p.first);
      p.second = SecondsOfLocalDay(p.second);
    }
    return;
  }

  // The crossing point: the first period that runs past midnight itself (it starts on the
  // first day), else the first one that starts earlier than the period before it ends (it
  // lies on the second day). The scan stops at a period holding the marker.
  const int n = static_cast<int>(in->size());
  int crossing = -1;
  bool crossesItself = false;
  for (int i = 0; i < n; ++i) {
    const TradePeriod& p = (*in)[i];
    if (IsMarker(p.first) || IsMarker(p.second)) break;
    if (p.second < p.first) {
      crossing = i;
      crossesItself = true;
      break;
    }
    if (i + 1 < n) {
      const TradePeriod& q = (*in)[i + 1];
      if (IsMarker(q.first) || IsMarker(q.second)) break;
      if (p.second > q.first) {
        crossing = i + 1;
        break;
      }
    }
  }

  // The two trading dates.
  int64_t day1 = 0, day2 = 0;
  const int64_t d124 = TradingDate(key->GetField(124)), d125 = TradingDate(key->GetField(125));
  const int64_t d3 = TradingDate(key->GetField(3));
  const int64_t d182 = TradingDate(key->GetFieldValue(182)), d183 = TradingDate(key->GetFieldValue(183));
  if (d124 > 0 && d125 > 0) {
    day1 = d124;
    day2 = d125;
  } else if (d3 > 0) {
    day1 = day2 = d3;
  } else if (d182 > 0 && d183 > 0) {
    day1 = d182;
    day2 = d183;
  }
  if (day1 <= 0 || day2 <= 0 || LocalYear(day1) == 1970 || LocalYear(day2) == 1970) {
    // No trading date of its own: the market's day (the quote server's clock), not the machine's.
    day1 = day2 = TradingDate(GetMarketToday());
    if (crossing >= 0) {
      int64_t tomorrow;
      if (OnDate(day1, 12 * 3600, &tomorrow)) day2 = tomorrow + 24 * 3600;
    }
  }

  for (int i = 0; i < n; ++i) {
    TradePeriod& p = (*out)[i];
    int64_t s = p.first == 86400 ? 0 : p.first;
    int64_t e = p.second == 86400 ? 86399 : p.second;
    // Only times of day are converted: values that would be calendar times of 1970. Counted in
    // universal time, so that a period from midnight is a time of day in every time zone.
    if (!IsTimeOfDay(s) || !IsTimeOfDay(e)) continue;
    int64_t startDay, endDay;
    if (crossing < 0) {
      startDay = endDay = day2;
    } else if (i < crossing) {
      startDay = endDay = day1;
    } else if (i > crossing) {
      startDay = endDay = day2;
    } else {
      endDay = day2;
      startDay = crossesItself ? day1 : day2;
    }
    int64_t a, b;
    if (!OnDate(startDay, s, &a) || !OnDate(endDay, e, &b)) continue;
    p.first = a;
    p.second = b;
  }
}

void ExtendPeriodsToRange(const TradePeriodList* periods, const CTime range[2], TradePeriodList* out) {
  if (!periods || !out || !range || periods->empty()) return;
  const int64_t rs = range[0].GetTime(), re = range[1].GetTime();
  if (rs <= 0 || re <= 0) return;
  *out = *periods;
  TradePeriodList& o = *out;
  const auto startOf = [](const TradePeriod& x) { return x.first; };
  const auto endOf = [](const TradePeriod& x) { return x.second; };

  // Start side: the range starts before the first period of its day.
  int lo, hi;
  DayBlock(*periods, rs, startOf, &lo, &hi);
  bool startDone = false;
  int startSettledAt = -1;  // where the start side was settled in the walk below
  if (rs < (*periods)[lo].first) {
    o[lo].first = rs;
    startDone = true;
  }

  // End side: the range ends after the last period of its day.
  int lo2, hi2;
  DayBlock(*periods, re, endOf, &lo2, &hi2);
  bool endDone = false;
  if (re > (*periods)[hi2].second) {
    o[hi2].second = re;
    endDone = true;
  }
  if (startDone && endDone) return;

  if (!startDone) {
    for (int i = lo; i <= hi; ++i) {
      if (o[i].first <= rs && rs <= o[i].second) {
        startSettledAt = i;
        break;
      }
      if (o[i].first > rs) {
        // The range starts in the gap before period i: that period starts with the range.
        if (i > 0 && rs > o[i - 1].second) o[i].first = rs;
        startSettledAt = i;
        break;
      }
    }
  }

  if (!endDone) {
    int from;
    if (startDone) from = lo2;
    else if (startSettledAt >= 0) from = startSettledAt > lo2 ? startSettledAt : lo2;
    else from = 0;
    for (int i = from; i <= hi2; ++i) {
      if (o[i].first <= re && re <= o[i].second) break;
      if (o[i].second > re) {
        // The range ends in the gap before period i: the period before it runs on to the end.
        if (i > 0 && re > o[i - 1].second) o[i - 1].second = re;
        break;
      }
    }
  }
}
