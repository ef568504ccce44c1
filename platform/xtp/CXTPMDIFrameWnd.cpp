/*
 * Gives an MDI frame its command bars by the same path as the plain frame: created once on
 * request, consulted before the framework translates a message, updated at idle and deleted with
 * the window.
 */
#include "platform/xtp/CXTPMDIFrameWnd.h"

#include "platform/xtp/XTPFrameBars.h"

IMPLEMENT_DYNCREATE(CXTPMDIFrameWnd, CMDIFrameWnd)

BEGIN_MESSAGE_MAP(CXTPMDIFrameWnd, CMDIFrameWnd)
  ON_WM_DESTROY()
  ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
  ON_COMMAND(XTP_ID_CUSTOMIZE, OnCustomize)
  ON_UPDATE_COMMAND_UI(XTP_ID_CUSTOMIZE, OnUpdateCustomize)
END_MESSAGE_MAP()

CXTPMDIFrameWnd::CXTPMDIFrameWnd() = default;

// Deletes the bars of a frame that was never destroyed as a window; otherwise the pointer is
// already null.
CXTPMDIFrameWnd::~CXTPMDIFrameWnd() { delete m_pCommandBars; }

BOOL CXTPMDIFrameWnd::InitCommandBars(CRuntimeClass* pCommandBarsClass) {
  // The bars are made once; a repeated call changes nothing and returns FALSE.
  if (m_pCommandBars) return FALSE;
  m_pCommandBars = XTPCreateFrameCommandBars(this, pCommandBarsClass);
  return m_pCommandBars != nullptr;
}

BOOL CXTPMDIFrameWnd::PreTranslateMessage(MSG* pMsg) {
  int taken = XTPFrameTranslateForBars(m_hWnd, m_pCommandBars, pMsg);
  // Only a negative answer lets the MDI frame's own key handling see the message.
  return taken >= 0 ? taken : CMDIFrameWnd::PreTranslateMessage(pMsg);
}

void CXTPMDIFrameWnd::OnDestroy() {
  delete m_pCommandBars;
  // Nulled before the base handler runs, so nothing reached from there can use the deleted bars.
  m_pCommandBars = nullptr;
  CMDIFrameWnd::OnDestroy();
}

LRESULT CXTPMDIFrameWnd::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam) {
  const LRESULT result = CMDIFrameWnd::OnIdleUpdateCmdUI(wParam, lParam);
  XTPFrameUpdateFloatingBars(m_pCommandBars);
  return result;
}

void CXTPMDIFrameWnd::OnCustomize() {
  if (m_pCommandBars) m_pCommandBars->ToggleCustomizeMode();
}

void CXTPMDIFrameWnd::OnUpdateCustomize(CCmdUI* pCmdUI) {
  pCmdUI->Enable(m_pCommandBars != nullptr);
  pCmdUI->SetCheck(m_pCommandBars && m_pCommandBars->IsCustomizeMode() ? 1 : 0);
}
