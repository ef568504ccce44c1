// The trade-service initialisation dialog: while the program starts with the trade module
// holding the session, it obtains every trade service's trade-service object behind the busy
// animation, lists the services that failed with the trade API's reason, and lets the user
// retry or go on. It ends with IDYES when every service came (or, on OK or Cancel, when at least
// one did); with all of them failing OK and Cancel end it as usual.
#pragma once

#include "miratholm/session/AnimProgressCtrl.h"
#include "platform/mfc/CDialog.h"
#include "platform/mfc/CString.h"

class CMgrYorv2;

enum {
  IDD_TRADE_SVC_INIT = 231,
  IDC_SVCINIT_LABEL = 1141,
  IDC_SVCINIT_PROGRESS = 1142,
  IDC_SVCINIT_RETRY = 4,
};

class CTradeSvcInitDlg : public CDialog {
 public:
  CTradeSvcInitDlg(CMgrYorv2* module, CWnd* pParent = nullptr);
  BOOL CreateModeless(CWnd* pParent);

  int GetSuccessCount() const { return m_nSuccess; }
  const CString& GetErrorText() const { return m_strError; }
  // The busy animation over 1142: running while a pass runs, stopped while the result shows.
  CAnimProgressCtrl& GetBusy() { return m_busy; }
  int m_nResult = -1;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  // Obtains service i's trade-service object: 1 obtained, 0 asked but none there, -1 failed.
  virtual int InitService(int i);
  afx_msg void OnRetry();
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  void RunPass();
  void ShowButtons(BOOL show);
  void Finish(int result);

  CMgrYorv2* m_pModule;
  HICON m_hIcon;  // the program's, the window's big and small icon
  int m_nSuccess = 0;
  CAnimProgressCtrl m_busy{16, 0};
  int m_nLabelHeight = 0;
  int m_nGrownBy = 0;
  CString m_strError;
  BOOL m_bModeless = FALSE;
};
