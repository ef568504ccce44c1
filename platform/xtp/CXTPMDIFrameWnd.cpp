#include "platform/xtp/CXTPMDIFrameWnd.h"

IMPLEMENT_DYNCREATE(CXTPMDIFrameWnd, CMDIFrameWnd)

BEGIN_MESSAGE_MAP(CXTPMDIFrameWnd, CMDIFrameWnd)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CXTPMDIFrameWnd::CXTPMDIFrameWnd() = default;

CXTPMDIFrameWnd::~CXTPMDIFrameWnd() { delete m_pCommandBars; }

BOOL CXTPMDIFrameWnd::InitCommandBars(CRuntimeClass* pCommandBarsClass) {
  CRuntimeClass* cls = pCommandBarsClass ? pCommandBarsClass : RUNTIME_CLASS(CXTPCommandBars);
  if (m_pCommandBars || !cls->IsDerivedFrom(RUNTIME_CLASS(CXTPCommandBars))) return FALSE;
  m_pCommandBars = static_cast<CXTPCommandBars*>(cls->CreateObject());
  if (!m_pCommandBars) return FALSE;
  m_pCommandBars->SetSite(this);
  m_pCommandBars->EnableDocking();
  return TRUE;
}

BOOL CXTPMDIFrameWnd::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST && pMsg->wParam != VK_TAB && pMsg->wParam != VK_RETURN &&
      pMsg->wParam != VK_ESCAPE) {
    for (HWND h = ::GetFocus(); h && h != m_hWnd; h = ::GetParent(h))
      if (::GetPropA(h, "XTPControl")) return FALSE;
  }
  if (pMsg->message == WM_SYSCHAR && m_pCommandBars && m_pCommandBars->GetMenuBar() && m_pCommandBars->GetMenuBar()->IsVisible() &&
      m_pCommandBars->GetMenuBar()->OpenByMnemonic(static_cast<UINT>(pMsg->wParam)))
    return TRUE;
  return CMDIFrameWnd::PreTranslateMessage(pMsg);
}

void CXTPMDIFrameWnd::OnDestroy() {
  delete m_pCommandBars;
  m_pCommandBars = nullptr;
  CMDIFrameWnd::OnDestroy();
}
