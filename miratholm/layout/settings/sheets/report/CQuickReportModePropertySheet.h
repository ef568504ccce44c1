// The settings sheet of the quick-report pane (pane mode 15): a working copy of the pane's
// settings and one page (dialog 328) that chooses the report type, some of them in market
// variants offered by the markets the active trade service's account supports, and the trade-bar
// link of report type 8. What the page needs of the application and the trade service comes in
// through IQuickReportHost (SetQuickReportHost); without one no market is supported and the
// market variants are hidden. UI thread only.
#pragma once
#include "miratholm/layout/settings/report/CReportModeData.h"
#include "miratholm/layout/settings/sheets/ModeSheetKit.h"

constexpr UINT IDD_QUICK_REPORT_PAGE = 328;

class IQuickReportHost {
 public:
  virtual ~IQuickReportHost() = default;
  // The market bits (1, 2, 16) the account of the active trade service supports.
  virtual int GetAccountSupportMask() = 0;
  // Whether the user may edit the system pages (the market variants show only then).
  virtual BOOL IsEditSystemPage() = 0;
};
void SetQuickReportHost(IQuickReportHost* host);

class CQuickReportTypePage : public CModePropertyPage {
 public:
  CQuickReportTypePage();
  void LoadFromWorkingCopy() override;
  void ResetControls() override;
  BOOL Commit() override;

  int m_layout = 0;
  BOOL m_syncTradeBar = FALSE;
  CButton m_rdType8, m_rdFamily0, m_rdFamily1, m_rdFamily3, m_rdType4;
  CComboBox m_cbFamily0, m_cbFamily1, m_cbFamily3;
  CButton m_chkSync;

 protected:
  // The same page on another dialog whose third family's combo box has the id thirdCombo (the
  // settings wizard's page).
  CQuickReportTypePage(UINT nIDTemplate, UINT nIDCaption, int thirdCombo);
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL OnApply() override { return Commit(); }
  void OnOK() override { Commit(); }
  afx_msg void OnTypeChanged();
  afx_msg void OnSync();
  DECLARE_MESSAGE_MAP()

 private:
  CQuickReportModeData* Data() const;
  void ArrangeTypeControls();
  void FillMarketCombos();
  void SelectTypeControls();
  int m_nCombo3;
};

class CQuickReportModePropertySheet : public TModePropertySheet<CQuickReportModeData> {
 public:
  static constexpr const char* kKind = "659AAB91-AB0B-497d-B938-2A5B0BB3CEC3";
  explicit CQuickReportModePropertySheet(CWnd* pPane);

  CQuickReportTypePage m_page;

 protected:
  void Copy(CQuickReportModeData& to, const CQuickReportModeData& from) override { to = from; }
};
