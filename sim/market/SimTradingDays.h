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

// Database types 1 and 9 of a symbol: the price-volume sessions of its one-minute history, a
// record a price, lowest first, its texts the price (decimal, the symbol's places) and the volume
// dealt at it (each minute's volume at the minute's close). Type 1 holds the days before today;
// type 9 also today once the symbol's day is closed (before that it is type 1's). Each record's
// date is the newest day the sessions hold, so GetDBDataDate tells whether today is in them.
constexpr int kSimDBPriceVolume = 1, kSimDBPriceVolumeWithToday = 9;
bool SimPriceVolumeRecords(const IQuoteDataSource& source, int sym, int decimalPt, bool withToday,
                           std::vector<QuoteDBRecord>& out);

// Database type 16 of a symbol: its daily closes, a record a day of its day bars before today
// (the latest 60), oldest first, each record's one text the close (decimal, the symbol's places);
// the record's date is the day.
constexpr int kSimDBDailyCloses = 16;
bool SimDailyCloseRecords(const IQuoteDataSource& source, int sym, int decimalPt, std::vector<QuoteDBRecord>& out);

// Database type 35 of a symbol: its relations, an entry a relation, each entry's first text its
// code and its last text the related symbols joined by commas: "1" the derivatives (warrants,
// futures, options on it), "2" its underlying, or for a symbol on none the other symbols of its
// industry of the same symbol type and sub type.
constexpr int kSimDBRelations = 35;
