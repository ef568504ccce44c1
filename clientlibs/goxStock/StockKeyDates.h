// Dates the stock key's parts share.
#pragma once

// Days since 1970-01-01 of a yyyymmdd date (proleptic Gregorian), so dates subtract as days.
long StockKeyDaysOf(int ymd);

// Quote field 3 is the trading day as a calendar time: the local midnight of a yyyymmdd date,
// so that the local date of it is that day in every time zone. 0x80000000 for no valid date.
long StockKeyTimeOfDate(int ymd);
// The local yyyymmdd of a calendar time; 0 for no time (not above 0, or 0x80000000).
int StockKeyDateOfTime(long t);
