// Tests of the no-value markers: quote fields, tick records and indicator series mark a missing
// value with 0x80000000 (-2147483648.0 in double series) instead of a flag, and these decide
// whether a value may be shown, painted or used. Plus the switch that makes a window read a
// symbol's simulated quote instead of its regular price fields.
#pragma once

#include "platform/win32/wintypes.h"

class CStockKey;

// TRUE for a value above 0 that is not the marker.
inline BOOL IsPositiveValue(int value) {
  return value != static_cast<int>(0x80000000u) && value > 0;
}
// TRUE for a time of day in seconds from 1 to 86400 (24:00:00); 0 is not a valid time.
inline BOOL IsValidDaySeconds(int seconds) {
  return seconds != static_cast<int>(0x80000000u) && seconds >= 1 && seconds <= 86400;
}
// TRUE for a value that is not the marker and above 0, or any non-marker value of a symbol of
// type 6 and sub type 1, whose prices may legitimately be zero or negative.
inline BOOL IsValidPrice(int value, int symbolType, int subType) {
  return value != static_cast<int>(0x80000000u) && ((symbolType == 6 && subType == 1) || value > 0);
}
// TRUE for a value of 0 or more that is not exactly the marker; NaN gives FALSE.
inline BOOL IsValidNonNegative(double value) { return value != -2147483648.0 && value >= 0.0; }

// TRUE when the key's symbol shows a simulated quote: exchange 1 and symbol type 1, status
// field 5 '4', '7', '8' or '9' (or '3' and '6' while ShowSimQuote is on), and a simulated price
// (field 467 does not read "--"). FALSE for NULL.
BOOL IsSpecialQuoteSymbol(CStockKey* key);
// The rule behind it, on the values read from a key: exchange id, symbol type, status field 5,
// the ShowSimQuote switch and the text of field 467.
BOOL IsSpecialQuoteState(int exchId, int symbolType, int status, BOOL showSimQuote, const char* simPriceText);

// The simulated counterpart of a regular price field (47 -> 467, 48 -> 468, 51 -> 469,
// 52 -> 470, 53 -> 473, 78 -> 479, 79 -> 480); any other id unchanged. Read it instead of the
// regular field while IsSpecialQuoteSymbol is TRUE for the key.
inline int FieldIdFromCode(int fieldId) {
  switch (fieldId) {
    case 47: return 467;
    case 48: return 468;
    case 51: return 469;
    case 52: return 470;
    case 53: return 473;
    case 78: return 479;
    case 79: return 480;
    default: return fieldId;
  }
}
