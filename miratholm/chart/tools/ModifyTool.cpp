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
#include "platform/user/menu.h"
#include "platform/win32/wintime.h"

namespace {

constexpr int kColHandle = 21;
// A handle is a square 8 pixels wide about its point.
constexpr int kHandleHalf = 4;

// Which anchors a whole drawing moves by: the first only for the one-point drawings, none for a
// type that is no drawing (the inspector's, the selection tool's, an unknown one).
int AnchorsOf(int type) {
  switch (type) {
    case kToolVert:
    case kToolHorz:
    case kToolArrowUp:
    case kToolArrowDown:
    case kToolFibSection: return 1;
    default: return type >= 1 && type <= 19 && type != kToolInspector && type != kToolEraser ? 2 : 0;
  }
}

bool InSquare(POINT c, int x, int y) {
  return x >= c.x - kHandleHalf && x <= c.x + kHandleHalf && y >= c.y - kHandleHalf && y <= c.y + kHandleHalf;
}

struct Box {
  int left, top, w, h;
};

Box BoxOf(POINT p0, POINT p1) {
  return {std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::abs(p0.x - p1.x), std::abs(p0.y - p1.y)};
}

// The eight squares of a box, corners and edge middles from top-left to bottom-right.
void BoxSquares(const Box& b, POINT (*out)[8]) {
  const int mx = b.left + b.w / 2, my = b.top + b.h / 2, r = b.left + b.w, d = b.top + b.h;
  const POINT sq[8] = {{b.left, b.top}, {mx, b.top}, {r, b.top}, {b.left, my}, {r, my}, {b.left, d}, {mx, d}, {r, d}};
  std::copy(std::begin(sq), std::end(sq), std::begin(*out));
}

// What each square grabs, by the box's orientation (where anchor 0 lies against anchor 1): the
// square over anchor 0 moves anchor 0, the edges move the anchor whose bar or value they show.
constexpr int kBoxCodes[4][8] = {
    {2, 3, 4, 5, 9, 8, 7, 6}, {4, 3, 2, 9, 5, 6, 7, 8}, {8, 7, 6, 5, 9, 2, 3, 4}, {6, 7, 8, 9, 5, 4, 3, 2}};

int BoxOrientation(POINT p0, POINT p1) {
  if (p0.x < p1.x) return p0.y < p1.y ? 0 : 2;
  return p0.y < p1.y ? 1 : 3;
}

}  // namespace

int CModifyTool::HandleClassOf(int type) {
  switch (type) {
    case kToolVert:
    case kToolHorz:
    case kToolFibSection:
    case kToolArrowUp:
    case kToolArrowDown: return 1;
    case kToolRect:
    case kToolCircle:
    case kToolComment: return 3;
    default: return type >= 1 && type <= 12 ? 2 : 0;
  }
}

LPCSTR CModifyTool::CursorOf(int hit, int handleClass, POINT p0, POINT p1) {
  const bool falling = (p0.y <= p1.y && p0.x <= p1.x) || (p0.y > p1.y && p0.x > p1.x);
  switch (hit) {
    case 1: return IDC_SIZEALL;
    case 2:
    case 6:
      if (handleClass != 3) return IDC_CROSS;
      return falling ? IDC_SIZENWSE : IDC_SIZENESW;
    case 3:
    case 7: return IDC_SIZENS;
    case 5:
    case 9: return IDC_SIZEWE;
    case 4:
    case 8: return falling ? IDC_SIZENESW : IDC_SIZENWSE;
    default: return nullptr;
  }
}

BOOL CModifyTool::HandlePoints(CToolPaneBase* chart, const CToolObject& obj, POINT* p0, POINT* p1) {
  BOOL loaded = FALSE;
  if (!AnchorToPoint(chart, obj, obj.anchors[0], p0, &loaded)) return FALSE;
  *p1 = *p0;
  if (AnchorsOf(obj.nType) > 1 && !AnchorToPoint(chart, obj, obj.anchors[1], p1, &loaded)) return FALSE;
  return TRUE;
}

int CModifyTool::HitTestHandles(CToolPaneBase* chart, int x, int y, const CToolObject& obj) {
  const int cls = HandleClassOf(obj.nType);
  POINT p0, p1;
  if (!chart || cls == 0 || !HandlePoints(chart, obj, &p0, &p1)) return 0;
  if (cls == 1) return InSquare(p0, x, y) ? 2 : 0;
  if (cls == 2) return InSquare(p1, x, y) ? 6 : InSquare(p0, x, y) ? 2 : 0;
  const Box b = BoxOf(p0, p1);
  if (InSquare({b.left + b.w / 2, b.top + b.h / 2}, x, y)) return 1;
  POINT sq[8];
  BoxSquares(b, &sq);
  for (int i = 0; i < 8; ++i)
    if (InSquare(sq[i], x, y)) return kBoxCodes[BoxOrientation(p0, p1)][i];
  return 0;
}

BOOL CModifyTool::MoveObject(CToolPaneBase* chart, const CToolObject& from, int anchor, int bars, double value,
                             CToolObject* out, const POINT* start, const POINT* end) {
  const int area = chart->FindAreaByName(from.strArea, TRUE);
  if (area < 0) return FALSE;
  CToolObject moved = from;
  const int n = AnchorsOf(from.nType);
  if (n == 0) {
    *out = moved;
    return TRUE;
  }
  if (chart->MoveObjectAnchors(area, from, n, anchor, bars, value, out)) return TRUE;
  CToolChartPos pos[2];
  BOOL resolved[2] = {FALSE, FALSE};
  for (int i = 0; i < n; ++i) {
    const CToolObjectAnchor& a = from.anchors[i];
    BOOL inRange = FALSE;
    resolved[i] = chart->ResolveAnchor(area, from.nFreq, a.nDate, a.nTime, a.dValue, &pos[i], &inRange) && inRange;
  }
  // The anchor leading in the drag's direction moves first: to the left the left one, else the
  // right one. One the chart cannot shift stays where it is; the other still moves.
  int order[2] = {0, 1};
  if (n == 2 && anchor < 0 && resolved[0] && resolved[1]) {
    const bool zeroLeft = pos[0].nBar < pos[1].nBar;
    const bool toLeft = start && end ? start->x > end->x : bars < 0;
    if (toLeft ? !zeroLeft : zeroLeft) std::swap(order[0], order[1]);
  }
  BOOL any = FALSE;
  for (int k = 0; k < n; ++k) {
    const int i = order[k];
    if ((anchor >= 0 && i != anchor) || !resolved[i]) continue;
    CToolObjectAnchor& a = moved.anchors[i];
    if (start && end) {
      // A chart that moves a dragged point itself measures the drag between the two points; a
      // point it holds back (past what it can show) stays where it was.
      POINT to = *end;
      CToolChartPos dragged;
      CToolDragInfo info;
      const BOOL ok = chart->DragAnchor(area, 0, pos[i], &dragged, *start, &to, &info);
      if (info.nMoveKind >= 0) {
        if (!ok) continue;
        a.nDate = dragged.nDate;
        a.nTime = dragged.nTime;
        StoreAnchorBar(chart, area, dragged, &a);
        a.dValue = ToolStoredValue(dragged.dValue);
        any = TRUE;
        continue;
      }
    }
    if (bars != 0) {
      CToolChartPos stepped;
      if (!chart->StepAnchor(area, &pos[i], &stepped, bars, 0)) continue;
      a.nDate = stepped.nDate;
      a.nTime = stepped.nTime;
      StoreAnchorBar(chart, area, stepped, &a);
    }
    a.dValue = ToolStoredValue(a.dValue + value);
    any = TRUE;
  }
  if (!any) return FALSE;
  *out = moved;
  return TRUE;
}

int CModifyTool::HitObject(CToolPaneBase* chart, POINT pt, int* hit) {
  if (hit) *hit = 0;
  std::vector<CToolObject>* list = chart->GetToolList();
  if (!list || !m_pMgr) return -1;
  // The drawing on top (the last listed) first; a handle of a drawing wins over its body.
  for (int i = static_cast<int>(list->size()) - 1; i >= 0; --i) {
    const CToolObject& obj = (*list)[i];
    std::shared_ptr<CTool> tool = m_pMgr->FindTool(obj.nType);
    if (!tool || obj.nFreq != chart->GetToolFreq()) continue;
    int code = obj.nFreq == chart->GetToolFreq() ? HitTestHandles(chart, pt.x, pt.y, obj) : 0;
    if (code == 0 && tool->HitTestObject(chart, &pt, obj, FALSE, TRUE)) code = 1;
    if (code == 0) continue;
    if (hit) *hit = code;
    return i;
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
      int code = 0;
      const int hit = HitObject(chart, pt, &code);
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
      m_nHit = code;
      m_nAnchor = code == 2 ? 0 : code == 6 ? 1 : -1;
      m_nStartArea = chart->FindAreaByName(obj.strArea, TRUE);
      POINT at = pt;
      if (m_nStartArea < 0 || !chart->PointToAnchor(m_nStartArea, &at, &m_posStart)) return kToolHandled;
      m_ptStart = at;
      m_moving = obj;
      m_bMoving = 1;
      m_bGhost = 0;
      // Until the drag ends the cursor stays in the area the drawing lies in.
      if (CToolAreaInfo info; chart->GetAreaInfo(m_nStartArea, &info)) {
        CRect clip(info.rect);
        chart->ClientToScreen(&clip);
        ::ClipCursor(&clip);
      }
      chart->Invalidate(FALSE);
      return kToolTakeCapture;
    }
    case WM_MOUSEMOVE: {
      if (!m_bMoving || !chart->IsToolCapturing()) {
        // Without a drag the status bar tells the date, time and value under the mouse.
        TrackCursor(chart, x, y, nullptr, FALSE);
        return kToolNotHandled;
      }
      std::vector<CToolObject>* list = chart->GetToolList();
      if (!list || m_nSelected < 0 || m_nSelected >= static_cast<int>(list->size())) return kToolHandled;
      CToolAreaInfo info;
      if (!chart->GetAreaInfo(m_nStartArea, &info)) return kToolHandled;
      POINT at = {std::clamp(pt.x, static_cast<int>(info.rect.left), static_cast<int>(info.rect.right) - 1),
                  std::clamp(pt.y, static_cast<int>(info.rect.top), static_cast<int>(info.rect.bottom) - 1)};
      CToolChartPos now;
      if (!chart->PointToAnchor(m_nStartArea, &at, &now)) return kToolHandled;
      CToolObject moved;
      BOOL ok = FALSE;
      if (m_nHit == 1 || m_nHit == 2 || m_nHit == 6) {
        ok = MoveObject(chart, (*list)[m_nSelected], m_nAnchor, now.nBar - m_posStart.nBar,
                        now.dValue - m_posStart.dValue, &moved, &m_ptStart, &at);
      } else {
        // A box edge or corner takes the bar or the value under the cursor, the other stays.
        moved = m_moving;
        CToolObjectAnchor& a0 = moved.anchors[0];
        CToolObjectAnchor& a1 = moved.anchors[1];
        auto takeBar = [&](CToolObjectAnchor& a) {
          StoreAnchorBar(chart, m_nStartArea, now, &a);
          a.nDate = now.nDate;
          a.nTime = now.nTime;
        };
        const double value = ToolStoredValue(now.dValue);
        switch (m_nHit) {
          case 3: a0.dValue = value; break;
          case 7: a1.dValue = value; break;
          case 5: takeBar(a0); break;
          case 9: takeBar(a1); break;
          case 4:
            takeBar(a1);
            a0.dValue = value;
            break;
          case 8:
            takeBar(a0);
            a1.dValue = value;
            break;
          default: break;
        }
        ok = TRUE;
      }
      if (ok && (moved.nType == kToolTrend || moved.nType == kToolLine) && m_nAnchor >= 0) {
        // A trend line is never dragged into a single point.
        POINT p0, p1;
        if (HandlePoints(chart, moved, &p0, &p1) && p0.x == p1.x && p0.y == p1.y) ok = FALSE;
      }
      if (ok && moved != m_moving) {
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
      chart->Invalidate(FALSE);
      if (hit < 0) return kToolNotHandled;
      m_nSelected = hit;
      m_hSelectedIn = chart->GetSafeHwnd();
      m_obj = (*chart->GetToolList())[hit];
      // Arrows and comments take no colour or line style of their own here.
      if (m_obj.nType == kToolArrowUp || m_obj.nType == kToolArrowDown || m_obj.nType == kToolComment)
        return kToolHandled;
      chart->UpdateWindow();
      CMenu menu;
      CMenu* popup = menu.Attach(UserLoadResourceMenu(kMenuSelected)) ? menu.GetSubMenu(0) : nullptr;
      if (!popup) return kToolHandled;
      POINT screen = pt;
      chart->ClientToScreen(&screen);
      popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, chart);
      menu.DestroyMenu();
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
  if (was) ::ClipCursor(nullptr);
  m_bMoving = 0;
  m_nHit = 0;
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

void CModifyTool::AbortTracking(CToolPaneBase* chart) {
  // The list keeps the drawing as it was before the drag; nothing stays picked.
  m_nSelected = -1;
  EndMove(chart, FALSE);
  CBaseTool::AbortTracking(chart);
}

void CModifyTool::Activate(BOOL active) {
  CBaseTool::Activate(active);
  // Selecting the tool, or another one, starts without a picked drawing.
  m_nSelected = -1;
  CToolPaneBase* chart = m_pMgr ? m_pMgr->GetBoundWnd() : nullptr;
  if (chart && ::IsWindow(chart->GetSafeHwnd())) chart->Invalidate(TRUE);
}

void CModifyTool::EndDrag() {
  m_nSelected = -1;
  CBaseTool::EndDrag();
}

int CModifyTool::OnKeyMsg(CToolPaneBase* chart, UINT message, UINT key, UINT, UINT) {
  if (m_bMoving && chart->IsToolCapturing()) {
    // Any key, Escape too, ends a drag where it is, as letting the button go would: a drawing
    // moved is kept (the drawing tools' Escape, which throws away a drawing being placed, is theirs).
    EndMove(chart, TRUE);
    return kToolReleaseCapture;
  }
  // Delete takes the picked drawing away on its press or on its release, whichever the chart
  // hears first; with nothing picked the key only repaints.
  if ((message == WM_KEYDOWN || message == WM_KEYUP) && key == VK_DELETE && m_nSelected >= 0 && !m_bMoving &&
      m_hSelectedIn == chart->GetSafeHwnd()) {
    std::vector<int> one = {m_nSelected};
    m_nSelected = -1;
    if (chart->RemoveToolObjects(&one) > 0) chart->BroadcastToolMsg(chart->GetToolDataKey());
    chart->Invalidate(FALSE);
    return kToolHandled;
  }
  if ((message == WM_KEYDOWN || message == WM_KEYUP) && key == VK_DELETE && !m_bMoving) chart->Invalidate(FALSE);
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
  DrawHandles(chart, dc, obj);
  return TRUE;
}

void CModifyTool::DrawHandles(CToolPaneBase* chart, CDC* dc, const CToolObject& obj) {
  const int cls = HandleClassOf(obj.nType);
  POINT p0, p1;
  if (cls == 0 || !HandlePoints(chart, obj, &p0, &p1)) return;
  std::vector<POINT> squares;
  const int saved = dc->SaveDC();
  CPen pen(PS_SOLID, 1, chart->GetSchemeColor(kColHandle));
  dc->SelectObject(&pen);
  dc->SelectStockObject(HOLLOW_BRUSH);
  if (cls == 1 && obj.nType == kToolFibSection) {
    // A square on every section line.
    auto* sections = dynamic_cast<CFibSectionTool*>(m_pMgr ? m_pMgr->FindTool(kToolFibSection).get() : nullptr);
    RECT all;
    if (sections && chart->GetAreaRect(&all, -1))
      for (const auto& section : sections->Sections(chart, p0.x, all)) squares.push_back({section.first, p0.y});
  } else if (cls == 1) {
    squares.push_back(p0);
  } else if (cls == 2) {
    squares.push_back(p0);
    squares.push_back(p1);
  } else {
    const Box b = BoxOf(p0, p1);
    dc->MoveTo(b.left, b.top);
    dc->LineTo(b.left + b.w, b.top + b.h);
    POINT sq[8];
    BoxSquares(b, &sq);
    squares.assign(std::begin(sq), std::end(sq));
    squares.push_back({b.left + b.w / 2, b.top + b.h / 2});
  }
  for (const POINT& p : squares) dc->Rectangle(p.x - kHandleHalf, p.y - kHandleHalf, p.x + kHandleHalf, p.y + kHandleHalf);
  dc->RestoreDC(saved);
}

BOOL CModifyTool::OnSetCursor(CToolPaneBase* chart, UINT, UINT) {
  POINT pt;
  ::GetCursorPos(&pt);
  chart->ScreenToClient(&pt);
  // Over a drawing the cursor tells what a drag would change; elsewhere the chart keeps its own.
  int code = m_nHit;
  const CToolObject* obj = m_bMoving ? &m_moving : nullptr;
  if (!obj) {
    const int hit = HitObject(chart, pt, &code);
    if (hit < 0) return FALSE;
    obj = &(*chart->GetToolList())[hit];
  }
  POINT p0 = {}, p1 = {};
  HandlePoints(chart, *obj, &p0, &p1);
  LPCSTR cursor = CursorOf(code, HandleClassOf(obj->nType), p0, p1);
  ::SetCursor(::LoadCursor(nullptr, cursor ? cursor : IDC_SIZEALL));
  return TRUE;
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
