/*
 * Shows a translucent drop outline in a click-through window that is created on the first ShowAt
 * and then moved, hidden and shown again. ShowAt and HideFrame keep m_rcShown in step with what is
 * visible.
 */
#include "platform/xtp/XTPDragFrame.h"

#include "platform/xtp/CXTPPaintManager.h"

BEGIN_MESSAGE_MAP(CXTPDragFrame, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_NCHITTEST()
END_MESSAGE_MAP()

CXTPDragFrame::~CXTPDragFrame() {
  if (GetSafeHwnd()) DestroyWindow();
}

void CXTPDragFrame::ShowAt(CWnd* pOwner, const CRect& rcScreen) {
  if (rcScreen.IsRectEmpty()) {
    HideFrame();
    return;
  }
  if (!GetSafeHwnd()) {
    LPCTSTR cls = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW));
    if (!CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_LAYERED | WS_EX_TRANSPARENT, cls, "", WS_POPUP, rcScreen, pOwner, 0))
      return;
    ::SetLayeredWindowAttributes(m_hWnd, 0, 110, LWA_ALPHA);
  }
  // Set only once the window exists, so a failed creation leaves the old value.
  m_rcShown = rcScreen;
  // SWP_NOACTIVATE keeps the focus where it is during the drag.
  SetWindowPos(&CWnd::wndTopMost, rcScreen.left, rcScreen.top, rcScreen.Width(), rcScreen.Height(),
               SWP_NOACTIVATE | SWP_SHOWWINDOW);
  Invalidate(FALSE);
}

void CXTPDragFrame::HideFrame() {
  m_rcShown.SetRectEmpty();
  if (GetSafeHwnd()) ShowWindow(SW_HIDE);
}

void CXTPDragFrame::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  CXTPPaintManager* pm = CXTPPaintManager::XTPPaintManager();
  dc.FillSolidRect(rc, pm->m_clrHighlight);
  // Three nested one-pixel rectangles give a border three pixels thick.
  for (int i = 0; i < 3; ++i) {
    dc.Draw3dRect(rc, pm->m_clrHighlightBorder, pm->m_clrHighlightBorder);
    rc.DeflateRect(1, 1);
  }
}
