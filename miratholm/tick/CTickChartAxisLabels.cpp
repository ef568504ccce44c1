// The tick chart's axes: the time axis with its grid, the price labels beside the price area with
// the reference line, and the volume labels on the linear or logarithmic scale.
#include "miratholm/tick/CTickChartWnd.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/paint/DrawPrimitives.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/text/QuoteValueText.h"
#include "miratholm/common/text/ValueValidity.h"
#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "miratholm/tick/TickPriceGrid.h"
#include "miratholm/tick/TickQuoteFields.h"
#include "clientlibs/goxStock/StockFieldID.h"
#include "platform/mfc/CDC.h"

namespace {

constexpr int kColBack = 20;
constexpr int kColText = 21;
constexpr int kColFlat = 27;
constexpr int kColUp = 28;
constexpr int kColDown = 29;
constexpr int kColGrid = 73;
constexpr int kColAxisText = 74;
constexpr int kColRefLine = 90;
constexpr int kColUpLimitBack = 31, kColUpLimitText = 347;
constexpr int kColDownLimitBack = 33, kColDownLimitText = 348;

bool IsValue(long v) { return v != LONG_MIN && v != kTickNoValue; }

// A label's rectangle moved inside its column, so that labels at the edges of two areas do not
// run into each other.
RECT KeepInside(RECT r, const RECT& column) {
  if (r.bottom > column.bottom) {
    r.top -= r.bottom - column.bottom;
    r.bottom = column.bottom;
  }
  if (r.top < column.top) {
    r.bottom += column.top - r.top;
    r.top = column.top;
  }
  return r;
}

}  // namespace

void CTickChartWnd::DrawTimeAxis(CDC* dc, const TickChartLayout& l) {
  CColorScheme* scheme = GetColorScheme();
  dc->SetTextColor(scheme->GetColor(kColAxisText));
  const RECT& p = l.pricePlot;
  const int gridBottom = m_nVolumeMode == 1 ? l.volumePlot.bottom : p.bottom;
  // The time grid runs dotted through the whole chart, like the value grid.
  const COLORREF gridFore = scheme->GetColor(kColGrid), gridBack = scheme->GetColor(kColBack);
  const auto gridLine = [&](int x) {
    if (x > p.left && x < p.right - 1 && x >= m_rcBox.left && x < m_rcBox.right)
      DrawDottedLine(dc, x, p.top + 1, x, gridBottom, 0xAA, gridFore, gridBack);
  };
  if (m_bTickAxis) {
    // A label where the minute changes, kept clear of the previous one; each after the first
    // shown tick has its grid line and its tick mark.
    CStockKey* key = GetStockKey();
    if (m_nFirstTick < 0 || !key) return;
    std::vector<unsigned> times;
    for (int i = m_nFirstTick, n = GetTickCurrentIndex(key, m_nMainSeries); i < n; ++i) {
      const long t = GetTickField(key, m_nMainSeries, i, SF_TIME);
      times.push_back(IsValue(t) && t > 0 ? static_cast<unsigned>(t) : 0u);
    }
    const int h = DigitHeight(dc);
    const int gap = std::max(3, DigitWidth(dc, "0"));
    const int base = gridBottom;
    const COLORREF markColor = scheme->GetColor(kColAxisText);
    for (const TickSecsAxisLabel& e :
         TickSecsAxisLabels(times, XOfTick(m_nFirstTick, p), std::max(m_nTickStep, 1), DigitWidth(dc, "00:00"), gap,
                            l.timeAxis.right)) {
      RECT r = {e.left, l.timeAxis.top, e.left + DigitWidth(dc, e.text), l.timeAxis.top + h};
      RECT clip = r;
      clip.left = std::max(clip.left, l.timeAxis.left);
      clip.right = std::min(clip.right, l.timeAxis.right);
      if (clip.right > clip.left) dc->DrawText(e.text, &clip, DT_LEFT | DT_SINGLELINE | DT_TOP | DT_NOPREFIX);
      if (!e.marked) continue;
      gridLine(e.x);
      RECT mark = {e.x, base, e.x + 1, base + h / 2};
      dc->FillSolidRect(&mark, markColor);
    }
    return;
  }
  if (m_sessions.Count() == 0) return;
  // An area narrower than two digits or lower than one has no room for a time.
  if (l.chart.right - l.chart.left < 2 * DigitWidth(dc, "0") || l.chart.bottom - l.chart.top < DigitHeight(dc)) return;
  CStockKey* key = GetStockKey();
  int joined = -1;
  const std::vector<TickAxisLabel> labels = TickMinuteAxisLabels(m_sessions, key ? GetCloseExtraMinutes(key) : 0, &joined);
  if (labels.empty()) return;
  const int h = DigitHeight(dc);
  const int n = static_cast<int>(labels.size());
  std::vector<int> xs(static_cast<size_t>(n)), widths(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const TickAxisLabel& e = labels[static_cast<size_t>(i)];
    xs[static_cast<size_t>(i)] = XOfTime(static_cast<unsigned>(e.hour * 3600 + e.minute * 60), p);
    widths[static_cast<size_t>(i)] = DigitWidth(dc, CString(e.text.c_str()));
  }
  // Every label has its grid line, drawn or not.
  for (int x : xs) gridLine(x);
  const COLORREF tickColor = scheme->GetColor(kColAxisText);
  const auto draw = [&](int i, int left) {
    const TickAxisLabel& e = labels[static_cast<size_t>(i)];
    RECT r = {left, l.timeAxis.top, left + widths[static_cast<size_t>(i)], l.timeAxis.top + h};
    RECT clip = r;
    if (clip.right > l.timeAxis.right) clip.right = l.timeAxis.right;
    if (clip.left < l.timeAxis.left) clip.left = l.timeAxis.left;
    if (clip.right > clip.left) dc->DrawText(CString(e.text.c_str()), &clip, DT_LEFT | DT_SINGLELINE | DT_TOP | DT_NOPREFIX);
    // The label's tick mark hangs from the chart's bottom edge at its time.
    const int base = gridBottom;
    RECT mark = {xs[static_cast<size_t>(i)], base, xs[static_cast<size_t>(i)] + 1, base + h / 2};
    dc->FillSolidRect(&mark, tickColor);
  };
  // The day's last label first, kept inside the axis; it bounds every other label on the right.
  const int last = n - 1;
  int limit = l.timeAxis.right;
  if (!labels[static_cast<size_t>(last)].text.empty()) {
    const int w = widths[static_cast<size_t>(last)];
    const int left = std::min(xs[static_cast<size_t>(last)] - w / 2, static_cast<int>(l.timeAxis.right) - w - 1);
    draw(last, left);
    limit = left;
  }
  // Then the joined label of two sessions, where it leaves room before the last one.
  int joinedLeft = INT_MIN, joinedRight = INT_MIN;
  if (joined >= 0 && joined < last) {
    const int x = xs[static_cast<size_t>(joined)], w = widths[static_cast<size_t>(joined)];
    if (limit >= x + w / 2 + 3) {
      joinedLeft = x - w / 2;
      joinedRight = joinedLeft + w;
      draw(joined, joinedLeft);
    }
  }
  int prevRight = INT_MIN / 2;
  for (int i = 0; i < last; ++i) {
    if (i == joined && joinedLeft != INT_MIN) {
      prevRight = joinedRight;
      continue;
    }
    const int w = widths[static_cast<size_t>(i)];
    const int left = i == 0 ? xs[0] : xs[static_cast<size_t>(i)] - w / 2;
    const int right = left + w;
    if (right + 3 >= limit || left <= prevRight + 3) continue;
    if (joinedLeft != INT_MIN && i < joined && right + 3 >= joinedLeft) continue;
    if (joinedLeft != INT_MIN && i > joined && left - 3 <= joinedRight) continue;
    draw(i, left);
    prevRight = right;
  }
}

void CTickChartWnd::DrawPriceLabels(CDC* dc, const TickChartLayout& l) {
  CColorScheme* scheme = GetColorScheme();
  CStockKey* key = GetStockKey();
  if (!scheme || !key) return;
  const int ref = GetReferencePrice(key);
  const RECT& p = l.pricePlot;
  // The reference line in its own dotted style, where the reference falls inside the scale.
  const bool refInside =
      TickPricePosition(ref, m_nPriceTop, m_nPriceBottom, key->GetSymbolType(), key->GetDecimalPt()) != 3;
  const int refY = refInside ? PriceY(ref, p) : INT_MIN / 2;
  if (refInside) DrawRefPriceLine(dc, p, refY);
  // A grid line that would run on the reference line is left out: an index's where it meets it,
  // another symbol's within two pixels (its grid steps round to whole price steps).
  const int refGap = IsIndexPriceType(key) ? 0 : 2;
  const BOOL ratio = IsPercentLabel();
  const COLORREF gridFore = scheme->GetColor(kColGrid), gridBack = scheme->GetColor(kColBack);
  for (int v : m_priceLabels) {
    if (v == kTickNoValue || v > m_nPriceTop || v < m_nPriceBottom) continue;
    const int y = PriceY(v, p);
    DrawPriceLabel(dc, key, v, l.priceLabels, y, ratio);
    // The reference keeps its own line; a grid line hard under the top would cut the top label.
    if (v == ref || y < p.top + 3 || y >= p.bottom - 1 || std::abs(y - refY) <= refGap) continue;
    if (m_rcBox.bottom > y && m_rcBox.top <= y) DrawDottedLine(dc, p.left + 1, y, p.right, y, 0xAA, gridFore, gridBack);
  }
}

void CTickChartWnd::DrawRefPriceLine(CDC* dc, const RECT& area, int y) {
  CColorScheme* scheme = GetColorScheme();
  if (!dc || !scheme || y < area.top || y >= area.bottom) return;
  DrawDottedLine(dc, area.left + 1, y, area.right, y, 0xCC, scheme->GetColor(kColRefLine), scheme->GetColor(kColBack));
}

CString CTickChartWnd::PriceLabelText(CStockKey* key, int price) {
  CString text;
  int fore = 0, back = 0;
  return GetPriceLabelLook(key, price, IsPercentLabel(), &text, &fore, &back) ? text : CString();
}

BOOL CTickChartWnd::IsPercentLabel() {
  CTickModeData* md = GetTickModeData();
  return md && md->GetYLabel() == 2;
}

BOOL CTickChartWnd::GetPriceLabelLook(CStockKey* key, int price, BOOL ratio, CString* text, int* fore, int* back) {
  if (!key) return FALSE;
  *back = -1;
  const BOOL index = IsIndexPriceType(key);
  const int type = key->GetSymbolType(), sub = key->GetSubType();
  const BOOL value = IsValidPrice(price, type, sub);
  *text = value ? FormatPriceLabel(key, price) : CString("--");
  // A limit price is told by its text: a grid value that prints like it takes its colours.
  auto limitText = [&](int field, CString* out) {
    const int limit = GetQuoteField(key, field);
    if (limit == 0 || limit == kTickNoValue) return FALSE;
    if (index) FormatIndexPrice(key, limit, *out, 0);
    else GetQuoteFieldString(key, field, *out, 0);
    return TRUE;
  };
  CString limit;
  if (value && limitText(SF_UPLIMIT, &limit) && limit == *text) {
    *fore = kColUpLimitText;
    *back = kColUpLimitBack;
  } else if (value && limitText(SF_DOWNLIMIT, &limit) && limit == *text) {
    *fore = kColDownLimitText;
    *back = kColDownLimitBack;
  } else {
    const int ref = GetQuoteField(key, SF_REFERENCE);
    *fore = !value || !IsValue(ref) || price == ref ? kColFlat : price > ref ? kColUp : kColDown;
  }
  if (!ratio) return TRUE;
  // Change ratios need a reference and a price to compare with it.
  const int ref = GetReferencePrice(key);
  if (!value || !IsValidPrice(ref, type, sub)) return FALSE;
  const int r = key->CalcPriceRatio(price, ref);
  if (!IsValue(r)) return FALSE;
  key->GetPriceChangeRatioString(r, *text);
  return TRUE;
}

void CTickChartWnd::DrawPriceLabel(CDC* dc, CStockKey* key, int price, const RECT& labels, int y, BOOL ratio) {
  CColorScheme* scheme = GetColorScheme();
  CString text;
  int fore = kColFlat, back = -1;
  if (!dc || !scheme || !GetPriceLabelLook(key, price, ratio, &text, &fore, &back)) return;
  const int e = DigitHeight(dc);
  const RECT r = KeepInside({labels.left, y - e / 2 - 1, labels.right, y + e / 2 + 1}, labels);
  if (!InBox(r)) return;
  if (back >= 0) {
    // The limit colours fill the text's own cell, right-aligned like the text.
    const int w = std::min(DigitWidth(dc, text), static_cast<int>(r.right - r.left));
    const RECT cell = {r.right - w, r.top, r.right, r.bottom};
    dc->FillSolidRect(&cell, scheme->GetColor(back));
  }
  const COLORREF old = dc->SetTextColor(scheme->GetColor(fore));
  RECT t = r;
  dc->DrawText(text, &t, DT_RIGHT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  dc->SetTextColor(old);
}

CString CTickChartWnd::FormatPriceLabel(CStockKey* key, int v) {
  CString text;
  if (!key) return text;
  if (IsIndexPriceType(key)) FormatIndexPrice(key, v, text, 0);
  else key->GetPriceString(v, text);
  return text;
}

BOOL CTickChartWnd::IsIndexPriceType(CStockAttr* attr) {
  if (!attr) return FALSE;
  const int type = attr->GetSymbolType();
  return type == 2 || type == 3 || type == 4 || type == 15;
}

void CTickChartWnd::FormatIndexPrice(CStockAttr* attr, int price, CString& text, int flag) {
  auto* key = dynamic_cast<CStockKey*>(attr);
  text = FormatIndexPriceText(price, attr ? attr->GetDecimalPt() : 0, key ? GetReferencePrice(key) : kTickNoValue,
                              m_nPriceTop, flag == 1);
}

BOOL CTickChartWnd::IsLinearVolumeScale() {
  CTickModeData* md = GetTickModeData();
  return !md || md->GetVolumeScale() == 1;
}

int64_t CTickChartWnd::GetVolumeAxisTop(CDC* dc, const TickChartLayout& l) {
  if (m_nVolumeMax <= 0) return 0;
  if (IsLinearVolumeScale()) return m_nVolumeMax;
  const int e = TickLogVolumeExponent(m_nVolumeMax, m_nVolumeMode == 2, l.volumePlot.bottom - l.volumePlot.top,
                                      dc ? DigitHeight(dc) : 12);
  int64_t top = 1;
  for (int i = 0; i < e; ++i) top *= 10;
  return top;
}

CString CTickChartWnd::VolumeLabelText(CStockKey* key, int64_t v) {
  // The volume as the quote shows it; one past what the quote's figures hold keeps its digits.
  CString text;
  if (key && v <= INT_MAX && v >= INT_MIN) FormatStockFieldValue(key, &text, static_cast<double>(v), SF_VOLUME, nullptr, 0);
  if (text.IsEmpty()) text.Format("%lld", static_cast<long long>(v));
  return text;
}

std::vector<int64_t> CTickChartWnd::SnapVolumeGridToLabels(CStockKey* key, std::vector<int64_t> grid) {
  for (size_t i = 1; i < grid.size(); ++i) {
    double shown = static_cast<double>(grid[i]);
    CString text;
    if (key && grid[i] <= INT_MAX && grid[i] >= INT_MIN)
      FormatStockFieldValue(key, &text, static_cast<double>(grid[i]), SF_VOLUME, &shown, 0);
    const int64_t number = static_cast<int64_t>(std::trunc(shown + 0.0001));
    grid[i] = number != grid[i - 1] ? number : grid[0];
  }
  return grid;
}

std::vector<TickVolumeMark> CTickChartWnd::VolumeAxisMarks(CDC* dc, const TickChartLayout& l) {
  std::vector<TickVolumeMark> out;
  if (!dc || m_nVolumeMax <= 0) return out;
  CStockKey* key = GetStockKey();
  const int e = DigitHeight(dc);
  const RECT& v = l.volumePlot;
  const BOOL linear = IsLinearVolumeScale();
  const bool below = m_nVolumeMode == 1;
  const int spacing = e * 108 / 100;
  // Overlaid on the prices, the linear axis stands beside a price scale: none, no labels.
  if (!below && linear && m_nPriceTop == 0 && m_nPriceBottom == 0) return out;
  // A value that prints like the axis' bottom (a small volume of an index in its large unit)
  // is not labelled again.
  const CString bottomText = VolumeLabelText(key, linear ? 0 : 1);
  std::vector<int64_t> grid;
  int64_t top = m_nVolumeMax;
  if (!linear) {
    top = GetVolumeAxisTop(dc, l);
    int exponent = 0;
    for (int64_t t = top; t >= 10; t /= 10) ++exponent;
    // Overlaid on the prices only the bottom and the top carry labels.
    grid = SnapVolumeGridToLabels(key, below ? TickLogVolumeGrid(exponent, v.top, v.bottom, e) : std::vector<int64_t>{1, top});
  } else {
    grid = SnapVolumeGridToLabels(key, TickLinearVolumeGrid(m_nVolumeMax, !below, v.top, v.bottom, e));
  }
  int64_t previous = -1, bottom = 0;
  int labelY = 0;
  for (size_t i = 0; i < grid.size(); ++i) {
    TickVolumeMark m;
    m.value = grid[i];
    m.y = TickVolumeToY(m.value, top, v.top, v.bottom, linear);
    m.text = VolumeLabelText(key, m.value);
    if (i == 0) bottom = m.value;
    m.labelled = i == 0 || (m.text != bottomText && m.value != previous && m.value != bottom);
    // A volume area (or label band) lower than two labels, in a small chart, has no room for a
    // second label: it would be drawn over the one below it.
    const int y = KeepInside({l.volumeLabels.left, m.y - e / 2, l.volumeLabels.right, m.y + e / 2 + 1}, l.volumeLabels).top;
    previous = m.value;
    if (below && m.y < v.top + spacing && (m.labelled || !linear)) break;
    if (m.labelled && i > 0 && std::abs(y - labelY) < e) m.labelled = FALSE;
    if (m.labelled) labelY = y;
    // Below the prices every non-zero value has its grid line across the volume area; on the
    // linear scale only a labelled one.
    m.gridded = below && m.value != 0 && (m.labelled || !linear);
    out.push_back(m);
  }
  return out;
}

void CTickChartWnd::DrawVolumeLabels(CDC* dc, const TickChartLayout& l) {
  if (m_nVolumeMax <= 0 || l.volumeLabels.right <= l.volumeLabels.left) return;
  CColorScheme* scheme = GetColorScheme();
  const COLORREF old = dc->SetTextColor(scheme->GetColor(kColText));
  const int e = DigitHeight(dc);
  const RECT& v = l.volumePlot;
  const COLORREF gridFore = scheme->GetColor(kColGrid), gridBack = scheme->GetColor(kColBack);
  // Beside the prices the labels stand against the plot; overlaid on them, inside the plot's
  // right edge, they start at their band's left.
  const UINT align = m_nVolumeMode == 2 ? DT_LEFT : DT_RIGHT;
  for (const TickVolumeMark& m : VolumeAxisMarks(dc, l)) {
    if (m.labelled) {
      RECT r = KeepInside({l.volumeLabels.left, m.y - e / 2, l.volumeLabels.right, m.y + e / 2 + 1}, l.volumeLabels);
      dc->DrawText(m.text, &r, align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
    if (m.gridded && m.y > v.top && m.y < v.bottom - 1 && m.y >= m_rcBox.top && m.y < m_rcBox.bottom)
      DrawDottedLine(dc, v.left + 1, m.y, v.right, m.y, 0xAA, gridFore, gridBack);
  }
  dc->SetTextColor(old);
}
