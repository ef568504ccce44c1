/*
 * Registers a tool by filling a TOOLINFOA and sending it to the tip control, either for a whole
 * control or for a rectangle of a window. TTF_SUBCLASS lets the tip watch the mouse itself, so
 * callers relay no messages.
 */
#include "clientlibs/goxUI/CGoxToolTip.h"

IMPLEMENT_DYNCREATE(CGoxToolTip, CToolTipCtrl)

BOOL CGoxToolTip::AddWindowTool(CWnd* pControl, LPCSTR szText) {
  if (m_hWnd == nullptr || pControl == nullptr || pControl->m_hWnd == nullptr) return FALSE;
  TOOLINFOA ti = {};
  ti.cbSize = sizeof ti;
  ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  ti.hwnd = pControl->GetParent() ? pControl->GetParent()->m_hWnd : pControl->m_hWnd;
  ti.uId = (UINT_PTR)pControl->m_hWnd;
  ti.lpszText = const_cast<LPSTR>(szText ? szText : "");
  return (BOOL)SendMessage(TTM_ADDTOOLA, 0, (LPARAM)&ti);
}

BOOL CGoxToolTip::AddRectTool(CWnd* pWnd, LPCSTR szText, const CRect& rc, UINT nIDTool) {
  if (m_hWnd == nullptr || pWnd == nullptr || pWnd->m_hWnd == nullptr) return FALSE;
  TOOLINFOA ti = {};
  ti.cbSize = sizeof ti;
  ti.hwnd = pWnd->m_hWnd;
  ti.uId = nIDTool;
  // The window and id identify the tool, so they are set before this; on a first call nothing
  // matches.
  SendMessage(TTM_DELTOOLA, 0, (LPARAM)&ti);
  ti.uFlags = TTF_SUBCLASS;
  ti.rect = rc;
  ti.lpszText = const_cast<LPSTR>(szText ? szText : "");
  return (BOOL)SendMessage(TTM_ADDTOOLA, 0, (LPARAM)&ti);
}
