// The trade re-login dialog: while a trade service is logged in, the customer switches it to
// another of their accounts: identity type (account number or futures/options id), the branch of
// that type's market, the account and the trade password. OK stores them in the user settings
// and has the trade connection module log the service in again; the dialog closes with IDOK on
// success and stays open with the reason otherwise.
#pragma once

#include "clientlibs/goxTrade/ITSConfig.h"
#include "platform/mfc/CComboBox.h"
#include "platform/mfc/CDialog.h"
#include "platform/mfc/CString.h"

class CMgrYorv2;

enum {
  IDD_TRADE_RELOGIN = 25161,
  IDC_RELOGIN_TYPE = 1242,
  IDC_RELOGIN_BRANCH = 1243,
  IDC_RELOGIN_ACCOUNT = 1121,
  IDC_RELOGIN_PASSWORD = 1122,
};

class VURReLoginDlg : public CDialog {
 public:
  explicit VURReLoginDlg(CWnd* pParent = nullptr);
  ~VURReLoginDlg() override;

  // Keeps a reference of the configuration and the service's TSID (the first argument is kept
  // and not used).
  void SetService(int unused, ITSConfig* config, const CString& tsid);
  void SetModule(CMgrYorv2* module) { m_pModule = module; }
  BOOL CreateModeless(CWnd* pParent);

  // The last message box's text.
  CString m_strLastBox;
  int m_nResult = 0;
  BOOL IsBusy() const { return m_bBusy; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  virtual int Ask(const CString& text, UINT type);
  afx_msg void OnTypeChange();
  DECLARE_MESSAGE_MAP()

 private:
  void FillTypes();
  void FillBranches();
  // The selected branch's record; FALSE when none can be read.
  BOOL SelectedBranch(BYTE* record);
  // The account (branch "-" account) is one of the current trade UID's accounts.
  BOOL IsOwnAccount(const CString& account, BOOL* branchFailed);
  void Finish(int result);

  CMgrYorv2* m_pModule = nullptr;
  ITSConfig* m_pConfig = nullptr;
  CString m_strTSID;
  int m_nUnused = 0;
  BOOL m_bBusy = FALSE;
  BOOL m_bModeless = FALSE;
  CComboBox m_type, m_branch;
};
