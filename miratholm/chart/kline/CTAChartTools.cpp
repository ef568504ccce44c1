// The K-line chart as a surface of the drawing tools: its areas (the main chart named "2", each
// sub-chart named by its indicator kind), client points to bars and values and back, anchors
// found again by their bar's date and time, and the status text of a position.
#include <algorithm>
#include <climits>
#include <cmath>

#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxUtil/CFrequencyUtility.h"
#include "miratholm/chart/kline/CKChartPaneWnd.h"
#include "miratholm/chart/kline/CTAChartWnd.h"
#include "miratholm/chart/tools/CToolYValueWnd.h"
#include "miratholm/chartmodel/CToolDataFile.h"
#include "miratholm/layout/CPaneModeSet.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/layout/settings/kchart/CKChartModeData.h"
#include "miratholm/layout/settings/kchart/CKChartSettings.h"

namespace {
bool IsEmptyRect(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }
}  // namespace

// The symbol's key and the pane's settings from one look-up of the pane (GetStockKey and
// GetModeData each find it through the window's parent).
CStockKey* CTAChartWnd::StockKeyOf(CKChartModeData** settings) const {
  CKChartPaneWnd* pane = GetKChartPane();
  *settings = pane ? pane->GetKChartModeData() : nullptr;
  return *settings ? pane->GetStockKey() : nullptr;
}

int CTAChartWnd::ModelAreaOf(int area) const { return ModelAreaOf(area, area == 0 ? GetModeData() : nullptr); }

int CTAChartWnd::ModelAreaOf(int area, CKChartModeData* settings) const {
  if (area == 0) return !settings || settings->HasMainChart(m_nFreq) ? 0 : -1;
  if (area < 0 || area >= GetAreaCount()) return -1;
  const int idx = SubIndexOfSlot(SlotOfArea(area));
  return idx < 0 ? -1 : idx + 1;
}

BOOL CTAChartWnd::GetAreaRect(RECT* out, int area) {
  if (!out) return FALSE;
  if (area >= 0) {
    if (area >= GetAreaCount() || IsEmptyRect(m_rcArea[area])) return FALSE;
    *out = m_rcArea[area];
    return TRUE;
  }
  RECT all = {};
  for (int k = 0; k < GetAreaCount() && k < kKChartAreaCount; ++k) {
    if (ModelAreaOf(k) < 0 || IsEmptyRect(m_rcArea[k])) continue;
    const RECT& r = m_rcArea[k];
    all = IsEmptyRect(all) ? r
                           : RECT{std::min(all.left, r.left), std::min(all.top, r.top), std::max(all.right, r.right),
                                  std::max(all.bottom, r.bottom)};
  }
  *out = all;
  return !IsEmptyRect(all);
}

namespace {
// The key of a sub-chart independent of its position: its kind and parameters (kind 38, a data
// item, by its item's text in place of the first parameter).
CString SubChartKey(const CSubChartSetting& s) {
  CString key;
  if (s.GetKind(1) == 38)
    key.Format("%d,%s,%d,%d", s.GetKind(1), static_cast<LPCSTR>(s.GetParamText()), s.GetParam(1), s.GetParam(2));
  else
    key.Format("%d,%d,%d,%d", s.GetKind(1), s.GetParam(0), s.GetParam(1), s.GetParam(2));
  return key;
}
}  // namespace

BOOL CTAChartWnd::GetAreaName(int area, CString* out) {
  if (!out || area < 0 || area >= GetAreaCount()) return FALSE;
  if (area == 0) {
    *out = "2";
    return TRUE;
  }
  CKChartModeData* settings = GetModeData();
  const int slot = SlotOfArea(area);
  CSubChartSetting* s = settings && slot >= 0 ? settings->GetSubChartSetting(m_nFreq, slot) : nullptr;
  if (!s) return FALSE;
  out->Format("%s,%d", static_cast<LPCSTR>(SubChartKey(*s)), area);
  return TRUE;
}

void CTAChartWnd::NormalizeAreaName(CString& name) {
  // Drawings are kept with their indicator, wherever its area goes.
  if (name != "2" && name.GetLength() >= 2) name = name.Left(name.GetLength() - 2);
}

int CTAChartWnd::FindAreaByName(const CString& name, BOOL) {
  if (name == "2") return 0;
  if (name == "4") return -1;
  int commas = 0;
  for (int i = 0; i < name.GetLength(); ++i) commas += name[i] == ',';
  if (commas == 4) {
    const char last = name[name.GetLength() - 1];
    return last >= '0' && last <= '9' ? last - '0' : -1;
  }
  CKChartModeData* settings = GetModeData();
  if (!settings) return 0;
  for (int i = 0, area = 1; i < 6; ++i) {
    if (!settings->IsSubChartShown(m_nFreq, i)) continue;
    const CSubChartSetting* s = settings->GetSubChartSetting(m_nFreq, i);
    if (s && SubChartKey(*s) == name) return area;
    ++area;
  }
  return 0;
}

BOOL CTAChartWnd::GetAreaInfo(int area, CToolAreaInfo* out) {
  if (ModelAreaOf(area) < 0 || IsEmptyRect(m_rcArea[area]) || m_nTotal == 0) return FALSE;
  if (out) {
    *out = CToolAreaInfo();
    out->rect = m_rcArea[area];
    out->anScale[1] = m_rcArea[area].top;
    out->anScale[3] = m_rcArea[area].bottom;
    out->nFreq = m_nFreq;
  }
  return TRUE;
}

BOOL CTAChartWnd::PointToAnchor(int area, const POINT* pt, CToolChartPos* out) {
  CStockKey* key = GetStockKey();
  CKChartModeData* settings = GetModeData();
  const int model = ModelAreaOf(area);
  if (!key || !settings || !pt || !out || model < 0 || m_nTotal == 0) return FALSE;
  CToolAnchor a;
  BOOL pastLast = FALSE;
  m_pTAObj->PointToAnchor(key, model, m_rcArea[area], m_nReserveWidth, settings->GetCoordType() == 2, *pt, &a, &pastLast);
  if (a.date == 0) return FALSE;
  out->nBar = a.barOffset;
  out->dValue = a.value;
  out->nDate = a.date;
  out->nTime = a.time;
  out->anBarValue[0] = a.open;
  out->anBarValue[1] = a.high;
  out->anBarValue[2] = a.low;
  out->anBarValue[3] = a.close;
  return TRUE;
}

BOOL CTAChartWnd::AnchorToViewPoint(int area, POINT* out, const CToolChartPos* pos, BOOL clamp) {
  CKChartModeData* settings = GetModeData();
  const int model = ModelAreaOf(area, settings);
  if (!settings || !out || !pos || model < 0) return FALSE;
  CToolAnchor a;
  a.barOffset = pos->nBar;
  a.value = pos->dValue;
  return m_pTAObj->AnchorToViewPoint(model, m_rcArea[area], m_nReserveWidth, out, a, clamp, nullptr,
                                     settings->GetCoordType() == 2);
}

BOOL CTAChartWnd::OffsetAnchorX(int area, int index, CToolObjectAnchor* anchor) {
  if (!anchor || area < 0) return FALSE;
  anchor->nBar = m_nBegin + index;
  return TRUE;
}

BOOL CTAChartWnd::DragAnchor(int area, int flag, const CToolChartPos& anchor, CToolChartPos* out, POINT start,
                             POINT* end, CToolDragInfo* info) {
  if (info) *info = CToolDragInfo{-1, FALSE, area, FALSE, FALSE};
  CStockKey* key = GetStockKey();
  CKChartModeData* settings = GetModeData();
  const int model = ModelAreaOf(area, settings);
  CTASeriesRef s = m_pTAObj->GetKSeries();
  if (flag != 0 || !key || !settings || !out || !end || model < 0 || m_nTotal == 0 || !s || !s->GetData())
    return FALSE;
  // The range is counted from the view's first bar. It ends at the newest bar, not in the empty
  // slots after it: a point there would have no bar to take its date from, and a drawing placed
  // by a date no bar has is not drawn.
  m_pTAObj->SetScrollOffset(m_nBegin);
  const int newest = m_pTAObj->GetBarCount() - 1;
  CToolAnchor moved;
  BOOL atLast = FALSE, pastBottom = FALSE, pastTop = FALSE;
  int kind = -1, newArea = area;
  const BOOL inside = m_pTAObj->DragAnchor(model, newest, m_rcArea[area], m_nReserveWidth, ModelAnchorOf(anchor),
                                           &moved, start, end, &atLast, &kind, &newArea, &pastBottom, &pastTop,
                                           settings->GetCoordType() == 2);
  if (kind < 0) return FALSE;
  if (info) *info = CToolDragInfo{kind, atLast, newArea, pastBottom, pastTop};
  // The moved point takes its bar's date, time and prices.
  const auto* bars = static_cast<const GoxHistData*>(s->GetData());
  const int row = std::clamp(s->GetCount() + moved.barOffset, 0, std::max(newest, 0));
  const GoxHistData& b = bars[row];
  *out = anchor;
  out->nBar = moved.barOffset;
  out->dValue = moved.value;
  out->nDate = b.nDate2 > 0 ? b.nDate2 : b.nDate;
  out->nTime = m_pTAObj->GetBarTime(key, bars, row);
  out->anBarValue[0] = b.nOpen;
  out->anBarValue[1] = b.nHigh;
  out->anBarValue[2] = b.nLow;
  out->anBarValue[3] = b.nClose;
  return inside;
}

BOOL CTAChartWnd::RefreshToolAnchors(BOOL reload) {
  CPaneModeSet* set = GetModeDataSet();
  std::vector<CToolObject>* list = set ? GetToolList() : nullptr;
  if (!list) return FALSE;
  // The drawings as the tab last stored them: only those changed since move after a reload.
  std::vector<CToolObject> saved;
  if (reload) CToolDataFile::ParseSectionItems(set->GetToolDataKey(), set->GetToolDataCommand(), &saved);
  const int bars = m_pTAObj->GetBarCount();
  const int shift = std::max(0, bars - m_nBarsBeforeReload);
  bool changed = false;
  // The shown bar of an anchor's date and time, as a number counted from the view's first bar.
  auto resolve = [&](int area, const CToolObject& obj, const CToolObjectAnchor& a, int* offset) {
    CToolChartPos pos;
    BOOL found = FALSE;
    if (!ResolveAnchor(area, obj.nFreq, a.nDate, a.nTime, a.dValue, &pos, &found) || !found) return false;
    *offset = pos.nBar;
    return true;
  };
  for (CToolObject& obj : *list) {
    const int area = FindAreaByName(obj.strArea, TRUE);
    if (obj.nFreq != m_nFreq || area < 0) continue;
    if (!reload) {
      // An anchor placed by date and time alone gets its bar's number; numbered ones are placed
      // as they are when painted.
      for (CToolObjectAnchor& a : obj.anchors) {
        // An anchor without a value is an unused one.
        if (a.nBar != -1 || a.dValue == 0) continue;
        int offset = 0;
        if (resolve(area, obj, a, &offset) && OffsetAnchorX(area, offset, &a)) changed = true;
      }
      continue;
    }
    if (std::find(saved.begin(), saved.end(), obj) != saved.end()) continue;
    for (CToolObjectAnchor& a : obj.anchors) {
      int offset = 0;
      const bool found = resolve(area, obj, a, &offset);
      if (found) {
        const int before = a.nBar;
        OffsetAnchorX(area, offset, &a);
        changed = changed || a.nBar != before;
        continue;
      }
      // Only a recorded number moves: -1 places the anchor by its date and time alone, 0 is none.
      if (a.nBar > 0 && shift > 0 && a.nBar + shift < bars) {
        a.nBar += shift;
        changed = true;
      }
    }
  }
  if (changed) SaveToolList();
  return TRUE;
}

BOOL CTAChartWnd::ResolveAnchor(int area, int freq, int date, int time, double value, CToolChartPos* out, BOOL* inRange) {
  if (inRange) *inRange = FALSE;
  CKChartModeData* settings = nullptr;
  CStockKey* key = StockKeyOf(&settings);
  if (!key || !out || m_nTotal == 0) return FALSE;
  if (freq != m_nFreq || ModelAreaOf(area, settings) < 0) return TRUE;
  CToolAnchor a;
  a.barOffset = INT_MIN;
  BOOL inside = FALSE;
  m_pTAObj->ResolveAnchor(key, TRUE, date, time, value, &a, &inside);
  // Found on a loaded bar: the drawing is placed there, whatever the value range shown.
  if (a.barOffset == INT_MIN) return TRUE;
  out->nBar = a.barOffset;
  out->dValue = value;
  out->nDate = date;
  out->nTime = time;
  out->anBarValue[0] = a.open;
  out->anBarValue[1] = a.high;
  out->anBarValue[2] = a.low;
  out->anBarValue[3] = a.close;
  if (inRange) *inRange = TRUE;
  return TRUE;
}

BOOL CTAChartWnd::StepAnchor(int area, const CToolChartPos* pos, CToolChartPos* out, int bars, int steps) {
  if (!pos || !out || ModelAreaOf(area) < 0) return FALSE;
  CTASeriesRef s = m_pTAObj->GetKSeries();
  if (!s) return FALSE;
  // A step past the bars in view scrolls the chart to the bar (positions count from the first
  // bar in view, so they move with it).
  int target = pos->nBar + bars;
  if (bars != 0 && (target < 0 || target > s->GetOffset() - 1)) {
    const int before = m_nBegin;
    if (ScrollBy(target < 0 ? target : target - (s->GetOffset() - 1))) {
      target -= m_nBegin - before;
      Redraw();
    }
    s = m_pTAObj->GetKSeries();
    if (!s) return FALSE;
  }
  CToolChartPos moved = *pos;
  moved.nBar = std::clamp(target, 0, std::max(s->GetOffset() - 1, 0));
  POINT p;
  if (!AnchorToViewPoint(area, &p, &moved, TRUE)) return FALSE;
  p.y += steps;
  CToolChartPos at;
  if (!PointToAnchor(area, &p, &at)) return FALSE;
  if (steps == 0) at.dValue = pos->dValue;
  *out = at;
  // On the newest bar with the view at its end the chart follows the new bars.
  SetFollowLastBar(moved.nBar == s->GetOffset() - 1 && m_nEnd >= m_pTAObj->GetBarCount() - 1);
  return TRUE;
}

BOOL CTAChartWnd::StepAnchor(int area, const CToolChartPos* pos, CToolChartPos* out, int bars, int steps,
                             int* newArea, BOOL* pastBottom, BOOL* pastTop) {
  if (newArea) *newArea = area;
  if (pastBottom) *pastBottom = FALSE;
  if (pastTop) *pastTop = FALSE;
  POINT p;
  // The step's y is held within the area's top and its bottom - 2.
  if (pos && steps != 0 && ModelAreaOf(area) >= 0 && AnchorToViewPoint(area, &p, pos, TRUE)) {
    const RECT& r = m_rcArea[area];
    const int y = p.y + steps;
    if (steps > 0 && y > r.bottom - 2) {
      if (pastBottom) *pastBottom = TRUE;
      if (newArea && area + 1 < GetAreaCount() && ModelAreaOf(area + 1) >= 0) *newArea = area + 1;
    } else if (steps < 0 && y < r.top) {
      if (pastTop) *pastTop = TRUE;
      if (newArea && area > 0 && ModelAreaOf(area) != 0) *newArea = area - 1;
    }
  }
  return StepAnchor(area, pos, out, bars, steps);
}

BOOL CTAChartWnd::FormatAreaValue(int area, double value, CString* out) {
  CKChartModeData* settings = nullptr;
  CStockKey* key = StockKeyOf(&settings);
  const int model = ModelAreaOf(area, settings);
  if (!out || model < 0) return FALSE;
  if (model == 0 && key) {
    const int decimals = key->GetDecimalPt();
    FormatToolValue(value / std::pow(10.0, decimals), decimals, out);
  } else {
    FormatToolValue(value, 2, out);
  }
  return TRUE;
}

int CTAChartWnd::GetInspectorText(int area, const CToolChartPos* pos, std::vector<CToolInspectLine>* out) {
  CStockKey* key = GetStockKey();
  const int model = ModelAreaOf(area);
  if (!key || !pos || !out || model < 0 || m_nTotal == 0) return 0;
  out->clear();
  const CToolAnchor a = ModelAnchorOf(*pos);
  std::vector<CInspectLine> lines;
  m_pTAObj->GetInspectorText(key, model, a, &lines, 1, 5);
  for (const CInspectLine& l : lines) out->push_back({l.label, l.value, l.color});
  // The pane's inspector column shows the inspected bar's lines at once, for the chart type.
  CKChartPaneWnd* pane = GetKChartPane();
  CKChartModeData* settings = GetModeData();
  if (pane && settings && IsDataAuthorized() && pane->IsInspectorShown()) {
    std::vector<CInspectGroup> groups;
    m_pTAObj->GetInspectorLines(key, model, a, &groups, settings->GetChartType(m_nFreq));
    pane->ShowInspectorLines(groups);
  }
  // The inspected bar is the model's news position now: while a tool is current the news slot
  // lists that bar's headlines.
  RefreshNews();
  return static_cast<int>(out->size());
}

// The status bar describes the bar under a tool: the model's one-line text of it (name, date,
// prices and volume).
void CTAChartWnd::FormatStatusText(int area, const CToolChartPos* pos, CString* out) {
  CStockKey* key = GetStockKey();
  if (!pos || !out || !key || ModelAreaOf(area) < 0 || m_nTotal == 0) return;
  m_pTAObj->FormatBarTip(key, ModelAnchorOf(*pos), out);
}

void CTAChartWnd::InitNewObjectStyle(CFontSetting* font) {
  CKChartModeData* settings = GetModeData();
  if (font && settings) FitObjectFont(font, settings->GetFontSize());
}

CFont* CTAChartWnd::GetLabelFont() {
  CFontRef* f = SmallFont(1);
  return f ? f->GetFont() : nullptr;
}

CString CTAChartWnd::GetToolDataKey() {
  CKChartModeData* settings = GetModeData();
  CString id;
  if (!settings || !settings->GetSymbolID(&id)) return CString();
  return id;
}

BOOL CTAChartWnd::UsesHighLowBounds() {
  CKChartModeData* settings = GetModeData();
  return settings && settings->GetChartType(m_nFreq) != 0;
}

void CTAChartWnd::Redraw(int, const CString&) { Redraw(); }

BOOL CTAChartWnd::IsToolEnabled() {
  CKChartPaneWnd* pane = GetKChartPane();
  return CTABaseWnd::IsToolEnabled() && !(pane && pane->IsInspectorShown());
}

void CTAChartWnd::DrawAreaTools(CDC* dc, int area, BOOL shapes) {
  CString name;
  if (!GetAreaName(area, &name) || !GetAreaInfo(area, nullptr)) return;
  if (shapes) DrawShapeObjects(dc, m_nFreq, name, nullptr);
  else DrawToolObjects(dc, m_nFreq, name, nullptr);
}

void CTAChartWnd::ShowValueLabel(double value, int area, CToolChartPos pos, COLORREF, BOOL show) {
  if (!show || !m_hWnd) {
    for (CToolYValueWnd* label : {m_pValueLabel.get(), m_pTimeLabel.get()})
      if (label && label->GetSafeHwnd() && label->IsWindowVisible()) label->ShowWindow(SW_HIDE);
    return;
  }
  CString text;
  POINT at;
  if (!FormatAreaValue(area, value, &text) || !AnchorToViewPoint(area, &at, &pos, TRUE)) return;
  auto ensure = [this](std::unique_ptr<CToolYValueWnd>& label) {
    if (!label) label = std::make_unique<CToolYValueWnd>();
    return label->GetSafeHwnd() || label->Create(nullptr, "", WS_CHILD, CRect(0, 0, 0, 0), this, 0xE901);
  };
  if (!ensure(m_pValueLabel) || !ensure(m_pTimeLabel)) return;
  CFont* font = GetLabelFont();
  // A label is moved and shown again only when its text, place or visibility changed: the chart
  // beneath repaints for each move, and its paint puts the inspector's labels up again.
  auto place = [this, font](CToolYValueWnd* label, const CString& what, int x, int y, bool centred) {
    RECT size;
    CString was;
    label->GetWindowText(was);
    if (was != what) label->SetWindowText(what);
    label->MeasureText(font, &size);
    const int w = size.right - size.left;
    if (centred) {
      // Centred under the position but kept between the chart's left edge and the value scale's
      // right one.
      x = std::max(static_cast<int>(m_rcRegion.left), std::min(x - w / 2, static_cast<int>(m_rcScale.right) - w));
    } else {
      // Beside the value axis, centred on the value's height.
      y -= size.bottom / 2;
    }
    CRect now;
    label->GetWindowRect(&now);
    ScreenToClient(&now);
    if (was == what && label->IsWindowVisible() && now.left == x && now.top == y && now.Width() == w &&
        now.Height() == size.bottom)
      return;
    label->SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    label->ShowTextWithFont(font);
  };
  place(m_pValueLabel.get(), text, m_rcScale.left + 1, at.y, false);
  // The bar's date (and time on intraday charts) on the time axis.
  CString when;
  const bool intraday = CFrequencyUtility::IsMin(m_nFreq) || CFrequencyUtility::IsTick(m_nFreq);
  if (pos.nDate <= 0) when.LoadString(41169);
  else if (intraday)
    when.Format("%02d/%02d %02d:%02d", pos.nDate / 100 % 100, pos.nDate % 100, pos.nTime / 10000, pos.nTime / 100 % 100);
  else when.Format("%d/%02d/%02d", pos.nDate / 10000, pos.nDate / 100 % 100, pos.nDate % 100);
  place(m_pTimeLabel.get(), when, at.x, m_rcTime.top, true);
}
