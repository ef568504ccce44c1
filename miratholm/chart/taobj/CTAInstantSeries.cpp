/*
 * Builds, copies and refreshes one array of fixed-size records that indicators read beside the
 * bars. The storage kind sets the record size, and the data type decides which quote figures may
 * enter the newest record. UpdateLast fetches those figures straight from the key, while
 * RequestMinuteData has the key build records for a frequency and takes the last one's values.
 * Both write through the shared array, so copies of the series see the change too.
 */
#include "miratholm/chart/taobj/CTAInstantSeries.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxStock/CTAStockKey.h"
#include "clientlibs/goxStock/StockFieldID.h"
#include "platform/mfc/CException.h"
#include "platform/user/msgbox.h"

CTAInstantSeries::CTAInstantSeries(int dataType, const CString& text, int storageKind, int start, int offset,
                                   int count, const void* records)
    : m_dataType(dataType), m_text(text), m_storageKind(storageKind), m_start(start), m_offset(offset),
      m_count(count) {
  int size = ElementSize(storageKind);
  // The array spans the look-back records and the whole window, empty slots too, and starts
  // zeroed. Storage kind 3 with count 100 and start 50 takes 150 records of 24 bytes, 3600 in all.
  // The copy below reads that full length, so records must hold count + start entries.
  int n = count + start;
  if (size > 0 && n > 0) {
    size_t bytes = static_cast<size_t>(n) * static_cast<size_t>(size);
    try {
      m_data = std::shared_ptr<unsigned char[]>(new unsigned char[bytes]());
    } catch (const std::bad_alloc&) {
      // The user hears that memory ran out; the series is not made.
      CMemoryException report(FALSE);
      report.ReportError(MB_ICONEXCLAMATION);
      throw;
    }
    if (records) std::memcpy(m_data.get(), records, bytes);
  }
}

// Serves the assignment operator, which takes its argument by value: after the swap the temporary
// holds the old array and drops its share when it goes.
void CTAInstantSeries::Swap(CTAInstantSeries& other) noexcept {
  std::swap(m_dataType, other.m_dataType);
  std::swap(m_text, other.m_text);
  std::swap(m_storageKind, other.m_storageKind);
  std::swap(m_start, other.m_start);
  std::swap(m_offset, other.m_offset);
  std::swap(m_count, other.m_count);
  m_data.swap(other.m_data);
}

int CTAInstantSeries::ElementSize(int storageKind) {
  // Bytes per record, indexed by storage kind, so the order must follow the kinds. An unknown kind
  // gives 0, and the constructor then makes no array.
  static const int sizes[] = {48, 32, 16, 24, 32, 40, 4};
  return storageKind >= 0 && storageKind <= 6 ? sizes[storageKind] : 0;
}

// Works on the last filled slot: with count 100, start 50 and offset 48 that is index 147. An
// index outside the array counts as nothing to do and returns TRUE before the key is looked at.
BOOL CTAInstantSeries::UpdateLast(CStockKey* key) {
  int i = m_count + m_offset - 1;
  if (i < 0 || i >= m_count + m_start) return TRUE;
  if (!key || !key->IsQuoteValid()) return FALSE;
  if (key->GetTickCurrentIndex(TS_TICK) == 0) return TRUE;
  unsigned char* record = m_data ? m_data.get() + static_cast<size_t>(i) * static_cast<size_t>(ElementSize(m_storageKind))
                                 : nullptr;
  if (!record) return TRUE;
  // Today's figures replace the newest record; a figure the quote does not carry leaves it
  // zeroed, as a day without the data reads.
  auto two = [record](int got) {
    if (!got) std::memset(record, 0, sizeof(TAData_2));
  };
  auto one = [record](int got) {
    if (!got) std::memset(record, 0, sizeof(TAData_1));
  };
  // A getter runs only when the storage kind matches its result: two values written into a 16-byte
  // slot of kind 2 would run into the next record.
  const bool pairs = m_storageKind == 3, single = m_storageKind == 2;
  auto* r2 = reinterpret_cast<TAData_2*>(record);
  auto* r1 = reinterpret_cast<TAData_1*>(record);
  switch (m_dataType) {
    case 11:
    case 12:
      if (pairs) two(key->GetInstant_InOut(r2, m_dataType));
      break;
    case 14:
      if (pairs) two(key->GetInstant_BidAsk(r2));
      break;
    case 13:
      // The text's numeric value picks the orders over the volumes of the opening book.
      if (pairs) two(key->GetInstant_OpenBidAsk(r2, std::atof(m_text) != 0 ? TRUE : FALSE));
      break;
    case 15:
      if (pairs) two(key->GetInstant_AvgBidAsk(r2));
      break;
    default: {
      // The one-value figures: a future's basis, an option's values, Greeks and ratios.
      using Getter = int (CStockKey::*)(TAData_1*) const;
      static const struct {
        int type;
        Getter get;
      } kSingles[] = {
          {16, &CStockKey::GetInstant_AvgTrade},          {22, &CStockKey::GetInstant_OI},
          {23, &CStockKey::GetInstant_BasDif},            {24, &CStockKey::GetInstant_InnerValue},
          {28, &CStockKey::GetInstant_TimeValue},         {29, &CStockKey::GetInstant_Volatility},
          {30, &CStockKey::GetInstant_Delta},             {31, &CStockKey::GetInstant_Gamma},
          {32, &CStockKey::GetInstant_Theta},             {33, &CStockKey::GetInstant_Vega},
          {34, &CStockKey::GetInstant_Rho},               {35, &CStockKey::GetInstant_TheoryPrice},
          {36, &CStockKey::GetInstant_ProbVolatility},    {37, &CStockKey::GetInstant_VolatilityImply},
          {38, &CStockKey::GetInstant_ProbVolatilityImply}, {39, &CStockKey::GetInstant_RatioVol},
          {40, &CStockKey::GetInstant_OIPC},              {59, &CStockKey::GetInstant_StockValue},
      };
      // A type in neither the cases above nor this table leaves the record alone, and the call
      // still returns TRUE.
      for (const auto& e : kSingles)
        if (e.type == m_dataType) {
          if (single) one((key->*e.get)(r1));
          break;
        }
      break;
    }
  }
  return TRUE;
}

BOOL CTAInstantSeries::RequestMinuteData(CStockKey* key, int freq) {
  if (!key || !key->IsQuoteValid()) return FALSE;
  int fieldClass = 0;
  int fields[2] = {0, 0};
  int count = 2;
  switch (m_dataType) {
    case 11: {
      const int type = key->GetSymbolType();
      if (type == 1) {
        fieldClass = 1;
        fields[0] = SF_VOLUME;
        fields[1] = SF_SIDE;
      } else if (type >= 2 && type <= 4) {
        fieldClass = 4;
        fields[0] = SF_OUTERVOL;
        fields[1] = SF_INNERVOL;
      }
      break;
    }
    case 14: fieldClass = 2, fields[0] = 40, fields[1] = 42; break;
    case 15: fieldClass = 2, fields[0] = 117, fields[1] = 118; break;
    case 16: fieldClass = 2, fields[0] = 119, count = 1; break;
    case 17: fieldClass = 6, fields[0] = 56, fields[1] = 57; break;
    case 18: fieldClass = 6, fields[0] = 59, fields[1] = 60; break;
    case 19: fieldClass = 7, fields[0] = 61, fields[1] = 62; break;
    case 23: fieldClass = 1, fields[0] = 66, count = 1; break;
    default: return FALSE;
  }
  auto* ta = dynamic_cast<CTAStockKey*>(key);
  if (!ta) return TRUE;
  // The key hands back an array of n records, which this method frees at the end whether or not it
  // was used.
  void* out = nullptr;
  const int n = ta->GetNewTAMinTickData(m_dataType, fieldClass, fields, count, freq, &out);
  // Today's newest bar keeps its own date and time; its values follow the deals as they come, so
  // the indicator's last bar moves with the chart's.
  const int i = m_count + m_offset - 1;
  const int kind = count == 1 ? 2 : 3;
  if (n > 0 && out && m_storageKind == kind && m_data && i >= 0 && i < m_count + m_start) {
    const int size = ElementSize(kind);
    unsigned char* slot = m_data.get() + static_cast<size_t>(i) * static_cast<size_t>(size);
    const unsigned char* newest = static_cast<const unsigned char*>(out) + static_cast<size_t>(n - 1) * static_cast<size_t>(size);
    // The first 8 bytes hold date and time. A slot with date 0 takes the new record whole; a dated
    // one of kind 3 takes only bytes 8 to 23, its two values.
    int32_t date = 0;
    std::memcpy(&date, slot, sizeof date);
    if (date == 0) std::memcpy(slot, newest, static_cast<size_t>(size));
    else std::memcpy(slot + 8, newest + 8, static_cast<size_t>(size) - 8);
  }
  delete[] static_cast<char*>(out);
  return TRUE;
}

int GetTADataType(int kind) {
  struct Range {
    int from, to, type;
  };
  static const Range table[] = {
      {1, 4, 1},       {5, 5, 2},       {41, 41, 2},     {6, 6, 3},       {42, 42, 3},     {7, 7, 4},
      {43, 43, 4},     {8, 8, 5},       {9, 9, 6},       {10, 10, 7},     {11, 11, 8},     {12, 12, 9},
      {13, 13, 10},    {14, 15, 11},    {16, 16, 12},    {17, 18, 13},    {19, 19, 14},    {20, 20, 15},
      {21, 21, 16},    {22, 25, 17},    {101, 102, 17},  {105, 105, 17},  {107, 107, 17},  {26, 26, 18},
      {27, 27, 19},    {2008, 2008, 19}, {28, 28, 20},   {29, 30, 21},    {31, 31, 22},    {32, 32, 23},
      {214, 214, 23},  {33, 33, 24},    {34, 35, 25},    {36, 36, 26},    {37, 37, 27},    {38, 38, 41},
      {39, 39, 57},    {40, 40, 58},    {2007, 2007, 59}, {103, 103, 60}, {106, 106, 60},  {44, 44, 61},
      {45, 45, 62},    {46, 46, 63},
  };
  // Kinds 201 to 213 run in step with types 28 to 40, so 201 gives 28 and 213 gives 40; 214 lies
  // outside the run and is in the table.
  if (kind >= 201 && kind <= 213) return kind - 201 + 28;
  for (const Range& r : table)
    if (kind >= r.from && kind <= r.to) return r.type;
  return 0;
}
