/*
 * Gives a plain frame window its command bars: InitCommandBars makes them, the message handlers
 * pass translation, idle updates and customising on to them, and OnDestroy deletes them.
 */
#include "platform/xtp/CXTPFrameWnd.h"

#include "platform/xtp/XTPFrameBars.h"

IMPLEMENT_DYNCREATE(CXTPFrameWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CXTPFrameWnd, CFrameWnd)
  ON_WM_DESTROY()
  ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
  ON_COMMAND(XTP_ID_CUSTOMIZE, OnCustomize)
  ON_UPDATE_COMMAND_UI(XTP_ID_CUSTOMIZE, OnUpdateCustomize)
END_MESSAGE_MAP()

CXTPFrameWnd::CXTPFrameWnd() = default;

// Covers a frame whose OnDestroy never ran; after OnDestroy the pointer is null and the delete
// does nothing.
CXTPFrameWnd::~CXTPFrameWnd() { delete m_pCommandBars; }

BOOL CXTPFrameWnd::InitCommandBars(CRuntimeClass* pCommandBarsClass) {
  // A second call fails and leaves the bars already made in place.
  if (m_pCommandBars) return FALSE;
  m_pCommandBars = XTPCreateFrameCommandBars(this, pCommandBarsClass);
  return m_pCommandBars != nullptr;
}

BOOL CXTPFrameWnd::PreTranslateMessage(MSG* pMsg) {
  // A negative answer means the bars had no say and the framework decides; 0 or more is the final
  // result.
  int taken = XTPFrameTranslateForBars(m_hWnd, m_pCommandBars, pMsg);
  return taken >= 0 ? taken : CFrameWnd::PreTranslateMessage(pMsg);
}

void CXTPFrameWnd::OnDestroy() {
  // The bars' windows go with the frame's; their objects go with the command bars.
  delete m_pCommandBars;
  // Cleared so that later calls and the destructor don't meet a deleted object.
  m_pCommandBars = nullptr;
  CFrameWnd::OnDestroy();
}

LRESULT CXTPFrameWnd::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam) {
  const LRESULT result = CFrameWnd::OnIdleUpdateCmdUI(wParam, lParam);
  XTPFrameUpdateFloatingBars(m_pCommandBars);
  return result;
}

void CXTPFrameWnd::OnCustomize() {
  if (m_pCommandBars) m_pCommandBars->ToggleCustomizeMode();
}

void CXTPFrameWnd::OnUpdateCustomize(CCmdUI* pCmdUI) {
  pCmdUI->Enable(m_pCommandBars != nullptr);
  pCmdUI->SetCheck(m_pCommandBars && m_pCommandBars->IsCustomizeMode() ? 1 : 0);
}
