// Today's realtime records and carrying them into the view on every tick.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxStock/CTAStockKey.h"
#include "clientlibs/goxStock/StockFieldID.h"
#include "clientlibs/goxUtil/CFrequencyUtility.h"
#include "miratholm/chart/taobj/CTAObj.h"
#include "miratholm/common/text/EmergingStock.h"

namespace {

// The cast goes through int first so that the marker is -2147483648 whatever the width of long.
// Taken straight from the unsigned literal, a 64-bit long would hold +2147483648 instead.
const long kNoValue = static_cast<long>(static_cast<int>(0x80000000));
// Frequencies 8 to 13 are treated as having one realtime record for today, m_pInstantK[0]. The
// history loader has its own copy of this test, and the two must agree.
bool DayBased(int f) { return f >= 8 && f <= 13; }
const int kRec = static_cast<int>(sizeof(GoxHistData));
// The display date of a tick that carries its own.
constexpr int kFieldDisplayDate = 535;

GoxHistData* Rows(const CTASeriesRef& s) { return s ? static_cast<GoxHistData*>(s->GetData()) : nullptr; }

// The newest of the first `rows` rows that holds data; -1 when none does.
int LastDataRow(const GoxHistData* rec, int rows) {
  // A date of 0 or less marks an empty row, which is why windows are zeroed before they are
  // filled.
  int i = rows - 1;
  while (i >= 0 && rec[i].nDate <= 0) i--;
  return i;
}

// Turns seconds since midnight into packed hours, minutes and seconds: 34205 gives 9 * 10000 + 30
// * 100 + 5 = 93005. Values past midnight wrap, so 90000 becomes 10000.
int HhmmssOf(long seconds) {
  long s = seconds % 86400;
  return static_cast<int>(s / 3600 * 10000 + s / 60 % 60 * 100 + s % 60);
}

// Multiplies before dividing, in whole numbers, so the part below one lot is dropped: 3 at unit
// 500 and lot 1000 gives 1, as does 3500 at unit 1. A missing or non-positive unit or lot counts
// as 1.
double ScaleVolume(double v, long unit, int lot) {
  if (unit == kNoValue || unit <= 0) unit = 1;
  return static_cast<double>(static_cast<long long>(v) * unit / (lot > 0 ? lot : 1));
}

// Emerging-board volumes carry odd shares: their text holds the exact figure.
constexpr int kTextVolumeType = 12;

// Quote states in which the quote's last price and day volume lag the newest tick.
bool QuoteLagsTicks(long state) { return state == 52 || state == 53; }

}  // namespace

// Rebuilds today's records for the chart's frequency and returns how many are new, never a
// negative number. The builders may answer with the old m_nInstantCount to say that nothing
// changed, so that field is overwritten only after they return and the difference is taken.
int CTAObj::InstantDataUpdate(CStockKey* key, int m) {
  if (!key || !key->IsQuoteValid()) return 0;
  int freq = GetFreq(key);
  int c;
  if (CFrequencyUtility::IsTick(freq)) c = BuildTickBars(key, TS_TICK, key->GetTickCurrentIndex(TS_TICK));
  else if (CFrequencyUtility::IsMin(freq)) c = BuildMinuteBars(key, GetKSeries().get(), 51, m);
  else c = BuildDayBar(key);
  int added = std::max(c - m_nInstantCount, 0);
  m_nInstantCount = c;
  if (c > 0 && m_pInstantK) {
    int rtDate = m_pInstantK[c - 1].nDate;
    bool notInHistory;
    // A day, week or month record adds a bar only when its period is not the one history ends in;
    // intraday records add bars when they are later than history and new ones arrived. With 200
    // history bars and 35 minute records the chart has 235 bars.
    if (DayBased(freq))
      notInHistory = m_nHistLastDate == 0 || m_nHistCount == 0 || !IsSameAdjustPeriod(key, rtDate, m_nHistLastDate, TRUE);
    else
      notInHistory = m_nHistLastDate < rtDate && added > 0;
    if (notInHistory) m_nBarCount = m_nHistCount + m_nInstantCount;
  }
  m_nInstantBarCount = m_nBarCount;
  return added;
}

// Fills buffer[from] up to, but not including, buffer[to]; a record's index is its tick's index in
// the stream, so the buffer must hold at least `to` records.
BOOL CTAObj::FillTickBars(CStockKey* key, GoxHistData* buffer, int stream, int date, int from, int to) {
  if (!buffer || !key) return FALSE;
  long unit = key->GetField(SF_UNIT);
  const int type = key->GetSymbolType();
  int priceField = type == 17 ? SF_BID : SF_PRICE;
  CString text;
  // A tick's display date: its own (field 535) for the tick kinds that carry one, else the date
  // of the day's one trading segment; a day of several segments shows the trading date.
  long starts[3] = {}, ends[3] = {}, dates[3] = {};
  int segments = 0;
  key->GetSegDataParam(starts, ends, dates, segments);
  const int tickType = key->GetTickType();
  const bool ownDates = tickType == 7 || tickType == 44 || tickType == 45;
  const int segmentDate = segments == 1 && dates[0] > 0 ? static_cast<int>(dates[0]) : date;
  for (int i = from; i < to; i++) {
    GoxHistData& r = buffer[i];
    std::memset(&r, 0, sizeof(r));
    r.nDate = date;
    r.nDate2 = segmentDate;
    if (ownDates) {
      const long shown = key->GetTickField(stream, i, kFieldDisplayDate);
      if (shown != kNoValue && shown > 0) r.nDate2 = static_cast<int>(shown);
    }
    long t = key->GetTickField(stream, i, SF_TIME);
    r.nTime = t == kNoValue || t < 1 ? 0 : HhmmssOf(t);
    int p = static_cast<int>(key->GetTickField(stream, i, priceField));
    r.nOpen = r.nHigh = r.nLow = r.nClose = p;
    long v = key->GetTickField(stream, i, SF_VOLUME);
    if (v == kNoValue) {
      r.dVolume = 0.0;
    } else if (type == kTextVolumeType) {
      key->GetTickFieldString(stream, i, SF_VOLUME, text, 0);
      r.dVolume = atof(text);
    } else {
      r.dVolume = ScaleVolume(static_cast<double>(v), unit, m_nLotSize);
    }
    // The tick index serves as the serial that tells apart ticks of the same second when a record
    // is looked up later.
    r.nTickValue = i;
  }
  return TRUE;
}

int CTAObj::BuildTickBars(CStockKey* key, int stream, int n) {
  int today = TodayOf(key);
  if (!key || n <= 0 || !key->IsQuoteValid() || today == 0) return 0;
  if (today <= m_nHistLastDate) return m_nInstantCount;
  if (m_pInstantK && m_nInstantKAlloc >= n) {
    // Only the new tail is read: with 100 records in use and n = 103, filling starts at 100. When
    // n is still 100 it starts at 99, so the last tick is read again.
    int from = n == m_nInstantKUsed ? m_nInstantKUsed - 1 : m_nInstantKUsed;
    FillTickBars(key, m_pInstantK, stream, today, std::max(from, 0), n);
    m_nInstantKUsed = n;
  } else {
    // Spare room keeps the buffer from being replaced on every tick: 9000 ticks get 1000 extra
    // records, 50000 get 500. A new buffer is filled from tick 0.
    int extra = n / 10 <= 1000 ? 1000 : n / 100;
    if (!SetInstantBuffer(n + extra)) return 0;
    m_nInstantKUsed = n;
    FillTickBars(key, m_pInstantK, stream, today, 0, n);
  }
  // While no record is placed in the view, the range covers all of them. Once placed, the range
  // belongs to the view updates and must not be reset here.
  if (m_nInstantPos < 0) {
    m_nInstantPos = -1;
    m_nInstantFirst = 0;
    m_nInstantLast = n - 1;
  }
  return n;
}

int CTAObj::BuildMinuteBars(CStockKey* key, CTAInstantSeries*, int, int) {
  if (!key || !key->IsQuoteValid()) return m_nInstantCount;
  int today = TodayOf(key);
  if (today == 0) return 0;
  auto* ta = dynamic_cast<CTAStockKey*>(key);
  if (!ta) return m_nInstantCount;
  long unit = key->GetField(SF_UNIT);
  int freq = GetFreq(key);
  if (m_pInstantK && m_nInstantCount > 0) key->IsTickUpdated(51);
  // The key must bring its minute bars up to date before they are read. An empty result keeps the
  // earlier records and count.
  ta->UpdateMinTickData(freq);
  const std::vector<GoxMinTick>& bars = ta->GetMinTickData(freq);
  if (bars.empty()) return m_nInstantCount;
  int count = static_cast<int>(bars.size());
  const bool textVolume = key->GetSymbolType() == kTextVolumeType;
  const int basePrice = textVolume ? GetSymbolBasePrice(key) : 0;
  // The buffer holds exactly one record per bar, so it is replaced only when the count changes;
  // the records themselves are all written again on each call.
  if (m_nInstantKAlloc != count && !SetInstantBuffer(count)) return 0;
  m_nInstantKUsed = count;
  for (int i = 0; i < count; i++) {
    const GoxMinTick& b = bars[static_cast<size_t>(i)];
    GoxHistData& r = m_pInstantK[i];
    std::memset(&r, 0, sizeof(r));
    r.nDate = today;
    r.nDate2 = b.nDate2;
    r.nTime = HhmmssOf(b.nSeconds);
    r.nOpen = b.nOpen;
    r.nHigh = b.nHigh;
    r.nLow = b.nLow;
    r.nClose = b.nClose;
    r.nTickValue = b.nReserved;
    r.dVolume = ScaleVolume(b.nVolume, unit, m_nLotSize);
    // This symbol type's volume is divided by the base price as well. For other types basePrice
    // stays 0, which also keeps the division from running on zero.
    if (textVolume && basePrice > 0 && basePrice != kNoValue) r.dVolume /= basePrice;
  }
  if (m_nInstantPos < 0) {
    m_nInstantPos = -1;
    m_nInstantFirst = 0;
    m_nInstantLast = count - 1;
  }
  return count;
}

int CTAObj::BuildDayBar(CStockKey* key) {
  int today = TodayOf(key);
  if (!key || key->GetTickCurrentIndex(TS_TICK) == 0 || !key->IsQuoteValid() || today == 0) return 0;
  long last = key->GetField(SF_PRICE);
  if (last == kNoValue) return 0;
  const bool fromTick = QuoteLagsTicks(key->GetField(SF_STATE));
  const int newestTick = key->GetTickCurrentIndex(TS_TICK) - 1;
  // In these states close and volume both come from the newest tick, so that they describe the
  // same moment. The test for a zero tick index above guarantees that there is one.
  if (fromTick) last = key->GetTickField(TS_TICK, newestTick, SF_PRICE);
  if (!m_pInstantK) {
    if (!SetInstantBuffer(1)) return 0;
    m_nInstantKUsed = 1;
  }
  GoxHistData& r = m_pInstantK[0];
  std::memset(&r, 0, sizeof(r));
  r.nDate = r.nDate2 = today;
  // An open, high or low that is 0 or missing falls back to the last price, so the bar does not
  // reach down to zero: with a last price of 5000 and no high yet, the high is 5000.
  auto orLast = [&](long v) { return static_cast<int>(v == 0 || v == kNoValue ? last : v); };
  r.nOpen = orLast(key->GetField(SF_OPEN));
  r.nHigh = orLast(key->GetField(SF_HIGH));
  r.nLow = orLast(key->GetField(SF_LOW));
  r.nClose = key->GetSymbolType() == 17 ? static_cast<int>(key->GetField(SF_BID)) : static_cast<int>(last);
  CString text;
  long total = fromTick ? key->GetTickField(TS_TICK, newestTick, SF_TOTALVOL) : key->GetField(SF_TOTALVOL);
  if (total == kNoValue) {
    r.dVolume = 0.0;
  } else if (key->GetSymbolType() == kTextVolumeType) {
    if (fromTick) key->GetTickFieldString(TS_TICK, newestTick, SF_TOTALVOL, text, 0);
    else key->GetFieldString(SF_TOTALVOL, text, 0);
    r.dVolume = atof(text);
  } else {
    r.dVolume = ScaleVolume(static_cast<double>(total), key->GetField(SF_UNIT), m_nLotSize);
  }

  CTASeriesRef s = GetKSeries();
  if (!s) return r.nDate > 0 ? 1 : 0;
  GoxHistData* rec = Rows(s);
  int lastRow = rec ? LastDataRow(rec, std::min(s->GetCountWithOffset(), s->GetCountWithStart())) : -1;
  if (lastRow < 0 || m_nHistLastDate >= today) return 0;
  // A last row of an earlier date in today's period answers with the count so far, so
  // InstantDataUpdate reports nothing added. A last row of an older period answers 1, because
  // today needs a row of its own.
  int answer;
  // A last row of today that the realtime record placed keeps following it; one the history
  // brought is left alone.
  if (rec[lastRow].nDate == today) answer = m_nInstantPos >= 0 ? 1 : 0;
  else if (IsSameAdjustPeriod(key, today, rec[lastRow].nDate, TRUE)) answer = m_nInstantCount;
  else answer = 1;
  if (m_nInstantPos < 0) {
    m_nInstantPos = -1;
    m_nInstantFirst = m_nInstantLast = 0;
  }
  return answer;
}

BOOL CTAObj::UpdateDataByInstant(CStockKey* key, int n, int S, int V, int L) {
  if (m_nInstantCount <= 0 || !m_pInstantK) return FALSE;
  int freq = GetFreq(key);
  if (CTASeriesRef s = GetKSeries()) {
    // A window scrolled back from the newest bars keeps its bars; today's records follow only a
    // window that ends at the newest one.
    if (!IsViewAtEnd(key)) return TRUE;
    if (CFrequencyUtility::IsWAdjustW(freq) || CFrequencyUtility::IsMAdjustM(freq)) return UpdateWeekMonthBars(key);
    if (CFrequencyUtility::IsDAdjustD(freq)) return UpdateDayBars(key);
    return UpdateIntradayBars(key, n, S, V, L);
  }
  int total = S + L;
  if (total <= 0) return FALSE;
  std::vector<GoxHistData> buf(static_cast<size_t>(total));
  std::memset(buf.data(), 0, buf.size() * sizeof(GoxHistData));
  // Without a price series today's records alone fill the window, the newest winning: 300 records
  // for 120 rows copy 180 to 299.
  if (m_nInstantCount > total) {
    m_nInstantFirst = m_nInstantCount - total;
    CopyInstantRange(buf.data(), m_nInstantFirst, m_nInstantCount - 1);
  } else {
    m_nInstantFirst = 0;
    CopyInstantRange(buf.data(), 0, m_nInstantCount - 1);
  }
  m_nInstantLast = m_nInstantCount - 1;
  if (!AddSeries(key, 0, nullptr, buf.data(), total, 0, S, V, L)) return FALSE;
  CTASeriesRef s = GetKSeries();
  return SetCalcBars(Rows(s), s->GetCountWithStart(), key);
}

BOOL CTAObj::UpdateDayBars(CStockKey* key) {
  int today = TodayOf(key);
  CTASeriesRef s = GetKSeries();
  if (!m_pInstantK || m_nInstantCount <= 0 || !key || !key->IsQuoteValid() || today == 0 || !s) return FALSE;
  int rows = std::min(s->GetCountWithOffset(), s->GetCountWithStart());
  GoxHistData* rec = Rows(s);
  if (rows <= 0 || !rec || m_nHistLastDate >= today) return FALSE;
  int last = LastDataRow(rec, rows);
  const GoxHistData& t = m_pInstantK[0];
  // Today's bar is overwritten, not added to, because the realtime record already covers the whole
  // day; repeated ticks give the same row.
  if (last >= 0 && IsSameAdjustPeriod(key, today, rec[last].nDate, TRUE)) {
    GoxHistData& r = rec[last];
    r.nDate = t.nDate;
    r.nTime = t.nTime;
    r.nOpen = t.nOpen;
    r.nHigh = t.nHigh;
    r.nLow = t.nLow;
    r.nClose = t.nClose;
    r.dVolume = t.dVolume;
  } else {
    // A new day follows the newest bar; the oldest row gives way when the rows are full.
    if (last + 1 < rows) {
      last++;
    } else {
      // With 120 full rows, rows 1 to 119 move down by one and today's record takes row 119.
      ShiftRecordsLeft(rec, s->GetCountWithStart(), 1, kRec);
      last = rows - 1;
    }
    rec[last] = t;
  }
  m_nInstantFirst = m_nInstantLast = 0;
  m_nInstantPos = last;
  return SetCalcBars(rec, s->GetCountWithStart(), key);
}

void CTAObj::MergeWMBar(GoxHistData* record, CStockKey* key) {
  int today = TodayOf(key);
  if (!record || !key || !key->IsQuoteValid() || today == 0 || !m_pInstantK || m_nInstantCount <= 0) return;
  int freq = GetFreq(key);
  GoxHistData* newest = nullptr;
  int got = key->GetNewHistData(freq, -1, 0, 1, 0, &newest, true, true);
  // A row older than the library's newest bar belongs to a closed period and must not take today's
  // values. The fetched array is the caller's to delete on each path.
  if (got <= 0 || record->nDate < newest[got - 1].nDate) {
    delete[] newest;
    return;
  }
  const GoxHistData& t = m_pInstantK[0];
  const GoxHistData& b = newest[got - 1];
  if (IsSameAdjustPeriod(key, today, b.nDate, FALSE)) {
    record->nOpen = b.nOpen;
    record->nHigh = std::max(b.nHigh, t.nHigh);
    record->nLow = std::min(b.nLow, t.nLow);
    // The sum starts from the stored volume of the earlier days, not from the row, so ticks do not
    // pile up: 8000 with today at 500 gives 8500, and with today at 650 gives 8650.
    record->dVolume = m_dHistLastVolume + t.dVolume;
  } else {
    record->nOpen = t.nOpen;
    record->nHigh = t.nHigh;
    record->nLow = t.nLow;
    record->dVolume = t.dVolume;
  }
  record->nClose = t.nClose;
  delete[] newest;
}

BOOL CTAObj::UpdateWeekMonthBars(CStockKey* key) {
  int today = TodayOf(key);
  CTASeriesRef s = GetKSeries();
  if (!m_pInstantK || m_nInstantCount <= 0 || !key || !key->IsQuoteValid() || today == 0 || !s) return FALSE;
  int rows = std::min(s->GetCountWithOffset(), s->GetCountWithStart());
  GoxHistData* rec = Rows(s);
  if (rows <= 0 || !rec) return FALSE;
  if (m_nHistLastDate >= today) return TRUE;
  int last = LastDataRow(rec, rows);
  const GoxHistData& t = m_pInstantK[0];
  if (last >= 0 && IsSameAdjustPeriod(key, today, rec[last].nDate, TRUE)) {
    MergeWMBar(&rec[last], key);
  } else {
    // A new period has no earlier days. Without this reset the next tick, which finds the row in
    // today's period and goes through MergeWMBar, would add the old period's volume to it.
    m_dHistLastVolume = 0.0;
    if (last + 1 < rows) {
      last++;
    } else {
      ShiftRecordsLeft(rec, rows, 1, kRec);
      last = rows - 1;
    }
    rec[last] = t;
  }
  m_nInstantFirst = m_nInstantLast = 0;
  m_nInstantPos = last;
  return SetCalcBars(rec, s->GetCountWithStart(), key);
}

BOOL CTAObj::UpdateIntradayBars(CStockKey* key, int n, int S, int V, int L) {
  int today = TodayOf(key);
  CTASeriesRef s = GetKSeries();
  if (!m_pInstantK || m_nInstantCount <= 0 || !key || !key->IsQuoteValid() || today == 0 || !s) return FALSE;
  const GoxHistData& newestRt = m_pInstantK[m_nInstantCount - 1];
  if (newestRt.nDate <= m_nHistLastDate) return FALSE;
  GoxHistData* rec = Rows(s);
  int rows = std::min(s->GetCountWithOffset(), s->GetCountWithStart());
  if (!rec || rows <= 0) return FALSE;
  int last = LastDataRow(rec, rows);
  if (n <= 0) {
    // The newest record changed in place: its row takes it again.
    if (m_nInstantPos >= 0 && m_nInstantLast >= 0) {
      // The row follows from the placed range: records 0 to 34 placed at row 80 put the newest one
      // in row 114.
      int row = m_nInstantPos + (m_nInstantLast - m_nInstantFirst);
      if (row >= 0 && row < rows) rec[row] = m_pInstantK[m_nInstantLast];
    } else if (last >= 0) {
      rec[last] = newestRt;
    }
  } else if (V != s->GetOffset() || S != s->GetStart()) {
    // The stored offset or start no longer matches the requested window, so row positions cannot
    // be carried over.
    return RebuildInstantView(key, n, S, V, L);
  } else if (L == s->GetCount()) {
    n = std::min(n, m_nInstantCount);
    if (rows > n) {
      // Only as many rows give way as are needed: with 120 rows, the last data in row 117 and 5
      // new records, there is room for 2, the shift is 3, and the records go to rows 115 to 119.
      int room = rows - (last + 1);
      int shift = std::max(n - room, 0);
      if (shift > 0) ShiftRecordsLeft(rec, s->GetCountWithStart(), shift, kRec);
      int at = last + 1 - shift;
      CopyInstantRange(rec + at, m_nInstantCount - n, m_nInstantCount - 1);
      if (m_nInstantPos < 0) {
        m_nInstantFirst = m_nInstantCount - n;
        m_nInstantPos = at;
      } else if (m_nInstantPos - shift < 0) {
        // The shift pushed some of today's own records out on the left: from row 2, a shift of 3
        // loses one record, so the range starts one later and at row 0.
        m_nInstantFirst += shift - m_nInstantPos;
        m_nInstantPos = 0;
      } else {
        m_nInstantPos -= shift;
      }
      m_nInstantLast = m_nInstantCount - 1;
    } else {
      // The new records alone fill the window, so nothing old is kept. Since n is capped at
      // m_nInstantCount, there are at least `rows` records to copy.
      std::memset(rec, 0, static_cast<size_t>(s->GetCountWithStart()) * sizeof(GoxHistData));
      CopyInstantRange(rec, m_nInstantCount - rows, m_nInstantCount - 1);
      m_nInstantPos = 0;
      m_nInstantLast = m_nInstantCount - 1;
      m_nInstantFirst = m_nInstantCount - rows;
    }
  }
  return SetCalcBars(rec, s->GetCountWithStart(), key);
}

BOOL CTAObj::RebuildInstantView(CStockKey* key, int, int S, int V, int L) {
  if (!m_pInstantK || m_nInstantCount <= 0 || !key || !key->IsQuoteValid() || !GetKSeries()) return FALSE;
  // The window changed size while records arrived: it is read again around today's records.
  int at = -1;
  FindSeries(0, nullptr, &at);
  // PrepareViewData reads history afresh only when there is no price series; with the old one in
  // place it would take the scrolling path.
  m_vecSeries.erase(m_vecSeries.begin() + at);
  m_nInstantPos = -1;
  return PrepareViewData(key, S, V, L, 0, FALSE);
}

BOOL CTAObj::RefreshTickBars(CStockKey* key, int stream, int from, int count) {
  CTASeriesRef s = GetKSeries();
  int today = TodayOf(key);
  if (!key || !s || !s->GetData() || today == 0 || !m_pInstantK) return FALSE;
  // A range past the records in use is clipped to them.
  int to = std::min(from + count, m_nInstantKUsed);
  from = std::max(from, 0);
  if (from < to) FillTickBars(key, m_pInstantK, stream, today, from, to);
  GoxHistData* rec = Rows(s);
  if (m_nInstantPos < 0) return SetCalcBars(rec, s->GetCountWithStart(), key);
  if (from + count < m_nInstantFirst || from > m_nInstantLast) return TRUE;
  // The copy is cut at the end of the series, counted from the row where today's records begin. It
  // covers the whole placed range, not just the ticks read again.
  int n = std::min(m_nInstantLast - m_nInstantFirst + 1, s->GetCountWithStart() - m_nInstantPos);
  if (n > 0) CopyInstantRange(rec + m_nInstantPos, m_nInstantFirst, m_nInstantFirst + n - 1);
  return SetCalcBars(rec, s->GetCountWithStart(), key);
}

BOOL CTAObj::UpdateInstantSeries(CStockKey* key) {
  if (!key) return FALSE;
  int freq = GetFreq(key);
  bool intraday = CFrequencyUtility::IsTick(freq) || CFrequencyUtility::IsMin(freq);
  // Entry 0 is not touched here. The first series that fails ends the loop, so those after it stay
  // as they were.
  for (size_t i = 1; i < m_vecSeries.size(); i++) {
    // Intraday extra data comes with the minute records themselves.
    if (intraday) {
      if (!m_vecSeries[i]->RequestMinuteData(key, freq)) return FALSE;
      continue;
    }
    if (!key->IsQuoteValid() || !m_vecSeries[i]->UpdateLast(key)) return FALSE;
  }
  return TRUE;
}

// Minute charts are fed from stream 51, the one BuildMinuteBars polls; other frequencies use
// stream 1. A missing key updates nothing.
int UpdateTickForFreq(CStockKey* key, int freq, int from, int count) {
  if (!key) return 0;
  return key->UpdateTick(CFrequencyUtility::IsMin(freq) ? 51 : 1, from, count);
}
