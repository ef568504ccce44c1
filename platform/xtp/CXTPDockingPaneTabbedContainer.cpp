// A container of panes: its caption and buttons, its tabs, its splitter edges, and the drags
// that move it or one of its panes.
#include <cstdlib>

#include "platform/mfc/CToolTipCtrl.h"
#include "platform/xtp/CXTPDockingPaneCaption.h"
#include "platform/xtp/CXTPDockingPaneManager.h"
#include "platform/xtp/CXTPPaintManager.h"
#include "platform/xtp/XTPDragFrame.h"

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
  return CRect(b.left, b.top, b.right, b.top + GetCaptionHeight());
}

BOOL CXTPDockingPaneTabbedContainer::HasCaption() const {
  if (!IsCaptionShown()) return FALSE;
  return !(m_bFloating && m_pMiniWnd && m_pMiniWnd->GetVisibleContainerCount() == 1 && !m_pMiniWnd->GetCaptionRect().IsRectEmpty());
}

int CXTPDockingPaneTabbedContainer::GetCaptionHeight() const {
  if (!HasCaption()) return 0;
  const CXTPDockingPanePaintManager* theme = m_pManager ? m_pManager->GetPaintManager() : nullptr;
  return theme && theme->m_nCaptionHeight > 0 ? theme->m_nCaptionHeight : kCaptionHeight;
}

std::vector<CXTPDockingPaneCaptionButton> CXTPDockingPaneTabbedContainer::GetCaptionButtons() const {
  if (!HasCaption()) return {};
  std::vector<UINT> ids = {XTP_IDS_DOCKINGPANE_CLOSE, XTP_IDS_DOCKINGPANE_RESTORE, XTP_IDS_DOCKINGPANE_MAXIMIZE,
                           XTP_IDS_DOCKINGPANE_AUTOHIDE, XTP_IDS_DOCKINGPANE_MENU};
  for (UINT id : m_pManager->GetCaptionButtonIds()) ids.push_back(id);
  std::vector<CXTPDockingPaneCaptionButton> v = LayOutCaptionButtons(
      GetCaptionRect(), ids, [this](const CXTPDockingPaneCaptionButton& b) { return IsCaptionButtonVisible(&b); }, m_nHotButton,
      m_press.nID, m_press.bOver, [this](UINT nID) { return GetCaptionButtonState(nID); });
  for (CXTPDockingPaneCaptionButton& b : v) b.bChecked = (b.dwState & xtpPanePinPushed) != 0;
  return v;
}

DWORD CXTPDockingPaneTabbedContainer::GetCaptionButtonState(UINT nID) const {
  if (nID != XTP_IDS_DOCKINGPANE_AUTOHIDE) return 0;
  DWORD state = 0;
  if (!m_bFloating) state |= xtpPanePinVisible;
  if (m_bHidden) state |= xtpPanePinPushed;
  return state;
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
    case XTP_IDS_DOCKINGPANE_AUTOHIDE: return (pButton->dwState & xtpPanePinVisible) && !(options & xtpPaneNoHideable);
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
    const int room = std::max(0, b.Height() - GetCaptionHeight() - 2);
    int top = b.top + GetCaptionHeight() + 2, len = 0, vi = 0;
    for (CXTPDockingPane* p : m_panes) {
      if (p->IsClosed()) continue;
      len = m_nLayoutStyle == 1 ? room / n : std::min(tabs->GetTabLength(p->GetTitle(), TRUE), room / n);
      if (vi++ == nVisibleIndex) break;
      top += len + 1;
    }
    const int x = m_tabPosition == xtpTabPositionLeft ? b.left : b.right - kTabHeight;
    return CRect(x, top, x + kTabHeight, top + len);
  }
  int w = m_nLayoutStyle == 1 ? b.Width() / n : std::min(120, b.Width() / n);
  const int y = m_tabPosition == xtpTabPositionTop ? b.top + GetCaptionHeight() : b.bottom - kTabHeight;
  return CRect(b.left + nVisibleIndex * w, y, b.left + (nVisibleIndex + 1) * w, y + kTabHeight);
}

void CXTPDockingPaneTabbedContainer::Layout() {
  if (!GetSafeHwnd()) return;
  CRect b = Body(this);
  CRect client(b.left + 1, b.top + GetCaptionHeight(), b.right - 1, b.bottom - 1);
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
  if (HasCaption()) theme->DrawCaption(pDC, this, cap, text, active);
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
