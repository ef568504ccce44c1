// The settings sheet of the match-report pane (pane mode 14): a working copy of the pane's
// settings, its display page (dialog 326: fill list or ticker with its speed, fonts, title line,
// report kinds) and its account page (dialog 327: the trading accounts whose reports the pane
// shows; an account joins the list only once the order-routing service has verified it with its
// check code). Alt+G and Alt+I show the pages. UI thread only.
#pragma once
#include <utility>

#include "clientlibs/DrixProxy/DrixProxy.h"
#include "clientlibs/goxUI/CGoxIconButton.h"
#include "miratholm/common/style/CFontSizeComboBox.h"
#include "miratholm/layout/settings/report/CReportModeData.h"
#include "miratholm/layout/settings/sheets/ModeSheetKit.h"
#include "miratholm/layout/settings/sheets/report/MatchReportAccountList.h"

#include "platform/mfc/CEdit.h"
#include "platform/mfc/CListCtrl.h"

constexpr UINT IDD_MATCH_REPORT_DISPLAY_PAGE = 326;
constexpr UINT IDD_MATCH_REPORT_ACCOUNT_PAGE = 327;

class CMatchReportDisplayPage : public CModePropertyPage {
 public:
  CMatchReportDisplayPage();
  void ResetControls() override;
  // Everything from the controls; never refuses.
  BOOL Commit() override;

  CButton m_rdList, m_rdTicker;
  CComboBox m_cbSpeed;
  CFontSizeComboBox m_cbFontSize;
  CComboBox m_cbTextFace, m_cbDigitFace;
  CButton m_chkTitle, m_chkKind1, m_chkKind2;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL OnApply() override { return Commit(); }
  void OnOK() override {}
  afx_msg void OnPaint();
  afx_msg void OnList();
  afx_msg void OnTicker();
  DECLARE_MESSAGE_MAP()

  // Another dialog with the same controls (the wizard's).
  CMatchReportDisplayPage(UINT nIDTemplate, UINT nIDCaption);
  // The settings the page shows and edits: the sheet's working copy here.
  virtual CMatchReportModeData* Data() const;
};

class CMatchReportAccountPage : public CModePropertyPage {
 public:
  static constexpr int kMaxAccounts = 1000;
  CMatchReportAccountPage();
  ~CMatchReportAccountPage() override;
  void SetHost(CMatchReportAccountPageHost host) { m_accounts.SetHost(std::move(host)); }

  // The list from the working copy's accounts of the current broker that the stock manager
  // authorises (others are dropped at the next OK), at most 1000.
  void ResetControls() override;
  // The listed accounts, with the current broker id, into the working copy; never refuses.
  BOOL Commit() override;
  static CString NormalizeAccount(const CString& account) { return CMatchReportAccountList::NormalizeAccount(account); }
  // The typed account, normalised, sent for verification (login and account feature first).
  void AddAccount() { m_accounts.AddAccount(); }
  // The selected account removed; the one at its place (or the last) selected.
  void DeleteAccount() { m_accounts.DeleteAccount(); }
  BOOL IsVerifying() const { return m_accounts.IsVerifying(); }
  // The request of the last verification sent.
  const DrixParamVerify& GetVerifyRequest() const { return m_accounts.GetVerifyRequest(); }
  int GetAccountCount() const { return m_accounts.GetAccountCount(); }
  CString GetAccount(int index) const { return m_accounts.GetAccount(index); }
  // The account keys (CMatchReportAccountList) first, then the page's own.
  BOOL PreTranslateMessage(MSG* pMsg) override;

  CGoxIconButton m_btnAdd, m_btnDelete;
  CEdit m_edAccount, m_edCode;
  CListCtrl m_lcAccounts;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL OnApply() override { return Commit(); }
  void OnOK() override {}
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  afx_msg void OnPaint();
  afx_msg void OnAdd() { AddAccount(); }
  afx_msg void OnDelete() { DeleteAccount(); }
  afx_msg void OnListClick(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg LRESULT OnServerNotify(WPARAM wParam, LPARAM lParam) { return m_accounts.OnVerifyNotify(wParam, lParam); }
  DECLARE_MESSAGE_MAP()

  CMatchReportAccountPage(UINT nIDTemplate, UINT nIDCaption);
  virtual CMatchReportModeData* Data() const;

 private:
  CMatchReportAccountList m_accounts{*this, m_lcAccounts, m_btnAdd, m_btnDelete, m_edAccount, m_edCode, kMaxAccounts, nullptr};
};

class CMatchReportModePropertySheet : public TModePropertySheet<CMatchReportModeData> {
 public:
  static constexpr const char* kKind = "019A0778-1123-44b5-9F83-D36B924ABEBE";
  explicit CMatchReportModePropertySheet(CWnd* pPane);

  CMatchReportDisplayPage m_pageDisplay;
  CMatchReportAccountPage m_pageAccount;

 protected:
  void Copy(CMatchReportModeData& to, const CMatchReportModeData& from) override { to = from; }
};
