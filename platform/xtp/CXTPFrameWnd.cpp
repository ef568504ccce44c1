#include "platform/xtp/CXTPFrameWnd.h"

IMPLEMENT_DYNCREATE(CXTPFrameWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CXTPFrameWnd, CFrameWnd)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CXTPFrameWnd::CXTPFrameWnd() = default;

CXTPFrameWnd::~CXTPFrameWnd() { delete m_pCommandBars; }

BOOL CXTPFrameWnd::InitCommandBars(CRuntimeClass* pCommandBarsClass) {
  CRuntimeClass* cls = pCommandBarsClass ? pCommandBarsClass : RUNTIME_CLASS(CXTPCommandBars);
  if (m_pCommandBars || !cls->IsDerivedFrom(RUNTIME_CLASS(CXTPCommandBars))) return FALSE;
  m_pCommandBars = static_cast<CXTPCommandBars*>(cls->CreateObject());
  if (!m_pCommandBars) return FALSE;
  m_pCommandBars->SetSite(this);
  m_pCommandBars->EnableDocking();
  return TRUE;
}

BOOL CXTPFrameWnd::PreTranslateMessage(MSG* pMsg) {
  // Keys typed into a bar's edit or combo box are the box's: no accelerator takes them, except
  // Tab, Enter and Escape.
  if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST && pMsg->wParam != VK_TAB && pMsg->wParam != VK_RETURN &&
      pMsg->wParam != VK_ESCAPE) {
    for (HWND h = ::GetFocus(); h && h != m_hWnd; h = ::GetParent(h))
      if (::GetPropA(h, "XTPControl")) return FALSE;
  }
  if (pMsg->message == WM_SYSCHAR && m_pCommandBars && m_pCommandBars->GetMenuBar() && m_pCommandBars->GetMenuBar()->IsVisible() &&
      m_pCommandBars->GetMenuBar()->OpenByMnemonic(static_cast<UINT>(pMsg->wParam)))
    return TRUE;
  return CFrameWnd::PreTranslateMessage(pMsg);
}

void CXTPFrameWnd::OnDestroy() {
  // The bars' windows go with the frame's; their objects go with the command bars.
  delete m_pCommandBars;
  m_pCommandBars = nullptr;
  CFrameWnd::OnDestroy();
}
