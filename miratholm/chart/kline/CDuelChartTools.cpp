// The two-symbol chart as a surface of the drawing tools: one area ("4", the plot) whose bars are
// the main symbol's on the chart's slots and whose values lie on the main symbol's scale (the
// right one). A bar is found again by its date and time.
#include <algorithm>
#include <climits>
#include <cmath>

#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxStock/StockFieldID.h"
#include "miratholm/chart/kline/CDuelChartWnd.h"
#include "miratholm/chart/kline/CKChartPaneWnd.h"
#include "miratholm/chart/tools/CToolYValueWnd.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/layout/settings/kchart/CKChartModeData.h"

BOOL CDuelChartWnd::MainRange(double* hi, double* lo) const {
  double h = -1e300, l = 1e300;
  for (int v : m_mainCloses) {
    if (v == INT_MIN) continue;
    h = std::max(h, static_cast<double>(v));
    l = std::min(l, static_cast<double>(v));
  }
  if (h < l) return FALSE;
  *hi = h;
  *lo = l;
  return TRUE;
}

// As the main line is drawn: linear, or logarithmic with coordinate type 2.
int CDuelChartWnd::MainValueToY(double v) const {
  CKChartModeData* settings = GetModeData();
  const RECT inner = PlotInner();
  double hi = 0, lo = 0;
  if (!settings || !MainRange(&hi, &lo)) return (inner.top + inner.bottom) / 2;
  if (settings->GetCoordType() == 2 && lo > 0 && v > 0) hi = std::log(hi), lo = std::log(lo), v = std::log(v);
  if (hi - lo <= 0) return (inner.top + inner.bottom) / 2;
  return static_cast<int>(inner.bottom - (v - lo) * (inner.bottom - inner.top) / (hi - lo) + 0.5);
}

double CDuelChartWnd::MainYToValue(int y) const {
  CKChartModeData* settings = GetModeData();
  const RECT inner = PlotInner();
  double hi = 0, lo = 0;
  if (!settings || !MainRange(&hi, &lo) || inner.bottom <= inner.top) return 0;
  const bool logScale = settings->GetCoordType() == 2 && lo > 0;
  if (logScale) hi = std::log(hi), lo = std::log(lo);
  if (hi - lo <= 0) return logScale ? std::exp(hi) : hi;
  const double v = lo + (inner.bottom - y) * (hi - lo) / (inner.bottom - inner.top);
  return logScale ? std::exp(v) : v;
}

int CDuelChartWnd::SlotX(int slot) const {
  const RECT inner = PlotInner();
  const int visible = std::max(1, static_cast<int>(m_slots.size()));
  const double w = static_cast<double>(inner.right - inner.left) / visible;
  return static_cast<int>(inner.left + w * (slot + 0.5));
}

int CDuelChartWnd::ShownBars() const {
  const int n = static_cast<int>(m_main.size());
  return std::max(0, std::min(static_cast<int>(m_slots.size()), n - m_nFirst));
}

void CDuelChartWnd::FillBarPos(int bar, double value, CToolChartPos* out) const {
  const GoxHistData& b = m_main[static_cast<size_t>(bar)];
  out->nBar = bar;
  out->dValue = value;
  out->nDate = b.nDate;
  out->nTime = b.nTime;
  out->anBarValue[0] = b.nOpen;
  out->anBarValue[1] = b.nHigh;
  out->anBarValue[2] = b.nLow;
  out->anBarValue[3] = b.nClose;
}

BOOL CDuelChartWnd::GetAreaRect(RECT* out, int area) {
  if (!out || area > 0 || m_rcPlot.right <= m_rcPlot.left || m_rcPlot.bottom <= m_rcPlot.top) return FALSE;
  *out = m_rcPlot;
  return TRUE;
}

BOOL CDuelChartWnd::GetAreaName(int area, CString* out) {
  if (!out || area != 0) return FALSE;
  *out = "4";
  return TRUE;
}

BOOL CDuelChartWnd::GetAreaInfo(int area, CToolAreaInfo* out) {
  if (area != 0 || !GetModeData() || ShownBars() == 0 || m_rcPlot.right <= m_rcPlot.left ||
      m_rcPlot.bottom <= m_rcPlot.top)
    return FALSE;
  if (out) {
    *out = CToolAreaInfo();
    out->rect = m_rcPlot;
    out->anScale[0] = m_rcPlot.left;
    out->anScale[1] = m_rcPlot.top;
    out->anScale[2] = m_rcPlot.right;
    out->anScale[3] = m_rcPlot.bottom;
    out->nFreq = m_nFreq;
  }
  return TRUE;
}

BOOL CDuelChartWnd::PointToAnchor(int area, const POINT* pt, CToolChartPos* out) {
  const int shown = ShownBars();
  double hi = 0, lo = 0;
  if (area != 0 || !pt || !out || shown == 0 || !MainRange(&hi, &lo)) return FALSE;
  const RECT inner = PlotInner();
  const int visible = std::max(1, static_cast<int>(m_slots.size()));
  const double w = static_cast<double>(inner.right - inner.left) / visible;
  // Beside the shown bars the first or the last of them.
  const int slot = std::clamp(static_cast<int>(std::floor((pt->x - inner.left) / w)), 0, shown - 1);
  FillBarPos(m_nFirst + slot, std::clamp(MainYToValue(pt->y), lo, hi), out);
  return TRUE;
}

BOOL CDuelChartWnd::FormatAreaValue(int area, double value, CString* out) {
  CStockKey* key = GetStockKey();
  if (area != 0 || !out || !key) return FALSE;
  out->Format("%.*f", key->GetDecimalPt(), value / std::pow(10.0, key->GetDecimalPt()));
  return TRUE;
}

BOOL CDuelChartWnd::AnchorToViewPoint(int area, POINT* out, const CToolChartPos* pos, BOOL clamp) {
  const int shown = ShownBars();
  if (area != 0 || !out || !pos || shown == 0) return FALSE;
  const int slot = pos->nBar - m_nFirst;
  const BOOL inView = slot >= 0 && slot < shown;
  if (!inView && !clamp) return FALSE;
  out->x = SlotX(std::clamp(slot, 0, shown - 1));
  out->y = MainValueToY(pos->dValue);
  if (clamp) out->y = std::clamp(static_cast<int>(out->y), static_cast<int>(m_rcPlot.top), static_cast<int>(m_rcPlot.bottom) - 1);
  return TRUE;
}

BOOL CDuelChartWnd::ResolveAnchor(int area, int freq, int date, int time, double value, CToolChartPos* out,
                                  BOOL* inRange) {
  if (inRange) *inRange = FALSE;
  if (!out || m_main.empty()) return FALSE;
  if (area != 0 || freq != m_nFreq) return TRUE;
  auto it = std::lower_bound(m_main.begin(), m_main.end(), std::make_pair(date, time), [](const GoxHistData& b, const std::pair<int, int>& k) {
    return b.nDate != k.first ? b.nDate < k.first : b.nTime < k.second;
  });
  if (it == m_main.end() || it->nDate != date || it->nTime != time) return TRUE;
  FillBarPos(static_cast<int>(it - m_main.begin()), value, out);
  if (inRange) *inRange = TRUE;
  return TRUE;
}

BOOL CDuelChartWnd::StepAnchor(int area, const CToolChartPos* pos, CToolChartPos* out, int bars, int steps) {
  const int n = static_cast<int>(m_main.size());
  double hi = 0, lo = 0;
  if (area != 0 || !pos || !out || n == 0 || ShownBars() == 0) return FALSE;
  const int bar = std::clamp(pos->nBar + bars, 0, n - 1);
  // A bar beyond the shown ones brings the view to it.
  if (bar < m_nFirst) ScrollBars(bar - m_nFirst);
  else if (bar >= m_nFirst + ShownBars()) ScrollBars(bar - (m_nFirst + ShownBars() - 1));
  if (!MainRange(&hi, &lo)) return FALSE;
  double value = bars != 0 ? m_main[static_cast<size_t>(bar)].nClose : pos->dValue;
  if (steps != 0) {
    const RECT inner = PlotInner();
    value = MainYToValue(std::clamp(MainValueToY(value) + steps, static_cast<int>(inner.top), static_cast<int>(inner.bottom)));
  }
  FillBarPos(bar, std::clamp(value, lo, hi), out);
  SetFollowLastBar(bar == n - 1 && m_nFirst + ShownBars() == n);
  return TRUE;
}

BOOL CDuelChartWnd::GetBarValues(int area, int first, int last, std::vector<double>* close, std::vector<double>* high,
                                 std::vector<double>* low) {
  if (area != 0 || first < 0 || first > last || last >= static_cast<int>(m_main.size())) return FALSE;
  for (int i = first; i <= last; ++i) {
    const GoxHistData& b = m_main[static_cast<size_t>(i)];
    if (close) close->push_back(b.nClose);
    if (high) high->push_back(b.nHigh);
    if (low) low->push_back(b.nLow);
  }
  return TRUE;
}

void CDuelChartWnd::FormatStatusText(int area, const CToolChartPos* pos, CString* out) {
  CStockKey* key = GetStockKey();
  if (area != 0 || !pos || !out || !key) return;
  CString name, value;
  key->GetFieldString(SF_NAME, name);
  FormatAreaValue(area, pos->dValue, &value);
  if (pos->nTime != 0) out->Format("%s %08d %06d  %s", name.GetString(), pos->nDate, pos->nTime, value.GetString());
  else out->Format("%s %08d  %s", name.GetString(), pos->nDate, value.GetString());
}

CFont* CDuelChartWnd::GetLabelFont() {
  CKChartModeData* settings = GetModeData();
  CFontRef* f = settings ? settings->GetSmallerFont(1) : nullptr;
  return f ? f->GetFont() : nullptr;
}

CString CDuelChartWnd::GetToolDataKey() {
  CKChartModeData* settings = GetModeData();
  CString id;
  if (!settings || !settings->GetSymbolID(&id)) return CString();
  return id;
}

void CDuelChartWnd::DrawTools(CDC* dc, BOOL shapes) {
  if (!GetAreaInfo(0, nullptr)) return;
  if (shapes) DrawShapeObjects(dc, m_nFreq, "4", nullptr);
  else DrawToolObjects(dc, m_nFreq, "4", nullptr);
}

void CDuelChartWnd::ShowValueLabel(double value, int area, CToolChartPos pos, COLORREF, BOOL show) {
  if (!show || !m_hWnd) {
    if (m_pValueLabel && m_pValueLabel->GetSafeHwnd() && m_pValueLabel->IsWindowVisible()) m_pValueLabel->ShowWindow(SW_HIDE);
    return;
  }
  CString text;
  POINT at;
  if (!FormatAreaValue(area, value, &text) || !AnchorToViewPoint(area, &at, &pos, TRUE)) return;
  if (!m_pValueLabel) m_pValueLabel = std::make_unique<CToolYValueWnd>();
  if (!m_pValueLabel->GetSafeHwnd() &&
      !m_pValueLabel->Create(nullptr, "", WS_CHILD, CRect(0, 0, 0, 0), this, 0xE901))
    return;
  m_pValueLabel->SetWindowText(text);
  CFont* font = GetLabelFont();
  RECT size;
  m_pValueLabel->MeasureText(font, &size);
  // On the main symbol's scale, centred on the value's height.
  m_pValueLabel->SetWindowPos(nullptr, m_rcRight.left + 1, at.y - size.bottom / 2, 0, 0,
                              SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  m_pValueLabel->ShowTextWithFont(font);
}
