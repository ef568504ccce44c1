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
#include "clientlibs/goxUtil/CFrequencyUtility.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/common/text/StringUtil.h"
#include "miratholm/chartmodel/CToolDataFile.h"
#include "miratholm/layout/CPaneModeSet.h"
#include "miratholm/layout/settings/kchart/CKChartModeData.h"

namespace {
// Text of the date label when the tool stands on no shown bar.
constexpr UINT kStrNoBar = 41169;
}  // namespace

// The slots include the blank ones after the newest bar, the view holds real bars only: 100 slots
// with 97 bars give 97.
int CDuelChartWnd::ShownBars() const {
  return std::min(static_cast<int>(m_slots.size()), static_cast<int>(m_view.size()));
}

// Bar numbers count from the start of the whole history; ShownBar takes m_nFirst off to index the
// view. A bar outside the window leaves the output untouched, so callers check the bar first. The
// value is stored as given, without a clamp to the scale.
void CDuelChartWnd::FillBarPos(int bar, double value, CToolChartPos* out) const {
  const GoxHistData* shown = ShownBar(bar);
  if (!shown) return;
  const GoxHistData& b = *shown;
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

// The same name is passed to the drawing calls in DrawTools and is looked up in each object's
// strArea by ReanchorTools, so the three must agree.
BOOL CDuelChartWnd::GetAreaName(int area, CString* out) {
  if (!out || area != 0) return FALSE;
  *out = "4";
  return TRUE;
}

int CDuelChartWnd::HitTestArea(const POINT* pt, CToolAreaInfo* out, BOOL byHeight) {
  CToolAreaInfo info;
  if (!pt || !GetAreaInfo(0, &info)) return -1;
  const RECT& r = info.rect;
  // By height, only the bottom edge counts: a point beside or above the plot still hits. Otherwise
  // the right and bottom edges lie outside the rectangle.
  const bool in = byHeight ? pt->y < r.bottom : pt->x >= r.left && pt->x < r.right && pt->y >= r.top && pt->y < r.bottom;
  if (!in) return -1;
  if (out) *out = info;
  return 0;
}

// The output may be null, which makes this a test of whether the chart has settings, shown bars
// and a plot with a size; DrawTools uses it that way.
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
  const double hi = m_shownHi[0], lo = m_shownLo[0];
  // A high of 0 means that CalcRanges found no bars for the main symbol, so there is no scale to
  // read a value from.
  if (area != 0 || !pt || !out || shown == 0 || hi <= 0) return FALSE;
  const RECT inner = PlotInner();
  const int visible = std::max(1, static_cast<int>(m_slots.size()));
  // Blank slots count too and the division drops the remainder, as in SlotX, so a click lands on
  // the bar painted there. With an inner width of 605 and 100 slots w is 6, and a point 20 pixels
  // in falls in slot 3.
  const int w = std::max(1, static_cast<int>(inner.right - inner.left) / visible);
  // Beside the shown bars the first or the last of them.
  const int slot = std::clamp(static_cast<int>(std::floor(static_cast<double>(pt->x - inner.left) / w)), 0, shown - 1);
  // The plot reaches 4 pixels past the scale at the top and the bottom, where YToValue goes beyond
  // the shown range; the clamp brings the value back to it.
  FillBarPos(m_nFirst + slot, std::clamp(YToValue(0, pt->y), lo, hi), out);
  return TRUE;
}

BOOL CDuelChartWnd::FormatAreaValue(int area, double value, CString* out) {
  CStockKey* key = GetStockKey();
  if (area != 0 || !out || !key) return FALSE;
  // Values are whole numbers scaled by the symbol's decimals: 12345 with 2 decimals is written as
  // 123.45.
  out->Format("%.*f", key->GetDecimalPt(), value / std::pow(10.0, key->GetDecimalPt()));
  return TRUE;
}

// With clamp, a bar out of view is put on the nearest shown one and the height is kept inside the
// plot. Without it such a bar fails, while a value off the scale still gives a point above or
// below the plot.
BOOL CDuelChartWnd::AnchorToViewPoint(int area, POINT* out, const CToolChartPos* pos, BOOL clamp) {
  const int shown = ShownBars();
  if (area != 0 || !out || !pos || shown == 0) return FALSE;
  const int slot = pos->nBar - m_nFirst;
  const BOOL inView = slot >= 0 && slot < shown;
  if (!inView && !clamp) return FALSE;
  out->x = SlotX(std::clamp(slot, 0, shown - 1));
  out->y = ValueToY(0, pos->dValue);
  if (clamp) out->y = std::clamp(static_cast<int>(out->y), static_cast<int>(m_rcPlot.top), static_cast<int>(m_rcPlot.bottom) - 1);
  return TRUE;
}

// TRUE only says that the search could be made; inRange tells whether the bar was found, and only
// then is the output filled. A caller that passes no inRange cannot tell the two apart.
BOOL CDuelChartWnd::ResolveAnchor(int area, int freq, int date, int time, double value, CToolChartPos* out,
                                  BOOL* inRange) {
  if (inRange) *inRange = FALSE;
  if (!out || m_view.empty()) return FALSE;
  if (area != 0 || freq != m_nFreq) return TRUE;
  // Only the bars of the main model's window are found again, as on the K-line chart.
  auto it = std::lower_bound(m_view.begin(), m_view.end(), std::make_pair(date, time), [](const GoxHistData& b, const std::pair<int, int>& k) {
    // The binary search needs the view in rising order of date, then time. It stops at the first
    // bar not earlier than the key, so the next line must still check for an exact match.
    return b.nDate != k.first ? b.nDate < k.first : b.nTime < k.second;
  });
  if (it == m_view.end() || it->nDate != date || it->nTime != time) return TRUE;
  FillBarPos(m_nFirst + static_cast<int>(it - m_view.begin()), value, out);
  if (inRange) *inRange = TRUE;
  return TRUE;
}

// Moves an anchor by whole bars and by pixels of height. The target bar is held inside the history
// and scrolled into view if needed: with first bar 50 and 40 shown, bar 92 scrolls by 92 - 89 = 3.
BOOL CDuelChartWnd::StepAnchor(int area, const CToolChartPos* pos, CToolChartPos* out, int bars, int steps) {
  const int n = GetBarCount();
  if (area != 0 || !pos || !out || n == 0 || ShownBars() == 0) return FALSE;
  const int bar = std::clamp(pos->nBar + bars, 0, n - 1);
  // A bar beyond the shown ones brings the view to it.
  if (bar < m_nFirst) ScrollBars(bar - m_nFirst);
  else if (bar >= m_nFirst + ShownBars()) ScrollBars(bar - (m_nFirst + ShownBars() - 1));
  // Read after the scroll, because a moved window gets a new value range from CalcRanges.
  const double hi = m_shownHi[0], lo = m_shownLo[0];
  if (hi <= 0) return FALSE;
  // ScrollBars can refuse and leave the old window in place; the target is then not shown and the
  // step fails.
  const GoxHistData* shown = ShownBar(bar);
  if (!shown) return FALSE;
  // A move to another bar starts from that bar's close; a move in height alone starts from the
  // current value.
  double value = bars != 0 ? shown->nClose : pos->dValue;
  if (steps != 0) {
    const RECT inner = PlotInner();
    // One step is one pixel. Screen y grows downwards, so a positive step lowers the value.
    value = YToValue(0, std::clamp(ValueToY(0, value) + steps, static_cast<int>(inner.top), static_cast<int>(inner.bottom)));
  }
  FillBarPos(bar, std::clamp(value, lo, hi), out);
  // Following needs both: the anchor on the newest bar and that bar at the end of the shown ones.
  // ShownBars leaves out the blank slots, so they do not upset the sum.
  SetFollowLastBar(bar == n - 1 && m_nFirst + ShownBars() == n);
  return TRUE;
}

BOOL CDuelChartWnd::OffsetAnchorX(int area, int index, CToolObjectAnchor* anchor) {
  if (area != 0 || !anchor) return FALSE;
  // The index counts from the window's first bar and is not checked against the history's end.
  anchor->nBar = m_nFirst + index;
  return TRUE;
}

BOOL CDuelChartWnd::SnapAnchorToBar(CToolObjectAnchor* anchor) {
  CStockKey* key = GetStockKey();
  if (!key || !m_bMainLoaded) return FALSE;
  return m_mainModel.SnapAnchorToBar(key, m_nFirst, anchor);
}

// Brings the stored drawings in line with the bars. SetScrollBar calls it with FALSE after window
// changes, and a reload on notification 10 calls it with TRUE to move the recorded bar numbers.
// TRUE comes back even when nothing changed; FALSE means there is no tool list.
BOOL CDuelChartWnd::ReanchorTools(BOOL all) {
  CPaneModeSet* set = GetModeDataSet();
  std::vector<CToolObject>* list = set ? GetToolList() : nullptr;
  if (!list) return FALSE;
  std::vector<CToolObject> saved;
  CToolDataFile::ParseSectionItems(set->GetToolDataKey(), set->GetToolDataCommand(), &saved);
  const int bars = GetBarCount();
  const int shift = std::max(0, bars - m_mainModel.GetInstantBarCount());
  bool changed = false;
  // The shown bar of an anchor's date and time, as a number counted from the window's first bar.
  auto resolve = [&](const CToolObject& obj, const CToolObjectAnchor& a, int* offset) {
    CToolChartPos pos;
    BOOL found = FALSE;
    // Both answers are needed, since ResolveAnchor also returns TRUE for a bar it did not find.
    if (!ResolveAnchor(0, obj.nFreq, a.nDate, a.nTime, a.dValue, &pos, &found) || !found) return false;
    *offset = pos.nBar - m_nFirst;
    return true;
  };
  for (CToolObject& obj : *list) {
    // Drawings of another frequency keep their anchors: their bar numbers count other bars.
    if (obj.nFreq != m_nFreq || FindAreaByName(obj.strArea, TRUE) != 0) continue;
    if (!all) {
      bool placed = false;
      for (CToolObjectAnchor& a : obj.anchors) {
        // An anchor without a value is an unused one.
        if (a.nBar != -1 || a.dValue == 0) continue;
        // One anchor waiting for a place is enough to keep the whole object from being snapped
        // below.
        placed = true;
        // One on a bar stays placed by its date; only one past the newest bar needs a number.
        int offset = 0;
        if (resolve(obj, a, &offset) && m_nFirst + offset >= bars && OffsetAnchorX(0, offset, &a)) changed = true;
      }
      // The snap stands before the || on purpose: the other way round, the first change would stop
      // the remaining anchors from being snapped.
      if (!placed)
        for (CToolObjectAnchor& a : obj.anchors) changed = SnapAnchorToBar(&a) || changed;
      continue;
    }
    // An object equal to its saved copy has not changed since it was saved, so its numbers stay as
    // they are.
    if (std::find(saved.begin(), saved.end(), obj) != saved.end()) continue;
    for (CToolObjectAnchor& a : obj.anchors) {
      int offset = 0;
      const bool found = resolve(obj, a, &offset);
      // A number past the newest bar gives way to the bar found by date: with 250 bars and first
      // bar 200, number 260 found at offset 40 becomes 240.
      if (found && a.nBar >= bars) {
        changed = OffsetAnchorX(0, offset, &a) || changed;
        continue;
      }
      // Only a recorded number moves: -1 places the anchor by its date and time alone, 0 is none.
      if ((!found || a.dValue != 0) && a.nBar > 0 && shift > 0 && a.nBar + shift < bars) {
        // With 250 bars and a shift of 5, number 12 becomes 17, while 247 stays because 252 would
        // lie past the end.
        a.nBar += shift;
        changed = true;
      }
    }
  }
  // Saved once after the loop, and only when an anchor changed, as this runs on every scroll.
  if (changed) SaveToolList();
  return TRUE;
}

BOOL CDuelChartWnd::GetBarValues(int area, int first, int last, std::vector<double>* close, std::vector<double>* high,
                                 std::vector<double>* low) {
  // When both ends are shown, so is every bar between them, and ShownBar below cannot return null.
  // Nothing has been written yet on failure; on success the values are appended to what the
  // vectors hold.
  if (area != 0 || first > last || !ShownBar(first) || !ShownBar(last)) return FALSE;
  for (int i = first; i <= last; ++i) {
    const GoxHistData& b = *ShownBar(i);
    if (close) close->push_back(b.nClose);
    if (high) high->push_back(b.nHigh);
    if (low) low->push_back(b.nLow);
  }
  return TRUE;
}

// The status bar describes the main symbol's bar under a tool as the main model does (name,
// date, prices and volume); nothing off the shown bars.
void CDuelChartWnd::FormatStatusText(int area, const CToolChartPos* pos, CString* out) {
  CStockKey* key = GetStockKey();
  if (area != 0 || !pos || !out || !key || !ShownBar(pos->nBar)) return;
  CToolAnchor a;
  // A mark for "not found": if the model leaves it in place, the output text stays as it was.
  a.barOffset = INT_MIN;
  m_mainModel.ResolveAnchor(key, TRUE, pos->nDate, pos->nTime, pos->dValue, &a, nullptr);
  if (a.barOffset != INT_MIN) m_mainModel.FormatBarTip(key, a, out);
}

CFont* CDuelChartWnd::GetLabelFont() {
  CKChartModeData* settings = GetModeData();
  return m_labelFont.Get(settings ? settings->GetSmallerFont(1) : nullptr, {m_pValueLabel.get(), m_pDateLabel.get()});
}

// The main symbol alone is the key, so a change of the compare symbol leaves it the same. Without
// settings or a symbol it is empty.
CString CDuelChartWnd::GetToolDataKey() {
  CKChartModeData* settings = GetModeData();
  CString id;
  if (!settings || !settings->GetSymbolID(&id)) return CString();
  return id;
}

void CDuelChartWnd::DrawTools(CDC* dc, BOOL shapes) {
  if (!GetAreaInfo(0, nullptr)) return;
  // DrawChart calls this twice in a paint, with TRUE before the axes and lines and with FALSE
  // after them.
  if (shapes) DrawShapeObjects(dc, m_nFreq, "4", nullptr);
  else {
    DrawToolObjects(dc, m_nFreq, "4", nullptr);
    // The lines drawn over every area (vertical lines, time sections) lie on the one area here.
    DrawAllAreaObjects(dc, m_nFreq, "4", nullptr);
  }
}

void CDuelChartWnd::ShowValueLabel(double value, int area, CToolChartPos pos, COLORREF, BOOL show) {
  CString text;
  POINT at;
  // The anchor is clamped, so a bar scrolled out of view has its labels at the plot's edge. If any
  // step fails, labels left from an earlier call are hidden.
  if (!show || !m_hWnd || !GetStockKey() || !FormatAreaValue(area, value, &text) || !AnchorToViewPoint(area, &at, &pos, TRUE)) {
    HideLabels();
    return;
  }
  CFont* font = GetLabelFont();
  // The label windows are made on first use and kept; later calls find a window handle and create
  // nothing.
  auto ensure = [&](std::unique_ptr<CToolYValueWnd>& w) {
    if (!w) w = std::make_unique<CToolYValueWnd>();
    return w->GetSafeHwnd() || w->Create(nullptr, "", WS_CHILD | WS_CLIPSIBLINGS, CRect(0, 0, 0, 0), this, 9000);
  };
  if (!ensure(m_pValueLabel) || !ensure(m_pDateLabel)) return;
  // The value on the main symbol's scale, centred on its height.
  RECT size;
  m_pValueLabel->SetWindowText(text);
  // Measured after the text is set, as the size depends on it and the position below on the size:
  // 14 pixels high at y 100 puts the top at 93.
  m_pValueLabel->MeasureText(font, &size);
  m_pValueLabel->SetWindowPos(nullptr, m_rcRight.left + 1, at.y - size.bottom / 2, 0, 0,
                              SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  m_pValueLabel->ShowTextWithFont(font);
  // The bar's date (and time on intraday charts) on the time axis under its slot.
  CString date;
  // Time is packed as hour, minute and second digits: 93005 prints as 09:30, without the seconds.
  const bool intraday = CFrequencyUtility::IsMin(m_nFreq) || CFrequencyUtility::IsTick(m_nFreq);
  if (!ShownBar(pos.nBar) || pos.nDate <= 0) date.LoadString(kStrNoBar);
  else if (intraday)
    date.Format("%02d/%02d %02d:%02d", pos.nDate / 100 % 100, pos.nDate % 100, pos.nTime / 10000, pos.nTime / 100 % 100);
  else date.Format("%d/%02d/%02d", pos.nDate / 10000, pos.nDate / 100 % 100, pos.nDate % 100);
  m_pDateLabel->SetWindowText(date);
  m_pDateLabel->MeasureText(font, &size);
  const int w = size.right - size.left;
  // Kept left of the right scale's outer edge: centre 590, width 60 and edge 600 give min(560,
  // 540) = 540. The max with 0 below wins if the label is wider than the room.
  const int x = std::min(static_cast<int>(at.x) - w / 2, static_cast<int>(m_rcRight.right) - w);
  m_pDateLabel->SetWindowPos(nullptr, std::max(0, x), m_rcTime.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  m_pDateLabel->ShowTextWithFont(font);
  m_pValueLabel->UpdateWindow();
}

int CDuelChartWnd::GetInspectorText(int area, const CToolChartPos* pos, std::vector<CToolInspectLine>* out) {
  CStockKey* key = GetStockKey();
  // Returns before the clear, so on 0 the caller's old lines are still there.
  if (!out || !pos || area != 0 || !key || !HasBarAt(pos)) return 0;
  out->clear();
  CColorScheme* scheme = GetPaintHost() ? GetPaintHost()->GetColorScheme(this) : nullptr;
  const COLORREF text = scheme ? scheme->GetColor(21) : RGB(255, 255, 255);
  // The date, then each symbol's name and close of the bar on that slot ("--" where the
  // compare symbol did not trade).
  CString line;
  line.Format("%d/%02d/%02d", pos->nDate / 10000, pos->nDate / 100 % 100, pos->nDate % 100);
  out->push_back({LoadResString(39003), line, text});
  if (CFrequencyUtility::IsMin(m_nFreq) || CFrequencyUtility::IsTick(m_nFreq)) {
    line.Format("%02d:%02d:%02d", pos->nTime / 10000, pos->nTime / 100 % 100, pos->nTime % 100);
    out->push_back({CString(), line, text});
  }
  // The close lists hold one entry per slot, hence an index relative to the window.
  const int slot = pos->nBar - m_nFirst;
  auto add = [&](CStockKey* k, const std::vector<int>& closes, COLORREF color) {
    if (!k) return;
    CString name, value = "--";
    k->GetFieldString(SF_NAME, name);
    // INT_MIN marks a slot where the series has no bar.
    if (slot >= 0 && slot < static_cast<int>(closes.size()) && closes[static_cast<size_t>(slot)] != INT_MIN)
      value.Format("%.*f", k->GetDecimalPt(), closes[static_cast<size_t>(slot)] / std::pow(10.0, k->GetDecimalPt()));
    out->push_back({name, value, color});
  };
  add(key, m_mainCloses, scheme ? scheme->GetColor(223) : text);
  // With a single symbol a second line would only repeat the first.
  if (!IsSameSymbol()) add(m_pCompare, m_cmpCloses, scheme ? scheme->GetColor(222) : text);
  return static_cast<int>(out->size());
}

BOOL CDuelChartWnd::HasBarAt(const CToolChartPos* pos) {
  return pos && ShownBar(pos->nBar) != nullptr;
}

// The label takes its height from the anchor's own value. The colour passed as 0 is not used by
// ShowValueLabel.
void CDuelChartWnd::ShowAxisLabels(int area, const CToolChartPos* pos, BOOL show) {
  if (!pos) {
    HideLabels();
    return;
  }
  ShowValueLabel(pos->dValue, area, *pos, 0, show);
}

void CDuelChartWnd::OnInspectorMoved(int, const CToolChartPos* pos) {
  // The inspector follows new bars only while it stands on the newest one.
  SetFollowLastBar(pos && GetBarCount() > 0 && pos->nBar == GetBarCount() - 1);
}

int CDuelChartWnd::GetInspectorLinesAt(CPoint pt, std::vector<CInspectGroup>* groups) {
  if (!groups) return 0;
  groups->clear();
  CToolChartPos pos;
  POINT p = pt;
  std::vector<CToolInspectLine> lines;
  // PointToAnchor takes the nearest shown bar for a point beside the bars, so such a point still
  // gets lines.
  if (!PointToAnchor(0, &p, &pos) || GetInspectorText(0, &pos, &lines) == 0) return 0;
  CInspectGroup items;
  for (const CToolInspectLine& l : lines) items.push_back({l.label, l.value, l.color, CString()});
  groups->push_back(items);
  return static_cast<int>(items.size());
}
