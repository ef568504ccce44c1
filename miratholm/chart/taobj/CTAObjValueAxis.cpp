// The value axes of a chart whose range is fixed by its caller (the two-symbol chart brings both
// series to one ratio first): labels for exactly that range, drawn on either side of the plot,
// and a second scale written at the first one's label heights.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/chart/taobj/CTAObj.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/paint/DrawPrimitives.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/layout/settings/CModeData.h"
#include "platform/mfc/afxwin.h"

namespace {

bool Overlaps(const RECT& a, const RECT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Digits after the point of a tick in display units ("%f", trailing zeros cut).
int TickDecimals(double tick, int decimalPt) {
  double scale = 1.0;
  for (int i = decimalPt; i > 0; i--) scale *= 10.0;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%f", tick / scale);
  std::string t = buf;
  while (!t.empty() && t.back() == '0') t.pop_back();
  const size_t dot = t.find('.');
  return dot == std::string::npos ? 0 : static_cast<int>(t.size() - dot - 1);
}

constexpr int kSideLeft = 2;
constexpr int kTextMargin = 3;

}  // namespace

void CTAObj::SetAreaRange(CStockKey* key, CModeData* settings, const RECT& plot, double max, double min, int area,
                          BOOL logScale) {
  if (area < 0 || area > 6) return;
  m_dAreaMax[area] = max;
  m_dAreaMin[area] = min;
  if (area != 0) return;
  m_vecValueLabel.clear();
  if (!key || !key->IsQuoteValid() || !(max > min) || max == 0 || min == 0) return;
  CFontRef* font = settings ? settings->GetSmallerFont(1) : nullptr;
  const int fontHeight = font ? font->GetHeight() : 0;
  const int height = plot.bottom - plot.top;
  const int type = key->GetSymbolType();
  double tick = type == 17 ? key->FindSpread(1) : key->FindSpread(static_cast<int>(max));
  if (tick <= 0 || height < std::max(1, fontHeight)) return;
  double scale = 1.0;
  for (int i = key->GetDecimalPt(); i > 0; i--) scale *= 10.0;
  // A high-priced symbol with a small tick labels whole display units rather than ticks.
  if (type != 17 && type != 6 && min / tick >= 10000 && min / scale > 1000) tick *= scale;
  // The smallest multiple of the tick that keeps the labels a font height and 4 pixels apart.
  double step = std::ceil((fontHeight + 4) / (((height - 1) * tick) / (max - min))) * tick;
  if (type == 17 && static_cast<long long>(step) % 10 != 0) step = static_cast<double>((static_cast<long long>(step) / 10 + 1) * 10);
  if (!(step > 0)) return;
  const int k = TickDecimals(tick, key->GetDecimalPt());
  m_nAreaDecimals[0] = k + 1;
  for (double v = std::floor(max / step) * step; v >= min; v -= step)
    if (v <= max) m_vecValueLabel.push_back({ValueToY(v, plot, max, min, logScale), FormatAxisPrice(key, v, k)});
}

void CTAObj::GetValueLabels(std::vector<int>* heights) const {
  if (!heights) return;
  heights->clear();
  for (const ValueLabel& l : m_vecValueLabel) heights->push_back(l.y);
}

void CTAObj::DrawValueAxis(CDC* dc, CStockKey* key, const RECT& plot, const RECT& axis, const RECT& client, BOOL grid,
                           CFont* font, int side) {
  if (!dc || !key) return;
  CFontSelector sel(dc, font);
  const int h = static_cast<int>(dc->GetTextExtent(CString("9")).cy);
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  const COLORREF oldColor = dc->SetTextColor(GetColor(223));
  RECT last = {0, 0, 0, 0};
  bool any = false;
  for (const ValueLabel& l : m_vecValueLabel) {
    if (grid) DrawDottedLine(dc, plot.left, l.y, plot.right, l.y, 0xAA, GetColor(73), GetColor(20));
    if (axis.right <= axis.left) continue;
    RECT r = side == kSideLeft ? RECT{axis.left, l.y - h / 2, axis.right - kTextMargin, l.y - h / 2 + h}
                               : RECT{axis.left + kTextMargin, l.y - h / 2, axis.right, l.y - h / 2 + h};
    if (r.top < std::max(axis.top, client.top) || r.bottom > std::min(axis.bottom, client.bottom)) continue;
    if (any && Overlaps(r, last)) continue;
    last = r;
    any = true;
    dc->DrawText(l.text, &r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | (side == kSideLeft ? DT_RIGHT : DT_LEFT));
  }
  dc->SetTextColor(oldColor);
  dc->SetBkMode(oldMode);
}

void CTAObj::DrawCompareValueAxis(CDC* dc, CStockKey* key, const RECT& plot, const RECT& axis, const RECT& client,
                                  const std::vector<int>& heights, BOOL grid, CFont* font, BOOL logScale) {
  const double max = m_dAreaMax[0], min = m_dAreaMin[0];
  if (!dc || !key || !(max > min) || plot.bottom <= plot.top) return;
  CFontSelector sel(dc, font);
  const int h = static_cast<int>(dc->GetTextExtent(CString("9")).cy);
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  const COLORREF oldColor = dc->SetTextColor(GetColor(222));
  RECT last = {0, 0, 0, 0};
  bool any = false;
  for (int y : heights) {
    if (grid) DrawDottedLine(dc, plot.left, y, plot.right, y, 0xAA, GetColor(73), GetColor(20));
    RECT r = {axis.left, y - h / 2, axis.right - kTextMargin, y - h / 2 + h};
    if (r.top < std::max(axis.top, client.top) || r.bottom > std::min(axis.bottom, client.bottom)) continue;
    if (any && Overlaps(r, last)) continue;
    last = r;
    any = true;
    // The value at that height to the symbol's last digit, rounded.
    const double v = std::round(YToValue(plot, y, max, min, logScale));
    dc->DrawText(FormatAxisPrice(key, v, key->GetDecimalPt()), &r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_RIGHT);
  }
  dc->SetTextColor(oldColor);
  dc->SetBkMode(oldMode);
}
