// Database type 47 of a symbol: the trading days whose intraday history the market keeps (the
// days of its one-minute bars before today), a record a month, the newest month first, each
// record's one text the month's days joined by commas, newest first; the record's date is the
// month's first day.
#pragma once
#include <vector>

#include "clientlibs/HalpProxy/QuoteDataSource.h"

constexpr int kSimDBTradingDays = 47;

// From the source's own one-minute history of sym; false when it keeps none.
bool SimTradingDayRecords(const IQuoteDataSource& source, int sym, std::vector<QuoteDBRecord>& out);
