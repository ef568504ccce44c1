// Dates a number of calendar months back, for the "last n months" ranges of queries and charts,
// and the market's own day and time.
#pragma once

#include <ctime>

#include "platform/mfc/afx.h"

// The market's wall clock now as a calendar time: the quote server's clock, or the login
// server's (HalpGetServerDate / HalpGetServerTime); while neither tells, the machine's clock at
// the market's time (UTC+8), never the machine's own date and hour (a weekend's, another zone's).
// The books of the brokerage date their trades by it.
void GetMarketNow(std::tm* out);
// Today's date of the market (yyyymmdd), as GetMarketNow gives it.
long GetMarketToday();
// The local date (yyyymmdd) of a calendar time (seconds since 1970), such as a quote's trading
// day (quote field 3); 0 for no time (not above 0, or the no-value mark 0x80000000).
long LocalDateOfTime(long t);
// The date (yyyymmdd) days calendar days after a valid date (before it for a negative count).
long AddDaysToDate(long yyyymmdd, int days);

// The date months (0 or more) calendar months before today, at 00:00:00. A day the target month
// lacks (the 31st of a 30-day month, February 29th to 31st) steps back to the month's last day.
// FALSE, and out untouched, for a negative count or when no day of the target month can be set.
BOOL GetDateMonthsAgo(int months, COleDateTime* out);
// The same, counted back from the date of today (its time of day is ignored).
BOOL GetDateMonthsBefore(const COleDateTime& today, int months, COleDateTime* out);
