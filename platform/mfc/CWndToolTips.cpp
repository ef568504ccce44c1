// Tool tips of a window.
#include "platform/mfc/CWnd.h"

#include "platform/mfc/CToolTipCtrl.h"

// ---- Tool tips --------------------------------------------------------------------------------

BOOL CWnd::EnableToolTips(BOOL bEnable) {
  BOOL bOld = (m_nFlags & WF_TOOLTIPS) != 0;
  if (bEnable) m_nFlags |= WF_TOOLTIPS;
  else {
    if (bOld) CancelToolTips();
    m_nFlags &= ~WF_TOOLTIPS;
  }
  return bOld;
}
BOOL CWnd::EnableTrackingToolTips(BOOL bEnable) {
  BOOL bOld = (m_nFlags & WF_TRACKINGTOOLTIPS) != 0;
  if (bEnable) m_nFlags |= WF_TRACKINGTOOLTIPS;
  else m_nFlags &= ~WF_TRACKINGTOOLTIPS;
  return bOld;
}
void PASCAL CWnd::CancelToolTips(BOOL bKeys) {
  AfxCancelToolTips(bKeys);
}
void CWnd::FilterToolTipMessage(MSG* pMsg) {
  AfxFilterToolTipMessage(this, pMsg);
}
INT_PTR CWnd::OnToolHitTest(CPoint point, tagTOOLINFOA*) const {
  // The child window under the point is the tool; the relay describes it.
  HWND hWndChild = ::ChildWindowFromPointEx(m_hWnd, point, CWP_SKIPINVISIBLE);
  if (hWndChild == nullptr || hWndChild == m_hWnd) return -1;
  return (INT_PTR)::GetDlgCtrlID(hWndChild);
}
