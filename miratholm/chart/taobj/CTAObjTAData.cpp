// The extra data series an indicator reads beside the bars: read from the quote library and
// aligned to the bar rows, one record per row.
#include <algorithm>
#include <cstring>
#include <new>

#include "clientlibs/HalpProxy/HalpTAData.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/chart/taobj/CTAObj.h"

namespace {

// The date is the first four bytes of each record. It is copied out with memcpy because a record
// starts at any multiple of length and need not be aligned for an int. The index is not checked
// here, so callers keep it inside the records.
int RecordDate(const char* records, int length, int i) {
  int32_t d = 0;
  std::memcpy(&d, records + static_cast<size_t>(i) * static_cast<size_t>(length), sizeof d);
  return d;
}

}  // namespace

// Dates are yyyymmdd numbers, so dividing by 100 leaves year and month: for 10 and 13 a record of
// 20240628 still belongs to a bar of 20240603, as both give 202406. Any other frequency answers
// FALSE, which makes FindTADataRecord return -1 for it.
BOOL CTAObj::IsNotAfterPeriod(const CStockKey* key, int barDate, int recordDate) const {
  switch (GetFreq(key)) {
    case 8:
    case 11:
      return recordDate <= barDate;
    case 9:
    case 12:
      return !(barDate < recordDate && recordDate - barDate > 6);
    case 10:
    case 13:
      return !(barDate < recordDate && recordDate / 100 != barDate / 100);
    default:
      return FALSE;
  }
}

// Returns the index of the bar's record or -1, and relies on dated records being in ascending
// order. position is both input and output: a miss moves it to where the next bar should start,
// while a hit leaves moving past the record to the caller.
int CTAObj::FindTADataRecord(const CStockKey* key, int barDate, const void* source, int count, int length,
                             int* position) const {
  if (!source || !position || count <= 0 || length <= 0) return -1;
  const char* src = static_cast<const char*>(source);
  int hi = count - 1;
  int& pos = *position;
  auto settle = [&pos] {
    if (pos < 0) pos = 0;
  };
  if (pos < 0 || pos > hi) return -1;
  // An undated record is stepped over at the cost of this bar's lookup. The position can then
  // equal count, which the caller has to check.
  if (RecordDate(src, length, pos) <= 0) {
    ++pos;
    return -1;
  }
  // The record lies beyond the bar's period, so the bar has none. Stepping back one lets the next
  // bar start before the gap.
  if (!IsNotAfterPeriod(key, barDate, RecordDate(src, length, pos))) {
    --pos;
    settle();
    return -1;
  }
  // A few records one by one: consecutive bars usually find theirs right at the position.
  const int limit = std::min(pos + 5, hi);
  for (;;) {
    if (IsSameAdjustPeriod(key, RecordDate(src, length, pos), barDate, FALSE)) return pos;
    if (pos + 1 > limit) break;
    ++pos;
    const int d = RecordDate(src, length, pos);
    if (d > 0 && !IsNotAfterPeriod(key, barDate, d)) {
      --pos;
      settle();
      return -1;
    }
  }
  int lo = pos;
  // Halving search over the rest, with undated records passed by moving mid forward. If nothing
  // from mid to hi has a date, the search gives up.
  while (lo <= hi) {
    int mid = lo + (hi - lo) / 2;
    while (RecordDate(src, length, mid) <= 0 && mid < hi) ++mid;
    const int d = RecordDate(src, length, mid);
    if (d <= 0) break;
    if (IsSameAdjustPeriod(key, d, barDate, FALSE)) return mid;
    if (IsNotAfterPeriod(key, barDate, d)) lo = mid + 1;
    else hi = mid - 1;
  }
  // After a search that closed without a match, hi is the last record not beyond the bar.
  pos = hi;
  settle();
  return -1;
}

// The caller owns *aligned and frees it as a char array. The result is the index of the first
// record used, but 0 also stands for no match. With daily records of 3 and 5 June and bars of 3, 4
// and 5 June, the first bar takes record 0, the second steps back and gets only the date of the
// 3rd, and the third walks on to record 1.
int CTAObj::AlignTAData(const CStockKey* key, int, const void* source, void** aligned, const CTAInstantSeries* bars,
                        int sourceCount, int sizeCode) const {
  if (aligned) *aligned = nullptr;
  const int length = HalpTADataRecordSize(sizeCode);
  if (length == 0 || !aligned || !bars || !bars->GetData()) return 0;
  const int n = bars->GetCountWithStart();
  // Zeroed, so rows without a record read as empty. At least one row is allocated, so an empty
  // series still gives a non-null buffer and null means failure.
  char* out = new (std::nothrow) char[static_cast<size_t>(std::max(n, 1)) * static_cast<size_t>(length)]();
  if (!out) return 0;
  *aligned = out;
  if (!source) sourceCount = 0;
  const char* src = static_cast<const char*>(source);
  const auto* rows = static_cast<const GoxHistData*>(bars->GetData());
  int pos = 0, lastDate = 0, firstMatch = -1;
  for (int i = 0; i < n; ++i) {
    // Once the records are used up, the remaining rows stay entirely zero, date included.
    if (pos < 0 || pos >= sourceCount) continue;
    const int c = FindTADataRecord(key, rows[i].nDate, src, sourceCount, length, &pos);
    char* row = out + static_cast<size_t>(i) * static_cast<size_t>(length);
    if (c >= 0) {
      std::memcpy(row, src + static_cast<size_t>(c) * static_cast<size_t>(length), static_cast<size_t>(length));
      lastDate = RecordDate(src, length, c);
      if (firstMatch < 0) firstMatch = c;
      pos = c + 1;
    } else if (pos < sourceCount) {
      // A bar without a record of its own keeps the date of the last match.
      std::memcpy(row, &lastDate, sizeof(int32_t));
    }
  }
  return firstMatch < 0 ? 0 : firstMatch;
}

BOOL CTAObj::LoadTAData(CStockKey* key, int kind, const char* name) {
  if (!key) return FALSE;
  // The key reads an adjusted frequency's extra data as its plain one's: the records go by date.
  const int freq = GetFreq(key);
  const int type = GetTADataType(kind);
  int code = 0;
  // An unsupported type is not an error: it returns TRUE and leaves the existing series alone.
  if (!key->IsTADataTypeSupported(type, freq, &code)) return TRUE;
  CTASeriesRef bars = GetKSeries();
  if (!bars) return FALSE;
  const int n = bars->GetCountWithStart(), start = bars->GetStart(), offset = bars->GetOffset(),
            count = bars->GetCount();
  int index = -1;
  // The old series goes before the new one is read, so a failed load leaves neither.
  if (FindSeries(type, name ? name : "", &index)) RemoveSeries(key, index);
  void* records = nullptr;
  const int got = key->GetNewTAData(type, freq, name, m_nViewLastDate, n, &records, &code);
  void* aligned = nullptr;
  AlignTAData(key, type, records, &aligned, bars.get(), got, code);
  delete[] static_cast<char*>(records);
  // This test comes after the alignment, so a buffer may already exist and must be freed on
  // failure too.
  if (code < 1 || code > 4 || !aligned) {
    delete[] static_cast<char*>(aligned);
    return FALSE;
  }
  const BOOL ok = AddSeries(key, kind, name ? name : "", aligned, n, code + 1, start, offset, count);
  delete[] static_cast<char*>(aligned);
  return ok;
}

// Once both pointers are given, the tick array is consumed on every path, failures included, and
// *ticks becomes null. On success the caller owns *out.
BOOL CTAObj::ConvertTicks(GoxHistTick** ticks, GoxHistData** out, int count) {
  if (!ticks || !out) return FALSE;
  *out = nullptr;
  if (count <= 0) {
    delete[] *ticks;
    *ticks = nullptr;
    return FALSE;
  }
  GoxHistData* records = new (std::nothrow) GoxHistData[static_cast<size_t>(count)]();
  if (!records) {
    delete[] *ticks;
    *ticks = nullptr;
    return FALSE;
  }
  for (int i = 0; i < count; ++i) {
    const GoxHistTick& t = (*ticks)[i];
    GoxHistData& r = records[i];
    r.nDate = t.nDate;
    r.nDate2 = t.nDate2;
    r.nTime = t.nTime;
    r.nTickValue = t.nTickValue;
    // A volume of exactly -2147483648.0 is stored as 0, so it does not enter the bars as a huge
    // negative number.
    r.dVolume = t.dVolume == -2147483648.0 ? 0 : t.dVolume;
    // A tick has one price, so its bar is flat.
    r.nOpen = r.nHigh = r.nLow = r.nClose = t.nPrice;
  }
  delete[] *ticks;
  *ticks = nullptr;
  *out = records;
  return TRUE;
}
