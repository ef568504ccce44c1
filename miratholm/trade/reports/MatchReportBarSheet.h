// The match-report bar's settings sheet: a working copy of the main frame's bar settings, its
// display page (the number of lines, the report kinds and the fonts) and the account page of the
// match-report pane's sheet (an account joins the list only once the order-routing service has
// verified it with its check code). UI thread only.
#pragma once
#include "miratholm/common/style/CFontSizeComboBox.h"
#include "miratholm/layout/settings/sheets/ModeSheetKit.h"
#include "miratholm/layout/settings/sheets/report/CMatchReportModePropertySheet.h"
#include "miratholm/trade/reports/MatchReportBar.h"

constexpr UINT IDD_MATCH_REPORT_BAR_PAGE = 339;

class CMatchReportBarPage : public CModePropertyPage {
 public:
  CMatchReportBarPage();
  void ResetControls() override;
  BOOL Commit() override;

  CComboBox m_cbRows;
  CFontSizeComboBox m_cbFontSize;
  CComboBox m_cbTextFace, m_cbDigitFace;
  CButton m_chkKind1, m_chkKind2;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL OnApply() override { return Commit(); }
  void OnOK() override {}

 private:
  CMatchReportBarData* Data() const;
};

class CMatchReportBarSheet : public CModePropertySheet {
 public:
  explicit CMatchReportBarSheet(CWnd* parent);

  CMatchReportBarData m_data;
  CMatchReportBarPage m_pageBar;
  CMatchReportAccountPage m_pageAccount;

 protected:
  BOOL OnInitDialog() override;
};
