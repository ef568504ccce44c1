// The three-line-break chart as a surface of the drawing tools: one area ("5", the main area) in
// which a line stands for a bar. A line is found again by its end date and, on minute
// frequencies, its end time; a value is a price on the chart's scale.
#include <algorithm>
#include <cmath>

#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxUtil/CFrequencyUtility.h"
#include "miratholm/chart/kline/CKChartPaneWnd.h"
#include "miratholm/chart/kline/CTLBChartWnd.h"
#include "miratholm/chart/tools/CDrawToolMgr.h"
#include "miratholm/chart/tools/CToolYValueWnd.h"
#include "miratholm/chart/tools/ToolObject.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/layout/settings/kchart/CKChartModeData.h"

namespace {
// The smallest 32-bit int marks a line's open or close as absent. Code that reads a raw price has
// to test for it first; otherwise it would enter the arithmetic as a huge negative value.
constexpr int kNoPrice = static_cast<int>(0x80000000u);
int PriceOr0(int v) { return v == kNoPrice ? 0 : v; }
}  // namespace

// Zero on any frequency that is not a minute one. FillLinePos writes this same value and
// ResolveAnchor compares with it, so a position taken from a day line is found again by its date
// with time 0.
int CTLBChartWnd::LineTime(const TLBLine& l) const { return CFrequencyUtility::IsMin(m_nFreq) ? l.endTime : 0; }

// The line number must already be within the model's lines; it is not checked here. The value is
// taken as given and need not lie between the line's high and low.
void CTLBChartWnd::FillLinePos(int line, double value, CToolChartPos* out) const {
  const TLBLine& l = m_model.GetLine(line);
  // A position counts its line from the first line in view; a stored drawing keeps the line's own
  // number (OffsetAnchorX), which no scroll changes.
  out->nBar = line - m_model.GetFirstVisible();
  out->dValue = value;
  out->nDate = l.endDate;
  out->nTime = LineTime(l);
  // The four values stand in the order open, high, low, close. An absent one becomes 0, and the
  // high and low lose any fraction in the cast to int.
  out->anBarValue[0] = PriceOr0(l.open);
  out->anBarValue[1] = l.GetValue(0) == kTLBNoValue ? 0 : static_cast<int>(l.GetValue(0));
  out->anBarValue[2] = l.GetValue(1) == kTLBNoValue ? 0 : static_cast<int>(l.GetValue(1));
  out->anBarValue[3] = PriceOr0(l.close);
}

// Only a positive area is refused here, and the model may still be empty: the rectangle depends on
// the layout alone, whereas GetAreaInfo also wants settings and at least one line.
BOOL CTLBChartWnd::GetAreaRect(RECT* out, int area) {
  if (!out || area > 0 || m_rcMain.right <= m_rcMain.left || m_rcMain.bottom <= m_rcMain.top) return FALSE;
  *out = m_rcMain;
  return TRUE;
}

BOOL CTLBChartWnd::GetAreaName(int area, CString* out) {
  if (!out || area != 0) return FALSE;
  *out = "5";
  return TRUE;
}

int CTLBChartWnd::FindAreaByName(const CString& name, BOOL) {
  // The chart has no sub-charts: only the main area's name finds an area.
  return name == "5" ? 0 : -1;
}

// Cuts the last two characters off any name but the main area's, so "512" becomes "5" while a
// single character stays. A longer name is cut again on each call: "51234" gives "512", then "5".
void CTLBChartWnd::NormalizeAreaName(CString& name) {
  if (name != "5" && name.GetLength() >= 2) name = name.Left(name.GetLength() - 2);
}

// A null out is allowed and turns the call into a plain test of whether the area can be drawn on,
// which is how DrawTools uses it.
BOOL CTLBChartWnd::GetAreaInfo(int area, CToolAreaInfo* out) {
  if (area != 0 || !GetModeData() || m_model.GetLineCount() == 0 || m_rcMain.right <= m_rcMain.left ||
      m_rcMain.bottom <= m_rcMain.top)
    return FALSE;
  if (out) {
    *out = CToolAreaInfo();
    out->rect = m_rcMain;
    out->anScale[0] = m_rcMain.left;
    out->anScale[1] = m_rcMain.top;
    out->anScale[2] = m_rcMain.right;
    out->anScale[3] = m_rcMain.bottom;
    out->nFreq = m_nFreq;
  }
  return TRUE;
}

BOOL CTLBChartWnd::PointToAnchor(int area, const POINT* pt, CToolChartPos* out) {
  int line = -1;
  double value = 0;
  if (area != 0 || !pt || !out || !LineAt(*pt, &line, &value)) return FALSE;
  FillLinePos(line, value, out);
  return TRUE;
}

// Values count units of the symbol's last decimal: at two decimals the fallback writes 12345 as
// 123.45.
BOOL CTLBChartWnd::FormatAreaValue(int area, double value, CString* out) {
  CStockKey* key = GetStockKey();
  if (area != 0 || !out || !key) return FALSE;
  // At the scale's precision once there are lines, else at the symbol's.
  if (!m_model.CalcCursorLabels(key, m_model.GetLineCount() - 1, m_nFreq, value, out, nullptr))
    out->Format("%.*f", key->GetDecimalPt(), value / std::pow(10.0, key->GetDecimalPt()));
  return TRUE;
}

BOOL CTLBChartWnd::AnchorToViewPoint(int area, POINT* out, const CToolChartPos* pos, BOOL clamp) {
  CKChartModeData* settings = GetModeData();
  const int n = m_model.GetLineCount();
  if (area != 0 || !out || !pos || !settings || n == 0) return FALSE;
  const int first = m_model.GetFirstVisible(), last = m_model.GetLastVisible();
  // The last visible slot can lie past the newest line, because empty slots are kept at the right;
  // those slots hold no line to anchor to.
  const int shownLast = std::min(last, n - 1);
  const int at = first + pos->nBar;
  const BOOL inView = at >= first && at <= shownLast;
  if (!inView && !clamp) return FALSE;
  const RECT inner = InnerRect();
  // The inner max keeps the upper bound from falling below first, since std::clamp is undefined
  // when its bounds are reversed.
  const int line = std::clamp(at, first, std::max(first, shownLast));
  // Uses last, not shownLast: the empty slots take their share of the width too, and leaving them
  // out would shift the point away from its line.
  out->x = CTATLBObj::IndexToX(inner, line, first, last);
  out->y = CTATLBObj::ValueToY(pos->dValue, inner, m_model.GetAreaHigh(), m_model.GetAreaLow(), settings->GetCoordType() == 2);
  if (clamp) out->y = std::clamp(static_cast<int>(out->y), static_cast<int>(m_rcMain.top), static_cast<int>(m_rcMain.bottom) - 1);
  return TRUE;
}

// TRUE does not mean that a line was found. Another area, another frequency or an unmatched date
// also return TRUE with inRange FALSE and out untouched, so a caller has to read inRange before
// using out.
BOOL CTLBChartWnd::ResolveAnchor(int area, int freq, int date, int time, double value, CToolChartPos* out,
                                 BOOL* inRange) {
  if (inRange) *inRange = FALSE;
  const int n = m_model.GetLineCount();
  if (!out || n == 0) return FALSE;
  if (area != 0 || freq != m_nFreq) return TRUE;
  // Searches from the oldest line, so the oldest wins if several share the same end date and time.
  for (int i = 0; i < n; ++i) {
    const TLBLine& l = m_model.GetLine(i);
    if (l.endDate != date || LineTime(l) != time) continue;
    FillLinePos(i, value, out);
    if (inRange) *inRange = TRUE;
    return TRUE;
  }
  return TRUE;
}

// Moves a position by whole lines (bars) and by pixels of height (steps), scrolling the view if
// the target line is outside it.
BOOL CTLBChartWnd::StepAnchor(int area, const CToolChartPos* pos, CToolChartPos* out, int bars, int steps) {
  CKChartModeData* settings = GetModeData();
  const int n = m_model.GetLineCount();
  if (area != 0 || !pos || !out || !settings || n == 0) return FALSE;
  // The target is turned into the line's own number before any scrolling, because a scroll changes
  // the first visible line that nBar counts from. FillLinePos turns it back against the new view
  // at the end.
  const int line = std::clamp(m_model.GetFirstVisible() + pos->nBar + bars, 0, n - 1);
  // A line beyond the shown ones brings the view to it.
  const int first = m_model.GetFirstVisible(), shownLast = std::min(m_model.GetLastVisible(), n - 1);
  if (line < first) ScrollLines(line - first);
  else if (line > shownLast) ScrollLines(line - shownLast);
  const TLBLine& l = m_model.GetLine(line);
  // Read after the scroll, so the pixel step and the final clamp use the range of the view the
  // position ends in.
  const double hi = m_model.GetAreaHigh(), lo = m_model.GetAreaLow();
  double value = pos->dValue;
  // A sideways step takes the new line's close as its value; if that is absent or 0, the old value
  // is kept.
  if (bars != 0 && l.close != kNoPrice && l.close != 0) value = l.close;
  if (steps != 0) {
    const RECT inner = InnerRect();
    const BOOL logScale = settings->GetCoordType() == 2;
    // The step is made in pixels and converted back, so it covers the same height on a logarithmic
    // scale as on a linear one. Positive steps go down the screen.
    const int y = std::clamp(CTATLBObj::ValueToY(value, inner, hi, lo, logScale) + steps, static_cast<int>(inner.top),
                             static_cast<int>(inner.bottom) - 2);
    value = CTATLBObj::YToValue(y, inner, hi, lo, logScale);
  }
  value = std::clamp(value, std::min(lo, hi), std::max(lo, hi));
  FillLinePos(line, value, out);
  // The view follows new lines only if the step ended on the newest line and that line is in view;
  // any other step stops the following.
  SetFollowLastBar(line == n - 1 && std::min(m_model.GetLastVisible(), n - 1) == n - 1);
  return TRUE;
}

// Values are appended to whichever vectors are given, without clearing them, and absent prices go
// in as 0 so that the vectors stay the same length.
BOOL CTLBChartWnd::GetBarValues(int area, int first, int last, std::vector<double>* close, std::vector<double>* high,
                                std::vector<double>* low) {
  const int n = m_model.GetLineCount();
  // Slots counted from the first line in view, as positions count them.
  first += m_model.GetFirstVisible();
  last += m_model.GetFirstVisible();
  if (area != 0 || first > last || first < 0 || last >= n) return FALSE;
  for (int i = first; i <= last; ++i) {
    const TLBLine& l = m_model.GetLine(i);
    if (close) close->push_back(l.close == kNoPrice ? 0.0 : l.close);
    if (high) high->push_back(l.GetValue(0) == kTLBNoValue ? 0.0 : l.GetValue(0));
    if (low) low->push_back(l.GetValue(1) == kTLBNoValue ? 0.0 : l.GetValue(1));
  }
  return TRUE;
}

int CTLBChartWnd::GetInspectorText(int area, const CToolChartPos* pos, std::vector<CToolInspectLine>* out) {
  CStockKey* key = GetStockKey();
  if (!pos || !out || !key) return 0;
  CColorScheme* scheme = GetPaintHost() ? GetPaintHost()->GetColorScheme(this) : nullptr;
  // The line is named by date and time, not by nBar, so the text does not depend on how far the
  // view is scrolled.
  return m_model.GetInspectorText(key, m_nFreq, area, pos->nDate, pos->nTime, pos->dValue, scheme, out);
}

BOOL CTLBChartWnd::HasBarAt(const CToolChartPos* pos) {
  if (!pos) return FALSE;
  const int line = m_model.GetFirstVisible() + pos->nBar;
  return line >= 0 && line < m_model.GetLineCount();
}

BOOL CTLBChartWnd::OffsetAnchorX(int area, int index, CToolObjectAnchor* anchor) {
  if (!anchor || area != 0) return FALSE;
  anchor->nBar = m_model.GetFirstVisible() + index;
  return TRUE;
}

void CTLBChartWnd::ShowAxisLabels(int area, const CToolChartPos* pos, BOOL show) {
  if (!pos || !HasBarAt(pos)) {
    // A position without a line hides the labels; show is FALSE here, so the empty position is
    // never formatted or placed.
    ShowValueLabel(0, area, CToolChartPos(), 0, FALSE);
    return;
  }
  ShowValueLabel(pos->dValue, area, *pos, 0, show);
}

void CTLBChartWnd::OnInspectorMoved(int, const CToolChartPos* pos) {
  const int n = m_model.GetLineCount();
  // Moving onto the newest line turns following on; any other line, or a null position, turns it
  // off.
  SetFollowLastBar(pos && n > 0 && m_model.GetFirstVisible() + pos->nBar == n - 1);
}

void CTLBChartWnd::FormatStatusText(int area, const CToolChartPos* pos, CString* out) {
  CStockKey* key = GetStockKey();
  if (area != 0 || !pos || !out || !key) return;
  m_model.GetAnchorStatusText(key, m_model.GetFirstVisible() + pos->nBar, m_nFreq, key->GetDBLotSize(m_nFreq), out);
}

void CTLBChartWnd::InitNewObjectStyle(CFontSetting* font) {
  CKChartModeData* settings = GetModeData();
  if (font && settings) FitObjectFont(font, settings->GetFontSize());
}

CFont* CTLBChartWnd::GetLabelFont() {
  CKChartModeData* settings = GetModeData();
  return m_labelFont.Get(settings ? settings->GetSmallerFont(1) : nullptr, {&m_wndYValue, &m_wndXValue});
}

CString CTLBChartWnd::GetToolDataKey() {
  CKChartModeData* settings = GetModeData();
  CString id;
  if (!settings || !settings->GetSymbolID(&id)) return CString();
  return id;
}

void CTLBChartWnd::DrawTools(CDC* dc, BOOL shapes) {
  if (!GetAreaInfo(0, nullptr)) return;
  if (shapes) DrawShapeObjects(dc, m_nFreq, "5", nullptr);
  else {
    DrawToolObjects(dc, m_nFreq, "5", nullptr);
    // The lines drawn over every area (vertical lines, time sections) lie on the one area here.
    DrawAllAreaObjects(dc, m_nFreq, "5", nullptr);
  }
}

void CTLBChartWnd::ShowValueLabel(double value, int area, CToolChartPos pos, COLORREF, BOOL show) {
  // A drawing tool's value takes the crosshair's value label; the date label goes meanwhile.
  m_bCrosshairShown = FALSE;
  CString text;
  POINT at;
  // The anchor is clamped, so a value whose line is scrolled out of view still gets its label;
  // only the height of the point is used.
  if (!show || !m_hWnd || !m_wndYValue.m_hWnd || !FormatAreaValue(area, value, &text) ||
      !AnchorToViewPoint(area, &at, &pos, TRUE)) {
    CToolYValueWnd::HideAll({&m_wndYValue, &m_wndXValue});
    return;
  }
  CToolYValueWnd::HideAll({&m_wndXValue});
  m_wndYValue.SetWindowText(text);
  CFont* font = GetLabelFont();
  RECT size;
  m_wndYValue.MeasureText(font, &size);
  // Beside the value scale, centred on the value's height.
  m_wndYValue.SetWindowPos(nullptr, m_rcScale.left + 1, at.y - size.bottom / 2, 0, 0,
                           SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  m_wndYValue.ShowTextWithFont(font);
}

// Passes the newest line's close to the bound drawing tool. oldLast is the last visible slot to
// compare the present one with; following limits the call to a view that follows the newest line.
void CTLBChartWnd::TellToolNewestLine(int oldLast, BOOL following) {
  CDrawToolMgr* mgr = GetToolMgr();
  const int n = m_model.GetLineCount();
  if (!m_hWnd || !IsWindowVisible() || !mgr || !mgr->IsCurrentToolBoundTo(this) || n == 0) return;
  if (following && !IsFollowingLastBar()) return;
  // Only while the newest line is in view.
  if (m_nLast < n - 1 || m_nFirst > n - 1) return;
  const TLBLine& l = m_model.GetLine(n - 1);
  if (l.close == kNoPrice) return;
  NotifyToolLastValue(0, static_cast<double>(l.close), l.endDate, LineTime(l));
  if (mgr->IsInspectorSelected()) RefreshToolAfterData(FALSE);
  // The slots have moved under a tool that is being dragged, so its tracking is dropped and the
  // tool is bound afresh to the new view before the redraw.
  if (m_nLast != oldLast && IsToolCapturing()) {
    mgr->AbortTracking(this);
    ReleaseTool();
    BindCurrentTool();
    Invalidate(FALSE);
  }
  if (mgr->GetCurrentToolType() == kToolRegression && IsToolCapturing()) Invalidate(FALSE);
}
