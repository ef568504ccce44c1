// The docking-pane manager: its panes and containers, docking, floating, hiding and showing a
// pane, and the frame's layout of the docked containers and auto-hide strips.
#include "platform/xtp/CXTPDockingPaneManager.h"

#include <algorithm>
#include <map>

#include "platform/xtp/CXTPDockingPanePaintManager.h"
#include "platform/xtp/XTPDragFrame.h"

// Keeps the panes and the containers that hold them, and turns changes to them into windows and a
// new layout. Methods that move, hide or close a pane first alter the container's fields, then
// call UpdateContainerWindow to bring its window and parent into line, then RecalcFrameLayout.
// That makes the site lay out its bars, which comes back as WM_SIZEPARENT to OnSizeParent, where
// docked containers take their room from the frame. Taking a pane out may leave its container
// empty, and DropEmptyContainers then clears it away.
IMPLEMENT_DYNCREATE(CXTPDockingPaneManager, CWnd)

BEGIN_MESSAGE_MAP(CXTPDockingPaneManager, CWnd)
  ON_MESSAGE(WM_SIZEPARENT, OnSizeParent)
  ON_MESSAGE(WM_USER + 9311, OnDeferredDrop)
  ON_MESSAGE(WM_USER + 9312, OnDeferredDockBack)
  ON_MESSAGE(WM_USER + 9313, OnDeferredCaptionClick)
  ON_MESSAGE(WM_USER + 9314, OnDeferredFrameDrop)
END_MESSAGE_MAP()

CXTPDockingPaneManager::CXTPDockingPaneManager() = default;

// Takes over pTheme and deletes the one before. Passing the current theme returns early, as it
// would otherwise be deleted and kept. After null, GetPaintManager makes the default one when next
// asked.
void CXTPDockingPaneManager::SetCustomTheme(CXTPDockingPanePaintManager* pTheme) {
  if (pTheme == m_pPaintManager) return;
  delete m_pPaintManager;
  m_pPaintManager = pTheme;
  if (m_pPaintManager) m_pPaintManager->RefreshMetrics();
  for (CXTPDockingPaneTabbedContainer* c : m_containers)
    if (c->GetSafeHwnd()) c->Invalidate(FALSE);
}

void CXTPDockingPaneManager::SetTheme(XTPDockingPanePaintTheme paneTheme) {
  m_paneTheme = paneTheme == xtpPaneThemeOffice2003 ? xtpPaneThemeOffice2003 : xtpPaneThemeDefault;
  CXTPDockingPanePaintManager* theme =
      m_paneTheme == xtpPaneThemeOffice2003 ? new CXTPDockingPaneOffice2003Theme : new CXTPDockingPanePaintManager;
  // The Office 2003 tabs have its blue colour set.
  if (m_paneTheme == xtpPaneThemeOffice2003) theme->GetTabPaintManager()->SetColor(1);
  SetCustomTheme(theme);
  for (CXTPDockingPaneTabbedContainer* c : m_containers)
    if (c->GetSafeHwnd()) c->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

CXTPDockingPanePaintManager* CXTPDockingPaneManager::GetPaintManager() {
  if (!m_pPaintManager) m_pPaintManager = new CXTPDockingPanePaintManager;
  return m_pPaintManager;
}

CXTPDockingPaneManager::~CXTPDockingPaneManager() {
  DestroyAll();
  // The client pane isn't in m_panes, so DestroyAll doesn't reach it and it is deleted by itself.
  delete m_pClientPane;
  delete m_pDragFrame;
  for (CWnd*& w : m_stickerWnds) {
    delete w;
    w = nullptr;
  }
  delete m_pCrossWnd;
  delete m_pContext;
  delete m_pPaintManager;
  if (GetSafeHwnd()) DestroyWindow();
}

void CXTPDockingPaneManager::DestroyAll() {
  // The slots stay, set to null, because OnSizeParent indexes all four and makes a strip again
  // when one is needed.
  for (CXTPDockingPaneAutoHidePanel*& p : m_autoHidePanels) {
    delete p;
    p = nullptr;
  }
  // The program's windows stay its own (by handle: their objects may already be gone), all of
  // them before any floating frame goes, which takes its containers' windows with it.
  HWND site = m_pSite ? m_pSite->GetSafeHwnd() : nullptr;
  for (CXTPDockingPaneTabbedContainer* c : m_containers)
    for (CXTPDockingPane* p : c->m_panes)
      if (site && ::IsWindow(site) && p->m_hWndChild && ::IsWindow(p->m_hWndChild) && c->GetSafeHwnd() &&
          ::GetParent(p->m_hWndChild) == c->GetSafeHwnd()) {
        ::ShowWindow(p->m_hWndChild, SW_HIDE);
        ::SetParent(p->m_hWndChild, site);
      }
  for (CXTPDockingPaneTabbedContainer* c : m_containers)
    if (c->m_pMiniWnd && c->m_pMiniWnd->GetSafeHwnd()) c->m_pMiniWnd->DestroyWindow();  // its containers forget it
  for (CXTPDockingPaneTabbedContainer* c : m_containers) delete c;
  m_containers.clear();
  for (CXTPDockingPane* p : m_panes) delete p;
  m_panes.clear();
  for (CRect& r : m_rcAutoHide) r.SetRectEmpty();
  // Work waiting for the end of a message names objects that are gone now.
  m_pPendingSource = nullptr;
  m_pPendingPane = nullptr;
  m_pPendingDockBack = nullptr;
  m_pDraggedFrame = nullptr;
  m_pPendingFrame = nullptr;
  m_pendingClicks.clear();
  // With the lists empty, this gives the room back to the site's client area.
  if (GetSafeHwnd()) RecalcFrameLayout();
}

BOOL CXTPDockingPaneManager::InstallDockingPanes(CWnd* pSite, BOOL bClipChildren) {
  if (!pSite || !pSite->GetSafeHwnd() || GetSafeHwnd()) return FALSE;
  m_pSite = pSite;
  LPCTSTR cls = AfxRegisterWndClass(0);
  if (!CreateEx(0, cls, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), pSite, 0xE8F0)) return FALSE;  // a control bar's id: it takes its room in the layout
  // One slot for each side, indexed by direction; OnSizeParent fills a slot when a container on
  // that side is first pinned away.
  m_autoHidePanels.assign(4, nullptr);
  // The site's own painting stays off the panes.
  if (bClipChildren) pSite->ModifyStyle(0, WS_CLIPCHILDREN);
  return TRUE;
}

// A program overrides this to supply its own kinds of objects; null means that the manager makes
// the standard one.
CCmdTarget* CXTPDockingPaneManager::OnCreatePane(int, CXTPDockingPaneLayout*) { return nullptr; }

// Returns a container that isn't in m_containers yet: NewContainer appends it, while CreatePane
// picks the place itself.
CXTPDockingPaneTabbedContainer* CXTPDockingPaneManager::MakeContainer(CXTPDockingPaneLayout* pLayout) {
  auto* c = dynamic_cast<CXTPDockingPaneTabbedContainer*>(OnCreatePane(xtpPaneTypeTabbedContainer, pLayout));
  return c ? c : new CXTPDockingPaneTabbedContainer(this);
}

CXTPDockingPaneTabbedContainer* CXTPDockingPaneManager::NewContainer(CXTPDockingPaneLayout* pLayout) {
  CXTPDockingPaneTabbedContainer* c = MakeContainer(pLayout);
  m_containers.push_back(c);
  return c;
}

// Returns null if the window can't be made, so callers must check before they use the frame.
CXTPDockingPaneMiniWnd* CXTPDockingPaneManager::NewMiniWnd(const CRect& rc, CXTPDockingPaneLayout* pLayout) {
  auto* mini = dynamic_cast<CXTPDockingPaneMiniWnd*>(OnCreatePane(xtpPaneTypeMiniWnd, pLayout));
  if (!mini) mini = new CXTPDockingPaneMiniWnd(this);
  if (!mini->Make(rc)) {
    delete mini;
    return nullptr;
  }
  return mini;
}

// The container stays alive, its window hidden on the site until UpdateContainerWindow places it
// again. The frame itself goes with its last container.
void CXTPDockingPaneManager::RemoveFromFrame(CXTPDockingPaneTabbedContainer* c) {
  CXTPDockingPaneMiniWnd* mini = c ? c->m_pMiniWnd : nullptr;
  if (!mini) return;
  c->m_pMiniWnd = nullptr;
  // Its window leaves the frame first: a frame's window takes its children when it goes.
  if (c->GetSafeHwnd() && mini->GetSafeHwnd() && ::GetParent(c->GetSafeHwnd()) == mini->GetSafeHwnd() && m_pSite &&
      m_pSite->GetSafeHwnd()) {
    c->ShowWindow(SW_HIDE);
    c->SetParent(m_pSite);
  }
  mini->Remove(c);
  if (mini->GetContainerCount() == 0) {
    if (mini->GetSafeHwnd()) mini->DestroyWindow();  // deletes itself
    else delete mini;
    return;
  }
  mini->RecalcLayout();
  if (mini->GetVisibleContainerCount() == 0) mini->ShowWindow(SW_HIDE);
}

// Alone in its frame, a container answers with the frame's rectangle; in a shared one, with that
// of its own window, as the frame's would cover the others too. With no frame or no window, the
// stored m_rcFloat counts.
CRect CXTPDockingPaneManager::FloatRectOf(const CXTPDockingPaneTabbedContainer* c) const {
  CRect rc = c->m_rcFloat;
  const CWnd* w = c->m_pMiniWnd && c->m_pMiniWnd->GetContainerCount() == 1 ? static_cast<const CWnd*>(c->m_pMiniWnd)
                                                                             : c->m_pMiniWnd ? static_cast<const CWnd*>(c) : nullptr;
  if (w && w->GetSafeHwnd()) w->GetWindowRect(&rc);
  return rc;
}

CWnd* CXTPDockingPaneManager::DragWindowOf(CXTPDockingPaneTabbedContainer* c) const {
  // Alone in its frame (as far as is shown) the frame moves; in a frame it shares, the container.
  if (c->m_bFloating && c->m_pMiniWnd && c->m_pMiniWnd->GetVisibleContainerCount() <= 1) return c->m_pMiniWnd;
  return c;
}

void CXTPDockingPaneManager::DockPane(CXTPDockingPane* pPane, XTPDockingPaneDirection direction, CXTPDockingPane* pNeighbour) {
  if (!pPane || !pPane->m_pContainer || pNeighbour == pPane) return;
  // A TRUE answer means the program cancelled, and nothing has been changed yet.
  if (NotifyAction(xtpPaneActionDocking, pPane, direction)) return;
  if (!pNeighbour || pNeighbour == m_pClientPane) {
    // At the frame's edge, outside the side's other bands; or beside the client area, inside them.
    CXTPDockingPaneTabbedContainer* c = pPane->m_pContainer;
    int lowest = 0, highest = 0;
    for (CXTPDockingPaneTabbedContainer* o : m_containers)
      if (o != c && !o->m_bFloating && o->m_direction == direction) {
        lowest = std::min(lowest, o->m_nBand);
        highest = std::max(highest, o->m_nBand);
      }
    // Lower bands lie further out. With bands 0 and 1 taken on that side, the frame's edge gives
    // -1 and the client area gives 2; NormaliseBands is called once the container is in place.
    c->m_nBand = pNeighbour ? highest + 1 : lowest - 1;
    DockAtSide(pPane, direction);
    NormaliseBands();
    RecalcFrameLayout();
    NotifyAction(xtpPaneActionDocked, pPane, direction);
    return;
  }
  if (!pNeighbour->m_pContainer) return;
  XTP_DOCKINGPANE_DROP drop;
  drop.kind = XTP_DOCKINGPANE_DROP::beside;
  drop.direction = direction;
  drop.pTarget = pNeighbour->m_pContainer;
  if (drop.pTarget == pPane->m_pContainer) {
    // Beside its own container: it leaves it first.
    if (pPane->m_pContainer->GetPaneCount() < 2) return;
    SplitOff(pPane);
  }
  // The container is read from the pane again, since SplitOff takes the pane out of the one it was
  // in.
  Drop(pPane->m_pContainer, pPane, drop);
  NotifyAction(xtpPaneActionDocked, pPane, direction);
}

// Returns null if the id is taken, as FindPane and saved layouts tell panes apart by it. Of rc
// only the size across the docking side matters: the width for left and right, the height for top
// and bottom, at least 40.
CXTPDockingPane* CXTPDockingPaneManager::CreatePane(int nID, CRect rc, XTPDockingPaneDirection direction, CXTPDockingPane* pNeighbour) {
  if (FindPane(nID)) return nullptr;
  CString title;
  title.Format("%d", nID);
  // A pane of the program's kind takes the id and the first title here.
  auto* pane = dynamic_cast<CXTPDockingPane*>(OnCreatePane(xtpPaneTypeDockingPane, nullptr));
  if (pane) {
    pane->m_pManager = this;
    pane->m_nID = nID;
    pane->m_strTitle = title;
  } else {
    pane = new CXTPDockingPane(this, nID, title);
  }
  m_panes.push_back(pane);
  CXTPDockingPaneTabbedContainer* c = MakeContainer();
  // Taken only after MakeContainer, which runs the program's OnCreatePane; nothing changes the
  // list between here and the insert, so the iterator stays good.
  auto at = m_containers.end();
  if (pNeighbour && pNeighbour->m_pContainer) {
    at = std::find(m_containers.begin(), m_containers.end(), pNeighbour->m_pContainer);
    if (at != m_containers.end()) ++at;
    // On the neighbour's side the new container joins its band, and its place right after the
    // neighbour in the list puts it next along that band.
    if (pNeighbour->m_pContainer->m_direction == direction) c->m_nBand = pNeighbour->m_pContainer->m_nBand;
  } else if (pNeighbour && pNeighbour == m_pClientPane) {
    // Next to the client area: a band inside the side's others.
    for (CXTPDockingPaneTabbedContainer* o : m_containers)
      if (!o->m_bFloating && o->m_direction == direction) c->m_nBand = std::max(c->m_nBand, o->m_nBand + 1);
  }
  m_containers.insert(at, c);
  c->m_direction = direction;
  c->m_nDockSize = (direction == xtpPaneDockLeft || direction == xtpPaneDockRight) ? std::max<int>(rc.Width(), 40)
                                                                                  : std::max<int>(rc.Height(), 40);
  c->m_panes.push_back(pane);
  c->m_pSelected = pane;
  pane->m_pContainer = c;
  UpdateContainerWindow(c);
  RecalcFrameLayout();
  return pane;
}

// Made on first use and kept out of m_panes, so FindPane doesn't return it. It stands for the
// client area when given to CreatePane or DockPane as the neighbour.
CXTPDockingPane* CXTPDockingPaneManager::GetClientPane() {
  if (!m_pClientPane) m_pClientPane = new CXTPDockingPane(this, 0, "");
  return m_pClientPane;
}

CXTPDockingPane* CXTPDockingPaneManager::FindPane(int nID) const {
  for (CXTPDockingPane* p : m_panes)
    if (p->GetID() == nID) return p;
  return nullptr;
}

// Only takes the pane out: an emptied container stays in the list until DropEmptyContainers, and
// the caller updates the windows.
void CXTPDockingPaneManager::RemoveFromContainer(CXTPDockingPane* pPane) {
  CXTPDockingPaneTabbedContainer* c = pPane->m_pContainer;
  if (!c) return;
  // The pane's window leaves with it: a container's window takes its children when it goes.
  if (CWnd* w = pPane->GetChild())
    if (w->GetSafeHwnd() && m_pSite && m_pSite->GetSafeHwnd() && ::GetParent(w->GetSafeHwnd()) == c->GetSafeHwnd()) {
      w->ShowWindow(SW_HIDE);
      ::SetParent(w->GetSafeHwnd(), m_pSite->GetSafeHwnd());
    }
  c->m_panes.erase(std::remove(c->m_panes.begin(), c->m_panes.end(), pPane), c->m_panes.end());
  if (c->m_pSelected == pPane) {
    c->m_pSelected = nullptr;
    for (CXTPDockingPane* p : c->m_panes)
      if (!p->IsClosed()) {
        c->m_pSelected = p;
        break;
      }
  }
  pPane->m_pContainer = nullptr;
}

void CXTPDockingPaneManager::DropEmptyContainers() {
  for (auto it = m_containers.begin(); it != m_containers.end();) {
    CXTPDockingPaneTabbedContainer* c = *it;
    if (!c->m_panes.empty()) {
      ++it;
      continue;
    }
    it = m_containers.erase(it);
    // Must run before the delete, as it moves the container's window out of the frame and has the
    // frame give the container up.
    RemoveFromFrame(c);
    delete c;
  }
}

void CXTPDockingPaneManager::DestroyPane(CXTPDockingPane* pPane) {
  if (!pPane) return;
  CXTPDockingPaneTabbedContainer* c = pPane->m_pContainer;
  RemoveFromContainer(pPane);
  m_panes.erase(std::remove(m_panes.begin(), m_panes.end(), pPane), m_panes.end());
  delete pPane;
  DropEmptyContainers();
  // The container may have been deleted just above, so its pointer is only compared with the list
  // until it is found there.
  if (c && std::find(m_containers.begin(), m_containers.end(), c) != m_containers.end()) UpdateContainerWindow(c);
  RecalcFrameLayout();
}

// Asks the program for the pane's window when it is about to be shown. If none is supplied, the
// question is put again at the next update.
void CXTPDockingPaneManager::EnsurePaneWindow(CXTPDockingPane* pPane) {
  if (pPane && !pPane->GetChild() && !pPane->IsClosed()) NotifyOwner(XTP_DPN_SHOWWINDOW, reinterpret_cast<LPARAM>(pPane));
}

// Brings a container's window into line with its fields: the selection first, then the frame or
// the site as parent, then whether it shows. It makes windows as needed and can be called again
// after each change. Where a docked container lies is left to OnSizeParent.
void CXTPDockingPaneManager::UpdateContainerWindow(CXTPDockingPaneTabbedContainer* c) {
  if (!m_pSite || !m_pSite->GetSafeHwnd()) return;
  // A pinned-away container shows only while slid out, and one whose panes are all closed doesn't
  // show.
  BOOL shown = c->GetVisiblePaneCount() > 0 && (!c->m_bHidden || c->m_bSlidOut);
  if (c->m_pSelected && c->m_pSelected->IsClosed()) c->m_pSelected = nullptr;
  if (!c->m_pSelected)
    for (CXTPDockingPane* p : c->m_panes)
      if (!p->IsClosed()) {
        c->m_pSelected = p;
        break;
      }
  if (shown && c->m_pSelected) EnsurePaneWindow(c->m_pSelected);
  LPCTSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW));
  if (c->m_bFloating) {
    if (!c->m_pMiniWnd) {
      if (c->m_rcFloat.IsRectEmpty()) c->m_rcFloat = CRect(200, 200, 420, 400);
      CXTPDockingPaneMiniWnd* mini = NewMiniWnd(c->m_rcFloat);
      if (!mini) return;
      mini->Add(c);
      c->m_pMiniWnd = mini;
    }
    CXTPDockingPaneMiniWnd* mini = c->m_pMiniWnd;
    if (!c->GetSafeHwnd()) c->CreateEx(0, cls, "", WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, CRect(0, 0, 1, 1), mini, 0);
    else if (c->GetParent() != mini) c->SetParent(mini);
    mini->RecalcLayout();
    // The frame is laid out before it is shown, and SW_SHOWNA keeps the activation where it is.
    mini->ShowWindow(mini->GetVisibleContainerCount() > 0 ? SW_SHOWNA : SW_HIDE);
  } else {
    RemoveFromFrame(c);
    if (!c->GetSafeHwnd())
      c->CreateEx(0, cls, "", WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, CRect(0, 0, 1, 1), m_pSite, 0);
    else if (c->GetParent() != m_pSite) c->SetParent(m_pSite);
    c->ShowWindow(shown ? SW_SHOWNA : SW_HIDE);
    // Slid out, it overlaps the client area, so it has to lie above the other windows of the site.
    if (c->m_bSlidOut) c->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  c->Layout();
  c->Invalidate(FALSE);
}

// The attached pane is opened and selected in its new container; a pane that is already there is
// left as it is.
void CXTPDockingPaneManager::AttachPane(CXTPDockingPane* pPane, CXTPDockingPane* pTarget) {
  if (!pPane || !pTarget || pPane == pTarget || !pTarget->m_pContainer) return;
  CXTPDockingPaneTabbedContainer* target = pTarget->m_pContainer;
  if (pPane->m_pContainer == target) return;
  CXTPDockingPaneTabbedContainer* from = pPane->m_pContainer;
  RemoveFromContainer(pPane);
  target->m_panes.push_back(pPane);
  pPane->m_pContainer = target;
  pPane->m_bClosed = FALSE;
  target->m_pSelected = pPane;
  DropEmptyContainers();
  if (from && std::find(m_containers.begin(), m_containers.end(), from) != m_containers.end()) UpdateContainerWindow(from);
  UpdateContainerWindow(target);
  RecalcFrameLayout();
}

void CXTPDockingPaneManager::DockPane(CXTPDockingPane* pPane, XTPDockingPaneDirection direction) {
  if (!pPane || !pPane->m_pContainer || NotifyAction(xtpPaneActionDocking, pPane, direction)) return;
  DockAtSide(pPane, direction);
  NotifyAction(xtpPaneActionDocked, pPane, direction);
}

// Moves the whole container, with all its panes, not just pPane.
void CXTPDockingPaneManager::DockAtSide(CXTPDockingPane* pPane, XTPDockingPaneDirection direction) {
  CXTPDockingPaneTabbedContainer* c = pPane->m_pContainer;
  // Kept before UpdateContainerWindow takes the container out of its frame, so FloatPane without a
  // rectangle can go back there.
  if (c->m_bFloating) c->m_rcFloat = FloatRectOf(c);
  c->m_bFloating = FALSE;
  c->m_bHidden = c->m_bSlidOut = FALSE;
  c->m_direction = direction;
  UpdateContainerWindow(c);
  RecalcFrameLayout();
}

void CXTPDockingPaneManager::FloatPane(CXTPDockingPane* pPane, CRect rc) {
  if (!pPane || !pPane->m_pContainer) return;
  CXTPDockingPaneTabbedContainer* c = pPane->m_pContainer;
  // Out of a frame it shares: a frame of its own.
  if (c->m_pMiniWnd && c->m_pMiniWnd->GetContainerCount() > 1) {
    c->m_rcFloat = FloatRectOf(c);
    RemoveFromFrame(c);
  }
  c->m_bFloating = TRUE;
  c->m_bHidden = c->m_bSlidOut = FALSE;
  if (!rc.IsRectEmpty()) c->m_rcFloat = rc;
  if (c->m_pMiniWnd) c->m_pMiniWnd->MoveWindow(c->m_rcFloat);
  UpdateContainerWindow(c);
  RecalcFrameLayout();
}

void CXTPDockingPaneManager::ToggleDocking(CXTPDockingPane* pPane) {
  if (!pPane || !pPane->m_pContainer) return;
  // Floating leaves m_direction alone, so the container returns to the side it last had.
  if (pPane->IsFloating()) DockPane(pPane, pPane->m_pContainer->m_direction);
  else FloatPane(pPane, CRect());
}

void CXTPDockingPaneManager::HidePane(CXTPDockingPane* pPane) {
  if (!pPane || !pPane->m_pContainer || pPane->IsFloating()) return;
  CXTPDockingPaneTabbedContainer* c = pPane->m_pContainer;
  // A toggle for the whole container: a second call docks it again in its band.
  c->m_bHidden = !c->m_bHidden;
  c->m_bSlidOut = FALSE;
  UpdateContainerWindow(c);
  RecalcFrameLayout();
}

void CXTPDockingPaneManager::SlideOut(CXTPDockingPane* pPane, BOOL bShow) {
  if (!pPane || !pPane->IsHidden()) return;
  CXTPDockingPaneTabbedContainer* c = pPane->m_pContainer;
  // Worked out before m_bSlidOut changes; showing a container that is already out sends no second
  // notice.
  const BOOL expanded = bShow && !c->m_bSlidOut;
  c->m_bSlidOut = bShow;
  if (bShow) c->m_pSelected = pPane;
  UpdateContainerWindow(c);
  RecalcFrameLayout();
  if (expanded) NotifyAction(xtpPaneActionExpanded, pPane);
}

void CXTPDockingPaneManager::ShowPane(int nID) { ShowPane(FindPane(nID)); }

void CXTPDockingPaneManager::ShowPane(CXTPDockingPane* pPane) {
  if (!pPane || !pPane->m_pContainer) return;
  pPane->m_bClosed = FALSE;
  CXTPDockingPaneTabbedContainer* c = pPane->m_pContainer;
  // Both are compared with the old state, so they must come before the lines that overwrite it;
  // the notices wait until the windows are in place.
  const BOOL activated = c->m_pSelected != pPane, expanded = c->m_bHidden && !c->m_bSlidOut;
  c->m_pSelected = pPane;
  if (c->m_bHidden) c->m_bSlidOut = TRUE;
  UpdateContainerWindow(c);
  RecalcFrameLayout();
  // The pane's window may have been supplied only during UpdateContainerWindow, so it is fetched
  // here and not earlier.
  if (pPane->GetChild() && pPane->GetChild()->GetSafeHwnd()) pPane->GetChild()->SetFocus();
  if (activated) NotifyAction(xtpPaneActionActivated, pPane);
  if (expanded) NotifyAction(xtpPaneActionExpanded, pPane);
}

void CXTPDockingPaneManager::ClosePane(int nID) { ClosePane(FindPane(nID)); }

// The program can refuse in two ways, by a nonzero answer to the first notice or by bCancel in the
// second. Closing keeps the pane in its container, so ShowPane can open it again where it was.
void CXTPDockingPaneManager::ClosePane(CXTPDockingPane* pPane) {
  if (!pPane || pPane->m_bClosed) return;
  if (NotifyOwner(XTP_DPN_CLOSEPANE, reinterpret_cast<LPARAM>(pPane)) != 0) return;
  if (NotifyAction(xtpPaneActionClosing, pPane)) return;
  pPane->m_bClosed = TRUE;
  CXTPDockingPaneTabbedContainer* c = pPane->m_pContainer;
  if (c) {
    if (c->m_pSelected == pPane) c->m_pSelected = nullptr;
    UpdateContainerWindow(c);
  }
  RecalcFrameLayout();
  NotifyAction(xtpPaneActionClosed, pPane);
}

LRESULT CXTPDockingPaneManager::NotifyOwner(UINT nCode, LPARAM lParam) {
  // Without a site the answer is 0, which ClosePane takes as consent.
  if (!m_pSite || !m_pSite->GetSafeHwnd()) return 0;
  return ::SendMessage(m_pSite->GetSafeHwnd(), XTPWM_DOCKINGPANE_NOTIFY, nCode, lParam);
}

BOOL CXTPDockingPaneManager::NotifyAction(XTPDockingPaneAction action, CXTPDockingPane* pPane, XTPDockingPaneDirection direction) {
  if (!pPane) return FALSE;
  XTP_DOCKINGPANE_ACTION record;
  record.action = action;
  record.pPane = pPane;
  record.pContainer = pPane->m_pContainer;
  record.direction = direction;
  // SendMessage returns after the program has handled the notice, so a record on the stack is
  // enough and bCancel can be read at once.
  NotifyOwner(XTP_DPN_ACTION, reinterpret_cast<LPARAM>(&record));
  return record.bCancel;
}

// Either way the site's child bars get WM_SIZEPARENT, which is how OnSizeParent comes to run.
void CXTPDockingPaneManager::RecalcFrameLayout() {
  if (auto* frame = dynamic_cast<CFrameWnd*>(m_pSite)) {
    if (frame->GetSafeHwnd()) frame->RecalcLayout();
  } else if (m_pSite && m_pSite->GetSafeHwnd()) {
    m_pSite->RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST);
  }
}

CXTPDockingPaneAutoHidePanel* CXTPDockingPaneManager::GetAutoHidePanel(XTPDockingPaneDirection direction) const {
  const size_t d = static_cast<size_t>(direction);
  return d < m_autoHidePanels.size() ? m_autoHidePanels[d] : nullptr;
}

CXTPDockingPane* CXTPDockingPaneManager::HitTestAutoHide(CPoint pt) const {
  for (CXTPDockingPaneAutoHidePanel* panel : m_autoHidePanels) {
    if (!panel || !panel->GetSafeHwnd() || !panel->m_rcPanel.PtInRect(pt)) continue;
    if (CXTPDockingPane* pane = panel->HitTest(pt - panel->m_rcPanel.TopLeft())) return pane;
  }
  return nullptr;
}

// Takes the manager's room out of lp->rect step by step; what is left goes to the bars after it
// and to the client area. The order is strips, docked bands, then slid-out containers, which take
// no room.
LRESULT CXTPDockingPaneManager::OnSizeParent(WPARAM, LPARAM lParam) {
  auto* lp = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
  if (!lp) return 0;
  m_rcLayout = lp->rect;
  // The strips of pinned-away panes sit at the very edges.
  for (int d = 0; d < 4; ++d) {
    CXTPDockingPaneAutoHidePanel*& panel = m_autoHidePanels[static_cast<size_t>(d)];
    if (!panel) {
      BOOL any = FALSE;
      for (CXTPDockingPaneTabbedContainer* c : m_containers)
        if (c->m_bHidden && !c->m_bFloating && c->m_direction == d && c->GetVisiblePaneCount() > 0) any = TRUE;
      if (!any) continue;
      panel = dynamic_cast<CXTPDockingPaneAutoHidePanel*>(OnCreatePane(xtpPaneTypeAutoHidePanel, nullptr));
      if (!panel) panel = new CXTPDockingPaneAutoHidePanel(this);
      panel->m_pManager = this;
      panel->m_direction = static_cast<XTPDockingPaneDirection>(d);
    }
    CRect rect(lp->rect);
    panel->OnLayoutParent(m_pSite, rect, lp);
    lp->rect = rect;
    m_rcAutoHide[d] = panel->GetSafeHwnd() ? panel->m_rcPanel : CRect();
  }
  // Each side's docked containers lie in bands (outermost first), in the order the sides were
  // first docked; a band's containers share its length by their shares.
  auto docked = [](const CXTPDockingPaneTabbedContainer* c) {
    return !c->m_bFloating && !c->m_bHidden && c->GetVisiblePaneCount() > 0;
  };
  // A container that left its band (floating, pinned away, its panes closed) is restored.
  for (CXTPDockingPaneTabbedContainer* c : m_containers)
    if (!docked(c)) c->m_bMaximized = FALSE;
  // The first side takes its full length with the corners, and later ones fit into what remains:
  // with left before top, the left band runs the whole height and the top one starts at its right
  // edge.
  std::vector<int> sides;
  for (CXTPDockingPaneTabbedContainer* c : m_containers)
    if (docked(c) && std::find(sides.begin(), sides.end(), c->m_direction) == sides.end()) sides.push_back(c->m_direction);
  for (int d : sides) {
    // The map gives the bands in rising order, so the lowest number is cut off first and lies
    // outermost.
    std::map<int, std::vector<CXTPDockingPaneTabbedContainer*>> bands;
    for (CXTPDockingPaneTabbedContainer* c : m_containers)
      if (docked(c) && c->m_direction == d) bands[c->m_nBand].push_back(c);
    const BOOL vertical = d == xtpPaneDockLeft || d == xtpPaneDockRight;
    for (auto& [bandNo, band] : bands) {
      int size = 0, shares = 0;
      for (CXTPDockingPaneTabbedContainer* c : band) {
        // One size serves the whole band: the largest its containers ask for.
        size = std::max(size, c->GetLimitedDockSize());
        shares += std::max(1, c->m_nShare);
      }
      CRect a(lp->rect);
      // Leaves 20 pixels of the remaining room: at a width of 300 a size of 400 becomes 280, and
      // at a width of 15 it becomes 0.
      size = std::min<int>(size, std::max(0, (vertical ? a.Width() : a.Height()) - 20));
      CRect bandRc;
      switch (d) {
        case xtpPaneDockLeft: bandRc = CRect(a.left, a.top, a.left + size, a.bottom); lp->rect.left += size; break;
        case xtpPaneDockRight: bandRc = CRect(a.right - size, a.top, a.right, a.bottom); lp->rect.right -= size; break;
        case xtpPaneDockTop: bandRc = CRect(a.left, a.top, a.right, a.top + size); lp->rect.top += size; break;
        default: bandRc = CRect(a.left, a.bottom - size, a.right, a.bottom); lp->rect.bottom -= size; break;
      }
      const int length = vertical ? bandRc.Height() : bandRc.Width();
      // With one maximised, each of the others keeps a caption's length (while the band has it).
      const BOOL maximized = std::any_of(band.begin(), band.end(), [](const CXTPDockingPaneTabbedContainer* c) { return c->m_bMaximized; });
      const int others = static_cast<int>(band.size()) - 1;
      const int caption = band.empty() ? CXTPDockingPaneTabbedContainer::kCaptionHeight : band.front()->GetCaptionHeight();
      // With three containers and a caption of 20, a length of 400 gives the two small ones 20
      // each and the maximised one 360; at a length of 45 each gets 15.
      const int small = others > 0 ? std::min(caption, length / (others + 1)) : 0;
      int done = 0, at = 0;
      for (size_t i = 0; i < band.size(); ++i) {
        CXTPDockingPaneTabbedContainer* c = band[i];
        int from = 0, to = 0;
        if (maximized) {
          from = at;
          at += c->m_bMaximized ? length - others * small : small;
          to = at;
        } else {
          // Each edge comes from the running total, not from a rounded length, so neighbours meet
          // and the last one ends at the band's end: three equal shares of a length of 100 give 0
          // to 33, 33 to 66 and 66 to 100. The long long keeps the product from overflowing.
          from = static_cast<int>(static_cast<long long>(length) * done / shares);
          done += std::max(1, c->m_nShare);
          to = static_cast<int>(static_cast<long long>(length) * done / shares);
        }
        CRect rc = bandRc;
        if (vertical) {
          rc.top = bandRc.top + from;
          rc.bottom = bandRc.top + to;
        } else {
          rc.left = bandRc.left + from;
          rc.right = bandRc.left + to;
        }
        const BOOL after = i + 1 < band.size();
        // True for each container but the band's last. Layout and repainting are needed only when
        // this changes, not on each pass.
        if (after != c->m_bSplitAfter) {
          c->m_bSplitAfter = after;
          c->Layout();
          if (c->GetSafeHwnd()) c->Invalidate(FALSE);
        }
        if (c->GetSafeHwnd()) AfxRepositionWindow(lp, c->GetSafeHwnd(), &rc);
      }
    }
  }
  // Slid-out containers lie over the frame's client area along their side.
  for (CXTPDockingPaneTabbedContainer* c : m_containers) {
    if (!c->m_bHidden || !c->m_bSlidOut || !c->GetSafeHwnd()) continue;
    // Placed last and without changing lp->rect, so sliding a container out moves nothing else.
    CRect a(lp->rect);
    CRect rc;
    switch (c->m_direction) {
      case xtpPaneDockLeft: rc = CRect(a.left, a.top, a.left + c->GetLimitedDockSize(), a.bottom); break;
      case xtpPaneDockRight: rc = CRect(a.right - c->GetLimitedDockSize(), a.top, a.right, a.bottom); break;
      case xtpPaneDockTop: rc = CRect(a.left, a.top, a.right, a.top + c->GetLimitedDockSize()); break;
      default: rc = CRect(a.left, a.bottom - c->GetLimitedDockSize(), a.right, a.bottom); break;
    }
    AfxRepositionWindow(lp, c->GetSafeHwnd(), &rc);
  }
  return 0;
}
