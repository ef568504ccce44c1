// The settings sheet of the match-report pane (pane mode 14): a working copy of the pane's
// settings and its display page (dialog 326: fill list or ticker with its speed, fonts, title
// line, report kinds). Alt+G shows the page. The account page, which verifies trading accounts
// with the order-routing service, is absent. UI thread only.
#pragma once
#include "miratholm/common/style/CFontSizeComboBox.h"
#include "miratholm/layout/settings/report/CReportModeData.h"
#include "miratholm/layout/settings/sheets/ModeSheetKit.h"

constexpr UINT IDD_MATCH_REPORT_DISPLAY_PAGE = 326;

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

 private:
  CMatchReportModeData* Data() const;
};

class CMatchReportModePropertySheet : public TModePropertySheet<CMatchReportModeData> {
 public:
  static constexpr const char* kKind = "019A0778-1123-44b5-9F83-D36B924ABEBE";
  explicit CMatchReportModePropertySheet(CWnd* pPane);

  CMatchReportDisplayPage m_pageDisplay;

 protected:
  void Copy(CMatchReportModeData& to, const CMatchReportModeData& from) override { to = from; }
};
