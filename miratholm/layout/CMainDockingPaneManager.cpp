#include "miratholm/layout/CMainDockingPaneManager.h"

#include "miratholm/layout/CKelvoPane.h"

namespace {

constexpr char kHelpMark[] = ";KelvoHELP";
constexpr int kStripWidth = 10;

}  // namespace

CMainDockingPaneManager::CMainDockingPaneManager() = default;

CCmdTarget* CMainDockingPaneManager::OnCreatePane(int nType, CXTPDockingPaneLayout* pLayout) {
  if (nType == xtpPaneTypeDockingPane) return new CKelvoPane(this);
  if (nType == xtpPaneTypeMiniWnd) return new CMainDockingMiniWnd(this);
  if (nType == xtpPaneTypeAutoHidePanel) return new CMainDockingAutoHidePanel(this);
  return CXTPDockingPaneManager::OnCreatePane(nType, pLayout);
}

void CMainDockingMiniWnd::RecalcLayout() {
  if (GetSafeHwnd() && (GetStyle() & WS_THICKFRAME)) ModifyStyle(WS_THICKFRAME, 0, SWP_FRAMECHANGED);
  CXTPDockingPaneMiniWnd::RecalcLayout();
  if (GetSafeHwnd()) Invalidate(FALSE);
}

void CMainDockingAutoHidePanel::OnLayoutParent(CWnd* pParent, CRect& rcRemaining, AFX_SIZEPARENTPARAMS* pLayout) {
  if (IsEmpty()) {
    CXTPDockingPaneAutoHidePanel::OnLayoutParent(pParent, rcRemaining, pLayout);
    return;
  }
  CRect r = rcRemaining;
  switch (m_direction) {
    case xtpPaneDockLeft: r.right = r.left; break;
    case xtpPaneDockRight: r.left = r.right; break;
    case xtpPaneDockTop: r.bottom = r.top; break;
    default: r.top = r.bottom; break;
  }
  if (!CreatePanelWindow(pParent, r)) return;
  LayoutTabs(r);
  if (pLayout) AfxRepositionWindow(pLayout, GetSafeHwnd(), &r);
  Invalidate(FALSE);
}

CMainDockingPaneManager::~CMainDockingPaneManager() {
  if (m_explorer.m_hWnd) m_explorer.DestroyWindow();
}

int CMainDockingPaneManager::ClassifyUrl(const CString& url) { return url.Left(7).CompareNoCase("http://") == 0 ? 2 : 1; }

BOOL CMainDockingPaneManager::InstallPanes(CWnd* frame, UINT titleId, CWnd* owner) {
  if (frame == nullptr) return FALSE;
  CRect rc;
  frame->GetWindowRect(&rc);
  if (!InstallDockingPanes(frame)) return FALSE;
  CXTPDockingPane* pane = CreatePane(kExplorerPaneId, CRect(0, 0, kPreferredWidth, rc.Height() - 96), xtpPaneDockLeft);
  if (pane == nullptr) return TRUE;
  CString title;
  title.LoadString(titleId);
  pane->SetTitle(title);
  if (pane->GetContainer()) pane->GetContainer()->SetDockSize(kPreferredWidth);
  if (!m_explorer.CreateOn(frame, owner ? owner : frame)) return TRUE;
  m_explorer.SetTabPickedHandler([this](int key) { RememberPageForDocType(key); });
  m_explorer.SetCollapseHandler([this](BOOL collapse) { ResizeExplorer(collapse); });
  pane->Attach(&m_explorer);
  ClosePane(pane);
  return TRUE;
}

BOOL CMainDockingPaneManager::IsExplorerShown() const {
  const CXTPDockingPane* pane = GetExplorerPane();
  return pane && !pane->IsClosed() && !pane->IsHidden();
}

void CMainDockingPaneManager::ShowExplorer() {
  CXTPDockingPane* pane = GetExplorerPane();
  if (pane == nullptr) return;
  m_explorer.SetContentVisible(TRUE);
  if (pane->IsHidden()) HidePane(pane);  // out of the side strip again
  ShowPane(pane);
  if (pane->IsFloating() || pane->GetDirection() != xtpPaneDockLeft) DockPane(pane, xtpPaneDockLeft);
}

void CMainDockingPaneManager::HideExplorer() {
  if (CXTPDockingPane* pane = GetExplorerPane())
    if (!pane->IsClosed()) ClosePane(pane);
}

void CMainDockingPaneManager::SetShowForDocType(BOOL show) {
  m_shownByDocType[m_nDocType] = show;
  if (m_nDocType == 2) return;
  for (auto& [type, shown] : m_shownByDocType)
    if (type != 2) shown = show;
}

void CMainDockingPaneManager::OnDocumentUrl(const CString& url) {
  const BOOL isHelp = !url.IsEmpty() && url.Find(kHelpMark) >= 0;
  m_nDocType = ClassifyUrl(url);
  if (GetExplorerPane() == nullptr) return;
  if (m_nDocType == 2) {
    m_explorer.SetPageOrder({0, 4});
    m_explorer.SelectPageKey(4);
    m_explorer.SetContentVisible(TRUE);
    if (!isHelp) HideExplorer();
    else if (!IsExplorerShown()) ShowExplorer();
    return;
  }
  auto page = m_pageByDocType.find(m_nDocType);
  if (page != m_pageByDocType.end()) m_explorer.SelectPageKey(page->second);
  else m_pageByDocType[m_nDocType] = 0;
  m_explorer.SetPageOrder({0, 1, 2, 3});
  auto shown = m_shownByDocType.find(m_nDocType);
  if (shown == m_shownByDocType.end() || !shown->second) {
    HideExplorer();
  } else if (!IsExplorerShown()) {
    ShowExplorer();
  }
}

void CMainDockingPaneManager::ResizeExplorer(BOOL collapse) {
  CXTPDockingPane* pane = GetExplorerPane();
  CXTPDockingPaneTabbedContainer* container = pane ? pane->GetContainer() : nullptr;
  if (container == nullptr || pane->IsFloating() || pane->IsHidden()) return;
  if (collapse) {
    if (container->GetDockSize() <= kStripWidth) return;
    m_nSavedWidth = container->GetDockSize();
    container->SetDockSize(kStripWidth);
  } else {
    container->SetDockSize(m_nSavedWidth > kStripWidth ? m_nSavedWidth : kPreferredWidth);
  }
  RecalcFrameLayout();
}
