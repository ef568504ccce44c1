// The match-report bar's settings dialog (template 339): the followed accounts, the report kinds
// shown, the number of lines and the fonts of a copy of the main frame's bar settings. An
// account joins the list only once the order-routing service has verified it with its check
// code: the dialog sends the request and waits for the service's notice (0x482), its add and
// delete buttons locked meanwhile; Escape gives the wait up and keeps the dialog open.
// UI thread only.
#pragma once
#include "clientlibs/DrixProxy/DrixProxy.h"
#include "clientlibs/goxUI/CGoxIconButton.h"
#include "miratholm/common/style/CFontSizeComboBox.h"
#include "miratholm/layout/settings/sheets/report/MatchReportAccountList.h"
#include "miratholm/trade/reports/MatchReportBar.h"
#include "platform/mfc/CButton.h"
#include "platform/mfc/CComboBox.h"
#include "platform/mfc/CDialog.h"
#include "platform/mfc/CEdit.h"
#include "platform/mfc/CListCtrl.h"

constexpr UINT IDD_MATCH_REPORT_BAR_DIALOG = 339;

class CMatchReportBarDlg : public CDialog {
 public:
  enum : int {
    kAdd = 1101, kDelete = 1102, kAccountEdit = 1121, kCodeEdit = 1122, kKind1 = 1181, kKind2 = 1182, kAccountList = 1202,
    kRows = 1242, kFontSize = 1243, kTextFace = 1244, kDigitFace = 1245,
  };
  explicit CMatchReportBarDlg(CWnd* parent);
  ~CMatchReportBarDlg() override;

  // The settings shown come from, and OK's go to, the caller's (through the dialog's copy).
  void LoadFromSettings(const CMatchReportBarData* settings);
  void StoreToSettings(CMatchReportBarData* target) const;
  // Who authorises accounts, the user's name for the request and the notify list the service's
  // answers come through.
  void SetHost(CMatchReportAccountPageHost host) { m_accounts.SetHost(std::move(host)); }

  BOOL IsVerifying() const { return m_accounts.IsVerifying(); }
  const DrixParamVerify& GetVerifyRequest() const { return m_accounts.GetVerifyRequest(); }
  int GetAccountCount() const { return m_accounts.GetAccountCount(); }
  CString GetAccount(int index) const { return m_accounts.GetAccount(index); }
  const CMatchReportBarData& Settings() const { return m_data; }

  CListCtrl m_lcAccounts;
  CComboBox m_cbTextFace, m_cbDigitFace, m_cbRows;
  CFontSizeComboBox m_cbFontSize;
  CButton m_chkKind1, m_chkKind2;
  CGoxIconButton m_btnAdd, m_btnDelete;
  CEdit m_edAccount, m_edCode;

  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnDestroy();
  afx_msg void OnAddAccount() { m_accounts.AddAccount(); }
  afx_msg void OnDeleteAccount() { m_accounts.DeleteAccount(); }
  afx_msg void OnListChange(NMHDR*, LRESULT* result);
  afx_msg LRESULT OnVerifyNotify(WPARAM wParam, LPARAM lParam) { return m_accounts.OnVerifyNotify(wParam, lParam); }
  DECLARE_MESSAGE_MAP()

 private:
  void InitListData();

  CMatchReportBarData m_data;
  CMatchReportAccountList m_accounts{*this, m_lcAccounts, m_btnAdd, m_btnDelete, m_edAccount, m_edCode, 0,
                                     "CMatchReportBarDlg"};
};
