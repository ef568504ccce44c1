// CXTPMDIFrameWnd: an MDI frame with the toolkit's command bars, as CXTPFrameWnd is for a
// plain frame: the bars take their room first, the MDI client gets the rest.
#pragma once
#include "platform/mfc/CMDIFrameWnd.h"
#include "platform/xtp/CXTPCommandBars.h"

class CXTPMDIFrameWnd : public CMDIFrameWnd {
  DECLARE_DYNCREATE(CXTPMDIFrameWnd)
 public:
  CXTPMDIFrameWnd();
  ~CXTPMDIFrameWnd() override;

  // Makes the frame's command bars (of the class, a CXTPCommandBars); FALSE when it cannot.
  BOOL InitCommandBars(CRuntimeClass* pCommandBarsClass = nullptr);
  CXTPCommandBars* GetCommandBars() const { return m_pCommandBars; }
  // As CXTPFrameWnd's: Alt+letter opens the menu bar's pop-up; keys typed into a bar's edit or
  // combo box stay the box's (but for Tab, Enter and Escape); then the MDI keys.
  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  afx_msg void OnDestroy();
  // The frame's idle update, then the command UI of its floating bars.
  afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
  // XTP_ID_CUSTOMIZE turns customise mode on and off; its menu item is checked while it is on.
  afx_msg void OnCustomize();
  afx_msg void OnUpdateCustomize(CCmdUI* pCmdUI);
  DECLARE_MESSAGE_MAP()
  CXTPCommandBars* m_pCommandBars = nullptr;
};
