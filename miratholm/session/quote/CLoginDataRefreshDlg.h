// The login-time refresh dialog: shown by the login dialogs after a login while the user's quote
// base data has not been refreshed yet. It runs the login-time refresh (CLoginRefreshThread),
// shows each step with its time, reports the data-initialisation state to the login server,
// connects the quote channels when done (whether the refresh succeeded or not) and ends. Its
// cancel button appears after 15 seconds.
#pragma once
#include <memory>

#include "miratholm/session/AnimProgressCtrl.h"
#include "miratholm/session/quote/CLoginRefresh.h"
#include "platform/mfc/afxwin.h"

struct HalpExchInfo;

enum : UINT {
  IDD_LOGIN_DATA_REFRESH = 389,
  IDC_REFRESH_LOG = 1121,
  IDC_REFRESH_BUSY = 1142,
  IDC_REFRESH_CANCEL = 6679,
};

class CLoginDataRefreshDlg : public CDialog {
 public:
  explicit CLoginDataRefreshDlg(CWnd* pParent = nullptr);
  ~CLoginDataRefreshDlg() override;
  BOOL CreateModeless(CWnd* pParent);
  // The text the progress log shows for a step ("" for a code it does not know).
  CString StepText(int step);
  CString GetLog() const;
  int GetEndState() const { return m_nEndState; }  // 0 running, 2 refreshed, 3 failed
  CLoginRefreshThread* Thread() const { return m_thread.get(); }
  // The busy animation over 1142 while the window lives (null before and after).
  CAnimProgressCtrl* GetBusy() const { return m_busy.get(); }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnClose();
  afx_msg void OnDestroy();
  afx_msg void OnCancelButton();
  afx_msg LRESULT OnProgress(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  void End(bool ok);
  std::unique_ptr<CLoginRefreshThread> m_thread;
  std::unique_ptr<CAnimProgressCtrl> m_busy;
  HalpExchInfo* m_exch = nullptr;
  int m_nExch = -1;  // -1: not fetched yet
  int m_nEndState = 0;
  BOOL m_bModeless = FALSE;
};
