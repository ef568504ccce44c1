#include "platform/xtp/CXTPDockingPaneManager.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <sstream>

#include "platform/mfc/CToolTipCtrl.h"
#include "platform/xtp/CXTPDockingPanePaintManager.h"
#include "platform/xtp/CXTPPaintManager.h"
#include "platform/xtp/XTPDragFrame.h"

IMPLEMENT_DYNCREATE(CXTPDockingPaneManager, CWnd)

BEGIN_MESSAGE_MAP(CXTPDockingPaneManager, CWnd)
  ON_MESSAGE(WM_SIZEPARENT, OnSizeParent)
  ON_MESSAGE(WM_USER + 9311, OnDeferredDrop)
  ON_MESSAGE(WM_USER + 9312, OnDeferredDockBack)
  ON_MESSAGE(WM_USER + 9313, OnDeferredCaptionClick)
  ON_MESSAGE(WM_USER + 9314, OnDeferredFrameDrop)
END_MESSAGE_MAP()

namespace {

const int kAutoHideStrip = 22;

}  // namespace

// ---- Caption buttons held down ---------------------------------------------------------------------

BOOL CXTPDockingPaneButtonPress::Press(CWnd* pWnd, const std::vector<CXTPDockingPaneCaptionButton>& buttons, CPoint pt) {
  for (const CXTPDockingPaneCaptionButton& b : buttons)
    if (b.rc.PtInRect(pt)) {
      nID = b.nID;
      bOver = TRUE;
      pWnd->SetCapture();
      pWnd->Invalidate(FALSE);
      return TRUE;
    }
  return FALSE;
}

BOOL CXTPDockingPaneButtonPress::Move(CWnd* pWnd, const CRect& rcButton, CPoint pt) {
  if (!nID) return FALSE;
  const BOOL over = rcButton.PtInRect(pt);
  if (over != bOver) {
    bOver = over;
    pWnd->Invalidate(FALSE);
  }
  return TRUE;
}

BOOL CXTPDockingPaneButtonPress::Release(CWnd* pWnd, const CRect& rcButton, CPoint pt, UINT* pClicked) {
  *pClicked = 0;
  if (!nID) return FALSE;
  if (rcButton.PtInRect(pt)) *pClicked = nID;
  nID = 0;
  bOver = FALSE;
  if (::GetCapture() == pWnd->GetSafeHwnd()) ::ReleaseCapture();
  pWnd->Invalidate(FALSE);
  return TRUE;
}

void CXTPDockingPaneButtonPress::Cancel(CWnd* pWnd) {
  if (!nID) return;
  nID = 0;
  bOver = FALSE;
  pWnd->Invalidate(FALSE);
}

// ---- The floating frame ----------------------------------------------------------------------------

namespace {

// A caption's buttons from its right end leftwards, those the predicate shows, with their
// states under the mouse.
std::vector<CXTPDockingPaneCaptionButton> LayOutCaptionButtons(const CRect& cap, const std::vector<UINT>& ids,
                                                               const std::function<BOOL(const CXTPDockingPaneCaptionButton&)>& visible,
                                                               UINT hot, UINT pushed, BOOL pushedOver) {
  std::vector<CXTPDockingPaneCaptionButton> v;
  int right = cap.right - 2;
  for (UINT id : ids) {
    CXTPDockingPaneCaptionButton b;
    b.nID = id;
    b.rc = CRect(right - 15, cap.top + 2, right, cap.bottom - 2);
    if (!visible(b)) continue;
    b.bHighlighted = hot == id;
    b.bPushed = pushed == id && pushedOver;
    v.push_back(b);
    right -= 17;
  }
  return v;
}

BOOL NodeVisible(const CXTPDockingPaneMiniWnd::Node& n) {
  if (n.pContainer) return n.pContainer->GetVisiblePaneCount() > 0;
  return std::any_of(n.children.begin(), n.children.end(), NodeVisible);
}

void CollectContainers(const CXTPDockingPaneMiniWnd::Node& n, std::vector<CXTPDockingPaneTabbedContainer*>* out) {
  if (n.pContainer) out->push_back(n.pContainer);
  for (const auto& c : n.children) CollectContainers(c, out);
}

// A row or column left with one part becomes that part, in its place and with its share.
void Collapse(CXTPDockingPaneMiniWnd::Node& n) {
  for (auto& c : n.children) Collapse(c);
  if (!n.pContainer && n.children.size() == 1) {
    const int share = n.nShare;
    CXTPDockingPaneMiniWnd::Node only = std::move(n.children.front());
    n = std::move(only);
    n.nShare = share;
  }
}

BOOL InsertNode(CXTPDockingPaneMiniWnd::Node& n, CXTPDockingPaneTabbedContainer* target, CXTPDockingPaneTabbedContainer* c,
                XTPDockingPaneDirection side) {
  using Node = CXTPDockingPaneMiniWnd::Node;
  const BOOL horiz = side == xtpPaneDockLeft || side == xtpPaneDockRight;
  const BOOL before = side == xtpPaneDockLeft || side == xtpPaneDockTop;
  if (n.pContainer == target) {
    // The container's place becomes a row or column of the two.
    Node a;
    a.pContainer = target;
    Node b;
    b.pContainer = c;
    const int share = n.nShare;
    n = Node();
    n.bHoriz = horiz;
    n.nShare = share;
    n.children.push_back(before ? std::move(b) : std::move(a));
    n.children.push_back(before ? std::move(a) : std::move(b));
    return TRUE;
  }
  for (size_t i = 0; i < n.children.size(); ++i) {
    Node& child = n.children[i];
    if (child.pContainer == target && n.bHoriz == horiz) {
      // The row or column runs the way of the split: the new part takes half the target's.
      Node b;
      b.pContainer = c;
      b.nShare = std::max(1, child.nShare / 2);
      child.nShare = std::max(1, child.nShare - b.nShare);
      n.children.insert(n.children.begin() + static_cast<std::ptrdiff_t>(before ? i : i + 1), std::move(b));
      return TRUE;
    }
    if (InsertNode(child, target, c, side)) return TRUE;
  }
  return FALSE;
}

BOOL RemoveNode(CXTPDockingPaneMiniWnd::Node& n, CXTPDockingPaneTabbedContainer* c) {
  for (size_t i = 0; i < n.children.size(); ++i) {
    if (n.children[i].pContainer == c) {
      n.children.erase(n.children.begin() + static_cast<std::ptrdiff_t>(i));
      return TRUE;
    }
    if (RemoveNode(n.children[i], c)) return TRUE;
  }
  return FALSE;
}

}  // namespace

BEGIN_MESSAGE_MAP(CXTPDockingPaneMiniWnd, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_SIZE()
  ON_WM_CLOSE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_RBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_CAPTURECHANGED()
  ON_WM_SETCURSOR()
  ON_MESSAGE(WM_PRINTCLIENT, OnPrintClientMsg)
END_MESSAGE_MAP()

BOOL CXTPDockingPaneMiniWnd::Make(const CRect& rc) {
  LPCTSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW));
  return CreateEx(WS_EX_TOOLWINDOW, cls, "", WS_POPUP | WS_THICKFRAME | WS_CLIPCHILDREN, rc, m_pManager->GetSite(), 0);
}

std::vector<CXTPDockingPaneTabbedContainer*> CXTPDockingPaneMiniWnd::GetContainers() const {
  std::vector<CXTPDockingPaneTabbedContainer*> v;
  CollectContainers(m_root, &v);
  return v;
}

int CXTPDockingPaneMiniWnd::GetVisibleContainerCount() const {
  int n = 0;
  for (CXTPDockingPaneTabbedContainer* c : GetContainers())
    if (c->GetVisiblePaneCount() > 0) ++n;
  return n;
}

void CXTPDockingPaneMiniWnd::Add(CXTPDockingPaneTabbedContainer* pContainer) {
  if (!m_root.pContainer && m_root.children.empty()) {
    m_root.pContainer = pContainer;
    return;
  }
  // Beside the last part.
  std::vector<CXTPDockingPaneTabbedContainer*> all = GetContainers();
  InsertBeside(all.back(), pContainer, xtpPaneDockBottom);
}

BOOL CXTPDockingPaneMiniWnd::InsertBeside(CXTPDockingPaneTabbedContainer* pTarget, CXTPDockingPaneTabbedContainer* pContainer,
                                          XTPDockingPaneDirection side) {
  if (!pTarget || !pContainer || pTarget == pContainer) return FALSE;
  return InsertNode(m_root, pTarget, pContainer, side);
}

BOOL CXTPDockingPaneMiniWnd::Remove(CXTPDockingPaneTabbedContainer* pContainer) {
  if (m_root.pContainer == pContainer) {
    m_root = Node();
    return TRUE;
  }
  if (!RemoveNode(m_root, pContainer)) return FALSE;
  const int share = m_root.nShare;
  Collapse(m_root);
  m_root.nShare = share;
  return TRUE;
}

CRect CXTPDockingPaneMiniWnd::GetCaptionRect() const {
  if (!GetSafeHwnd() || GetVisibleContainerCount() < 2) return CRect();
  CRect rc;
  GetClientRect(&rc);
  return CRect(rc.left, rc.top, rc.right, rc.top + CXTPDockingPaneTabbedContainer::kCaptionHeight);
}

std::vector<CXTPDockingPaneCaptionButton> CXTPDockingPaneMiniWnd::GetCaptionButtons() const {
  const CRect cap = GetCaptionRect();
  if (cap.IsRectEmpty()) return {};
  std::vector<UINT> ids = {XTP_IDS_DOCKINGPANE_CLOSE};
  for (UINT id : m_pManager->GetCaptionButtonIds()) ids.push_back(id);
  return LayOutCaptionButtons(cap, ids, [this](const CXTPDockingPaneCaptionButton& b) { return IsCaptionButtonVisible(&b); }, 0,
                              m_press.nID, m_press.bOver);
}

CRect CXTPDockingPaneMiniWnd::GetCaptionButtonRect(UINT nID) const {
  for (const CXTPDockingPaneCaptionButton& b : GetCaptionButtons())
    if (b.nID == nID) return b.rc;
  return CRect();
}

BOOL CXTPDockingPaneMiniWnd::IsCaptionButtonVisible(const CXTPDockingPaneCaptionButton*) const { return TRUE; }

CXTPDockingPane* CXTPDockingPaneMiniWnd::GetCaptionPane() const {
  for (CXTPDockingPaneTabbedContainer* c : GetContainers())
    if (c->GetVisiblePaneCount() > 0) return c->GetSelected();
  return nullptr;
}

void CXTPDockingPaneMiniWnd::OnCaptionButtonClick(CXTPDockingPaneCaptionButton* pButton) {
  if (!pButton) return;
  if (pButton->nID == XTP_IDS_DOCKINGPANE_CLOSE) {
    CloseAll();
    return;
  }
  XTP_DOCKINGPANE_CLICK click;
  click.nID = pButton->nID;
  click.pPane = GetCaptionPane();
  click.pContainer = click.pPane ? click.pPane->GetContainer() : nullptr;
  m_pManager->NotifyOwner(XTP_DPN_CAPTIONBUTTONCLICK, reinterpret_cast<LPARAM>(&click));
}

std::vector<CRect> CXTPDockingPaneMiniWnd::GetSplitterRects() const {
  std::vector<CRect> v;
  for (const Splitter& s : m_splitters) v.push_back(s.rc);
  return v;
}

void CXTPDockingPaneMiniWnd::LayoutNode(Node& n, CRect rc) {
  n.rc = rc;
  if (n.pContainer) {
    if (n.pContainer->GetSafeHwnd())
      ::SetWindowPos(n.pContainer->GetSafeHwnd(), nullptr, rc.left, rc.top, std::max<int>(0, rc.Width()), std::max<int>(0, rc.Height()),
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    return;
  }
  std::vector<size_t> shown;
  int shares = 0;
  for (size_t i = 0; i < n.children.size(); ++i)
    if (NodeVisible(n.children[i])) {
      shown.push_back(i);
      shares += std::max(1, n.children[i].nShare);
    }
  const int gap = CXTPDockingPaneTabbedContainer::kSplitter;
  const int length = std::max(0, (n.bHoriz ? rc.Width() : rc.Height()) - gap * static_cast<int>(shown.size() > 0 ? shown.size() - 1 : 0));
  int done = 0, at = n.bHoriz ? rc.left : rc.top;
  for (size_t k = 0; k < shown.size(); ++k) {
    Node& child = n.children[shown[k]];
    const int from = static_cast<int>(static_cast<long long>(length) * done / std::max(1, shares));
    done += std::max(1, child.nShare);
    const int to = static_cast<int>(static_cast<long long>(length) * done / std::max(1, shares));
    CRect part = rc;
    if (n.bHoriz) {
      part.left = at;
      part.right = at + (to - from);
    } else {
      part.top = at;
      part.bottom = at + (to - from);
    }
    LayoutNode(child, part);
    at += to - from;
    if (k + 1 < shown.size()) {
      Splitter s;
      s.rc = n.bHoriz ? CRect(at, rc.top, at + gap, rc.bottom) : CRect(rc.left, at, rc.right, at + gap);
      s.pParent = &n;
      s.nBefore = shown[k];
      s.nAfter = shown[k + 1];
      m_splitters.push_back(s);
      at += gap;
    }
  }
}

void CXTPDockingPaneMiniWnd::RecalcLayout() {
  if (!GetSafeHwnd()) return;
  m_splitters.clear();
  // Containers without panes to show take no room.
  for (CXTPDockingPaneTabbedContainer* c : GetContainers())
    if (c->GetSafeHwnd() && c->GetVisiblePaneCount() == 0) c->ShowWindow(SW_HIDE);
  CRect rc;
  GetClientRect(&rc);
  CRect cap = GetCaptionRect();
  if (!cap.IsRectEmpty()) rc.top = cap.bottom;
  if (NodeVisible(m_root)) LayoutNode(m_root, rc);
  Invalidate(FALSE);
}

void CXTPDockingPaneMiniWnd::Draw(CDC* pDC) {
  CRect rc;
  GetClientRect(&rc);
  CXTPPaintManager* pm = CXTPPaintManager::XTPPaintManager();
  pDC->FillSolidRect(rc, pm->m_clrBarFace);
  CRect cap = GetCaptionRect();
  if (cap.IsRectEmpty()) return;
  CXTPDockingPanePaintManager* theme = m_pManager->GetPaintManager();
  CXTPDockingPaneTabbedContainer* first = nullptr;
  for (CXTPDockingPaneTabbedContainer* c : GetContainers())
    if (c->GetVisiblePaneCount() > 0) {
      first = c;
      break;
    }
  std::vector<CXTPDockingPaneCaptionButton> buttons = GetCaptionButtons();
  theme->DrawCaption(pDC, first, cap, CRect(cap.left + 5, cap.top, buttons.empty() ? cap.right : buttons.back().rc.left, cap.bottom), FALSE);
  for (CXTPDockingPaneCaptionButton& b : buttons) theme->DrawCaptionButton(pDC, &b, theme->GetGlyphColor(FALSE));
}

void CXTPDockingPaneMiniWnd::OnPaint() {
  CPaintDC dc(this);
  Draw(&dc);
}

LRESULT CXTPDockingPaneMiniWnd::OnPrintClientMsg(WPARAM wParam, LPARAM) {
  if (CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(wParam))) Draw(dc);
  return 0;
}

void CXTPDockingPaneMiniWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  RecalcLayout();
}

void CXTPDockingPaneMiniWnd::CloseAll() {
  std::vector<CXTPDockingPane*> shown;
  for (CXTPDockingPaneTabbedContainer* c : GetContainers())
    for (int i = 0; i < c->GetPaneCount(); ++i)
      if (!c->GetPane(i)->IsClosed()) shown.push_back(c->GetPane(i));
  CXTPDockingPaneManager* manager = m_pManager;
  for (CXTPDockingPane* p : shown) manager->ClosePane(p);
}

void CXTPDockingPaneMiniWnd::OnClose() { CloseAll(); }

void CXTPDockingPaneMiniWnd::OnLButtonDown(UINT, CPoint point) {
  for (const Splitter& s : m_splitters)
    if (s.rc.PtInRect(point)) {
      // Only the two parts beside the splitter change; the others keep their lengths.
      m_active = s;
      for (Node& child : s.pParent->children) child.nShare = std::max<int>(1, s.pParent->bHoriz ? child.rc.Width() : child.rc.Height());
      m_nBeforeFrom = s.pParent->children[s.nBefore].nShare;
      m_nAfterFrom = s.pParent->children[s.nAfter].nShare;
      m_bSplitting = TRUE;
      m_ptFrom = point;
      ClientToScreen(&m_ptFrom);
      SetCapture();
      return;
    }
  if (m_press.Press(this, GetCaptionButtons(), point)) return;
  if (GetCaptionRect().PtInRect(point)) {
    m_bMoving = TRUE;
    m_bDragged = FALSE;
    m_ptFrom = point;
    ClientToScreen(&m_ptFrom);
    GetWindowRect(&m_rcFrom);
    SetCapture();
  }
}

void CXTPDockingPaneMiniWnd::OnMouseMove(UINT, CPoint point) {
  if (m_press.Move(this, GetCaptionButtonRect(m_press.nID), point)) return;
  CPoint screen = point;
  ClientToScreen(&screen);
  if (m_bMoving) {
    // The whole frame is dragged: the outline (and the stickers) show where its containers go.
    if (!m_bDragged && std::abs(screen.x - m_ptFrom.x) < 4 && std::abs(screen.y - m_ptFrom.y) < 4) return;
    if (!m_bDragged && m_pManager->NotifyAction(xtpPaneActionDragging, GetCaptionPane())) {
      ReleaseCapture();
      return;
    }
    m_bDragged = TRUE;
    XTP_DOCKINGPANE_DROP drop = m_pManager->FindFrameDrop(this, screen, m_ptFrom - m_rcFrom.TopLeft());
    if (m_pManager->IsShowDockingContextStickers()) m_pManager->ShowStickers(&drop);
    m_pManager->GetDragFrame()->ShowAt(m_pManager->GetSite(), drop.rcOutline);
    return;
  }
  if (!m_bSplitting || !m_active.pParent) return;
  const int min = CXTPDockingPaneTabbedContainer::kCaptionHeight + 8;
  int delta = m_active.pParent->bHoriz ? screen.x - m_ptFrom.x : screen.y - m_ptFrom.y;
  if (m_nBeforeFrom < min || m_nAfterFrom < min) return;  // too small to share
  delta = std::clamp(delta, min - m_nBeforeFrom, m_nAfterFrom - min);
  m_active.pParent->children[m_active.nBefore].nShare = m_nBeforeFrom + delta;
  m_active.pParent->children[m_active.nAfter].nShare = m_nAfterFrom - delta;
  RecalcLayout();
}

void CXTPDockingPaneMiniWnd::OnLButtonUp(UINT, CPoint point) {
  UINT clicked = 0;
  if (m_press.Release(this, GetCaptionButtonRect(m_press.nID), point, &clicked)) {
    if (clicked) m_pManager->PostCaptionButtonClick(this, clicked);
    return;
  }
  const BOOL dropped = m_bMoving && m_bDragged;
  m_bMoving = m_bSplitting = m_bDragged = FALSE;
  m_active = Splitter();
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  if (!dropped) return;
  m_pManager->GetDragFrame()->HideFrame();
  m_pManager->ShowStickers(nullptr);
  CPoint screen = point;
  ClientToScreen(&screen);
  // The drop may take every container out of the frame and so delete it: after this message.
  m_pManager->PostFrameDrop(this, m_pManager->FindFrameDrop(this, screen, m_ptFrom - m_rcFrom.TopLeft()));
}

void CXTPDockingPaneMiniWnd::OnCaptureChanged(CWnd*) {
  if (::GetCapture() == m_hWnd) return;
  if (m_bMoving && m_bDragged) {
    m_pManager->GetDragFrame()->HideFrame();
    m_pManager->ShowStickers(nullptr);
  }
  m_bMoving = m_bSplitting = m_bDragged = FALSE;
  m_active = Splitter();
  m_press.Cancel(this);
}

void CXTPDockingPaneMiniWnd::OnRButtonDown(UINT, CPoint point) {
  if (!GetCaptionRect().PtInRect(point)) return;
  ClientToScreen(&point);
  SendMessage(WM_NCRBUTTONDOWN, HTCAPTION, MAKELPARAM(point.x, point.y));
}

void CXTPDockingPaneMiniWnd::OnLButtonDblClk(UINT, CPoint point) {
  if (!GetCaptionRect().PtInRect(point)) return;
  for (const CXTPDockingPaneCaptionButton& b : GetCaptionButtons())
    if (b.rc.PtInRect(point)) return;
  // Every container goes back to its side, after this message: the last one gone takes the
  // frame with it.
  m_pManager->m_pPendingDockBack = this;
  if (m_pManager->GetSafeHwnd()) m_pManager->PostMessage(WM_USER + 9312, 0, 0);
}

BOOL CXTPDockingPaneMiniWnd::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
  CPoint pt;
  ::GetCursorPos(&pt);
  ScreenToClient(&pt);
  for (const Splitter& s : m_splitters)
    if (nHitTest == HTCLIENT && s.rc.PtInRect(pt)) {
      ::SetCursor(::LoadCursor(nullptr, s.pParent->bHoriz ? IDC_SIZEWE : IDC_SIZENS));
      return TRUE;
    }
  return CWnd::OnSetCursor(pWnd, nHitTest, message);
}

void CXTPDockingPaneMiniWnd::PostNcDestroy() {
  // Gone with its owner, or on its own: its containers forget it either way.
  for (CXTPDockingPaneTabbedContainer* c : GetContainers())
    if (c->m_pMiniWnd == this) c->m_pMiniWnd = nullptr;
  delete this;
}

// ---- The strip of pinned-away panes ---------------------------------------------------------------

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

// ---- Panes ------------------------------------------------------------------------------------------------

CXTPDockingPane::CXTPDockingPane(CXTPDockingPaneManager* pManager, int nID, LPCTSTR lpszTitle)
    : m_pManager(pManager), m_nID(nID), m_strTitle(lpszTitle ? lpszTitle : "") {}

CXTPDockingPane::~CXTPDockingPane() = default;

void CXTPDockingPane::SetTitle(LPCTSTR lpszTitle) {
  m_strTitle = lpszTitle ? lpszTitle : "";
  if (m_pContainer && m_pContainer->GetSafeHwnd()) m_pContainer->Invalidate(FALSE);
}

void CXTPDockingPane::Attach(CWnd* pWnd) {
  m_pChild = pWnd;
  m_hWndChild = pWnd ? pWnd->GetSafeHwnd() : nullptr;
  if (m_pContainer) m_pManager->UpdateContainerWindow(m_pContainer);
}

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

// ---- Containers ------------------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CXTPDockingPaneTabbedContainer, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_SIZE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_RBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_MOUSELEAVE()
  ON_WM_SETCURSOR()
  ON_WM_CAPTURECHANGED()
  ON_MESSAGE(WM_PRINTCLIENT, OnPrintClientMsg)
END_MESSAGE_MAP()

CXTPDockingPaneTabbedContainer::CXTPDockingPaneTabbedContainer(CXTPDockingPaneManager* pManager) : m_pManager(pManager) {}

CXTPDockingPaneTabbedContainer::~CXTPDockingPaneTabbedContainer() {
  if (GetSafeHwnd()) DestroyWindow();
}

int CXTPDockingPaneTabbedContainer::GetLimitedDockSize() const {
  int n = m_nDockSize;
  if (!m_pSelected) return n;
  const BOOL across = m_direction == xtpPaneDockLeft || m_direction == xtpPaneDockRight;
  const int lo = across ? m_pSelected->m_szMinTrack.cx : m_pSelected->m_szMinTrack.cy;
  const int hi = across ? m_pSelected->m_szMaxTrack.cx : m_pSelected->m_szMaxTrack.cy;
  if (hi > 0) n = std::min(n, hi);
  if (lo > 0) n = std::max(n, lo);
  return n;
}

int CXTPDockingPaneTabbedContainer::GetVisiblePaneCount() const {
  return static_cast<int>(std::count_if(m_panes.begin(), m_panes.end(), [](auto* p) { return !p->IsClosed(); }));
}

void CXTPDockingPaneTabbedContainer::SelectPane(CXTPDockingPane* pPane) {
  if (!pPane || pPane->m_pContainer != this || pPane->IsClosed()) return;
  const BOOL changed = m_pSelected != pPane;
  m_pSelected = pPane;
  m_pManager->EnsurePaneWindow(pPane);
  Layout();
  if (GetSafeHwnd()) Invalidate(FALSE);
  if (changed) m_pManager->NotifyAction(xtpPaneActionActivated, pPane);
}

CRect CXTPDockingPaneTabbedContainer::GetSplitterRect() const {
  if (m_bFloating || !GetSafeHwnd()) return CRect();
  CRect rc;
  GetClientRect(&rc);
  switch (m_direction) {
    case xtpPaneDockLeft: return CRect(rc.right - kSplitter, rc.top, rc.right, rc.bottom);
    case xtpPaneDockRight: return CRect(rc.left, rc.top, rc.left + kSplitter, rc.bottom);
    case xtpPaneDockTop: return CRect(rc.left, rc.bottom - kSplitter, rc.right, rc.bottom);
    default: return CRect(rc.left, rc.top, rc.right, rc.top + kSplitter);
  }
}

CRect CXTPDockingPaneTabbedContainer::GetSplitterAlongRect() const {
  if (m_bFloating || m_bHidden || !m_bSplitAfter || !GetSafeHwnd()) return CRect();
  CRect rc;
  GetClientRect(&rc);
  if (m_direction == xtpPaneDockLeft || m_direction == xtpPaneDockRight) return CRect(rc.left, rc.bottom - kSplitter, rc.right, rc.bottom);
  return CRect(rc.right - kSplitter, rc.top, rc.right, rc.bottom);
}

// The container's area without its splitter edges.
static CRect Body(const CXTPDockingPaneTabbedContainer* c) {
  CRect rc;
  c->GetClientRect(&rc);
  if (c->IsFloating()) return rc;
  switch (c->GetDirection()) {
    case xtpPaneDockLeft: rc.right -= CXTPDockingPaneTabbedContainer::kSplitter; break;
    case xtpPaneDockRight: rc.left += CXTPDockingPaneTabbedContainer::kSplitter; break;
    case xtpPaneDockTop: rc.bottom -= CXTPDockingPaneTabbedContainer::kSplitter; break;
    default: rc.top += CXTPDockingPaneTabbedContainer::kSplitter; break;
  }
  CRect along = c->GetSplitterAlongRect();
  if (!along.IsRectEmpty()) {
    if (c->GetDirection() == xtpPaneDockLeft || c->GetDirection() == xtpPaneDockRight) rc.bottom = along.top;
    else rc.right = along.left;
  }
  return rc;
}

CRect CXTPDockingPaneTabbedContainer::GetCaptionRect() const {
  CRect b = Body(this);
  return CRect(b.left, b.top, b.right, b.top + kCaptionHeight);
}

std::vector<CXTPDockingPaneCaptionButton> CXTPDockingPaneTabbedContainer::GetCaptionButtons() const {
  std::vector<UINT> ids = {XTP_IDS_DOCKINGPANE_CLOSE, XTP_IDS_DOCKINGPANE_RESTORE, XTP_IDS_DOCKINGPANE_MAXIMIZE,
                           XTP_IDS_DOCKINGPANE_AUTOHIDE, XTP_IDS_DOCKINGPANE_MENU};
  for (UINT id : m_pManager->GetCaptionButtonIds()) ids.push_back(id);
  std::vector<CXTPDockingPaneCaptionButton> v = LayOutCaptionButtons(
      GetCaptionRect(), ids, [this](const CXTPDockingPaneCaptionButton& b) { return IsCaptionButtonVisible(&b); }, m_nHotButton,
      m_press.nID, m_press.bOver);
  for (CXTPDockingPaneCaptionButton& b : v) b.bChecked = b.nID == XTP_IDS_DOCKINGPANE_AUTOHIDE && m_bHidden;
  return v;
}

CRect CXTPDockingPaneTabbedContainer::GetCaptionButtonRect(UINT nID) const {
  for (const CXTPDockingPaneCaptionButton& b : GetCaptionButtons())
    if (b.nID == nID) return b.rc;
  return CRect();
}

BOOL CXTPDockingPaneTabbedContainer::IsCaptionButtonVisible(const CXTPDockingPaneCaptionButton* pButton) const {
  if (!pButton) return FALSE;
  const DWORD options = m_pSelected ? m_pSelected->GetOptions() : 0;
  switch (pButton->nID) {
    case XTP_IDS_DOCKINGPANE_CLOSE: return !(options & xtpPaneNoCloseable);
    case XTP_IDS_DOCKINGPANE_AUTOHIDE: return !m_bFloating && !(options & xtpPaneNoHideable);
    case XTP_IDS_DOCKINGPANE_MENU: return (options & xtpPaneHasMenuButton) != 0;
    case XTP_IDS_DOCKINGPANE_MAXIMIZE: return m_pManager->IsCaptionMaximizeButtonShown() && !m_bFloating && !m_bHidden && !m_bMaximized;
    case XTP_IDS_DOCKINGPANE_RESTORE: return m_pManager->IsCaptionMaximizeButtonShown() && m_bMaximized;
    default: return TRUE;
  }
}

void CXTPDockingPaneTabbedContainer::OnCaptionButtonClick(CXTPDockingPaneCaptionButton* pButton) {
  if (!pButton) return;
  switch (pButton->nID) {
    case XTP_IDS_DOCKINGPANE_CLOSE:
      if (m_pSelected) m_pManager->ClosePane(m_pSelected);
      break;
    case XTP_IDS_DOCKINGPANE_AUTOHIDE:
      if (m_pSelected) m_pManager->HidePane(m_pSelected);
      break;
    case XTP_IDS_DOCKINGPANE_MAXIMIZE: Maximize(); break;
    case XTP_IDS_DOCKINGPANE_RESTORE: Restore(); break;
    default: {
      XTP_DOCKINGPANE_CLICK click;
      click.nID = pButton->nID;
      click.pPane = m_pSelected;
      click.pContainer = this;
      m_pManager->NotifyOwner(XTP_DPN_CAPTIONBUTTONCLICK, reinterpret_cast<LPARAM>(&click));
      break;
    }
  }
}

void CXTPDockingPaneTabbedContainer::Maximize() {
  if (m_bFloating || m_bHidden || m_bMaximized) return;
  for (CXTPDockingPaneTabbedContainer* c : m_pManager->m_containers)
    if (c != this && c->m_direction == m_direction && c->m_nBand == m_nBand) c->m_bMaximized = FALSE;
  m_bMaximized = TRUE;
  if (GetSafeHwnd()) Invalidate(FALSE);
  m_pManager->RecalcFrameLayout();
}

void CXTPDockingPaneTabbedContainer::Restore() {
  if (!m_bMaximized) return;
  m_bMaximized = FALSE;
  if (GetSafeHwnd()) Invalidate(FALSE);
  m_pManager->RecalcFrameLayout();
}

INT_PTR CXTPDockingPaneTabbedContainer::OnToolHitTest(CPoint point, tagTOOLINFOA* pTI) const {
  INT_PTR hit = CWnd::OnToolHitTest(point, pTI);
  if (hit != -1) return hit;
  auto tool = [&](UINT_PTR id, const CRect& rc, const CString& text) -> INT_PTR {
    if (text.IsEmpty()) return -1;
    if (pTI) {
      m_strToolTipText = text;
      pTI->hwnd = GetSafeHwnd();
      pTI->uId = id;
      pTI->rect = rc;
      pTI->lpszText = const_cast<LPSTR>(static_cast<LPCTSTR>(m_strToolTipText));
    }
    return static_cast<INT_PTR>(id);
  };
  for (const CXTPDockingPaneCaptionButton& b : GetCaptionButtons())
    if (b.rc.PtInRect(point)) return tool(b.nID, b.rc, GetCaptionButtonText(b.nID));
  int n = 0;
  for (CXTPDockingPane* pane : m_panes) {
    if (pane->IsClosed()) continue;
    CRect rc = GetTabRect(n++);
    // Tabs' tools lie apart from the buttons' ids.
    if (rc.PtInRect(point)) return tool(static_cast<UINT_PTR>(0x10000 + n), rc, pane->GetTitle());
  }
  return -1;
}

CString CXTPDockingPaneTabbedContainer::GetCaptionButtonText(UINT nID) {
  switch (nID) {
    case XTP_IDS_DOCKINGPANE_AUTOHIDE: return "Auto Hide";
    case XTP_IDS_DOCKINGPANE_CLOSE: return "Close";
    case XTP_IDS_DOCKINGPANE_MAXIMIZE: return "Maximize";
    case XTP_IDS_DOCKINGPANE_RESTORE: return "Restore";
    case XTP_IDS_DOCKINGPANE_MENU: return "Options";
    default: {
      CString s;
      if (!s.LoadString(nID)) s.Empty();
      return s;
    }
  }
}

void CXTPDockingPaneTabbedContainer::SetPosition(XTPTabPosition position) {
  m_tabPosition = position;
  Layout();
  if (GetSafeHwnd()) Invalidate(FALSE);
}

CRect CXTPDockingPaneTabbedContainer::GetTabRect(int nVisibleIndex) const {
  int n = GetVisiblePaneCount();
  if (n < 2 || nVisibleIndex < 0 || nVisibleIndex >= n) return CRect();
  CRect b = Body(this);
  if (CXTPTabPaintManager::IsVertical(m_tabPosition)) {
    // A column below the caption, each tab as long as its caption needs (while they fit).
    CXTPTabPaintManager* tabs = m_pManager->GetPaintManager()->GetTabPaintManager();
    const int room = std::max(0, b.Height() - kCaptionHeight - 2);
    int top = b.top + kCaptionHeight + 2, len = 0, vi = 0;
    for (CXTPDockingPane* p : m_panes) {
      if (p->IsClosed()) continue;
      len = std::min(tabs->GetTabLength(p->GetTitle(), TRUE), room / n);
      if (vi++ == nVisibleIndex) break;
      top += len + 1;
    }
    const int x = m_tabPosition == xtpTabPositionLeft ? b.left : b.right - kTabHeight;
    return CRect(x, top, x + kTabHeight, top + len);
  }
  int w = std::min(120, b.Width() / n);
  const int y = m_tabPosition == xtpTabPositionTop ? b.top + kCaptionHeight : b.bottom - kTabHeight;
  return CRect(b.left + nVisibleIndex * w, y, b.left + (nVisibleIndex + 1) * w, y + kTabHeight);
}

void CXTPDockingPaneTabbedContainer::Layout() {
  if (!GetSafeHwnd()) return;
  CRect b = Body(this);
  CRect client(b.left + 1, b.top + kCaptionHeight, b.right - 1, b.bottom - 1);
  if (GetVisiblePaneCount() > 1) {
    switch (m_tabPosition) {
      case xtpTabPositionLeft: client.left += kTabHeight; break;
      case xtpTabPositionRight: client.right -= kTabHeight; break;
      case xtpTabPositionTop: client.top += kTabHeight; break;
      default: client.bottom -= kTabHeight; break;
    }
  }
  for (CXTPDockingPane* p : m_panes) {
    CWnd* w = p->GetChild();
    if (!w || !w->GetSafeHwnd()) continue;
    if (::GetParent(w->GetSafeHwnd()) != GetSafeHwnd()) ::SetParent(w->GetSafeHwnd(), GetSafeHwnd());
    BOOL show = p == m_pSelected && !p->IsClosed();
    ::SetWindowPos(w->GetSafeHwnd(), nullptr, client.left, client.top, std::max<int>(0, client.Width()),
                   std::max<int>(0, client.Height()), SWP_NOZORDER | SWP_NOACTIVATE | (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
  }
}

void CXTPDockingPaneTabbedContainer::Draw(CDC* pDC) {
  CRect rc;
  GetClientRect(&rc);
  CXTPPaintManager* pm = CXTPPaintManager::XTPPaintManager();
  pDC->FillSolidRect(rc, pm->m_clrBarFace);
  CRect b = Body(this);
  pDC->Draw3dRect(b, pm->m_clrBarBorder, pm->m_clrBarBorder);
  CXTPDockingPanePaintManager* painter = m_pManager->GetPaintManager();
  if (CRect edge = GetSplitterRect(); !edge.IsRectEmpty())
    painter->DrawSplitter(pDC, edge, m_direction == xtpPaneDockTop || m_direction == xtpPaneDockBottom);
  if (CRect along = GetSplitterAlongRect(); !along.IsRectEmpty())
    painter->DrawSplitter(pDC, along, m_direction == xtpPaneDockLeft || m_direction == xtpPaneDockRight);
  CRect cap = GetCaptionRect();
  BOOL active = m_pSelected && m_pSelected->GetChild() && m_pSelected->GetChild()->GetSafeHwnd() &&
                (::GetFocus() == m_pSelected->GetChild()->GetSafeHwnd() || ::IsChild(m_pSelected->GetChild()->GetSafeHwnd(), ::GetFocus()));
  CXTPDockingPanePaintManager* theme = m_pManager->GetPaintManager();
  std::vector<CXTPDockingPaneCaptionButton> buttons = GetCaptionButtons();
  CRect text(cap.left + 5, cap.top, buttons.empty() ? cap.right : buttons.back().rc.left, cap.bottom);
  theme->DrawCaption(pDC, this, cap, text, active);
  for (CXTPDockingPaneCaptionButton& b : buttons) theme->DrawCaptionButton(pDC, &b, theme->GetGlyphColor(active));
  CXTPTabPaintManager* tabs = theme->GetTabPaintManager();
  int vi = 0;
  for (CXTPDockingPane* pane : m_panes) {
    if (pane->IsClosed()) continue;
    CRect t = GetTabRect(vi++);
    if (t.IsRectEmpty()) break;
    tabs->DrawTab(pDC, t, pane->GetTitle(), m_tabPosition, pane == m_pSelected, FALSE);
  }
}

void CXTPDockingPaneTabbedContainer::OnPaint() {
  CPaintDC dc(this);
  Draw(&dc);
}

LRESULT CXTPDockingPaneTabbedContainer::OnPrintClientMsg(WPARAM wParam, LPARAM) {
  if (CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(wParam))) Draw(dc);
  return 0;
}

void CXTPDockingPaneTabbedContainer::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  Layout();
  Invalidate(FALSE);
}

void CXTPDockingPaneTabbedContainer::OnLButtonDown(UINT, CPoint point) {
  if (GetSplitterAlongRect().PtInRect(point)) {
    // The edge between two containers of a band: their lengths change, the others' stay.
    std::vector<CXTPDockingPaneTabbedContainer*> band = m_pManager->BandOf(this);
    auto it = std::find(band.begin(), band.end(), this);
    if (it == band.end() || it + 1 == band.end()) return;
    const BOOL vertical = m_direction == xtpPaneDockLeft || m_direction == xtpPaneDockRight;
    for (CXTPDockingPaneTabbedContainer* c : band) {
      CRect rc;
      c->GetWindowRect(&rc);
      c->m_nShare = std::max<int>(1, vertical ? rc.Height() : rc.Width());
    }
    m_pAlongNext = *(it + 1);
    m_nAlongStart = m_nShare;
    m_nAlongNext = m_pAlongNext->m_nShare;
    m_bSizingAlong = TRUE;
    CPoint screen = point;
    ClientToScreen(&screen);
    m_nSizeFrom = vertical ? screen.y : screen.x;
    SetCapture();
    return;
  }
  if (GetSplitterRect().PtInRect(point)) {
    m_bSizing = TRUE;
    m_nSizeStart = GetLimitedDockSize();
    CPoint screen = point;
    ClientToScreen(&screen);
    m_nSizeFrom = (m_direction == xtpPaneDockLeft || m_direction == xtpPaneDockRight) ? screen.x : screen.y;
    SetCapture();
    return;
  }
  if (m_press.Press(this, GetCaptionButtons(), point)) return;
  CPoint screen = point;
  ClientToScreen(&screen);
  CRect win;
  m_pManager->DragWindowOf(this)->GetWindowRect(&win);
  int vi = 0;
  for (CXTPDockingPane* pane : std::vector<CXTPDockingPane*>(m_panes)) {
    if (pane->IsClosed()) continue;
    if (GetTabRect(vi++).PtInRect(point)) {
      SelectPane(pane);
      // A tab dragged away takes its pane alone.
      m_bDragPending = TRUE;
      m_pDragPane = pane;
      m_ptDragStart = screen;
      m_ptDragGrab = CPoint(screen.x - win.left, screen.y - win.top);
      SetCapture();
      return;
    }
  }
  if (GetCaptionRect().PtInRect(point)) {
    m_bDragPending = TRUE;
    m_pDragPane = nullptr;
    m_ptDragStart = screen;
    m_ptDragGrab = CPoint(screen.x - win.left, screen.y - win.top);
    SetCapture();
  }
  if (m_pSelected && m_pSelected->GetChild() && m_pSelected->GetChild()->GetSafeHwnd())
    ::SetFocus(m_pSelected->GetChild()->GetSafeHwnd());
}

void CXTPDockingPaneTabbedContainer::OnMouseLeave() {
  if (m_nHotButton == 0) return;
  m_nHotButton = 0;
  Invalidate(FALSE);
}

void CXTPDockingPaneTabbedContainer::OnMouseMove(UINT, CPoint point) {
  CPoint screen = point;
  ClientToScreen(&screen);
  if (m_press.Move(this, GetCaptionButtonRect(m_press.nID), point)) return;
  UINT hot = 0;
  if (::GetCapture() != GetSafeHwnd())
    for (const CXTPDockingPaneCaptionButton& b : GetCaptionButtons())
      if (b.rc.PtInRect(point)) hot = b.nID;
  if (hot != m_nHotButton) {
    m_nHotButton = hot;
    Invalidate(FALSE);
    if (hot) {
      TRACKMOUSEEVENT tme = {sizeof(tme), TME_LEAVE, GetSafeHwnd(), 0};
      ::TrackMouseEvent(&tme);
    }
  }
  if (m_bDragPending) {
    if (!m_bDragging && std::abs(screen.x - m_ptDragStart.x) < 4 && std::abs(screen.y - m_ptDragStart.y) < 4) return;
    if (!m_bDragging && m_pManager->NotifyAction(xtpPaneActionDragging, m_pDragPane ? m_pDragPane : m_pSelected)) {
      ReleaseCapture();  // the site keeps the pane where it is
      return;
    }
    m_bDragging = TRUE;
    XTP_DOCKINGPANE_DROP drop = m_pManager->GetDockingContext()->FindDockingTarget(this, screen, m_ptDragGrab);
    // The stickers first (the lit one repainted when it changes), then the outline.
    if (m_pManager->IsShowDockingContextStickers()) m_pManager->ShowStickers(&drop);
    m_pManager->GetDragFrame()->ShowAt(m_pManager->GetSite(), drop.rcOutline);
    return;
  }
  if (m_bSizingAlong) {
    const BOOL vertical = m_direction == xtpPaneDockLeft || m_direction == xtpPaneDockRight;
    const int min = kCaptionHeight + kSplitter + 8;
    int delta = (vertical ? screen.y : screen.x) - m_nSizeFrom;
    delta = std::clamp(delta, min - m_nAlongStart, m_nAlongNext - min);
    if (m_nAlongStart + delta < min || m_nAlongNext - delta < min) return;  // too short to share
    m_nShare = m_nAlongStart + delta;
    if (m_pAlongNext) m_pAlongNext->m_nShare = m_nAlongNext - delta;
    m_pManager->RecalcFrameLayout();
    return;
  }
  if (!m_bSizing) return;
  int now = (m_direction == xtpPaneDockLeft || m_direction == xtpPaneDockRight) ? screen.x : screen.y;
  int delta = now - m_nSizeFrom;
  if (m_direction == xtpPaneDockRight || m_direction == xtpPaneDockBottom) delta = -delta;
  int size = std::max(kCaptionHeight + kSplitter + 8, m_nSizeStart + delta);
  if (size == m_nDockSize) return;
  // Every container of the band takes the size.
  for (CXTPDockingPaneTabbedContainer* c : m_pManager->m_containers)
    if (!c->m_bFloating && !c->m_bHidden && c->m_direction == m_direction && c->m_nBand == m_nBand) c->m_nDockSize = size;
  m_pManager->RecalcFrameLayout();
}

void CXTPDockingPaneTabbedContainer::OnLButtonUp(UINT, CPoint point) {
  UINT clicked = 0;
  if (m_press.Release(this, GetCaptionButtonRect(m_press.nID), point, &clicked)) {
    if (clicked) m_pManager->PostCaptionButtonClick(this, clicked);
    return;
  }
  if (m_bDragPending) {
    const BOOL dragged = m_bDragging;
    CXTPDockingPane* only = m_pDragPane;
    m_bDragPending = m_bDragging = FALSE;
    m_pDragPane = nullptr;
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    m_pManager->GetDragFrame()->HideFrame();
    m_pManager->ShowStickers(nullptr);
    if (!dragged) return;
    CPoint screen = point;
    ClientToScreen(&screen);
    // The drop may empty this container and delete it: it happens after this message.
    m_pManager->PostDrop(this, only, m_pManager->GetDockingContext()->FindDockingTarget(this, screen, m_ptDragGrab));
    return;
  }
  if (!m_bSizing && !m_bSizingAlong) return;
  m_bSizing = m_bSizingAlong = FALSE;
  m_pAlongNext = nullptr;
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
}

void CXTPDockingPaneTabbedContainer::OnCaptureChanged(CWnd*) {
  if (::GetCapture() == m_hWnd) return;
  // Capture taken away: a drag ends with nothing moved.
  if (m_bDragPending) {
    m_pManager->GetDragFrame()->HideFrame();
    m_pManager->ShowStickers(nullptr);
  }
  m_bDragPending = m_bDragging = FALSE;
  m_pDragPane = nullptr;
  m_bSizing = m_bSizingAlong = FALSE;
  m_pAlongNext = nullptr;
  m_press.Cancel(this);
}

void CXTPDockingPaneTabbedContainer::OnRButtonDown(UINT, CPoint point) {
  // Alone in a floating frame its caption is the frame's.
  if (!m_pMiniWnd || !m_pMiniWnd->GetSafeHwnd() || !m_pMiniWnd->GetCaptionRect().IsRectEmpty() || !GetCaptionRect().PtInRect(point)) return;
  ClientToScreen(&point);
  m_pMiniWnd->SendMessage(WM_NCRBUTTONDOWN, HTCAPTION, MAKELPARAM(point.x, point.y));
}

void CXTPDockingPaneTabbedContainer::OnLButtonDblClk(UINT, CPoint point) {
  if (!GetCaptionRect().PtInRect(point) || !m_pSelected) return;
  for (const CXTPDockingPaneCaptionButton& b : GetCaptionButtons())
    if (b.rc.PtInRect(point)) return;
  m_pManager->ToggleDocking(m_pSelected);
}

BOOL CXTPDockingPaneTabbedContainer::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
  CPoint pt;
  ::GetCursorPos(&pt);
  ScreenToClient(&pt);
  if (nHitTest == HTCLIENT && (m_bSizingAlong || GetSplitterAlongRect().PtInRect(pt))) {
    BOOL ns = m_direction == xtpPaneDockLeft || m_direction == xtpPaneDockRight;
    ::SetCursor(::LoadCursor(nullptr, ns ? IDC_SIZENS : IDC_SIZEWE));
    return TRUE;
  }
  if (nHitTest == HTCLIENT && (m_bSizing || GetSplitterRect().PtInRect(pt))) {
    BOOL we = m_direction == xtpPaneDockLeft || m_direction == xtpPaneDockRight;
    ::SetCursor(::LoadCursor(nullptr, we ? IDC_SIZEWE : IDC_SIZENS));
    return TRUE;
  }
  return CWnd::OnSetCursor(pWnd, nHitTest, message);
}

// The panes' windows talk to the frame, as they would if they were its children.
BOOL CXTPDockingPaneTabbedContainer::OnCommand(WPARAM wParam, LPARAM lParam) {
  CWnd* site = m_pManager->GetSite();
  if (site && site->GetSafeHwnd()) return ::SendMessage(site->GetSafeHwnd(), WM_COMMAND, wParam, lParam) == 0 || TRUE;
  return CWnd::OnCommand(wParam, lParam);
}

BOOL CXTPDockingPaneTabbedContainer::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  CWnd* site = m_pManager->GetSite();
  if (site && site->GetSafeHwnd()) {
    *pResult = ::SendMessage(site->GetSafeHwnd(), WM_NOTIFY, wParam, lParam);
    return TRUE;
  }
  return CWnd::OnNotify(wParam, lParam, pResult);
}

// ---- The manager --------------------------------------------------------------------------------------------

CXTPDockingPaneManager::CXTPDockingPaneManager() = default;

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
  if (GetSafeHwnd()) RecalcFrameLayout();
}

BOOL CXTPDockingPaneManager::InstallDockingPanes(CWnd* pSite, BOOL bClipChildren) {
  if (!pSite || !pSite->GetSafeHwnd() || GetSafeHwnd()) return FALSE;
  m_pSite = pSite;
  LPCTSTR cls = AfxRegisterWndClass(0);
  if (!CreateEx(0, cls, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), pSite, 0xE8F0)) return FALSE;  // a control bar's id: it takes its room in the layout
  m_autoHidePanels.assign(4, nullptr);
  // The site's own painting stays off the panes.
  if (bClipChildren) pSite->ModifyStyle(0, WS_CLIPCHILDREN);
  return TRUE;
}

CCmdTarget* CXTPDockingPaneManager::OnCreatePane(int, CXTPDockingPaneLayout*) { return nullptr; }

CXTPDockingPaneTabbedContainer* CXTPDockingPaneManager::MakeContainer(CXTPDockingPaneLayout* pLayout) {
  auto* c = dynamic_cast<CXTPDockingPaneTabbedContainer*>(OnCreatePane(xtpPaneTypeTabbedContainer, pLayout));
  return c ? c : new CXTPDockingPaneTabbedContainer(this);
}

CXTPDockingPaneTabbedContainer* CXTPDockingPaneManager::NewContainer(CXTPDockingPaneLayout* pLayout) {
  CXTPDockingPaneTabbedContainer* c = MakeContainer(pLayout);
  m_containers.push_back(c);
  return c;
}

CXTPDockingPaneMiniWnd* CXTPDockingPaneManager::NewMiniWnd(const CRect& rc, CXTPDockingPaneLayout* pLayout) {
  auto* mini = dynamic_cast<CXTPDockingPaneMiniWnd*>(OnCreatePane(xtpPaneTypeMiniWnd, pLayout));
  if (!mini) mini = new CXTPDockingPaneMiniWnd(this);
  if (!mini->Make(rc)) {
    delete mini;
    return nullptr;
  }
  return mini;
}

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
  Drop(pPane->m_pContainer, pPane, drop);
  NotifyAction(xtpPaneActionDocked, pPane, direction);
}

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
  auto at = m_containers.end();
  if (pNeighbour && pNeighbour->m_pContainer) {
    at = std::find(m_containers.begin(), m_containers.end(), pNeighbour->m_pContainer);
    if (at != m_containers.end()) ++at;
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

CXTPDockingPane* CXTPDockingPaneManager::GetClientPane() {
  if (!m_pClientPane) m_pClientPane = new CXTPDockingPane(this, 0, "");
  return m_pClientPane;
}

CXTPDockingPane* CXTPDockingPaneManager::FindPane(int nID) const {
  for (CXTPDockingPane* p : m_panes)
    if (p->GetID() == nID) return p;
  return nullptr;
}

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
  if (c && std::find(m_containers.begin(), m_containers.end(), c) != m_containers.end()) UpdateContainerWindow(c);
  RecalcFrameLayout();
}

void CXTPDockingPaneManager::EnsurePaneWindow(CXTPDockingPane* pPane) {
  if (pPane && !pPane->GetChild() && !pPane->IsClosed()) NotifyOwner(XTP_DPN_SHOWWINDOW, reinterpret_cast<LPARAM>(pPane));
}

void CXTPDockingPaneManager::UpdateContainerWindow(CXTPDockingPaneTabbedContainer* c) {
  if (!m_pSite || !m_pSite->GetSafeHwnd()) return;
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
    mini->ShowWindow(mini->GetVisibleContainerCount() > 0 ? SW_SHOWNA : SW_HIDE);
  } else {
    RemoveFromFrame(c);
    if (!c->GetSafeHwnd())
      c->CreateEx(0, cls, "", WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, CRect(0, 0, 1, 1), m_pSite, 0);
    else if (c->GetParent() != m_pSite) c->SetParent(m_pSite);
    c->ShowWindow(shown ? SW_SHOWNA : SW_HIDE);
    if (c->m_bSlidOut) c->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  c->Layout();
  c->Invalidate(FALSE);
}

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

void CXTPDockingPaneManager::DockAtSide(CXTPDockingPane* pPane, XTPDockingPaneDirection direction) {
  CXTPDockingPaneTabbedContainer* c = pPane->m_pContainer;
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
  if (pPane->IsFloating()) DockPane(pPane, pPane->m_pContainer->m_direction);
  else FloatPane(pPane, CRect());
}

void CXTPDockingPaneManager::HidePane(CXTPDockingPane* pPane) {
  if (!pPane || !pPane->m_pContainer || pPane->IsFloating()) return;
  CXTPDockingPaneTabbedContainer* c = pPane->m_pContainer;
  c->m_bHidden = !c->m_bHidden;
  c->m_bSlidOut = FALSE;
  UpdateContainerWindow(c);
  RecalcFrameLayout();
}

void CXTPDockingPaneManager::SlideOut(CXTPDockingPane* pPane, BOOL bShow) {
  if (!pPane || !pPane->IsHidden()) return;
  CXTPDockingPaneTabbedContainer* c = pPane->m_pContainer;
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
  const BOOL activated = c->m_pSelected != pPane, expanded = c->m_bHidden && !c->m_bSlidOut;
  c->m_pSelected = pPane;
  if (c->m_bHidden) c->m_bSlidOut = TRUE;
  UpdateContainerWindow(c);
  RecalcFrameLayout();
  if (pPane->GetChild() && pPane->GetChild()->GetSafeHwnd()) pPane->GetChild()->SetFocus();
  if (activated) NotifyAction(xtpPaneActionActivated, pPane);
  if (expanded) NotifyAction(xtpPaneActionExpanded, pPane);
}

void CXTPDockingPaneManager::ClosePane(int nID) { ClosePane(FindPane(nID)); }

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
  NotifyOwner(XTP_DPN_ACTION, reinterpret_cast<LPARAM>(&record));
  return record.bCancel;
}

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
  std::vector<int> sides;
  for (CXTPDockingPaneTabbedContainer* c : m_containers)
    if (docked(c) && std::find(sides.begin(), sides.end(), c->m_direction) == sides.end()) sides.push_back(c->m_direction);
  for (int d : sides) {
    std::map<int, std::vector<CXTPDockingPaneTabbedContainer*>> bands;
    for (CXTPDockingPaneTabbedContainer* c : m_containers)
      if (docked(c) && c->m_direction == d) bands[c->m_nBand].push_back(c);
    const BOOL vertical = d == xtpPaneDockLeft || d == xtpPaneDockRight;
    for (auto& [bandNo, band] : bands) {
      int size = 0, shares = 0;
      for (CXTPDockingPaneTabbedContainer* c : band) {
        size = std::max(size, c->GetLimitedDockSize());
        shares += std::max(1, c->m_nShare);
      }
      CRect a(lp->rect);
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
      const int small = others > 0 ? std::min(CXTPDockingPaneTabbedContainer::kCaptionHeight, length / (others + 1)) : 0;
      int done = 0, at = 0;
      for (size_t i = 0; i < band.size(); ++i) {
        CXTPDockingPaneTabbedContainer* c = band[i];
        int from = 0, to = 0;
        if (maximized) {
          from = at;
          at += c->m_bMaximized ? length - others * small : small;
          to = at;
        } else {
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

// ---- Layouts ------------------------------------------------------------------------------------------------

namespace {

using FrameNode = CXTPDockingPaneLayout::FrameNode;
using MiniNode = CXTPDockingPaneMiniWnd::Node;

FrameNode SaveNode(const MiniNode& n, const std::vector<CXTPDockingPaneTabbedContainer*>& containers) {
  FrameNode f;
  f.nShare = n.nShare;
  f.bHoriz = n.bHoriz;
  if (n.pContainer) {
    f.nContainer = static_cast<int>(std::find(containers.begin(), containers.end(), n.pContainer) - containers.begin());
    f.bHoriz = FALSE;
  }
  for (const MiniNode& c : n.children) f.children.push_back(SaveNode(c, containers));
  return f;
}

// The parts whose containers were made; a row or column left with one part becomes it.
BOOL RestoreNode(const FrameNode& f, const std::vector<CXTPDockingPaneTabbedContainer*>& made, MiniNode* out) {
  out->nShare = std::max(1, f.nShare);
  if (f.nContainer >= 0) {
    if (f.nContainer >= static_cast<int>(made.size()) || !made[static_cast<size_t>(f.nContainer)]) return FALSE;
    out->pContainer = made[static_cast<size_t>(f.nContainer)];
    return TRUE;
  }
  out->bHoriz = f.bHoriz;
  for (const FrameNode& c : f.children) {
    MiniNode child;
    if (RestoreNode(c, made, &child)) out->children.push_back(std::move(child));
  }
  if (out->children.empty()) return FALSE;
  if (out->children.size() == 1) {
    const int share = out->nShare;
    MiniNode only = std::move(out->children.front());
    *out = std::move(only);
    out->nShare = share;
  }
  return TRUE;
}

void WriteNode(std::ostream& o, const FrameNode& f) {
  if (f.nContainer >= 0) {
    o << " c " << f.nContainer << ' ' << f.nShare;
    return;
  }
  o << " s " << f.bHoriz << ' ' << f.nShare << ' ' << f.children.size();
  for (const FrameNode& c : f.children) WriteNode(o, c);
}

// A part as written; FALSE for anything else (a container out of range or used twice, a row or
// column of fewer than two parts, nesting beyond reason).
BOOL ReadNode(std::istream& in, int depth, std::vector<bool>& used, FrameNode* f) {
  std::string kind;
  if (depth > 32 || !(in >> kind)) return FALSE;
  if (kind == "c") {
    if (!(in >> f->nContainer >> f->nShare) || f->nContainer < 0 || f->nContainer >= static_cast<int>(used.size()) ||
        used[static_cast<size_t>(f->nContainer)] || f->nShare < 1)
      return FALSE;
    used[static_cast<size_t>(f->nContainer)] = true;
    return TRUE;
  }
  int horiz = 0, count = 0;
  if (kind != "s" || !(in >> horiz >> f->nShare >> count) || f->nShare < 1 || count < 2 || count > static_cast<int>(used.size()))
    return FALSE;
  f->bHoriz = horiz != 0;
  for (int i = 0; i < count; ++i) {
    FrameNode child;
    if (!ReadNode(in, depth + 1, used, &child)) return FALSE;
    f->children.push_back(std::move(child));
  }
  return TRUE;
}

void ContainersOf(const FrameNode& f, std::vector<int>* out) {
  if (f.nContainer >= 0) out->push_back(f.nContainer);
  for (const FrameNode& c : f.children) ContainersOf(c, out);
}

}  // namespace

void CXTPDockingPaneManager::GetLayout(CXTPDockingPaneLayout* pLayout) const {
  if (!pLayout) return;
  pLayout->m_panes.clear();
  pLayout->m_containers.clear();
  pLayout->m_frames.clear();
  std::vector<CXTPDockingPaneMiniWnd*> frames;
  for (CXTPDockingPaneTabbedContainer* c : m_containers)
    if (c->m_bFloating && c->m_pMiniWnd && c->m_pMiniWnd->GetContainerCount() > 1 &&
        std::find(frames.begin(), frames.end(), c->m_pMiniWnd) == frames.end())
      frames.push_back(c->m_pMiniWnd);
  for (CXTPDockingPaneMiniWnd* f : frames) {
    CXTPDockingPaneLayout::FrameState fs;
    if (f->GetSafeHwnd()) f->GetWindowRect(&fs.rc);
    fs.root = SaveNode(f->GetRoot(), m_containers);
    pLayout->m_frames.push_back(fs);
  }
  for (size_t i = 0; i < m_containers.size(); ++i) {
    CXTPDockingPaneTabbedContainer* c = m_containers[i];
    CXTPDockingPaneLayout::ContainerState cs;
    cs.nDirection = c->m_direction;
    cs.bFloating = c->m_bFloating;
    cs.bHidden = c->m_bHidden;
    cs.nDockSize = c->m_nDockSize;
    cs.rcFloat = c->m_rcFloat;
    cs.nBand = c->m_nBand;
    cs.nShare = c->m_nShare;
    if (c->m_bFloating) cs.rcFloat = FloatRectOf(c);
    pLayout->m_containers.push_back(cs);
    for (CXTPDockingPane* p : c->m_panes) {
      CXTPDockingPaneLayout::PaneState ps;
      ps.nID = p->GetID();
      ps.strTitle = p->GetTitle();
      ps.nContainer = static_cast<int>(i);
      ps.bClosed = p->IsClosed();
      ps.bSelected = c->m_pSelected == p;
      pLayout->m_panes.push_back(ps);
    }
  }
}

void CXTPDockingPaneManager::SetLayout(const CXTPDockingPaneLayout* pLayout) {
  if (!pLayout || !pLayout->IsValid()) return;
  std::vector<CXTPDockingPaneTabbedContainer*> made(pLayout->m_containers.size(), nullptr);
  std::vector<CXTPDockingPaneTabbedContainer*> touched;
  for (const auto& ps : pLayout->m_panes) {
    CXTPDockingPane* pane = FindPane(ps.nID);
    if (!pane || ps.nContainer < 0 || ps.nContainer >= static_cast<int>(made.size())) continue;
    CXTPDockingPaneTabbedContainer*& c = made[static_cast<size_t>(ps.nContainer)];
    if (!c) {
      c = NewContainer(const_cast<CXTPDockingPaneLayout*>(pLayout));
      const auto& cs = pLayout->m_containers[static_cast<size_t>(ps.nContainer)];
      c->m_direction = static_cast<XTPDockingPaneDirection>(std::clamp(cs.nDirection, 0, 3));
      c->m_bFloating = cs.bFloating;
      c->m_bHidden = cs.bHidden && !cs.bFloating;
      c->m_nDockSize = std::max(20, cs.nDockSize);
      c->m_rcFloat = cs.rcFloat;
      c->m_nBand = std::max(0, cs.nBand);
      c->m_nShare = std::max(1, cs.nShare);
    }
    RemoveFromContainer(pane);
    c->m_panes.push_back(pane);
    pane->m_pContainer = c;
    pane->m_bClosed = ps.bClosed;
    if (ps.bSelected && !ps.bClosed) c->m_pSelected = pane;
  }
  DropEmptyContainers();
  // Frames of several containers are made anew with their parts.
  for (const auto& fs : pLayout->m_frames) {
    MiniNode root;
    if (!RestoreNode(fs.root, made, &root)) continue;
    CXTPDockingPaneMiniWnd* mini = NewMiniWnd(fs.rc, const_cast<CXTPDockingPaneLayout*>(pLayout));
    if (!mini) continue;
    mini->m_root = std::move(root);
    for (CXTPDockingPaneTabbedContainer* c : mini->GetContainers()) {
      c->m_bFloating = TRUE;
      c->m_bHidden = FALSE;
      c->m_pMiniWnd = mini;
    }
  }
  // The saved containers go first, in their saved order.
  std::vector<CXTPDockingPaneTabbedContainer*> order;
  for (auto* c : made)
    if (c && std::find(m_containers.begin(), m_containers.end(), c) != m_containers.end()) order.push_back(c);
  for (auto* c : m_containers)
    if (std::find(order.begin(), order.end(), c) == order.end()) order.push_back(c);
  m_containers = order;
  NormaliseBands();
  for (auto* c : m_containers) UpdateContainerWindow(c);
  RecalcFrameLayout();
}

CString CXTPDockingPaneLayout::ToText() const {
  std::ostringstream o;
  o << "XTPDockingPaneLayout 1\n";
  for (const auto& c : m_containers)
    o << "C " << c.nDirection << ' ' << c.bFloating << ' ' << c.bHidden << ' ' << c.nDockSize << ' ' << c.rcFloat.left << ' '
      << c.rcFloat.top << ' ' << c.rcFloat.right << ' ' << c.rcFloat.bottom << ' ' << c.nBand << ' ' << c.nShare << '\n';
  for (const auto& p : m_panes)
    o << "P " << p.nID << ' ' << p.nContainer << ' ' << p.bClosed << ' ' << p.bSelected << ' ' << static_cast<LPCTSTR>(p.strTitle) << '\n';
  for (const auto& f : m_frames) {
    o << "F " << f.rc.left << ' ' << f.rc.top << ' ' << f.rc.right << ' ' << f.rc.bottom;
    WriteNode(o, f.root);
    o << '\n';
  }
  return CString(o.str().c_str());
}

BOOL CXTPDockingPaneLayout::FromText(const CString& text) {
  std::istringstream in(static_cast<LPCTSTR>(text));
  std::string line;
  if (!std::getline(in, line) || line != "XTPDockingPaneLayout 1") return FALSE;
  std::vector<ContainerState> containers;
  std::vector<PaneState> panes;
  std::vector<FrameState> frames;
  std::vector<bool> framed;  // containers already in a frame
  while (std::getline(in, line)) {
    std::istringstream l(line);
    char kind = 0;
    l >> kind;
    if (kind == 'C') {
      ContainerState c;
      int f = 0, h = 0;
      LONG a, b, r, d;
      if (!(l >> c.nDirection >> f >> h >> c.nDockSize >> a >> b >> r >> d)) return FALSE;
      c.bFloating = f;
      c.bHidden = h;
      c.rcFloat = CRect(a, b, r, d);
      // Layouts written before containers had bands end here: one band, equal shares.
      int band = 0, share = 100;
      if (l >> band) {
        if (!(l >> share) || band < 0 || share < 1) return FALSE;
        c.nBand = band;
        c.nShare = share;
      }
      containers.push_back(c);
    } else if (kind == 'P') {
      PaneState p;
      int closed = 0, sel = 0;
      if (!(l >> p.nID >> p.nContainer >> closed >> sel)) return FALSE;
      std::string title;
      std::getline(l, title);
      if (!title.empty() && title[0] == ' ') title.erase(0, 1);
      p.strTitle = title.c_str();
      p.bClosed = closed;
      p.bSelected = sel;
      if (p.nContainer < 0 || p.nContainer >= static_cast<int>(containers.size())) return FALSE;
      panes.push_back(p);
    } else if (kind == 'F') {
      // A frame of several floating containers, after every container line.
      FrameState f;
      LONG a, b, r, d;
      if (!(l >> a >> b >> r >> d)) return FALSE;
      f.rc = CRect(a, b, r, d);
      framed.resize(containers.size(), false);
      if (!ReadNode(l, 0, framed, &f.root) || f.root.nContainer >= 0) return FALSE;
      std::string rest;
      if (l >> rest) return FALSE;
      std::vector<int> inside;
      ContainersOf(f.root, &inside);
      for (int i : inside)
        if (!containers[static_cast<size_t>(i)].bFloating) return FALSE;
      frames.push_back(f);
    } else if (!line.empty()) {
      return FALSE;
    }
  }
  m_frames = frames;
  m_containers = containers;
  m_panes = panes;
  return TRUE;
}

void CXTPDockingPaneLayout::Save(LPCTSTR lpszSection) const {
  if (CWinApp* app = AfxGetApp()) app->WriteProfileString(lpszSection, "Layout", ToText());
}

BOOL CXTPDockingPaneLayout::Load(LPCTSTR lpszSection) {
  CWinApp* app = AfxGetApp();
  if (!app) return FALSE;
  CString text = app->GetProfileString(lpszSection, "Layout", "");
  return !text.IsEmpty() && FromText(text);
}

// ---- Bands and dragging ---------------------------------------------------------------------------------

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

// ---- Stickers ---------------------------------------------------------------------------------------------

namespace {

const int kSticker = 28, kStickerGap = 2;
const int kCross = 3 * kSticker + 2 * kStickerGap;
const XTPDockingPaneStickerType kAllStickers[] = {xtpPaneStickerLeft, xtpPaneStickerRight, xtpPaneStickerTop, xtpPaneStickerBottom,
                                                  xtpPaneStickerCenter};

// A sticker's cell in its window: alone it fills the window, in the cross it takes its place
// around the centre.
CRect StickerCell(XTPDockingPaneStickerType sticker, BOOL bCross) {
  if (!bCross) return CRect(0, 0, kSticker, kSticker);
  const int step = kSticker + kStickerGap;
  CPoint at;
  switch (sticker) {
    case xtpPaneStickerLeft: at = CPoint(0, step); break;
    case xtpPaneStickerRight: at = CPoint(2 * step, step); break;
    case xtpPaneStickerTop: at = CPoint(step, 0); break;
    case xtpPaneStickerBottom: at = CPoint(step, 2 * step); break;
    default: at = CPoint(step, step); break;
  }
  return CRect(at, CSize(kSticker, kSticker));
}

int StickerIndex(XTPDockingPaneStickerType sticker) {
  switch (sticker) {
    case xtpPaneStickerLeft: return 0;
    case xtpPaneStickerRight: return 1;
    case xtpPaneStickerTop: return 2;
    case xtpPaneStickerBottom: return 3;
    default: return -1;
  }
}

}  // namespace

XTPDockingPaneStickerType XTPStickerOfDirection(XTPDockingPaneDirection direction) {
  switch (direction) {
    case xtpPaneDockLeft: return xtpPaneStickerLeft;
    case xtpPaneDockRight: return xtpPaneStickerRight;
    case xtpPaneDockTop: return xtpPaneStickerTop;
    default: return xtpPaneStickerBottom;
  }
}

BOOL XTPDirectionOfSticker(XTPDockingPaneStickerType sticker, XTPDockingPaneDirection* pDirection) {
  const int i = StickerIndex(sticker);
  if (i < 0) return FALSE;
  if (pDirection) *pDirection = static_cast<XTPDockingPaneDirection>(i);
  return TRUE;
}

// The window of one frame sticker or of the cross over a container: a tool window above
// everything that the mouse passes through.
class CXTPDockingPaneStickerWnd : public CWnd {
 public:
  explicit CXTPDockingPaneStickerWnd(BOOL bCross) : m_bCross(bCross) {}
  ~CXTPDockingPaneStickerWnd() override {
    if (GetSafeHwnd()) DestroyWindow();
  }
  // Shows the stickers of the mask at the screen point (its top-left corner); a changed lit
  // sticker or set repaints.
  void ShowAt(CWnd* pOwner, CPoint pt, DWORD nStickers, XTPDockingPaneStickerType lit) {
    const CSize size = m_bCross ? CSize(kCross, kCross) : CSize(kSticker, kSticker);
    if (!GetSafeHwnd()) {
      LPCTSTR cls = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW));
      if (!CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_TRANSPARENT, cls, "", WS_POPUP, CRect(pt, size), pOwner, 0)) return;
    }
    const BOOL changed = nStickers != m_nStickers || lit != m_lit;
    m_nStickers = nStickers;
    m_lit = lit;
    SetWindowPos(&CWnd::wndTopMost, pt.x, pt.y, size.cx, size.cy, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    if (changed) Invalidate(FALSE);
  }
  void HideStickers() {
    m_nStickers = 0;
    m_lit = xtpPaneStickerNone;
    if (GetSafeHwnd()) ShowWindow(SW_HIDE);
  }

 protected:
  afx_msg void OnPaint() {
    CPaintDC dc(this);
    Draw(&dc);
  }
  afx_msg LRESULT OnPrintClientMsg(WPARAM wParam, LPARAM) {
    if (CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(wParam))) Draw(dc);
    return 0;
  }
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg LRESULT OnNcHitTest(CPoint) { return HTTRANSPARENT; }
  void PostNcDestroy() override {}
  DECLARE_MESSAGE_MAP()

  void Draw(CDC* pDC) {
    CRect rc;
    GetClientRect(&rc);
    CXTPPaintManager* pm = CXTPPaintManager::XTPPaintManager();
    const COLORREF frame = RGB(0x6F, 0x83, 0xA6), arrow = RGB(0x3A, 0x6E, 0xA5);
    if (m_bCross) {
      // The cross's ground joins its cells, so it reads as one guide.
      pDC->FillSolidRect(rc, pm->m_clrBarFace);
      const int step = kSticker + kStickerGap;
      pDC->FillSolidRect(step - kStickerGap, 0, kSticker + 2 * kStickerGap, kCross, RGB(0xE4, 0xE9, 0xF1));
      pDC->FillSolidRect(0, step - kStickerGap, kCross, kSticker + 2 * kStickerGap, RGB(0xE4, 0xE9, 0xF1));
    }
    for (XTPDockingPaneStickerType s : kAllStickers) {
      if (!(m_nStickers & s)) continue;
      CRect cell = StickerCell(s, m_bCross);
      const BOOL lit = s == m_lit;
      pDC->FillSolidRect(cell, lit ? pm->m_clrHighlight : RGB(0xFA, 0xFB, 0xFD));
      pDC->Draw3dRect(cell, lit ? pm->m_clrHighlightBorder : frame, lit ? pm->m_clrHighlightBorder : frame);
      const CPoint c = cell.CenterPoint();
      CBrush brush(arrow);
      CPen pen(PS_SOLID, 1, arrow);
      CBrush* oldBrush = pDC->SelectObject(&brush);
      CPen* oldPen = pDC->SelectObject(&pen);
      if (s == xtpPaneStickerCenter) {
        // A window with a tab: the panes join as tabs.
        pDC->FillSolidRect(c.x - 8, c.y - 7, 16, 14, arrow);
        pDC->FillSolidRect(c.x - 7, c.y - 4, 14, 7, RGB(0xFF, 0xFF, 0xFF));
        pDC->FillSolidRect(c.x - 8, c.y + 7, 7, 3, arrow);
      } else {
        // A window edge with an arrow pointing to it.
        POINT tri[3];
        switch (s) {
          case xtpPaneStickerLeft:
            pDC->FillSolidRect(cell.left + 4, cell.top + 5, 3, kSticker - 10, arrow);
            tri[0] = {c.x - 5, c.y}; tri[1] = {c.x + 3, c.y - 7}; tri[2] = {c.x + 3, c.y + 7};
            break;
          case xtpPaneStickerRight:
            pDC->FillSolidRect(cell.right - 7, cell.top + 5, 3, kSticker - 10, arrow);
            tri[0] = {c.x + 4, c.y}; tri[1] = {c.x - 4, c.y - 7}; tri[2] = {c.x - 4, c.y + 7};
            break;
          case xtpPaneStickerTop:
            pDC->FillSolidRect(cell.left + 5, cell.top + 4, kSticker - 10, 3, arrow);
            tri[0] = {c.x, c.y - 5}; tri[1] = {c.x - 7, c.y + 3}; tri[2] = {c.x + 7, c.y + 3};
            break;
          default:
            pDC->FillSolidRect(cell.left + 5, cell.bottom - 7, kSticker - 10, 3, arrow);
            tri[0] = {c.x, c.y + 4}; tri[1] = {c.x - 7, c.y - 4}; tri[2] = {c.x + 7, c.y - 4};
            break;
        }
        pDC->Polygon(tri, 3);
      }
      pDC->SelectObject(oldPen);
      pDC->SelectObject(oldBrush);
    }
  }

  BOOL m_bCross;
  DWORD m_nStickers = 0;
  XTPDockingPaneStickerType m_lit = xtpPaneStickerNone;
};

BEGIN_MESSAGE_MAP(CXTPDockingPaneStickerWnd, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_NCHITTEST()
  ON_MESSAGE(WM_PRINTCLIENT, OnPrintClientMsg)
END_MESSAGE_MAP()

CRect CXTPDockingPaneManager::HalfOf(const CRect& rc, XTPDockingPaneDirection side) {
  CRect o = rc;
  switch (side) {
    case xtpPaneDockLeft: o.right = o.left + rc.Width() / 2; break;
    case xtpPaneDockRight: o.left = o.right - rc.Width() / 2; break;
    case xtpPaneDockTop: o.bottom = o.top + rc.Height() / 2; break;
    default: o.top = o.bottom - rc.Height() / 2; break;
  }
  return o;
}

CRect CXTPDockingPaneManager::SideOutline(XTPDockingPaneDirection side) const {
  const int thick = 100;
  CRect o = DockingArea();
  switch (side) {
    case xtpPaneDockLeft: o.right = o.left + thick; break;
    case xtpPaneDockRight: o.left = o.right - thick; break;
    case xtpPaneDockTop: o.bottom = o.top + thick; break;
    default: o.top = o.bottom - thick; break;
  }
  return o;
}

CRect CXTPDockingPaneManager::GetStickerRect(XTPDockingPaneStickerType sticker, CXTPDockingPaneTabbedContainer* pTarget) const {
  if (pTarget) {
    if (!pTarget->GetSafeHwnd()) return CRect();
    CRect rc;
    pTarget->GetWindowRect(&rc);
    const CPoint c = rc.CenterPoint();
    CRect cell = StickerCell(sticker, TRUE);
    cell.OffsetRect(c.x - kCross / 2, c.y - kCross / 2);
    return cell;
  }
  if (StickerIndex(sticker) < 0) return CRect();
  const CRect a = DockingArea();
  if (a.IsRectEmpty()) return CRect();
  const int margin = 8;
  const CPoint mid(a.CenterPoint().x - kSticker / 2, a.CenterPoint().y - kSticker / 2);
  switch (sticker) {
    case xtpPaneStickerLeft: return CRect(CPoint(a.left + margin, mid.y), CSize(kSticker, kSticker));
    case xtpPaneStickerRight: return CRect(CPoint(a.right - margin - kSticker, mid.y), CSize(kSticker, kSticker));
    case xtpPaneStickerTop: return CRect(CPoint(mid.x, a.top + margin), CSize(kSticker, kSticker));
    default: return CRect(CPoint(mid.x, a.bottom - margin - kSticker), CSize(kSticker, kSticker));
  }
}

XTP_DOCKINGPANE_DROP CXTPDockingPaneManager::HitTestStickers(CXTPDockingPaneTabbedContainer* pSource, CPoint pt, CPoint ptGrab) {
  XTP_DOCKINGPANE_DROP drop = FloatDrop(pSource, pt, ptGrab);
  if (!pSource || !m_pSite || !m_pSite->GetSafeHwnd()) return drop;
  CXTPDockingPaneContext* context = GetDockingContext();
  // The container under the cursor shows its cross (the dragged one never does); floating ones
  // lie above the docked.
  std::vector<CXTPDockingPaneTabbedContainer*> order;
  for (CXTPDockingPaneTabbedContainer* c : m_containers)
    if (c->m_bFloating) order.push_back(c);
  for (CXTPDockingPaneTabbedContainer* c : m_containers)
    if (!c->m_bFloating) order.push_back(c);
  for (CXTPDockingPaneTabbedContainer* c : order) {
    if (c == pSource || IsDragged(c) || c->GetVisiblePaneCount() == 0 || (c->m_bHidden && !c->m_bSlidOut) || !c->GetSafeHwnd() ||
        !c->IsWindowVisible())
      continue;
    CRect rc;
    c->GetWindowRect(&rc);
    if (rc.PtInRect(pt)) {
      drop.pStickerTarget = c;
      break;
    }
  }
  // The frame's stickers lie above any cross.
  const DWORD frame = context->GetVisibleStickers(nullptr) & xtpPaneStickerSides;
  for (XTPDockingPaneStickerType s : kAllStickers) {
    if (!(frame & s) || !GetStickerRect(s, nullptr).PtInRect(pt)) continue;
    XTPDockingPaneDirection side = xtpPaneDockLeft;
    XTPDirectionOfSticker(s, &side);
    drop.kind = XTP_DOCKINGPANE_DROP::frameSide;
    drop.direction = side;
    drop.sticker = s;
    drop.bFrameSticker = TRUE;
    drop.rcOutline = SideOutline(side);
    return drop;
  }
  CXTPDockingPaneTabbedContainer* target = drop.pStickerTarget;
  if (!target) return drop;
  const DWORD cross = context->GetVisibleStickers(target);
  for (XTPDockingPaneStickerType s : kAllStickers) {
    if (!(cross & s) || !GetStickerRect(s, target).PtInRect(pt)) continue;
    drop.sticker = s;
    drop.pTarget = target;
    CRect rc;
    target->GetWindowRect(&rc);
    XTPDockingPaneDirection side = xtpPaneDockLeft;
    if (XTPDirectionOfSticker(s, &side)) {
      drop.kind = XTP_DOCKINGPANE_DROP::beside;
      drop.direction = side;
      drop.rcOutline = HalfOf(rc, side);
    } else {
      drop.kind = XTP_DOCKINGPANE_DROP::tab;
      drop.rcOutline = rc;
    }
    return drop;
  }
  return drop;
}

CWnd* CXTPDockingPaneManager::GetStickerWindow(XTPDockingPaneStickerType sticker, BOOL bFrame) const {
  if (!bFrame) return m_pCrossWnd;
  const int i = StickerIndex(sticker);
  return i < 0 ? nullptr : m_stickerWnds[i];
}

void CXTPDockingPaneManager::ShowStickers(const XTP_DOCKINGPANE_DROP* pDrop) {
  if (!pDrop || !m_bStickers) {
    for (CWnd* w : m_stickerWnds)
      if (w) static_cast<CXTPDockingPaneStickerWnd*>(w)->HideStickers();
    if (m_pCrossWnd) static_cast<CXTPDockingPaneStickerWnd*>(m_pCrossWnd)->HideStickers();
    m_nShownFrameStickers = m_nShownCrossStickers = 0;
    m_highlightedSticker = xtpPaneStickerNone;
    return;
  }
  CXTPDockingPaneContext* context = GetDockingContext();
  m_highlightedSticker = pDrop->sticker;
  m_nShownFrameStickers = context->GetVisibleStickers(nullptr) & xtpPaneStickerSides;
  for (XTPDockingPaneStickerType s : kAllStickers) {
    const int i = StickerIndex(s);
    if (i < 0) continue;
    if (!m_stickerWnds[i]) m_stickerWnds[i] = new CXTPDockingPaneStickerWnd(FALSE);
    auto* w = static_cast<CXTPDockingPaneStickerWnd*>(m_stickerWnds[i]);
    if (m_nShownFrameStickers & s)
      w->ShowAt(m_pSite, GetStickerRect(s, nullptr).TopLeft(), s, pDrop->bFrameSticker && pDrop->sticker == s ? s : xtpPaneStickerNone);
    else
      w->HideStickers();
  }
  if (!m_pCrossWnd) m_pCrossWnd = new CXTPDockingPaneStickerWnd(TRUE);
  auto* cross = static_cast<CXTPDockingPaneStickerWnd*>(m_pCrossWnd);
  CXTPDockingPaneTabbedContainer* target = pDrop->pStickerTarget;
  m_nShownCrossStickers = target ? context->GetVisibleStickers(target) & (xtpPaneStickerSides | xtpPaneStickerCenter) : 0;
  if (m_nShownCrossStickers) {
    CRect rc;
    target->GetWindowRect(&rc);
    cross->ShowAt(m_pSite, CPoint(rc.CenterPoint().x - kCross / 2, rc.CenterPoint().y - kCross / 2), m_nShownCrossStickers,
                  pDrop->bFrameSticker ? xtpPaneStickerNone : pDrop->sticker);
  } else {
    cross->HideStickers();
  }
}
