#include <algorithm>
#include <cstdlib>
#include <memory>

#include "miratholm/chart/tools/CDrawToolMgr.h"
#include "miratholm/chart/tools/CToolPaneBase.h"
#include "miratholm/chart/tools/Tools.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CGdiObject.h"
#include "platform/mfc/CMenu.h"
#include "platform/user/input.h"
#include "platform/win32/codepage.h"
#include "platform/win32/wintime.h"

namespace {

constexpr int kColHandle = 21;
constexpr int kHandleHalf = 3;

int AnchorsOf(int type) {
  switch (type) {
    case kToolVert:
    case kToolHorz:
    case kToolArrowUp:
    case kToolArrowDown:
    case kToolComment:
    case kToolFibSection: return 1;
    default: return 2;
  }
}

}  // namespace

BOOL CModifyTool::MoveObject(CToolPaneBase* chart, const CToolObject& from, int anchor, int bars, double value,
                             CToolObject* out) {
  const int area = chart->FindAreaByName(from.strArea, TRUE);
  if (area < 0) return FALSE;
  CToolObject moved = from;
  const int n = AnchorsOf(from.nType);
  if (chart->MoveObjectAnchors(area, from, n, anchor, bars, value, out)) return TRUE;
  for (int i = 0; i < n; ++i) {
    if (anchor >= 0 && i != anchor) continue;
    CToolObjectAnchor& a = moved.anchors[i];
    CToolChartPos pos, stepped;
    BOOL inRange = FALSE;
    if (!chart->ResolveAnchor(area, from.nFreq, a.nDate, a.nTime, a.dValue, &pos, &inRange) || !inRange) return FALSE;
    if (bars != 0) {
      if (!chart->StepAnchor(area, &pos, &stepped, bars, 0)) return FALSE;
      a.nDate = stepped.nDate;
      a.nTime = stepped.nTime;
      a.nBar = stepped.nBar;
    }
    a.dValue = ToolStoredValue(a.dValue + value);
  }
  *out = moved;
  return TRUE;
}

int CModifyTool::HitHandle(CToolPaneBase* chart, const CToolObject& obj, POINT pt) {
  auto* drawing = dynamic_cast<CDrawingTool*>(m_pMgr ? m_pMgr->FindTool(obj.nType).get() : nullptr);
  if (!drawing) return -1;
  const int n = AnchorsOf(obj.nType);
  for (int i = 0; i < n; ++i) {
    POINT p;
    BOOL loaded = FALSE;
    if (AnchorToPoint(chart, obj, obj.anchors[i], &p, &loaded) && loaded && std::abs(p.x - pt.x) <= kHandleHalf + 1 &&
        std::abs(p.y - pt.y) <= kHandleHalf + 1)
      return i;
  }
  return -1;
}

int CModifyTool::HitObject(CToolPaneBase* chart, POINT pt) {
  std::vector<CToolObject>* list = chart->GetToolList();
  if (!list || !m_pMgr) return -1;
  // The drawing on top (the last listed) first.
  for (int i = static_cast<int>(list->size()) - 1; i >= 0; --i) {
    const CToolObject& obj = (*list)[i];
    std::shared_ptr<CTool> tool = m_pMgr->FindTool(obj.nType);
    if (!tool) continue;
    if (m_nSelected == i && HitHandle(chart, obj, pt) >= 0) return i;
    if (tool->HitTestObject(chart, &pt, obj, FALSE, TRUE)) return i;
  }
  return -1;
}

void CModifyTool::AttachWnd(CToolPaneBase* chart, BOOL attach) {
  CBaseTool::AttachWnd(chart, attach);
  // The selection belongs to the chart it was made in.
  if (attach && chart && chart->GetSafeHwnd() != m_hSelectedIn) {
    m_nSelected = -1;
    m_bMoving = 0;
  }
}

int CModifyTool::OnMouseMsg(CToolPaneBase* chart, UINT message, UINT, int x, int y) {
  POINT pt = {x, y};
  switch (message) {
    case WM_LBUTTONDOWN: {
      const int hit = HitObject(chart, pt);
      // A double click on a comment opens its edit dialog.
      const DWORD now = ::GetTickCount();
      std::vector<CToolObject>* objs = chart->GetToolList();
      if (hit >= 0 && objs && (*objs)[hit].nType == kToolComment && hit == m_nLastPress &&
          now - m_dwLastPress <= ::GetDoubleClickTime() && std::abs(pt.x - m_ptLastPress.x) <= 4 &&
          std::abs(pt.y - m_ptLastPress.y) <= 4) {
        m_nLastPress = -1;
        if (auto* comment = dynamic_cast<CCommentTool*>(m_pMgr ? m_pMgr->FindTool(kToolComment).get() : nullptr))
          comment->EditComment(chart, hit);
        return kToolHandled;
      }
      m_nLastPress = hit;
      m_dwLastPress = now;
      m_ptLastPress = pt;
      const int before = m_nSelected;
      m_nSelected = hit;
      m_hSelectedIn = chart->GetSafeHwnd();
      if (hit < 0) {
        if (before >= 0) chart->Invalidate(FALSE);
        return kToolNotHandled;
      }
      const CToolObject& obj = (*chart->GetToolList())[hit];
      m_nAnchor = HitHandle(chart, obj, pt);
      m_nStartArea = chart->FindAreaByName(obj.strArea, TRUE);
      POINT at = pt;
      if (m_nStartArea < 0 || !chart->PointToAnchor(m_nStartArea, &at, &m_posStart)) return kToolHandled;
      m_moving = obj;
      m_bMoving = 1;
      m_bGhost = 0;
      chart->Invalidate(FALSE);
      return kToolTakeCapture;
    }
    case WM_MOUSEMOVE: {
      if (!m_bMoving || !chart->IsToolCapturing()) return kToolNotHandled;
      std::vector<CToolObject>* list = chart->GetToolList();
      if (!list || m_nSelected < 0 || m_nSelected >= static_cast<int>(list->size())) return kToolHandled;
      CToolAreaInfo info;
      if (!chart->GetAreaInfo(m_nStartArea, &info)) return kToolHandled;
      POINT at = {std::clamp(pt.x, static_cast<int>(info.rect.left), static_cast<int>(info.rect.right) - 1),
                  std::clamp(pt.y, static_cast<int>(info.rect.top), static_cast<int>(info.rect.bottom) - 1)};
      CToolChartPos now;
      if (!chart->PointToAnchor(m_nStartArea, &at, &now)) return kToolHandled;
      CToolObject moved;
      if (MoveObject(chart, (*list)[m_nSelected], m_nAnchor, now.nBar - m_posStart.nBar, now.dValue - m_posStart.dValue,
                     &moved) &&
          moved != m_moving) {
        // The outline moves in XOR over the picture; the chart repaints once the drag ends.
        CClientDC dc(chart);
        if (m_bGhost) DrawGhost(chart, &dc, m_moving);
        m_moving = moved;
        m_bGhost = DrawGhost(chart, &dc, m_moving);
      }
      return kToolHandled;
    }
    case WM_RBUTTONUP: {
      // On a drawing: its colour and line commands, which the chart carries out.
      const int hit = HitObject(chart, pt);
      if (hit < 0) return kToolNotHandled;
      m_nSelected = hit;
      m_hSelectedIn = chart->GetSafeHwnd();
      chart->Invalidate(FALSE);
      chart->UpdateWindow();
      CMenu menu;
      if (!menu.CreatePopupMenu()) return kToolHandled;
      menu.AppendMenu(MF_STRING, kCmdToolColors, ACP("顏色..."));
      menu.AppendMenu(MF_STRING, kCmdToolLine, ACP("線條..."));
      POINT screen = pt;
      chart->ClientToScreen(&screen);
      menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, chart);
      return kToolHandled;
    }
    case WM_LBUTTONUP:
      if (!m_bMoving) return kToolNotHandled;
      EndMove(chart, TRUE);
      return kToolReleaseCapture;
    default: return kToolNotHandled;
  }
}

BOOL CModifyTool::DrawGhost(CToolPaneBase* chart, CDC* dc, const CToolObject& obj) {
  auto* tool = dynamic_cast<CDrawingTool*>(m_pMgr ? m_pMgr->FindTool(obj.nType).get() : nullptr);
  POINT pts[2] = {};
  RECT area;
  if (!tool || !tool->ObjectPoints(chart, obj, tool->AnchorCount(), pts, &area, nullptr)) return FALSE;
  if (tool->AnchorCount() < 2) pts[1] = pts[0];
  if (obj.bAllAreas) chart->GetAreaRect(&area, -1);
  const int saved = dc->SaveDC();
  CPen pen(PS_SOLID, 1, LineColorOf(chart, obj));
  dc->SelectObject(&pen);
  tool->DrawShape(chart, obj, dc, pts[0].x, pts[0].y, pts[1].x, pts[1].y, &area, TRUE);
  dc->RestoreDC(saved);
  return TRUE;
}

void CModifyTool::EndMove(CToolPaneBase* chart, BOOL keep) {
  const BOOL was = m_bMoving;
  m_bMoving = 0;
  m_bGhost = 0;
  std::vector<CToolObject>* list = chart ? chart->GetToolList() : nullptr;
  if (was && keep && list && m_nSelected >= 0 && m_nSelected < static_cast<int>(list->size()) &&
      (*list)[m_nSelected] != m_moving) {
    (*list)[m_nSelected] = m_moving;
    chart->SaveToolList();
    chart->BroadcastToolMsg(chart->GetToolDataKey());
  }
  if (chart && ::IsWindow(chart->GetSafeHwnd())) chart->Invalidate(FALSE);
}

void CModifyTool::AbortTracking(CToolPaneBase* chart) { EndMove(chart, FALSE); }

int CModifyTool::OnKeyMsg(CToolPaneBase* chart, UINT message, UINT key, UINT, UINT) {
  if (m_bMoving && chart->IsToolCapturing()) {
    // Any key, Escape too, ends a drag where it is, as letting the button go would: a drawing
    // moved is kept (the drawing tools' Escape, which throws away a drawing being placed, is theirs).
    EndMove(chart, TRUE);
    return kToolReleaseCapture;
  }
  if (message == WM_KEYDOWN && key == VK_DELETE && m_nSelected >= 0 && !m_bMoving &&
      m_hSelectedIn == chart->GetSafeHwnd()) {
    std::vector<int> one = {m_nSelected};
    m_nSelected = -1;
    if (chart->RemoveToolObjects(&one) > 0) chart->BroadcastToolMsg(chart->GetToolDataKey());
    chart->Invalidate(FALSE);
    return kToolHandled;
  }
  return kToolNotHandled;
}

BOOL CModifyTool::DrawTracking(CToolPaneBase* chart, CDC* dc, BOOL erase) {
  m_bErase = erase ? 1 : 0;
  if (erase || !dc || !chart || chart->GetSafeHwnd() != m_hSelectedIn) return FALSE;
  std::vector<CToolObject>* list = chart->GetToolList();
  if (!list || m_nSelected < 0 || m_nSelected >= static_cast<int>(list->size())) return FALSE;
  const CToolObject& obj = (*list)[m_nSelected];
  if (obj.nFreq != chart->GetToolFreq()) return FALSE;
  // The chart painted over the dragged outline: it goes back.
  if (m_bMoving && m_bGhost) m_bGhost = DrawGhost(chart, dc, m_moving);
  // The handles of the selected drawing, one at each anchor.
  const COLORREF colour = chart->GetSchemeColor(kColHandle);
  for (int i = 0; i < AnchorsOf(obj.nType); ++i) {
    POINT p;
    BOOL loaded = FALSE;
    if (!AnchorToPoint(chart, obj, obj.anchors[i], &p, &loaded) || !loaded) continue;
    const RECT r = {p.x - kHandleHalf, p.y - kHandleHalf, p.x + kHandleHalf + 1, p.y + kHandleHalf + 1};
    dc->FillSolidRect(&r, colour);
  }
  return TRUE;
}

BOOL CModifyTool::OnSetCursor(CToolPaneBase* chart, UINT, UINT) {
  POINT pt;
  ::GetCursorPos(&pt);
  chart->ScreenToClient(&pt);
  // Over a drawing the cursor tells it can be moved; elsewhere the chart keeps its own.
  if (m_bMoving || HitObject(chart, pt) >= 0) {
    ::SetCursor(::LoadCursor(nullptr, IDC_SIZEALL));
    return TRUE;
  }
  return FALSE;
}

BOOL CModifyTool::GetSelectedStyle(CToolPaneBase* chart, CToolObject* style, int* type) {
  std::vector<CToolObject>* list = chart ? chart->GetToolList() : nullptr;
  if (!list || m_nSelected < 0 || m_nSelected >= static_cast<int>(list->size()) || m_hSelectedIn != chart->GetSafeHwnd())
    return FALSE;
  m_obj = (*list)[m_nSelected];
  if (style) *style = m_obj;
  if (type) *type = m_obj.nType;
  return TRUE;
}

BOOL CModifyTool::SetSelectedStyle(CToolPaneBase* chart, const CToolObject& style) {
  std::vector<CToolObject>* list = chart ? chart->GetToolList() : nullptr;
  if (!list || m_nSelected < 0 || m_nSelected >= static_cast<int>(list->size()) || m_hSelectedIn != chart->GetSafeHwnd())
    return FALSE;
  CToolObject& o = (*list)[m_nSelected];
  o.nLineStyle = style.nLineStyle;
  o.nLineWidth = style.nLineWidth;
  o.crFill = style.crFill;
  o.crLine = style.crLine;
  chart->SaveToolList();
  chart->BroadcastToolMsg(chart->GetToolDataKey());
  chart->Invalidate(FALSE);
  return TRUE;
}
