// The multi-chart grid as a surface of the drawing tools. Each visible cell with a key is an
// area named by its symbol, so a drawing follows its symbol from page to page and cell to cell.
// An anchor is a minute of the cell's trading day: its date is the day, its bar and time the
// minute's index in the minute series, and its value a percent (hundredths) on the shared scale;
// a drawing of another day is not placed.
#include <algorithm>
#include <cmath>
#include <ctime>

#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxStock/StockFieldID.h"
#include "miratholm/chart/multichart/CMultiChartBase.h"
#include "miratholm/chart/multichart/CMultiChartPaneWnd.h"
#include "miratholm/chart/tools/CDrawToolMgr.h"
#include "miratholm/common/text/QuoteValueText.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CGdiObject.h"

namespace {

constexpr int kMarker = static_cast<int>(0x80000000u);
constexpr int kMinuteFreq = TS_MINUTE;
constexpr UINT kStrAnchorStatus = 43756;
// The drawings of the grid's cells are kept under this key of the pane tab's tool data, apart
// from the symbols' own charts: their values are percents, not prices.
constexpr const char* kToolDataKey = "MultiChart";

bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }
int MinuteCount(CStockKey* key) { return key ? key->GetTickCurrentIndex(TS_MINUTE) : 0; }

// The trading date (yyyymmdd) of quote field 3: the local date of its time value (seconds since
// 1970). 0 for no date.
int TradingDate(CStockKey* key) {
  const long v = key ? key->GetField(SF_DATE) : kMarker;
  if (v <= 0 || v == static_cast<long>(kMarker)) return 0;
  const std::time_t t = static_cast<std::time_t>(v);
  std::tm tm{};
  if (!localtime_r(&t, &tm)) return 0;
  return (tm.tm_year + 1900) * 10000 + (tm.tm_mon + 1) * 100 + tm.tm_mday;
}

// Replaces each "%s" of the format in turn; a format with fewer leaves the rest out.
CString FillFields(const CString& format, const std::vector<CString>& values) {
  CString out;
  const char* p = format;
  size_t next = 0;
  for (; *p; ++p) {
    if (p[0] == '%' && p[1] == 's') {
      if (next < values.size()) out += values[next++];
      ++p;
    } else {
      out += *p;
    }
  }
  return out;
}

}  // namespace

int CMultiChartBase::GetAreaCount() const { return const_cast<CMultiChartBase*>(this)->GetVisibleCount(); }

BOOL CMultiChartBase::GetAreaRect(RECT* out, int area) {
  if (!out || !m_hWnd) return FALSE;
  if (area < 0) {
    GetClientRect(out);
    return !Empty(*out);
  }
  CToolAreaInfo info;
  if (!GetAreaInfo(area, &info)) return FALSE;
  *out = info.rect;
  return TRUE;
}

BOOL CMultiChartBase::GetAreaName(int area, CString* out) {
  CStockKey* key = GetCellKey(area);
  if (!out || !key) return FALSE;
  key->GetID(*out);
  return !out->IsEmpty();
}

BOOL CMultiChartBase::GetAreaInfo(int area, CToolAreaInfo* out) {
  CStockKey* key = GetCellKey(area);
  if (!key) return FALSE;
  const CMultiChartCell& cell = m_cells[area];
  const RECT& plot = cell.GetPlotRect();
  if (Empty(plot)) return FALSE;
  if (out) {
    *out = CToolAreaInfo();
    out->rect = plot;
    int first = -1, last = -1;
    const RECT span = cell.GetPlotSpan(plot, key, 0, &first, &last);
    out->anScale[0] = span.left;
    out->anScale[1] = span.right;
    out->anScale[2] = first;
    out->anScale[3] = last;
    out->nFreq = kMinuteFreq;
  }
  return TRUE;
}

int CMultiChartBase::HitTestArea(const POINT* pt, CToolAreaInfo* out, BOOL nearest) {
  if (!pt) return -1;
  const int c = CellAt(*pt);
  if (c < 0 || !GetCellKey(c)) return -1;
  if (!nearest && !CRect(m_cells[c].GetPlotRect()).PtInRect(*pt)) return -1;
  CToolAreaInfo info;
  if (!GetAreaInfo(c, &info)) return -1;
  if (out) *out = info;
  return c;
}

int CMultiChartBase::GetToolFreq() { return kMinuteFreq; }

CString CMultiChartBase::GetToolDataKey() { return GetModeData() ? CString(kToolDataKey) : CString(); }

BOOL CMultiChartBase::PointToAnchor(int area, const POINT* pt, CToolChartPos* out) {
  CStockKey* key = GetCellKey(area);
  if (!key || !pt || !out) return FALSE;
  const CMultiChartCell& cell = m_cells[area];
  const RECT& plot = cell.GetPlotRect();
  int first = -1, last = -1;
  const RECT span = cell.GetPlotSpan(plot, key, 0, &first, &last);
  const int date = TradingDate(key);
  const int n = MinuteCount(key);
  if (Empty(plot) || first < 0 || date == 0 || n <= 0) return FALSE;
  *out = CToolChartPos();
  out->nDate = date;
  int index = last;
  if (pt->x < span.left) index = first;
  else if (pt->x <= span.right && !cell.FindTickAtX(key, plot, pt->x, &index)) index = last;
  if (index < 0 || index >= n) index = last;
  out->nBar = out->nTime = index;
  const long price = key->GetTickField(TS_MINUTE, index, SF_PRICE);
  double value = price == static_cast<long>(kMarker) ? 0 : static_cast<double>(price);
  const int y = std::clamp(static_cast<int>(pt->y), static_cast<int>(plot.top), static_cast<int>(plot.bottom) - 1);
  if (CMultiChartCell::GetReferencePrice(key) != kMarker) {
    // The value on the shared scale at that height: the inverse of the cell's percent to y.
    const double span_y = static_cast<double>(plot.bottom - 1 - plot.top);
    const double top = m_scale.top, bottom = m_scale.bottom;
    value = span_y <= 0 || top == bottom ? bottom : bottom + (plot.bottom - 1 - y) * (top - bottom) / span_y;
    value = std::trunc(value);
  }
  out->dValue = value;
  for (int& v : out->anBarValue) v = static_cast<int>(value);
  return pt->y >= plot.top && pt->y < plot.bottom;
}

BOOL CMultiChartBase::PercentToY(int position, double value, int* y) {
  CStockKey* key = GetCellKey(position);
  if (!key || !y || CMultiChartCell::GetReferencePrice(key) == kMarker) return FALSE;
  const RECT& plot = m_cells[position].GetPlotRect();
  const int v = static_cast<int>(std::trunc(value + 0.0001));
  if (m_scale.top != m_scale.bottom && v >= m_scale.bottom && v <= m_scale.top) {
    *y = m_cells[position].PercentToY(value, m_scale.top, m_scale.bottom);
    return TRUE;
  }
  *y = v > m_scale.top ? static_cast<int>(plot.top) : static_cast<int>(plot.bottom) - 1;
  return FALSE;
}

BOOL CMultiChartBase::AnchorToViewPoint(int area, POINT* out, const CToolChartPos* pos, BOOL clamp) {
  CStockKey* key = GetCellKey(area);
  const int n = MinuteCount(key);
  if (!key || !out || !pos || n <= 0) return FALSE;
  const CMultiChartCell& cell = m_cells[area];
  const int index = std::clamp(pos->nBar, 0, n - 1);
  const long t = key->GetTickField(TS_MINUTE, index, SF_TIME);
  if (t == static_cast<long>(kMarker)) return FALSE;
  int y = 0;
  const BOOL onScale = PercentToY(area, pos->dValue, &y);
  const BOOL ok = pos->nBar >= 0 && pos->nBar < n && onScale;
  if (ok || clamp) *out = POINT{cell.TimeToX(cell.GetPlotRect(), static_cast<int>(t) / 60 * 60), y};
  return ok;
}

BOOL CMultiChartBase::ResolveAnchor(int area, int freq, int date, int time, double value, CToolChartPos* out,
                                    BOOL* inRange) {
  CStockKey* key = GetCellKey(area);
  if (inRange) *inRange = FALSE;
  const int n = MinuteCount(key);
  if (!key || !out || n <= 0) return FALSE;
  *out = CToolChartPos();
  out->nDate = date;
  out->nBar = out->nTime = time;
  out->dValue = value;
  for (int& v : out->anBarValue) v = static_cast<int>(value);
  // A minute of another day, or one the series no longer holds, is not this cell's.
  if (inRange) *inRange = freq == kMinuteFreq && date == TradingDate(key) && time >= 0 && time < n;
  return TRUE;
}

BOOL CMultiChartBase::StepAnchor(int area, const CToolChartPos* pos, CToolChartPos* out, int bars, int steps) {
  CStockKey* key = GetCellKey(area);
  const int n = MinuteCount(key);
  if (!key || !pos || !out || n <= 0) return FALSE;
  *out = *pos;
  out->nBar = out->nTime = std::clamp(pos->nBar + bars, 0, n - 1);
  const RECT& plot = m_cells[area].GetPlotRect();
  const double rows = static_cast<double>(plot.bottom - 1 - plot.top);
  if (steps != 0 && rows > 0 && m_scale.top != m_scale.bottom) {
    // A row down is the scale's span over the plot's height less.
    const double v = pos->dValue - steps * (m_scale.top - m_scale.bottom) / rows;
    out->dValue = std::trunc(std::clamp(v, static_cast<double>(m_scale.bottom), static_cast<double>(m_scale.top)));
    for (int& x : out->anBarValue) x = static_cast<int>(out->dValue);
  }
  return TRUE;
}

void CMultiChartBase::FormatStatusText(int area, const CToolChartPos* pos, CString* out) {
  CStockKey* key = GetCellKey(area);
  if (!out) return;
  out->Empty();
  const int n = MinuteCount(key);
  if (!key || !pos || pos->nTime < 0 || pos->nTime >= n) return;
  const int i = pos->nTime;
  CString name, time, price, volume, open, high, low, ref, total;
  key->GetName(name);
  key->GetTickFieldString(TS_MINUTE, i, SF_TIME, time, 1);
  key->GetTickFieldString(TS_MINUTE, i, SF_PRICE, price, 1);
  auto counted = [&](int field) {
    const long v = key->GetTickField(TS_MINUTE, i, field);
    return v == static_cast<long>(kMarker) ? 0.0 : static_cast<double>(v);
  };
  FormatStockFieldValue(key, &volume, counted(SF_VOLUME), SF_VOLUME, nullptr, 0);
  key->GetFieldString(SF_OPEN, open, 1);
  key->GetFieldString(SF_HIGH, high, 1);
  key->GetFieldString(SF_LOW, low, 1);
  key->GetFieldString(SF_REFERENCE, ref, 1);
  FormatStockFieldValue(key, &total, counted(SF_TOTALVOL), SF_TOTALVOL, nullptr, 0);
  CString format;
  format.LoadString(kStrAnchorStatus);
  *out = FillFields(format, {name, time, price, volume, open, high, low, ref, total});
}

BOOL CMultiChartBase::IsPaneToolWnd() {
  CMultiChartPaneWnd* pane = GetPane();
  return pane && &pane->GetGrid() == this;
}

void CMultiChartBase::DrawCellTools(CDC* dc, const bool* drawn) {
  if (!dc || !GetToolMgr() || GetToolDataKey().IsEmpty()) return;
  const int n = GetVisibleCount();
  for (int shapes = 1; shapes >= 0; --shapes)
    for (int i = 0; i < n; ++i) {
      CString name;
      if (!drawn[i] || !GetAreaName(i, &name)) continue;
      const RECT& plot = m_cells[i].GetPlotRect();
      if (Empty(plot)) continue;
      // A drawing ends at its cell's plot, as a line does at a chart's area.
      const int saved = dc->SaveDC();
      dc->IntersectClipRect(&plot);
      if (shapes) DrawShapeObjects(dc, kMinuteFreq, name, nullptr);
      else DrawToolObjects(dc, kMinuteFreq, name, nullptr);
      dc->RestoreDC(saved);
    }
}
