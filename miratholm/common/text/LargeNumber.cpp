#include "miratholm/common/text/LargeNumber.h"

#include <cmath>
#include <cstdio>
#include <string_view>

#include "miratholm/common/text/NumberText.h"
#include "platform/win32/resstrings.h"

namespace {
CString UiString(UINT id) {
  std::string_view text;
  return FindResourceString(id, &text) ? CString(text.data(), static_cast<int>(text.size())) : CString();
}
}  // namespace

void FormatLargeNumber(double v, CString* out, BOOL twoDecimals) {
  if (!out) return;
  const double a = std::fabs(v);
  char buf[96];
  if (a >= 1e8) {
    std::snprintf(buf, sizeof(buf), a >= 1e10 ? "%.0f%s" : a >= 1e9 ? "%.1f%s" : "%.2f%s", v * 1e-8,
                  UiString(41463).GetString());
    *out = buf;
  } else if (a >= 1e4) {
    std::snprintf(buf, sizeof(buf), a >= 1e6 ? "%.0f%s" : a >= 1e5 ? "%.1f%s" : "%.2f%s", v * 1e-4,
                  UiString(41461).GetString());
    *out = buf;
  } else if (twoDecimals) {
    std::snprintf(buf, sizeof(buf), "%.2f", v);
    *out = buf;
    TrimTrailingZeros(*out);
  } else {
    std::snprintf(buf, sizeof(buf), "%.0f", v);
    *out = buf;
  }
}
