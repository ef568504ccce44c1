// The trade password dialog (11068): the password of a user id for one trade service; the
// dialog logs the service in itself (method 4) and ends with IDOK only when that login succeeded.
#pragma once

#include "platform/mfc/afxwin.h"

class CMgrYorv2;
class CTradeAccountUi;

enum { IDD_TRADE_PASSWORD = 11068, IDC_TPW_KEEP = 1181 };

class CTradePasswordDlg : public CDialog {
 public:
  explicit CTradePasswordDlg(CWnd* pParent = nullptr);
  void SetServiceID(const CString& tsid) { m_strTSID = tsid; }
  void SetUserID(const CString& uid) { m_strUID = uid; }
  void SetModule(CMgrYorv2* module) { m_pModule = module; }
  // The message boxes (refusals and the module's error text) go through it when set.
  void SetUi(CTradeAccountUi* ui) { m_pUi = ui; }
  BOOL CreateModeless(CWnd* pParent);
  int m_nResult = -1;  // how the dialog ended (-1: still open)

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  HCURSOR OnQueryDragIcon();
  DECLARE_MESSAGE_MAP()

 private:
  BOOL Login();
  void Finish(int result);
  void Tell(UINT textId);
  void Tell(const CString& text);

  CString m_strTSID, m_strUID;
  CMgrYorv2* m_pModule = nullptr;
  CTradeAccountUi* m_pUi = nullptr;
  int m_nLoginPending = 0;
  BOOL m_bModeless = FALSE;
  HICON m_hIcon = nullptr;  // the program's icon 2, for the window and its drag image
};
