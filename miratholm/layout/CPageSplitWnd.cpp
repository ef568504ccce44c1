/*
 * Runs the window of one page: it adds zoom, stepping back through bar drags, mouse locking and
 * background painting to the toolkit splitter. Mouse messages pass through the lock and zoom tests
 * before the base class sees them, and a press that starts a bar drag first stores the layout.
 * Each finished change of layout is reported through OnAction to the parent page view, which
 * writes it into the page record. While m_pZoomed is set, sizing takes its own path, so that the
 * zoomed cell keeps filling the window and the hidden ones still follow the new size.
 */
#include "miratholm/layout/CPageSplitWnd.h"

#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/layout/CPageData.h"
#include "miratholm/layout/CPageViewWnd.h"
#include "miratholm/layout/CPaneFrame.h"
#include "miratholm/layout/CPaneWnd.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/afxmsg.h"

IMPLEMENT_DYNCREATE(CPageSplitWnd, CGoxSplitWnd)

BEGIN_MESSAGE_MAP(CPageSplitWnd, CGoxSplitWnd)
  ON_WM_SIZE()
  ON_WM_ERASEBKGND()
  ON_WM_PAINT()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CPageSplitWnd::CPageSplitWnd() = default;

CPageSplitWnd::~CPageSplitWnd() { ClearLayoutHistory(); }

// NULL when the parent is not a page view; the callers then do nothing, or treat the mouse as
// locked.
CPageViewWnd* CPageSplitWnd::GetPageView() const { return dynamic_cast<CPageViewWnd*>(GetParent()); }

void CPageSplitWnd::OnAction(int action) {
  if (CPageViewWnd* view = GetPageView()) view->OnSplitAction(action);
}

void CPageSplitWnd::OnDrawPaneBorder(CDC* dc, CWnd* pane, const CRect& rect) {
  if (CPageViewWnd* view = GetPageView()) view->OnDrawPaneBorder(dc, pane, rect);
}

// With a border of 2 and a client area of 800 by 600 the result is (2, 2) to (798, 598).
CRect CPageSplitWnd::ZoomedRect() const {
  CRect rc;
  GetClientRect(&rc);
  const int border = m_area.GetBorder();
  rc.DeflateRect(border, border);
  return rc;
}

// Un-zooming ignores the pane argument and works on m_pZoomed, so callers may pass NULL with
// FALSE.
void CPageSplitWnd::ZoomPane(CWnd* pane, BOOL zoom) {
  if (zoom) {
    if (pane == nullptr || pane->m_hWnd == nullptr) return;
    m_pZoomed = pane;
    CRect rc;
    pane->GetWindowRect(&rc);
    ScreenToClient(&rc);
    m_rcRestore = rc;
    const CRect to = ZoomedRect();
    // A null insert-after without SWP_NOZORDER means HWND_TOP, so the cell also rises above its
    // siblings.
    pane->SetWindowPos(nullptr, to.left, to.top, to.Width(), to.Height(), SWP_NOACTIVATE);
    for (int i = 0; i < GetPaneCount(); ++i)
      if (m_pPaneWnd[i] && m_pPaneWnd[i] != pane && m_pPaneWnd[i]->m_hWnd) m_pPaneWnd[i]->ShowWindow(SW_HIDE);
    return;
  }
  if (m_pZoomed == nullptr) return;
  // The cell goes back to its place in the current layout, which a resize may have scaled.
  const int index = FindPane(m_pZoomed);
  // The rectangle stored at zoom time is the fallback for a pane that is no longer in the layout.
  const CRect back = index >= 0 ? GetPaneRect(index) : CRect(m_rcRestore);
  if (m_pZoomed->m_hWnd) m_pZoomed->SetWindowPos(nullptr, back.left, back.top, back.Width(), back.Height(), SWP_NOACTIVATE);
  for (int i = 0; i < GetPaneCount(); ++i)
    if (m_pPaneWnd[i] && m_pPaneWnd[i] != m_pZoomed && m_pPaneWnd[i]->m_hWnd) m_pPaneWnd[i]->ShowWindow(SW_SHOW);
  // Cleared after the loop, which needs it to tell the zoomed cell from the hidden ones.
  m_pZoomed = nullptr;
  m_rcRestore = RECT{};
  Invalidate(FALSE);
}

void CPageSplitWnd::OnSize(UINT type, int cx, int cy) {
  if (m_pZoomed == nullptr) {
    CGoxSplitWnd::OnSize(type, cx, cy);
    return;
  }
  CWnd::OnSize(type, cx, cy);
  // The hidden cells follow the new size too, so that un-zooming finds them in place.
  if (type != SIZE_MINIMIZED && cx > 0 && cy > 0 && GetPaneCount() > 0) {
    RestoreLastArea();
    m_area.ScaleTo(cx, cy);
    // The zoomed cell is left out, or it would shrink to its place in the layout; it gets the new
    // full size below.
    for (int i = 0; i < GetPaneCount(); ++i)
      if (m_pPaneWnd[i] != m_pZoomed) SetPaneWindowPos(i);
  }
  const CRect to = ZoomedRect();
  if (m_pZoomed->m_hWnd) m_pZoomed->SetWindowPos(nullptr, to.left, to.top, to.Width(), to.Height(), SWP_NOACTIVATE);
  OnAction(0);
}

void CPageSplitWnd::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  IPaintHost* host = GetPaintHost();
  CColorScheme* scheme = host->GetColorScheme(this);
  const BOOL fullScreen = host->IsFullScreenNoToolBar(host->FindOwnerFrame(this));
  dc.FillSolidRect(&rc, scheme ? scheme->GetColor(fullScreen ? 2 : 0) : ::GetSysColor(COLOR_BTNFACE));
}

// A window without a view or a document counts as locked.
BOOL CPageSplitWnd::IsMouseLocked() const {
  CPageViewWnd* view = GetPageView();
  CPageDocData* model = view ? view->GetPageDocData() : nullptr;
  return model == nullptr || model->Lock;
}

void CPageSplitWnd::OnMouseMove(UINT flags, CPoint point) {
  if (m_pZoomed || IsMouseLocked()) return;
  CGoxSplitWnd::OnMouseMove(flags, point);
}

void CPageSplitWnd::OnLButtonDown(UINT flags, CPoint point) {
  if (m_pZoomed || IsMouseLocked()) return;
  CGoxSplitWnd::OnLButtonDown(flags, point);
  // The base class sets m_bTracking when the press hit a bar. The snapshot is taken before the
  // drag moves anything, so it holds the layout to go back to.
  if (m_bTracking) {
    SaveSnapshot();
    NotifyPanesTracking(TRUE);
  }
}

void CPageSplitWnd::OnLButtonUp(UINT flags, CPoint point) {
  if (IsMouseLocked()) return;
  const BOOL wasTracking = m_bTracking;
  // Sent before the base class ends the drag, so that the panes repaint again when their cells get
  // their final places.
  if (wasTracking) NotifyPanesTracking(FALSE);
  CGoxSplitWnd::OnLButtonUp(flags, point);
}

// Stores panes and rectangles at m_nHistoryPos and drops the entries above it. With 5 stored and 2
// undone the position is 3, so the new one becomes the fourth and the undone two are gone. At
// position 10 the oldest makes room first.
void CPageSplitWnd::SaveSnapshot() {
  auto snap = std::make_unique<Snapshot>();
  for (int i = 0; i < AREA_MAX_PANES; ++i) {
    snap->panes[i] = m_pPaneWnd[i];
    snap->rects[i] = m_area.m_rcPane[i];
  }
  if (m_nHistoryPos > kMaxLayoutHistory - 1) {
    m_history.erase(m_history.begin());
    --m_nHistoryPos;
  }
  m_history.resize(static_cast<size_t>(m_nHistoryPos));
  ++m_nHistoryPos;
  m_history.push_back(std::move(snap));
}

// Needs the same cells as when the snapshot was taken: it holds bare window pointers and is read
// up to the present pane count. The page view therefore clears the history when cells are added or
// pruned.
void CPageSplitWnd::UndoLayout() {
  if (m_nHistoryPos <= 0) return;
  const Snapshot& snap = *m_history[static_cast<size_t>(m_nHistoryPos - 1)];
  for (int i = 0; i < GetPaneCount(); ++i) {
    m_area.m_rcPane[i] = snap.rects[i];
    m_pPaneWnd[i] = snap.panes[i];
    const RECT& r = snap.rects[i];
    if (m_pPaneWnd[i] && m_pPaneWnd[i]->m_hWnd)
      m_pPaneWnd[i]->SetWindowPos(nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  --m_nHistoryPos;
  ResortPanes();
  // Without this a resize, which starts from the last saved area, would bring back the layout just
  // undone.
  SaveLastArea();
  Invalidate(FALSE);
  OnAction(1);
}

void CPageSplitWnd::ClearLayoutHistory() {
  m_history.clear();
  m_nHistoryPos = 0;
}

// Just the right edges count, at a fixed height of 1. No snapshot is stored, so UndoLayout does
// not step back over this move.
void CPageSplitWnd::MovePaneBorder(const RECT* from, const RECT* to, BOOL flag, int mode) {
  if (from == nullptr || to == nullptr) return;
  CUIntArray first, second;
  if (!m_area.AdjustTrackingPanes(POINT{from->right, 1}, POINT{to->right, 1}, mode, !flag, first, second)) return;
  for (INT_PTR k = 0; k < first.GetSize(); ++k) SetPaneWindowPos(static_cast<int>(first[k]));
  for (INT_PTR k = 0; k < second.GetSize(); ++k) SetPaneWindowPos(static_cast<int>(second[k]));
  ResortPanes();
  SaveLastArea();
  OnAction(1);
}

void CPageSplitWnd::NotifyPanesTracking(BOOL tracking) {
  for (int i = 0; i < GetPaneCount(); ++i) {
    auto* frame = dynamic_cast<CPaneFrame*>(m_pPaneWnd[i]);
    if (CPaneWnd* pane = frame ? frame->GetActivePane() : nullptr) pane->OnSplitterTracking(tracking);
  }
}
