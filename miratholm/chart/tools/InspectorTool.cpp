/*
 * Moves a crosshair from bar to bar as the mouse, keys or new data ask, and hands the bar's text
 * lines to the manager's callback. In m_cur, anchors[0] is the bar wanted and anchors[1] the bar
 * the cross was last drawn for. Callers copy m_cur first, fill it from m_obj, then let
 * MoveInspectorCross erase the old cross and draw the new one. Screen drawing is XOR, so each
 * erase must match a cross that is really there. New data comes in two steps: OnLastValue prepares
 * and RefreshAfterData completes.
 */
#include <algorithm>

#include "miratholm/chart/tools/CDrawToolMgr.h"
#include "miratholm/chart/tools/CToolPaneBase.h"
#include "miratholm/chart/tools/Tools.h"
#include "miratholm/layout/CPageData.h"
#include "miratholm/layout/CPageViewWnd.h"
#include "miratholm/layout/CPaneWnd.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CGdiObject.h"
#include "platform/user/input.h"

namespace {

constexpr int kColBackground = 20;
constexpr int kColLabel = 21;
constexpr int kColCross = 273;

bool Live(CToolPaneBase* chart) { return chart && ::IsWindow(chart->GetSafeHwnd()); }

// The date alone marks an empty anchor; Clear leaves its other fields as they were, so they must
// not be read before this check.
bool Empty(const CToolObjectAnchor& a) { return a.nDate == -1; }

void Clear(CToolObjectAnchor* a) { a->nDate = -1; }

bool IsNone(POINT p) { return p.x == kToolNoPoint && p.y == kToolNoPoint; }

// The manager's hook, when set, replaces the real keyboard. GetAsyncKeyState sets the top bit of a
// short while the key is down, hence the test for a negative value.
bool ShiftHeld() {
  if (CDrawToolMgr::keyDown) return CDrawToolMgr::keyDown(VK_SHIFT) != FALSE;
  return ::GetAsyncKeyState(VK_SHIFT) < 0;
}

}  // namespace

CInspectorTool::CInspectorTool(BYTE showBar) : m_bShowBar(showBar) {
  m_bGuides = 0;
  Clear(&m_cur.anchors[0]);
  Clear(&m_cur.anchors[1]);
  m_prev = m_cur;
}

// Without a press area, RefreshAfterData drops a kept crosshair instead of placing it again, until
// the next button press.
BOOL CInspectorTool::ResetState() {
  m_bGuides = 0;
  m_hInspected = nullptr;
  m_nPressArea = -1;
  return CBaseTool::ResetState();
}

// The window is remembered by handle, not pointer, so a chart destroyed meanwhile gives null here
// instead of a dangling pointer.
CToolPaneBase* CInspectorTool::GetInspectedChart() const {
  if (!m_hInspected || !::IsWindow(m_hInspected)) return nullptr;
  return dynamic_cast<CToolPaneBase*>(CWnd::FromHandlePermanent(m_hInspected));
}

// The inspector works on the charts that compose their own lines; the others (the K-line and
// tick charts) feed the frame's bar through paths of their own.
BOOL CInspectorTool::Serves(CToolPaneBase* chart) { return Live(chart) && chart->SupportsInspectorTool(); }

// Climbs to the nearest enclosing pane and takes its active page's answer; panes further out are
// not asked.
BOOL CInspectorTool::PageHoverOption(CToolPaneBase* chart) {
  for (CWnd* w = chart ? chart->GetOwnerWnd() : nullptr; w; w = w->GetParent()) {
    auto* pane = dynamic_cast<CPaneWnd*>(w);
    if (!pane) continue;
    CPageViewWnd* view = pane->GetPageViewWnd();
    CPageData* page = view ? view->GetActivePage() : nullptr;
    return page && page->ShowCrossLine;
  }
  return FALSE;
}

BOOL CInspectorTool::IsHoverInspection(CToolPaneBase* chart) {
  return Live(chart) && chart->IsChartSurface() && PageHoverOption(chart);
}

BOOL CInspectorTool::ShowFlag(CToolPaneBase* chart) { return m_bShowBar && (!chart || chart->IsToolEnabled()); }

// Drawn twice at the same point on screen, the cross is gone again. A point outside the chart
// draws nothing and gives FALSE.
BOOL CInspectorTool::DrawInspectorCross(CToolPaneBase* chart, CDC* dc, POINT pt) {
  RECT r;
  if (!chart || !dc || !chart->GetAreaRect(&r, -1)) return FALSE;
  if (pt.x < r.left || pt.x >= r.right || pt.y < r.top || pt.y >= r.bottom) return FALSE;
  const int rop = dc->GetROP2();
  CPen* old = nullptr;
  // On screen the lines go over the background's colour in XOR, so the lines show in their own
  // colour and a second drawing takes them away; a printer draws them once.
  if (!dc->IsPrinting()) {
    dc->SetROP2(R2_XORPEN);
    // Two XOR passes let the line show its own colour. On white FFFFFF a cross of 0000FF leaves
    // 000000 after the first pass and 0000FF after the second; repeating both brings FFFFFF back.
    CPen back(PS_SOLID, 1, chart->GetSchemeColor(kColBackground));
    old = dc->SelectObject(&back);
    dc->MoveTo(pt.x, r.top);
    dc->LineTo(pt.x, r.bottom);
    dc->MoveTo(r.left, pt.y);
    dc->LineTo(r.right, pt.y);
    dc->SelectObject(old);
  }
  // The scheme's background pen went with its block after the old pen was put back, so this one is
  // selected on a DC in its first state. A printer gets this pass alone, in the mode the caller
  // set.
  CPen pen(PS_SOLID, 1, chart->GetSchemeColor(kColCross));
  old = dc->SelectObject(&pen);
  dc->MoveTo(pt.x, r.top);
  dc->LineTo(pt.x, r.bottom);
  dc->MoveTo(r.left, pt.y);
  dc->LineTo(r.right, pt.y);
  dc->SelectObject(old);
  dc->SetROP2(rop);
  return TRUE;
}

void CInspectorTool::ShowCrossLabel(CToolPaneBase* chart, const CToolObjectAnchor& a, BOOL show) {
  const int area = chart->FindAreaByName(m_cur.strArea, TRUE);
  CToolChartPos pos;
  BOOL inRange = FALSE;
  if (area < 0 || Empty(a) || !chart->ResolveAnchor(area, m_cur.nFreq, a.nDate, a.nTime, a.dValue, &pos, &inRange) ||
      !inRange) {
    // A label to be hidden is hidden even if its bar can no longer be placed; a label to be shown
    // is left alone then.
    if (!show) chart->ShowValueLabel(-1, std::max(area, 0), pos, chart->GetSchemeColor(kColLabel), FALSE);
    return;
  }
  chart->ShowValueLabel(a.dValue, area, pos, chart->GetSchemeColor(kColLabel), show);
}

// Callers that only want the cross removed clear m_cur.anchors[0] first: with no new point, the
// old one is erased and nothing is drawn. The old object comes by value because its area name may
// be filled in here.
void CInspectorTool::MoveInspectorCross(CToolPaneBase* chart, CDC* dc, CToolObject old) {
  if (old.strArea.IsEmpty()) old.strArea = m_cur.strArea;
  POINT was = {kToolNoPoint, kToolNoPoint}, now = {kToolNoPoint, kToolNoPoint};
  BOOL wasLoaded = FALSE, nowLoaded = FALSE;
  // The erase point comes from the bar last drawn, the new point from the bar now wanted.
  if (!Empty(old.anchors[1])) AnchorToPoint(chart, old, old.anchors[1], &was, &wasLoaded);
  if (!Empty(m_cur.anchors[0])) AnchorToPoint(chart, m_cur, m_cur.anchors[0], &now, &nowLoaded);
  if (wasLoaded) {
    // The same bar at the same pixel: the crosshair stays as it is.
    if (nowLoaded && was.x == now.x && was.y == now.y && old.anchors[1] == m_cur.anchors[0]) {
      // Needed though nothing is drawn: m_cur was often overwritten from m_obj, whose second
      // anchor does not tell what is on screen.
      m_cur.anchors[1] = m_cur.anchors[0];
      return;
    }
    DrawInspectorCross(chart, dc, was);
  }
  DrawCrossAt(chart, dc, now, nowLoaded);
}

// Erases at a given pixel instead of through the old bar's anchor, since after a data change that
// bar may stand elsewhere while the drawn lines have not moved.
void CInspectorTool::RedrawInspectorCross(CToolPaneBase* chart, CDC* dc, const CToolObject& old, POINT last) {
  (void)old;
  POINT now = {kToolNoPoint, kToolNoPoint};
  BOOL nowLoaded = FALSE;
  if (!Empty(m_cur.anchors[0])) AnchorToPoint(chart, m_cur, m_cur.anchors[0], &now, &nowLoaded);
  // A point with a coordinate below 1 counts as no crosshair, so nothing is erased there.
  const BOOL lastValid = last.x >= 1 && last.y >= 1;
  if (lastValid) {
    if (nowLoaded && last.x == now.x && last.y == now.y) {
      m_cur.anchors[1] = m_cur.anchors[0];
      return;
    }
    DrawInspectorCross(chart, dc, last);
  }
  DrawCrossAt(chart, dc, now, nowLoaded);
}

// The crosshair drawn where the inspected bar stands now (the old one already erased).
void CInspectorTool::DrawCrossAt(CToolPaneBase* chart, CDC* dc, POINT now, BOOL nowLoaded) {
  // Recorded even if the bar is not loaded, so DrawTracking can draw the cross once the bar can be
  // placed.
  m_cur.anchors[1] = m_cur.anchors[0];
  if (nowLoaded) {
    DrawInspectorCross(chart, dc, now);
    m_ptCross = now;
    ShowCrossLabel(chart, m_cur.anchors[1], TRUE);
  } else {
    m_ptCross = {kToolNoPoint, kToolNoPoint};
    ShowCrossLabel(chart, m_cur.anchors[1], FALSE);
  }
}

BOOL CInspectorTool::UpdateInspectorBar(CToolPaneBase* chart, BOOL move, BOOL show) {
  if (!Serves(chart)) return FALSE;
  int area = chart->FindAreaByName(m_cur.strArea, TRUE);
  // Hover inspection is more lenient: an unknown area falls back to the first, and a bar out of
  // range is still passed on. Without hover both give FALSE.
  const BOOL hover = IsHoverInspection(chart);
  if (area < 0) {
    if (!hover) return FALSE;
    area = 0;
  }
  const CToolObjectAnchor& a = m_cur.anchors[0];
  CToolChartPos pos;
  BOOL inRange = FALSE;
  if (Empty(a) || !chart->ResolveAnchor(area, m_cur.nFreq, a.nDate, a.nTime, a.dValue, &pos, &inRange)) return FALSE;
  if (!inRange && !hover) return FALSE;
  std::vector<CToolInspectLine> lines;
  chart->GetInspectorText(area, &pos, &lines);
  if (lines.size() > kMaxLines) lines.resize(kMaxLines);
  // FALSE also means nobody shows the lines; a button press then does not take the capture.
  if (lines.empty() || !m_pMgr || !m_pMgr->showInspectorLines) return FALSE;
  return m_pMgr->showInspectorLines(chart, pos, m_nFreq, area, lines, move, show);
}

// Forgets the drawn bar without erasing it, so the cross must be removed first. The bar is hidden
// only if a chart was being inspected.
void CInspectorTool::ResetInspector() {
  Clear(&m_cur.anchors[1]);
  m_cur.strArea.Empty();
  if (m_hInspected && m_pMgr && m_pMgr->hideInspectorBar) m_pMgr->hideInspectorBar();
  m_hInspected = nullptr;
}

// Fills in what the anchors do not tell and makes this chart the inspected one. The tool's area
// and frequency must be current before the call.
void CInspectorTool::SetUpObject(CToolPaneBase* chart) {
  m_obj.nType = kToolInspector;
  m_obj.strArea.Empty();
  chart->GetAreaName(m_nArea, &m_obj.strArea);
  m_obj.bAllAreas = 0;
  m_obj.nFreq = m_nFreq;
  m_hInspected = chart->GetSafeHwnd();
}

void CInspectorTool::TellMoved(CToolPaneBase* chart) {
  const int area = chart->FindAreaByName(m_cur.strArea, TRUE);
  const CToolObjectAnchor& a = m_cur.anchors[0];
  CToolChartPos pos;
  BOOL inRange = FALSE;
  if (area < 0 || Empty(a) || !chart->ResolveAnchor(area, m_cur.nFreq, a.nDate, a.nTime, a.dValue, &pos, &inRange)) {
    // When the bar cannot be resolved, the chart is still told, with the anchor's stored values as
    // they are.
    pos.nDate = a.nDate;
    pos.nTime = a.nTime;
    pos.dValue = a.dValue;
    pos.nBar = a.nBar;
  }
  chart->OnInspectorMoved(std::max(area, 0), &pos);
}

// The cross moves from where it stood, the chart hears of the new bar and the bar shows it.
BOOL CInspectorTool::FollowCursor(CToolPaneBase* chart, const CToolObject& old) {
  {
    // The block releases the DC before the chart's own handler and the bar's callback run.
    CClientDC dc(chart);
    MoveInspectorCross(chart, &dc, old);
  }
  TellMoved(chart);
  return UpdateInspectorBar(chart, TRUE, ShowFlag(chart));
}

int CInspectorTool::OnMouseMsg(CToolPaneBase* chart, UINT message, UINT, int x, int y) {
  if (!Serves(chart)) return kToolNotHandled;
  // Kept before m_cur is overwritten below; it alone still knows which cross to erase.
  const CToolObject old = m_cur;
  const BOOL captured = chart->IsToolCapturing();
  switch (message) {
    case WM_MOUSEMOVE: {
      if (captured) {
        TrackCursor(chart, x, y, &m_obj.anchors[0], FALSE);
        m_cur = m_obj;
        FollowCursor(chart, old);
        return kToolHandled;
      }
      // Without a button only Shift (or the page's cross-line option) moves the inspector.
      const BOOL hover = IsHoverInspection(chart);
      // Leave tracking ends with each leave message, so it is asked for again on every hover move;
      // otherwise WM_MOUSELEAVE would not come a second time.
      if (hover) {
        // Where the mouse leaves the chart the inspector stays.
        TRACKMOUSEEVENT track = {sizeof(TRACKMOUSEEVENT), TME_LEAVE, chart->GetSafeHwnd(), 0};
        ::TrackMouseEvent(&track);
      }
      // The cursor is tracked first, so the tool's position stays current even when neither Shift
      // nor hover moves the cross.
      if (TrackCursor(chart, x, y, nullptr, FALSE) && (ShiftHeld() || hover)) {
        m_obj.anchors[0] = ToolAnchorOf(m_posCur);
        SetUpObject(chart);
        m_cur = m_obj;
        FollowCursor(chart, old);
      }
      // The move is not claimed even when the cross followed it, so the chart can still act on it.
      return kToolNotHandled;
    }
    case WM_LBUTTONDOWN: {
      if (!TrackCursor(chart, x, y, nullptr, FALSE)) return kToolNotHandled;
      m_obj.anchors[0] = ToolAnchorOf(m_posCur);
      SetUpObject(chart);
      // Remembered for RefreshAfterData, which looks up the kept pixel in this area.
      m_nPressArea = m_nArea;
      m_cur = m_obj;
      // The cross has moved either way, but a drag begins only if the inspector bar took the
      // lines.
      return FollowCursor(chart, old) ? kToolTakeCapture : kToolNotHandled;
    }
    case WM_LBUTTONUP: {
      if (!captured) return kToolNotHandled;
      TrackCursor(chart, x, y, &m_obj.anchors[0], TRUE);
      m_cur = m_obj;
      FollowCursor(chart, old);
      return kToolReleaseCapture;
    }
    case WM_MOUSELEAVE: {
      if (!IsHoverInspection(chart)) return kToolNotHandled;
      // The bar under the cursor where it left stays the inspected one.
      POINT pt;
      ::GetCursorPos(&pt);
      // The leave message carries no position, so it is asked of the system; the point may lie
      // outside the window, and the area is therefore the one last tracked.
      chart->ScreenToClient(&pt);
      CToolChartPos pos;
      if (m_nArea < 0 || !chart->PointToAnchor(m_nArea, &pt, &pos)) return kToolNotHandled;
      m_cur.anchors[0] = ToolAnchorOf(pos);
      {
        CClientDC dc(chart);
        MoveInspectorCross(chart, &dc, old);
      }
      m_cur.anchors[1] = m_cur.anchors[0];
      UpdateInspectorBar(chart, TRUE, ShowFlag(chart));
      return kToolNotHandled;
    }
    default: return kToolNotHandled;
  }
}

int CInspectorTool::OnKeyMsg(CToolPaneBase* chart, UINT message, UINT key, UINT repeat, UINT) {
  if (!Serves(chart)) return kToolNotHandled;
  if (message == WM_KEYDOWN || message == WM_CHAR) {
    SetUpObject(chart);
    POINT at;
    BOOL loaded = FALSE;
    // Keys step from the cross on screen, so without one on a loaded bar the key is left to the
    // chart.
    if (Empty(m_cur.anchors[1]) || !AnchorToPoint(chart, m_cur, m_cur.anchors[1], &at, &loaded) || !loaded)
      return kToolNotHandled;
    POINT to = at;
    CToolChartPos stepped;
    // A key that does not move the point is not claimed either.
    if (!PointToAnchor(chart, &to, &stepped, message, key, repeat) || (to.x == at.x && to.y == at.y))
      return kToolNotHandled;
    const CToolObject old = m_cur;
    // The mouse pointer goes along with the cross, so that the next small mouse move does not pull
    // it back to the old bar.
    POINT screen = to;
    chart->ClientToScreen(&screen);
    ::SetCursorPos(screen.x, screen.y);
    TrackCursor(chart, to.x, to.y, &m_obj.anchors[0], FALSE);
    // Replaces the value TrackCursor read from the pixel with the one the step itself gave.
    m_obj.anchors[0].dValue = ToolStoredValue(stepped.dValue);
    m_cur = m_obj;
    {
      CClientDC dc(chart);
      MoveInspectorCross(chart, &dc, old);
    }
    TellMoved(chart);
    UpdateInspectorBar(chart, TRUE, ShowFlag(chart));
    return kToolHandled;
  }
  // Escape during a drag ends it through WM_CANCELMODE, on the key's release.
  if (message == WM_KEYUP && key == VK_ESCAPE && chart->IsToolCapturing()) {
    chart->SendMessage(WM_CANCELMODE, 0, 0);
    return kToolHandled;
  }
  return kToolNotHandled;
}

void CInspectorTool::AbortTracking(CToolPaneBase* chart) {
  // Keeps DrawTracking from showing the label again until AttachWnd clears the flag.
  m_bErase = 1;
  if (Serves(chart)) ShowCrossLabel(chart, m_cur.anchors[1], FALSE);
}

BOOL CInspectorTool::OnSetCursor(CToolPaneBase* chart, UINT hit, UINT message) {
  // A chart the inspector does not work in keeps its own cursor.
  return Serves(chart) ? CBaseTool::OnSetCursor(chart, hit, message) : FALSE;
}

// Draws the cross over a freshly painted chart, for the bar last drawn and not the one wanted, so
// that a later move erases just what is there. Only the chart the manager is bound to gets one.
BOOL CInspectorTool::DrawTracking(CToolPaneBase* chart, CDC* dc, BOOL erase) {
  if (!Serves(chart) || !dc || !m_pMgr || m_pMgr->GetBoundWnd() != chart) return FALSE;
  const int area = chart->FindAreaByName(m_cur.strArea, TRUE);
  const CToolObjectAnchor& a = m_cur.anchors[1];
  CToolChartPos pos;
  BOOL inRange = FALSE;
  if (area >= 0 && !Empty(a) && chart->ResolveAnchor(area, m_cur.nFreq, a.nDate, a.nTime, a.dValue, &pos, &inRange)) {
    POINT at;
    BOOL loaded = FALSE;
    if (AnchorToPoint(chart, m_cur, a, &at, &loaded) && loaded) {
      DrawInspectorCross(chart, dc, at);
      // The pixel is kept because RedrawInspectorCross erases by pixel.
      m_ptCross = at;
    }
    UpdateInspectorBar(chart, TRUE, ShowFlag(chart));
    ShowCrossLabel(chart, a, inRange && !erase && !m_bErase);
    if (erase) m_bErase = 1;
    return TRUE;
  }
  // With no bar to place, the label is taken away but the bar is still offered its update.
  chart->ShowValueLabel(-1, std::max(area, 0), pos, chart->GetSchemeColor(kColLabel), FALSE);
  UpdateInspectorBar(chart, TRUE, ShowFlag(chart));
  return TRUE;
}

void CInspectorTool::Activate(BOOL active) {
  CBaseTool::Activate(active);
  CToolPaneBase* chart = m_pMgr ? m_pMgr->GetBoundWnd() : nullptr;
  if (!active && Serves(chart)) {
    // The crosshair and the value label go with the tool.
    const CToolObject old = m_cur;
    // With no bar wanted, the move below only erases.
    Clear(&m_cur.anchors[0]);
    CClientDC dc(chart);
    MoveInspectorCross(chart, &dc, old);
  }
  if (!active) {
    // The chart let go of the tool before (Escape, another pane) may still show a crosshair its
    // last paint drew, which an XOR drawing now would double rather than take away: the chart
    // paints itself afresh without the tool.
    CToolPaneBase* inspected = Serves(chart) ? chart : GetInspectedChart();
    // Must come before ResetInspector, which forgets the inspected window.
    if (Serves(inspected)) inspected->Invalidate(FALSE);
    m_ptCross = {kToolNoPoint, kToolNoPoint};
  }
  ResetInspector();
}

void CInspectorTool::AttachWnd(CToolPaneBase* chart, BOOL attach) {
  CBaseTool::AttachWnd(chart, attach);
  if (!attach) return;
  m_bErase = 0;
  // Attaching again to the same chart keeps its crosshair and bar; only a change of chart clears
  // them.
  if (!m_hInspected || !chart || m_hInspected == chart->GetSafeHwnd()) return;
  // The crosshair left on the chart inspected so far goes with it.
  if (CToolPaneBase* before = GetInspectedChart(); Serves(before)) {
    const CToolObject old = m_cur;
    Clear(&m_cur.anchors[0]);
    CClientDC dc(before);
    MoveInspectorCross(before, &dc, old);
  }
  ResetInspector();
}

BOOL CInspectorTool::IsAttachedTo(CToolPaneBase* chart) {
  return chart && m_hInspected && chart->GetSafeHwnd() == m_hInspected;
}

// The index belongs to the inspected chart, which need not be the one passed in; if none is
// inspected yet, the one passed in becomes it.
int CInspectorTool::GetAreaIndex(CToolPaneBase* chart) {
  if (!Serves(chart)) return -1;
  if (!m_hInspected) m_hInspected = chart->GetSafeHwnd();
  CToolPaneBase* inspected = GetInspectedChart();
  if (!Live(inspected)) return -1;
  int area = inspected->FindAreaByName(m_cur.strArea, TRUE);
  // If the named area gives no information, the first that does takes its place and its name is
  // stored, so later lookups by name agree.
  if (!inspected->GetAreaInfo(area, nullptr)) {
    area = -1;
    for (int i = 0; i < inspected->GetAreaCount(); ++i) {
      if (!inspected->GetAreaInfo(i, nullptr)) continue;
      area = i;
      inspected->GetAreaName(i, &m_cur.strArea);
      break;
    }
  }
  if (area >= 0) m_nArea = area;
  return area;
}

// Gives the bar last drawn, and only to the chart being inspected.
BOOL CInspectorTool::GetEditedObject(CToolPaneBase* chart, CToolObjectAnchor* out) {
  if (!out || !IsAttachedTo(chart)) return FALSE;
  *out = m_cur.anchors[1];
  return TRUE;
}

// Only takes the object over: nothing is drawn and the bar is not updated until ApplyEdit or a
// later move.
void CInspectorTool::SetEditedObject(CToolPaneBase* chart, const CToolObject& obj) {
  if (!chart) return;
  m_hInspected = chart->GetSafeHwnd();
  m_cur = obj;
  m_nArea = chart->FindAreaByName(obj.strArea, TRUE);
}

void CInspectorTool::ApplyEdit(CToolPaneBase* chart) { UpdateInspectorBar(chart, TRUE, ShowFlag(chart)); }

BOOL CInspectorTool::InspectAt(CToolPaneBase* chart, int area, const CToolChartPos& pos) {
  if (!Serves(chart) || area < 0) return FALSE;
  CToolAreaInfo info;
  // An area without information leaves the frequency as it was. Both must be set before
  // SetUpObject copies them.
  if (chart->GetAreaInfo(area, &info)) m_nFreq = info.nFreq;
  m_nArea = area;
  const CToolObject old = m_cur;
  m_obj.anchors[0] = ToolAnchorOf(pos);
  SetUpObject(chart);
  m_cur = m_obj;
  {
    CClientDC dc(chart);
    MoveInspectorCross(chart, &dc, old);
  }
  // The chart learns where the inspector stands (on its newest bar it follows new ones).
  chart->OnInspectorMoved(area, &pos);
  return UpdateInspectorBar(chart, TRUE, ShowFlag(chart));
}

// First half of a data update. A new bar has the old cross erased and becomes the bar wanted; a
// mere value change keeps the cross's pixel. RefreshAfterData draws afterwards.
void CInspectorTool::OnLastValue(CToolPaneBase* chart, BOOL newBar, double value, int date, int time) {
  if (!Serves(chart) || !m_pMgr || m_pMgr->GetBoundWnd() != chart) return;
  if (!m_hInspected) m_hInspected = chart->GetSafeHwnd();
  m_nArea = chart->FindAreaByName(m_cur.strArea, TRUE);
  // The area is sought by name, then as the chart's default, then as the first with information.
  if (m_nArea < 0) m_nArea = chart->GetDefaultArea();
  // A chart that names no default area: its first area that tells its information.
  for (int i = 0; m_nArea < 0 && i < chart->GetAreaCount(); ++i)
    if (chart->GetAreaInfo(i, nullptr)) m_nArea = i;
  m_bPendingNewBar = newBar;
  if (newBar) {
    // While the user drags the crosshair a new bar does not take it away.
    if (chart->IsToolCapturing()) {
      // With the pending flag down, a full refresh returns early and leaves the dragged cross
      // alone.
      m_bRefreshPending = FALSE;
      return;
    }
    m_prev = m_cur;
    {
      // The crosshair drawn for the previous bar goes.
      const CToolObjectAnchor target = m_cur.anchors[0];
      // An empty target makes the move erase only. The anchor is put back afterwards, and its
      // date, time and value are then replaced by the new bar's.
      Clear(&m_cur.anchors[0]);
      CClientDC dc(chart);
      MoveInspectorCross(chart, &dc, m_prev);
      m_cur.anchors[0] = target;
    }
    ShowCrossLabel(chart, m_prev.anchors[1], FALSE);
    m_cur.anchors[0].nDate = date;
    m_cur.anchors[0].nTime = time;
    m_cur.anchors[0].dValue = ToolStoredValue(value);
    CToolAreaInfo info;
    if (chart->GetAreaInfo(m_nArea, &info)) m_cur.nFreq = m_nFreq = info.nFreq;
    m_cur.nType = kToolInspector;
    m_cur.strArea.Empty();
    chart->GetAreaName(m_nArea, &m_cur.strArea);
    m_bRefreshPending = TRUE;
    return;
  }
  const CToolObjectAnchor& a = m_cur.anchors[0];
  CToolChartPos pos;
  BOOL inRange = FALSE;
  // Stays without a point unless the bar resolves, is in range and has a place on screen.
  POINT at = {kToolNoPoint, kToolNoPoint};
  if (m_nArea >= 0 && !Empty(a) && chart->ResolveAnchor(m_nArea, m_cur.nFreq, a.nDate, a.nTime, a.dValue, &pos, &inRange) &&
      inRange && chart->AnchorToViewPoint(m_nArea, &at, &pos, FALSE))
    m_ptKept = at;
  else
    m_ptKept = {kToolNoPoint, kToolNoPoint};
  m_bRefreshPending = TRUE;
}

void CInspectorTool::RefreshAfterData(CToolPaneBase* chart, BOOL full) {
  if (!Serves(chart) || !m_pMgr || m_pMgr->GetBoundWnd() != chart) return;
  // A refresh after a new bar draws the crosshair at it whichever way the chart asks: the kept
  // point belongs to a change without a new bar only.
  if (m_bRefreshPending && m_bPendingNewBar) full = TRUE;
  // Without a new bar the cross holds its pixel, not its bar: the kept point is looked up again
  // and whichever bar stands there now becomes the inspected one.
  if (!full) {
    CToolChartPos pos;
    POINT kept = m_ptKept;
    if (!IsNone(kept) && m_nPressArea >= 0 && chart->PointToAnchor(m_nPressArea, &kept, &pos)) {
      const CToolObject old = m_cur;
      m_obj.anchors[0] = ToolAnchorOf(pos);
      m_nArea = m_nPressArea;
      SetUpObject(chart);
      m_cur = m_obj;
      // Drops the second anchor copied from m_obj; the cross to erase is taken from old.
      Clear(&m_cur.anchors[1]);
      CClientDC dc(chart);
      MoveInspectorCross(chart, &dc, old);
      UpdateInspectorBar(chart, TRUE, ShowFlag(chart));
    } else {
      if (!IsNone(m_ptKept)) {
        CClientDC dc(chart);
        // No bar can be looked up for the kept pixel, so a second XOR there removes the cross and
        // both anchors are emptied.
        DrawInspectorCross(chart, &dc, m_ptKept);
      }
      m_ptKept = {kToolNoPoint, kToolNoPoint};
      Clear(&m_cur.anchors[0]);
      Clear(&m_cur.anchors[1]);
    }
    m_bRefreshPending = FALSE;
    return;
  }
  // A full refresh with nothing prepared must not draw, or it would XOR away a cross that is
  // rightly there.
  if (!m_bRefreshPending) return;
  m_bRefreshPending = FALSE;
  Clear(&m_prev.anchors[1]);
  {
    CClientDC dc(chart);
    // Passes the pixel last drawn at, as a paint since OnLastValue may have put a cross there
    // again.
    RedrawInspectorCross(chart, &dc, m_prev, m_ptCross);
  }
  UpdateInspectorBar(chart, TRUE, ShowFlag(chart));
  Clear(&m_prev.anchors[1]);
}

// Forgets which bar was drawn without erasing it; the next MoveInspectorCross then has nothing to
// erase.
void CInspectorTool::EndDrag() { Clear(&m_cur.anchors[1]); }
