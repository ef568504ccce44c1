// The login dialog: user name, password, the login host (chosen by the program from the server
// list, or typed as a dotted address when the list is empty), automatic login and the proxy
// button. It hands the credentials to the login-server module and follows the login server's
// result notifications as window messages, writing every step as a time-stamped line into its
// message area; the login button becomes the cancel button while a login runs. A refused login
// leaves the dialog idle and usable; an expired password offers the change-password dialog and
// logs in again with the new password. Nothing here waits on the network.
#pragma once
#include <functional>
#include "platform/mfc/CEdit.h"
#include "platform/mfc/CString.h"
#include "platform/xtp/CXTButton.h"
#include "platform/xtp/CXTResizeDialog.h"
#include "platform/xtp/XTControls.h"

class MgrVorn;
class CProxySettingDlg;
class CMgrBase;

enum {
  IDD_LOGIN = 371,
  IDC_LOGIN_USER = 6510,
  IDC_LOGIN_PASSWORD = 6511,
  IDC_LOGIN_HOST = 6514,
  IDC_LOGIN_AUTO = 6515,
  IDC_LOGIN_MESSAGES = 6516,
  IDC_LOGIN_TYPED_HOST = 6517,
  IDC_LOGIN_HIDDEN = 6518,
  IDC_LOGIN_PROXY = 6900,
  IDC_LOGIN_NOTE = 1121,
};

class CLoginDlg : public CXTResizeDialog {
 public:
  explicit CLoginDlg(CWnd* pParent = nullptr);

  // The modules the dialog works with (not owned; the quote module may be NULL).
  void SetModules(MgrVorn* vorn, CMgrBase* quote) {
    m_pVorn = vorn;
    m_pQuote = quote;
  }
  // Modeless (tests, headless runs); DoModal for the program.
  BOOL CreateModeless(CWnd* pParent);

  CString m_strUser;
  CString m_strPassword;
  CString m_strSessionKey;
  // Shown in the message box when the dialog opens (a reason the login needs the user).
  CString m_strNotice;
  int m_nLastNotify = 0;
  // How the dialog ended: 0 still open, IDOK logged in, IDCANCEL closed.
  int m_nResult = 0;

  BOOL IsRunning() const { return m_bRunning; }
  CString GetMessages() const;
  // The last question or error the dialog asked through a message box.
  CString m_strLastBox;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg LRESULT OnLoginNotify(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnRefreshProgress(WPARAM wParam, LPARAM lParam);
  afx_msg void OnSelchangeHost();
  afx_msg void OnProxySettings();
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

  // A message box owned by the dialog; headless runs answer with the default button.
  virtual int Ask(const CString& text, UINT type);
  // The proxy settings dialog, loaded with the user's values; TRUE when it ended with OK.
  virtual BOOL RunProxyDialog(CProxySettingDlg& dlg);
  // The change-password dialog for an expired password; TRUE with the new password.
  virtual BOOL RunChangePassword(CString* newPassword);

  void FillHostList(BOOL select);
  void SetLoginIdle(BOOL idle);
  BOOL CheckHost();
  void ShowMessage(const CString& text);
  void EndLogin(int how);
  void SelectHost(int value, BOOL backup);
  void Finish(int code);

  CXTFlatComboBox m_host;
  CXTButton m_btnLogin, m_btnCancel, m_btnProxy;
  CEdit m_messages;
  MgrVorn* m_pVorn = nullptr;
  CMgrBase* m_pQuote = nullptr;
  int m_nRetry = 1;
  int m_nBackupLeft = 0;
  BOOL m_bCancelling = FALSE;
  BOOL m_bSwitchHost = FALSE;
  BOOL m_bRunning = FALSE;
  BOOL m_bModeless = FALSE;
  HICON m_hIcon;  // the program's, the window's big and small icon
};

// A text of the string table (empty when missing).
CString LoadSessionText(UINT id);

// The proxy settings of the login dialogs: the dialog over owner with the user's values, its
// connection test aimed at the login server's first host (port 443); what run ends with OK is
// kept and saved at once. TRUE when it was.
BOOL EditProxySettings(CWnd* owner, MgrVorn* vorn, const std::function<BOOL(CProxySettingDlg&)>& run);
