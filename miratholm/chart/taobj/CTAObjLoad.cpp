// Loading a symbol's history for the chart frequency and preparing the visible window.
#include <algorithm>
#include <climits>
#include <cstring>
#include <new>
#include <vector>

#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxStock/StockFieldID.h"
#include "clientlibs/goxUtil/CFrequencyUtility.h"
#include "miratholm/chart/taobj/CTAObj.h"

namespace {

bool DayBased(int f) { return f >= 8 && f <= 13; }
// Both 0 and the epoch date count as no history date.
bool HistDateSet(int d) { return d != 0 && d != 19700101; }
bool WeekOrMonth(int f) { return CFrequencyUtility::IsWAdjustW(f) || CFrequencyUtility::IsMAdjustM(f); }

// The newest history date. A week or month bar that already holds today counts as history of
// the days before today (a date just below today's, used only in comparisons), so that today's
// realtime record still merges into it.
int HistLastDateOf(int freq, int newestDate, int today) {
  if (WeekOrMonth(freq) && today > 0 && newestDate >= today) return today - 1;
  return newestDate;
}
const int kRec = static_cast<int>(sizeof(GoxHistData));

// An answer with bars out of order or a moment twice is drawn in time order, each moment once
// (the later copy kept); the new count.
int OrderRecords(GoxHistData* p, int n) {
  if (!p || n <= 1) return n;
  // The comparison is strict, so two records of the same moment also fail the check below and send
  // the array through the sort. An array already in order costs a single pass.
  auto less = [](const GoxHistData& a, const GoxHistData& b) {
    return a.nDate != b.nDate ? a.nDate < b.nDate : a.nTime < b.nTime;
  };
  bool ordered = true;
  for (int i = 1; i < n && ordered; i++) ordered = less(p[i - 1], p[i]);
  if (ordered) return n;
  // The sort must be stable: copies of one moment keep their arrival order, and that is what lets
  // the loop below keep the later one. Times 901, 903, 902, 902 become 901, 902, 903, and the
  // count returned is 3.
  std::stable_sort(p, p + n, less);
  int k = 0;
  for (int i = 0; i < n; i++) {
    if (k > 0 && p[k - 1].nDate == p[i].nDate && p[k - 1].nTime == p[i].nTime)
      p[k - 1] = p[i];
    else
      p[k++] = p[i];
  }
  return k;
}

// Asks fetch(n) for count records and orders them; when repeated moments made the answer
// shorter than asked while the library had more, asks again for as many more, so that count
// distinct records come back. Over count, the newest (backward) or the oldest are kept.
template <typename Fetch>
int FetchOrdered(GoxHistData** out, int count, bool backward, Fetch fetch) {
  // For example, 100 records are asked for and 4 are repeats, leaving 96; the next round asks for
  // 104 and may yield 100. *out must be null or a new[] array on entry, since each round deletes
  // it; the last array belongs to the caller.
  int want = count, n = 0;
  for (int round = 0; round < 4; round++) {
    delete[] *out;
    *out = nullptr;
    const int raw = fetch(want, out);
    n = OrderRecords(*out, raw);
    // Fewer raw records than asked means the library has no more, so another round would not help.
    // After four rounds the answer may still be short.
    if (n >= count || raw < want || want == INT_MAX) break;
    want = want > INT_MAX - (raw - n) ? INT_MAX : want + (raw - n);
  }
  if (n > count && *out) {
    // With 104 records for a count of 100, the newest 100 start at index 4 and move to the front.
    // The two ranges overlap, hence memmove.
    if (backward) std::memmove(*out, *out + (n - count), static_cast<size_t>(count) * sizeof(GoxHistData));
    n = count;
  }
  return n;
}

}  // namespace

int CTAObj::FetchHistory(CStockKey* key, int freq, int count, GoxHistData** out) {
  *out = nullptr;
  // The quote library hands no tick history; a tick chart shows today's ticks.
  if (!key || count <= 0 || CFrequencyUtility::IsTick(freq)) return 0;
  int today = TodayOf(key);
  // The library folds today into the newest week or month bar (which then carries today's
  // date); that bar is kept as the period's history, see HistLastDateOf.
  const bool beforeToday = today > 0 && !WeekOrMonth(freq);
  // Asking backward makes FetchOrdered keep the newest records when there are too many. The caller
  // deletes the array in *out.
  return FetchOrdered(out, count, true, [&](int want, GoxHistData** p) {
    return beforeToday ? key->GetNewHistData(freq, today, 0, want, 0, p, true, false)
                       : key->GetNewHistData(freq, -1, 0, want, 0, p, true, true);
  });
}

int CTAObj::HistoryCount(CStockKey* key, int freq) {
  GoxHistData* p = nullptr;
  // Counts by fetching the entire history, so the result leaves out repeated moments just as the
  // loaded bars do. This is costly and belongs to loading, not to ticks.
  int n = FetchHistory(key, freq, INT_MAX, &p);
  delete[] p;
  return n;
}

BOOL CTAObj::LoadHistData(CColorScheme* scheme, CStockKey* key, int count, BOOL drop, int m) {
  if (!key) return FALSE;
  m_nHistCount = 0;
  m_nHistLastDate = 0;
  ResetData(key, drop);
  if (count == 0) return FALSE;
  m_pColorScheme = scheme;
  int freq = GetFreq(key);
  GoxHistData* sample = nullptr;
  int got = FetchHistory(key, freq, count, &sample);
  int newest = got > 0 ? HistLastDateOf(freq, sample[got - 1].nDate, TodayOf(key)) : 0;
  // The real date of the newest bar is kept next to the lowered one, because IsViewAtEnd compares
  // it with the dates in the rows.
  m_nNewestHistDate = got > 0 ? sample[got - 1].nDate : 0;
  m_nNewestHistTime = got > 0 ? sample[got - 1].nTime : 0;
  delete[] sample;
  m_nHistCount = m_nBarCount = HistoryCount(key, freq);
  // The lot size must be set before InstantDataUpdate, which divides today's volumes by it. A lot
  // size of 0 becomes 1.
  int lot = key->GetDBLotSize(freq);
  m_nLotSize = lot == 0 ? 1 : lot;
  InstantDataUpdate(key, m);
  if (m_nInstantCount > 0 && m_pInstantK) {
    // Set only after the realtime records are built: BuildTickBars skips its work when today is
    // not later than this date, and until here it was cleared to 0.
    m_nHistLastDate = newest;
    int rtDate = m_pInstantK[m_nInstantCount - 1].nDate;
    bool partOfHistory;
    if (DayBased(freq))
      partOfHistory = m_nHistLastDate != 0 && m_nHistCount > 0 && IsSameAdjustPeriod(key, rtDate, m_nHistLastDate, TRUE);
    else
      partOfHistory = !(newest < rtDate);
    // With 200 history days and a record for a new day the count is 201; on a week chart whose
    // newest bar covers today it stays 200.
    m_nBarCount = partOfHistory ? m_nHistCount : m_nHistCount + m_nInstantCount;
  }
  return TRUE;
}

// Has two paths. With a price series it scrolls by step, negative towards older bars, and
// refetches if the size changed. Without one it reads history into a zeroed buffer, merges today's
// records and creates the series. Both end in SetViewRange.
BOOL CTAObj::PrepareViewData(CStockKey* key, int S, int V, int L, int step, BOOL atEnd) {
  if (!key) return FALSE;
  if (S + L == 0) return SetViewRange(0, S, V, L, key);
  int freq = GetFreq(key);
  if (CTASeriesRef s = GetKSeries()) {
    if (step < 0 && !ScrollBack(key, S, V, L, -step)) return FALSE;
    if (step > 0) {
      if (!ScrollForward(key, S, V, L, step)) return FALSE;
      if (atEnd && WeekOrMonth(freq)) UpdateDataByInstant(key, 0, S, V, L);
    }
    // Scrolling rebuilds the price series, so the reference taken before it may no longer be the
    // current one.
    s = GetKSeries();
    if (!s) return FALSE;
    if ((s->GetStart() != S || s->GetCount() != L) && !RefetchForSize(key, S, V, L)) return FALSE;
    return SetViewRange(S + L, S, V, L, key);
  }
  GoxHistData* buffer = nullptr;
  try {
    // The parentheses zero the records. Rows that history does not reach keep date 0, which the
    // merging and searching code reads as empty.
    buffer = new GoxHistData[static_cast<size_t>(S + L)]();
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
  if (V + L > 0) {
    GoxHistData* got = nullptr;
    // The request is capped at the buffer's size, so the copy below cannot run past it when V is
    // larger than S.
    int n = FetchHistory(key, freq, std::min(V + L, S + L), &got);
    if (n > 0) {
      std::memcpy(buffer, got, static_cast<size_t>(n) * sizeof(GoxHistData));
      int today = TodayOf(key);
      m_nHistLastDate = HistLastDateOf(freq, got[n - 1].nDate, today);
      if (DayBased(freq)) m_dHistLastVolume = got[n - 1].dVolume;
      // Today's volume comes back with the realtime record: the bar keeps the earlier days'.
      long total = key->GetField(SF_TOTALVOL);
      if (WeekOrMonth(freq) && today > 0 && got[n - 1].nDate >= today && total != static_cast<long>(0x80000000)) {
        m_dHistLastVolume = std::max(0.0, got[n - 1].dVolume - static_cast<double>(total));
        buffer[n - 1].dVolume = m_dHistLastVolume;
      }
    }
    delete[] got;
  }
  // Today's records go into the buffer before the series is made from it. The buffer is deleted
  // whether or not this succeeds.
  BOOL ok = MergeInstantIntoView(key, nullptr, buffer, S, V, L) &&
            AddSeries(key, 0, nullptr, buffer, S + L, 0, S, V, L);
  delete[] buffer;
  if (!ok) return FALSE;
  return SetViewRange(S + L, S, V, L, key);
}

BOOL CTAObj::ResizeViewData(CStockKey* key, int S, int V, int L) { return PrepareViewData(key, S, V, L, 0, FALSE); }

BOOL CTAObj::SetViewRange(int total, int S, int V, int L, CStockKey* key) {
  CTASeriesRef s = GetKSeries();
  if (!s) return FALSE;
  s->SetRange(S, V, L);
  if (!SetCalcBars(static_cast<const GoxHistData*>(s->GetData()), total, key)) return FALSE;
  // The L rows before the visible part are look-back. With L = 20 and V = 100 the visible rows are
  // 20 to 119.
  int first = L, last = L + V < 2 ? 0 : L + V - 1;
  auto* rec = static_cast<const GoxHistData*>(s->GetData());
  if (first < total) {
    // The display date is preferred and the trading date is the fallback. When the row lies
    // outside the data, the earlier view dates stay.
    m_nViewFirstDate = rec[first].nDate2 > 0 ? rec[first].nDate2 : rec[first].nDate;
    m_nViewFirstTime = rec[first].nTime;
  }
  if (last < total) {
    m_nViewLastDate = rec[last].nDate2 > 0 ? rec[last].nDate2 : rec[last].nDate;
    m_nViewLastTime = rec[last].nTime;
  }
  return TRUE;
}

BOOL CTAObj::MergeInstantIntoView(CStockKey* key, CTAInstantSeries*, GoxHistData* buf, int S, int V, int L) {
  if (m_nInstantCount <= 0 || !m_pInstantK) {
    m_nInstantPos = -1;
    return TRUE;
  }
  int n = std::min(V + L, S + L);  // a window wanting more rows than it has slots holds only those
  int freq = GetFreq(key);
  if (DayBased(freq)) {
    int today = TodayOf(key);
    if (!key->IsQuoteValid() || today == 0 || n == 0) return FALSE;
    // Rows past the records read hold no data: the newest row that does is the one merged.
    int last = n - 1;
    while (last > 0 && buf[last].nDate <= 0) last--;
    bool same = false;
    if (HistDateSet(m_nHistLastDate) && m_nHistCount > 0) {
      // History already holds today, so nothing is placed; -1 tells the later updates that no row
      // belongs to a realtime record.
      if (m_nHistLastDate >= today) {
        m_nInstantPos = m_nInstantFirst = m_nInstantLast = -1;
        return TRUE;
      }
      same = IsSameAdjustPeriod(key, today, buf[last].nDate, TRUE);
    }
    GoxHistData& r = buf[last];
    if (!same) {
      if (r.nDate > 0) {
        // A full window drops its oldest row to make room; otherwise today's record goes into the
        // next free row. An empty window skips both and uses the row it stands on.
        if (last == n - 1) {
          ShiftRecordsLeft(buf, n, 1, kRec);
        } else {
          last++;
        }
      }
      buf[last] = m_pInstantK[0];
    } else if (r.nDate > 0) {
      const GoxHistData& t = m_pInstantK[0];
      // Today widens the period's bar: history at 102 and 98 with today at 105 and 100 gives 105
      // and 98. The open and the date stay those of the history bar.
      r.nHigh = std::max(r.nHigh, t.nHigh);
      r.nLow = std::min(r.nLow, t.nLow);
      r.nClose = t.nClose;
      r.dVolume = m_dHistLastVolume + t.dVolume;
    } else {
      r = m_pInstantK[0];
    }
    m_nInstantFirst = m_nInstantLast = 0;
    m_nInstantPos = last;
    return TRUE;
  }
  if (CFrequencyUtility::IsTick(freq) || CFrequencyUtility::IsMin(freq)) {
    if (n == 0) return FALSE;
    int c = m_nInstantCount;
    int held = std::min(m_nHistCount, n);  // rows of the buffer that history filled
    while (held > 0 && buf[held - 1].nDate <= 0) held--;
    // History already reaches the newest realtime record's date, so placing the records would show
    // that day twice.
    if (held > 0 && buf[held - 1].nDate >= m_pInstantK[c - 1].nDate) {
      m_nInstantPos = m_nInstantFirst = m_nInstantLast = -1;
      return TRUE;
    }
    // Today's records follow the history without a gap; the oldest rows give way when both
    // do not fit.
    if (c >= n) {
      // Today's records alone fill the window: 270 records for 120 rows copy 150 to 269 into row 0
      // onwards.
      std::memset(buf, 0, static_cast<size_t>(S + L) * sizeof(GoxHistData));
      CopyInstantRange(buf, c - n, c - 1);
      m_nInstantPos = 0;
      m_nInstantFirst = c - n;
    } else {
      int start = held;
      if (held + c > n) {
        // Only the overflow is dropped: 100 history rows and 35 records in 120 rows shift by 15,
        // and today's records start at row 85.
        ShiftRecordsLeft(buf, held, held + c - n, kRec);
        start = n - c;
      }
      CopyInstantRange(buf + start, 0, c - 1);
      m_nInstantFirst = 0;
      m_nInstantPos = start;
      int end = start + c;
      // Rows behind the newest record must read as empty, otherwise leftovers of the shift would
      // pass for bars.
      if (end < S + L) std::memset(buf + end, 0, static_cast<size_t>(S + L - end) * sizeof(GoxHistData));
    }
    m_nInstantLast = c - 1;
    return TRUE;
  }
  return TRUE;
}

// ---- History windows ---------------------------------------------------------------------------

BOOL CTAObj::GetRecordKey(const CStockKey* key, const GoxHistData* rec, int i, int* date, int* time,
                          int* serial) const {
  // Builds the key that the fetching code searches by. Intraday records use the display date when
  // they have one and carry their serial; others use the plain date and serial 0. On FALSE the
  // outputs are not written.
  if (!rec || i < 0) return FALSE;
  int f = GetFreq(key);
  bool intraday = CFrequencyUtility::IsTick(f) || CFrequencyUtility::IsMin(f);
  *date = intraday && rec[i].nDate2 > 0 ? rec[i].nDate2 : rec[i].nDate;
  *time = rec[i].nTime;
  *serial = intraday ? rec[i].nTickValue : 0;
  return TRUE;
}

int CTAObj::FindInstantRecord(int date, int time, int serial, int* how) const {
  int c = m_nInstantCount;
  // *how is 1 for an exact match and 2 for a position found by order alone. It is not written when
  // the result is -1, so callers set it to 0 first.
  if (date == -1) {
    *how = 2;
    return c - 1;
  }
  // Either of a record's two dates may match, because keys can carry the display date or the
  // trading date. A serial of -1 matches any.
  for (int i = 0; i < c; i++) {
    const GoxHistData& r = m_pInstantK[i];
    if ((r.nDate2 == date || r.nDate == date) && r.nTime == time && (serial == -1 || r.nTickValue == serial)) {
      *how = 1;
      return i;
    }
  }
  // Searching from the newest end finds the last record before the key, and the answer is the one
  // after it: with times 90100, 90200 and 90400, key 90300 gives index 2. The index is capped at
  // the last record.
  for (int i = c - 1; i >= 0; i--) {
    const GoxHistData& r = m_pInstantK[i];
    bool before = ((r.nDate2 == date || r.nDate == date) && r.nTime < time) || (r.nDate2 > 0 && r.nDate2 < date) ||
                  (r.nDate > 0 && r.nDate < date);
    if (before) {
      *how = 2;
      return std::min(i + 1, c - 1);
    }
  }
  return -1;
}

GoxHistData* CTAObj::CopyInstantRecords(int date, int time, int serial, int count, BOOL backward, BOOL inclusive,
                                        int* got) const {
  *got = 0;
  if (!m_pInstantK || m_nInstantCount <= 0 || count <= 0) return nullptr;
  int how = 0;
  int pos = FindInstantRecord(date, time, serial, &how);
  // A position found by order alone is refused. A key older than all of today's records comes back
  // as -1 with `how` still 0 and goes on.
  if (how == 2) return nullptr;
  int from = 0, n = 0;
  if (!backward) {
    // The -1 of an older key becomes index 0 here, so reading forward starts with today's first
    // record, whether inclusive or not.
    from = std::max(pos + (inclusive ? 0 : 1), 0);
    n = std::min(m_nInstantCount - from, count);
  } else if (pos - (inclusive ? 0 : 1) >= 0) {
    // `end` is one past the newest record wanted: at position 10 with count 4, inclusive copies 7
    // to 10 and exclusive copies 6 to 9.
    int end = pos + (inclusive ? 1 : 0);
    n = std::min(end, count);
    from = end - n;
  }
  if (n <= 0) return nullptr;
  GoxHistData* out = new (std::nothrow) GoxHistData[static_cast<size_t>(n)];
  if (!out) return nullptr;
  std::memcpy(out, m_pInstantK + from, static_cast<size_t>(n) * sizeof(GoxHistData));
  *got = n;
  return out;
}

// Returns up to count records next to a key, in time order, in an array the caller deletes.
// Intraday frequencies join library history with today's own records; the day-based ones ask the
// library and then merge today in. Null comes back with *got at 0.
GoxHistData* CTAObj::FetchRecords(CStockKey* key, int date, int time, int serial, int count, BOOL backward,
                                  BOOL inclusive, int* got) {
  *got = 0;
  int f = GetFreq(key);
  if (!key || !CFrequencyUtility::IsValid(f) || count <= 0) return nullptr;
  int today = TodayOf(key);
  if (CFrequencyUtility::IsTick(f) || CFrequencyUtility::IsMin(f)) {
    // History ends the day before today; today's records are the model's own.
    auto history = [&](long d, long t, int n, bool back, bool incl, std::vector<GoxHistData>& out) {
      if (CFrequencyUtility::IsTick(f) || n <= 0) return;
      int k = 0;
      GoxHistData* p = key->GetNewKData(f, d, t, serial, n, back, incl, k);
      for (int i = 0; i < k; i++)
        if (today == 0 || p[i].nDate < today) out.push_back(p[i]);
      delete[] p;
    };
    std::vector<GoxHistData> all;
    // Going back, today's records are taken first and history supplies the rest: if 30 of 100 come
    // from today, history is asked for 70. They are then joined with history in front.
    if (backward) {
      int found = 0;
      GoxHistData* rt = CopyInstantRecords(date, time, serial, count, TRUE, inclusive, &found);
      BOOL incl = inclusive;
      if (found > 0) {
        GetRecordKey(key, rt, 0, &date, &time, &serial);
        incl = FALSE;
      }
      // With the key in today's records, history is everything before today.
      if (found > 0 || date >= today) history(today > 0 ? today : date, 0, count - found, true, false, all);
      else history(date, time, count - found, true, incl, all);
      // Keep the newest of the history when more came back than asked for.
      if (static_cast<int>(all.size()) > count - found) all.erase(all.begin(), all.end() - (count - found));
      all.insert(all.end(), rt, rt + found);
      delete[] rt;
    } else {
      if (date < today || today == 0) history(date, time, count, false, inclusive, all);
      int n = static_cast<int>(all.size());
      int found = 0;
      GoxHistData* rt = nullptr;
      if (n > 0) {
        int d, t, sr;
        GetRecordKey(key, all.data(), n - 1, &d, &t, &sr);
        // Going on from the last history record, which lies before today's first, the copy starts
        // at today's beginning and takes only what history left open.
        rt = CopyInstantRecords(d, t, sr, count - n, FALSE, FALSE, &found);
      } else {
        rt = CopyInstantRecords(date, time, serial, count, FALSE, inclusive, &found);
      }
      all.insert(all.end(), rt, rt + found);
      delete[] rt;
    }
    all.resize(static_cast<size_t>(OrderRecords(all.data(), static_cast<int>(all.size()))));
    if (all.empty()) return nullptr;
    GoxHistData* out = new (std::nothrow) GoxHistData[all.size()];
    if (!out) return nullptr;
    std::memcpy(out, all.data(), all.size() * sizeof(GoxHistData));
    *got = static_cast<int>(all.size());
    return out;
  }
  if (!DayBased(f)) return nullptr;
  GoxHistData* p = nullptr;
  // The flags reach the library unchanged, and the direction also tells FetchOrdered which end to
  // keep when it has too many.
  int n = FetchOrdered(&p, count, backward != FALSE, [&](int want, GoxHistData** q) {
    int k = 0;
    *q = key->GetNewKData(f, date, time, serial, want, backward != FALSE, inclusive != FALSE, k);
    return k;
  });
  *got = MergeTodayIntoAdjusted(key, p, n, count);
  return p;
}

// Returns the new record count and may replace the array behind rec, so callers must go on with
// the pointer and count they get back.
int CTAObj::MergeTodayIntoAdjusted(CStockKey* key, GoxHistData*& rec, int n, int capacity) {
  int f = GetFreq(key);
  // The period the quote's values end in; before the day has dealt, its trading date.
  int end = 0;
  if (key) {
    const long e = key->GetEndDate();
    end = e > 0 ? static_cast<int>(e) : TodayOf(key);
  }
  if (!key || !key->IsQuoteValid() || !CFrequencyUtility::IsValid(f) || end == 0 || !rec || n <= 0) return n;
  // The library's history already holds the current period.
  if (key->GetHistAckDate(f) == end || !m_pInstantK || m_nInstantCount <= 0) return n;
  // The newest bar (date -1, one bar).
  int m = 0;
  GoxHistData* newest = key->GetNewKData(f, -1, 0, 0, 1, false, false, m);
  // Today may join only a window that ends at the library's newest bar; otherwise a window
  // scrolled into the past would gain a bar that does not follow it. The bar is copied out before
  // its array is deleted.
  bool go = m > 0 && newest[m - 1].nDate == rec[n - 1].nDate;
  GoxHistData b = go ? newest[m - 1] : GoxHistData{};
  delete[] newest;
  if (!go) return n;
  const GoxHistData& t = m_pInstantK[0];
  GoxHistData& last = rec[n - 1];
  if ((CFrequencyUtility::IsDAdjustD(f) && end == b.nDate) ||
      ((CFrequencyUtility::IsWAdjustW(f) || CFrequencyUtility::IsMAdjustM(f)) && IsSameAdjustPeriod(key, end, b.nDate, FALSE))) {
    // A day bar of the same date is taken from the library as it is. A week or month bar is
    // combined with today's record, using the stored volume of the earlier days.
    if (CFrequencyUtility::IsDAdjustD(f)) {
      last.nOpen = b.nOpen;
      last.nHigh = b.nHigh;
      last.nLow = b.nLow;
      last.nClose = b.nClose;
      last.dVolume = b.dVolume;
    } else {
      last.nOpen = b.nOpen;
      last.nHigh = std::max(b.nHigh, t.nHigh);
      last.nLow = std::min(b.nLow, t.nLow);
      last.nClose = t.nClose;
      last.dVolume = m_dHistLastVolume + t.dVolume;
    }
    return n;
  }
  // A new period adds a bar while there is room: 99 records with a capacity of 100 become 100. At
  // 100 the oldest is dropped instead and the count stays. If memory runs out the records are left
  // unchanged.
  if (n < capacity) {
    GoxHistData* grown = new (std::nothrow) GoxHistData[static_cast<size_t>(n) + 1];
    if (!grown) return n;
    std::memcpy(grown, rec, static_cast<size_t>(n) * sizeof(GoxHistData));
    grown[n] = t;
    delete[] rec;
    rec = grown;
    return n + 1;
  }
  if (n == capacity) {
    ShiftRecordsLeft(rec, n, 1, kRec);
    rec[n - 1] = t;
  }
  return n;
}

// Takes over rec and deletes it on each path, so callers must not touch it afterwards.
BOOL CTAObj::RebuildPriceSeries(CStockKey* key, int slots, int wanted, int lookBack, GoxHistData* rec, int got) {
  if (!key) {
    delete[] rec;
    return FALSE;
  }
  int total = slots + lookBack;
  got = std::min(got, total);
  std::vector<GoxHistData> buf(static_cast<size_t>(std::max(total, 0)));
  if (!buf.empty()) std::memset(buf.data(), 0, buf.size() * sizeof(GoxHistData));
  if (got > 0) std::memcpy(buf.data(), rec, static_cast<size_t>(got) * sizeof(GoxHistData));
  delete[] rec;
  // The visible part is served first and look-back gets the rest: wanting 100, 120 records give
  // 100 visible and 20 before, while 90 give 90 and none.
  int visible = std::min(wanted, got), before = std::max(got - visible, 0);
  // Start and look-back add up to `total` even when fewer records came, so the row count stays
  // fixed by the window's size.
  if (!AddSeries(key, 0, nullptr, buf.data(), total, 0, total - before, visible, before)) return FALSE;
  if (got > 0) {
    int d, t, sr;
    GetRecordKey(key, buf.data(), before, &d, &t, &sr);
    m_nViewFirstDate = d;
    m_nViewFirstTime = t;
    GetRecordKey(key, buf.data(), got - 1, &d, &t, &sr);
    m_nViewLastDate = d;
    m_nViewLastTime = t;
  }
  LocateInstantInView(key);
  return TRUE;
}

// Finds again which rows hold today's records after a rebuild, since the old positions are
// meaningless then. All three fields stay -1 when the window has no row of today or its first such
// row matches no record.
void CTAObj::LocateInstantInView(const CStockKey* key) {
  m_nInstantPos = m_nInstantFirst = m_nInstantLast = -1;
  CTASeriesRef s = GetKSeries();
  int today = TodayOf(key);
  if (!s || !m_pInstantK || m_nInstantCount <= 0 || today == 0) return;
  auto* rec = static_cast<const GoxHistData*>(s->GetData());
  int rows = std::min(s->GetCountWithOffset(), s->GetCountWithStart());
  int f = GetFreq(key);
  for (int i = 0; i < rows; i++) {
    if (rec[i].nDate < today) continue;
    int how = 0, d, t, sr;
    GetRecordKey(key, rec, i, &d, &t, &sr);
    // Ticks are matched by serial too, because several can share a second; minute bars are unique
    // by time and pass -1.
    int at = DayBased(f) ? 0 : FindInstantRecord(d, t, CFrequencyUtility::IsTick(f) ? sr : -1, &how);
    if (at < 0 || (!DayBased(f) && how != 1)) return;
    int last = i;
    while (last + 1 < rows && rec[last + 1].nDate >= today) last++;
    m_nInstantPos = i;
    m_nInstantFirst = at;
    // Rows and records run in step from the first match: rows 85 to 119 matched at record 0 give
    // records 0 to 34, capped at the newest record.
    m_nInstantLast = std::min(at + (last - i), m_nInstantCount - 1);
    return;
  }
}

// Decides whether realtime updates may touch the window. An empty window counts as being at the
// end, so that it can receive bars.
BOOL CTAObj::IsViewAtEnd(const CStockKey* key) const {
  CTASeriesRef s = GetKSeries();
  if (!s || !s->GetData()) return FALSE;
  auto* rec = static_cast<const GoxHistData*>(s->GetData());
  int i = std::min(s->GetCountWithOffset(), s->GetCountWithStart()) - 1;
  while (i >= 0 && rec[i].nDate <= 0) i--;
  if (i < 0) return TRUE;
  int today = TodayOf(key);
  if (today > 0 && rec[i].nDate >= today) return TRUE;
  // Without a row of today, the window is at the end if its last row is no older than the newest
  // history bar, compared by date and then time.
  return rec[i].nDate > m_nNewestHistDate || (rec[i].nDate == m_nNewestHistDate && rec[i].nTime >= m_nNewestHistTime);
}

BOOL CTAObj::ScrollBack(CStockKey* key, int slots, int wanted, int lookBack, int n) {
  while (n > 0) {
    CTASeriesRef s = GetKSeries();
    if (!s) return FALSE;
    // A move is split so that each step stays below the series' start, leaving an overlap with the
    // old window: with a start of 60, moving 100 takes 59 and then 41, as long as the start does
    // not change.
    int step = std::min(n, s->GetStart() - 1);
    if (step <= 0) return TRUE;
    auto* rec = static_cast<const GoxHistData*>(s->GetData());
    if (!rec || s->GetCountWithOffset() <= 0) return FALSE;
    int d, t, sr;
    GetRecordKey(key, rec, 0, &d, &t, &sr);
    int got = 0;
    GoxHistData* older = FetchRecords(key, d, t, sr, step, TRUE, FALSE, &got);
    // The older records serve only to find the new left edge. When there are none, the key stays
    // on the present first row and the same window is read again.
    if (got > 0) GetRecordKey(key, older, 0, &d, &t, &sr);
    delete[] older;
    // Read forward from the new left edge, including it, so the window is filled towards the newer
    // side.
    GoxHistData* window = FetchRecords(key, d, t, sr, wanted + lookBack, FALSE, TRUE, &got);
    if (!window || !RebuildPriceSeries(key, slots, wanted, lookBack, window, got)) return FALSE;
    n -= step;
  }
  return TRUE;
}

BOOL CTAObj::ScrollForward(CStockKey* key, int slots, int wanted, int lookBack, int n) {
  while (n > 0) {
    CTASeriesRef s = GetKSeries();
    if (!s) return FALSE;
    int step = std::min(n, s->GetStart() - 1);
    if (step <= 0) return TRUE;
    auto* rec = static_cast<const GoxHistData*>(s->GetData());
    int last = std::min(s->GetCountWithOffset(), s->GetCountWithStart()) - 1;
    while (last >= 0 && rec && rec[last].nDate <= 0) last--;
    if (!rec || last < 0) return FALSE;
    int d, t, sr;
    GetRecordKey(key, rec, last, &d, &t, &sr);
    int got = 0;
    // The reach is the step plus the gap between start and offset: step 5, start 130 and offset
    // 100 ask for 35 records. The newest one returned becomes the right edge.
    GoxHistData* newer = FetchRecords(key, d, t, sr, step + s->GetStart() - s->GetOffset(), FALSE, FALSE, &got);
    if (got > 0) GetRecordKey(key, newer, got - 1, &d, &t, &sr);
    delete[] newer;
    // The mirror of ScrollBack: the window is read backward from the new right edge, so it ends
    // there.
    GoxHistData* window = FetchRecords(key, d, t, sr, wanted + lookBack, TRUE, TRUE, &got);
    if (!window || !RebuildPriceSeries(key, slots, wanted, lookBack, window, got)) return FALSE;
    n -= step;
  }
  return TRUE;
}

BOOL CTAObj::RefetchForSize(CStockKey* key, int slots, int wanted, int lookBack) {
  CTASeriesRef s = GetKSeries();
  if (!key || !s) return FALSE;
  // The row count already fits the request, so the records are kept and the caller only sets the
  // range.
  if (s->GetCountWithStart() == slots + lookBack) return TRUE;
  auto* rec = static_cast<const GoxHistData*>(s->GetData());
  int last = std::min(s->GetCountWithOffset(), s->GetCountWithStart()) - 1;
  while (last >= 0 && rec && rec[last].nDate <= 0) last--;
  if (!rec || last < 0) return FALSE;
  int d, t, sr;
  GetRecordKey(key, rec, last, &d, &t, &sr);
  int got = 0;
  // A resize holds the right edge: the newest row with data stays the last one, and the window
  // grows or shrinks on its older side.
  GoxHistData* window = FetchRecords(key, d, t, sr, wanted + lookBack, TRUE, TRUE, &got);
  // Too few records means the history begins inside the window. It is then read forward from the
  // oldest one, so that newer bars fill the rest: 80 of 120 found leaves up to 40 rows for them.
  if (got > 0 && got < wanted + lookBack) {
    GetRecordKey(key, window, 0, &d, &t, &sr);
    delete[] window;
    window = FetchRecords(key, d, t, sr, wanted + lookBack, FALSE, TRUE, &got);
  }
  if (!window) return FALSE;
  return RebuildPriceSeries(key, slots, wanted, lookBack, window, got);
}
