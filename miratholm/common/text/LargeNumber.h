// Large numbers with the unit words of the UI strings: ten thousands (41461) and hundred millions
// (41463), for the turnover cells of quote lists.
#pragma once
#include "platform/mfc/CString.h"
#include "platform/win32/wintypes.h"

// abs >= 1e10 "%.0f", >= 1e9 "%.1f", >= 1e8 "%.2f" of v x 1e-8 with word 41463; >= 1e6 "%.0f",
// >= 1e5 "%.1f", >= 1e4 "%.2f" of v x 1e-4 with word 41461; below 1e4 "%.2f" with trailing zeros
// and a trailing "." removed when twoDecimals is set, else "%.0f".
void FormatLargeNumber(double value, CString* out, BOOL twoDecimals);
