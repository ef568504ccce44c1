// A docking pane: its title, its window and where it is docked.
#include "platform/xtp/CXTPDockingPaneManager.h"

// Holds a pane's title, window and options, and leaves placement to its container and manager.
// State queries read the container, while closing and hiding go through the manager. A pane may
// have no container: the queries then answer FALSE and the direction is left.
CXTPDockingPane::CXTPDockingPane(CXTPDockingPaneManager* pManager, int nID, LPCTSTR lpszTitle)
    : m_pManager(pManager), m_nID(nID), m_strTitle(lpszTitle ? lpszTitle : "") {}

CXTPDockingPane::~CXTPDockingPane() = default;

void CXTPDockingPane::SetTitle(LPCTSTR lpszTitle) {
  m_strTitle = lpszTitle ? lpszTitle : "";
  if (m_pContainer && m_pContainer->GetSafeHwnd()) m_pContainer->Invalidate(FALSE);
}

// Both the pointer and the handle are set before the manager updates the container, so it finds
// the new window in place.
void CXTPDockingPane::Attach(CWnd* pWnd) {
  m_pChild = pWnd;
  m_hWndChild = pWnd ? pWnd->GetSafeHwnd() : nullptr;
  if (m_pContainer) m_pManager->UpdateContainerWindow(m_pContainer);
}

// The window is hidden, not destroyed, and the caller gets it back; null when nothing was
// attached.
CWnd* CXTPDockingPane::Detach() {
  CWnd* w = m_pChild;
  m_pChild = nullptr;
  m_hWndChild = nullptr;
  if (w && w->GetSafeHwnd()) w->ShowWindow(SW_HIDE);
  return w;
}

BOOL CXTPDockingPane::IsHidden() const { return m_pContainer && m_pContainer->IsHidden(); }
BOOL CXTPDockingPane::IsFloating() const { return m_pContainer && m_pContainer->IsFloating(); }
BOOL CXTPDockingPane::IsSelected() const { return m_pContainer && m_pContainer->GetSelected() == this; }
void CXTPDockingPane::Select() {
  if (m_pContainer) m_pContainer->SelectPane(this);
}
void CXTPDockingPane::Close() { m_pManager->ClosePane(this); }

void CXTPDockingPane::Hide() {
  if (m_pContainer && !IsHidden() && !IsFloating()) m_pManager->HidePane(this);
}

void CXTPDockingPane::SetOptions(DWORD dwOptions) {
  m_dwOptions = dwOptions;
  if (m_pContainer && m_pContainer->GetSafeHwnd()) m_pContainer->Invalidate(FALSE);
}
XTPDockingPaneDirection CXTPDockingPane::GetDirection() const {
  return m_pContainer ? m_pContainer->GetDirection() : xtpPaneDockLeft;
}
