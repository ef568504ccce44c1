// The intraday chart's look-up of a symbol's deal by time: on the minute axis through the
// sessions (the deals come in time order, so a session and then a probed stretch narrow the
// search before the linear scans), and by tick within the stretch the chart shows. Times are
// compared as the sessions count them, so that a night session's deals after midnight stay in
// order.
#include <algorithm>
#include <functional>

#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxStock/StockFieldID.h"
#include "miratholm/common/text/ValueValidity.h"
#include "miratholm/tick/CTickChartWnd.h"

namespace {
// A price of this value counts as no price, just as 0 does.
constexpr int kMarker = static_cast<int>(0x80000000u);
}  // namespace

// Both ends belong to a session. With sessions 100 to 200 and 300 to 400, times 50 and 250 give
// -1, while 450 gives the last session, index 1.
int CTickChartWnd::PeriodIndexOf(unsigned t) const {
  const int n = m_sessions.Count();
  if (n == 0) return -1;
  const unsigned at = TickSessionTime(m_sessions, t);
  for (int i = 0; i < n; ++i)
    if (m_sessions.starts[i] <= at && at <= m_sessions.ends[i]) return i;
  return at > m_sessions.ends[n - 1] ? n - 1 : -1;
}

// Pulls lo up to the last probe before t and hi down to the first one after it, so deals at t
// itself stay inside. TRUE means the range shrank and another round may help.
BOOL CTickChartWnd::NarrowTickRangeByTime(CStockKey* key, unsigned t, int* lo, int* hi) {
  const unsigned want = TickSessionTime(m_sessions, t);
  const int d = *hi - *lo;
  const int step = d >= 100 ? (d + 1) / 10 : d >= 40 ? (d + 1) / 5 : 5;
  BOOL moved = FALSE;
  for (int k = 0; k < (*hi - *lo + 1) / step + 1; ++k) {
    // The offset counts from lo as already moved: over 0 to 199 the step is 20 and the probes can
    // run 0, 20, 60, 120. The clamp keeps the last one on hi.
    const int p = std::min(*lo + k * step, *hi);
    const int time = GetTickField(key, m_nMainSeries, p, SF_TIME);
    if (!IsValidDaySeconds(time)) continue;
    const unsigned at = TickSessionTime(m_sessions, static_cast<unsigned>(time));
    if (at < want) {
      moved = moved || *lo != p;
      *lo = p;
    } else if (at > want) {
      moved = moved || *hi != p;
      *hi = p;
      break;
    }
  }
  return moved;
}

namespace {
// The first deal of [lo, hi] that lies in [start, end], by a halving search in which a probe
// without a time moves on to the next deal; -1 when the search finds none.
int FindInSession(const std::function<long(int)>& timeAt, int lo, int hi, unsigned start, unsigned end) {
  int a = lo, b = hi;
  while (a <= b) {
    const int m = a + (b - a) / 2;
    int q = m;
    while (q <= b && timeAt(q) < 0) ++q;
    // No deal from m to b has a time, so only the part below m is left.
    if (q > b) {
      b = m - 1;
      continue;
    }
    const unsigned at = static_cast<unsigned>(timeAt(q));
    if (at < start) a = q + 1;
    else if (at > end) b = m - 1;
    else return q;
  }
  return -1;
}
}  // namespace

BOOL CTickChartWnd::JumpToFirstPeriod(CStockKey* key, int* lo, int* hi) {
  if (!key || m_bTickAxis || m_sessions.Count() == 0 || *lo > *hi) return FALSE;
  const unsigned start = m_sessions.starts[0], end = m_sessions.ends[0];
  // The session time of a deal, -1 without one.
  auto timeAt = [&](int i) -> long {
    const int time = GetTickField(key, m_nMainSeries, i, SF_TIME);
    return IsValidDaySeconds(time) ? static_cast<long>(TickSessionTime(m_sessions, static_cast<unsigned>(time))) : -1;
  };
  const long last = timeAt(*hi);
  if (last >= 0 && start <= static_cast<unsigned>(last) && static_cast<unsigned>(last) <= end) return TRUE;
  const int inside = FindInSession(timeAt, *lo, *hi, start, end);
  if (inside < 0) return FALSE;
  // The walk ends at the first timed deal outside the session: a hit at 40 with deal 57 outside
  // sets hi to 56. Deals without a time are passed over and stay in the range.
  int i = inside + 1;
  while (i <= *hi) {
    const long at = timeAt(i);
    if (at >= 0 && (static_cast<unsigned>(at) < start || static_cast<unsigned>(at) > end)) break;
    ++i;
  }
  *hi = std::max(i - 1, *lo);
  return TRUE;
}

// The counterpart of JumpToFirstPeriod for the later sessions: lo moves up to the session's first
// deal and hi stays, so hi can lie in a later session.
BOOL CTickChartWnd::JumpToPeriod(CStockKey* key, int* lo, int* hi, int p) {
  const int n = m_sessions.Count();
  if (!key || m_bTickAxis || p < 0 || p >= n || n == 1 || *lo > *hi) return FALSE;
  auto timeAt = [&](int i) -> long {
    const int time = GetTickField(key, m_nMainSeries, i, SF_TIME);
    return IsValidDaySeconds(time) ? static_cast<long>(TickSessionTime(m_sessions, static_cast<unsigned>(time))) : -1;
  };
  const long last = timeAt(*hi);
  if (last >= 0 && static_cast<unsigned>(last) < m_sessions.starts[1]) return FALSE;
  const unsigned start = m_sessions.starts[p], end = m_sessions.ends[p];
  const int inside = FindInSession(timeAt, *lo, *hi, start, end);
  if (inside < 0) return FALSE;
  // The halving search can hit anywhere in the session, so its start is found by walking back.
  int i = inside - 1;
  while (i >= *lo) {
    const long at = timeAt(i);
    if (at >= 0 && (static_cast<unsigned>(at) < start || static_cast<unsigned>(at) > end)) break;
    --i;
  }
  *lo = std::min(i + 1, *hi);
  return TRUE;
}

BOOL CTickChartWnd::FindTickByTime(CStockKey* key, const RECT& rc, int xLimit, unsigned t, int* index) {
  *index = -1;
  const int n = GetTickCurrentIndex(key, m_nMainSeries);
  if (!key || n <= 0) return FALSE;
  const unsigned want = TickSessionTime(m_sessions, t);
  auto timeOf = [&](int i) { return GetTickField(key, m_nMainSeries, i, SF_TIME); };
  auto valid = [&](int i) {
    const int price = GetTickField(key, m_nMainSeries, i, SF_PRICE);
    return IsValidDaySeconds(timeOf(i)) && price != 0 && price != kMarker;
  };
  auto at = [&](int i) { return TickSessionTime(m_sessions, static_cast<unsigned>(timeOf(i))); };
  auto xOf = [&](int i) { return XOfTime(static_cast<unsigned>(timeOf(i)), rc); };
  int hi = n - 1;
  // At or after the newest deal: the newest deal.
  if (IsValidDaySeconds(timeOf(hi)) && xOf(hi) < xLimit && want >= at(hi)) {
    *index = hi;
    return TRUE;
  }
  int lo = 0;
  while (lo < n && !valid(lo)) ++lo;
  if (lo == n || xLimit < xOf(lo)) return FALSE;
  const int period = PeriodIndexOf(t);
  // A time between two sessions finds nothing, unless the newest-deal case above already took it.
  if (period < 0) return FALSE;
  if (!(period == 0 ? JumpToFirstPeriod(key, &lo, &hi) : JumpToPeriod(key, &lo, &hi, period))) return FALSE;
  // Ends at 11 deals or fewer, or when a round moves neither bound, since the next round would
  // only repeat it.
  while (hi - lo > 10 && NarrowTickRangeByTime(key, t, &lo, &hi)) {
  }
  // hi may still be earlier than t or lack a price, so the scan looks past it, even into the next
  // session, for a deal at or after t.
  for (int i = hi; i < n; ++i) {
    if (!valid(i)) continue;
    if (at(i) == want) return *index = i, TRUE;
    if (at(i) > want) {
      hi = i;
      break;
    }
  }
  // Likewise back from lo, so that the last scan starts at a priced deal before t if there is one.
  for (int i = lo; i >= 0; --i) {
    if (!valid(i)) continue;
    if (at(i) == want) return *index = i, TRUE;
    if (at(i) < want) {
      lo = i;
      break;
    }
  }
  int before = -1;
  // With deals at 100, 160 and 220 and 200 wanted, 220 stops the scan and 160 is the answer.
  for (int i = lo; i <= hi; ++i) {
    if (!valid(i)) continue;
    if (at(i) == want) return *index = i, TRUE;
    if (at(i) > want) {
      if (before < 0) return FALSE;
      return *index = before, TRUE;
    }
    before = i;
  }
  if (!IsValidDaySeconds(timeOf(hi)) || at(hi) > want) return FALSE;
  *index = hi;
  return TRUE;
}

// Stops at the first priced deal later than t and answers with the index before it: times 100,
// 160, 220 with t at 200 stop at 2 and give 1. When none is later, the answer is to.
int CTickChartWnd::LastTickAtOrBefore(CStockKey* key, int from, int to, unsigned t) {
  const unsigned want = TickSessionTime(m_sessions, t);
  for (int i = std::max(from, 0); i <= to; ++i) {
    const int time = GetTickField(key, m_nMainSeries, i, SF_TIME);
    const int price = GetTickField(key, m_nMainSeries, i, SF_PRICE);
    if (!IsValidDaySeconds(time) || price == 0 || price == kMarker) continue;
    if (TickSessionTime(m_sessions, static_cast<unsigned>(time)) <= want) continue;
    return i == 0 ? to : i - 1;
  }
  return to;
}

// The second search starts at first, which relies on the shown times being in order. Without shown
// times the bounds stay as the caller left them; a count of 0 makes both -1 and the result FALSE.
BOOL CTickChartWnd::GetShownTickBounds(CStockKey* key, int count, int* first, int* last) {
  if (m_tickTimes.empty()) return FALSE;
  *first = LastTickAtOrBefore(key, 0, count - 1, m_tickTimes.front());
  *last = *first < 0 ? -1 : LastTickAtOrBefore(key, *first, count - 1, m_tickTimes.back());
  return *first >= 0 && *last >= 0;
}
