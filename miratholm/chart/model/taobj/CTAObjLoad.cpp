// Loading a symbol's history for the chart frequency and preparing the visible window.
#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxStock/StockFieldID.h"
#include "clientlibs/goxUtil/CFrequencyUtility.h"
#include "miratholm/chart/model/taobj/CTAObj.h"

namespace {

bool DayBased(int f) { return f >= 8 && f <= 13; }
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

}  // namespace

int CTAObj::FetchHistory(CStockKey* key, int freq, int count, GoxHistData** out) {
  *out = nullptr;
  // The quote library hands no tick history; a tick chart shows today's ticks.
  if (!key || count <= 0 || CFrequencyUtility::IsTick(freq)) return 0;
  int today = TodayOf(key);
  // The library folds today into the newest week or month bar (which then carries today's
  // date); that bar is kept as the period's history, see HistLastDateOf.
  if (today > 0 && !WeekOrMonth(freq)) return key->GetNewHistData(freq, today, 0, count, 0, out, true, false);
  return key->GetNewHistData(freq, -1, 0, count, 0, out, true, true);
}

int CTAObj::HistoryCount(CStockKey* key, int freq) {
  GoxHistData* p = nullptr;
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
  delete[] sample;
  m_nHistCount = m_nBarCount = HistoryCount(key, freq);
  int lot = key->GetDBLotSize(freq);
  m_nLotSize = lot == 0 ? 1 : lot;
  InstantDataUpdate(key, m);
  if (m_nInstantCount > 0 && m_pInstantK) {
    m_nHistLastDate = newest;
    int rtDate = m_pInstantK[m_nInstantCount - 1].nDate;
    bool partOfHistory;
    if (DayBased(freq))
      partOfHistory = m_nHistLastDate != 0 && m_nHistCount > 0 && IsSameAdjustPeriod(key, rtDate, m_nHistLastDate, TRUE);
    else
      partOfHistory = !(newest < rtDate);
    m_nBarCount = partOfHistory ? m_nHistCount : m_nHistCount + m_nInstantCount;
  }
  return TRUE;
}

BOOL CTAObj::PrepareViewData(CStockKey* key, int S, int V, int L, int step, BOOL atEnd) {
  if (!key) return FALSE;
  if (S + L == 0) return SetViewRange(0, S, V, L, key);
  int freq = GetFreq(key);
  if (CTASeriesRef s = GetKSeries()) {
    if (step > 0 && atEnd && WeekOrMonth(freq))
      UpdateDataByInstant(key, 0, S, V, L);
    s = GetKSeries();
    if (!s) return FALSE;
    if (s->GetStart() == S && s->GetCount() == L) return SetViewRange(S + L, S, V, L, key);
    // Another window size: the window is read again, ending at the newest bar.
    int at = -1;
    FindSeries(0, nullptr, &at);
    m_vecSeries.erase(m_vecSeries.begin() + at);
  }
  GoxHistData* buffer = nullptr;
  try {
    buffer = new GoxHistData[static_cast<size_t>(S + L)]();
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
  if (V + L > 0) {
    GoxHistData* got = nullptr;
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
  int first = L, last = L + V < 2 ? 0 : L + V - 1;
  auto* rec = static_cast<const GoxHistData*>(s->GetData());
  if (first < total) {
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
  int n = V + L;
  int freq = GetFreq(key);
  if (DayBased(freq)) {
    int today = TodayOf(key);
    if (!key->IsQuoteValid() || today == 0 || n == 0) return FALSE;
    // Rows past the records read hold no data: the newest row that does is the one merged.
    int last = n - 1;
    while (last > 0 && buf[last].nDate <= 0) last--;
    bool same = false;
    if (HistDateSet(m_nHistLastDate) && m_nHistCount > 0) {
      if (m_nHistLastDate >= today) {
        m_nInstantPos = m_nInstantFirst = m_nInstantLast = -1;
        return TRUE;
      }
      same = IsSameAdjustPeriod(key, today, buf[last].nDate, TRUE);
    }
    GoxHistData& r = buf[last];
    if (!same) {
      if (r.nDate > 0) {
        if (last == n - 1) {
          ShiftRecordsLeft(buf, n, 1, kRec);
        } else {
          last++;
        }
      }
      buf[last] = m_pInstantK[0];
    } else if (r.nDate > 0) {
      const GoxHistData& t = m_pInstantK[0];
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
    if (held > 0 && buf[held - 1].nDate >= m_pInstantK[c - 1].nDate) {
      m_nInstantPos = m_nInstantFirst = m_nInstantLast = -1;
      return TRUE;
    }
    // Today's records follow the history without a gap; the oldest rows give way when both
    // do not fit.
    if (c >= n) {
      std::memset(buf, 0, static_cast<size_t>(S + L) * sizeof(GoxHistData));
      CopyInstantRange(buf, c - n, c - 1);
      m_nInstantPos = 0;
      m_nInstantFirst = c - n;
    } else {
      int start = held;
      if (held + c > n) {
        ShiftRecordsLeft(buf, held, held + c - n, kRec);
        start = n - c;
      }
      CopyInstantRange(buf + start, 0, c - 1);
      m_nInstantFirst = 0;
      m_nInstantPos = start;
      int end = start + c;
      if (end < S + L) std::memset(buf + end, 0, static_cast<size_t>(S + L - end) * sizeof(GoxHistData));
    }
    m_nInstantLast = c - 1;
    return TRUE;
  }
  return TRUE;
}
