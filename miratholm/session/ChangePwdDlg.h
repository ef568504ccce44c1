// The change-password dialog of the login password: the old password, the new one and its
// confirmation, checked here before the login-server module changes it. It works in a live
// session and right after a login refused for an expired password.
#pragma once
#include "platform/mfc/CString.h"
#include "clientlibs/goxUI/GoxEdits.h"
#include "platform/mfc/afxwin.h"

enum {
  IDD_CHANGE_PWD = 370,
  IDC_PWD_OLD = 6511,
  IDC_PWD_NEW = 6512,
  IDC_PWD_CONFIRM = 6513,
  IDC_PWD_NOTICE = 6964,
  IDC_PWD_RULE = 6527,
};

class CChangePwdDlg : public CDialog {
 public:
  explicit CChangePwdDlg(CWnd* pParent = nullptr);
  BOOL CreateModeless(CWnd* pParent);

  CString m_strOld, m_strNew, m_strConfirm;
  // The password the old one must match: the one the expired login used, else the stored one.
  CString m_strKnownOld;
  // Opened after a login refused for an expired password (no session needed).
  BOOL m_bExpired = FALSE;
  int m_nNotice = 0;
  int m_nResult = 0;
  CString m_strLastBox;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  virtual int Ask(const CString& text, UINT type);
  // The change itself; TRUE when the server took it (its error text in *error otherwise).
  virtual BOOL Change(const CString& newPassword, CString* error);
  // The shortest and longest new password the password's service takes; FALSE where it sets
  // none (the login password).
  virtual BOOL GetLengthLimits(int* pMin, int* pMax) const { return FALSE; }
  void Finish(int code);
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  // A moved dialog leaves no tip behind at the edits' old place.
  afx_msg void OnMove(int x, int y);
  DECLARE_MESSAGE_MAP()
  // The three edits, each with the password tip.
  CBalloonEdit m_editOld, m_editNew, m_editConfirm;
  BOOL m_bModeless = FALSE;

 private:
  // The shown rows one below the other from the notice's place, the dialog as tall as they need.
  void StackShownRows();
  BOOL m_bNoticeShown = FALSE;
};
