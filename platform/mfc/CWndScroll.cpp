// Scroll bars and scrolling.
#include "platform/mfc/CWnd.h"

// ---- Scrolling: a scroll-bar control standing in for the window's bar takes the calls --------

CScrollBar* CWnd::GetScrollBarCtrl(int) const { return nullptr; }

// The window and bar to talk to for nBar.
static void ScrollTarget(const CWnd* pWnd, int& nBar, HWND& hWnd) {
  // Any nBar other than SB_HORZ or SB_VERT, SB_CTL included, leaves with the window's own handle
  // and nBar unchanged, so a window that is itself a scroll bar control can be asked about itself.
  hWnd = pWnd->m_hWnd;
  if (nBar != SB_HORZ && nBar != SB_VERT) return;
  if (CScrollBar* pBar = pWnd->GetScrollBarCtrl(nBar)) {
    hWnd = reinterpret_cast<CWnd*>(pBar)->m_hWnd;
    // The handle is now the bar itself, so nBar has to change with it: SB_HORZ or SB_VERT would
    // address the standard bars of the control's own window.
    nBar = SB_CTL;
  }
}

int CWnd::GetScrollPos(int nBar) const {
  HWND h;
  ScrollTarget(this, nBar, h);
  return ::GetScrollPos(h, nBar);
}
void CWnd::GetScrollRange(int nBar, LPINT lpMinPos, LPINT lpMaxPos) const {
  HWND h;
  ScrollTarget(this, nBar, h);
  ::GetScrollRange(h, nBar, lpMinPos, lpMaxPos);
}
int CWnd::SetScrollPos(int nBar, int nPos, BOOL bRedraw) {
  HWND h;
  ScrollTarget(this, nBar, h);
  return ::SetScrollPos(h, nBar, nPos, bRedraw);
}
void CWnd::SetScrollRange(int nBar, int nMinPos, int nMaxPos, BOOL bRedraw) {
  HWND h;
  ScrollTarget(this, nBar, h);
  ::SetScrollRange(h, nBar, nMinPos, nMaxPos, bRedraw);
}
BOOL CWnd::SetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, BOOL bRedraw) {
  HWND h;
  ScrollTarget(this, nBar, h);
  // The API uses cbSize to recognise the structure, so it is filled in here for the caller. fMask
  // stays the caller's job, unlike in GetScrollInfo, which sets it from nMask.
  lpScrollInfo->cbSize = sizeof(*lpScrollInfo);
  ::SetScrollInfo(h, nBar, lpScrollInfo, bRedraw);
  // The API returns the thumb position, where 0 is an ordinary value, so that result is not passed
  // on as success or failure.
  return TRUE;
}
BOOL CWnd::GetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, UINT nMask) {
  HWND h;
  ScrollTarget(this, nBar, h);
  lpScrollInfo->cbSize = sizeof(*lpScrollInfo);
  lpScrollInfo->fMask = nMask;
  return ::GetScrollInfo(h, nBar, lpScrollInfo);
}
// Gives the furthest position the thumb can reach, which is less than the range's maximum when a
// page size is set. With a range of 0 to 99 and a page of 10 it returns 99 - 9 = 90.
int CWnd::GetScrollLimit(int nBar) {
  int nMin = 0, nMax = 0;
  GetScrollRange(nBar, &nMin, &nMax);
  SCROLLINFO info = {};
  if (GetScrollInfo(nBar, &info, SIF_PAGE)) {
    // A page of 0 means none is set and gives -1 here, which the next line turns into no
    // reduction. A page of 1 also leaves nMax as it is.
    int page = (int)info.nPage - 1;
    nMax -= page > 0 ? page : 0;
  }
  return nMax;
}
void CWnd::ShowScrollBar(UINT nBar, BOOL bShow) { ::ShowScrollBar(m_hWnd, (int)nBar, bShow); }
BOOL CWnd::EnableScrollBar(int nSBFlags, UINT nArrowFlags) { return ::EnableScrollBar(m_hWnd, (UINT)nSBFlags, nArrowFlags); }
// A bar control is enabled or greyed, while a standard bar is shown or hidden instead. SB_BOTH is
// split because one direction may have a control and the other not.
void CWnd::EnableScrollBarCtrl(int nBar, BOOL bEnable) {
  if (nBar == SB_BOTH) {
    EnableScrollBarCtrl(SB_HORZ, bEnable);
    EnableScrollBarCtrl(SB_VERT, bEnable);
  } else if (CScrollBar* pBar = GetScrollBarCtrl(nBar)) {
    reinterpret_cast<CWnd*>(pBar)->EnableWindow(bEnable);
  } else {
    ShowScrollBar((UINT)nBar, bEnable);
  }
}
void CWnd::ScrollWindow(int xAmount, int yAmount, LPCRECT lpRect, LPCRECT lpClipRect) {
  ::ScrollWindow(m_hWnd, xAmount, yAmount, lpRect, lpClipRect);
}
int CWnd::ScrollWindowEx(int dx, int dy, LPCRECT lpRectScroll, LPCRECT lpRectClip, CRgn* prgnUpdate,
                         LPRECT lpRectUpdate, UINT flags) {
  return ::ScrollWindowEx(m_hWnd, dx, dy, lpRectScroll, lpRectClip,
                          prgnUpdate != nullptr ? (HRGN)prgnUpdate->m_hObject : nullptr, lpRectUpdate, flags);
}
