/*
 * Turns seconds of day into chart columns and back, and finds deals in tick list 1 with that
 * mapping. CHKTradeSessions::Read unpacks the key's trade times into the starts and ends that
 * SetSessions takes, and the map needs them before it can place anything. The three Find methods
 * share one plan: settle the cases at the ends, narrow an index range by time, widen it until it
 * encloses the answer, then scan it. They rely on deal times that rise with the index.
 * CHKCompareSet keeps a borrowed key and its own copy of the map.
 */
#include "miratholm/tick/hk/CHKTimeMap.h"

#include <algorithm>
#include <cstdint>

#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "miratholm/quote/CStockMgr.h"
#include "miratholm/tick/CCompareSymbolList.h"

namespace {


long TickTime(CStockKey* key, int i) { return key->GetTickField(1, i, 47); }

}  // namespace

int CHKTradeSessions::CloseExtension(int symbolType, BOOL showBenchmark) {
  if (showBenchmark) return 10;
  switch (symbolType) {
    case 2: case 3: case 4: case 11: case 15:
      return 10;
    default:
      return 7;
  }
}

int CHKTradeSessions::GetCloseExtension() const {
  if (!m_pKey || !m_pSettings) return 7;
  return CloseExtension(m_pKey->GetSymbolType(), m_pSettings->GetShowBenchmark());
}

BOOL CHKTradeSessions::Read(int starts[2], int ends[2]) const {
  // On FALSE the arrays are left unwritten, so the caller has to test the result before using
  // them.
  if (!m_pKey || !m_pSettings) return FALSE;
  starts[0] = starts[1] = ends[0] = ends[1] = 0;
  const int x = GetCloseExtension();
  int i = 0;
  for (; i < 2; ++i) {
    const int v = m_pKey->GetTradeTime(i);
    // The first missing session ends the reading; its zeros leave it with no length on the axis.
    if (v <= 0 || v == kHKNoValue) break;
    // A session is packed as start * 10000 + end, both as HHMM: 9301200 gives from 930 and to
    // 1200, so the start is 9 * 3600 + 30 * 60 = 34200.
    const int from = v / 10000, to = v % 10000;
    starts[i] = from / 100 * 3600 + from % 100 * 60;
    // The extension goes on every end at first, because it is not yet known whether another
    // session follows. With x = 10, an end of 1200 becomes 43800 and returns to 43200 once a
    // second session has been read; a lone session keeps it.
    ends[i] = (x + to / 100 * 60 + to % 100) * 60;
  }
  // Only the last session carries the closing extension.
  if (i == 2) ends[0] -= x * 60;
  return TRUE;
}

void CHKTimeMap::SetSessions(int start1, int start2, int end1, int end2) {
  m_start[0] = start1;
  m_start[1] = start2;
  m_end[0] = end1;
  m_end[1] = end2;
}

int CHKTimeMap::TimeToX(const RECT& rc, int t) const {
  if (m_start[0] == -1 || m_end[0] == -1) return rc.left;
  const int64_t len1 = m_end[0] - m_start[0];
  const int64_t len2 = m_end[1] - m_start[1];
  // SetSessions does not touch the third pair, so both its ends stay -1 and it adds no length.
  const int64_t len3 = m_end[2] - m_start[2];
  const int64_t total = len1 + len2 + len3;
  // Two missing sessions give a total of 0, which would otherwise be the divisor below.
  if (total == 0) return rc.left;
  int64_t m;
  if (t >= m_start[0] && t <= m_end[0]) {
    m = t - m_start[0];
  } else if (t >= m_start[1] && t <= m_end[1]) {
    m = len1 + (t - m_start[1]);
  } else if (m_start[0] < m_start[1]) {
    // Before the first session the axis begins; in the lunch break it stands still; after the
    // last session it ends.
    m = t < m_start[0] ? 0 : t < m_start[1] ? len1 : total;
  } else {
    m = len1;
  }
  // With sessions 34200-43200 and 46800-58200 the total is 20400. On a plot from 0 to 205, the
  // time 50400 gives m = 9000 + 3600 = 12600 and column 204 * 12600 / 20400 = 126. The axis ends
  // on right - 1, the last column inside the plot.
  return rc.left + static_cast<int>(static_cast<int64_t>(rc.right - 1 - rc.left) * m / total);
}

int CHKTimeMap::XToTime(double x, const RECT& rc) const {
  const int len1 = m_end[0] - m_start[0];
  const int total = len1 + (m_end[1] - m_start[1]) + (m_end[2] - m_start[2]);
  if (x <= rc.left) return m_start[0];
  if (x >= rc.right - 1) return m_start[1] > 0 && m_end[1] > 0 ? m_end[1] : m_end[0];
  const int span = rc.right - 1 - rc.left;
  if (span <= 0) return m_start[0];
  const int m = static_cast<int>((x - rc.left) * total / span);
  // Undoes the TimeToX example: column 126 gives m = 12600, which is 3600 past len1, so the time
  // is 46800 + 3600 = 50400. Column 90, where the sessions meet, reads as the end of the first
  // one.
  return m <= len1 ? m_start[0] + m : m_start[1] + (m - len1);
}

BOOL CHKTimeMap::IsValidTick(CStockKey* key, int i) {
  const long t = TickTime(key, i), p = key->GetTickField(1, i, 48);
  return t != 0 && t != kHKNoValue && p != 0 && p != kHKNoValue;
}

int CHKTimeMap::Column(CStockKey* key, const RECT& rc, int i) const {
  return TimeToX(rc, static_cast<int>(TickTime(key, i)));
}

int CHKTimeMap::FirstValid(CStockKey* key, int n) const {
  for (int i = 0; i < n; ++i)
    if (IsValidTick(key, i)) return i;
  return -1;
}

// Probes the range at even steps and pulls lo up to the last probe before the target and hi down
// to the first one after it. For 0..199 the step is 20; a target between deals 60 and 80 leaves
// 60..80, and the next pass, with step 5, leaves five deals or so.
BOOL CHKTimeMap::NarrowTickRange(CStockKey* key, int target, int* lo, int* hi) {
  const int n = *hi - *lo;
  if (n <= 0) return FALSE;
  int step = n >= 100 ? (n + 1) / 10 : n < 40 ? 5 : (n + 1) / 5;
  step = std::max(step, 1);
  // The probes are laid out from the lo the pass began with, since *lo moves inside the loop.
  const int base = *lo, probes = n / step + 1;
  BOOL moved = FALSE;
  for (int k = 0; k < probes; ++k) {
    const int p = std::min(base + k * step, *hi);
    if (!IsValidTick(key, p)) continue;
    // A probe exactly on the target moves neither end, so deals at that very time stay inside the
    // range.
    const long t = TickTime(key, p);
    if (t < target) {
      if (p != *lo) {
        *lo = p;
        moved = TRUE;
      }
    } else if (t > target) {
      if (p != *hi) {
        *hi = p;
        moved = TRUE;
      }
      break;
    }
  }
  return moved;
}

// Each pass that returns TRUE has shrunk the range, so the loop ends. Where probes are invalid or
// equal to the target it can stop with more than ten deals left, which costs the callers only a
// longer scan.
void CHKTimeMap::Narrow(CStockKey* key, int target, int* lo, int* hi) {
  while (*hi - *lo > 10 && NarrowTickRange(key, target, lo, hi)) {
  }
}

BOOL CHKTimeMap::FindTickAtX(CStockKey* key, const RECT& rc, int x, int* index) const {
  *index = -1;
  const int n = key ? key->GetTickCurrentIndex(1) : 0;
  if (n <= 0) return FALSE;
  // An x beyond the newest deal snaps to that deal here, while FindTickNearX fails.
  if (Column(key, rc, n - 1) < x) {
    *index = n - 1;
    return TRUE;
  }
  int lo = FirstValid(key, n);
  if (lo < 0) return FALSE;
  if (x < Column(key, rc, lo)) {
    *index = lo;
    return TRUE;
  }
  int hi = n - 1;
  // Several times share one column, so a range narrowed by time may begin or end inside the wanted
  // column. The two loops after it walk outwards to valid deals on either side of x, or to the
  // ends of the list, so that the scan meets the first deal of a column.
  Narrow(key, XToTime(x, rc), &lo, &hi);
  while (hi < n - 1 && !(IsValidTick(key, hi) && Column(key, rc, hi) >= x)) ++hi;
  while (lo > 0 && !(IsValidTick(key, lo) && Column(key, rc, lo) < x)) --lo;
  for (int i = lo; i <= hi; ++i)
    if (IsValidTick(key, i) && Column(key, rc, i) >= x) {
      *index = i;
      return TRUE;
    }
  return FALSE;
}

BOOL CHKTimeMap::FindTickNearX(CStockKey* key, const RECT& rc, int x, int* index) const {
  *index = -1;
  const int n = key ? key->GetTickCurrentIndex(1) : 0;
  if (n <= 0 || Column(key, rc, n - 1) < x) return FALSE;
  int lo = FirstValid(key, n);
  if (lo < 0) return FALSE;
  if (x < Column(key, rc, lo)) {
    *index = lo;
    return TRUE;
  }
  int hi = n - 1;
  Narrow(key, XToTime(x, rc), &lo, &hi);
  while (hi < n - 1 && !(IsValidTick(key, hi) && Column(key, rc, hi) >= x)) ++hi;
  while (lo > 0 && !(IsValidTick(key, lo) && Column(key, rc, lo) < x)) --lo;
  int before = -1;
  for (int i = lo; i <= hi; ++i) {
    if (!IsValidTick(key, i)) continue;
    const int c = Column(key, rc, i);
    if (c == x) {
      *index = i;
      return TRUE;
    }
    if (c < x) {
      // Ends up as the last valid deal left of x. With columns 10 and 15 around x = 12 the
      // distances are 2 and 3, so the left deal wins.
      before = i;
      continue;
    }
    // The first column right of x: the nearer of it and the last one left of x, the right one
    // on a tie.
    *index = before >= 0 && x - Column(key, rc, before) < c - x ? before : i;
    return TRUE;
  }
  if (before >= 0) {
    *index = before;
    return TRUE;
  }
  return FALSE;
}

// Finds the first deal at exactly the given time, else the last one before it. With deals at
// 36000, 36000 and 36060, the time 36000 gives index 0 and 36030 gives index 1. The column x only
// decides the cases at the ends.
BOOL CHKTimeMap::FindTickAtTime(CStockKey* key, const RECT& rc, int x, int seconds, int* index) const {
  *index = -1;
  const int n = key ? key->GetTickCurrentIndex(1) : 0;
  if (n <= 0) return FALSE;
  if (Column(key, rc, n - 1) < x && TickTime(key, n - 1) <= seconds) {
    *index = n - 1;
    return TRUE;
  }
  int lo = FirstValid(key, n);
  if (lo < 0 || x < Column(key, rc, lo)) return FALSE;
  if (!HasSecondSession() && seconds < TickTime(key, lo)) return FALSE;
  int hi = n - 1;
  // The widening after this compares times strictly, so every deal at the wanted second lies
  // between lo and hi.
  Narrow(key, seconds, &lo, &hi);
  while (hi < n - 1 && !(IsValidTick(key, hi) && TickTime(key, hi) > seconds)) ++hi;
  while (lo > 0 && !(IsValidTick(key, lo) && TickTime(key, lo) < seconds)) --lo;
  int last = -1;
  for (int i = lo; i <= hi; ++i) {
    if (!IsValidTick(key, i)) continue;
    const long t = TickTime(key, i);
    if (t == seconds) {
      *index = i;
      return TRUE;
    }
    if (t < seconds) last = i;
  }
  *index = last;
  return last >= 0;
}

// Pointers taken from the array are dead after this, including one passed to SetCurrentKey.
void CHKCompareSet::Clear(std::vector<CStockKey*>& keys) {
  for (CStockKey* k : keys) delete k;
  keys.clear();
}

void CHKCompareSet::Load(std::vector<CStockKey*>& keys, const CCompareSymbolList* list) {
  Clear(keys);
  CStockMgr* mgr = CStockMgr::Get();
  if (!list || !mgr || list->CountShown() == 0) return;
  for (int i = 0; i < list->GetCount(); ++i) {
    if (!list->IsShown(i)) continue;
    CStockKey* key = nullptr;
    // An entry that gets no key is skipped, so positions in keys need not match rows of the list.
    if (!mgr->CreateStockKey(list->GetSymbolAt(i), &key, 1) || !key) continue;
    key->UpdateTick(1, 0, 0);
    keys.push_back(key);
  }
}

BOOL CHKCompareSet::IsShown() const { return m_pSettings && m_pSettings->GetShowBenchmark(); }

BOOL CHKCompareSet::IsTickUpdated() {
  // The key compares its list with the version it saw when it last read it.
  return m_pKey && m_pKey->UpdateTick(1, 0, 0) && m_pKey->IsTickUpdated(1);
}

BOOL CHKCompareSet::CalcNewestStrip(const RECT& pricePlot, RECT* strip) const {
  *strip = RECT{0, 0, 0, 0};
  const int n = m_pKey ? m_pKey->GetTickCurrentIndex(1) : 0;
  if (n <= 0) return FALSE;
  const int x1 = m_map.TimeToX(pricePlot, static_cast<int>(TickTime(m_pKey, n - 1)));
  int x0 = pricePlot.left;
  // Walks back past deals that share the newest one's column: columns 80, 84, 84 give a strip from
  // 80 to 84. When no earlier column exists, the strip starts at the plot's left edge.
  for (int i = n - 2; i >= 0; --i) {
    const long t = TickTime(m_pKey, i);
    if (t == 0 || t == kHKNoValue) continue;
    const int x = m_map.TimeToX(pricePlot, static_cast<int>(t));
    if (x != x1) {
      x0 = x;
      break;
    }
  }
  *strip = RECT{x0, pricePlot.top, x1, pricePlot.bottom};
  return TRUE;
}
