// The question a main frame's close puts when other frames are open: end the program (every
// frame closes) or close only this frame. OK answers with the choice, Cancel keeps the frame.
#pragma once
#include "platform/mfc/CDialog.h"

enum : UINT {
  kIdcCloseChoiceFrame = 1161,  // radio button: close only this frame (choice 0, chosen at the start)
  kIdcCloseChoiceExit = 1162,   // radio button: end the program (choice 1)
};

class CCloseChoiceDlg : public CDialog {
 public:
  explicit CCloseChoiceDlg(CWnd* parent);
  // 1 end the program, 0 close only this frame: the button last clicked.
  int GetChoice() const { return m_choice; }

 protected:
  BOOL OnInitDialog() override;
  afx_msg void OnChoice(UINT nId);
  DECLARE_MESSAGE_MAP()

 private:
  int m_choice = 0;
};
