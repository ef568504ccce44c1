// The strip of pinned-away panes along a side of the frame: a tab for each, a click slides its
// pane out.
#include "platform/xtp/CXTPDockingPaneManager.h"
#include "platform/xtp/CXTPPaintManager.h"

CXTPDockingPaneAutoHidePanel::CXTPDockingPaneAutoHidePanel(CXTPDockingPaneManager* pManager) : m_pManager(pManager) {}

CXTPDockingPaneAutoHidePanel::~CXTPDockingPaneAutoHidePanel() {
  if (GetSafeHwnd()) DestroyWindow();
}

BOOL CXTPDockingPaneAutoHidePanel::IsEmpty() const {
  for (CXTPDockingPaneTabbedContainer* c : m_pManager->m_containers)
    if (c->m_bHidden && !c->m_bFloating && c->m_direction == m_direction && c->GetVisiblePaneCount() > 0) return FALSE;
  return TRUE;
}

BOOL CXTPDockingPaneAutoHidePanel::HasActiveWindow() const {
  for (CXTPDockingPaneTabbedContainer* c : m_pManager->m_containers)
    if (c->m_bHidden && c->m_bSlidOut && c->m_direction == m_direction) return TRUE;
  return FALSE;
}

void CXTPDockingPaneAutoHidePanel::CloseActiveWindow() {
  for (CXTPDockingPaneTabbedContainer* c : m_pManager->m_containers)
    if (c->m_bHidden && c->m_bSlidOut && c->m_direction == m_direction) {
      c->m_bSlidOut = FALSE;
      m_pManager->UpdateContainerWindow(c);
    }
}

std::vector<std::pair<CXTPDockingPane*, CRect>> CXTPDockingPaneAutoHidePanel::GetTabs() const {
  std::vector<std::pair<CXTPDockingPane*, CRect>> v;
  const BOOL vertical = m_direction == xtpPaneDockLeft || m_direction == xtpPaneDockRight;
  const int across = vertical ? m_rcPanel.Width() : m_rcPanel.Height();
  CXTPTabPaintManager* tabs = m_pManager->GetPaintManager()->GetTabPaintManager();
  int pos = 2;
  for (CXTPDockingPaneTabbedContainer* c : m_pManager->m_containers) {
    if (!c->IsHidden() || c->IsFloating() || c->GetDirection() != m_direction) continue;
    for (int i = 0; i < c->GetPaneCount(); ++i) {
      CXTPDockingPane* p = c->GetPane(i);
      if (p->IsClosed()) continue;
      const int len = tabs->GetTabLength(p->GetTitle(), vertical);
      v.emplace_back(p, vertical ? CRect(0, pos, across, pos + len) : CRect(pos, 0, pos + len, across));
      pos += len + 2;
    }
  }
  return v;
}

CXTPDockingPane* CXTPDockingPaneAutoHidePanel::HitTest(CPoint pt) const {
  for (auto& [pane, r] : GetTabs())
    if (r.PtInRect(pt)) return pane;
  return nullptr;
}

BOOL CXTPDockingPaneAutoHidePanel::CreatePanelWindow(CWnd* pParent, const CRect& rc) {
  if (GetSafeHwnd()) return TRUE;
  if (!pParent || !pParent->GetSafeHwnd()) return FALSE;
  return CreateEx(0, AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW)), "", WS_CHILD | WS_VISIBLE, rc, pParent, 0);
}

void CXTPDockingPaneAutoHidePanel::OnLayoutParent(CWnd* pParent, CRect& rcRemaining, AFX_SIZEPARENTPARAMS* pLayout) {
  if (IsEmpty()) {
    if (GetSafeHwnd()) DestroyWindow();
    m_rcPanel.SetRectEmpty();
    return;
  }
  const CRect a = rcRemaining;
  CRect r;
  switch (m_direction) {
    case xtpPaneDockLeft: r = CRect(a.left, a.top, a.left + kStripSize, a.bottom); rcRemaining.left += kStripSize; break;
    case xtpPaneDockRight: r = CRect(a.right - kStripSize, a.top, a.right, a.bottom); rcRemaining.right -= kStripSize; break;
    case xtpPaneDockTop: r = CRect(a.left, a.top, a.right, a.top + kStripSize); rcRemaining.top += kStripSize; break;
    default: r = CRect(a.left, a.bottom - kStripSize, a.right, a.bottom); rcRemaining.bottom -= kStripSize; break;
  }
  if (!CreatePanelWindow(pParent, r)) return;
  LayoutTabs(r);
  AfxRepositionWindow(pLayout, GetSafeHwnd(), &r);
  Invalidate(FALSE);
}

// The strip's tabs as a column (left and right: their captions read downwards) or a row.
void CXTPDockingPaneAutoHidePanel::Draw(CDC* pDC) {
  CRect rc;
  GetClientRect(&rc);
  pDC->FillSolidRect(rc, CXTPPaintManager::XTPPaintManager()->m_clrBarFace);
  static const XTPTabPosition kPositions[4] = {xtpTabPositionLeft, xtpTabPositionRight, xtpTabPositionTop, xtpTabPositionBottom};
  CXTPTabPaintManager* tabs = m_pManager->GetPaintManager()->GetTabPaintManager();
  for (auto& [pane, r] : GetTabs()) {
    const BOOL shown = pane->GetContainer() && pane->GetContainer()->m_bSlidOut && pane->IsSelected();
    tabs->DrawTab(pDC, r, pane->GetTitle(), kPositions[m_direction], shown, FALSE);
  }
}

void CXTPDockingPaneAutoHidePanel::OnPaint() {
  CPaintDC dc(this);
  Draw(&dc);
}

LRESULT CXTPDockingPaneAutoHidePanel::OnPrintClientMsg(WPARAM wParam, LPARAM) {
  if (CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(wParam))) Draw(dc);
  return 0;
}

void CXTPDockingPaneAutoHidePanel::OnLButtonDown(UINT, CPoint point) {
  if (CXTPDockingPane* pane = HitTest(point)) m_pManager->SlideOut(pane, !pane->GetContainer()->m_bSlidOut);
}

BEGIN_MESSAGE_MAP(CXTPDockingPaneAutoHidePanel, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_MESSAGE(WM_PRINTCLIENT, OnPrintClientMsg)
  ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()
