// Dates the stock key's parts share.
#pragma once

// Days since 1970-01-01 of a yyyymmdd date (proleptic Gregorian), so dates subtract as days.
long StockKeyDaysOf(int ymd);
