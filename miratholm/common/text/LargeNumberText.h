// Compact texts of large numbers for quote cells and labels.
#pragma once

#include "platform/mfc/afx.h"

// Compact text with T, B, M and K suffixes, thresholds on abs(v), boundaries inclusive:
// >= 1e14 "%.0fT", >= 1e12 "%.2fT" (of v x 1e-12); >= 1e11 "%.0fB", >= 1e9 "%.2fB" (of v x 1e-9);
// >= 1e8 "%.0fM", >= 1e6 "%.2fM" (of v x 1e-6); >= 1e5 "%.0fK" (of v x 0.001); >= 1e4 "%.1fK",
// or "%.0fK" for a whole number of thousands; below 1e4 "%.2f" with twoDecimals, else "%.f".
void FormatNumberKMBT(double v, CString* out, BOOL twoDecimals);
