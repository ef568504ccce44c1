#include "miratholm/frame/ToolMgr.h"

#include "miratholm/frame/MainFrame.h"

BOOL CToolMgr::CreateTools(CMainFrame* pFrame) {
  if (pFrame == nullptr) return FALSE;
  if (m_pFrame != nullptr) return TRUE;
  m_pFrame = pFrame;
  m_nCurrent = kToolModify;
  m_hToolWnd = nullptr;
  return TRUE;
}

BOOL CToolMgr::SelectTool(int nType) {
  const BOOL known = nType == kToolModify || nType == kToolInspector;
  const int type = nType == kToolInspector ? kToolInspector : kToolModify;
  if (type == m_nCurrent) return known;
  const int old = m_nCurrent;
  m_nCurrent = type;
  // The bar showed the inspector's lines: another tool has none to show.
  if (old == kToolInspector) HideInspectorBar();
  return known;
}

void CToolMgr::SetToolWnd(CWnd* pWnd, BOOL bAttach) {
  HWND h = pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr;
  if (h == nullptr || !::IsWindow(h)) return;
  if (bAttach) m_hToolWnd = h;
  else if (m_hToolWnd == h) m_hToolWnd = nullptr;
}

BOOL CToolMgr::IsCurrentToolBoundTo(CWnd* pWnd) const {
  return pWnd != nullptr && m_hToolWnd != nullptr && pWnd->GetSafeHwnd() == m_hToolWnd;
}

void CToolMgr::ReleaseWnd(CWnd* pWnd) {
  if (!IsCurrentToolBoundTo(pWnd)) return;
  m_hToolWnd = nullptr;
  // A drag the chart holds ends with the tool's hold on it.
  if (::GetCapture() == pWnd->GetSafeHwnd()) ::ReleaseCapture();
  if (m_nCurrent == kToolInspector) HideInspectorBar();
}

void CToolMgr::RefreshToolWindow() {
  if (m_hToolWnd != nullptr && !::IsWindow(m_hToolWnd)) m_hToolWnd = nullptr;
}

void CToolMgr::HideInspectorBar() {
  if (m_pFrame == nullptr) return;
  CInspectBar* bar = m_pFrame->GetInspectBar();
  if (bar != nullptr && bar->GetSafeHwnd()) bar->SendMessage(CInspectBar::kMsgToolChanged, 0, 0);
}
