/*
 * Keeps an array of child pane windows in step with a CArea layout: m_area.m_rcPane[i] and
 * m_pPaneWnd[i] describe the same pane, so code that adds, removes or reorders panes has to change
 * both. Splits and merges change the layout first, then the windows, then copy the layout to
 * m_lastArea and report through OnAction. A resize starts from m_lastArea, so a layout change that
 * was not saved there is lost at the next WM_SIZE. A bar drag runs from button down through the
 * mouse moves to EndTracking, with the mouse captured in between.
 */
#include "clientlibs/goxUI/CGoxSplitWnd.h"

#include <algorithm>
#include <numeric>
#include <vector>

IMPLEMENT_DYNCREATE(CGoxSplitWnd, CWnd)

BEGIN_MESSAGE_MAP(CGoxSplitWnd, CWnd)
  ON_WM_SIZE()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_SETCURSOR()
  ON_WM_CAPTURECHANGED()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CGoxSplitWnd::CGoxSplitWnd() : m_pPaneWnd(), m_pPaneClass(nullptr), m_bTracking(FALSE) {
  // These measures hold until CreatePanes replaces the whole layout with its argument.
  m_area.SetBar(2);
  m_area.SetBorder(1);
  m_area.SetMinSize(1);
  m_lastArea = m_area;
}

CGoxSplitWnd::~CGoxSplitWnd() = default;

BOOL CGoxSplitWnd::PreCreateWindow(CREATESTRUCT& cs) {
  // Keeps the painting of bars and background out of the pane windows.
  cs.style |= WS_CLIPCHILDREN;
  return CWnd::PreCreateWindow(cs);
}

CWnd* CGoxSplitWnd::GetPane(int nIndex) const { return nIndex >= 0 && nIndex < m_area.m_nPaneCount ? m_pPaneWnd[nIndex] : nullptr; }

// A null window is not found even if a slot is empty; the result is then -1, as for a foreign
// window.
int CGoxSplitWnd::FindPane(const CWnd* pWnd) const {
  for (int i = 0; i < m_area.m_nPaneCount; i++)
    if (pWnd != nullptr && m_pPaneWnd[i] == pWnd) return i;
  return -1;
}

CRect CGoxSplitWnd::GetPaneRect(int nIndex) const {
  return nIndex >= 0 && nIndex < m_area.m_nPaneCount ? CRect(m_area.m_rcPane[nIndex]) : CRect(0, 0, 0, 0);
}

// Tries ids upward until one is free, so an id given up by a merged pane is used again: with the
// first and third ids taken, the second is returned. It looks at all slots rather than the pane
// count, and ends because at most AREA_MAX_PANES ids can be taken.
UINT CGoxSplitWnd::GetNextPaneID() const {
  for (UINT id = AFX_IDW_PANE_FIRST;; id++) {
    bool used = false;
    for (int i = 0; i < AREA_MAX_PANES && !used; i++) used = m_pPaneWnd[i] != nullptr && m_pPaneWnd[i]->m_hWnd != nullptr && (UINT)m_pPaneWnd[i]->GetDlgCtrlID() == id;
    if (!used) return id;
  }
}

// Needs an existing split window and a pane class. The slot is written only after the window
// exists, so a failure leaves the array as it was.
CWnd* CGoxSplitWnd::CreatePaneWindow(int nIndex, const RECT& rect, UINT nID, long lValue) {
  if (nIndex < 0 || nIndex >= AREA_MAX_PANES || m_pPaneClass == nullptr || m_hWnd == nullptr) return nullptr;
  CObject* obj = m_pPaneClass->CreateObject();
  CWnd* wnd = dynamic_cast<CWnd*>(obj);
  // The class may build an object that is no window. It is deleted here because no window
  // destruction would ever do it.
  if (wnd == nullptr) {
    delete obj;
    return nullptr;
  }
  if (!wnd->CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, rect, this, nID, (LPVOID)(LONG_PTR)lValue)) {
    // A failed creation has called the pane's PostNcDestroy, which deleted the object.
    return nullptr;
  }
  m_pPaneWnd[nIndex] = wnd;
  return wnd;
}

BOOL CGoxSplitWnd::CreatePanes(const CArea& area, const long* pValues, CRuntimeClass* pPaneClass) {
  if (pPaneClass != nullptr) m_pPaneClass = pPaneClass;
  m_area = area;
  CRect client;
  GetClientRect(&client);
  // Without a client area the layout keeps its own coordinates and is saved that way; the first
  // OnSize with a real size scales it.
  if (m_area.m_nPaneCount > 0 && client.Width() > 0 && client.Height() > 0 && m_area.m_size != client.Size())
    m_area.ScaleTo(client.Width(), client.Height());
  for (int i = 0; i < m_area.m_nPaneCount; i++) {
    if (CreatePaneWindow(i, m_area.m_rcPane[i], GetNextPaneID(), pValues ? pValues[i] : 0) == nullptr) return FALSE;
  }
  SaveLastArea();
  return TRUE;
}

void CGoxSplitWnd::SetPaneWindowPos(int nIndex) {
  CWnd* w = GetPane(nIndex);
  if (w == nullptr || w->m_hWnd == nullptr) return;
  const RECT& r = m_area.m_rcPane[nIndex];
  w->SetWindowPos(nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void CGoxSplitWnd::PositionAll() {
  for (int i = 0; i < m_area.m_nPaneCount; i++) SetPaneWindowPos(i);
}

namespace {

// Sorts a list of indices instead of the panes, so that rectangles and windows get the same
// permutation. Tops of 200, 0 and 100 give the order 1, 2, 0. The results are gathered in copies
// first, since writing in place would overwrite entries still to be read.
template <typename Less>
void SortPanes(CArea& area, CWnd** wnds, Less less) {
  const int n = area.m_nPaneCount;
  std::vector<int> order(n);
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return less(area.m_rcPane[a], area.m_rcPane[b]); });
  std::vector<RECT> rects(n);
  std::vector<CWnd*> panes(n);
  for (int i = 0; i < n; i++) {
    rects[i] = area.m_rcPane[order[i]];
    panes[i] = wnds[order[i]];
  }
  for (int i = 0; i < n; i++) {
    area.m_rcPane[i] = rects[i];
    wnds[i] = panes[i];
  }
}

}  // namespace

void CGoxSplitWnd::ResortPanes() {
  SortPanes(m_area, m_pPaneWnd, [](const RECT& a, const RECT& b) { return a.top != b.top ? a.top < b.top : a.left < b.left; });
}

// Because the sort is stable, panes with the same top keep their present order instead of being
// ordered by left edge.
void CGoxSplitWnd::SortPaneInfoList_Y() {
  SortPanes(m_area, m_pPaneWnd, [](const RECT& a, const RECT& b) { return a.top < b.top; });
}

BOOL CGoxSplitWnd::CanSplit(CWnd* pPane, int nType) const { return m_area.CanSplit(FindPane(pPane), nType); }

// The layout appends the new panes from index `first` on, while pane i keeps its index and window
// and only shrinks. pValues must hold one value per new pane: one for a split in two, two for a
// split in three.
BOOL CGoxSplitWnd::SplitInto(CWnd* pPane, int nType, const long* pValues) {
  const int i = FindPane(pPane);
  if (i < 0 || !m_area.CanSplit(i, nType)) return FALSE;
  if (m_pPaneClass == nullptr) m_pPaneClass = pPane->GetRuntimeClass();
  // Serves as the way back if a pane cannot be created, and afterwards supplies the old rectangle
  // to repaint.
  const CArea before = m_area;
  const int first = m_area.m_nPaneCount;
  m_area.Split(i, nType);
  for (int k = first; k < m_area.m_nPaneCount; k++) {
    if (CreatePaneWindow(k, m_area.m_rcPane[k], GetNextPaneID(), pValues[k - first]) == nullptr) {
      // Pane i has not been moved yet, so undoing takes only the new windows and the layout.
      for (int j = first; j < k; j++) {
        m_pPaneWnd[j]->DestroyWindow();
        m_pPaneWnd[j] = nullptr;
      }
      m_area = before;
      return FALSE;
    }
  }
  SetPaneWindowPos(i);
  InvalidateRect(&before.m_rcPane[i]);
  SaveLastArea();
  OnAction(2);
  return TRUE;
}

BOOL CGoxSplitWnd::Split(CWnd* pPane, int nType, long lValue) {
  // A three-part type must not get through here, as SplitInto would then read a second value
  // behind the single lValue.
  if (nType != SPLIT_VERT && nType != SPLIT_HORZ) return FALSE;
  return SplitInto(pPane, nType, &lValue);
}

BOOL CGoxSplitWnd::Split3(CWnd* pPane, int nType, long lValue1, long lValue2) {
  if (nType != SPLIT_VERT3 && nType != SPLIT_HORZ3) return FALSE;
  const long values[2] = {lValue1, lValue2};
  return SplitInto(pPane, nType, values);
}

BOOL CGoxSplitWnd::CanMergedBy(CWnd* pPane, int nType) const { return m_area.CanMerge(FindPane(pPane), nType); }

BOOL CGoxSplitWnd::MergedBy(CWnd* pPane, int nType) { return Merge(FindPane(pPane), nType); }

BOOL CGoxSplitWnd::Merge(int nPane, int nType) {
  int removed = -1;
  if (!m_area.Merge(nPane, nType, &removed)) return FALSE;
  CWnd* gone = m_pPaneWnd[removed];
  // Closes the gap in the window array as the layout closed its own, before the window is
  // destroyed, so messages sent during destruction do not meet the old pointer in a slot.
  for (int k = removed; k + 1 < AREA_MAX_PANES; k++) m_pPaneWnd[k] = m_pPaneWnd[k + 1];
  m_pPaneWnd[AREA_MAX_PANES - 1] = nullptr;
  if (gone != nullptr && gone->m_hWnd != nullptr) gone->DestroyWindow();
  // Panes behind the removed one move down an index: if pane 3 absorbs pane 1, it is now pane 2.
  SetPaneWindowPos(nPane < removed ? nPane : nPane - 1);
  Invalidate();
  SaveLastArea();
  OnAction(3);
  return TRUE;
}

void CGoxSplitWnd::OnAction(int /*nAction*/) {}

void CGoxSplitWnd::OnDrawPaneBorder(CDC* pDC, CWnd* /*pPane*/, const CRect& rcPane) {
  CRect frame = rcPane;
  // The frame lies one pixel outside the pane, where child clipping does not cut it off. With a
  // bar of 2 between panes ending at 299 and starting at 301, the two frames fill pixel columns
  // 299 and 300.
  frame.InflateRect(1, 1);
  CBrush shadow(::GetSysColor(COLOR_BTNSHADOW));
  pDC->FrameRect(&frame, &shadow);
}

void CGoxSplitWnd::OnInvertTracker(const CRect& /*rcBar*/) {}

void CGoxSplitWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  if (m_area.m_nPaneCount <= 0 || nType == SIZE_MINIMIZED || cx <= 0 || cy <= 0) return;
  // Ending the drag first puts the bar's position into the saved layout, which the next statement
  // restores.
  if (m_bTracking) EndTracking(TRUE);
  RestoreLastArea();
  // Scaling from the saved layout, not the current one, keeps rounding and minimum-size
  // corrections from adding up over many resizes.
  m_area.ScaleTo(cx, cy);
  PositionAll();
  Invalidate(FALSE);
  OnAction(0);
}

// Reports the background as erased; OnPaint fills the bars and the panes cover the rest.
BOOL CGoxSplitWnd::OnEraseBkgnd(CDC* /*pDC*/) { return TRUE; }

void CGoxSplitWnd::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  // Only the bars and the border: the panes paint themselves.
  CRgn bars;
  bars.CreateRectRgnIndirect(&client);
  for (int i = 0; i < m_area.m_nPaneCount; i++) {
    CRgn pane;
    pane.CreateRectRgnIndirect(&m_area.m_rcPane[i]);
    bars.CombineRgn(&bars, &pane, RGN_DIFF);
  }
  CBrush face(::GetSysColor(COLOR_BTNFACE));
  dc.FillRgn(&bars, &face);
  for (int i = 0; i < m_area.m_nPaneCount; i++) OnDrawPaneBorder(&dc, m_pPaneWnd[i], CRect(m_area.m_rcPane[i]));
}

void CGoxSplitWnd::OnLButtonDown(UINT nFlags, CPoint point) {
  int mode = 0;
  POINT anchor;
  if (m_bTracking || !m_area.HitTestBar(point, &mode, &anchor)) {
    CWnd::OnLButtonDown(nFlags, point);
    return;
  }
  m_bTracking = TRUE;
  m_nTrackMode = mode;
  m_ptTrack = anchor;
  // Remembers how far from the line the mouse went down, so the bar does not jump on the first
  // move: a press at 300 on a line at 299 gives 1.
  m_nTrackOffset = mode == AREA_TRACK_VERT ? point.x - anchor.x : point.y - anchor.y;
  m_areaBeforeTrack = m_area;
  SetCapture();
}

void CGoxSplitWnd::OnMouseMove(UINT nFlags, CPoint point) {
  if (!m_bTracking) {
    CWnd::OnMouseMove(nFlags, point);
    return;
  }
  POINT to = m_ptTrack;
  if (m_nTrackMode == AREA_TRACK_VERT)
    to.x = point.x - m_nTrackOffset;
  else
    to.y = point.y - m_nTrackOffset;
  CUIntArray first, second;
  if (!m_area.AdjustTrackingPanes(m_ptTrack, to, m_nTrackMode, TRUE, first, second) || first.GetSize() == 0) return;
  // The line may have stopped short of the mouse at a minimum size, so its real position is read
  // back from a pane before it. m_ptTrack has to follow that position, because the next move names
  // the bar by it.
  const RECT& moved = m_area.m_rcPane[first[0]];
  const int now = m_nTrackMode == AREA_TRACK_VERT ? moved.right : moved.bottom;
  if (now == (m_nTrackMode == AREA_TRACK_VERT ? m_ptTrack.x : m_ptTrack.y)) return;
  (m_nTrackMode == AREA_TRACK_VERT ? m_ptTrack.x : m_ptTrack.y) = now;
  for (INT_PTR k = 0; k < first.GetSize(); k++) SetPaneWindowPos((int)first[k]);
  for (INT_PTR k = 0; k < second.GetSize(); k++) SetPaneWindowPos((int)second[k]);
  Invalidate(FALSE);
}

void CGoxSplitWnd::EndTracking(BOOL bCommit) {
  if (!m_bTracking) return;
  // Cleared before the capture is released: the release sends WM_CAPTURECHANGED, whose handler
  // would otherwise end the drag a second time.
  m_bTracking = FALSE;
  if (bCommit) {
    SaveLastArea();
  } else {
    m_area = m_areaBeforeTrack;
    PositionAll();
    Invalidate(FALSE);
  }
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  OnAction(1);
}

void CGoxSplitWnd::OnLButtonUp(UINT nFlags, CPoint point) {
  if (m_bTracking)
    EndTracking(TRUE);
  else
    CWnd::OnLButtonUp(nFlags, point);
}

void CGoxSplitWnd::OnCaptureChanged(CWnd* pWnd) {
  // Capture taken away mid-drag (another window, a menu): the drag ends where it got to.
  if (m_bTracking && (pWnd == nullptr || pWnd->m_hWnd != m_hWnd)) EndTracking(TRUE);
  CWnd::OnCaptureChanged(pWnd);
}

BOOL CGoxSplitWnd::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
  // Cursor messages passed up from a pane carry that pane as pWnd and go to the base class.
  if (pWnd == this && nHitTest == HTCLIENT) {
    POINT pt;
    ::GetCursorPos(&pt);
    ::ScreenToClient(m_hWnd, &pt);
    // During a drag the hit test is skipped, so the drag's own mode decides the cursor even when
    // the mouse has left the bar.
    int mode = m_nTrackMode;
    if (m_bTracking || m_area.HitTestBar(pt, &mode, nullptr)) {
      ::SetCursor(::LoadCursorA(nullptr, mode == AREA_TRACK_VERT ? IDC_SIZEWE : IDC_SIZENS));
      return TRUE;
    }
  }
  return CWnd::OnSetCursor(pWnd, nHitTest, message);
}

void CGoxSplitWnd::OnDestroy() {
  if (m_bTracking) EndTracking(TRUE);
  for (int i = 0; i < AREA_MAX_PANES; i++) {
    CWnd* w = m_pPaneWnd[i];
    // The slot is emptied first because destroying the window may delete the pane object.
    m_pPaneWnd[i] = nullptr;
    if (w != nullptr && w->m_hWnd != nullptr) w->DestroyWindow();
  }
  CWnd::OnDestroy();
}
