#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "miratholm/chart/tools/CDrawToolMgr.h"
#include "miratholm/chart/tools/CTool.h"
#include "miratholm/chart/tools/CToolPaneBase.h"
#include "miratholm/chart/tools/ToolCursors.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CGdiObject.h"
#include "platform/user/input.h"

namespace {

constexpr int kColCross = 273;

// a * b / c rounded half away from zero (c != 0).
int64_t RoundMulDiv(int64_t a, int64_t b, int64_t c) {
  const int64_t p = a * b;
  const bool neg = (p < 0) != (c < 0);
  const int64_t ap = p < 0 ? -p : p, ac = c < 0 ? -c : c;
  const int64_t q = (ap + ac / 2) / ac;
  return neg ? -q : q;
}

bool IsNoPoint(POINT p) { return p.x == kToolNoPoint && p.y == kToolNoPoint; }
bool Live(CToolPaneBase* chart) { return chart && ::IsWindow(chart->GetSafeHwnd()); }
bool CtrlDown() {
  return CDrawToolMgr::keyDown ? CDrawToolMgr::keyDown(VK_CONTROL) : ::GetAsyncKeyState(VK_CONTROL) < 0;
}
bool ShiftDown() {
  return CDrawToolMgr::keyDown ? CDrawToolMgr::keyDown(VK_SHIFT) : ::GetAsyncKeyState(VK_SHIFT) < 0;
}

// Which snap kind (1 high, 2 low, 3 close) a key code or character is; 0 none. Letters count
// only with Ctrl when ctrlRequired.
int SnapKind(UINT message, UINT key, BOOL ctrlRequired) {
  if (message == WM_KEYDOWN && key >= 37 && key <= 40) return 0;
  const bool ctrlOk = !ctrlRequired || CtrlDown();
  switch (key) {
    case 0x21:
    case 0x5D: return 1;
    case 0x51:
    case 0x71: return ctrlOk ? 1 : 0;
    case 0x27:
    case 0x22: return 2;
    case 0x41:
    case 0x61: return ctrlOk ? 2 : 0;
    case 0x5B: return 3;
    case 0x57:
    case 0x77: return ctrlOk ? 3 : 0;
    default: return 0;
  }
}

}  // namespace

// The value as the saved text keeps it, so a drawing read back equals the one drawn.
double ToolStoredValue(double v) {
  char b[64];
  std::snprintf(b, sizeof(b), "%f", v);
  return std::strtod(b, nullptr);
}

CToolObjectAnchor ToolAnchorOf(const CToolChartPos& pos) {
  CToolObjectAnchor a;
  a.nDate = pos.nDate;
  a.nTime = pos.nTime;
  a.dValue = ToolStoredValue(pos.dValue);
  a.nBar = pos.nBar;
  return a;
}

void StoreAnchorBar(CToolPaneBase* chart, int area, const CToolChartPos& pos, CToolObjectAnchor* anchor) {
  if (!anchor) return;
  if (!chart || !chart->OffsetAnchorX(area, &pos, anchor)) anchor->nBar = pos.nBar;
}

CToolObjectAnchor ToolAnchorOf(CToolPaneBase* chart, int area, const CToolChartPos& pos) {
  CToolObjectAnchor a = ToolAnchorOf(pos);
  StoreAnchorBar(chart, area, pos, &a);
  return a;
}

BOOL CTool::IsAttachedTo(CToolPaneBase* chart) {
  return chart && m_pMgr && m_pMgr->GetBoundWnd() == chart;
}

BOOL CBaseTool::ResetState() {
  m_bSnapped = 0;
  m_ptSnap = {kToolNoPoint, kToolNoPoint};
  return TRUE;
}

void CBaseTool::ResetPoints() {
  m_ptFirst = m_ptCur = {kToolNoPoint, kToolNoPoint};
  m_posFirst = m_posCur = CToolChartPos();
}

BOOL CBaseTool::IsDragging(CToolPaneBase* chart) { return m_bGuides && chart && chart->IsToolCapturing(); }

BOOL CBaseTool::ToolAreaRect(CToolPaneBase* chart, RECT* out, BOOL allAreas) {
  if (allAreas) return chart->GetAreaRect(out, -1);
  CToolAreaInfo info;
  if (!chart->GetAreaInfo(m_nArea, &info)) return FALSE;
  *out = info.rect;
  return TRUE;
}

BOOL CBaseTool::AnchorToPoint(CToolPaneBase* chart, const CToolObject& obj, const CToolObjectAnchor& anchor, POINT* out,
                              BOOL* onLoaded) {
  if (onLoaded) *onLoaded = FALSE;
  if (!Live(chart) || !out) return FALSE;
  const int area = chart->FindAreaByName(obj.strArea, TRUE);
  if (area < 0) return FALSE;
  CToolChartPos pos;
  BOOL inRange = FALSE;
  if (!chart->ResolveAnchor(area, obj.nFreq, anchor.nDate, anchor.nTime, anchor.dValue, &pos, &inRange)) return FALSE;
  // A date and time the chart cannot find: a drawing is placed by its bar number where the chart
  // can (the inspector's mark is not); its date and time are kept.
  if (!inRange) {
    if (obj.nType == kToolInspector || anchor.nBar == -1) return FALSE;
    BOOL ok = FALSE;
    return chart->BarAnchorToPoint(area, &obj, &anchor, out, &ok, FALSE);
  }
  const BOOL loaded = chart->AnchorToViewPoint(area, out, &pos, FALSE);
  if (onLoaded) *onLoaded = loaded;
  return loaded;
}

// Several bars (a tick chart's deals) may share a pixel column, and a point maps back to one
// bar of its column, the one the step began at: a step to another bar of that column would
// land where it started. The step goes on, a bar at a time, to the first bar whose point maps
// to another one. A chart whose every bar maps back to itself never walks here; where no bar
// lies beyond the column the step ends where the chart put it.
CToolChartPos CBaseTool::StepToNextColumn(CToolPaneBase* chart, int area, const CToolChartPos& from,
                                          const CToolChartPos& stepped, int dir) {
  const auto mapsToStart = [&](const CToolChartPos& at) {
    POINT pt;
    CToolChartPos back = at;
    if (!chart->AnchorToViewPoint(area, &pt, &at, TRUE)) return false;
    chart->PointToAnchor(area, &pt, &back);
    return back.nBar == from.nBar;
  };
  CToolChartPos p = stepped, next;
  // Each step moves the bar on (the chart stops at its ends), so the walk ends.
  while (p.nBar != from.nBar && mapsToStart(p)) {
    if (!chart->StepAnchor(area, &p, &next, dir, 0) || next.nBar == p.nBar) return stepped;
    p = next;
  }
  return p;
}

BOOL CBaseTool::PointToAnchor(CToolPaneBase* chart, POINT* pt, CToolChartPos* pos, UINT message, UINT key, UINT repeat) {
  if (!Live(chart) || !pt || !pos) return FALSE;
  int area = chart->HitTestArea(pt, nullptr, FALSE);
  const BOOL inspector = GetToolType() == kToolInspector;
  if (chart->IsToolCapturing()) {
    // A drag keeps its area; the inspector follows the area nearest to the cursor.
    area = std::max(m_nArea, 0);
    if (inspector)
      if (const int nearest = chart->HitTestArea(pt, nullptr, TRUE); nearest >= 0) area = nearest;
  }
  if (inspector && area >= 0) chart->GetAreaName(area, &m_obj.strArea);
  CToolAreaInfo info;
  if (area < 0 || !chart->GetAreaInfo(area, &info) || (area != 0 && !(GetPaneMask() & 0x2000))) {
    ResetPoints();
    return FALSE;
  }
  m_nArea = area;
  m_nFreq = info.nFreq;
  CToolChartPos p;
  POINT q = *pt;
  // A point outside the area while dragging is mapped at the area's nearest edge.
  if (chart->IsToolCapturing()) {
    q.x = std::clamp(q.x, static_cast<int>(info.rect.left), static_cast<int>(info.rect.right) - 1);
    q.y = std::clamp(q.y, static_cast<int>(info.rect.top), static_cast<int>(info.rect.bottom) - 1);
  }
  if (!chart->PointToAnchor(area, &q, &p)) {
    ResetPoints();
    return FALSE;
  }
  const BOOL isMouse = message >= WM_MOUSEFIRST && message <= WM_MOUSELAST;
  BOOL moved = FALSE;  // by a key step or a snap
  if (message == WM_KEYDOWN && key >= 37 && key <= 40) {
    moved = TRUE;
    const int n = CtrlDown() ? 20 : ShiftDown() ? 3 : 1;
    const int bars = key == 37 ? -n : key == 39 ? n : 0;
    const int steps = key == 38 ? -n : key == 40 ? n : 0;
    if (bars) m_bSnapped = 0;
    CToolChartPos stepped;
    int next = area;
    BOOL pastBottom = FALSE, pastTop = FALSE;
    if (chart->StepAnchor(area, &p, &stepped, bars, steps, &next, &pastBottom, &pastTop)) {
      if (bars) stepped = StepToNextColumn(chart, area, p, stepped, bars > 0 ? 1 : -1);
      p = stepped;
    }
    // A vertical step out of the area goes on in the area the chart names: the point enters it
    // at the edge it came in by, moved by the step, and is mapped there again. A step that the
    // new area hands on once more stays where that mapping puts it.
    if (!bars && next != area && next >= 0 && !m_bAreaStep) {
      CToolAreaInfo into;
      POINT entered = q;
      BOOL ok = chart->GetAreaInfo(next, &into);
      if (ok) {
        entered.y = (steps > 0 ? into.rect.top : into.rect.bottom) + steps;
        ok = chart->HitTestArea(&entered, nullptr, FALSE) == next;
      }
      if (ok) {
        m_nArea = next;
        m_bAreaStep = 1;
        ok = PointToAnchor(chart, &entered, pos, message, key, repeat);
        m_bAreaStep = 0;
      }
      if (!ok) {
        ResetPoints();
        return FALSE;
      }
      *pt = entered;
      return TRUE;
    }
  } else if (message == WM_CHAR || message == WM_KEYDOWN || (isMouse && m_nHeldKey)) {
    const UINT k = isMouse ? static_cast<UINT>(m_nHeldKey) : key;
    const int kind = SnapKind(isMouse ? WM_KEYDOWN : message, k, !chart->IsToolCapturing());
    if (area != 0 || kind == 0) {
      ResetPoints();
      return FALSE;
    }
    // A tick chart has one price per point.
    const BOOL kline = (chart->GetPaneKindMask() & 0x2) != 0;
    if (!kline && !(chart->GetPaneKindMask() & 0x1)) {
      ResetPoints();
      return FALSE;
    }
    p.dValue = p.anBarValue[kline ? kind : 3];
    m_bSnapped = 1;
    moved = TRUE;
  }
  // The cursor jump a step or a snap makes is no move of the user's.
  if (moved) {
    MSG pending;
    while (::PeekMessageA(&pending, chart->GetSafeHwnd(), WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE)) {
    }
  }
  POINT back = q;
  if (!chart->AnchorToViewPoint(area, &back, &p, TRUE)) back = q;
  if (m_bSnapped) m_ptSnap = back;
  *pt = back;
  *pos = p;
  if (!isMouse) {
    m_ptFirst = back;
    m_posFirst = p;
  } else {
    // The mouse's own point is cached, not the snapped one.
    m_ptFirst = m_ptCur = q;
    m_posFirst = m_posCur = p;
  }
  (void)repeat;
  return TRUE;
}

void CBaseTool::DrawCrosshair(CToolPaneBase* chart, CDC* dc, POINT pt) {
  RECT r;
  if (!chart->GetAreaRect(&r, -1)) return;
  if (pt.x < r.left || pt.x >= r.right || pt.y < r.top || pt.y >= r.bottom) return;
  const int saved = dc->SaveDC();
  dc->SetROP2(R2_XORPEN);
  CPen pen(PS_SOLID, 1, chart->GetSchemeColor(kColCross));
  dc->SelectObject(&pen);
  dc->MoveTo(pt.x, r.top);
  dc->LineTo(pt.x, r.bottom);
  dc->MoveTo(r.left, pt.y);
  dc->LineTo(r.right, pt.y);
  dc->RestoreDC(saved);
}

void CBaseTool::ShowStatusText(CToolPaneBase* chart, const CToolChartPos& pos) {
  if (!m_pMgr || !m_pMgr->showStatus) return;
  CString text;
  chart->FormatStatusText(m_nArea, &pos, &text);
  m_pMgr->showStatus(text);
}

BOOL CBaseTool::TrackCursor(CToolPaneBase* chart, int x, int y, CToolObjectAnchor* anchor, BOOL reset) {
  if (!Live(chart)) return FALSE;
  POINT screen = {x, y};
  chart->ClientToScreen(&screen);
  m_ptLastCursor = screen;
  m_hCursorWnd = chart->GetSafeHwnd();
  POINT pt = {x, y};
  CToolChartPos pos;
  const BOOL ok = PointToAnchor(chart, &pt, &pos, WM_MOUSEMOVE, 0, 0);
  if (m_bCrossShown || (ok && IsDragging(chart) && !reset)) {
    CClientDC dc(chart);
    if (m_bCrossShown) DrawCrosshair(chart, &dc, m_ptCross);
    m_bCrossShown = 0;
    if (ok && IsDragging(chart) && !reset) {
      DrawCrosshair(chart, &dc, pt);
      m_ptCross = pt;
      m_bCrossShown = 1;
    }
  }
  if (ok) ShowStatusText(chart, pos);
  else if (m_pMgr && m_pMgr->showStatus) m_pMgr->showStatus(CString());
  // While dragging, the value under the tool stands beside the value axis. The inspector's label
  // is that of its crosshair, which stays where it is while the mouse moves on without it.
  if (ok && IsDragging(chart) && !reset) chart->ShowValueLabel(pos.dValue, m_nArea, pos, chart->GetSchemeColor(21), TRUE);
  else if (GetToolType() != kToolInspector) chart->ShowValueLabel(-1, -1, CToolChartPos(), chart->GetSchemeColor(21), FALSE);
  if (ok && anchor) *anchor = ToolAnchorOf(chart, m_nArea, pos);
  return ok;
}

void CBaseTool::DrawRubberBand(CToolPaneBase* chart, CDC* dc, POINT p1, POINT p2) {
  RECT area;
  if (!ToolAreaRect(chart, &area, m_bOneAnchor && m_obj.bAllAreas)) return;
  const int saved = dc->SaveDC();
  CPen pen(PS_SOLID, 1, LineColorOf(chart, m_obj));
  dc->SelectObject(&pen);
  DrawShape(chart, m_obj, dc, p1.x, p1.y, p2.x, p2.y, &area, TRUE);
  dc->RestoreDC(saved);
}

BOOL CBaseTool::DrawTracking(CToolPaneBase* chart, CDC* dc, BOOL erase) {
  m_bErase = erase ? 1 : 0;
  if (!Live(chart) || !dc || !IsAttachedTo(chart)) return FALSE;
  if (erase) {
    // Take the feedback off the screen.
    if (m_bBandShown) DrawRubberBand(chart, dc, m_ptBand1, m_ptBand2);
    if (m_bCrossShown) DrawCrosshair(chart, dc, m_ptCross);
    m_bBandShown = m_bCrossShown = 0;
    chart->ShowValueLabel(-1, -1, CToolChartPos(), chart->GetSchemeColor(21), FALSE);
    return TRUE;
  }
  // The chart painted over the feedback: put it back where it was.
  if (chart->IsToolCapturing()) {
    if (!IsNoPoint(m_ptBand1)) {
      DrawRubberBand(chart, dc, m_ptBand1, m_ptBand2);
      m_bBandShown = 1;
    }
    if (m_bCrossShown) DrawCrosshair(chart, dc, m_ptCross);
  } else {
    m_bBandShown = m_bCrossShown = 0;
  }
  return TRUE;
}

void CBaseTool::AbortTracking(CToolPaneBase* chart) {
  if (GetToolType() == 0) return;
  if (Live(chart)) {
    CClientDC dc(chart);
    DrawTracking(chart, &dc, TRUE);
  }
  m_ptBand1 = m_ptBand2 = {kToolNoPoint, kToolNoPoint};
  m_obj = CToolObject();
  m_bHidden = 0;
  m_bRestart = 1;
  m_bSnapped = 0;
  m_ptSnap = {kToolNoPoint, kToolNoPoint};
  ::ClipCursor(nullptr);
}

void CBaseTool::Activate(BOOL active) {
  if (GetToolType() == 0 || active || !m_pMgr) return;
  CToolPaneBase* chart = m_pMgr->GetBoundWnd();
  if (!Live(chart)) return;
  AbortTracking(chart);
  if (chart->IsToolCapturing()) chart->ApplyToolCaptureCode(kToolReleaseCapture);
}

void CBaseTool::AttachWnd(CToolPaneBase* chart, BOOL attach) {
  // A chart bound again (at each press) keeps the point its cursor was last seen at.
  if (attach && (!chart || chart->GetSafeHwnd() != m_hCursorWnd)) {
    m_ptLastCursor = {kToolNoPoint, kToolNoPoint};
    m_hCursorWnd = nullptr;
  }
}

void CBaseTool::RefreshStatusText(CToolPaneBase* chart) {
  if (!m_pMgr || !m_pMgr->showStatus || !Live(chart)) return;
  const BOOL seen = !IsNoPoint(m_ptLastCursor) && m_hCursorWnd == chart->GetSafeHwnd();
  // The status bar tells of another chart, where the cursor went last.
  if (!seen && !IsAttachedTo(chart)) return;
  if (seen) {
    POINT pt = m_ptLastCursor;
    chart->ScreenToClient(&pt);
    RECT client;
    chart->GetClientRect(&client);
    CToolChartPos pos;
    if (pt.x >= client.left && pt.x < client.right && pt.y >= client.top && pt.y < client.bottom &&
        PointToAnchor(chart, &pt, &pos, WM_MOUSEMOVE, 0, 0)) {
      ShowStatusText(chart, pos);
      return;
    }
  }
  m_pMgr->showStatus(CString());
}

void CBaseTool::RefreshAfterData(CToolPaneBase* chart, BOOL) {
  AbortTracking(chart);
  if (Live(chart) && ::GetCapture() == chart->GetSafeHwnd()) chart->ApplyToolCaptureCode(kToolReleaseCapture);
}

void CBaseTool::EndDrag() { ::ReleaseCapture(); }

int CBaseTool::OnMouseMsg(CToolPaneBase* chart, UINT message, UINT, int x, int y) {
  if (message == WM_MOUSEMOVE) TrackCursor(chart, x, y, nullptr, FALSE);
  return kToolNotHandled;
}

int CBaseTool::OnKeyMsg(CToolPaneBase* chart, UINT message, UINT key, UINT repeat, UINT) {
  if (GetToolType() == 0 || !Live(chart)) return kToolNotHandled;
  if (message == WM_KEYDOWN || message == WM_CHAR) {
    POINT pt;
    ::GetCursorPos(&pt);
    chart->ScreenToClient(&pt);
    CToolChartPos pos;
    if (!PointToAnchor(chart, &pt, &pos, message, key, repeat)) return kToolNotHandled;
    POINT screen = pt;
    chart->ClientToScreen(&screen);
    ::SetCursorPos(screen.x, screen.y);
    return kToolHandled;
  }
  if (message == WM_KEYUP && key == VK_ESCAPE && chart->IsToolCapturing()) {
    chart->SendMessage(WM_CANCELMODE, 0, 0);
    return kToolHandled;
  }
  return kToolNotHandled;
}

BOOL CBaseTool::OnSetCursor(CToolPaneBase* chart, UINT, UINT) {
  POINT pt;
  ::GetCursorPos(&pt);
  chart->ScreenToClient(&pt);
  RECT r;
  BOOL inside = chart->GetAreaRect(&r, -1) && pt.x >= r.left && pt.x < r.right && pt.y >= r.top && pt.y < r.bottom;
  if (inside && !chart->IsToolCapturing()) inside = chart->HitTestArea(&pt, nullptr, FALSE) >= 0;
  HCURSOR cursor = inside && GetToolType() != 0 ? GetToolCursor(GetToolType()) : nullptr;
  ::SetCursor(cursor ? cursor : ::LoadCursor(nullptr, IDC_ARROW));
  return TRUE;
}

BOOL CBaseTool::CommitObject(CToolPaneBase* chart, const CToolObject& obj) {
  if (!chart || !chart->GetModeDataSet()) return FALSE;
  CToolObject o = obj;
  const int line = ToolDefaultLineColorId(o.nType), fill = ToolDefaultFillColorId(o.nType);
  if (line >= 0) o.crLine = chart->GetSchemeColor(line);
  if (fill >= 0) o.crFill = chart->GetSchemeColor(fill);
  if (!chart->AddToolObject(o)) return FALSE;
  chart->BroadcastToolMsg(chart->GetToolDataKey());
  return TRUE;
}

HPEN CBaseTool::CreateObjectPen(const CToolObject& obj, COLORREF colour) {
  LOGBRUSH lb = {BS_SOLID, colour, 0};
  const int style = std::clamp(obj.nLineStyle, 0, 4);
  const int width = std::clamp(obj.nLineWidth, 1, 5);
  return ::ExtCreatePen(PS_GEOMETRIC | PS_ENDCAP_SQUARE | static_cast<DWORD>(style), static_cast<DWORD>(width), &lb, 0,
                        nullptr);
}

COLORREF CBaseTool::LineColorOf(CToolPaneBase* chart, const CToolObject& obj) {
  const int id = ToolDefaultLineColorId(obj.nType);
  if (obj.crLine != static_cast<COLORREF>(-1)) {
    // A rectangle's or circle's outline never disappears into their fill default, scheme
    // colour 0: it takes its tool's colour then.
    const bool shape = obj.nType == kToolRect || obj.nType == kToolCircle;
    return shape && obj.crLine == chart->GetSchemeColor(0) ? chart->GetSchemeColor(id) : obj.crLine;
  }
  return chart->GetSchemeColor(id >= 0 ? id : 21);
}

// ---- The one-anchor machine ----------------------------------------------------------------

int CBaseTool::OnOneAnchorMouse(CToolPaneBase* chart, UINT message, UINT, int x, int y, POINT* pt, BOOL allAreas) {
  if (!Live(chart)) return kToolNotHandled;
  m_bOneAnchor = 1;
  switch (message) {
    case WM_MOUSEMOVE: {
      if (!chart->IsToolCapturing()) {
        TrackCursor(chart, x, y, nullptr, FALSE);
        return kToolNotHandled;
      }
      CToolObjectAnchor a = m_obj.anchors[0];
      if (TrackCursor(chart, x, y, &a, FALSE)) {
        m_obj.anchors[0] = a;
        CClientDC dc(chart);
        if (m_bBandShown) DrawRubberBand(chart, &dc, m_ptBand1, m_ptBand1);
        *pt = m_ptFirst;
        m_ptBand1 = m_ptBand2 = *pt;
        DrawRubberBand(chart, &dc, *pt, *pt);
        m_bBandShown = 1;
      }
      return kToolHandled;
    }
    case WM_LBUTTONDOWN: {
      if (chart->IsToolCapturing()) return kToolHandled;
      m_obj = CToolObject();
      m_obj.nType = GetToolType();
      m_obj.bAllAreas = allAreas ? 1 : 0;
      CToolObjectAnchor a;
      if (!TrackCursor(chart, x, y, &a, FALSE)) return kToolNotHandled;
      m_obj.anchors[0] = a;
      chart->GetAreaName(m_nArea, &m_obj.strArea);
      m_obj.nFreq = m_nFreq;
      *pt = m_ptFirst;
      CClientDC dc(chart);
      m_ptBand1 = m_ptBand2 = *pt;
      DrawRubberBand(chart, &dc, *pt, *pt);
      m_bBandShown = 1;
      return kToolTakeCapture;
    }
    case WM_LBUTTONUP: {
      if (!chart->IsToolCapturing()) return kToolNotHandled;
      CToolObjectAnchor a = m_obj.anchors[0];
      if (TrackCursor(chart, x, y, &a, TRUE)) {
        m_obj.anchors[0] = a;
        *pt = m_ptFirst;
      }
      {
        CClientDC dc(chart);
        DrawTracking(chart, &dc, TRUE);
      }
      CToolAreaInfo info;
      if (chart->GetAreaInfo(m_nArea, &info)) m_obj.nFreq = info.nFreq;
      m_obj.bAllAreas = allAreas ? 1 : 0;
      chart->NormalizeAreaName(m_obj.strArea);
      if (!IsDuplicate(chart, m_obj)) CommitObject(chart, m_obj);
      m_ptBand1 = m_ptBand2 = {kToolNoPoint, kToolNoPoint};
      chart->Redraw(m_nArea, m_obj.strArea);
      return kToolReleaseCapture;
    }
    default: return kToolNotHandled;
  }
}

int CBaseTool::OnOneAnchorKey(CToolPaneBase* chart, UINT message, UINT key, UINT repeat, UINT flags, POINT* pt,
                              BOOL allAreas) {
  if (key == 32 || key == 13) {
    if (message == WM_KEYDOWN && !chart->IsToolCapturing()) {
      POINT c;
      ::GetCursorPos(&c);
      chart->ScreenToClient(&c);
      if (OnOneAnchorMouse(chart, WM_LBUTTONDOWN, 0, c.x, c.y, pt, allAreas) == kToolTakeCapture) {
        chart->SetToolCapture(TRUE);
        OnOneAnchorMouse(chart, WM_LBUTTONUP, 0, c.x, c.y, pt, allAreas);
        chart->SetToolCapture(FALSE);
      }
    }
    return kToolHandled;
  }
  return CBaseTool::OnKeyMsg(chart, message, key, repeat, flags);
}

// ---- The two-anchor machine ----------------------------------------------------------------

int CBaseTool::OnTwoAnchorMouse(CToolPaneBase* chart, UINT message, UINT, int x, int y, POINT* p1, POINT* p2) {
  if (!Live(chart)) return kToolNotHandled;
  m_bOneAnchor = 0;
  const BOOL capturing = chart->IsToolCapturing();
  if (message == WM_MOUSEMOVE && !capturing) {
    TrackCursor(chart, x, y, nullptr, FALSE);
    return kToolNotHandled;
  }
  if (message == WM_MOUSEMOVE) {
    if (!IsObjectDrawable(chart, TRUE)) {
      *p1 = *p2 = {kToolNoPoint, kToolNoPoint};
      m_obj.anchors[0].nDate = m_obj.anchors[1].nDate = -1;
      return kToolHandled;
    }
    if (m_bSnapped && (x != m_ptSnap.x || y != m_ptSnap.y)) m_bSnapped = 0;
    CToolObjectAnchor a = m_obj.anchors[1];
    if (TrackCursor(chart, x, y, &a, FALSE)) {
      CClientDC dc(chart);
      // Erased with the end it was drawn with: a figure placed by values (a retracement's
      // levels) would otherwise leave its old lines behind.
      if (m_bBandShown) DrawRubberBand(chart, &dc, m_ptBand1, m_ptBand2);
      m_bBandShown = 0;
      m_obj.anchors[1] = a;
      *p2 = m_ptFirst;
      m_ptBand1 = *p1;
      m_ptBand2 = *p2;
      DrawRubberBand(chart, &dc, *p1, *p2);
      m_bBandShown = 1;
    }
    return kToolHandled;
  }
  if (message == WM_LBUTTONDOWN && !capturing) {
    m_obj = CToolObject();
    m_obj.nType = GetToolType();
    CToolObjectAnchor a;
    if (!TrackCursor(chart, x, y, &a, FALSE)) return kToolNotHandled;
    m_obj.anchors[0] = m_obj.anchors[1] = a;
    *p1 = *p2 = m_ptFirst;
    chart->GetAreaName(m_nArea, &m_obj.strArea);
    m_obj.nFreq = m_nFreq;
    m_obj.bAllAreas = 0;
    CClientDC dc(chart);
    m_ptBand1 = *p1;
    m_ptBand2 = *p2;
    DrawRubberBand(chart, &dc, *p1, *p2);
    m_bBandShown = 1;
    return kToolTakeCapture;
  }
  if ((message == WM_LBUTTONDOWN || message == WM_LBUTTONUP) && capturing) {
    CToolObjectAnchor a = m_obj.anchors[1];
    const BOOL keepSnap = m_bSnapped;
    const BOOL mapped = TrackCursor(chart, x, y, &a, TRUE);
    // A click without a drag leaves the figure open for the second click.
    if (message == WM_LBUTTONUP && mapped && a == m_obj.anchors[0] && p1->x == p2->x && p1->y == p2->y)
      return kToolHandled;
    {
      CClientDC dc(chart);
      DrawTracking(chart, &dc, TRUE);
    }
    if (mapped && !keepSnap) {
      m_obj.anchors[1] = a;
      *p2 = m_ptFirst;
    }
    m_ptBand1 = m_ptBand2 = {kToolNoPoint, kToolNoPoint};
    if (IsObjectDrawable(chart, FALSE) && m_obj.anchors[0] != m_obj.anchors[1] && (p1->x != p2->x || p1->y != p2->y) &&
        IsPlaceable(chart, m_obj)) {
      CToolAreaInfo info;
      if (chart->GetAreaInfo(m_nArea, &info)) m_obj.nFreq = info.nFreq;
      m_obj.bAllAreas = 0;
      chart->NormalizeAreaName(m_obj.strArea);
      const BOOL committed = CommitObject(chart, m_obj);
      chart->Redraw(m_nArea, m_obj.strArea);
      m_bSnapped = 0;
      if (committed) AfterCommit(chart);
      return kToolReleaseCapture;
    }
    m_bSnapped = 0;
    return kToolReleaseCapture;
  }
  return kToolNotHandled;
}

int CBaseTool::OnTwoAnchorKey(CToolPaneBase* chart, UINT message, UINT key, UINT repeat, UINT flags, POINT* p1,
                              POINT* p2) {
  if ((key == 32 || key == 13) && message == WM_KEYDOWN) {
    POINT c;
    ::GetCursorPos(&c);
    chart->ScreenToClient(&c);
    return OnTwoAnchorMouse(chart, WM_LBUTTONDOWN, 0, c.x, c.y, p1, p2);
  }
  if (key == 32 || key == 13) return kToolHandled;
  const int code = CBaseTool::OnKeyMsg(chart, message, key, repeat, flags);
  if (code == kToolHandled && chart->IsToolCapturing() && message != WM_KEYUP) {
    if (p1->x == p2->x && p1->y == p2->y && IsSnapKey(chart, message, key)) {
      // Nothing drawn yet: the key moves the start itself (onto the bar's price, or a step).
      CClientDC dc(chart);
      DrawTracking(chart, &dc, TRUE);
      m_obj.anchors[0] = ToolAnchorOf(chart, m_nArea, m_posFirst);
      m_obj.anchors[1] = m_obj.anchors[0];
      POINT at = m_ptFirst;
      AnchorToPoint(chart, m_obj, m_obj.anchors[0], &at, nullptr);
      *p1 = *p2 = at;
      m_ptBand1 = m_ptBand2 = at;
      m_bErase = 0;
      DrawRubberBand(chart, &dc, at, at);
      m_bBandShown = 1;
      if (IsDragging(chart)) {
        DrawCrosshair(chart, &dc, at);
        m_ptCross = at;
        m_bCrossShown = 1;
      }
      return kToolHandled;
    }
    POINT c;
    ::GetCursorPos(&c);
    chart->ScreenToClient(&c);
    OnTwoAnchorMouse(chart, WM_MOUSEMOVE, 0, c.x, c.y, p1, p2);
  }
  return code;
}

BOOL CBaseTool::IsSnapKey(CToolPaneBase*, UINT message, UINT key) {
  if (message == WM_KEYDOWN && (key == 38 || key == 40)) return TRUE;
  return m_nArea == 0 && SnapKind(message, key, FALSE) != 0;
}

// ---- Geometry ------------------------------------------------------------------------------

void CBaseTool::ExtendLineToRect(const RECT& r, POINT* a, POINT* b) {
  const int x0 = a->x, y0 = a->y, x1 = b->x, y1 = b->y;
  if (y0 == y1) {
    *a = {r.left, y0};
    *b = {r.right, y0};
    return;
  }
  if (x0 == x1) {
    *a = {x0, r.top};
    *b = {x0, r.bottom};
    return;
  }
  // Where the line meets each border, kept when it lies on the border's span.
  POINT hits[4];
  int n = 0;
  // In whole pixels, each crossing rounded as MulDiv rounds it.
  const int64_t dx = x1 - x0, dy = y1 - y0;
  auto addX = [&](int x) {
    const int64_t y = y0 + RoundMulDiv(dy, x - x0, dx);
    if (y >= r.top && y <= r.bottom && n < 4) hits[n++] = {x, static_cast<int>(y)};
  };
  auto addY = [&](int y) {
    const int64_t x = x0 + RoundMulDiv(dx, y - y0, dy);
    if (x >= r.left && x <= r.right && n < 4) hits[n++] = {static_cast<int>(x), y};
  };
  addX(r.left);
  addX(r.right);
  addY(r.top);
  addY(r.bottom);
  if (n < 2) return;
  // The two hits farthest apart.
  int bi = 0, bj = 1;
  long best = -1;
  for (int i = 0; i < n; ++i)
    for (int j = i + 1; j < n; ++j) {
      const long d = std::labs(static_cast<long>(hits[i].x - hits[j].x)) + std::labs(static_cast<long>(hits[i].y - hits[j].y));
      if (d > best) {
        best = d;
        bi = i;
        bj = j;
      }
    }
  *a = hits[bi];
  *b = hits[bj];
}

BOOL CBaseTool::IsNearLine(int dx, int dy, int x0, int y0, int x, int y) {
  const int64_t ox = x - x0, oy = y - y0;
  if (std::abs(ox) <= 2 && std::abs(oy) <= 2) return TRUE;
  if (dx != 0 && dy != 0) {
    // A band two pixels either side of the line, measured along the minor axis (a steep line is
    // as easy to hit across as a flat one is up and down): the point lies in it when its cross
    // products with the band's two edges share a sign. The edges' shift along the major axis
    // is rounded to whole pixels.
    int64_t e, d;
    if (std::abs(dy) < std::abs(dx)) {
      const int64_t f = RoundMulDiv(2, -RoundMulDiv(dy, dy, dx), dy);
      e = (ox + f) * dy - (oy + 2) * dx;
      d = (oy - 2) * dx - (ox - f) * dy;
    } else {
      const int64_t f = RoundMulDiv(2, -RoundMulDiv(dx, dx, dy), dx);
      e = (ox + 2) * dy - (oy + f) * dx;
      d = (oy - f) * dx - (ox - 2) * dy;
    }
    return d == 0 || e == 0 || (d < 0) == (e < 0);
  }
  if (dx == 0 && dy == 0) return std::abs(ox) < 3 || std::abs(oy) < 3;
  return (dy == 0 ? std::abs(oy) : std::abs(ox)) <= 2;
}

BOOL CBaseTool::IsNearSegment(POINT a, POINT b, int x, int y) {
  const int minX = std::min(a.x, b.x) - 2, maxX = std::max(a.x, b.x) + 2;
  const int minY = std::min(a.y, b.y) - 2, maxY = std::max(a.y, b.y) + 2;
  if (x < minX || x > maxX || y < minY || y > maxY) return FALSE;
  return IsNearLine(b.x - a.x, b.y - a.y, a.x, a.y, x, y);
}

BOOL CBaseTool::InSegmentRegion(POINT a, POINT b, int x, int y) {
  if (x < std::min(a.x, b.x) - 1 || x > std::max(a.x, b.x) + 1 || y < std::min(a.y, b.y) - 1 ||
      y > std::max(a.y, b.y) + 1)
    return FALSE;
  const int64_t dx = b.x - a.x, dy = b.y - a.y;
  if (dx == 0 && dy == 0) return TRUE;
  // The line's offset from the point along the minor axis, times the major extent: within one
  // pixel when it is at most the major extent.
  if (std::abs(dx) >= std::abs(dy)) return std::abs((y - a.y) * dx - (x - a.x) * dy) <= std::abs(dx);
  return std::abs((x - a.x) * dy - (y - a.y) * dx) <= std::abs(dy);
}

void CBaseTool::DrawSegment(CDC* dc, int x1, int y1, int x2, int y2, BOOL xorMode, const RECT* clip) {
  const int saved = dc->SaveDC();
  if (clip) dc->IntersectClipRect(clip);
  if (xorMode) dc->SetROP2(R2_NOT);
  else dc->SetBkMode(TRANSPARENT);
  dc->MoveTo(x1, y1);
  dc->LineTo(x2, y2);
  dc->RestoreDC(saved);
}
