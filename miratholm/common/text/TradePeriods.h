// Trading periods of a symbol for the intraday time axis: read a symbol's periods, convert a
// period list between times of day and date-times, and widen a list of date-times so that it
// covers a given range (the tick chart does this once per period of its benchmark symbol).
//
// A period is (start, end). A list holds either times of day (seconds since midnight, 0..86400)
// or calendar times in seconds as CTime holds them; the values are 64-bit so date-times past 2038
// stay right. A period may cross midnight: its end is then below its start (in times of day), or
// the next period starts earlier in the day than this one ends.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/mfc/afx.h"

class CStockKey;

typedef std::pair<int64_t, int64_t> TradePeriod;
typedef std::vector<TradePeriod> TradePeriodList;

// out = the key's periods in times of day, from its trade times HHMMhhmm 0..3 up to the first
// that is 0, negative or the no-value marker. Nothing for a NULL key or out.
void GetTradePeriods(CStockKey* key, TradePeriodList* out);

// out = a copy of in with each period converted: toAbsolute turns times of day into date-times
// on the key's trading dates (fields 124 and 125, else field 3, else the attribute fields 182
// and 183, else today and, when the list crosses midnight, tomorrow), leaving values that are
// not times of day as they are; otherwise date-times become the seconds of their local time of
// day (seconds dropped). Nothing for a NULL key or an empty list.
void ConvertTradePeriods(CStockKey* key, const TradePeriodList* in, TradePeriodList* out, BOOL toAbsolute);

// out = a copy of periods (date-times) widened so that range[0]..range[1] is covered: the
// period of the range start's day that begins after it starts earlier, the one that ends before
// the range end ends later, and a range edge that falls between two periods extends the period
// next to it. Nothing (out untouched) for an empty list or a range time of 0 or less.
void ExtendPeriodsToRange(const TradePeriodList* periods, const CTime range[2], TradePeriodList* out);
