/*
 * Shortens a number to a K, M, B or T text, choosing unit and decimals by its absolute size and
 * writing the result directly into the caller's string.
 */
#include "miratholm/docview/LargeNumberText.h"

#include <cmath>
#include <cstdio>

namespace {
// Straight into the caller's string: these run for every painted cell.
void Put(CString* out, const char* format, double v) {
  char buf[400];  // "%.f" of the largest double has 309 digits
  int n = snprintf(buf, sizeof(buf), format, v);
  if (n < 0) n = 0;
  // snprintf returns the length it needed, which can exceed what it stored.
  if (n >= static_cast<int>(sizeof(buf))) n = sizeof(buf) - 1;
  out->SetString(buf, n);
}
}  // namespace

void FormatNumberKMBT(double v, CString* out, BOOL twoDecimals) {
  if (!out) return;
  const double a = std::fabs(v);
  // The step is chosen before rounding: 999999 gives "1000K", not "1.00M". From 10000 on, whole
  // thousands lose the decimal: 12000 gives "12K", 12500 "12.5K".
  if (a >= 1e14) Put(out, "%.0fT", v * 1e-12);
  else if (a >= 1e12) Put(out, "%.2fT", v * 1e-12);
  else if (a >= 1e11) Put(out, "%.0fB", v * 1e-9);
  else if (a >= 1e9) Put(out, "%.2fB", v * 1e-9);
  else if (a >= 1e8) Put(out, "%.0fM", v * 1e-6);
  else if (a >= 1e6) Put(out, "%.2fM", v * 1e-6);
  else if (a >= 1e5) Put(out, "%.0fK", v * 0.001);
  else if (a >= 1e4) Put(out, v == std::trunc(v * 0.001) * 1000 ? "%.0fK" : "%.1fK", v * 0.001);
  else Put(out, twoDecimals ? "%.2f" : "%.f", v);
}
