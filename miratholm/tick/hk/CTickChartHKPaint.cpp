// How the Hong Kong intraday chart paints: one picture of the whole client area in the tick
// pane's off-screen context (the paint context itself when the pane has none), copied to the
// screen at once; the same picture for a print, from what the screen showed last.
#include <algorithm>
#include <cmath>

#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/paint/DrawPrimitives.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/text/QuoteValueText.h"
#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "miratholm/tick/hk/CTickChartHKModuleWnd.h"
#include "platform/mfc/CDC.h"

namespace {

bool Valid(long v) { return v != 0 && v != kHKNoValue; }
bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// Text at (x, y) in the font and colours, cut to clip; the context keeps its own font, colours
// and background mode.
void DrawClippedText(CDC* dc, const CString& text, int x, int y, const RECT* clip, CFont* font, COLORREF fore,
                     COLORREF back, UINT options) {
  const int saved = dc->SaveDC();
  dc->SetTextColor(fore);
  dc->SetBkColor(back);
  dc->SetBkMode(OPAQUE);
  if (font) dc->SelectObject(font);
  dc->ExtTextOut(x, y, ETO_CLIPPED | options, clip, text, nullptr);
  dc->RestoreDC(saved);
}

// Right-aligned at the column's right edge, centred on y, cut to the column.
void DrawColumnLabel(CDC* dc, CFontRef* font, const CString& text, const RECT& column, int y, COLORREF fore,
                     COLORREF back) {
  if (text.IsEmpty()) return;
  const CSize size = font->CalcTextSize(dc, text);
  DrawClippedText(dc, text, column.right - size.cx, y - size.cy / 2, &column, font->GetFont(), fore, back, 0);
}

}  // namespace

void CTickChartHKModuleWnd::DrawHourAxis(CDC* dc, const RECT& plot, const RECT& time) {
  CFontRef* font = m_text.GetFont();
  if (!font) return;
  const CSize zero = font->CalcTextSize(dc, "0");
  const int gap = std::max<int>(zero.cx, 3);
  if (plot.right - plot.left < 2 * zero.cx || plot.bottom - plot.top < zero.cy) return;
  const COLORREF fore = m_pScheme->GetColor(74), back = m_pScheme->GetColor(20), grid = m_pScheme->GetColor(73);
  int lastRight = 0;
  bool drawn = false;
  for (int s = 0; s < 2; ++s) {
    const int start = m_map.GetStart(s), end = m_map.GetEnd(s);
    if (start == end) continue;
    int first = static_cast<int>(std::ceil(start / 3600.0));
    // Without a lunch break the afternoon's first hour is the morning's last.
    if (s == 1 && m_map.GetEnd(0) % 86400 == start % 86400) ++first;
    const int last = static_cast<int>(std::floor(end / 3600.0));
    for (int hour = first; hour <= last; ++hour) {
      const int x = m_map.TimeToX(plot, hour * 3600);
      CString label;
      // A session past midnight reads its hours on the next day's clock.
      label.Format("%d:00", ((hour % 24) + 24) % 24);
      const int w = font->CalcTextSize(dc, label).cx;
      if ((!drawn || x - w / 2 > lastRight + gap) && x + w / 2 < time.right) {
        DrawClippedText(dc, label, x - w / 2, time.top, &time, font->GetFont(), fore, back, 0);
        dc->FillSolidRect(x, plot.bottom, 1, zero.cy / 2, fore);
        lastRight = x + w / 2;
        drawn = true;
      }
      if (x != plot.left + 1 && x != plot.right - 1) DrawDottedLine(dc, x, plot.top + 1, x, plot.bottom, 170, grid, back);
    }
  }
}

void CTickChartHKModuleWnd::DrawPriceGrid(CDC* dc, const RECT& plot, const RECT& labels) {
  CStockKey* key = GetStockKey();
  const CHKPriceScale& scale = m_shownPrice;
  if (!key || (scale.m_high == 0 && scale.m_low == 0) || scale.GetLayoutKind() == 0) return;
  CFontRef* font = m_text.GetFont();
  if (!font) return;
  const int r = scale.GetReferencePrice(key);
  const BOOL percent = scale.IsPercentLabels();
  RECT upper, lower;
  int refY = 0;
  if (!scale.SplitAtReference(plot, &upper, &lower, &refY)) return;
  const COLORREF back = m_pScheme->GetColor(20), grid = m_pScheme->GetColor(73);
  DrawDottedLine(dc, plot.left + 1, refY, plot.right, refY, 204, m_pScheme->GetColor(90), back);
  const long up = key->GetField(10), down = key->GetField(11), field6 = key->GetField(6);
  auto priceText = [&](long v) {
    CString t;
    if (v == kHKNoValue) t = "--";
    else if (scale.IsIndexFormatted()) scale.FormatIndexPrice(static_cast<int>(v), t, FALSE);
    else key->GetPriceString(static_cast<int>(v), t);
    return t;
  };
  for (int p : scale.m_labels) {
    if (p < scale.m_low || p > scale.m_high) continue;
    const int y = PriceToY(p, upper, lower, r, scale.m_high, scale.m_low, FALSE);
    const CString shown = priceText(p);
    CString text = shown;
    if (percent) {
      text.Empty();
      if (Valid(p) && Valid(r)) key->GetPriceChangeRatioString(key->CalcPriceRatio(p, r), text);
    }
    // A limit price is told by its text, as the user reads it.
    int fore = !Valid(p) || field6 < 1 ? 27 : p > r ? 28 : p < r ? 29 : 27, fill = 20;
    if (Valid(up) && priceText(up) == shown) fore = 347, fill = 31;
    else if (Valid(down) && priceText(down) == shown) fore = 348, fill = 33;
    DrawColumnLabel(dc, font, text, labels, y, m_pScheme->GetColor(fore), m_pScheme->GetColor(fill));
    const bool apart = scale.IsIndexFormatted() ? y != refY : std::abs(y - refY) > 2;
    if (p != r && apart && y - plot.top > 3) DrawDottedLine(dc, plot.left + 1, y, plot.right, y, 170, grid, back);
  }
}

void CTickChartHKModuleWnd::DrawVolume(CDC* dc, const RECT& plot, const RECT& labels) {
  CStockKey* key = GetStockKey();
  const CHKVolumeScale& scale = m_shownVolume;
  if (!key || !scale.IsVolumeScaled()) return;
  unsigned maximum = 0, step = 0;
  CFontRef* font = m_text.GetFont();
  if (font && scale.CalcStep(&maximum, &step)) {
    const int h = font->CalcTextSize(dc, "0").cy;
    const COLORREF fore = m_pScheme->GetColor(21), back = m_pScheme->GetColor(20), grid = m_pScheme->GetColor(73);
    // A label whose text reads as nothing (a value below the shown unit) is left out.
    CString zero;
    FormatStockFieldValue(key, &zero, 0, 51, nullptr, 0);
    for (int i = 0; i < 4; ++i) {
      const unsigned v = scale.m_labels[i];
      CString text;
      FormatStockFieldValue(key, &text, v, 51, nullptr, 0);
      if (i > 0 && (text == zero || v == scale.m_labels[i - 1])) continue;
      const int y = VolumeToY(v, plot, maximum);
      if (y < plot.top + h * 108 / 100) break;
      DrawColumnLabel(dc, font, text, labels, y, fore, back);
      if (v != 0) DrawDottedLine(dc, plot.left + 1, y, plot.right, y, 170, grid, back);
    }
  }
  // Without rows of its own the volume plot has no bars (they would stand at the window's edge).
  if (Empty(plot)) return;
  CPen pen(PS_SOLID, 1, m_pScheme->GetColor(75));
  CPenSelector ps(dc, &pen);
  for (size_t i = 0; i < scale.m_minutes.size() && i < scale.m_volumes.size(); ++i) {
    if (scale.m_volumes[i] == 0) continue;
    const int x = m_map.TimeToX(plot, static_cast<int>(scale.m_minutes[i]));
    dc->MoveTo(x, VolumeToY(scale.m_volumes[i], plot, scale.m_max));
    dc->LineTo(x, plot.bottom - 1);
  }
}

void CTickChartHKModuleWnd::DrawLines(CDC* dc, const RECT& plot) {
  CStockKey* key = GetStockKey();
  CTickModeData* md = GetTickModeData();
  if (!key || !md) return;
  const CHKPriceScale& scale = m_shownPrice;
  RECT upper, lower;
  int high, low, ref;
  BOOL single;
  if (!scale.GetMapping(plot, &upper, &lower, &high, &low, &ref, &single)) return;
  const int width = std::max(1, md->GetLineWidth());
  const int x0 = m_map.TimeToX(plot, m_map.GetStart(0));
  const int y0 = PriceToY(ref, upper, lower, ref, high, low, single);
  // Compare lines first, scaled to the symbol's reference. A compare symbol without a reference
  // of its own has no scale: its line would lie under the plot, across the volume bars.
  for (size_t c = 0; c < m_compare.size(); ++c) {
    CStockKey* k = m_compare[c];
    const int cr = scale.GetReferencePrice(k);
    if (k->GetField(3) != key->GetField(3) || cr <= 0 || k->GetTickCurrentIndex(1) == 0) continue;
    CPen pen(PS_SOLID, std::max(1, width - 1), m_pScheme->GetColor(static_cast<int>(std::min<size_t>(79 + c, 88))));
    CPenSelector ps(dc, &pen);
    dc->MoveTo(x0, y0);
    int lastX = x0;
    bool broken = false;
    const int n = k->GetTickCurrentIndex(1);
    for (int i = 0; i < n; ++i) {
      if (!CHKTimeMap::IsValidTick(k, i)) continue;
      const int x = m_map.TimeToX(plot, static_cast<int>(k->GetTickField(1, i, 47)));
      const double v = static_cast<double>(k->GetTickField(1, i, 48)) * ref / cr;
      const int y = static_cast<int>(PriceToYf(v, upper, lower, ref, high, low, single));
      if (x < 0 || y < 0 || x < lastX) continue;
      // A point on the edge (a deal the mapping could not place) breaks the line, and so does the
      // point after it.
      const bool edge = x == 0 || y == 0;
      if (edge || broken) dc->MoveTo(x, y);
      else dc->LineTo(x, y);
      broken = edge;
      lastX = x;
    }
  }
  // The symbol's line, gathered by pixel column.
  const bool direction = md->GetLineColor() == 2;
  CPen flat(PS_SOLID, width, m_pScheme->GetColor(78)), rise(PS_SOLID, width, m_pScheme->GetColor(76)),
      fall(PS_SOLID, width, m_pScheme->GetColor(77));
  CPenSelector ps(dc, &flat);
  int prevX = x0, prevY = y0, prevLast = ref;
  int col = -1, colFirstY = 0, colFirstP = 0, colTop = 0, colBottom = 0, colLastY = 0, colLastP = 0;
  auto finish = [&]() {
    if (col < 0) return;
    CPen* join = !direction ? &flat : colFirstP < prevLast ? &fall : colFirstP > prevLast ? &rise : &flat;
    dc->SelectObject(join);
    dc->MoveTo(prevX, prevY);
    dc->LineTo(col, colFirstY);
    if (colTop != colLastY) {
      dc->SelectObject(direction ? &fall : &flat);
      dc->MoveTo(col, colTop);
      dc->LineTo(col, colLastY);
    }
    if (colBottom != colLastY) {
      dc->SelectObject(direction ? &rise : &flat);
      dc->MoveTo(col, colBottom);
      dc->LineTo(col, colLastY);
    }
    prevX = col;
    prevY = colLastY;
    prevLast = colLastP;
  };
  const int n = key->GetTickCurrentIndex(1);
  for (int i = 0; i < n; ++i) {
    if (!CHKTimeMap::IsValidTick(key, i)) continue;
    const int p = static_cast<int>(key->GetTickField(1, i, 48));
    const int x = m_map.TimeToX(plot, static_cast<int>(key->GetTickField(1, i, 47)));
    const int y = PriceToY(p, upper, lower, ref, high, low, single);
    if (x <= 0 || y <= 0 || x < col) continue;
    if (x == col) {
      colTop = std::min(colTop, y);
      colBottom = std::max(colBottom, y);
      colLastY = y;
      colLastP = p;
      continue;
    }
    finish();
    col = x;
    colFirstY = colTop = colBottom = colLastY = y;
    colFirstP = colLastP = p;
  }
  finish();
  dc->SelectObject(&flat);
}

void CTickChartHKModuleWnd::DrawPicture(CDC* dc, const RECT a[CHKChartLayout::kAreaCount]) {
  const RECT& plot = a[CHKChartLayout::kPlot];
  const RECT& pricePlot = a[CHKChartLayout::kPricePlot];
  const RECT& volumePlot = a[CHKChartLayout::kVolumePlot];
  dc->FillSolidRect(&plot, m_pScheme->GetColor(41));
  DrawHourAxis(dc, plot, a[CHKChartLayout::kTimeRow]);
  DrawPriceGrid(dc, pricePlot, a[CHKChartLayout::kPriceLabels]);
  DrawVolume(dc, volumePlot, a[CHKChartLayout::kVolumeLabels]);
  CBrush frame(m_pScheme->GetColor(70));
  dc->FrameRect(Empty(pricePlot) ? &plot : &pricePlot, &frame);
  CTickModeData* md = GetTickModeData();
  if (md && md->GetVolume() == 2 && !Empty(volumePlot)) dc->FrameRect(&volumePlot, &frame);
  // An empty price plot has no rows to map the lines into.
  if (!Empty(pricePlot)) DrawLines(dc, pricePlot);
}

void CTickChartHKModuleWnd::OnDraw(CDC* dc) {
  if (!dc || !m_pScheme || !dynamic_cast<CPaintDC*>(dc)) return;
  RECT client;
  GetClientRect(&client);
  CDC* mem = GetMemDC(client.right, client.bottom, FALSE);
  CDC* target = mem ? mem : dc;
  // The off-screen context is shared by the pane's windows: whatever another left selected or
  // clipped goes back when the picture is done.
  const int saved = target->SaveDC();
  target->SelectClipRgn(nullptr);
  target->FillSolidRect(&client, m_pScheme->GetColor(20));
  AttachAll();
  CopyScaleResults();
  m_layout.m_nPriceLabelWidth = m_shownPrice.m_labelWidth;
  m_layout.m_nVolumeLabelWidth = m_shownVolume.m_labelWidth;
  RECT a[CHKChartLayout::kAreaCount];
  if (m_layout.CalcAreas(target, client, a)) {
    DrawPicture(target, a);
    if (!dc->IsPrinting()) {
      CRgn clip;
      clip.CreateRectRgnIndirect(&client);
      dc->SelectClipRgn(&clip);
      // The current tool's feedback goes over the picture (none while the pane switches it off).
      DrawToolFeedback(target);
    }
  }
  target->RestoreDC(saved);
  if (mem) dc->BitBlt(0, 0, client.right, client.bottom, mem, 0, 0, SRCCOPY);
}

void CTickChartHKModuleWnd::DrawBackground(CDC* dc, int) {
  if (!dc || !m_hWnd || !m_pScheme) return;
  RECT client;
  GetClientRect(&client);
  dc->FillSolidRect(&client, m_pScheme->GetColor(20));
  AttachAll();
  RECT a[CHKChartLayout::kAreaCount];
  if (m_layout.CalcAreas(dc, client, a)) DrawPicture(dc, a);
}
