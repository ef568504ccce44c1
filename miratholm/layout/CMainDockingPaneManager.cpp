/*
 * Runs the main frame's side panes and decides when the explorer pane is shown, folded to a strip
 * or hidden. OnCreatePane supplies the pane, container, floating-frame and auto-hide classes whose
 * overrides change the captions, close buttons and layout. InstallPanes must run first, since the
 * other explorer methods find the pane by lookup and do nothing without it. After that
 * OnDocumentUrl classifies each document, picks the explorer's pages and restores the shown state
 * that ToggleExplorer recorded for that type.
 */
#include "miratholm/layout/CMainDockingPaneManager.h"

#include "miratholm/layout/CKelvoPane.h"
#include "platform/user/monitor.h"

namespace {

constexpr char kHelpMark[] = ";KelvoHELP";
constexpr int kStripWidth = 10;
// The explorer pane's option word: closable and pinnable, with no menu button.
constexpr DWORD kExplorerPaneOptions = 4;

}  // namespace

CMainDockingPaneManager::CMainDockingPaneManager() = default;

// The toolkit builds its layout objects through this factory. Later code casts panes, containers
// and floating frames back to these classes, so a type left to the base class would lose the
// behaviour that depends on the cast.
CCmdTarget* CMainDockingPaneManager::OnCreatePane(int nType, CXTPDockingPaneLayout* pLayout) {
  if (nType == xtpPaneTypeDockingPane) return new CKelvoPane(this);
  if (nType == xtpPaneTypeTabbedContainer) return new CKelvoPaneTabbedContainer(this);
  if (nType == xtpPaneTypeMiniWnd) return new CMainDockingMiniWnd(this);
  if (nType == xtpPaneTypeAutoHidePanel) return new CMainDockingAutoHidePanel(this);
  return CXTPDockingPaneManager::OnCreatePane(nType, pLayout);
}

CKelvoPaneTabbedContainer::CKelvoPaneTabbedContainer(CXTPDockingPaneManager* pManager)
    : CXTPDockingPaneTabbedContainer(pManager) {
  EnableToolTips(TRUE);
}

BOOL CKelvoPaneTabbedContainer::IsCaptionShown() const {
  const auto* pane = dynamic_cast<const CKelvoPane*>(GetSelected());
  if (pane == nullptr || GetSafeHwnd() == nullptr) return TRUE;
  CRect rc;
  GetClientRect(&rc);
  int across = rc.Width();
  // Docked left or right, the splitter takes part of the client width, so only the rest counts as
  // room for the caption. A strip 10 wide is not more than a minimum of 10, so its caption is left
  // out.
  if (GetDirection() == xtpPaneDockLeft || GetDirection() == xtpPaneDockRight) across -= GetSplitterRect().Width();
  return across > pane->m_nTitleMinWidth;
}

INT_PTR CKelvoPaneTabbedContainer::OnToolHitTest(CPoint point, tagTOOLINFOA* pTI) const {
  // The base class fills in pTI first; only the close button's text is replaced afterwards.
  const INT_PTR hit = CXTPDockingPaneTabbedContainer::OnToolHitTest(point, pTI);
  if (hit != XTP_IDS_DOCKINGPANE_CLOSE) return hit;
  CString tip;
  tip.LoadString(IsHidden() ? kCloseTipHidden : kCloseTip);
  // Without a text for the tip, the point is reported as hitting no tool.
  if (tip.IsEmpty()) return -1;
  if (pTI != nullptr) {
    m_strCloseTip = tip;
    pTI->lpszText = const_cast<LPSTR>(static_cast<LPCTSTR>(m_strCloseTip));
  }
  return hit;
}

BOOL CKelvoPaneTabbedContainer::IsCaptionButtonVisible(const CXTPDockingPaneCaptionButton* pButton) const {
  if (pButton != nullptr && pButton->nID == XTP_IDS_DOCKINGPANE_AUTOHIDE) {
    // Only a pinned pane may be pinned away, and only where the toolkit shows the pin at all.
    const auto* pane = dynamic_cast<const CKelvoPane*>(GetSelected());
    return pane != nullptr && !(pane->GetOptions() & xtpPaneNoHideable) && pane->m_bPinned &&
           (pButton->dwState & xtpPanePinVisible) != 0;
  }
  return CXTPDockingPaneTabbedContainer::IsCaptionButtonVisible(pButton);
}

void CKelvoPaneTabbedContainer::OnCaptionButtonClick(CXTPDockingPaneCaptionButton* pButton) {
  if (pButton == nullptr || pButton->nID != XTP_IDS_DOCKINGPANE_CLOSE) {
    CXTPDockingPaneTabbedContainer::OnCaptionButtonClick(pButton);
    return;
  }
  CXTPDockingPane* selected = GetSelected();
  if (selected == nullptr) return;
  CXTPDockingPaneManager* manager = selected->GetDockingPaneManager();
  const auto* pane = dynamic_cast<const CKelvoPane*>(selected);
  if (pane != nullptr && pane->m_bPinned && !selected->IsHidden()) manager->HidePane(selected);
  // The frame hears a closing pane either way: it marks the pane and gives its room back.
  manager->NotifyAction(xtpPaneActionClosing, selected);
}

void CMainDockingMiniWnd::RecalcLayout() {
  // The sizing border goes before the base class lays out the frame, so that the layout works with
  // the final client area. SWP_FRAMECHANGED makes Windows recompute the border at once.
  if (GetSafeHwnd() && (GetStyle() & WS_THICKFRAME)) ModifyStyle(WS_THICKFRAME, 0, SWP_FRAMECHANGED);
  CXTPDockingPaneMiniWnd::RecalcLayout();
  if (GetSafeHwnd()) Invalidate(FALSE);
}

void CMainDockingMiniWnd::OnCaptionButtonClick(CXTPDockingPaneCaptionButton* pButton) {
  if (pButton == nullptr || pButton->nID != XTP_IDS_DOCKINGPANE_CLOSE || GetSafeHwnd() == nullptr) {
    CXTPDockingPaneMiniWnd::OnCaptionButtonClick(pButton);
    return;
  }
  // The close button only hides the floating window; the pane itself stays open, which is why
  // IsExplorerShown also looks at the window's visibility.
  ToggleShown();
}

void CMainDockingMiniWnd::ToggleShown() {
  if (GetSafeHwnd() == nullptr) return;
  if (IsWindowVisible()) {
    ShowWindow(SW_HIDE);
    return;
  }
  CRect rc;
  GetWindowRect(&rc);
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  // A frame starting at or below the last two pixels of the work area would come back out of
  // reach, so it is lifted until its bottom meets that edge. With a work area ending at 1040, a
  // frame from 1039 to 1339 moves by -299 to 740 through 1040.
  if (::GetMonitorInfo(::MonitorFromWindow(m_hWnd, MONITOR_DEFAULTTONEAREST), &info) && rc.top >= info.rcWork.bottom - 2) {
    rc.OffsetRect(0, info.rcWork.bottom - rc.bottom);
    SetWindowPos(nullptr, rc.left, rc.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // Shows the frame without activating it, so the keyboard focus stays where it was.
  ShowWindow(SW_SHOWNA);
  RecalcLayout();
}

void CMainDockingAutoHidePanel::OnLayoutParent(CWnd* pParent, CRect& rcRemaining, AFX_SIZEPARENTPARAMS* pLayout) {
  if (IsEmpty()) {
    CXTPDockingPaneAutoHidePanel::OnLayoutParent(pParent, rcRemaining, pLayout);
    return;
  }
  // A copy is flattened against the docking edge to no thickness, and rcRemaining is not written
  // here, so the strip takes no room from the other panes. Docked left with 0 to 800 remaining, r
  // runs from 0 to 0.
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

// FALSE means only that there is no frame or that the toolkit could not be installed. A pane or
// explorer window that cannot be made still gives TRUE, and the frame runs on without a working
// explorer.
BOOL CMainDockingPaneManager::InstallPanes(CWnd* frame, UINT titleId, CWnd* owner) {
  if (frame == nullptr) return FALSE;
  CRect rc;
  frame->GetWindowRect(&rc);
  if (!InstallDockingPanes(frame)) return FALSE;
  SetThemedFloatingFrames(TRUE);
  CXTPDockingPane* pane = CreatePane(kExplorerPaneId, CRect(0, 0, kPreferredWidth, rc.Height() - 96), xtpPaneDockLeft);
  if (pane == nullptr) return TRUE;
  CString title;
  title.LoadString(titleId);
  pane->SetTitle(title);
  pane->SetOptions(kExplorerPaneOptions);
  if (pane->GetContainer()) pane->GetContainer()->SetDockSize(kPreferredWidth);
  if (!m_explorer.CreateOn(frame, owner ? owner : frame)) return TRUE;
  m_explorer.SetManager(this);
  pane->Attach(&m_explorer);
  // The pane starts closed; a document or a toggle opens it later.
  ClosePane(pane);
  return TRUE;
}

void CMainDockingPaneManager::SetExplorerPinFlag(BOOL pinned) {
  if (auto* pane = dynamic_cast<CKelvoPane*>(GetExplorerPane())) pane->m_bPinned = pinned;
}

void CMainDockingPaneManager::SetExplorerShowTabs(BOOL show) {
  if (GetExplorerPane() != nullptr) m_explorer.SetShowTabs(show);
}

void CMainDockingPaneManager::ToggleExplorerIfUnpinned() {
  const auto* pane = dynamic_cast<const CKelvoPane*>(GetExplorerPane());
  // Sends the explorer its own arrow command, which is handled before this returns. A pinned pane
  // is left alone.
  if (pane != nullptr && !pane->m_bPinned && m_explorer.GetSafeHwnd()) m_explorer.SendMessage(WM_COMMAND, CExplorerDlg::kArrow);
}

BOOL CMainDockingPaneManager::IsExplorerShown() const {
  const CXTPDockingPane* pane = GetExplorerPane();
  if (pane == nullptr || pane->IsClosed() || pane->IsHidden()) return FALSE;
  // A floating frame hidden by its close button keeps the pane open but shows nothing.
  const CXTPDockingPaneMiniWnd* mini = pane->GetContainer() != nullptr ? pane->GetContainer()->GetMiniWnd() : nullptr;
  return mini == nullptr || mini->GetSafeHwnd() == nullptr || mini->IsWindowVisible();
}

void CMainDockingPaneManager::ShowExplorer(BOOL bDock) {
  CXTPDockingPane* pane = GetExplorerPane();
  if (pane == nullptr) return;
  m_explorer.SetContentVisible(TRUE);
  if (pane->IsHidden()) HidePane(pane);  // out of the side strip again
  if (!bDock) {
    // Without docking, the explorer is to stand alone, so every other open pane is closed.
    // Counting down keeps the remaining indexes valid should closing a pane shorten the list.
    for (int i = GetPaneCount() - 1; i >= 0; --i) {
      CXTPDockingPane* other = GetPane(i);
      if (other != pane && !other->IsClosed()) ClosePane(other);
    }
  }
  ShowPane(pane);
  // A floating frame its close button hid comes back with the pane.
  auto* mini = pane->GetContainer() != nullptr ? dynamic_cast<CMainDockingMiniWnd*>(pane->GetContainer()->GetMiniWnd()) : nullptr;
  if (mini != nullptr && mini->GetSafeHwnd() != nullptr && !mini->IsWindowVisible()) mini->ToggleShown();
  // A pane already docked on the left is not docked again.
  if (bDock && (pane->IsFloating() || pane->GetDirection() != xtpPaneDockLeft)) DockPane(pane, xtpPaneDockLeft);
  // An explorer closed while folded to its strip (the close button folds an unpinned one) opens
  // out again: shown, it is the explorer, not a strip at the frame's edge.
  if (m_explorer.GetSafeHwnd() && m_explorer.IsCollapsed()) {
    m_explorer.SetCollapsed(FALSE);
    ResizeExplorer(FALSE);
  }
}

void CMainDockingPaneManager::ToggleExplorer(BOOL bDock) {
  if (GetExplorerPane() == nullptr) return;
  const BOOL show = !IsExplorerShown();
  // The choice is recorded for the current document type before acting on it, so that
  // OnDocumentUrl can restore it later.
  SetShowForDocType(show);
  if (show) ShowExplorer(bDock);
  else HideExplorer();
}

void CMainDockingPaneManager::HideExplorer() {
  if (CXTPDockingPane* pane = GetExplorerPane())
    if (!pane->IsClosed()) ClosePane(pane);
}

// Type 2 keeps a choice of its own, while all other recorded types share one. Hiding the explorer
// on type 1 therefore sets every entry but that of type 2 to hidden.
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
  // For type 2 the address alone decides: with the help mark the explorer is shown, without it
  // hidden, and the recorded choice is not consulted.
  if (m_nDocType == 2) {
    m_explorer.SetPageOrder({0, 4});
    m_explorer.SelectPageKey(4);
    m_explorer.SetContentVisible(TRUE);
    if (!isHelp) HideExplorer();
    else if (!IsExplorerShown()) ShowExplorer();
    return;
  }
  // A type met for the first time is entered with page 0, and the selected page is left as it is.
  auto page = m_pageByDocType.find(m_nDocType);
  if (page != m_pageByDocType.end()) m_explorer.SelectPageKey(page->second);
  else m_pageByDocType[m_nDocType] = 0;
  m_explorer.SetPageOrder({0, 1, 2, 3});
  auto shown = m_shownByDocType.find(m_nDocType);
  // A type without a recorded choice counts as hidden.
  if (shown == m_shownByDocType.end() || !shown->second) {
    HideExplorer();
  } else if (!IsExplorerShown()) {
    ShowExplorer();
  }
}

BOOL CMainDockingPaneManager::ShowHelpMenu(int type, CString& text) {
  if (GetExplorerPane() == nullptr) return FALSE;
  // The help page, key 4, is brought up on demand only for a type 2 document; with any other
  // document the call fails unless that page is already current.
  if (m_explorer.GetCurrentKey() != 4) {
    if (m_nDocType != 2) return FALSE;
    m_explorer.SelectPageKey(4);
    m_explorer.ResetPages();
  }
  const BOOL result = m_explorer.Command(type, &text);
  // An empty help tree is not left on screen.
  if (result && !IsExplorerShown()) ShowExplorer();
  else if (!result && IsExplorerShown()) HideExplorer();
  return result;
}

void CMainDockingPaneManager::ResizeExplorer(BOOL collapse) {
  CXTPDockingPane* pane = GetExplorerPane();
  CXTPDockingPaneTabbedContainer* container = pane ? pane->GetContainer() : nullptr;
  // A floating pane or one in the side strip has no docked width to change.
  if (container == nullptr || pane->IsFloating() || pane->IsHidden()) return;
  auto* kept = dynamic_cast<CKelvoPaneTabbedContainer*>(container);
  auto* side = dynamic_cast<CKelvoPane*>(pane);
  if (collapse) {
    // Collapsing twice must stop here, or the second call would save the strip's width over the
    // width to return to.
    if (container->GetDockSize() <= kStripWidth) return;
    if (kept != nullptr) {
      CRect rc;
      container->GetWindowRect(&rc);
      // The saved width is the dock size, not the window's width, because it is handed back to
      // SetDockSize when the explorer opens out.
      kept->m_rcSaved = CRect(rc.left, rc.top, rc.left + container->GetDockSize(), rc.bottom);
    }
    container->SetDockSize(kStripWidth);
    if (side != nullptr) side->m_nTitleMinWidth = kStripWidth;  // the strip shows no caption
  } else {
    const int saved = kept != nullptr ? kept->m_rcSaved.Width() : 0;
    // A dock size of 260 saved on collapse is restored as 260. Before any collapse the saved
    // rectangle is empty, its width 0, and the preferred width is used.
    container->SetDockSize(saved > kStripWidth ? saved : kPreferredWidth);
  }
  // The frame is laid out again so that the new dock size reaches the windows.
  RecalcFrameLayout();
}

BOOL SetHtmlPaneText(CMainDockingPaneManager* pPanes, int nTab, const CString& strText) {
  if (pPanes == nullptr) return FALSE;
  // ShowHelpMenu takes a changeable reference, so it gets a copy; whatever it writes there is
  // dropped and the caller's text stays as it was.
  CString text = strText;
  return pPanes->ShowHelpMenu(nTab, text);
}
