// The bands of docked containers and the drags that move a container or a pane: where a drop
// lands, the drop itself, and the deferred work the caption buttons and drops post.
#include <algorithm>

#include "platform/xtp/CXTPDockingPaneManager.h"
#include "platform/xtp/XTPDragFrame.h"

std::vector<CXTPDockingPaneTabbedContainer*> CXTPDockingPaneManager::BandOf(const CXTPDockingPaneTabbedContainer* pContainer) const {
  std::vector<CXTPDockingPaneTabbedContainer*> v;
  for (CXTPDockingPaneTabbedContainer* c : m_containers)
    if (!c->m_bFloating && !c->m_bHidden && c->GetVisiblePaneCount() > 0 && c->m_direction == pContainer->m_direction &&
        c->m_nBand == pContainer->m_nBand)
      v.push_back(c);
  return v;
}

void CXTPDockingPaneManager::NormaliseBands() {
  for (int d = 0; d < 4; ++d) {
    std::vector<int> used;
    for (CXTPDockingPaneTabbedContainer* c : m_containers)
      if (!c->m_bFloating && c->m_direction == d) used.push_back(c->m_nBand);
    std::sort(used.begin(), used.end());
    used.erase(std::unique(used.begin(), used.end()), used.end());
    for (CXTPDockingPaneTabbedContainer* c : m_containers)
      if (!c->m_bFloating && c->m_direction == d)
        c->m_nBand = static_cast<int>(std::lower_bound(used.begin(), used.end(), c->m_nBand) - used.begin());
  }
}

CXTPDragFrame* CXTPDockingPaneManager::GetDragFrame() {
  if (!m_pDragFrame) m_pDragFrame = new CXTPDragFrame;
  return m_pDragFrame;
}

CXTPDockingPaneTabbedContainer* CXTPDockingPaneManager::SplitOff(CXTPDockingPane* pPane) {
  CXTPDockingPaneTabbedContainer* from = pPane->m_pContainer;
  if (!from) return nullptr;
  CXTPDockingPaneTabbedContainer* c = MakeContainer();
  c->m_direction = from->m_direction;
  c->m_bFloating = from->m_bFloating;
  c->m_nDockSize = from->m_nDockSize;
  c->m_nBand = from->m_nBand;
  c->m_nShare = from->m_nShare;
  c->m_rcFloat = from->m_rcFloat;
  if (from->m_bFloating) c->m_rcFloat = FloatRectOf(from);
  m_containers.insert(std::find(m_containers.begin(), m_containers.end(), from) + 1, c);
  RemoveFromContainer(pPane);
  c->m_panes.push_back(pPane);
  c->m_pSelected = pPane;
  pPane->m_pContainer = c;
  return c;
}

CRect CXTPDockingPaneManager::DockingArea() const {
  CRect area;
  if (!m_pSite || !m_pSite->GetSafeHwnd()) return area;
  // The part of the client area the frame's bars left to the panes at the last layout.
  if (!m_rcLayout.IsRectEmpty()) area = m_rcLayout;
  else m_pSite->GetClientRect(&area);
  m_pSite->ClientToScreen(&area);
  // The area the panes dock around: that part inside the pinned-away strips.
  for (int d = 0; d < 4; ++d) {
    if (m_rcAutoHide[d].IsRectEmpty()) continue;
    switch (d) {
      case xtpPaneDockLeft: area.left += m_rcAutoHide[d].Width(); break;
      case xtpPaneDockRight: area.right -= m_rcAutoHide[d].Width(); break;
      case xtpPaneDockTop: area.top += m_rcAutoHide[d].Height(); break;
      default: area.bottom -= m_rcAutoHide[d].Height(); break;
    }
  }
  return area;
}

XTP_DOCKINGPANE_DROP CXTPDockingPaneManager::HitTestDrop(CXTPDockingPaneTabbedContainer* pSource, CPoint pt, CPoint ptGrab) const {
  XTP_DOCKINGPANE_DROP drop;
  if (!m_pSite || !m_pSite->GetSafeHwnd() || !pSource) return drop;
  const CRect area = DockingArea();
  // A frame without the site's bars: the docked containers' outer bounds mark the area too.
  const int kEdge = 12;
  // A container's caption takes the panes as tabs, even at the frame's edge.
  for (CXTPDockingPaneTabbedContainer* c : m_containers) {
    if (c == pSource || IsDragged(c) || c->GetVisiblePaneCount() == 0 || c->m_bHidden || !c->GetSafeHwnd() || !c->IsWindowVisible())
      continue;
    CRect cap = c->GetCaptionRect();
    c->ClientToScreen(&cap);
    if (!cap.PtInRect(pt)) continue;
    drop.kind = XTP_DOCKINGPANE_DROP::tab;
    drop.pTarget = c;
    c->GetWindowRect(&drop.rcOutline);
    return drop;
  }
  if (area.PtInRect(pt)) {
    const int gaps[4] = {pt.x - area.left, area.right - 1 - pt.x, pt.y - area.top, area.bottom - 1 - pt.y};
    int best = -1;
    for (int d = 0; d < 4; ++d)
      if (gaps[d] < kEdge && (best < 0 || gaps[d] < gaps[best])) best = d;
    if (best >= 0) {
      drop.kind = XTP_DOCKINGPANE_DROP::frameSide;
      drop.direction = static_cast<XTPDockingPaneDirection>(best);
      drop.rcOutline = SideOutline(drop.direction);
      return drop;
    }
  }
  for (CXTPDockingPaneTabbedContainer* c : m_containers) {
    if (c == pSource || IsDragged(c) || c->GetVisiblePaneCount() == 0 || c->m_bHidden || !c->GetSafeHwnd() || !c->IsWindowVisible())
      continue;
    CRect rc;
    c->GetWindowRect(&rc);
    if (!rc.PtInRect(pt)) continue;
    drop.pTarget = c;
    CRect cap = c->GetCaptionRect();
    c->ClientToScreen(&cap);
    const int w = std::max(1, rc.Width()), h = std::max(1, rc.Height());
    // Fractions of the way in from each edge: within a quarter of an edge the place splits.
    const double f[4] = {double(pt.x - rc.left) / w, double(rc.right - pt.x) / w, double(pt.y - rc.top) / h, double(rc.bottom - pt.y) / h};
    int best = -1;
    if (!cap.PtInRect(pt))
      for (int d = 0; d < 4; ++d)
        if (f[d] < 0.25 && (best < 0 || f[d] < f[best])) best = d;
    if (best < 0) {
      drop.kind = XTP_DOCKINGPANE_DROP::tab;
      drop.rcOutline = rc;
      return drop;
    }
    drop.kind = XTP_DOCKINGPANE_DROP::beside;
    drop.direction = static_cast<XTPDockingPaneDirection>(best);
    drop.rcOutline = HalfOf(rc, drop.direction);
    return drop;
  }
  return FloatDrop(pSource, pt, ptGrab);
}

XTP_DOCKINGPANE_DROP CXTPDockingPaneManager::FloatDrop(CXTPDockingPaneTabbedContainer* pSource, CPoint pt, CPoint ptGrab) const {
  XTP_DOCKINGPANE_DROP drop;
  if (!pSource) return drop;
  drop.kind = XTP_DOCKINGPANE_DROP::floating;
  CRect now;
  DragWindowOf(pSource)->GetWindowRect(&now);
  CSize size = pSource->m_bFloating ? now.Size() : pSource->m_rcFloat.IsRectEmpty() ? now.Size() : pSource->m_rcFloat.Size();
  if (!pSource->m_bFloating && pSource->m_rcFloat.IsRectEmpty()) {
    // A pane floated the first time leaves its side's whole length behind.
    size.cx = std::min<int>(size.cx, 480);
    size.cy = std::min<int>(size.cy, 360);
  }
  size.cx = std::max<int>(size.cx, 120);
  size.cy = std::max<int>(size.cy, 80);
  drop.rcOutline = CRect(CPoint(pt.x - std::min<int>(ptGrab.x, size.cx - 10), pt.y - std::min<int>(ptGrab.y, size.cy - 10)), size);
  return drop;
}

void CXTPDockingPaneManager::Drop(CXTPDockingPaneTabbedContainer* pSource, CXTPDockingPane* pPaneOnly, const XTP_DOCKINGPANE_DROP& drop) {
  if (!pSource || drop.kind == XTP_DOCKINGPANE_DROP::none) return;
  if (std::find(m_containers.begin(), m_containers.end(), pSource) == m_containers.end()) return;
  CXTPDockingPaneTabbedContainer* target = drop.pTarget;
  if (target && std::find(m_containers.begin(), m_containers.end(), target) == m_containers.end()) return;
  if (target == pSource) return;
  // A tab dragged out of a container of several panes takes its pane alone.
  CXTPDockingPaneTabbedContainer* c = pSource;
  CXTPDockingPaneTabbedContainer* old = nullptr;
  if (pPaneOnly && pPaneOnly->m_pContainer == pSource && pSource->GetVisiblePaneCount() > 1) {
    c = SplitOff(pPaneOnly);
    old = pSource;
  }
  if (c->m_bFloating) c->m_rcFloat = FloatRectOf(c);
  switch (drop.kind) {
    case XTP_DOCKINGPANE_DROP::floating:
      // Dragged out of a frame it shares: a frame of its own.
      if (c->m_pMiniWnd && c->m_pMiniWnd->GetContainerCount() > 1) RemoveFromFrame(c);
      c->m_bFloating = TRUE;
      c->m_bHidden = c->m_bSlidOut = FALSE;
      c->m_rcFloat = drop.rcOutline;
      if (c->m_pMiniWnd && c->m_pMiniWnd->GetSafeHwnd()) c->m_pMiniWnd->MoveWindow(c->m_rcFloat);
      break;
    case XTP_DOCKINGPANE_DROP::frameSide:
      // Outside everything docked at that side: a band of its own, the outermost.
      for (CXTPDockingPaneTabbedContainer* o : m_containers)
        if (o != c && !o->m_bFloating && o->m_direction == drop.direction) ++o->m_nBand;
      c->m_bFloating = c->m_bHidden = c->m_bSlidOut = FALSE;
      c->m_direction = drop.direction;
      c->m_nBand = 0;
      c->m_nShare = 100;
      break;
    case XTP_DOCKINGPANE_DROP::beside: {
      if (target->m_bFloating && target->m_pMiniWnd) {
        // Beside a floating container: its frame splits its place between the two.
        CXTPDockingPaneMiniWnd* frame = target->m_pMiniWnd;
        if (c->m_pMiniWnd == frame) frame->Remove(c);
        else RemoveFromFrame(c);
        c->m_pMiniWnd = nullptr;
        c->m_bFloating = TRUE;
        c->m_bHidden = c->m_bSlidOut = FALSE;
        if (!frame->InsertBeside(target, c, drop.direction)) frame->Add(c);
        c->m_pMiniWnd = frame;
        break;
      }
      const XTPDockingPaneDirection side = target->m_direction;
      const BOOL sideVertical = side == xtpPaneDockLeft || side == xtpPaneDockRight;
      const BOOL edgeVertical = drop.direction == xtpPaneDockTop || drop.direction == xtpPaneDockBottom;
      c->m_bFloating = c->m_bHidden = c->m_bSlidOut = FALSE;
      c->m_direction = side;
      m_containers.erase(std::find(m_containers.begin(), m_containers.end(), c));
      auto at = std::find(m_containers.begin(), m_containers.end(), target);
      if (sideVertical == edgeVertical) {
        // Along the side: the target's band, in front of it or behind it, half its length.
        const BOOL behind = drop.direction == xtpPaneDockBottom || drop.direction == xtpPaneDockRight;
        m_containers.insert(behind ? at + 1 : at, c);
        c->m_nBand = target->m_nBand;
        c->m_nDockSize = target->m_nDockSize;
        target->m_nShare = std::max(1, target->m_nShare / 2);
        c->m_nShare = target->m_nShare;
      } else {
        // Across: a band of its own, on the inner or the outer side of the target's band.
        const BOOL inner = (side == xtpPaneDockLeft && drop.direction == xtpPaneDockRight) ||
                           (side == xtpPaneDockRight && drop.direction == xtpPaneDockLeft) ||
                           (side == xtpPaneDockTop && drop.direction == xtpPaneDockBottom) ||
                           (side == xtpPaneDockBottom && drop.direction == xtpPaneDockTop);
        m_containers.insert(at + 1, c);
        for (CXTPDockingPaneTabbedContainer* o : m_containers)
          if (o != c && !o->m_bFloating && o->m_direction == side) o->m_nBand *= 2;
        c->m_nBand = target->m_nBand + (inner ? 1 : -1);
        c->m_nShare = 100;
        CRect rc;
        target->GetWindowRect(&rc);
        c->m_nDockSize = std::max(40, (sideVertical ? rc.Width() : rc.Height()) / 2);
      }
      break;
    }
    case XTP_DOCKINGPANE_DROP::tab: {
      // The panes join the target as tabs; the one shown stays shown.
      CXTPDockingPane* shown = c->m_pSelected;
      CXTPDockingPane* anchor = target->m_panes.empty() ? nullptr : target->m_panes.front();
      if (!anchor) return;
      // Closed panes go along first, still closed; the last pane attached empties the container,
      // which then goes: it is not used after that.
      for (CXTPDockingPane* p : std::vector<CXTPDockingPane*>(c->m_panes))
        if (p->IsClosed()) {
          RemoveFromContainer(p);
          target->m_panes.push_back(p);
          p->m_pContainer = target;
        }
      for (CXTPDockingPane* p : std::vector<CXTPDockingPane*>(c->m_panes))
        if (p != shown) AttachPane(p, anchor);
      if (shown) AttachPane(shown, anchor);
      if (old) UpdateContainerWindow(old);
      UpdateContainerWindow(target);
      RecalcFrameLayout();
      return;
    }
    default: return;
  }
  NormaliseBands();
  if (old) UpdateContainerWindow(old);
  UpdateContainerWindow(c);
  RecalcFrameLayout();
}

void CXTPDockingPaneManager::PostDrop(CXTPDockingPaneTabbedContainer* pSource, CXTPDockingPane* pPaneOnly,
                                      const XTP_DOCKINGPANE_DROP& drop) {
  m_pendingDrop = drop;
  m_pPendingSource = pSource;
  m_pPendingPane = pPaneOnly;
  if (GetSafeHwnd()) PostMessage(WM_USER + 9311, 0, 0);
}

LRESULT CXTPDockingPaneManager::OnDeferredDrop(WPARAM, LPARAM) {
  CXTPDockingPaneTabbedContainer* source = m_pPendingSource;
  CXTPDockingPane* pane = m_pPendingPane;
  m_pPendingSource = nullptr;
  m_pPendingPane = nullptr;
  if (pane && std::find(m_panes.begin(), m_panes.end(), pane) == m_panes.end()) pane = nullptr;
  if (source) Drop(source, pane, m_pendingDrop);  // checks that the containers are still there
  return 0;
}

XTP_DOCKINGPANE_DROP CXTPDockingPaneManager::FindFrameDrop(CXTPDockingPaneMiniWnd* pFrame, CPoint ptScreen, CPoint ptGrab) {
  XTP_DOCKINGPANE_DROP drop;
  CXTPDockingPaneTabbedContainer* first = nullptr;
  for (CXTPDockingPaneTabbedContainer* c : pFrame->GetContainers())
    if (!first || (first->GetVisiblePaneCount() == 0 && c->GetVisiblePaneCount() > 0)) first = c;
  if (!first) return drop;
  // The frame's own containers are no targets while it is dragged.
  m_pDraggedFrame = pFrame;
  drop = GetDockingContext()->FindDockingTarget(first, ptScreen, ptGrab);
  m_pDraggedFrame = nullptr;
  if (drop.kind == XTP_DOCKINGPANE_DROP::floating) {
    CRect rc;
    pFrame->GetWindowRect(&rc);
    drop.rcOutline = CRect(CPoint(ptScreen.x - ptGrab.x, ptScreen.y - ptGrab.y), rc.Size());
  }
  return drop;
}

void CXTPDockingPaneManager::PostFrameDrop(CXTPDockingPaneMiniWnd* pFrame, const XTP_DOCKINGPANE_DROP& drop) {
  m_pPendingFrame = pFrame;
  m_pendingFrameDrop = drop;
  if (GetSafeHwnd()) PostMessage(WM_USER + 9314, 0, 0);
}

LRESULT CXTPDockingPaneManager::OnDeferredFrameDrop(WPARAM, LPARAM) {
  CXTPDockingPaneMiniWnd* frame = m_pPendingFrame;
  const XTP_DOCKINGPANE_DROP drop = m_pendingFrameDrop;
  m_pPendingFrame = nullptr;
  std::vector<CXTPDockingPaneTabbedContainer*> inside;
  for (CXTPDockingPaneTabbedContainer* c : m_containers)
    if (frame && c->m_pMiniWnd == frame) inside.push_back(c);  // none when the frame is gone
  if (inside.empty() || drop.kind == XTP_DOCKINGPANE_DROP::none) return 0;
  if (drop.kind == XTP_DOCKINGPANE_DROP::floating) {
    frame->MoveWindow(drop.rcOutline);
    return 0;
  }
  if (drop.pTarget && std::find(m_containers.begin(), m_containers.end(), drop.pTarget) == m_containers.end()) return 0;
  // The frame's parts in its order, those shown first; the first goes where the frame was
  // dropped and the others follow it along its side (or join the same tabs).
  std::vector<CXTPDockingPaneTabbedContainer*> order = frame->GetContainers();
  std::stable_partition(order.begin(), order.end(), [](auto* c) { return c->GetVisiblePaneCount() > 0; });
  CXTPDockingPaneTabbedContainer* prev = nullptr;
  for (CXTPDockingPaneTabbedContainer* c : order) {
    if (std::find(m_containers.begin(), m_containers.end(), c) == m_containers.end()) continue;
    XTP_DOCKINGPANE_DROP step = drop;
    if (prev && drop.kind != XTP_DOCKINGPANE_DROP::tab) {
      if (std::find(m_containers.begin(), m_containers.end(), prev) == m_containers.end()) break;
      const XTPDockingPaneDirection side = prev->m_direction;
      step = XTP_DOCKINGPANE_DROP();
      step.kind = XTP_DOCKINGPANE_DROP::beside;
      step.pTarget = prev;
      step.direction = side == xtpPaneDockLeft || side == xtpPaneDockRight ? xtpPaneDockBottom : xtpPaneDockRight;
    }
    Drop(c, nullptr, step);
    if (drop.kind != XTP_DOCKINGPANE_DROP::tab) prev = c;
  }
  return 0;
}

void CXTPDockingPaneManager::AddCaptionButton(UINT nID) {
  if (nID == 0 || std::find(m_captionButtons.begin(), m_captionButtons.end(), nID) != m_captionButtons.end()) return;
  m_captionButtons.push_back(nID);
  for (CXTPDockingPaneTabbedContainer* c : m_containers)
    if (c->GetSafeHwnd()) c->Invalidate(FALSE);
}

void CXTPDockingPaneManager::ShowCaptionMaximizeButton(BOOL bShow) {
  m_bShowMaximizeButton = bShow;
  for (CXTPDockingPaneTabbedContainer* c : m_containers)
    if (c->GetSafeHwnd()) c->Invalidate(FALSE);
}

void CXTPDockingPaneManager::PostCaptionButtonClick(CWnd* pWnd, UINT nID) {
  m_pendingClicks.emplace_back(pWnd, nID);
  if (GetSafeHwnd()) PostMessage(WM_USER + 9313, 0, 0);
}

LRESULT CXTPDockingPaneManager::OnDeferredCaptionClick(WPARAM, LPARAM) {
  std::vector<std::pair<CWnd*, UINT>> clicks;
  clicks.swap(m_pendingClicks);
  for (auto& [w, id] : clicks) {
    // A container or frame gone meanwhile (another click's work) is not touched.
    CXTPDockingPaneTabbedContainer* container = nullptr;
    CXTPDockingPaneMiniWnd* frame = nullptr;
    for (CXTPDockingPaneTabbedContainer* c : m_containers) {
      if (c == w) container = c;
      if (c->m_pMiniWnd && c->m_pMiniWnd == w) frame = c->m_pMiniWnd;
    }
    std::vector<CXTPDockingPaneCaptionButton> buttons =
        container ? container->GetCaptionButtons() : frame ? frame->GetCaptionButtons() : std::vector<CXTPDockingPaneCaptionButton>();
    for (CXTPDockingPaneCaptionButton& b : buttons)
      if (b.nID == id) {
        if (container) container->OnCaptionButtonClick(&b);
        else frame->OnCaptionButtonClick(&b);
        break;
      }
  }
  if (CXTPDockingPaneAutoHidePanel::m_bCloseActiveWindow) {
    CXTPDockingPaneAutoHidePanel::m_bCloseActiveWindow = FALSE;
    BOOL folded = FALSE;
    for (CXTPDockingPaneTabbedContainer* c : m_containers)
      if (c->m_bHidden && c->m_bSlidOut) {
        c->m_bSlidOut = FALSE;
        UpdateContainerWindow(c);
        folded = TRUE;
      }
    if (folded) RecalcFrameLayout();
  }
  return 0;
}

LRESULT CXTPDockingPaneManager::OnDeferredDockBack(WPARAM, LPARAM) {
  CXTPDockingPaneMiniWnd* mini = m_pPendingDockBack;
  m_pPendingDockBack = nullptr;
  std::vector<CXTPDockingPaneTabbedContainer*> inside;
  for (CXTPDockingPaneTabbedContainer* c : m_containers)
    if (mini && c->m_pMiniWnd == mini) inside.push_back(c);  // none when the frame is gone
  for (CXTPDockingPaneTabbedContainer* c : inside) {
    CXTPDockingPane* p = c->GetSelected() ? c->GetSelected() : c->GetPaneCount() ? c->GetPane(0) : nullptr;
    if (p) DockPane(p, c->GetDirection());
  }
  return 0;
}

XTP_DOCKINGPANE_DROP CXTPDockingPaneContext::FindDockingTarget(CXTPDockingPaneTabbedContainer* pSource, CPoint ptScreen, CPoint ptGrab) {
  if (!m_pManager) return XTP_DOCKINGPANE_DROP();
  // With Ctrl the panes only float: no target is looked for.
  if (::GetKeyState(VK_CONTROL) < 0) return m_pManager->FloatDrop(pSource, ptScreen, ptGrab);
  XTP_DOCKINGPANE_DROP drop = m_pManager->IsShowDockingContextStickers() ? m_pManager->HitTestStickers(pSource, ptScreen, ptGrab)
                                                                         : m_pManager->HitTestDrop(pSource, ptScreen, ptGrab);
  if (drop.kind == XTP_DOCKINGPANE_DROP::frameSide || drop.kind == XTP_DOCKINGPANE_DROP::beside || drop.kind == XTP_DOCKINGPANE_DROP::tab) {
    if (!IsDockingAllowed(pSource, drop)) {
      // The stickers stay shown as they were; only the drop changes.
      XTP_DOCKINGPANE_DROP floating = m_pManager->FloatDrop(pSource, ptScreen, ptGrab);
      floating.sticker = drop.sticker;
      floating.bFrameSticker = drop.bFrameSticker;
      floating.pStickerTarget = drop.pStickerTarget;
      return floating;
    }
  }
  return drop;
}

BOOL CXTPDockingPaneContext::IsDockingAllowed(CXTPDockingPaneTabbedContainer* pSource, const XTP_DOCKINGPANE_DROP& drop) {
  return m_pManager && m_pManager->IsDockingAllowed(pSource, drop);
}

BOOL CXTPDockingPaneManager::IsDockingAllowed(CXTPDockingPaneTabbedContainer*, const XTP_DOCKINGPANE_DROP&) const { return TRUE; }

DWORD CXTPDockingPaneContext::GetVisibleStickers(CXTPDockingPaneTabbedContainer* pTarget) {
  return pTarget ? xtpPaneStickerSides | xtpPaneStickerCenter : xtpPaneStickerSides;
}

void CXTPDockingPaneManager::SetDockingContext(CXTPDockingPaneContext* pContext) {
  if (pContext == m_pContext) return;
  delete m_pContext;
  m_pContext = pContext;
  if (m_pContext) m_pContext->m_pManager = this;
}

CXTPDockingPaneContext* CXTPDockingPaneManager::GetDockingContext() {
  if (!m_pContext) SetDockingContext(new CXTPDockingPaneContext);
  return m_pContext;
}
