#include "miratholm/chart/multichart/CMultiChartCell.h"

#include <algorithm>
#include <cstdio>

#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxStock/StockFieldID.h"
#include "clientlibs/goxUtil/CExchAuthUtil.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/paint/DrawPrimitives.h"
#include "miratholm/common/paint/FieldColor.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/text/SymbolNames.h"
#include "miratholm/layout/settings/multichart/CMultiChartModeData.h"
#include "platform/mfc/CDC.h"

namespace {

constexpr int kMarker = static_cast<int>(0x80000000u);
constexpr int kColBack = 20, kColText = 21, kColPlot = 41, kColFrame = 70, kColGrid = 73, kColAxisText = 74,
              kColVolume = 75, kColLine = 78, kColMark = 79;
constexpr UINT kStrEodOnly = 64614;

bool Valid(long v) { return static_cast<int>(v) != kMarker && v > 0; }

COLORREF Color(CColorScheme* scheme, int id, COLORREF fallback) { return scheme ? scheme->GetColor(id) : fallback; }

int MinuteCount(CStockKey* key) { return key ? key->GetTickCurrentIndex(TS_MINUTE) : 0; }

CSize TextSize(CDC* dc, CFontRef* font, const CString& text) {
  if (!dc) return CSize(0, 0);
  if (font) return font->CalcTextSize(dc, text);
  return dc->GetTextExtent(text);
}

}  // namespace

void CMultiChartCell::Reset(CColorScheme* scheme, BOOL keepLayout) {
  m_start[0] = m_start[1] = m_end[0] = m_end[1] = -1;
  m_date[0] = m_date[1] = 0;
  ClearRange();
  m_volScale = 0;
  ClearVolumes();
  m_titleMode = 0;
  m_seenMinutes = -1;
  if (!keepLayout) {
    m_rcCell = m_rcTitle1 = m_rcTitle2 = m_rcPlot = m_rcTime = m_rcVolume = m_rcName = RECT{};
    m_hover = FALSE;
  }
  m_scheme = scheme;
}

// ---- Trading periods -----------------------------------------------------------------------

void CMultiChartCell::SetTradePeriods(int date1, int start1, int end1, int date2, int start2, int end2) {
  m_date[0] = date1;
  m_start[0] = start1;
  m_end[0] = end1;
  m_date[1] = date2;
  m_start[1] = start2;
  m_end[1] = end2;
}

void CMultiChartCell::GetTradePeriod(int j, int* date, int* start, int* end) const {
  if (j < 0 || j > 1) {
    if (date) *date = 0;
    if (start) *start = 0;
    if (end) *end = 0;
    return;
  }
  if (date) *date = m_date[j];
  if (start) *start = m_start[j];
  if (end) *end = m_end[j];
}

BOOL CMultiChartCell::OverlapsTradePeriod(int date, int start, int end) const {
  if (start == end) return FALSE;
  for (int j = 0; j < 2; ++j) {
    if (m_date[j] != date || m_start[j] == m_end[j] || m_start[j] < 0) continue;
    if (start < m_end[j] && m_start[j] < end) return TRUE;
  }
  return FALSE;
}

int CMultiChartCell::TimeToX(const RECT& plot, int t) const {
  const int width = plot.right - plot.left - 1;
  if (width <= 0 || m_start[0] < 0 || m_end[0] <= m_start[0]) return plot.left;
  const bool second = m_start[1] >= 0 && m_end[1] > m_start[1];
  const int span0 = m_end[0] - m_start[0];
  const int total = span0 + (second ? m_end[1] - m_start[1] : 0);
  int offset;
  if (t <= m_start[0]) offset = 0;
  else if (t <= m_end[0] || !second) offset = std::min(t, m_end[0]) - m_start[0];
  else if (t < m_start[1]) offset = span0;
  else offset = span0 + std::min(t, m_end[1]) - m_start[1];
  return plot.left + static_cast<int>(static_cast<long long>(offset) * width / total);
}

// ---- Price range ---------------------------------------------------------------------------

int CMultiChartCell::GetReferencePrice(CStockKey* key) {
  if (!key) return kMarker;
  const long ref = key->GetField(SF_REFERENCE);
  if (Valid(ref)) return static_cast<int>(ref);
  const int n = MinuteCount(key);
  for (int i = 0; i < n; ++i) {
    const long p = key->GetTickField(TS_MINUTE, i, SF_BARCLOSE);
    if (Valid(p)) return static_cast<int>(p);
  }
  return kMarker;
}

BOOL CMultiChartCell::ScanRange(CStockKey* key, BOOL* changed) {
  const int ref = GetReferencePrice(key);
  const int n = MinuteCount(key);
  if (ref == kMarker || n <= 0) return FALSE;
  int hi = kMarker, lo = kMarker;
  for (int i = 0; i < n; ++i) {
    const long p = key->GetTickField(TS_MINUTE, i, SF_BARCLOSE);
    if (!Valid(p)) continue;
    hi = hi == kMarker ? static_cast<int>(p) : std::max(hi, static_cast<int>(p));
    lo = lo == kMarker ? static_cast<int>(p) : std::min(lo, static_cast<int>(p));
  }
  if (hi == kMarker) hi = lo = ref;
  if (changed) *changed = hi != m_hi || lo != m_lo;
  m_hi = hi;
  m_lo = lo;
  return TRUE;
}

BOOL CMultiChartCell::UpdateRangeFromLastTick(CStockKey* key, BOOL* changed) {
  const int n = MinuteCount(key);
  if (n <= 0) return FALSE;
  const long p = key->GetTickField(TS_MINUTE, n - 1, SF_BARCLOSE);
  if (!Valid(p)) return FALSE;
  const int v = static_cast<int>(p);
  const int hi = m_hi == 0 ? v : std::max(m_hi, v);
  const int lo = m_lo == 0 ? v : std::min(m_lo, v);
  if (changed) *changed = hi != m_hi || lo != m_lo;
  m_hi = hi;
  m_lo = lo;
  return TRUE;
}

BOOL CMultiChartCell::GetRangePercent(CStockKey* key, int* hi, int* lo) const {
  const int ref = GetReferencePrice(key);
  if (ref == kMarker || m_hi == 0 || m_lo == 0) return FALSE;
  const int h = key->CalcPriceRatio(m_hi, ref), l = key->CalcPriceRatio(m_lo, ref);
  if (h == kMarker || l == kMarker) return FALSE;
  *hi = h;
  *lo = l;
  if (h == 0 && l == 0 && MinuteCount(key) > 0) *hi = 1;
  return TRUE;
}

// ---- Volumes -------------------------------------------------------------------------------

void CMultiChartCell::ClearVolumes() {
  m_volTimes.clear();
  m_volumes.clear();
  m_maxVolume = 0;
}

BOOL CMultiChartCell::BuildMinuteVolumes(CStockKey* key) {
  ClearVolumes();
  const int n = MinuteCount(key);
  if (n <= 0) return FALSE;
  for (int i = 0; i < n; ++i) {
    const long t = key->GetTickField(TS_MINUTE, i, SF_TIME);
    const long v = key->GetTickField(TS_MINUTE, i, SF_VOLUME);
    if (static_cast<int>(t) == kMarker || t < 0 || static_cast<int>(v) == kMarker || v <= 0) continue;
    const int minute = static_cast<int>(t) / 60 * 60;
    if (!m_volTimes.empty() && m_volTimes.back() == minute) m_volumes.back() += v;
    else {
      m_volTimes.push_back(minute);
      m_volumes.push_back(v);
    }
  }
  return TRUE;
}

BOOL CMultiChartCell::CalcMaxVolume() {
  m_maxVolume = 0;
  for (long long v : m_volumes) m_maxVolume = std::max(m_maxVolume, v);
  return TRUE;
}

BOOL CMultiChartCell::CalcVolumeScale(BOOL* changed) {
  long long scale;
  if (m_maxVolume <= 0) scale = 6;
  else if (m_maxVolume >= 5) scale = static_cast<long long>(static_cast<double>(m_maxVolume) * 1.2000000000000002);
  else scale = m_maxVolume + 1;
  if (scale == m_maxVolume) ++scale;
  if (changed) *changed = scale != m_volScale;
  m_volScale = scale;
  return TRUE;
}

// ---- Layout --------------------------------------------------------------------------------

void CMultiChartCell::SetHorzRange(int left, int right) {
  m_rcCell.left = left;
  m_rcCell.right = right;
}

void CMultiChartCell::SetVertRange(int top, int bottom) {
  m_rcCell.top = top;
  m_rcCell.bottom = bottom;
}

void CMultiChartCell::SetLineWidth(int w) {
  if (w < 1 || w > 5) {
    m_lineWidth = 2;
    m_markWidth = 1;
    return;
  }
  m_lineWidth = w;
  m_markWidth = w == 1 ? 1 : w - 1;
}

void CMultiChartCell::CalcLayout(CDC* dc, CFontRef* small, int titleHeight, BOOL withVolume) {
  m_rcTitle1 = m_rcTitle2 = m_rcPlot = m_rcTime = m_rcVolume = RECT{};
  const CSize label = TextSize(dc, small, "00:00");
  const int h = static_cast<int>(label.cy);
  RECT r = m_rcCell;
  r = {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
  r.left += static_cast<int>(label.cx) / 2;
  if (r.bottom - r.top < titleHeight + 2 * h || r.right <= r.left) return;
  m_rcTitle1 = {r.left, r.top, r.right, r.top + titleHeight};
  m_rcPlot = {r.left, m_rcTitle1.bottom + 2, r.right, r.bottom - (h + h / 2)};
  if (m_rcPlot.bottom <= m_rcPlot.top) {
    m_rcTitle1 = m_rcPlot = RECT{};
    return;
  }
  m_rcTime = {r.left - static_cast<int>(label.cx) / 2, r.bottom - h, r.right, r.bottom};
  m_rcTitle2 = {r.left, m_rcPlot.top + 1, r.right, std::min(m_rcPlot.top + 1 + titleHeight, static_cast<int>(m_rcPlot.bottom))};
  if (withVolume) m_rcVolume = {m_rcPlot.left, (m_rcPlot.top + m_rcPlot.bottom) / 2, m_rcPlot.right, m_rcPlot.bottom};
}

RECT CMultiChartCell::GetTitleArea(BOOL twoLines) const {
  RECT r = m_rcTitle1;
  if (twoLines && m_rcTitle2.bottom > r.bottom) r.bottom = m_rcTitle2.bottom;
  return r;
}

RECT CMultiChartCell::GetLastTickStrip(CStockKey* key) const {
  const int n = MinuteCount(key);
  if (n <= 0) return m_rcPlot;
  const long t1 = key->GetTickField(TS_MINUTE, n - 1, SF_TIME);
  const long t0 = n > 1 ? key->GetTickField(TS_MINUTE, n - 2, SF_TIME) : t1;
  RECT r = m_rcPlot;
  r.left = TimeToX(m_rcPlot, static_cast<int>(t0)) - 2;
  r.right = TimeToX(m_rcPlot, static_cast<int>(t1)) + 3;
  return r;
}

RECT CMultiChartCell::TakeChangedStrip(CStockKey* key) {
  const int n = MinuteCount(key);
  const int seen = m_seenKey == key ? m_seenMinutes : -1;
  m_seenMinutes = n;
  m_seenKey = key;
  // Unknown before (another symbol), or the day started again: the whole plot.
  if (n <= 0 || seen < 0 || n < seen) return m_rcPlot;
  // The newest minute seen before may have traded on; every later one is new. The segment that
  // leads to the first of them starts one minute earlier.
  const int from = std::max(0, std::min(seen, n) - 2);
  const long t0 = key->GetTickField(TS_MINUTE, from, SF_TIME);
  const long t1 = key->GetTickField(TS_MINUTE, n - 1, SF_TIME);
  RECT r = m_rcPlot;
  const int pad = std::max(m_lineWidth, m_markWidth) + 1;
  r.left = std::max(m_rcPlot.left, static_cast<LONG>(from == 0 && m_start[0] >= 0 ? TimeToX(m_rcPlot, m_start[0])
                                                                                 : TimeToX(m_rcPlot, static_cast<int>(t0) / 60 * 60)) -
                                       pad);
  r.right = std::min(m_rcPlot.right, static_cast<LONG>(TimeToX(m_rcPlot, static_cast<int>(t1) / 60 * 60) + pad + 1));
  if (r.right <= r.left) return m_rcPlot;
  return r;
}

int CMultiChartCell::PercentToY(double value, double top, double bottom) const {
  if (top == bottom) return m_rcPlot.top;
  const double span = static_cast<double>(m_rcPlot.bottom - 1 - m_rcPlot.top);
  const int y = static_cast<int>((m_rcPlot.bottom - 1) - (value - bottom) * span / (top - bottom));
  return std::clamp(y, static_cast<int>(m_rcPlot.top), static_cast<int>(std::max(m_rcPlot.top, m_rcPlot.bottom - 1)));
}

// ---- Title ---------------------------------------------------------------------------------

namespace {

struct TitleTexts {
  CString name, price, change, percent;
  COLORREF color = RGB(255, 255, 255);      // the price, change and percent
  COLORREF nameColor = RGB(255, 255, 255);  // the symbol's category colour
};

TitleTexts MakeTitle(CStockKey* key, CMultiChartModeData* settings, CColorScheme* scheme) {
  TitleTexts t;
  CString id;
  key->GetID(id);
  FormatSymbolName(&t.name, id, "", settings && settings->GetShowSymbolID() ? TRUE : FALSE);
  if (t.name.IsEmpty()) t.name = id;
  const long last = key->GetField(SF_PRICE);
  key->GetPriceString(static_cast<int>(last), t.price);
  const int ref = CMultiChartCell::GetReferencePrice(key);
  const bool ok = Valid(last) && ref != kMarker;
  const int diff = ok ? key->CalcPriceDiff(static_cast<int>(last), ref) : kMarker;
  const int ratio = ok ? key->CalcPriceRatio(static_cast<int>(last), ref) : kMarker;
  if (diff == kMarker) t.change = "--";
  else key->GetPriceChangeString(diff, t.change);
  if (ratio == kMarker) t.percent = "--";
  else key->GetPriceChangeRatioString(ratio, t.percent);
  if (scheme) {
    t.color = GetChangeColor(key, scheme);
    t.nameColor = scheme->GetSymbolCategoryColor(id);
  }
  return t;
}

}  // namespace

int CMultiChartCell::CalcTitleMode(CDC* dc, CStockKey* key, CMultiChartModeData* settings, CFontRef* digit,
                                   CFontRef* text) {
  m_titleMode = 0;
  if (!key || !dc) return 0;
  const TitleTexts t = MakeTitle(key, settings, m_scheme);
  const int gap = static_cast<int>(TextSize(dc, text, " ").cx) * 2;
  const int width = m_rcTitle1.right - m_rcTitle1.left;
  const int name = static_cast<int>(TextSize(dc, text, t.name).cx) + static_cast<int>(m_rcTitle1.bottom - m_rcTitle1.top);
  const int price = static_cast<int>(TextSize(dc, digit, t.price).cx);
  const int rest = static_cast<int>(TextSize(dc, digit, t.change).cx + TextSize(dc, digit, t.percent).cx) + gap;
  if (name + gap + price + rest <= width) m_titleMode = 0;
  else if (name + gap + price <= width) m_titleMode = 1;
  else m_titleMode = 2;
  return m_titleMode;
}

void CMultiChartCell::DrawTitle(CDC* dc, CStockKey* key, CMultiChartModeData* settings, int titleMode,
                                CFontRef* digit, CFontRef* text) {
  if (!dc || !key || m_rcTitle1.right <= m_rcTitle1.left) return;
  const TitleTexts t = MakeTitle(key, settings, m_scheme);
  const int bkMode = dc->SetBkMode(TRANSPARENT);
  const COLORREF oldColor = dc->SetTextColor(t.nameColor);
  RECT line = m_rcTitle1;
  {
    CFontSelector fs(dc, text ? text->GetFont() : nullptr);
    const CSize sz = TextSize(dc, text, t.name);
    m_rcName = {line.left, line.top, std::min(static_cast<int>(line.left + sz.cx), static_cast<int>(line.right)), line.bottom};
    dc->DrawText(t.name, &line, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX | DT_END_ELLIPSIS);
    if (m_hover) {
      CPen pen(PS_SOLID, 1, t.nameColor);
      CPenSelector ps(dc, &pen);
      dc->MoveTo(m_rcName.left, m_rcName.bottom - 1);
      dc->LineTo(m_rcName.right, m_rcName.bottom - 1);
    }
  }
  CFontSelector fs(dc, digit ? digit->GetFont() : nullptr);
  dc->SetTextColor(t.color);
  const int gap = static_cast<int>(TextSize(dc, digit, " ").cx);
  // The numbers are right-aligned: on the first line while they fit, else on the second.
  RECT first = m_rcTitle1, second = m_rcTitle2;
  CString numbers1, numbers2;
  const CString rest = t.change + " " + t.percent;
  if (titleMode == 0) numbers1 = t.price + " " + rest;
  else if (titleMode == 1) {
    numbers1 = t.price;
    numbers2 = rest;
  } else
    numbers2 = t.price + " " + rest;
  first.right -= gap;
  second.right -= gap;
  if (!numbers1.IsEmpty()) dc->DrawText(numbers1, &first, DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_NOPREFIX);
  if (!numbers2.IsEmpty() && second.bottom > second.top)
    dc->DrawText(numbers2, &second, DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_NOPREFIX);
  dc->SetTextColor(oldColor);
  dc->SetBkMode(bkMode);
}

void CMultiChartCell::DrawPlainTitle(CDC* dc, const CString& text, CFontRef* font) {
  if (!dc || m_rcTitle1.right <= m_rcTitle1.left) return;
  CFontSelector fs(dc, font ? font->GetFont() : nullptr);
  const int bkMode = dc->SetBkMode(TRANSPARENT);
  const COLORREF oldColor = dc->SetTextColor(Color(m_scheme, kColText, RGB(255, 255, 255)));
  RECT line = m_rcTitle1;
  dc->DrawText(text, &line, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX | DT_END_ELLIPSIS);
  dc->SetTextColor(oldColor);
  dc->SetBkMode(bkMode);
}

// ---- Drawing -------------------------------------------------------------------------------

void CMultiChartCell::FillPlotBackground(CDC* dc) {
  if (dc && m_rcPlot.right > m_rcPlot.left) dc->FillSolidRect(&m_rcPlot, Color(m_scheme, kColPlot, RGB(0, 0, 0)));
}

void CMultiChartCell::DrawFrame(CDC* dc) {
  if (!dc || !HasLayout()) return;
  CBrush brush(Color(m_scheme, kColFrame, RGB(128, 128, 128)));
  dc->FrameRect(&m_rcCell, &brush);
}

void CMultiChartCell::DrawTimeAxis(CDC* dc, CFontRef* small) {
  if (!dc || m_rcPlot.right <= m_rcPlot.left) return;
  const CSize zero = TextSize(dc, small, "0");
  const int h = static_cast<int>(zero.cy);
  if (m_rcPlot.right - m_rcPlot.left < 2 * zero.cx || m_rcPlot.bottom - m_rcPlot.top < h) return;
  CFontSelector fs(dc, small ? small->GetFont() : nullptr);
  const COLORREF back = Color(m_scheme, kColBack, RGB(0, 0, 0));
  const COLORREF grid = Color(m_scheme, kColGrid, RGB(96, 96, 96));
  const COLORREF oldColor = dc->SetTextColor(Color(m_scheme, kColAxisText, RGB(192, 192, 192)));
  const COLORREF oldBack = dc->SetBkColor(back);
  const int bkMode = dc->SetBkMode(TRANSPARENT);
  int lastRight = -1000000;
  int lastHour = -1;
  for (int j = 0; j < 2; ++j) {
    if (m_start[j] < 0 || m_end[j] <= m_start[j]) continue;
    for (int hour = (m_start[j] + 3599) / 3600; hour * 3600 <= m_end[j]; ++hour) {
      if (hour == lastHour) continue;
      lastHour = hour;
      const int x = TimeToX(m_rcPlot, hour * 3600);
      char text[16];
      std::snprintf(text, sizeof text, "%d:00", hour);
      const CSize sz = TextSize(dc, small, text);
      const int left = x - static_cast<int>(sz.cx) / 2;
      if (left > lastRight) {
        dc->TextOut(left, m_rcTime.top, text, static_cast<int>(std::strlen(text)));
        lastRight = left + static_cast<int>(sz.cx);
        dc->FillSolidRect(x, m_rcPlot.bottom, 1, h / 2, grid);
      }
      if (x > m_rcPlot.left && x < m_rcPlot.right - 1) DrawDottedLine(dc, x, m_rcPlot.top, x, m_rcPlot.bottom, 0xAA, grid, back);
    }
  }
  dc->SetBkMode(bkMode);
  dc->SetBkColor(oldBack);
  dc->SetTextColor(oldColor);
}

void CMultiChartCell::DrawHorzGridLine(CDC* dc, int y) {
  if (!dc || m_rcPlot.right <= m_rcPlot.left) return;
  DrawDottedLine(dc, m_rcPlot.left, y, m_rcPlot.right, y, 0xAA, Color(m_scheme, kColGrid, RGB(96, 96, 96)),
                 Color(m_scheme, kColBack, RGB(0, 0, 0)));
}

void CMultiChartCell::DrawVolumeBars(CDC* dc) {
  if (!dc || m_rcVolume.bottom <= m_rcVolume.top || m_volScale <= 0) return;
  CPen pen(PS_SOLID, 1, Color(m_scheme, kColVolume, RGB(255, 255, 0)));
  CPenSelector ps(dc, &pen);
  const int h = m_rcVolume.bottom - m_rcVolume.top;
  for (size_t i = 0; i < m_volumes.size(); ++i) {
    const int x = TimeToX(m_rcPlot, m_volTimes[i]);
    const int bar = static_cast<int>(m_volumes[i] * h / m_volScale);
    if (bar <= 0) continue;
    dc->MoveTo(x, m_rcVolume.bottom - 1);
    dc->LineTo(x, m_rcVolume.bottom - 1 - bar);
  }
}

void CMultiChartCell::DrawLine(CDC* dc, CStockKey* key, int reference, double top, double bottom, COLORREF color,
                               int width, int fromTime, const RECT* within) {
  const int n = MinuteCount(key);
  if (!dc || n <= 0 || reference == kMarker || m_rcPlot.right <= m_rcPlot.left) return;
  // Each pixel column shows the whole spread of the minutes that fall in it: the line comes in at
  // the column's first open, runs over its highest and lowest price and leaves from its last
  // close, so a narrow cell still shows how far the price went within a column.
  struct Column {
    int x, open, close, top, bottom;  // y of the prices; top the highest price
  };
  std::vector<Column> cols;
  cols.reserve(static_cast<size_t>(n) + 1);
  if (fromTime < 0 && m_start[0] >= 0) {
    const int y = PercentToY(0, top, bottom);
    cols.push_back(Column{TimeToX(m_rcPlot, m_start[0]), y, y, y, y});
  }
  auto yOf = [&](long price, int fallback) {
    if (!Valid(price)) return fallback;
    const int ratio = key->CalcPriceRatio(static_cast<int>(price), reference);
    return ratio == kMarker ? fallback : PercentToY(ratio, top, bottom);
  };
  for (int i = 0; i < n; ++i) {
    const long t = key->GetTickField(TS_MINUTE, i, SF_TIME);
    const long p = key->GetTickField(TS_MINUTE, i, SF_BARCLOSE);
    if (!Valid(p) || static_cast<int>(t) == kMarker || t < fromTime) continue;
    const int ratio = key->CalcPriceRatio(static_cast<int>(p), reference);
    if (ratio == kMarker) continue;
    const int x = TimeToX(m_rcPlot, static_cast<int>(t) / 60 * 60);
    const int close = PercentToY(ratio, top, bottom);
    const int open = yOf(key->GetTickField(TS_MINUTE, i, SF_BAROPEN), close);
    const int high = std::min({yOf(key->GetTickField(TS_MINUTE, i, SF_BARHIGH), close), open, close});
    const int low = std::max({yOf(key->GetTickField(TS_MINUTE, i, SF_BARLOW), close), open, close});
    if (!cols.empty() && x < cols.back().x) continue;
    if (!cols.empty() && x == cols.back().x) {
      Column& c = cols.back();
      c.top = std::min(c.top, high);
      c.bottom = std::max(c.bottom, low);
      c.close = close;
      continue;
    }
    cols.push_back(Column{x, open, close, high, low});
  }
  if (cols.empty()) return;
  std::vector<POINT> pts;
  pts.reserve(cols.size() * 4);
  auto add = [&](int x, int y) {
    if (pts.empty() || x != pts.back().x || y != pts.back().y) pts.push_back(POINT{x, y});
  };
  for (const Column& c : cols) {
    add(c.x, c.open);
    if (c.top != c.open) add(c.x, c.top);
    if (c.bottom != c.top) add(c.x, c.bottom);
    add(c.x, c.close);
  }
  // x only grows along the day: a repaint of a strip draws the stretch that reaches it, one
  // point beyond either side so the joining segments and the pen's ends are whole.
  size_t first = 0, last = pts.size();
  if (within) {
    const int lo = static_cast<int>(within->left) - width, hi = static_cast<int>(within->right) + width;
    while (first + 1 < last && pts[first + 1].x < lo) ++first;
    while (last > first + 1 && pts[last - 2].x > hi) --last;
  }
  CPen pen(PS_SOLID, width, color);
  CPenSelector ps(dc, &pen);
  const int saved = dc->SaveDC();
  dc->IntersectClipRect(&m_rcPlot);
  if (within) dc->IntersectClipRect(within);
  if (last - first == 1) {
    dc->MoveTo(pts[first].x, pts[first].y);
    dc->LineTo(pts[first].x, pts[first].y);
  } else {
    // One path for the whole line: a segment at a time costs a setup of the wide pen each.
    dc->Polyline(&pts[first], static_cast<int>(last - first));
  }
  dc->RestoreDC(saved);
}

void CMultiChartCell::DrawPriceLine(CDC* dc, CStockKey* key, double top, double bottom, const RECT* within) {
  if (!dc || !key) return;
  // A market the user has end-of-day rights for only shows no intraday line: the notice says so.
  if (CExchAuthUtil::IsEOD(key->GetExchID(), static_cast<int>(key->GetField(SF_MARKETSTATE)))) {
    if (m_rcPlot.right <= m_rcPlot.left || m_rcPlot.bottom <= m_rcPlot.top) return;
    dc->FillSolidRect(&m_rcPlot, Color(m_scheme, kColBack, RGB(0, 0, 0)));
    CString notice;
    notice.LoadString(kStrEodOnly);
    const COLORREF oldColor = dc->SetTextColor(Color(m_scheme, kColText, RGB(255, 255, 255)));
    const int bkMode = dc->SetBkMode(TRANSPARENT);
    RECT r = m_rcPlot;
    dc->DrawText(notice, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    dc->SetBkMode(bkMode);
    dc->SetTextColor(oldColor);
    return;
  }
  DrawLine(dc, key, GetReferencePrice(key), top, bottom, Color(m_scheme, kColLine, RGB(255, 255, 255)), m_lineWidth, -1,
           within);
}

void CMultiChartCell::DrawMarkLine(CDC* dc, CStockKey* mark, CStockKey* own, double top, double bottom,
                                   const RECT* within) {
  if (!mark || !own) return;
  int fromTime = -1;
  // A night session of the benchmark is left off a cell whose symbol trades by day only.
  if (mark->GetSymbolType() == 13 && own->GetSymbolType() != 13) {
    const int t1 = mark->GetTradeTime(1);
    if (t1 > 0 && t1 != kMarker) {
      const int t0 = mark->GetTradeTime(0);
      fromTime = (t0 % 10000) / 100 * 3600 + t0 % 100 * 60;
    }
  }
  DrawLine(dc, mark, GetReferencePrice(mark), top, bottom, Color(m_scheme, kColMark, RGB(255, 255, 0)), m_markWidth, fromTime,
           within);
}
