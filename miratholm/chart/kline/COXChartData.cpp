/*
 * Turns price records into columns that grow while prices run one way and give way to a column of
 * the opposite kind once prices come back by m_reversal boxes, and keeps a window of visible
 * columns over them. Pages of history are merged into m_history, from which Rebuild derives
 * m_columns; today's records are read into m_live and join after the history while m_atNewest is
 * set. Load has to run first, since it sets the frequency, decimals and box size the builders work
 * with. Scrolling then moves the window or loads further pages, and UpdateLive refreshes today's
 * part. m_first and m_visible index into m_columns, so code that rebuilds or cuts the columns must
 * set the window again.
 */
#include "miratholm/chart/kline/COXChartData.h"

#include <algorithm>
#include <ctime>

#include "clientlibs/goxStock/CTAStockKey.h"
#include "clientlibs/goxStock/StockFieldID.h"
#include "clientlibs/goxUtil/CFrequencyUtility.h"
#include "miratholm/layout/settings/kchart/CKChartModeData.h"
#include "miratholm/layout/settings/kchart/CKChartSettings.h"

namespace {

// The marker the quote and history fields carry for "no value". It equals the lowest int, which
// NormalizePrice can't return because of its clamp, so the marker has to be looked for before a
// price is scaled.
constexpr int kNoValue = static_cast<int>(0x80000000u);

// The narrowing to int makes the test work whether a long holds the marker as a negative number
// or, where long has 64 bits, as the positive 0x80000000.
bool Missing(long v) { return static_cast<int>(v) == kNoValue; }

// The day today's records belong to: the quote's end date, else (no deal yet) its trading date.
int LiveDate(CStockKey* key) {
  // A zero end date counts as none too. The trading date is handed on unchecked, so callers test
  // the result for the marker and for zero or less.
  const long end = key->GetEndDate();
  return static_cast<int>(!Missing(end) && end > 0 ? end : key->GetTradingDate());
}

// Orders records by date and time and keeps one record of each moment (the later copy: a page
// read again carries the library's newer view of the boundary record).
void OrderAndDeduplicate(std::vector<GoxHistData>* v) {
  // The sort has to be stable: among records of one moment it keeps the order of insertion, which
  // decides the copy that survives below.
  std::stable_sort(v->begin(), v->end(), [](const GoxHistData& a, const GoxHistData& b) {
    return a.nDate != b.nDate ? a.nDate < b.nDate : a.nTime < b.nTime;
  });
  std::vector<GoxHistData> out;
  out.reserve(v->size());
  for (const GoxHistData& r : *v) {
    // Comparing with the last kept record is enough, because the sort has put equal moments side
    // by side.
    if (!out.empty() && out.back().nDate == r.nDate && out.back().nTime == r.nTime)
      out.back() = r;
    else
      out.push_back(r);
  }
  v->swap(out);
}

// Gives the week number within the year, with weeks starting on Sunday: 20250307, a Friday, gives
// 9 and 20250310, the Monday after, gives 10. Numbers repeat every year, so the caller compares
// the year as well.
int WeekOf(int date) {
  std::tm t = {};
  t.tm_year = date / 10000 - 1900;
  t.tm_mon = date / 100 % 100 - 1;
  t.tm_mday = date % 100;
  // Noon keeps a daylight saving shift from moving the time into a neighbouring day.
  t.tm_hour = 12;
  // mktime fills in the weekday and the day of the year, from which %U is computed; without the
  // call both would stay 0.
  std::mktime(&t);
  char buf[8] = {};
  std::strftime(buf, sizeof buf, "%U", &t);
  return std::atoi(buf);
}

}  // namespace

// Sorts the frequency codes by the way their records are read and built. Day also takes in the
// codes that IsLastRecordCurrent compares by week (9, 12) and by month (10, 13). A code outside
// the ranges gives None, which Load and Rebuild refuse.
OXFamily COXChartData::FamilyOf(int freq) {
  if (freq == 1) return OXFamily::Tick;
  if ((freq >= 2 && freq <= 7) || freq == 17 || freq == 18) return OXFamily::Minute;
  if (freq >= 8 && freq <= 13) return OXFamily::Day;
  return OXFamily::None;
}

// Brings a price to four decimals, the scale of the columns and the box: 1200 with two decimals
// becomes 120000, and with five decimals 120, the remainder being cut off. The clamp prevents
// overflow of the int and keeps the result apart from kNoValue.
int COXChartData::NormalizePrice(int p, int decimals) {
  long long v = p;
  for (int d = decimals; d < 4; ++d) v *= 10;
  for (int d = decimals; d > 4; --d) v /= 10;
  return static_cast<int>(std::clamp<long long>(v, -2147483647LL, 2147483647LL));
}

void COXChartData::NormalizeBar(GoxHistData* b) const {
  b->nOpen = NormalizePrice(b->nOpen, m_decimals);
  b->nHigh = NormalizePrice(b->nHigh, m_decimals);
  b->nLow = NormalizePrice(b->nLow, m_decimals);
  b->nClose = NormalizePrice(b->nClose, m_decimals);
}

// Expects a bar as it was delivered, before NormalizeBar, since scaling would turn the marker into
// an ordinary number. Minute bars need a time as well; day bars may have a time of 0.
BOOL COXChartData::IsValidBar(const GoxHistData& b) const {
  if (Missing(b.nHigh) || Missing(b.nLow) || Missing(b.nClose) || Missing(b.nOpen)) return FALSE;
  switch (FamilyOf(m_freq)) {
    case OXFamily::Minute: return b.nTime != 0 && b.nHigh != 0 && b.nLow != 0;
    case OXFamily::Day: return b.nHigh != 0 && b.nLow != 0;
    default: return TRUE;
  }
}

// Mode 0 takes m_value as the box itself, in four-decimal units. Mode 1 takes it as
// ten-thousandths of a price: value 50 and a close of 1200 with two decimals give 50 * 120000 *
// 0.0001 = 600, which is 0.06.
BOOL COXChartData::CalcBoxSize(CStockKey* key) {
  if (m_mode == 0) {
    m_box = m_value;
  } else if (m_mode == 1) {
    long ref = 0;
    GoxHistData* bars = nullptr;
    const int n = key ? key->GetNewHistData(8, -1, 0, 1, 0, &bars, true, true) : 0;
    // The close of one daily record serves as the base, and the reference price stands in when no
    // such record comes. The returned array belongs to this method, which frees it below.
    if (n == 1 && bars) ref = bars[0].nClose;
    else if (key) ref = key->GetField(SF_REFERENCE);
    delete[] bars;
    // A base without a value becomes 0, which leads to a box of 0 and so to the minimum of 1
    // below.
    if (Missing(ref)) ref = 0;
    const double b = static_cast<double>(m_value) * NormalizePrice(static_cast<int>(ref), m_decimals) * 0.0001;
    m_box = static_cast<int>(std::clamp(b, -2147483647.0, 2147483647.0));
  }
  // The builders divide by the box, so it must not be 0. A reversal below 1 would let a column
  // turn without any move back.
  if (m_box < 1) m_box = 1;
  if (m_reversal < 1) m_reversal = 1;
  return TRUE;
}

// Fills the first column from all records gathered while the direction was still open. From
// history it starts at record 0, so records skipped ahead of it belong to it too; a negative index
// marks a column opened by today's records. The overall top and bottom are set outright here,
// because the 0 they start from is no price.
void COXChartData::OpenFirst(COXColumn* c, const COXBuildState& st, int index) {
  c->date = st.firstDate;
  c->time = st.firstTime;
  c->high = st.highest;
  c->low = st.lowest;
  c->recordCount = st.count;
  c->sequence = 0;
  c->firstRecord = index < 0 ? -1 : 0;
  m_highestTop = c->top;
  m_lowestBottom = c->bottom;
}

// Numbers the columns opened on one date: the first column has 0, a second one on the same date
// gets 1, and a new date starts at 0 again.
void COXChartData::StepSequence(COXBuildState* st, int date, COXColumn* c) {
  if (date == st->seqDate) {
    ++st->sequence;
  } else {
    st->seqDate = date;
    st->sequence = 0;
  }
  c->sequence = st->sequence;
}

// Takes one deal, with st->floor and st->ceil already set from its price by the caller. While *dir
// is -1 no column exists and the deals are only gathered; afterwards *dir is the kind of the
// newest column, 1 for rising and 0 for falling.
BOOL COXChartData::AddTick(const GoxHistData& rec, COXBuildState* st, int* dir, BOOL first, int index) {
  m_maxVolume = std::max(m_maxVolume, rec.dVolume);
  const int price = rec.nClose;
  if (*dir == -1) {
    if (first) {
      st->firstDate = st->seqDate = rec.nDate;
      st->firstTime = rec.nTime;
      st->count = 0;
      st->sequence = 0;
      st->firstPrice = st->highest = st->lowest = price;
    }
    st->highest = std::max(st->highest, price);
    st->lowest = std::min(st->lowest, price);
    ++st->count;
    // The direction stays open until the ceil level differs from that of the deals so far. The
    // first deal has nothing to compare with and only sets the level.
    if (first || st->ceil == st->prevCeil) {
      st->prevCeil = st->ceil;
      return TRUE;
    }
    COXColumn c;
    if (st->ceil < st->prevCeil) {
      c.kind = 0;
      c.bottom = st->ceil;
      c.top = st->prevCeil;
    } else {
      c.kind = 1;
      c.bottom = st->prevCeil;
      c.top = st->floor;
    }
    c.open = st->firstPrice;
    c.close = price;
    OpenFirst(&c, *st, index);
    st->seqDate = st->firstDate;
    m_columns.push_back(c);
    *dir = c.kind;
    return TRUE;
  }
  // This reference must not be used after the push_back further down, which may move the columns
  // in memory.
  COXColumn& cur = m_columns.back();
  bool reversal = false;
  COXColumn c;
  if (*dir == 1) {
    // Reaching the old top again counts as going on, so no reversal is tested for then.
    if (st->floor >= cur.top) {
      cur.top = st->floor;
      // With box 10 and reversal 3, a column with top 120 stays at a ceil level of 100, as 20 / 10
      // = 2. At 90 the result is 3, and a falling column from 110 down to 90 opens. The
      // subtraction is done in long long so that it can't overflow.
      m_highestTop = std::max(m_highestTop, cur.top);
    } else if ((static_cast<long long>(cur.top) - st->ceil) / m_box >= m_reversal) {
      reversal = true;
      c.kind = 0;
      c.bottom = st->ceil;
      // The new column starts one box below the old top, so the two don't share that level.
      c.top = cur.top - m_box;
      m_lowestBottom = std::min(m_lowestBottom, c.bottom);
    }
  } else {
    if (st->ceil <= cur.bottom) {
      cur.bottom = st->ceil;
      m_lowestBottom = std::min(m_lowestBottom, cur.bottom);
    } else if ((static_cast<long long>(st->floor) - cur.bottom) / m_box >= m_reversal) {
      reversal = true;
      c.kind = 1;
      c.bottom = cur.bottom + m_box;
      c.top = st->floor;
      m_highestTop = std::max(m_highestTop, c.top);
    }
  }
  // A deal that moves neither end still counts: it adds to the record count and updates the close,
  // high and low.
  if (!reversal) {
    ++cur.recordCount;
    cur.close = price;
    cur.high = std::max(cur.high, price);
    cur.low = std::min(cur.low, price);
    return TRUE;
  }
  c.date = rec.nDate;
  c.time = rec.nTime;
  c.open = c.high = c.low = c.close = price;
  c.recordCount = 1;
  c.firstRecord = index;
  StepSequence(st, rec.nDate, &c);
  m_columns.push_back(c);
  *dir = c.kind;
  return TRUE;
}

// Works like AddTick, but a bar has two ends: the caller sets st->floor from its high and st->ceil
// from its low. Rising columns record the bars' highs as open and close, falling ones the lows.
BOOL COXChartData::AddBar(const GoxHistData& bar, COXBuildState* st, int* dir, BOOL first, int index) {
  m_maxVolume = std::max(m_maxVolume, bar.dVolume);
  if (*dir == -1) {
    if (first) {
      st->firstDate = st->seqDate = bar.nDate;
      st->firstTime = bar.nTime;
      st->count = 0;
      st->sequence = 0;
      st->highest = st->firstHigh = bar.nHigh;
      st->lowest = st->firstLow = bar.nLow;
      st->highestFloor = st->floor;
      st->lowestCeil = st->ceil;
    }
    st->highest = std::max(st->highest, bar.nHigh);
    st->lowest = std::min(st->lowest, bar.nLow);
    st->highestFloor = std::max(st->highestFloor, st->floor);
    st->lowestCeil = std::min(st->lowestCeil, st->ceil);
    ++st->count;
    // The first column needs a full reversal distance between the highest floor and the lowest
    // ceil level seen, not just a change of level. With box 10 and reversal 3, levels of 130 and
    // 100 are enough.
    if ((static_cast<long long>(st->highestFloor) - st->lowestCeil) / m_box < m_reversal) return TRUE;
    COXColumn c;
    c.bottom = st->lowestCeil;
    c.top = st->highestFloor;
    // The bar that completes the distance decides the direction by its close against the middle:
    // between 100 and 130, a close below 115 gives a falling column, and 115 or more a rising one.
    if (bar.nClose < (static_cast<long long>(st->lowestCeil) + st->highestFloor) / 2) {
      c.kind = 0;
      c.open = st->firstLow;
      c.close = st->lowest;
    } else {
      c.kind = 1;
      c.open = st->firstHigh;
      c.close = st->highest;
    }
    OpenFirst(&c, *st, index);
    st->seqDate = st->firstDate;
    m_columns.push_back(c);
    *dir = c.kind;
    return TRUE;
  }
  COXColumn& cur = m_columns.back();
  const int fh = st->floor, cl = st->ceil;
  COXColumn c;
  bool reversal = false;
  if (*dir == 1) {
    // The running direction is tested first, so a bar that both raises the top and falls far
    // enough to reverse counts as an extension only.
    if (fh >= cur.top) {
      cur.top = fh;
      cur.close = bar.nHigh;
      m_highestTop = std::max(m_highestTop, cur.top);
    } else if ((static_cast<long long>(cur.top) - cl) / m_box < m_reversal) {
      cur.close = bar.nHigh;
    } else {
      reversal = true;
      c.kind = 0;
      c.bottom = cl;
      c.top = cur.top - m_box;
      c.open = c.close = bar.nLow;
      m_lowestBottom = std::min(m_lowestBottom, c.bottom);
    }
  } else {
    if (cl <= cur.bottom) {
      cur.bottom = cl;
      cur.close = bar.nLow;
      m_lowestBottom = std::min(m_lowestBottom, cur.bottom);
    } else if ((static_cast<long long>(fh) - cur.bottom) / m_box < m_reversal) {
      cur.close = bar.nLow;
    } else {
      reversal = true;
      c.kind = 1;
      c.bottom = cur.bottom + m_box;
      c.top = fh;
      c.open = c.close = bar.nHigh;
      m_highestTop = std::max(m_highestTop, c.top);
    }
  }
  if (!reversal) {
    ++cur.recordCount;
    cur.high = std::max(cur.high, bar.nHigh);
    cur.low = std::min(cur.low, bar.nLow);
    return TRUE;
  }
  c.high = bar.nHigh;
  c.low = bar.nLow;
  c.date = bar.nDate;
  c.time = bar.nTime;
  c.recordCount = 1;
  c.firstRecord = index;
  StepSequence(st, bar.nDate, &c);
  m_columns.push_back(c);
  *dir = c.kind;
  return TRUE;
}

namespace {

// One pass of the builder over history and then today's records.
struct Pass {
  // Carries what the builder needs from one record to the next: the gathered levels, the kind of
  // the newest column (-1 while there is none) and whether a usable record has been taken yet.
  COXBuildState st;
  int dir = -1;
  bool any = false;
};

}  // namespace

// Prices are scaled on a copy, so m_history keeps the delivered decimals and can be built from
// again and again without being scaled twice.
BOOL COXChartData::BuildFromTicks() {
  // Starting at -1 lets even a volume of 0 become the maximum.
  m_maxVolume = -1.0;
  m_highestTop = m_lowestBottom = 0;
  Pass p;
  for (size_t i = 0; i < m_history.size(); ++i) {
    GoxHistData r = m_history[i];
    if (r.nTime == 0 || r.nClose == 0 || Missing(r.nClose)) continue;
    r.nClose = NormalizePrice(r.nClose, m_decimals);
    p.st.floor = Floor(r.nClose);
    p.st.ceil = Ceil(r.nClose);
    // The index counts skipped records too, so firstRecord points straight into m_history, as the
    // trims require.
    if (!AddTick(r, &p.st, &p.dir, !p.any, static_cast<int>(i))) return FALSE;
    p.any = true;
  }
  return TRUE;
}

BOOL COXChartData::BuildFromBars() {
  m_maxVolume = -1.0;
  m_highestTop = m_lowestBottom = 0;
  Pass p;
  for (size_t i = 0; i < m_history.size(); ++i) {
    // Validity is checked on the delivered bar, before scaling can hide the marker.
    if (!IsValidBar(m_history[i])) continue;
    GoxHistData b = m_history[i];
    NormalizeBar(&b);
    p.st.floor = Floor(b.nHigh);
    p.st.ceil = Ceil(b.nLow);
    if (!AddBar(b, &p.st, &p.dir, !p.any, static_cast<int>(i))) return FALSE;
    p.any = true;
  }
  return TRUE;
}

// Drops all columns, today's included, and builds from history alone. The window is left as it
// was, so the caller has to set it. An empty history succeeds with no columns.
BOOL COXChartData::Rebuild() {
  m_columns.clear();
  switch (FamilyOf(m_freq)) {
    case OXFamily::Tick: return BuildFromTicks();
    case OXFamily::Minute:
    case OXFamily::Day: return BuildFromBars();
    default: return FALSE;
  }
}

// Copies the records, so the caller still frees its page. TRUE doesn't mean that anything new came
// in: callers compare the size of the history before and after.
BOOL COXChartData::MergeRecords(const GoxHistData* recs, int n, BOOL prepend) {
  if (!recs || n <= 0) return FALSE;
  if (prepend)
    m_history.insert(m_history.begin(), recs, recs + n);
  else
    m_history.insert(m_history.end(), recs, recs + n);
  // The library hands the boundary record back with every page, and an answer may carry gaps,
  // repeated dates or records out of order: the columns take each moment once, in time order.
  OrderAndDeduplicate(&m_history);
  return TRUE;
}

// Leaves m_atOldest and m_atNewest alone; Load and LoadOlder set them afterwards.
void COXChartData::Reset() {
  m_ready = FALSE;
  m_liveMerged = FALSE;
  m_first = m_visible = 0;
  m_columns.clear();
  m_history.clear();
  m_live.clear();
  m_lastHistoryColumn = -1;
  m_highestTop = m_lowestBottom = 0;
  m_maxVolume = -1.0;
}

// Both scrolls call this as well as Load, but they don't compute the box size anew.
BOOL COXChartData::TakeSettings(CKChartModeData* settings, CStockKey* key) {
  if (!settings || !key) return FALSE;
  m_freq = settings->GetFreq();
  m_decimals = key->GetDecimalPt();
  return TRUE;
}

// The caller frees *out with delete[], also when the count is 0 or less. For ticks the library's
// array is turned into records whose four prices are all the deal's price, so that both kinds of
// page merge alike.
int COXChartData::FetchPage(CStockKey* key, long date, long time, BOOL backward, GoxHistData** out) const {
  *out = nullptr;
  if (FamilyOf(m_freq) != OXFamily::Tick) return key->GetNewHistData(m_freq, date, time, kPage, 0, out, backward, true);
  // Deals of earlier days: today's come in as live records.
  GoxHistTick* ticks = nullptr;
  const int n = key->GetPastTickData(date, time, kPage, &ticks, backward, TRUE);
  if (!ticks || n <= 0) {
    delete[] ticks;
    return 0;
  }
  GoxHistData* recs = new GoxHistData[static_cast<size_t>(n)];
  for (int i = 0; i < n; ++i) {
    GoxHistData r = {};
    r.nDate = ticks[i].nDate;
    r.nDate2 = ticks[i].nDate2;
    r.nTime = ticks[i].nTime;
    r.nOpen = r.nHigh = r.nLow = r.nClose = ticks[i].nPrice;
    r.dVolume = ticks[i].dVolume;
    recs[i] = r;
  }
  delete[] ticks;
  *out = recs;
  return n;
}

// Pages backward from the given moment until there are more than skip + need columns, where need
// is the width of the window and skip the number of columns to keep after it. A date of -1 with
// time 0 is how Load begins without a known record.
BOOL COXChartData::LoadOlder(CStockKey* key, long date, long time, int skip, int need) {
  m_atOldest = FALSE;
  const int target = skip + need;
  if (FamilyOf(m_freq) != OXFamily::None) {
    for (;;) {
      GoxHistData* buf = nullptr;
      const int n = FetchPage(key, date, time, TRUE, &buf);
      // No answer ends the paging quietly: a history that is not there yet is asked again with
      // the next scroll.
      if (!buf || n <= 0) {
        delete[] buf;
        break;
      }
      const size_t before = m_history.size();
      MergeRecords(buf, n, TRUE);
      delete[] buf;
      const GoxHistData& oldest = m_history.front();
      // A page that adds nothing, or whose oldest record is still the moment asked for, means
      // there is nothing older. Without this stop, the loop would ask for the same page again.
      if (m_history.size() == before || (oldest.nDate == date && oldest.nTime == time)) {
        m_atOldest = TRUE;
        break;
      }
      // The next page is asked for from the oldest record now held.
      date = oldest.nDate;
      time = oldest.nTime;
      if (!Rebuild()) break;
      if (n < kPage) m_atOldest = TRUE;
      if (n < kPage || GetColumnCount() > target) break;
    }
  }
  // The columns always come from the history alone here; today's records join them again
  // through ApplyLive.
  if (!Rebuild() && FamilyOf(m_freq) == OXFamily::None) return FALSE;
  const int count = GetColumnCount();
  // With 100 columns, skip 20 and need 50, the window starts at 30 and ends 20 columns before the
  // last. With only 60 columns it starts at 0.
  if (count >= target) {
    m_first = count - skip - need;
    m_visible = need;
  } else {
    m_first = 0;
    m_visible = std::min(need, count);
  }
  return TRUE;
}

// The mirror of LoadOlder: pages are appended, and skip counts the columns before the window. A
// missing answer leaves m_atNewest as it was, so a later scroll can ask again.
BOOL COXChartData::LoadNewer(CStockKey* key, long date, long time, int skip, int need) {
  const int target = skip + need;
  if (FamilyOf(m_freq) == OXFamily::None) {
    m_atNewest = TRUE;
  } else {
    for (;;) {
      GoxHistData* buf = nullptr;
      const int n = FetchPage(key, date, time, FALSE, &buf);
      if (!buf || n <= 0) {
        delete[] buf;
        break;
      }
      const size_t before = m_history.size();
      MergeRecords(buf, n, FALSE);
      delete[] buf;
      const GoxHistData& newest = m_history.back();
      if (m_history.size() == before || (newest.nDate == date && newest.nTime == time)) {
        m_atNewest = TRUE;
        break;
      }
      date = newest.nDate;
      time = newest.nTime;
      if (!Rebuild()) break;
      if (n < kPage) m_atNewest = TRUE;
      if (n < kPage || GetColumnCount() > target) break;
    }
  }
  if (!Rebuild() && FamilyOf(m_freq) == OXFamily::None) return FALSE;
  const int count = GetColumnCount();
  if (count < target) {
    // When the columns fall short, the window moves back to the end: 60 columns, skip 30 and need
    // 50 give a start of 10.
    if (need < count) {
      m_first = count - need;
      m_visible = need;
    } else {
      m_first = 0;
      m_visible = count;
    }
  } else {
    m_first = skip;
    m_visible = need;
  }
  return TRUE;
}

// Cuts the columns before the window together with their records, up to the opening record of the
// first visible column. If today's records opened that column, it has no place in the history, and
// the method returns FALSE with nothing changed.
BOOL COXChartData::TrimOlder() {
  if (m_first <= 0 || m_first >= GetColumnCount()) return TRUE;
  const int cut = m_columns[static_cast<size_t>(m_first)].firstRecord;
  if (cut < 0 || cut > GetHistoryCount()) return FALSE;
  m_history.erase(m_history.begin(), m_history.begin() + cut);
  m_columns.erase(m_columns.begin(), m_columns.begin() + m_first);
  // Each column keeps pointing at its own opening record (records without values, which no
  // column counts, stay where they are).
  for (COXColumn& c : m_columns)
    if (c.firstRecord >= 0) c.firstRecord -= cut;
  // Older records exist again beyond those held, so the next scroll back may have to load them.
  m_atOldest = FALSE;
  m_first = 0;
  return TRUE;
}

// Cuts what follows the window, beginning with the opening record of the first column after it.
// With no column there, nothing changes and m_atNewest stays set.
BOOL COXChartData::TrimNewer() {
  const int k = m_first + m_visible;
  if (k < 0 || k >= GetColumnCount()) return TRUE;
  const int cut = m_columns[static_cast<size_t>(k)].firstRecord;
  // A live column after the window leaves every history record in place.
  if (cut >= 0 && cut < GetHistoryCount()) m_history.resize(static_cast<size_t>(cut));
  m_columns.resize(static_cast<size_t>(k));
  m_atNewest = FALSE;
  return TRUE;
}

// Today's columns stay in m_columns until the next Rebuild; just their records are dropped.
void COXChartData::ClearLive() {
  m_live.clear();
  m_lastHistoryColumn = -1;
}

// Counts from the end back to the first column opened by history. A history column that today's
// records merely extended isn't counted.
int COXChartData::LiveColumnCount() const {
  int n = 0;
  for (size_t i = m_columns.size(); i-- > 0 && m_columns[i].firstRecord < 0;) ++n;
  return n;
}

BOOL COXChartData::Load(CKChartModeData* settings, CStockKey* key, int n) {
  Reset();
  if (!TakeSettings(settings, key)) return FALSE;
  if (CKChartMainSetting* main = settings->GetMainSetting(m_freq)) {
    int a = 1, b = 50, c = 3;
    main->GetOXValues(&a, &b, &c);
    SetParams(a, b, c);
  }
  CalcBoxSize(key);
  // Has to be set before ApplyLive, which does nothing without it.
  m_atNewest = TRUE;
  if (FamilyOf(m_freq) == OXFamily::None) return FALSE;
  if (!LoadOlder(key, -1, 0, 0, n)) return FALSE;
  if (!ApplyLive(key, n)) return FALSE;
  // TRUE is returned even when no column has formed yet; m_ready stays FALSE then, and the price
  // range is taken from a single record.
  if (!m_columns.empty()) {
    m_ready = TRUE;
  } else {
    COXColumn c;
    if (GetLatestRecordColumn(&c)) {
      m_highestTop = c.top;
      m_lowestBottom = c.bottom;
    }
  }
  return TRUE;
}

BOOL COXChartData::ScrollBackward(CKChartModeData* settings, CStockKey* key, int n, int need) {
  if (n < 0 || !TakeSettings(settings, key)) return FALSE;
  const int count = GetColumnCount();
  // The right edge moves back by n and the new width is measured from there: a window of 50 from
  // 30, with n 10 and need 60, starts at 80 - 10 - 60 = 10.
  const int nf = m_first - n - need + m_visible;
  if (m_atOldest) {
    m_first = std::max(nf, 0);
    m_visible = std::min(need, count);
    return TRUE;
  }
  // At least one column must remain ahead of the window, as the first column can change once older
  // records join.
  if (need <= count - 1 && nf >= 1) {
    m_first = nf;
    m_visible = need;
    return TRUE;
  }
  m_ready = FALSE;
  // The load builds the columns from history alone, so today's columns after the window are not
  // counted among those the window keeps after it; they join again with ApplyLive.
  const int skip = std::max(0, count - m_first - m_visible + n - LiveColumnCount());
  const long date = m_history.empty() ? -1 : m_history.front().nDate;
  const long time = m_history.empty() ? 0 : m_history.front().nTime;
  if (!LoadOlder(key, date, time, skip, need)) return FALSE;
  if (!m_columns.empty()) {
    // Keeps the number of columns from growing with every scroll. It has to come before the test
    // of m_atNewest, which it may clear.
    if (m_visible >= need && GetColumnCount() > 200) TrimNewer();
    if (m_atNewest) {
      ApplyLive(key, need);
    } else if (m_liveMerged) {
      // The load has already rebuilt the columns without today's, so just the records and the flag
      // remain to be dropped.
      ClearLive();
      m_liveMerged = FALSE;
    }
    m_ready = TRUE;
  }
  return m_ready;
}

BOOL COXChartData::ScrollForward(CKChartModeData* settings, CStockKey* key, int n, int need) {
  if (n < 0 || !TakeSettings(settings, key)) return FALSE;
  const int count = GetColumnCount();
  const int nf = m_first + n + m_visible - need;
  if (m_atNewest) {
    // A window that would run past the last column is laid against the end: with 85 columns, need
    // 40 and a wanted start of 50, it starts at 45.
    m_first = std::max(0, count - nf - need < 0 ? count - need : nf);
    m_visible = std::min(need, count);
    return TRUE;
  }
  // One column must remain after the window; otherwise newer pages are loaded.
  if (need <= count - 1 && count - nf - need >= 1) {
    m_first = nf;
    m_visible = need;
    return TRUE;
  }
  m_ready = FALSE;
  const long date = m_history.empty() ? -1 : m_history.back().nDate;
  const long time = m_history.empty() ? 0 : m_history.back().nTime;
  // The columns are built again from the oldest record held; after a trim of older columns the
  // first of them forms anew and may take more records than it did, shifting every index. The
  // column that is to lead the window is found again by its opening record.
  const int lead = std::min(m_first + n, count - 1);
  const bool anchored = lead >= 0 && m_columns[static_cast<size_t>(lead)].firstRecord >= 0;
  const int leadDate = anchored ? m_columns[static_cast<size_t>(lead)].date : 0;
  const int leadTime = anchored ? m_columns[static_cast<size_t>(lead)].time : 0;
  if (!LoadNewer(key, date, time, m_first + n, need)) return FALSE;
  const int now = GetColumnCount();
  if (anchored && now >= m_first + m_visible && m_visible == need) {
    for (int j = 0; j < now; ++j) {
      const COXColumn& c = m_columns[static_cast<size_t>(j)];
      if (c.date == leadDate && c.time == leadTime) {
        // The window moves by as much as its leading column did: if that was column 60 and is now
        // 58, the start goes back by 2, within the columns there are.
        m_first = std::clamp(m_first + j - lead, 0, now - m_visible);
        break;
      }
    }
  }
  if (!m_columns.empty()) {
    if (m_visible >= need && GetColumnCount() > 200) TrimOlder();
    // Comes after the trim, since today's columns are built onto the history that is left.
    if (m_atNewest) ApplyLive(key, need);
    m_ready = TRUE;
  }
  return m_ready;
}

// The count is -1 while newer history may still follow, because the columns held don't tell it
// then.
BOOL COXChartData::GetNewerCount(int* n) const {
  if (n) *n = m_atNewest ? GetColumnCount() - m_first - m_visible : -1;
  return m_atNewest;
}

// The pointer holds until the columns are next built or cut; an index outside the window gives
// null.
const COXColumn* COXChartData::GetVisibleColumn(int i) const {
  const int k = m_first + i;
  return i >= 0 && i < m_visible && k >= 0 && k < GetColumnCount() ? &m_columns[static_cast<size_t>(k)] : nullptr;
}

// Tells whether the newest history record already covers the live day, so that FetchLive doesn't
// add the same period twice. For monthly codes, 20250303 and 20250310 match, both giving 202503.
BOOL COXChartData::IsLastRecordCurrent(CStockKey* key) const {
  if (m_history.empty() || !key) return FALSE;
  const int day = LiveDate(key);
  if (Missing(day) || day <= 0) return FALSE;
  const int last = m_history.back().nDate;
  switch (m_freq) {
    case 9:
    case 12: return last / 10000 == day / 10000 && WeekOf(last) == WeekOf(day);
    case 10:
    case 13: return last / 100 == day / 100;
    default: return last == day;
  }
}

// Fills m_live with scaled records, or updates the day bar already in the history. Having nothing
// to show yet isn't a failure: the method returns TRUE and leaves *produced FALSE.
BOOL COXChartData::FetchLive(CStockKey* key, BOOL create, BOOL* produced) {
  *produced = FALSE;
  const int day = LiveDate(key);
  switch (FamilyOf(m_freq)) {
    case OXFamily::Tick: {
      const int n = key->GetTickCurrentIndex(TS_TICK);
      if (n <= 0 || Missing(day) || day <= 0) return TRUE;
      m_live.clear();
      for (int i = 0; i < n; ++i) {
        GoxHistData r = {};
        const long s = key->GetTickField(TS_TICK, i, SF_TIME), p = key->GetTickField(TS_TICK, i, SF_PRICE);
        if (Missing(s) || Missing(p)) continue;
        r.nDate = r.nDate2 = day;
        // Turns seconds since midnight into HHMMSS, the form in which the record's time is kept:
        // 32410 becomes 90010.
        r.nTime = static_cast<int>(s / 3600 * 10000 + s / 60 % 60 * 100 + s % 60);
        r.nOpen = r.nHigh = r.nLow = r.nClose = NormalizePrice(static_cast<int>(p), m_decimals);
        m_live.push_back(r);
      }
      *produced = !m_live.empty();
      return TRUE;
    }
    case OXFamily::Minute: {
      // This library's minute history runs on into today once today has dealt; read then, it
      // stands still while the day goes on. Today's minutes built from the deals take its place.
      const bool held = IsLastRecordCurrent(key) != FALSE;
      auto* ta = dynamic_cast<CTAStockKey*>(key);
      if (!ta || Missing(day) || day <= 0) return TRUE;
      ta->UpdateMinTickData(m_freq);
      m_live.clear();
      for (const GoxMinTick& m : ta->GetMinTickData(m_freq)) {
        if (m.nSeconds == 0 || m.nHigh == 0 || m.nLow == 0) continue;
        GoxHistData b = {};
        b.nDate = b.nDate2 = day;
        b.nTime = m.nSeconds / 3600 * 10000 + m.nSeconds / 60 % 60 * 100 + m.nSeconds % 60;
        b.nOpen = m.nOpen;
        b.nHigh = m.nHigh;
        b.nLow = m.nLow;
        b.nClose = m.nClose;
        b.dVolume = m.nVolume;
        if (!IsValidBar(b)) continue;
        NormalizeBar(&b);
        m_live.push_back(b);
      }
      // The history's minutes of today go only once others are there to replace them, so an empty
      // answer takes nothing off the chart.
      if (held && !m_live.empty())
        while (!m_history.empty() && m_history.back().nDate == day) m_history.pop_back();
      *produced = !m_live.empty();
      return TRUE;
    }
    case OXFamily::Day: {
      const long open = key->GetField(SF_OPEN), high = key->GetField(SF_HIGH), low = key->GetField(SF_LOW);
      long last = key->GetField(SF_PRICE);
      // In quote states '4' and '5' the quote's price is not the last deal's: the newest tick is.
      if (const long state = key->GetField(SF_STATE); state == '4' || state == '5') {
        const int ticks = key->GetTickCurrentIndex(TS_TICK);
        last = ticks > 0 ? key->GetTickField(TS_TICK, ticks - 1, SF_PRICE) : kNoValue;
      }
      // A quote without a deal yet holds the no-value marker: nothing joins the columns.
      if (Missing(open) || Missing(high) || Missing(low) || Missing(last) || high <= 0 || low <= 0 || last <= 0)
        return TRUE;
      // The held bar is in the delivered decimals, so the quote's prices go in unscaled. Volume
      // and open stay as they are, and repeating the update with the same quote changes nothing.
      if (IsLastRecordCurrent(key)) {
        GoxHistData& b = m_history.back();
        b.nHigh = std::max(b.nHigh, static_cast<int>(high));
        // A low of 0 means the bar has none, and taking the minimum would keep it at 0.
        b.nLow = b.nLow > 0 ? std::min(b.nLow, static_cast<int>(low)) : static_cast<int>(low);
        b.nClose = static_cast<int>(last);
        *produced = TRUE;
        return TRUE;
      }
      if (Missing(day) || day <= 0) return FALSE;
      // Without create, today's bar is refreshed but not begun.
      if (!create && m_live.empty()) return TRUE;
      GoxHistData b = {};
      b.nDate = b.nDate2 = day;
      b.nOpen = static_cast<int>(open);
      b.nHigh = static_cast<int>(high);
      b.nLow = static_cast<int>(low);
      b.nClose = static_cast<int>(last);
      NormalizeBar(&b);
      m_live.assign(1, b);
      *produced = TRUE;
      return TRUE;
    }
    default: return FALSE;
  }
}

BOOL COXChartData::RebuildLive(int need) {
  // Must be read before Rebuild, which takes today's columns away and so changes the count.
  const bool showedNewest = m_first + m_visible >= GetColumnCount();
  const int oldFirst = m_first;
  // The whole history is held and small (a few pages), so the columns are built again from it;
  // today's records follow with record index -1.
  if (!Rebuild()) return FALSE;
  const OXFamily fam = FamilyOf(m_freq);
  m_lastHistoryColumn = m_columns.empty() ? -1 : GetColumnCount() - 1;
  if (!m_live.empty()) {
    Pass p;
    p.any = !m_columns.empty();
    if (p.any) {
      const COXColumn& last = m_columns.back();
      // Today's records go on from the last history column, so they can extend or reverse it, and
      // the numbering of columns within a date continues. The other state fields matter only while
      // no column exists.
      p.dir = last.kind;
      p.st.seqDate = last.date;
      p.st.sequence = last.sequence;
    } else {
      m_highestTop = m_lowestBottom = 0;
      m_atOldest = TRUE;
    }
    for (const GoxHistData& r : m_live) {
      if (fam == OXFamily::Tick) {
        if (r.nTime == 0 || r.nClose == 0) continue;
        p.st.floor = Floor(r.nClose);
        p.st.ceil = Ceil(r.nClose);
        // The index -1 marks columns opened by today's records, which have no place in m_history;
        // LiveColumnCount and the trims rely on it.
        AddTick(r, &p.st, &p.dir, p.dir == -1 && !p.any, -1);
      } else {
        if (r.nHigh == 0 || r.nLow == 0) continue;
        p.st.floor = Floor(r.nHigh);
        p.st.ceil = Ceil(r.nLow);
        AddBar(r, &p.st, &p.dir, p.dir == -1 && !p.any, -1);
      }
      p.any = true;
    }
  }
  const int count = GetColumnCount();
  // A window at the newest column follows it: when 100 columns become 101 and need is 50, it
  // starts at 51. A window scrolled back stays where it was, as long as it still fits.
  if (showedNewest || oldFirst + std::min(need, count) > count) {
    m_first = std::max(0, count - need);
    m_visible = std::min(need, count);
  } else {
    m_first = oldFirst;
    m_visible = std::min(need, count - oldFirst);
  }
  return TRUE;
}

BOOL COXChartData::ApplyLive(CStockKey* key, int need) {
  // While newer history is missing, today's records would join the columns across a gap, so they
  // are left out.
  if (!m_atNewest) return TRUE;
  if (!key) return FALSE;
  // Starts today's records from nothing, whereas UpdateLive keeps those it has, by which FetchLive
  // knows that a day bar was begun.
  ClearLive();
  m_liveMerged = FALSE;
  if (FamilyOf(m_freq) == OXFamily::None) return FALSE;
  BOOL produced = FALSE;
  if (!FetchLive(key, TRUE, &produced)) return FALSE;
  const BOOL ok = produced ? RebuildLive(need) : TRUE;
  m_liveMerged = ok && produced;
  if (!m_columns.empty()) m_ready = TRUE;
  return ok;
}

BOOL COXChartData::UpdateLive(CStockKey* key, int need) {
  if (!m_atNewest) return TRUE;
  if (!key) return FALSE;
  BOOL produced = FALSE;
  // Ticks and minutes are read anew with every update, so their newest columns follow the deals
  // as the day bar does.
  if (!FetchLive(key, FamilyOf(m_freq) != OXFamily::Day, &produced)) return FALSE;
  const BOOL ok = produced ? RebuildLive(need) : TRUE;
  m_ready = !m_columns.empty();
  return ok;
}

BOOL COXChartData::GetLatestRecordColumn(COXColumn* out) const {
  *out = COXColumn();
  const GoxHistData* src = nullptr;
  bool live = false;
  if (!m_history.empty()) {
    src = &m_history.front();
  } else if (!m_live.empty()) {
    src = &m_live.front();
    live = true;
  }
  if (!src) return FALSE;
  GoxHistData b = *src;
  // Records in m_live are scaled already; scaling them again would multiply their prices a second
  // time.
  if (!live) NormalizeBar(&b);
  out->date = b.nDate;
  out->time = b.nTime;
  out->open = b.nOpen;
  out->high = b.nHigh;
  out->low = b.nLow;
  out->close = b.nClose;
  if (FamilyOf(m_freq) == OXFamily::Tick) {
    out->top = out->bottom = Floor(b.nClose);
  } else if (FamilyOf(m_freq) != OXFamily::None) {
    out->top = Floor(b.nHigh);
    out->bottom = Floor(b.nLow);
  }
  return TRUE;
}
