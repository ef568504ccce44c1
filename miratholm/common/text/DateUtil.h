// Dates a number of calendar months back, for the "last n months" ranges of queries and charts.
#pragma once

#include "platform/mfc/afx.h"

// The date months (0 or more) calendar months before today, at 00:00:00. A day the target month
// lacks (the 31st of a 30-day month, February 29th to 31st) steps back to the month's last day.
// FALSE, and out untouched, for a negative count or when no day of the target month can be set.
BOOL GetDateMonthsAgo(int months, COleDateTime* out);
// The same, counted back from the date of today (its time of day is ignored).
BOOL GetDateMonthsBefore(const COleDateTime& today, int months, COleDateTime* out);
