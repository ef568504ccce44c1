// The deal chart's rate line: the minute buckets joined at the last rate of each x, in the pen of
// the first rate there against the point the line comes from.
#include <algorithm>

#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxStock/StockFieldID.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "miratholm/tick/child/CTickChartModuleWnd.h"
#include "platform/mfc/CDC.h"

namespace {
constexpr int kColLineFlat = 78, kColLineUp = 76, kColLineDown = 77;
constexpr int kLeadIn = 10;

bool Given(int v) { return v != 0 && v != static_cast<int>(0x80000000u); }
}  // namespace

void CTickChartChequeRateModuleWnd::DrawMinPrice(CDC* dc, CStockKey* key, const RECT& p) {
  CTickModeData* md = GetTickModeData();
  CColorScheme* scheme = GetColorScheme();
  if (!dc || !key || !md || !scheme) return;
  const int width = std::clamp(md->GetLineWidth(), 1, 4);
  const bool byDirection = md->GetLineColor() == 2;
  const COLORREF flatColour = scheme->GetColor(kColLineFlat);
  CPen flat(PS_SOLID, width, flatColour);
  CPen up(PS_SOLID, width, byDirection ? scheme->GetColor(kColLineUp) : flatColour);
  CPen down(PS_SOLID, width, byDirection ? scheme->GetColor(kColLineDown) : flatColour);
  const int n = GetTickCurrentIndex(key, m_nQuoteSeries);
  if (n <= 0 || m_sessions.Count() == 0) return;
  CPenSelector ps(dc, &flat);
  const int ref = GetReferencePrice(key);
  auto yOf = [&](int rate) { return TickValueToY(rate, m_nPriceBottom, m_nPriceTop, p.top, p.bottom); };
  struct Point {
    int x, y, value;
  };
  const int y0 = yOf(ref);
  int x0 = LeadInX(p);
  dc->MoveTo(x0, y0);
  if (md->GetChart() != 3) {
    x0 += kLeadIn;
    dc->LineTo(x0, y0);
  }
  Point drawn{x0, y0, ref}, pending = drawn;
  int openValue = ref, openY = y0;
  auto lineTo = [&](int x, int y) {
    dc->SelectObject(openValue > drawn.value ? &up : openValue < drawn.value ? &down : &flat);
    dc->LineTo(x, y);
  };
  for (int i = 0; i < n; ++i) {
    const int t = GetTickField(key, m_nQuoteSeries, i, SF_TIME), rate = GetTickField(key, m_nQuoteSeries, i, SF_BARCLOSE);
    if (!Given(t) || !Given(rate)) continue;
    const Point at{XOfTime(static_cast<unsigned>(t), p), yOf(rate), rate};
    if (at.x <= 0 || at.y <= 0 || at.x < pending.x) continue;
    if (at.x == pending.x) {
      // A later bucket on the same x moves the point there; the pen keeps the first one's rate.
      pending.y = at.y;
      pending.value = at.value;
      continue;
    }
    if (pending.x != drawn.x || pending.y != drawn.y) {
      lineTo(pending.x, pending.y);
      drawn = pending;
    }
    pending = at;
    openValue = at.value;
    openY = at.y;
  }
  lineTo(pending.x, openY);
}
