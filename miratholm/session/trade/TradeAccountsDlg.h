// The trade-account dialogs of a service whose login allows several user ids: the list of the
// further user ids (UIDs) with their login state (add, move up and down, remove, log in, log
// out, close) and the login of one UID with a status line and a cancel that stops the running
// request. Both work on the service's identity entry (TradeUidStore.h) through the trade
// connection module.
#pragma once

#include <vector>

#include "clientlibs/goxUI/CGoxIconButton.h"
#include "platform/mfc/CDialog.h"
#include "platform/mfc/CListBox.h"
#include "platform/mfc/CString.h"

class CMgrYorv2;
class CTradeUidEntry;

enum {
  IDD_TRADE_UID_PASSWORD = 233,
  IDD_TRADE_ACCOUNTS = 218,
  IDD_TRADE_ACCOUNT_LOGIN = 225,
  IDC_ACC_UID = 1121,
  IDC_ACC_PASSWORD = 1122,
  IDC_ACC_STATUS = 1123,
  IDC_ACC_ADD = 1101,
  IDC_ACC_CLOSE = 1102,
  IDC_ACC_UP = 1103,
  IDC_ACC_DOWN = 1104,
  IDC_ACC_REMOVE = 1105,
  IDC_ACC_LOGIN = 1106,
  IDC_ACC_LOGOUT = 1107,
  IDC_ACC_LIST = 1202,
  IDC_ACC_LABEL = 1141,
};

// The dialogs' message boxes and their nested login dialog go through these, so that a caller
// (or a test) can answer them.
class CTradeAccountUi {
 public:
  virtual ~CTradeAccountUi() = default;
  // The message box's answer (headless: Yes / OK).
  virtual int Ask(CWnd* owner, const CString& text, UINT type);
};

// The password of one user id: shows the id, takes the password (read after IDOK).
class CTradeUidPasswordDlg : public CDialog {
 public:
  explicit CTradeUidPasswordDlg(CWnd* pParent = nullptr);
  CString m_strUID, m_strPassword;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
};

class CTradeAccountLoginDlg : public CDialog {
 public:
  CTradeAccountLoginDlg(const CString& uid, CWnd* pParent);
  CTradeAccountLoginDlg(const CString& uid, const CString& password, CWnd* pParent);

  void SetEntry(CTradeUidEntry* entry) { m_pEntry = entry; }
  void SetModule(CMgrYorv2* module) { m_pModule = module; }
  void SetUi(CTradeAccountUi* ui) { m_pUi = ui; }
  BOOL CreateModeless(CWnd* pParent);

  CString m_strUID, m_strPassword;
  BOOL m_bAutoSubmit = FALSE;
  BOOL m_bLoggedIn = FALSE;
  BOOL m_bResult = FALSE;
  int m_nResult = -1;  // how the dialog ended (-1: still open)
  CString GetStatus();

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnEditFocus();
  DECLARE_MESSAGE_MAP()

 private:
  int Ask(const CString& text, UINT type);
  void Finish(int result);

  CTradeUidEntry* m_pEntry = nullptr;
  CMgrYorv2* m_pModule = nullptr;
  CTradeAccountUi* m_pUi = nullptr;
  CTradeAccountUi m_defaultUi;
  BOOL m_bModeless = FALSE;
  UINT_PTR m_nTimer = 0;
};

class CTradeAccountsDlg : public CDialog {
 public:
  explicit CTradeAccountsDlg(CWnd* pParent);

  void SetEntry(CTradeUidEntry* entry) { m_pEntry = entry; }
  void SetModule(CMgrYorv2* module) { m_pModule = module; }
  void SetUi(CTradeAccountUi* ui) { m_pUi = ui; }
  BOOL CreateModeless(CWnd* pParent);

  struct Row {
    CString key, text;
    int loggedIn = 0;
  };
  const std::vector<Row>& Rows() const { return m_rows; }
  // A row's list text: its text and " (logged in)" or " (not logged in)".
  static CString RowText(const Row& row);
  int m_nResult = -1;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  // Runs the login dialog of one UID; its result (tests script it).
  virtual int RunLogin(CTradeAccountLoginDlg* dlg);
  afx_msg void OnAdd();
  afx_msg void OnClose();
  afx_msg void OnUp();
  afx_msg void OnDown();
  afx_msg void OnRemove();
  afx_msg void OnLogin();
  afx_msg void OnLogout();
  afx_msg void OnSelChange();
  DECLARE_MESSAGE_MAP()

 private:
  int Ask(const CString& text, UINT type);
  void FillList();
  void UpdateButtons();
  void RefreshLabel();
  void Move(int delta);
  void RebuildRow(int s);
  void SwitchTo(const CString& uid);
  void Finish(int result);

  CTradeUidEntry* m_pEntry = nullptr;
  CMgrYorv2* m_pModule = nullptr;
  CTradeAccountUi* m_pUi = nullptr;
  CTradeAccountUi m_defaultUi;
  BOOL m_bModeless = FALSE;
  std::vector<Row> m_rows;
  CListBox m_list;
  CGoxIconButton m_buttons[5];
};
