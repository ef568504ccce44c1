/*
 * Draws a day's traded volume by price as horizontal bars, with prices up the left edge and
 * volumes along the bottom. The folded price rows in m_display feed two scales, the price range
 * kept in m_nHigh and m_nLow and a volume maximum worked out at each paint. DrawChart fixes the
 * plot from the widths of the labels on both scales, then paints the grid and labels before the
 * bars, so the bars lie on top. Painting also refills m_lines, m_plot and the bars' tool tips.
 * Showing, hiding or changing the symbol reloads or clears the rows and asks for a repaint.
 */
#include "miratholm/tick/child/CTickPVHChartWnd.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxUI/CGoxToolTip.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/paint/DrawPrimitives.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/text/QuoteValueText.h"
#include "miratholm/layout/settings/CModeData.h"
#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/afxmsg.h"

IMPLEMENT_DYNCREATE(CTickPVHChartWnd, CTickPVHWnd)

BEGIN_MESSAGE_MAP(CTickPVHChartWnd, CTickPVHWnd)
  ON_WM_CREATE()
END_MESSAGE_MAP()

namespace {

constexpr UINT kScrollId = 7606;
// The cast through int keeps this marker negative where long has 64 bits; a direct cast from the
// unsigned value would give 2147483648 there and never match a negative marker.
constexpr long kPvNoValue = static_cast<long>(static_cast<int>(0x80000000u));
// The kCol values are indexes handed to the scheme's GetColor, not colours themselves.
constexpr int kColBack = 20, kColFlat = 27, kColUp = 28, kColDown = 29, kColUpLimitBack = 31, kColDownLimitBack = 33;
constexpr int kColPlot = 41, kColFrame = 70, kColGrid = 73, kColVolumeText = 96, kColLine = 97, kColCurrent = 99;
constexpr int kColUpLimitText = 347, kColDownLimitText = 348;
constexpr UINT kStrTipOne = 43660, kStrTipRange = 43661;

// Edges are half-open, so rectangles that merely share a border do not meet.
bool Meets(const RECT& a, const RECT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Puts the arguments into the loaded text by hand, each %s taking the next one in order. Inserted
// text is not scanned again, so a percent sign in a value stays as it is; a fourth %s would be
// copied literally.
CString FillTip(UINT id, const CString& a, const CString& b, const CString& c) {
  CString fmt, out;
  fmt.LoadString(id);
  const CString* args[3] = {&a, &b, &c};
  int used = 0;
  for (int i = 0; i < fmt.GetLength(); ++i) {
    if (fmt[i] == '%' && i + 1 < fmt.GetLength() && fmt[i + 1] == 's' && used < 3) {
      out += *args[used++];
      ++i;
    } else {
      out += fmt[i];
    }
  }
  return out;
}

}  // namespace

CTickPVHChartWnd::CTickPVHChartWnd() { m_bChart = TRUE; }

// ---- Scales ------------------------------------------------------------------------------------

BOOL CTickPVHChartWnd::CalcPriceRange(CStockKey* key, long* high, long* low) {
  *high = *low = -1;
  const int n = m_display.GetSize();
  if (n == 0 || !key) return FALSE;
  // The rows must be in rising price order: the last gives the high and the first the low, with no
  // search between them.
  long h = m_display.fnGetSession(n - 1, 1)->m_price;
  long l = m_display.fnGetSession(0, 1)->m_price;
  // A single traded price would leave a range of zero height, so it is widened to the neighbouring
  // price on each side.
  if (h == l) {
    h = key->FindUpperPrice(static_cast<int>(h));
    l = key->FindLowerPrice(static_cast<int>(l));
  }
  // At frequency 1 the range is held within fields 10 and 11 when they have values. With one price
  // sitting at field 10, the widened high is cut back to that price and the range extends
  // downwards only.
  if (m_nFreq == 1) {
    const long up = key->GetField(10), down = key->GetField(11);
    if (up != kPvNoValue && up > 0) h = std::min(h, up);
    if (down != kPvNoValue && down > 0) l = std::max(l, down);
  }
  *high = h;
  *low = l;
  return TRUE;
}

// Finds a round end for the volume axis above the largest volume m, leaving about a fifth spare. m
// = 100 gives v = 120 and an end of 140; m = 1000 gives v = 1200 and an end of 2000. With no
// volume the end is 12, so later divisions by it still work.
BOOL CTickPVHChartWnd::CalcVolumeAxisMax(double m, double* axisMax) {
  if (m == 0.0) {
    *axisMax = 12.0;
    return TRUE;
  }
  const double v = m * 1.2000000000000002;
  int n = 0;
  // Counts the tens in v, so P is its power of ten: 5520 gives n = 3 and P = 1000. The limit of
  // 300 ends the loop even for an infinite value.
  for (double w = v; w > 10.0 && n < 300; w *= 0.1) ++n;
  const double P = std::pow(10.0, n);
  const double t = std::trunc(v);
  auto multiple = [](double a, double b) { return b > 0 && std::fmod(a, b) == 0.0; };
  double r;
  // Below 200 the result moves to the next multiple of 20 even when t is one already; the branches
  // after this keep an exact multiple, so v = 360 stays 360.
  if (v < 200) r = (std::trunc(t / 20) + 1) * 20;
  else if (v <= 400) r = multiple(t, 40) ? t : 40 * std::trunc(v * 0.025 + 1);
  else if (v <= 600) r = multiple(t, 80) ? t : 80 * std::trunc(v * 0.0125 + 1);
  else if (multiple(t, P)) r = t;
  else {
    // Above four units of P the step doubles: v = 5520 has t / P = 5, so the step is 2000 and the
    // end 6000.
    const double step = std::trunc(t / P) > 4 ? 2 * P : P;
    r = step * std::trunc(v / step + 1);
  }
  *axisMax = std::trunc(r);
  return TRUE;
}

// Chooses into how many parts the axis is divided, which gives one label more than that, zero
// included. Returns FALSE when not even one part fits, and DrawChart then leaves out the bars as
// well.
BOOL CTickPVHChartWnd::CalcVolumeLabelCount(CDC* dc, double axisMax, int width, int* count) {
  *count = 0;
  if (!GetStockKey()) return FALSE;
  const CString text = VolumeText(axisMax);
  const int w0 = GetTextWidth(dc, 1, "00", TRUE);
  const int lw = std::max(w0, GetTextWidth(dc, 1, text, TRUE));
  // c is how many labels fit, each with a gap as wide as "00" beside it.
  const int c = width / std::max(1, w0 + lw);
  const double t = std::trunc(axisMax);
  // Counts of 3, 5, 6 and 8 are used just where they divide the axis end evenly, so the labels
  // stay whole numbers. An end of 140 with c = 3 is not divisible by 3 and gets 4 parts if the
  // width allows, otherwise 2.
  auto multiple = [t](int k) { return std::fmod(t, k) == 0.0; };
  if (c < 2) {
    if (width >= (3 * lw) / 2 + 2 * w0) *count = 2;
    else if (width >= lw / 2 + w0) *count = 1;
    else return FALSE;
  } else if (c > 8 && width > 500) {
    *count = multiple(8) ? 8 : multiple(6) && c >= 6 ? 6 : multiple(5) && c >= 5 ? 5 : 4;
  } else if (c == 3) {
    *count = multiple(3) ? 3 : width - lw / 2 >= 3 * (w0 + lw) ? 4 : 2;
  } else {
    *count = std::min(c, 4);
  }
  return TRUE;
}

long CTickPVHChartWnd::GetRefPrice(CString* text) {
  CStockKey* key = GetStockKey();
  if (!key) return kPvNoValue;
  const long ref = key->GetField(6);
  if (ref != kPvNoValue) {
    key->GetFieldString(6, *text, 0);
    return ref;
  }
  // Without field 6 the first tick that has a value in the type's field stands in for it. If none
  // has one, text is left untouched, so a caller should pass an empty string.
  const int field = key->GetSymbolType() == 17 ? 49 : 48;
  const int n = key->GetTickCurrentIndex(TS_TICK);
  for (int i = 0; i < n; ++i) {
    const long v = key->GetTickField(TS_TICK, i, field);
    if (v != kPvNoValue) {
      key->GetPriceString(static_cast<int>(v), *text);
      return v;
    }
  }
  return kPvNoValue;
}

// The widest of the reference, high and low texts, plus one digit of room. m_nHigh and m_nLow must
// be current, so UpdateRange has to run before the layout depends on this width.
int CTickPVHChartWnd::GetPriceLabelWidth(CDC* dc, CStockKey*) {
  CString ref;
  GetRefPrice(&ref);
  int w = GetTextWidth(dc, 1, ref, TRUE);
  if (m_nHigh != -1 && m_nLow != -1)
    w = std::max({w, GetTextWidth(dc, 1, PriceText(m_nHigh), TRUE), GetTextWidth(dc, 1, PriceText(m_nLow), TRUE)});
  return w + GetTextWidth(dc, 1, "0", TRUE);
}

int CTickPVHChartWnd::GetVolumeLabelWidth(CDC* dc, double axisMax) {
  return GetTextWidth(dc, 1, VolumeText(axisMax), TRUE);
}

// Takes margins off the content so that labels centred on the plot's edges still fit: half a line
// above for the top price, half of the last volume label at the right, and a line and a half below
// because the volume text starts half a line under the plot.
RECT CTickPVHChartWnd::CalcPlotRect(CDC* dc, RECT content, double axisMax) {
  CStockKey* key = GetStockKey();
  if (!key) return content;
  const int f = GetFontHeight(dc, 1, TRUE, TRUE);
  RECT r = content;
  r.left += GetPriceLabelWidth(dc, key) + 3;
  r.top += f / 2 + 3;
  r.right -= GetVolumeLabelWidth(dc, axisMax) / 2 + GetTextWidth(dc, 1, "-", TRUE) / 2 + 1;
  r.bottom -= (3 * f) / 2 + 3;
  return r;
}

// Maps the range onto the rows from plot.top to plot.bottom - 1, high prices on top. With top 10,
// bottom 111 and a range of 100 to 200, a price of 150 lands on row 60. Prices cut off by the
// range are clamped to its edge rows.
int CTickPVHChartWnd::PriceToY(long price, const RECT& plot, long high, long low) {
  const int b = plot.bottom - 1;
  if (high == low) return b;
  const double y = b - static_cast<double>(price - low) / static_cast<double>(high - low) * (b - plot.top);
  return std::clamp(static_cast<int>(y), static_cast<int>(plot.top), b);
}

// Zero lies on plot.left and axisMax on plot.right - 1. For a plot from 50 to 251 and an end of
// 2000, a volume of 500 gives column 100.
int CTickPVHChartWnd::VolumeToX(double volume, const RECT& plot, double axisMax) {
  if (axisMax <= 0) return plot.left;
  return static_cast<int>((plot.right - 1 - plot.left) * volume / axisMax + plot.left);
}

void CTickPVHChartWnd::UpdateRange() {
  // -1 in both fields means there is no range; the drawing methods test for it before they scale a
  // price.
  m_nHigh = m_nLow = -1;
  long h, l;
  if (CStockKey* key = GetStockKey(); key && CalcPriceRange(key, &h, &l)) m_nHigh = h, m_nLow = l;
}

// ---- Painting ----------------------------------------------------------------------------------

void CTickPVHChartWnd::DrawPriceLabel(CDC* dc, long price, long ref, CString text, const RECT* clip, int y,
                                      int xRight) {
  CStockKey* key = GetStockKey();
  if (!key) return;
  int fore = kColFlat, back = kColBack;
  if (price != 0) {
    CString upText, downText;
    const long up = key->GetField(10), down = key->GetField(11);
    key->GetFieldString(10, upText, 0);
    key->GetFieldString(11, downText, 0);
    // The limits are matched by number or by printed text, so a price that prints the same as a
    // limit also gets its colours. These tests come before the comparison with the reference,
    // which would otherwise give the plain up or down colour.
    if (price == up || text == upText) fore = kColUpLimitText, back = kColUpLimitBack;
    else if (price == down || text == downText) fore = kColDownLimitText, back = kColDownLimitBack;
    else if (price == kPvNoValue) text = "--";
    else if (ref > 0 && price > ref) fore = kColUp;
    else if (ref > 0 && price < ref) fore = kColDown;
  }
  const COLORREF oldBack = dc->SetBkColor(m_pScheme->GetColor(back));
  const COLORREF oldText = dc->SetTextColor(m_pScheme->GetColor(fore));
  const int w = GetTextWidth(dc, 1, text, TRUE);
  dc->ExtTextOut(xRight - w - 3, y, ETO_CLIPPED, clip, text, nullptr);
  dc->SetTextColor(oldText);
  dc->SetBkColor(oldBack);
}

void CTickPVHChartWnd::DrawPriceAxis(CDC* dc, RECT area, RECT plot) {
  CStockKey* key = GetStockKey();
  CTickModeData* md = GetTickModeData();
  if (!key || !md || m_nHigh == -1 || m_nLow == -1) return;
  CFontRef* font = md->GetSmallerFont(1);
  CFontSelector fs(dc, font ? font->GetFont() : nullptr);
  const long ref = key->GetField(6);
  const int f = GetFontHeight(dc, 1, TRUE, TRUE), g = GetFontHeight(dc, 1, TRUE, FALSE);
  const long high = m_nHigh, low = m_nLow;
  DrawPriceLabel(dc, high, ref, PriceText(high), &area, PriceToY(high, plot, high, low) - g / 2, plot.left);
  DrawPriceLabel(dc, low, ref, PriceText(low), &area, PriceToY(low, plot, high, low) - g / 2, plot.left);
  const long D = key->FindSpread(static_cast<int>(high));
  if (D <= 0 || f <= 0) return;
  const long E = (high - low) / D;
  const long F = (plot.bottom - plot.top - f) / f;
  if (F <= 0) return;
  // The grid step is a whole number of price steps, rounded up so that the labels fit the height.
  // With low 10000, high 10500, D = 50, a height of 101 and f = 20: E = 10, F = 4 and G = 150. The
  // loop after it widens G until at most nine steps remain.
  long G = D * (E / F) + (E % F ? D : 0);
  if (G <= 0) return;
  while ((high - low) / G - 1 > 8) G = D * (G / D + 1);
  if ((high - low) / G - 1 <= 0) return;
  const COLORREF grid = m_pScheme->GetColor(kColGrid), back = m_pScheme->GetColor(kColBack);
  for (long k = 1; k <= (high - low) / G; ++k) {
    const long K = key->CheckUpperPrice(static_cast<int>(low + k * G));
    // Skips a price closer than one step to the high, whose label is already drawn. In the example
    // 10150 and 10300 keep their lines, but 10450 is only 50 below the high and is dropped.
    if (high - K < G) continue;
    const int y = PriceToY(K, plot, high, low);
    DrawPriceLabel(dc, K, ref, PriceText(K), &area, y - g / 2, plot.left);
    DrawDottedLine(dc, plot.left + 1, y, plot.right, y, 0xAA, grid, back);
  }
}

void CTickPVHChartWnd::DrawVolumeAxis(CDC* dc, RECT area, RECT plot, double axisMax, int count) {
  CTickModeData* md = GetTickModeData();
  CStockKey* key = GetStockKey();
  if (!md || !key) return;
  CFontRef* font = md->GetSmallerFont(1);
  CFontSelector fs(dc, font ? font->GetFont() : nullptr);
  const COLORREF oldBack = dc->SetBkColor(m_pScheme->GetColor(kColBack));
  const COLORREF oldText = dc->SetTextColor(m_pScheme->GetColor(kColVolumeText));
  const int y = plot.bottom + GetFontHeight(dc, 1, TRUE, TRUE) / 2;
  const CString zero = VolumeText(0.0);
  CString id;
  key->GetID(id);
  const COLORREF grid = m_pScheme->GetColor(kColGrid), back = m_pScheme->GetColor(kColBack);
  for (int i = 0; i <= count; ++i) {
    const double value = count ? axisMax / count * i : 0.0;
    CString text;
    double shown = value;
    FormatQuoteFieldValue(id, key->GetSymbolType(), key->GetSubType(), &text, value, SF_VOLUME,
                          static_cast<int>(key->GetField(13)), static_cast<int>(key->GetField(128)), &shown, 0);
    // On a small scale several values can print like zero; repeats are left out so that zero
    // appears once, at the left.
    if (i > 0 && text == zero) continue;
    if (text == "--") shown = 0.0;
    if (i != 0 && !(shown > 0)) continue;
    // The label is placed by shown, which the formatter receives by pointer, rather than by value,
    // so that text and position agree if the formatter alters the number.
    const int x = VolumeToX(shown, plot, axisMax);
    dc->ExtTextOut(x - GetTextWidth(dc, 1, text, TRUE) / 2, y, ETO_CLIPPED, &area, text, nullptr);
    // No grid line is drawn within 3 pixels of the right edge, where it would crowd the frame.
    if (i > 0 && std::abs(x - static_cast<int>(plot.right)) > 3)
      DrawDottedLine(dc, x, plot.top + 1, x, plot.bottom - 1, 0xAA, grid, back);
  }
  dc->SetTextColor(oldText);
  dc->SetBkColor(oldBack);
}

void CTickPVHChartWnd::DrawHLine(CDC* dc, int y, int xEnd, int xStart, int kind) {
  const int colour = kind == 3 ? kColCurrent : kind == 2 ? kColLine : 101;
  CPen pen(PS_SOLID, 1, m_pScheme->GetColor(colour));
  CPenSelector ps(dc, &pen);
  dc->MoveTo(xStart, y);
  // LineTo leaves out its end pixel, so a bar whose xEnd equals xStart paints nothing.
  dc->LineTo(xEnd, y);
}

void CTickPVHChartWnd::DrawBars(CDC* dc, RECT plot, double axisMax) {
  const long last = GetLastPrice();
  // The old tips go before the early return, so a chart that has lost its rows keeps no tips for
  // bars that are gone.
  if (m_pTips) ClearRowTips(this, *m_pTips, m_nLineTips);
  if (!GetStockKey() || m_nHigh == -1 || m_nLow == -1 || m_display.GetSize() == 0) return;
  int current = -1;
  for (int i = 0; i < m_display.GetSize(); ++i) {
    const CSession* s = m_display.fnGetSession(i, 1);
    if (!s || s->m_volume < 0) continue;
    const int x = VolumeToX(s->m_volume, plot, axisMax);
    const int y = PriceToY(s->m_price, plot, m_nHigh, m_nLow);
    // A row covering several prices counts as current when the last price lies within its bounds,
    // both ends included.
    const BOOL isCurrent =
        last != -1 && (last == s->m_price || (s->m_lower != s->m_upper && s->m_lower <= last && last <= s->m_upper));
    // This indexes m_lines, not m_display: rows with a negative volume are skipped, so the two can
    // differ.
    if (isCurrent) current = static_cast<int>(m_lines.size());
    DrawHLine(dc, y, plot.left, x, isCurrent ? 3 : 2);
    m_lines.push_back(Line{y, x, isCurrent});
    if (m_pTips && m_pTips->m_hWnd) {
      const CString volume = VolumeText(s->m_volume);
      const CString tip = s->m_lower == s->m_upper
                              ? FillTip(kStrTipOne, PriceText(s->m_lower), volume, CString())
                              : FillTip(kStrTipRange, PriceText(s->m_lower), PriceText(s->m_upper), volume);
      // The tip area is one column wider than the bar, so even a bar of no length can be pointed
      // at. Its ids count up from 100.
      m_pTips->AddRectTool(this, tip, CRect(plot.left, y - 1, x + 1, y + 1), static_cast<UINT>(100 + m_nLineTips++));
    }
  }
  // Rows close in price can share a pixel row, and a later bar may cover the current one; drawing
  // it again last keeps its colour visible.
  if (current >= 0) {
    const Line& l = m_lines[static_cast<size_t>(current)];
    DrawHLine(dc, l.y, plot.left + 1, l.x, 3);
  }
}

void CTickPVHChartWnd::DrawChart(CDC* dc, RECT clip) {
  m_lines.clear();
  m_plot = RECT{};
  const RECT content = GetContentRect(dc, TRUE);
  if (!Meets(content, clip)) return;
  double axisMax = 12.0;
  // The axis end comes before the plot because the width of its label sets the plot's right
  // margin.
  CalcVolumeAxisMax(m_display.fnGetMaxVolume(), &axisMax);
  const BOOL supported = IsSupported();
  RECT plot = content;
  if (supported) plot = CalcPlotRect(dc, content, axisMax);
  else plot.left += 6, plot.top += 6, plot.right -= 6, plot.bottom -= 6;
  const RECT fill = {std::max(plot.left, clip.left), std::max(plot.top, clip.top), std::min(plot.right, clip.right),
                     std::min(plot.bottom, clip.bottom)};
  if (Meets(plot, clip)) dc->FillSolidRect(&fill, m_pScheme->GetColor(kColPlot));
  CBrush frame(m_pScheme->GetColor(kColFrame));
  dc->FrameRect(&plot, &frame);
  m_plot = plot;
  if (!supported) return;
  const int fh = GetFontHeight(dc, 1, FALSE, TRUE);
  // In a plot narrower than three line heights or lower than two, the frame alone is painted.
  if (plot.right - plot.left < 3 * fh || plot.bottom - plot.top < 2 * fh) return;
  RECT priceArea = content;
  priceArea.right = plot.right;
  if (Meets(priceArea, clip)) DrawPriceAxis(dc, priceArea, plot);
  RECT volumeArea = content;
  volumeArea.top = plot.top;
  int count = 0;
  if (CalcVolumeLabelCount(dc, axisMax, plot.right - plot.left, &count)) {
    if (Meets(volumeArea, clip)) DrawVolumeAxis(dc, volumeArea, plot, axisMax, count);
    if (Meets(plot, clip)) DrawBars(dc, plot, axisMax);
  }
}

// ---- Controls and slots ------------------------------------------------------------------------

void CTickPVHChartWnd::LayoutControls() {
  if (!m_hWnd) return;
  StackButtonColumn(GetContentRect(nullptr, FALSE), &m_scrollRect);
  if (!m_scroll.m_hWnd) return;
  // The scroll bar takes the rectangle StackButtonColumn returns and is hidden when that is empty.
  // Its arrows are disabled again after each showing.
  if (m_scrollRect.bottom > m_scrollRect.top) {
    m_scroll.MoveWindow(&m_scrollRect);
    m_scroll.ShowWindow(SW_SHOW);
    m_scroll.EnableScrollBar(SB_CTL, ESB_DISABLE_BOTH);
  } else {
    m_scroll.ShowWindow(SW_HIDE);
  }
}

void CTickPVHChartWnd::GetControlRects(RECT* p7605, RECT* p7604, RECT* p7603, RECT* p7602, RECT* p7601,
                                       RECT* pScroll) {
  // The base class is given no scroll rectangle to fill; this class reports its own from the last
  // LayoutControls.
  CTickPVHWnd::GetControlRects(p7605, p7604, p7603, p7602, p7601, nullptr);
  if (pScroll) *pScroll = m_scrollRect;
}

void CTickPVHChartWnd::OnColorSchemeChanged() {
  if (m_scroll.m_hWnd && m_pScheme) m_scroll.ColorSetChange(m_pScheme->GetStyle());
  if (m_hWnd) Invalidate();
}

// The chart reads the deals the pane keeps; it asks for no series of its own.
void CTickPVHChartWnd::OnSymbolChanged() {
  Reload(TRUE, FALSE);
  if (m_scroll.m_hWnd && m_pScheme) m_scroll.ColorSetChange(m_pScheme->GetStyle());
  if (m_hWnd) Invalidate();
}

// Shown again, the chart folds the day only once the symbol has traded today.
void CTickPVHChartWnd::OnShowChanged(BOOL show) {
  if (!show) {
    SaveZoomSetting();
    return;
  }
  // The stored frequency and zoom are read before the reload, so the rows are built with the
  // settings in force.
  LoadFreqSetting();
  LoadZoomSetting();
  CStockKey* key = GetStockKey();
  if (key && IsSupported() && key->GetTickCurrentIndex(1) > 0) {
    Reload(FALSE, FALSE);
    if (m_scroll.m_hWnd && m_pScheme) m_scroll.ColorSetChange(m_pScheme->GetStyle());
  } else {
    // Without a trade, old rows must not remain: with the display empty, CalcPriceRange fails and
    // DrawBars stops early.
    ClearSessions();
    ClearDisplay();
    m_bLaidOut = FALSE;
  }
  if (m_hWnd) Invalidate();
}

int CTickPVHChartWnd::OnCreate(LPCREATESTRUCT cs) {
  if (CTickPVHWnd::OnCreate(cs) == -1) return -1;
  const int style = m_pScheme ? m_pScheme->GetStyle() : 0;
  // Created with an empty rectangle; LayoutControls gives it its place. A failure here returns -1,
  // which makes the window's creation fail.
  if (!m_scroll.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(0, 0, 0, 0), this, kScrollId, nullptr,
                       style))
    return -1;
  m_scroll.EnableScrollBar(SB_CTL, ESB_DISABLE_BOTH);
  EnableToolTips(TRUE);
  return 0;
}
