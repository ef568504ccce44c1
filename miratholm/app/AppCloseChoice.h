// The question a main frame's close puts when other frames are open: end the program (every
// frame closes) or close only this frame. OK answers with the choice, Cancel keeps the frame.
#pragma once
#include "platform/mfc/CDialog.h"

enum : UINT {
  kIdcCloseChoiceExit = 8441,   // radio button: end the program
  kIdcCloseChoiceFrame = 8442,  // radio button: close only this frame (chosen at the start)
};

class CCloseChoiceDlg : public CDialog {
 public:
  explicit CCloseChoiceDlg(CWnd* parent);
  // After OK: 1 end the program, 0 close only this frame.
  int GetChoice() const { return m_choice; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  int m_choice = 0;
};
