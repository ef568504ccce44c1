// The floating frame: a small frame of its own that holds one or more containers in rows and
// columns, with a caption of its own while it holds several (or, themed, any), moved by its
// caption and split by its splitters.
#include <algorithm>
#include <cstdlib>

#include "platform/xtp/CXTPDockingPaneCaption.h"
#include "platform/xtp/CXTPDockingPaneManager.h"
#include "platform/xtp/CXTPPaintManager.h"
#include "platform/xtp/XTPDragFrame.h"

namespace {

// A leaf shows while its container has a visible pane, a row or column while any part of it shows.
// The empty root, with no container and no children, gives FALSE because any_of over nothing is
// false.
BOOL NodeVisible(const CXTPDockingPaneMiniWnd::Node& n) {
  if (n.pContainer) return n.pContainer->GetVisiblePaneCount() > 0;
  return std::any_of(n.children.begin(), n.children.end(), NodeVisible);
}

// Depth first, in child order. That order decides which container Add treats as the last one and
// which GetCaptionPane and Draw treat as the first.
void CollectContainers(const CXTPDockingPaneMiniWnd::Node& n, std::vector<CXTPDockingPaneTabbedContainer*>* out) {
  if (n.pContainer) out->push_back(n.pContainer);
  for (const auto& c : n.children) CollectContainers(c, out);
}

// A row or column left with one part becomes that part, in its place and with its share.
void Collapse(CXTPDockingPaneMiniWnd::Node& n) {
  // The children go first, so a chain of single parts folds in one pass: a row holding only a
  // column that holds only one container ends as that container.
  for (auto& c : n.children) Collapse(c);
  if (!n.pContainer && n.children.size() == 1) {
    const int share = n.nShare;
    // The child is moved into a local first, because assigning to n replaces the very vector the
    // child lives in.
    CXTPDockingPaneMiniWnd::Node only = std::move(n.children.front());
    n = std::move(only);
    // The child's own share was measured against its former siblings; in n's place it has to be
    // measured against n's siblings, so n's share is kept.
    n.nShare = share;
  }
}

// Searches the tree for target and puts c on the given side of it. Returns FALSE, with the tree
// unchanged, when target is not in it.
BOOL InsertNode(CXTPDockingPaneMiniWnd::Node& n, CXTPDockingPaneTabbedContainer* target, CXTPDockingPaneTabbedContainer* c,
                XTPDockingPaneDirection side) {
  using Node = CXTPDockingPaneMiniWnd::Node;
  const BOOL horiz = side == xtpPaneDockLeft || side == xtpPaneDockRight;
  const BOOL before = side == xtpPaneDockLeft || side == xtpPaneDockTop;
  // Reached for the root, or for a child whose parent runs across the split; a parent running the
  // same way has already handled its child below. Both new nodes keep the default share, so the
  // two divide the place equally, while the new row or column takes over the share the container
  // had.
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
      // A share of 5 gives the new part 2 and leaves the target 3, so the siblings keep their
      // proportions. A share of 1 cannot be halved: both then get 1, as shares are kept at 1 or
      // more.
      b.nShare = std::max(1, child.nShare / 2);
      child.nShare = std::max(1, child.nShare - b.nShare);
      // Inserting may move the vector's elements, so the reference child must not be used after
      // this.
      n.children.insert(n.children.begin() + static_cast<std::ptrdiff_t>(before ? i : i + 1), std::move(b));
      return TRUE;
    }
    if (InsertNode(child, target, c, side)) return TRUE;
  }
  return FALSE;
}

// Looks at children and deeper, not at n's own container, which is why Remove handles a root leaf
// itself. The row or column that lost the part may be left with a single one until Collapse runs.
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
  // Windows sends double-click messages only to classes with CS_DBLCLKS; OnLButtonDblClk depends
  // on it.
  LPCTSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW));
  // For a popup the window passed as parent acts as its owner, so the frame stays above it and is
  // destroyed with it. WS_CLIPCHILDREN keeps Draw's fill of the whole client area off the
  // containers, and WS_THICKFRAME gives the borders whose dragging ends in OnSize.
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

// An empty frame takes the container as its root leaf; otherwise the new container goes under the
// last one in tree order. Only the tree changes here: the windows are placed by RecalcLayout.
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

// Takes the container out of the tree but leaves its window and its m_pMiniWnd alone. With a
// column of A above a row of B and C, removing A leaves the column with one part, so Collapse
// turns the root into the row of B and C.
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

// An empty rectangle stands for "no caption": layout, painting and hit tests all rely on that. It
// depends on the number of visible containers, so showing or hiding panes can add or remove the
// band, and RecalcLayout has to follow.
CRect CXTPDockingPaneMiniWnd::GetCaptionRect() const {
  const int shown = GetVisibleContainerCount();
  if (!GetSafeHwnd() || shown == 0 || (shown < 2 && !m_pManager->IsThemedFloatingFrames())) return CRect();
  CRect rc;
  GetClientRect(&rc);
  return CRect(rc.left, rc.top, rc.right, rc.top + CXTPDockingPaneTabbedContainer::kCaptionHeight);
}

// Worked out afresh on each call from the current caption and m_press, so painting and hit testing
// see the same rectangles and the pressed look follows the mouse without stored state.
std::vector<CXTPDockingPaneCaptionButton> CXTPDockingPaneMiniWnd::GetCaptionButtons() const {
  const CRect cap = GetCaptionRect();
  if (cap.IsRectEmpty()) return {};
  std::vector<UINT> ids = {XTP_IDS_DOCKINGPANE_CLOSE};
  for (UINT id : m_pManager->GetCaptionButtonIds()) ids.push_back(id);
  return LayOutCaptionButtons(cap, ids, [this](const CXTPDockingPaneCaptionButton& b) { return IsCaptionButtonVisible(&b); }, 0,
                              m_press.nID, m_press.bOver);
}

// An id that has no button gives an empty rectangle, which contains no point.
CRect CXTPDockingPaneMiniWnd::GetCaptionButtonRect(UINT nID) const {
  for (const CXTPDockingPaneCaptionButton& b : GetCaptionButtons())
    if (b.nID == nID) return b.rc;
  return CRect();
}

BOOL CXTPDockingPaneMiniWnd::IsCaptionButtonVisible(const CXTPDockingPaneCaptionButton*) const { return TRUE; }

// The selected pane of the first container with something to show, the same container whose title
// Draw puts in the caption; null when nothing shows.
CXTPDockingPane* CXTPDockingPaneMiniWnd::GetCaptionPane() const {
  for (CXTPDockingPaneTabbedContainer* c : GetContainers())
    if (c->GetVisiblePaneCount() > 0) return c->GetSelected();
  return nullptr;
}

void CXTPDockingPaneMiniWnd::OnCaptionButtonClick(CXTPDockingPaneCaptionButton* pButton) {
  if (!pButton) return;
  // Closing is done here and sends no caption button notification; other ids are left to the
  // owner.
  if (pButton->nID == XTP_IDS_DOCKINGPANE_CLOSE) {
    CloseAll();
    return;
  }
  XTP_DOCKINGPANE_CLICK click;
  click.nID = pButton->nID;
  click.pPane = GetCaptionPane();
  click.pContainer = click.pPane ? click.pPane->GetContainer() : nullptr;
  // click lives on the stack, so the pointer is good only until NotifyOwner returns; a receiver
  // that needs the data later has to copy it.
  m_pManager->NotifyOwner(XTP_DPN_CAPTIONBUTTONCLICK, reinterpret_cast<LPARAM>(&click));
}

std::vector<CRect> CXTPDockingPaneMiniWnd::GetSplitterRects() const {
  std::vector<CRect> v;
  for (const Splitter& s : m_splitters) v.push_back(s.rc);
  return v;
}

// Places n in rc and divides a row or column among its visible children by share, adding a
// splitter between neighbours. The rectangle is stored in the node because OnLButtonDown reads the
// lengths back from it.
void CXTPDockingPaneMiniWnd::LayoutNode(Node& n, CRect rc) {
  n.rc = rc;
  if (n.pContainer) {
    // SWP_SHOWWINDOW brings back a container that RecalcLayout hid earlier; SWP_NOACTIVATE keeps a
    // new layout from moving the activation.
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
  // Three visible parts have two gaps between them, and what is left is shared out. The test for
  // an empty list keeps the unsigned size minus one from wrapping, and a frame smaller than its
  // gaps gives 0, not a negative length.
  const int length = std::max(0, (n.bHoriz ? rc.Width() : rc.Height()) - gap * static_cast<int>(shown.size() > 0 ? shown.size() - 1 : 0));
  int done = 0, at = n.bHoriz ? rc.left : rc.top;
  for (size_t k = 0; k < shown.size(); ++k) {
    Node& child = n.children[shown[k]];
    // Both ends are computed from the running total, not from each share alone, so rounding loses
    // no pixel: a length of 100 with shares 1, 1, 1 gives ends 33, 66, 100 and parts of 33, 33,
    // 34. The product is 64 bits wide because shares can themselves be pixel lengths.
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
      // The address points into the tree under m_root, so it holds only while the tree keeps its
      // shape; RecalcLayout drops the whole list and builds it again.
      s.pParent = &n;
      // These index the parent's children, not the visible list, so a hidden part between the two
      // is skipped and keeps its share.
      s.nBefore = shown[k];
      s.nAfter = shown[k + 1];
      m_splitters.push_back(s);
      at += gap;
    }
  }
}

// Has to run after a change to the tree, the shares or what the containers show. It rebuilds the
// splitters, hides empty containers, takes the caption off the top and lays out the rest. Before
// the window exists it does nothing.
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
  // LayoutNode shows a leaf without asking whether it has panes, so a root with nothing visible
  // must not reach it.
  if (NodeVisible(m_root)) LayoutNode(m_root, rc);
  Invalidate(FALSE);
}

void CXTPDockingPaneMiniWnd::Draw(CDC* pDC) {
  CRect rc;
  GetClientRect(&rc);
  CXTPPaintManager* pm = CXTPPaintManager::XTPPaintManager();
  // The fill stays visible between the containers, and that is how the splitters are painted.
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
  // The title starts 5 pixels in and stops at the left edge of the last button in the list. The
  // caption is drawn in the inactive colours whatever the focus.
  theme->DrawCaption(pDC, first, cap, CRect(cap.left + 5, cap.top, buttons.empty() ? cap.right : buttons.back().rc.left, cap.bottom), FALSE);
  for (CXTPDockingPaneCaptionButton& b : buttons) theme->DrawCaptionButton(pDC, &b, theme->GetGlyphColor(FALSE));
}

void CXTPDockingPaneMiniWnd::OnPaint() {
  CPaintDC dc(this);
  Draw(&dc);
}

LRESULT CXTPDockingPaneMiniWnd::OnPrintClientMsg(WPARAM wParam, LPARAM) {
  // WM_PRINTCLIENT carries the device context in wParam.
  if (CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(wParam))) Draw(dc);
  return 0;
}

void CXTPDockingPaneMiniWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  RecalcLayout();
}

// The panes are gathered before the first is closed, since closing may change the containers being
// walked. The second loop uses locals alone, so it still works if the frame goes away with its
// last pane.
void CXTPDockingPaneMiniWnd::CloseAll() {
  std::vector<CXTPDockingPane*> shown;
  for (CXTPDockingPaneTabbedContainer* c : GetContainers())
    for (int i = 0; i < c->GetPaneCount(); ++i)
      if (!c->GetPane(i)->IsClosed()) shown.push_back(c->GetPane(i));
  CXTPDockingPaneManager* manager = m_pManager;
  for (CXTPDockingPane* p : shown) manager->ClosePane(p);
}

// The base handler is not called: it would destroy the window, while here the panes are closed
// through the manager.
void CXTPDockingPaneMiniWnd::OnClose() { CloseAll(); }

// Splitters are tried first, then the caption buttons, then the caption. The buttons lie inside
// the caption, so testing it earlier would turn a button press into a move.
void CXTPDockingPaneMiniWnd::OnLButtonDown(UINT, CPoint point) {
  for (const Splitter& s : m_splitters)
    if (s.rc.PtInRect(point)) {
      // Only the two parts beside the splitter change; the others keep their lengths.
      m_active = s;
      // Shares become the pixel lengths of the last layout, so a mouse distance can be added to
      // them directly: parts shown 120 and 200 wide get shares 120 and 200, whatever ratio they
      // had before.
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
    // The press only arms the move. m_bDragged is set once the mouse has gone far enough, so a
    // plain click on the caption drops nothing.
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
  // A move of up to 3 pixels on both axes still counts as a click; 4 on either one starts the
  // drag. Once started, coming back near the start does not end it.
  if (m_bMoving) {
    // The whole frame is dragged: the outline (and the stickers) show where its containers go.
    if (!m_bDragged && std::abs(screen.x - m_ptFrom.x) < 4 && std::abs(screen.y - m_ptFrom.y) < 4) return;
    // Asked once, as the drag starts; a nonzero answer refuses it. Releasing the capture makes
    // Windows send WM_CAPTURECHANGED, and OnCaptureChanged then clears m_bMoving.
    if (!m_bDragged && m_pManager->NotifyAction(xtpPaneActionDragging, GetCaptionPane())) {
      ReleaseCapture();
      return;
    }
    m_bDragged = TRUE;
    // The last argument is where the frame was grabbed: pressed at (210, 105) with the frame's
    // corner at (200, 100), it is (10, 5). The frame itself stays in place during the drag, so
    // m_rcFrom remains valid.
    XTP_DOCKINGPANE_DROP drop = m_pManager->FindFrameDrop(this, screen, m_ptFrom - m_rcFrom.TopLeft());
    if (m_pManager->IsShowDockingContextStickers()) m_pManager->ShowStickers(&drop);
    m_pManager->GetDragFrame()->ShowAt(m_pManager->GetSite(), drop.rcOutline);
    return;
  }
  if (!m_bSplitting || !m_active.pParent) return;
  const int min = CXTPDockingPaneTabbedContainer::kCaptionHeight + 8;
  int delta = m_active.pParent->bHoriz ? screen.x - m_ptFrom.x : screen.y - m_ptFrom.y;
  // With both parts at least min long, the lower limit below is at most 0 and the upper at least
  // 0, as std::clamp requires. If min were 30, parts of 100 and 60 would allow a delta from -70 to
  // 30.
  if (m_nBeforeFrom < min || m_nAfterFrom < min) return;  // too small to share
  delta = std::clamp(delta, min - m_nBeforeFrom, m_nAfterFrom - min);
  // Reckoned from the lengths at the press, not from the last move, so the sum stays constant and
  // moving the mouse back restores the start.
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
  // Read before the flags are cleared. ReleaseCapture calls OnCaptureChanged at once, which must
  // find the gesture already over; the outline and stickers are then taken down below.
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

// Losing the capture to another window abandons the gesture: a frame drag ends without a drop,
// while a splitter keeps the lengths it has reached.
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
  // The caption is drawn in the client area, so Windows does not know it as one. The press is
  // passed on as a non-client press on a caption, whose point is in screen coordinates.
  SendMessage(WM_NCRBUTTONDOWN, HTCAPTION, MAKELPARAM(point.x, point.y));
}

void CXTPDockingPaneMiniWnd::OnLButtonDblClk(UINT, CPoint point) {
  if (!GetCaptionRect().PtInRect(point)) return;
  // Two quick clicks on a button arrive as a double click and must not dock the frame.
  for (const CXTPDockingPaneCaptionButton& b : GetCaptionButtons())
    if (b.rc.PtInRect(point)) return;
  // Every container goes back to its side, after this message: the last one gone takes the
  // frame with it.
  m_pManager->m_pPendingDockBack = this;
  // The message carries no parameters; the frame to dock is found in m_pPendingDockBack, which is
  // why that is set before posting.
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

// The last call MFC makes for the window. The object deletes itself, so it must come from new and
// nothing may use it afterwards. A container that already belongs to another frame keeps its
// pointer.
void CXTPDockingPaneMiniWnd::PostNcDestroy() {
  // Gone with its owner, or on its own: its containers forget it either way.
  for (CXTPDockingPaneTabbedContainer* c : GetContainers())
    if (c->m_pMiniWnd == this) c->m_pMiniWnd = nullptr;
  delete this;
}
