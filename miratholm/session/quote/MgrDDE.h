// The DDE server module "MgrDDE". There is no DDE on this system: the module reports itself not
// available, and every caller carries on (its steps succeed, notifications are taken and dropped).
#pragma once
#include "miratholm/session/CMgrBase.h"

class MgrDDE : public CMgrBase {
 public:
  MgrDDE();
  ~MgrDDE() override;
  BOOL InitPos(CWnd* pParent) override;
  BOOL TermPre() override;
  BOOL TermPos() override;
  LRESULT OnDataNotify(WPARAM wParam, LPARAM lParam) override;
  BOOL IsAvailable() const { return FALSE; }
};

// The program's DDE module (NULL before it exists).
MgrDDE* GetMgrDde();
