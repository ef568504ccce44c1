// The intraday chart's value texts, the deals behind an x of the tick-by-tick view, the deal at
// a time for the charts derived from this one, and the grid routines that leave the axis bare.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxStock/StockFieldID.h"
#include "miratholm/common/text/ValueValidity.h"
#include "miratholm/tick/CTickChartWnd.h"

namespace {
// The smallest int, which FindTickAtTime treats as a field without a value, just as it treats 0.
constexpr int kMarker = static_cast<int>(0x80000000u);

// A value's digits past the fourth: the figures the axis has no room to show.
int ExtraDigits(long long v) {
  // Zero never enters the loop and counts no digits. 100000 has six digits and gives 2, 10000
  // gives 1, and anything up to 9999 gives 0.
  int n = 0;
  for (long long a = std::llabs(v); a != 0; a /= 10) ++n;
  return std::max(n - 4, 0);
}

// The precision is known only at run time, so the format is built first: decimals 2 makes "%.2f".
CString FormatDecimals(int decimals, double value) {
  char fmt[16];
  std::snprintf(fmt, sizeof(fmt), "%s%d%s", "%.", decimals, "f");
  char buf[64];
  std::snprintf(buf, sizeof(buf), fmt, value);
  return buf;
}

double Scale(double value, int decimals) { return value / std::pow(10.0, decimals); }
}  // namespace

void CTickChartWnd::FormatScaledValue(CStockKey* key, double value, CString& out, BOOL bAddDigit) {
  if (!key) return;
  const int ref = GetReferencePrice(key);
  // The smaller of the reference and the axis top sets the precision, so the one with fewer digits
  // decides how many decimals stay.
  const long long p = std::min<long long>(ref, m_nPriceTop);
  const int k = ExtraDigits(p), d = key->GetDecimalPt();
  const double v = Scale(value, d);
  // With two decimals, a reference of 10000 has one extra digit, so 10027 reads "100.3", or
  // "100.27" with bAddDigit. At 100000 both decimals are used up and 100070 falls through to
  // "1001" or "1000.7".
  if (k < d) {
    out = FormatDecimals(bAddDigit ? d - k + 1 : d - k, v);
    return;
  }
  char buf[64];
  std::snprintf(buf, sizeof(buf), bAddDigit ? "%.1f" : "%.f", v);
  out = buf;
}

void CTickChartWnd::FormatPriceBySpread(CStockKey* key, double value, CString& out) {
  if (!key) return;
  int s = 0;
  key->FindSpread(static_cast<int>(value), &s);
  out = FormatDecimals(s + 1, Scale(value, key->GetDecimalPt()));
}

void CTickChartWnd::FormatPrice(CStockKey* key, double value, CString& out) {
  if (!key) return;
  const int price = static_cast<int>(value);
  CString a, b;
  key->GetPriceString(price, a, 0);
  FormatPriceBySpread(key, value, b);
  key->GetPriceString(price, out, 2);
  // The form 0 text wins when both parse to the same number. atof reads a text such as "--" as 0,
  // so two texts without a number also count as equal.
  if (std::atof(out) == std::atof(a)) out = a;
}

BOOL CTickChartWnd::CalcPriceGridNone(CDC*, CStockAttr*, int) { return FALSE; }

BOOL CTickChartWnd::CalcPriceGridNone2(CDC*, CStockAttr*, int) { return FALSE; }

int CTickChartWnd::XToRelIndex(const RECT& rc, int x) const {
  if (m_tickTimes.empty()) return -1;
  const int last = static_cast<int>(m_tickTimes.size()) - 1;
  const int step = std::max(m_nTickStep, 1);
  const int x0 = static_cast<int>(rc.left) + 1;
  if (x <= x0) return 0;
  if (x >= x0 + last * step) return last;
  // Rounds up, so an x between two places belongs to the right one: with x0 = 1 and step 4, x = 2
  // to 5 give place 1 and x = 6 gives place 2.
  return std::clamp((x - x0 + step - 1) / step, 0, last);
}

// On FALSE the four outputs are left untouched.
BOOL CTickChartWnd::TickRangeAtX(CStockKey* key, const RECT& rc, int x, int count, int* pFirst, int* pLast,
                                 int* pPrev, int* pAt) {
  int shownFirst = -1, shownLast = -1;
  if (!key || !GetShownTickBounds(key, count, &shownFirst, &shownLast)) return FALSE;
  const int k = XToRelIndex(rc, x);
  const int n = static_cast<int>(m_tickTimes.size());
  if (k < 0 || k >= n) return FALSE;
  const int type = key->GetSymbolType(), sub = key->GetSubType();
  // The first deal after `from` with a time and a price (from itself when there is none).
  auto firstValidAfter = [&](int from) {
    for (int i = from + 1; i <= shownLast; ++i)
      if (IsValidDaySeconds(GetTickField(key, m_nMainSeries, i, SF_TIME)) &&
          IsValidPrice(GetTickField(key, m_nMainSeries, i, SF_PRICE), type, sub))
        return i;
    return from;
  };
  // A single place must be taken here, since the last-place branch reads the time at k - 1.
  if (k == 0 || n == 1) {
    *pFirst = *pLast = *pPrev = shownFirst;
  } else if (k == n - 1) {
    *pLast = shownLast;
    *pPrev = LastTickAtOrBefore(key, shownFirst, shownLast, m_tickTimes[k - 1]);
    *pFirst = firstValidAfter(*pPrev);
  } else {
    *pLast = LastTickAtOrBefore(key, shownFirst, shownLast, m_tickTimes[k]);
    // The stretch before: the nearest earlier place of another time.
    int j = k - 1;
    while (j > 0 && m_tickTimes[j] == m_tickTimes[k]) --j;
    int prev = LastTickAtOrBefore(key, shownFirst, shownLast, m_tickTimes[j]);
    // Happens when the walk back ends at place 0 still on the same second; stepping back one deal
    // keeps the stretch from being empty, except at the first shown deal.
    if (prev == *pLast) prev = std::max(prev - 1, shownFirst);
    *pPrev = prev;
    *pFirst = firstValidAfter(prev);
  }
  *pAt = m_nFirstTick + k;
  return TRUE;
}

// A result of 0 means either the first deal or no match, so callers cannot tell the two apart.
int CTickChartWnd::FindTickAtTime(CStockKey* key, int series, int count, unsigned secs) {
  if (!key || count <= 0) return 0;
  // Integer division makes this 0 for a total below 60000, so the window then opens at the start
  // of the minute of secs.
  const unsigned widen = m_sessions.TotalLength() / 1000 / 60 * 60;
  const unsigned minute = secs / 60 * 60;
  // The values are unsigned, so a plain subtraction would wrap near midnight.
  const unsigned start = minute > widen ? minute - widen : 0;
  const unsigned from = TickSessionTime(m_sessions, start), to = TickSessionTime(m_sessions, secs);
  // Long series are sampled: 2500 deals are scanned back from the newest two at a time.
  const int step = std::max(count / 1000, 1);
  const BOOL main = series == m_nMainSeries;
  auto timeOf = [&](int i) { return GetTickField(key, series, i, SF_TIME); };
  auto usable = [&](int i) {
    const int t = timeOf(i);
    if (t == 0 || t == kMarker) return false;
    if (!main) return true;
    const int p = GetTickField(key, series, i, SF_PRICE);
    return p != 0 && p != kMarker;
  };
  for (int i = count - 1; i >= 0; i -= step) {
    if (!usable(i)) continue;
    const unsigned at = TickSessionTime(m_sessions, static_cast<unsigned>(timeOf(i)));
    if (at < from || at > to) continue;
    if (!main) return i;
    // The earliest deal of that same second.
    int earliest = i;
    // For deals at 32430, 32490, 32490 and 32550 and secs 32500, the scan stops at index 2 and
    // this walk moves it to 1.
    for (int j = i - step; j >= 0 && timeOf(j) == timeOf(i); j -= step) earliest = j;
    return earliest;
  }
  return 0;
}
