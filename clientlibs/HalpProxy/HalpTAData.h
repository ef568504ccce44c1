// Extra data series of a symbol for the chart indicators: per bar, one to four values of a data
// type (in and out volume, bid and ask figures, open interest, option figures ...), named by a
// text where a type has several series. The records come from the market behind the library
// (IQuoteDataSource::GetTAData); the record size code 1-4 is the number of values.
#pragma once
#include <cstdint>

#include "clientlibs/HalpProxy/HalpSymbol.h"
#include "platform/win32/wintypes.h"

// The records by size code: date, a second int (the bar's time), then the values.
struct TAData_1 {
  int32_t nDate;
  int32_t nTime;
  double dValue[1];
};
struct TAData_2 {
  int32_t nDate;
  int32_t nTime;
  double dValue[2];
};
struct TAData_3 {
  int32_t nDate;
  int32_t nTime;
  double dValue[3];
};
struct TAData_4 {
  int32_t nDate;
  int32_t nTime;
  double dValue[4];
};

// The record length of a size code (16, 24, 32, 40), 0 for any other code.
int HalpTADataRecordSize(int sizeCode);
// Whether the market keeps the data type at the chart frequency (day, week, month or the
// one-minute bars: frequency codes 8-10 and 2); *sizeCode (may be null) gets the record's size
// code.
BOOL HalpIsTADataTypeSupported(int dataType, int freq, int* sizeCode);
// Up to count records of the type and name ending on or before endDate (0 or less: the newest),
// oldest first, in a buffer the caller frees with delete[] (as char[]); the number of records,
// 0 with *out null when there are none.
int HalpGetNewTAData(const HalpSymbolPtr& sym, int dataType, int freq, const char* name, int endDate, int count,
                     void** out, int* sizeCode);
