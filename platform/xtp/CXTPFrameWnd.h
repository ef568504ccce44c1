// A frame window with command bars in place of the framework's menu and control bars.
#pragma once

#include "platform/xtp/CXTPCommandBars.h"

class CXTPFrameWnd : public CFrameWnd {
  DECLARE_DYNCREATE(CXTPFrameWnd)
 public:
  CXTPFrameWnd();
  ~CXTPFrameWnd() override;

  // Makes the frame's command bars (of the class, a CXTPCommandBars); FALSE when it cannot.
  BOOL InitCommandBars(CRuntimeClass* pCommandBarsClass = nullptr);
  CXTPCommandBars* GetCommandBars() const { return m_pCommandBars; }
  // Alt+letter opens the menu bar's pop-up with that mnemonic; keys typed into a bar's edit or
  // combo box are left to the box (no accelerators) but for Tab, Enter and Escape.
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
