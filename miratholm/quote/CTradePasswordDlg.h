// The trade password dialog: the trade connection module shows it when it needs the user's
// password for a trade service. The user id is shown read-only, the user types the password and
// may tick the box that keeps it for the next login; OK logs in to the service through the
// module and closes the dialog only when that succeeds. While the login runs, Cancel aborts it.
//
// The password is remembered (in the user settings, which store it protected) only while the
// box is ticked; unticking it forgets a remembered one. It is never written to a log.
#pragma once
#include <functional>

#include "platform/mfc/CString.h"
#include "platform/mfc/afxwin.h"

enum {
  IDD_TRADE_PASSWORD = 11068,
  IDC_TRADEPWD_USER = 1121,
  IDC_TRADEPWD_PASSWORD = 1122,
  IDC_TRADEPWD_KEEP = 1181,
};

class CTradePasswordDlg : public CDialog {
 public:
  explicit CTradePasswordDlg(CWnd* pParent = nullptr);
  void SetServiceID(const CString& id) { m_strServiceID = id; }
  void SetUserID(const CString& id) { m_strUserID = id; }
  BOOL CreateModeless(CWnd* pParent);

  // The trade connection module's login to a service, with this dialog as owner: TRUE when
  // logged in, else FALSE with the module's error text. Abort stops a login that runs.
  std::function<BOOL(const CString& serviceID, HWND owner, int mode, CString* error)> m_login;
  std::function<void()> m_abort;

  int m_nResult = 0;
  CString m_strLastBox;  // the last message shown

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  virtual void Tell(const CString& text);
  BOOL Login();
  void Finish(int code);

  CString m_strServiceID;
  CString m_strUserID;
  int m_bLoginPending = 0;
  BOOL m_bModeless = FALSE;
  HICON m_hIcon = nullptr;
};
