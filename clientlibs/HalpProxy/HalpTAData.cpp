/*
 * Reads a symbol's series of dated values from the data source and packs them into a byte buffer
 * for the caller. The size code is the number of values in a record, 1 to 4, and fixes the
 * record's length. HalpGetNewTAData takes it from HalpIsTADataTypeSupported first, then reads the
 * series and packs it.
 */
#include "clientlibs/HalpProxy/HalpTAData.h"

#include <cstring>
#include <string>
#include <vector>

#include "clientlibs/HalpProxy/CHalpCore.h"

namespace {

// The market's frequency of a chart frequency code; 0 for a code it keeps no series of.
int SourceFreq(int freq) {
  switch (freq) {
    case 2: return QUOTE_FREQ_MIN1;
    case 8: return QUOTE_FREQ_DAY;
    case 9: return QUOTE_FREQ_WEEK;
    case 10: return QUOTE_FREQ_MONTH;
    default: return 0;
  }
}

}  // namespace

// Four bytes of date, four of time and eight for each value: code 1 gives 16 bytes, code 4 gives
// 40. Another code gives 0.
int HalpTADataRecordSize(int sizeCode) { return sizeCode >= 1 && sizeCode <= 4 ? 8 + 8 * sizeCode : 0; }

// *sizeCode is written only on success and may be null.
BOOL HalpIsTADataTypeSupported(int dataType, int freq, int* sizeCode) {
  IQuoteDataSource* src = CHalpCore::Get().Source();
  const int f = SourceFreq(freq);
  if (!src || f == 0) return FALSE;
  const int values = src->GetTADataValueCount(dataType, static_cast<QuoteFreq>(f));
  if (values < 1 || values > 4) return FALSE;
  if (sizeCode) *sizeCode = values;
  return TRUE;
}

int HalpGetNewTAData(const HalpSymbolPtr& sym, int dataType, int freq, const char* name, int endDate, int count,
                     void** out, int* sizeCode) {
  if (out) *out = nullptr;
  int code = 0;
  IQuoteDataSource* src = CHalpCore::Get().Source();
  // The symbol must belong to the current table: holders keep theirs across a reload, and its
  // index, used below, might then mean another row. The null tests come first because the later
  // ones use sym.
  if (!out || !sym || !src || count <= 0 || !CHalpCore::Get().IsCurrent(sym) ||
      !HalpIsTADataTypeSupported(dataType, freq, &code))
    return 0;
  if (sizeCode) *sizeCode = code;
  std::vector<QuoteTAValue> records;
  if (!src->GetTAData(sym->index, dataType, static_cast<QuoteFreq>(SourceFreq(freq)), name ? name : "",
                      endDate > 0 ? endDate : 0, count, records) ||
      records.empty())
    return 0;
  const int size = HalpTADataRecordSize(code);
  const int n = static_cast<int>(records.size());
  // The caller owns this array, made with new char[]. It is allocated only once there are records,
  // so a result of 0 leaves *out null.
  char* buffer = new char[static_cast<size_t>(n) * static_cast<size_t>(size)];
  for (int i = 0; i < n; ++i) {
    char* r = buffer + static_cast<size_t>(i) * static_cast<size_t>(size);
    std::memcpy(r, &records[static_cast<size_t>(i)].date, 4);
    std::memcpy(r + 4, &records[static_cast<size_t>(i)].time, 4);
    // Copies only the first code values of the record, so the next one follows without a gap.
    std::memcpy(r + 8, records[static_cast<size_t>(i)].values, sizeof(double) * static_cast<size_t>(code));
  }
  *out = buffer;
  return n;
}
