#include "miratholm/common/text/LargeNumberText.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace {
// "%.*f" and a suffix straight into the caller's string (these run for every painted cell);
// std::to_chars gives printf's digits without its parsing of the format.
void Put(CString* out, double v, int decimals, char suffix = 0) {
  char buf[400];  // the largest double has 309 integer digits
  auto r = std::to_chars(buf, buf + sizeof(buf) - 1, v, std::chars_format::fixed, decimals);
  int n;
  if (r.ec == std::errc()) {
    n = static_cast<int>(r.ptr - buf);
  } else {
    n = snprintf(buf, sizeof(buf) - 1, "%.*f", decimals, v);
    if (n < 0) n = 0;
    if (n > static_cast<int>(sizeof(buf)) - 2) n = sizeof(buf) - 2;
  }
  if (suffix) buf[n++] = suffix;
  out->SetString(buf, n);
}
}  // namespace

void FormatNumberKMBT(double v, CString* out, BOOL twoDecimals) {
  if (!out) return;
  const double a = std::fabs(v);
  if (a >= 1e14) Put(out, v * 1e-12, 0, 'T');
  else if (a >= 1e12) Put(out, v * 1e-12, 2, 'T');
  else if (a >= 1e11) Put(out, v * 1e-9, 0, 'B');
  else if (a >= 1e9) Put(out, v * 1e-9, 2, 'B');
  else if (a >= 1e8) Put(out, v * 1e-6, 0, 'M');
  else if (a >= 1e6) Put(out, v * 1e-6, 2, 'M');
  else if (a >= 1e5) Put(out, v * 0.001, 0, 'K');
  else if (a >= 1e4) Put(out, v * 0.001, v == std::trunc(v * 0.001) * 1000 ? 0 : 1, 'K');
  else Put(out, v, twoDecimals ? 2 : 0);
}
