/*
 * Answers the reflected colour message with a hollow brush, so nothing here wipes out old text;
 * the text setter therefore makes the parent repaint that area at once.
 */
#include "miratholm/trade/grid/CTransparentStatic.h"

#include "platform/mfc/CDC.h"

BEGIN_MESSAGE_MAP(CTransparentStatic, CStatic)
ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

CTransparentStatic::CTransparentStatic()
    : m_clrText(::GetSysColor(COLOR_BTNTEXT)),
      m_clrBack(::GetSysColor(COLOR_BTNFACE)),
      m_clrDisabledText(::GetSysColor(COLOR_GRAYTEXT)),
      m_clrDisabledBack(::GetSysColor(COLOR_BTNFACE)) {}

BOOL CTransparentStatic::SetTextAndRedraw(LPCTSTR szText) {
  if (GetSafeHwnd() == nullptr) return FALSE;
  SetWindowText(szText);
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
  CWnd* parent = GetParent();
  if (parent == nullptr) return TRUE;
  CRect rc;
  GetWindowRect(&rc);
  // The window rectangle is in screen coordinates, while the parent invalidates in its own client
  // coordinates.
  parent->ScreenToClient(&rc);
  // The text has no background of its own: the parent paints what the old text covered.
  parent->InvalidateRect(&rc, TRUE);
  parent->UpdateWindow();
  return TRUE;
}

HBRUSH CTransparentStatic::CtlColor(CDC* pDC, UINT) {
  pDC->SetTextColor(m_clrText);
  pDC->SetBkColor(m_clrBack);
  pDC->SetBkMode(TRANSPARENT);
  // A stock object, so nobody has to delete it.
  return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
}
