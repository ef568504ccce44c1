/*
 * Divides the chart's client rectangle into plots, label columns and a time row, and converts
 * prices and volumes to pixel rows and back. The label widths must be set on the layout before
 * CalcAreas, since they decide where the plot begins. The mapping functions keep no state: they
 * take the rectangles and the range from the caller, and a price read back with YToPrice needs the
 * same ones that PriceToY was given.
 */
#include "miratholm/tick/hk/CHKChartLayout.h"

#include <algorithm>
#include <cstdint>

#include "miratholm/common/style/CFontRef.h"
#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CWnd.h"

CFontRef* CHKChartTextComponent::GetFont() const { return m_pSettings ? m_pSettings->GetSmallerFont(1) : nullptr; }

BOOL CHKChartLayout::CalcAreas(CDC* dc, const RECT& client, RECT out[kAreaCount]) const {
  for (int i = 0; i < kAreaCount; ++i) out[i] = RECT{0, 0, 0, 0};
  CFontRef* font = GetFont();
  if (client.right <= client.left || client.bottom <= client.top || !font) return FALSE;
  RECT rc{client.left + 1, client.top + 1, client.right - 1, client.bottom - 1};
  rc.left += font->CalcTextSize(dc, "0.").cx;
  if (rc.left > rc.right) return FALSE;
  const CSize sz = font->CalcTextSize(dc, "00:00");
  const int w = sz.cx, h = sz.cy;
  if (h < 0) return FALSE;
  RECT time{rc.left, rc.bottom - h, rc.right, rc.bottom};
  // Half a text height and three pixels stay free above and below, so a label centred on the
  // plot's edge still fits.
  RECT plot{rc.left, rc.top + h / 2 + 3, rc.right, time.top - h / 2 - 3};
  if (plot.top > plot.bottom) return FALSE;
  // Too small for labels: the plot alone is returned, still with TRUE, and the other areas stay
  // empty. Callers have to test an area before drawing in it.
  if (plot.right - plot.left < 3 * w || plot.bottom - plot.top < h) {
    out[kPlot] = plot;
    return TRUE;
  }
  const int p = std::max(m_nPriceLabelWidth, 2), v = std::max(m_nVolumeLabelWidth, 2);
  // Both label columns end at the same x, and the wider one sets the plot's left edge.
  const int a = std::max(p, v);
  const int height = plot.bottom - plot.top;
  // Volume takes 33 percent, rounded down: a height of 200 gives 66 to volume and 134 to price.
  const int ph = height - height * 33 / 100;
  out[kPriceLabels] = RECT{plot.left + a - p, plot.top - h / 2, plot.left + a, plot.top + ph + h / 2};
  // Starts where the price labels end, half a text height below the dividing line, so the two
  // columns do not overlap.
  out[kVolumeLabels] = RECT{plot.left + a - v, out[kPriceLabels].bottom, plot.left + a, plot.bottom + h / 2};
  plot.left += a + 3;
  plot.right -= 3;
  out[kPlot] = plot;
  out[kPricePlot] = RECT{plot.left, plot.top, plot.right, plot.top + ph};
  out[kVolumePlot] = RECT{plot.left, plot.top + ph, plot.right, plot.bottom};
  // Lets the first time label be centred on the plot's left edge.
  time.left = plot.left - w / 2;
  time.right = plot.right;
  out[kTimeRow] = time;
  return TRUE;
}

// FALSE also means that the area is empty, as kUnused is in every layout. The index must be below
// kAreaCount; it is not checked.
BOOL CHKChartLayout::GetArea(CWnd* wnd, int which, RECT* out) const {
  *out = RECT{0, 0, 0, 0};
  if (!wnd || !wnd->m_hWnd) return FALSE;
  RECT client;
  wnd->GetClientRect(&client);
  RECT areas[kAreaCount];
  if (!CalcAreas(nullptr, client, areas)) return FALSE;
  *out = areas[which];
  return out->right > out->left && out->bottom > out->top;
}

int CHKChartScale::GetLabelHeight(CDC* dc) const {
  CFontRef* font = GetFont();
  return font ? font->CalcTextSize(dc, "0").cy * 108 / 100 : 0;
}

namespace {

// The last usable row is bottom - 1. With rows 0 to 50 and a range of 100 to 110, 105 gives 50 -
// 50 * 5 / 10 = 25. The 64-bit product cannot overflow for int prices and screen heights, and
// values outside the range are held at the edges.
int MapSingle(int64_t value, const RECT& rc, int64_t high, int64_t low) {
  if (high == low) return rc.top;
  const int64_t bottom = rc.bottom - 1;
  const int64_t y = bottom - (bottom - rc.top) * (value - low) / (high - low);
  return static_cast<int>(std::clamp<int64_t>(y, rc.top, std::max<int64_t>(rc.top, bottom)));
}

double MapSingleF(double value, const RECT& rc, double high, double low) {
  if (high == low) return rc.top;
  const double bottom = rc.bottom - 1;
  const double y = bottom - (bottom - rc.top) * (value - low) / (high - low);
  return std::clamp(y, static_cast<double>(rc.top), std::max<double>(rc.top, bottom));
}

}  // namespace

int PriceToY(int value, const RECT& upper, const RECT& lower, int ref, int high, int low, BOOL single) {
  if (high == low) return upper.top;
  if (single) return MapSingle(value, upper, high, low);
  // The reference belongs to the upper part and lands on its last row. When it equals the high
  // there is no range to divide by, so the top is returned.
  if (value >= ref) return ref == high ? upper.top : MapSingle(value, upper, high, ref);
  return ref == low ? lower.top : MapSingle(value, lower, ref, low);
}

double PriceToYf(double value, const RECT& upper, const RECT& lower, double ref, double high, double low,
                 BOOL single) {
  if (high == low) return upper.top;
  if (single) return MapSingleF(value, upper, high, low);
  if (value >= ref) return ref == high ? upper.top : MapSingleF(value, upper, high, ref);
  return ref == low ? lower.top : MapSingleF(value, lower, ref, low);
}

double YToPrice(double y, const RECT& upper, const RECT& lower, double ref, double high, double low, BOOL single) {
  // The clamp makes a y outside the rectangle read as the nearest end of the range; a flat range
  // or a rectangle without height reads as hi.
  auto inverse = [](double y, const RECT& rc, double hi, double lo) {
    const double bottom = rc.bottom - 1;
    y = std::clamp(y, static_cast<double>(rc.top), std::max<double>(rc.top, bottom));
    if (bottom <= rc.top || hi == lo) return hi;
    return lo + (bottom - y) * (hi - lo) / (bottom - rc.top);
  };
  if (single) return inverse(y, upper, high, low);
  // With upper rows 0 to 50, y = 50 still reads as the reference, and lower prices begin at the
  // next row.
  if (y <= upper.bottom - 1) return inverse(y, upper, high, ref);
  return inverse(y, lower, ref, low);
}

int VolumeToY(double v, const RECT& plot, double maximum) {
  // Without volume everything sits on the baseline.
  if (maximum == 0) return plot.bottom - 1;
  const double y = (plot.bottom - 1) - (plot.bottom - 1 - plot.top) * v / maximum;
  return std::max(plot.top, static_cast<int>(y));
}

double YToVolume(int y, const RECT& plot, double maximum) {
  // The span is one less than the height, to match the bottom - 1 baseline of VolumeToY.
  const int span = plot.bottom - plot.top - 1;
  if (span <= 0 || maximum == 0) return 0;
  const double v = (plot.bottom - 1 - y) * maximum / span;
  return v < 0 ? 0 : v;
}
