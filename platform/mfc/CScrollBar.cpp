/*
 * Forwards each call to the Win32 scroll functions with SB_CTL, so the bar is addressed as a
 * control in its own right and not as the edge of another window. Position, range and page live in
 * the control; the object holds only the window, which Create makes and the destructor destroys.
 */
#include "platform/mfc/CScrollBar.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CScrollBar, CWnd)

CScrollBar::~CScrollBar() { DestroyWindow(); }

BOOL CScrollBar::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create(WC_SCROLLBARA, nullptr, dwStyle, rect, pParentWnd, nID);
}

int CScrollBar::GetScrollPos() const { return ::GetScrollPos(m_hWnd, SB_CTL); }
int CScrollBar::SetScrollPos(int nPos, BOOL bRedraw) { return ::SetScrollPos(m_hWnd, SB_CTL, nPos, bRedraw); }
void CScrollBar::GetScrollRange(LPINT lpMinPos, LPINT lpMaxPos) const { ::GetScrollRange(m_hWnd, SB_CTL, lpMinPos, lpMaxPos); }
void CScrollBar::SetScrollRange(int nMinPos, int nMaxPos, BOOL bRedraw) {
  ::SetScrollRange(m_hWnd, SB_CTL, nMinPos, nMaxPos, bRedraw);
}
void CScrollBar::ShowScrollBar(BOOL bShow) { ::ShowScrollBar(m_hWnd, SB_CTL, bShow); }
BOOL CScrollBar::EnableScrollBar(UINT nArrowFlags) { return ::EnableScrollBar(m_hWnd, SB_CTL, nArrowFlags); }
BOOL CScrollBar::SetScrollInfo(LPSCROLLINFO lpScrollInfo, BOOL bRedraw) {
  // Filled in here, so callers need not set cbSize; their structure is modified.
  lpScrollInfo->cbSize = sizeof(*lpScrollInfo);
  ::SetScrollInfo(m_hWnd, SB_CTL, lpScrollInfo, bRedraw);
  return TRUE;
}
BOOL CScrollBar::GetScrollInfo(LPSCROLLINFO lpScrollInfo, UINT nMask) {
  lpScrollInfo->cbSize = sizeof(*lpScrollInfo);
  lpScrollInfo->fMask = nMask;
  return ::GetScrollInfo(m_hWnd, SB_CTL, lpScrollInfo);
}
int CScrollBar::GetScrollLimit() {
  SCROLLINFO si = {sizeof(si), SIF_RANGE | SIF_PAGE};
  if (!::GetScrollInfo(m_hWnd, SB_CTL, &si)) return 0;
  // With nMax 99 and nPage 20 the limit is 99 - 19 = 80. The cast comes before the subtraction
  // because nPage is unsigned: a page of 0 gives -1, raised to 0, and the limit is nMax.
  return si.nMax - std::max(static_cast<int>(si.nPage) - 1, 0);
}
