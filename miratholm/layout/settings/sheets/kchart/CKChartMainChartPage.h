// The main-chart page of the K-line chart settings sheet (dialog 319): chart type, price axis,
// the point-and-figure box (kind, size, reversal), the three-line-break line count and the
// compare symbol, each written to the main-chart record of every frequency. Type and axis show
// the chart's current frequency, the rest the first frequency's record. The box and line-count
// values are checked and stored on Commit only while their chart type is chosen; the compare
// symbol is resolved as typed, and the duel chart (type 4) cannot be left without one.
// UI thread only.
#pragma once
#include "clientlibs/goxUI/CGoxIconButton.h"
#include "clientlibs/goxUI/CGoxSpinBox.h"
#include "clientlibs/goxUI/CGoxToolTip.h"
#include "miratholm/layout/settings/sheets/CModePropertySheet.h"
#include "platform/mfc/CButton.h"
#include "platform/mfc/CComboBox.h"
#include "platform/mfc/CEdit.h"

class CKChartModeData;

constexpr UINT IDD_KCHART_MAIN_PAGE = 319;

class CKChartMainChartPage : public CModePropertyPage {
 public:
  CKChartMainChartPage();

  void ResetControls() override;
  BOOL Commit() override;
  BOOL ResolveCompareSymbol(const CString& text);
  // The type of the chosen radio, -1 when none is.
  int CheckedType();

  CGoxSpinBox m_spBoxSize, m_spReversal, m_spLineCount;
  // Indexed by chart type 0-6.
  CButton m_rdType[7];
  CEdit m_edCompare;
  CGoxIconButton m_btnSearch;
  CButton m_rdLinear, m_rdLog;
  CString m_symbolText;
  CComboBox m_cbBoxKind;
  CButton m_chkPage;
  int m_boxSize = 0, m_reversal = 3, m_lineCount = 3;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void OnOK() override {}
  BOOL OnKillActive() override;
  afx_msg void OnPaint();
  afx_msg void OnType();
  afx_msg void OnAxis();
  afx_msg void OnBoxKind();
  afx_msg void OnSearch();
  afx_msg void OnPageFlag();
  afx_msg void OnCompareKillFocus();
  DECLARE_MESSAGE_MAP()

 private:
  CKChartModeData* Data() const;
  void ShowBox();
  void ShowCompareSymbol();

  CGoxToolTip m_tip;
  BOOL m_busy = FALSE;
};
