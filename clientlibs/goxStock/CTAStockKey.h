// The stock key of the technical-analysis charts: besides the quote, today's minute bars of a
// chart frequency (one-minute bars grouped into 3, 5, 10, 15, 20, 30 or 60 minutes).
#pragma once
#include <map>
#include <vector>

#include "clientlibs/goxStock/CStockKey.h"

class CTAStockKey : public CStockKey {
 public:
  // Rebuilds the minute bars of a minute frequency from today's deals; FALSE for another
  // frequency or without a quote.
  BOOL UpdateMinTickData(int nFreq);
  // The bars of the last UpdateMinTickData of that frequency, oldest first (empty before).
  const std::vector<GoxMinTick>& GetMinTickData(int nFreq) const;
  // Forgets the minute bars of every frequency (a new day, another symbol): GetMinTickData is
  // empty until the next UpdateMinTickData.
  void ClearMinTickCache() { m_min.clear(); }
  // Today's one-minute records (GoxMinTick: time at byte 4, close at 20, volume at 24), rebuilt
  // from the deals read so far (nType 1; bToday: today's only, the records the key holds):
  // *ppOut points at the key's own copy, valid until the next call of any frequency or the key's
  // end. The number of records; 0 with *ppOut NULL for another frequency, type or without a quote.
  int GetNewMinTickData(int nType, int nFreq, const GoxMinTick** ppOut, bool bToday);
  // Today's extra-data records of a minute frequency, one per bar that has rows, oldest first,
  // built from the key's tick series nClass: the deals (class 1) with the fields volume and side
  // (51, 53) give the volume dealt at the bid and at the ask in the bar; any other class and
  // fields give each field's value at the bar's last row. One field makes TAData_1 records, two
  // TAData_2, dated with the trading day and timed with the bar's end (seconds of the day). The
  // buffer is the caller's (delete[] as char[]); the number of records, 0 with *ppOut null when
  // there are none, for another frequency or field count.
  int GetNewTAMinTickData(int nType, int nClass, const int* pFields, int nFields, int nFreq, void** ppOut) const;

 private:
  std::map<int, std::vector<GoxMinTick>> m_min;
};
