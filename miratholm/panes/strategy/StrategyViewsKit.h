#pragma once

// The texts, numbers and painting the strategy views share.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

#include "miratholm/common/text/DateUtil.h"
#include "miratholm/panes/strategy/StrategyOrders.h"
#include "platform/mfc/CDC.h"
#include "platform/win32/codepage.h"

namespace strategyviews {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr UINT kRefreshTimer = 9171;

inline CString Text(const std::string& utf8) { return CString(Utf8ToAcp(utf8).c_str()); }

inline std::string Num(double v, int decimals) {
  if (!std::isfinite(v)) return "--";
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

// The market's day: the days left to an expiry count from it.
inline int32_t Today() { return static_cast<int32_t>(GetMarketToday()); }

inline bool IsNoValue(long v) { return v == static_cast<long>(static_cast<int>(0x80000000u)) || v == LONG_MIN; }

// A leg's contract: the futures' symbol and name, or an option's strike, month and kind.
inline std::string LegContractText(const StrategyLeg& l) { return l.IsOption() ? LegName(l) : l.id + " " + LegName(l); }

// A leg as the grid and the look-up list name it: side, strike, month and kind.
inline std::string LegText(const StrategyLeg& l) { return (l.side == 'S' ? "賣 " : "買 ") + LegContractText(l); }

inline void FillGradient(CDC* dc, const CRect& r, COLORREF top, COLORREF bottom) {
  const int h = std::max(1, r.Height());
  for (int y = 0; y < h; y += 2) {
    auto mix = [&](int a, int b) { return a + (b - a) * y / h; };
    const COLORREF c = RGB(mix(GetRValue(top), GetRValue(bottom)), mix(GetGValue(top), GetGValue(bottom)),
                           mix(GetBValue(top), GetBValue(bottom)));
    dc->FillSolidRect(r.left, r.top + y, r.Width(), std::min(2, h - y), c);
  }
}

}  // namespace strategyviews
