// The help pane (6704): the explorer docked at the frame's left, following the active document,
// shown and hidden by command 6255, hidden while the trade desktop is shown.
#include "miratholm/docview/CgoxDoc.h"
#include "miratholm/docview/CgoxView.h"
#include "miratholm/frame/MainFrame.h"
#include "miratholm/layout/CMainDockingPaneManager.h"
#include "miratholm/quote/CStockMgr.h"

BOOL CMainFrame::CreateHelpPaneManager() {
  m_pHelpPanes = std::make_unique<CMainDockingPaneManager>();
  // The symbol pages follow the stock manager's data and list notices themselves.
  m_pHelpPanes->GetExplorer().SetNoticeRegistry([](HWND hWnd, BOOL enter) -> BOOL {
    CStockMgr* stocks = CStockMgr::Get();
    if (stocks == nullptr) return TRUE;
    return enter ? stocks->AddNotifyWnd(hWnd) : stocks->RemoveNotifyWnd(hWnd);
  });
  if (!m_pHelpPanes->InstallPanes(this, kExplorerPaneTitle, this)) return FALSE;
  // The explorer is not pinned: its close button folds it to its strip (the frame's action on a
  // closing side pane) rather than hiding it.
  m_pHelpPanes->SetExplorerPinFlag(FALSE);
  // Nor does it show its tabs: each kind of document brings its own page (a saved state may
  // show them again).
  m_pHelpPanes->SetExplorerShowTabs(FALSE);
  return TRUE;
}

void CMainFrame::DestroyHelpPaneManager() { m_pHelpPanes.reset(); }

BOOL CMainFrame::IsHelpPaneShown(int nId) const {
  return nId == kHelpPaneId && m_pHelpPanes != nullptr && m_pHelpPanes->IsExplorerShown();
}

void CMainFrame::ToggleHelpPane(int nId, BOOL bDock) {
  if (nId != kHelpPaneId || m_pHelpPanes == nullptr || m_pHelpPanes->GetExplorerPane() == nullptr) return;
  // The manager keeps the choice for the document's kind and shows the explorer docked at the
  // left (bDock) or where it last stood; the document then fills its pages.
  m_pHelpPanes->ToggleExplorer(bDock);
  ShowDocumentInHelpPane();
}

void CMainFrame::OnToggleHelpPane() { ToggleHelpPane(kHelpPaneId, FALSE); }

void CMainFrame::OnUpdateToggleHelpPane(CCmdUI* pCmdUI) {
  pCmdUI->Enable(m_pHelpPanes != nullptr && m_pHelpPanes->GetExplorerPane() != nullptr && !IsTradeDesktop(m_nActiveDesktop));
  pCmdUI->SetCheck(IsHelpPaneShown(kHelpPaneId) ? 1 : 0);
}

void CMainFrame::ShowDocumentInHelpPane() {
  if (m_pHelpPanes == nullptr || IsTradeDesktop(m_nActiveDesktop)) return;
  CgoxDoc* pDoc = GetCurrentDoc();
  m_pHelpPanes->OnDocumentUrl(pDoc != nullptr ? pDoc->GetUrlInfo().GetUrl() : CString());
  RecalcLayout();
}

void CMainFrame::HideHelpPaneForTrade() {
  m_bHelpPaneBeforeTrade = IsHelpPaneShown(kHelpPaneId);
  if (m_bHelpPaneBeforeTrade) {
    if (CXTPDockingPane* pane = m_pHelpPanes->GetExplorerPane()) m_pHelpPanes->ClosePane(pane);
  }
}

void CMainFrame::RestoreHelpPaneAfterTrade() {
  if (!m_bHelpPaneBeforeTrade) return;
  m_bHelpPaneBeforeTrade = FALSE;
  // Closing it for the trade desktop cleared the document kind's choice; the page takes it back.
  if (m_pHelpPanes != nullptr) m_pHelpPanes->SetShowForDocType(TRUE);
  ShowDocumentInHelpPane();
}

