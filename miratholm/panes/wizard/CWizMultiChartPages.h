// The settings wizard's two pages of the multi-chart pane (pane mode 12): the symbol list with
// its lock and the symbol-id line (dialog 285), then the grid, the cycling through the list, the
// marked symbol, the volume chart, the line width and the fonts (dialog 286, the mode's last
// page). Each keeps working values taken from the wizard's settings object before it is shown;
// its controls change only those, and the wizard's Finish writes them back. UI thread only.
#pragma once
#include "clientlibs/goxSymbol/CListID.h"
#include "clientlibs/goxUI/CGoxIconButton.h"
#include "clientlibs/goxUI/CGoxLineWidthComboBox.h"
#include "clientlibs/goxUI/CGoxSpinBox.h"
#include "clientlibs/goxUI/CGoxToolTip.h"
#include "miratholm/common/style/CFontSizeComboBox.h"
#include "miratholm/layout/settings/sheets/CModePropertySheet.h"
#include "platform/mfc/CButton.h"
#include "platform/mfc/CComboBox.h"
#include "platform/mfc/CEdit.h"

class CWizMultiChartListPage : public CModePropertyPage {
 public:
  static constexpr UINT kTemplate = 285, kTitle = 47137;
  static constexpr int kListName = 1121, kPickList = 1101, kLock = 1181, kShowSymbolID = 1183;

  CWizMultiChartListPage();

  void LoadFromModeData(CModeData* data) override;
  void SaveToModeData(CModeData* data) override;
  void ResetControls() override;
  BOOL Commit() override { return TRUE; }

  int m_nListType = -1;
  CString m_strListID;
  int m_nLock = 0, m_nShowSymbolID = 1;
  CEdit m_edList;
  CButton m_chkLock, m_chkShowSymbolID;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override {}
  BOOL OnApply() override { return Commit(); }
  afx_msg void OnChooseList();
  afx_msg void OnLock();
  afx_msg void OnShowSymbolID();
  DECLARE_MESSAGE_MAP()

 private:
  void ShowListName();
};

class CWizMultiChartLayoutPage : public CModePropertyPage {
 public:
  static constexpr UINT kTemplate = 286, kTitle = 47138;
  static constexpr int kRow = 1123, kCol = 1124, kCycle = 1185, kCycleTime = 1122, kMarkOn = 1182, kMark = 1125,
                       kSearch = 1102, kVolChart = 1183, kLineWidth = 1242, kFontSize = 1245, kTextFace = 1243,
                       kDigitFace = 1244, kSeparator = 1146;

  CWizMultiChartLayoutPage();

  void LoadFromModeData(CModeData* data) override;
  void SaveToModeData(CModeData* data) override;
  void ResetControls() override;
  // The grid and cycle ranges, then a marked symbol that must be given and must resolve.
  BOOL Commit() override;

  int m_nCycleTime = 3, m_nRow = 3, m_nCol = 3;
  CString m_strMarkID, m_strMarkText;
  int m_nLineWidth = 0, m_nFontSize = 0;
  CString m_strTextFace, m_strDigitFace;
  int m_nCycleMode = 0, m_nMark = 0, m_nVolChart = 0;
  CGoxSpinBox m_spRow, m_spCol, m_spCycleTime;
  CButton m_chkCycle, m_chkMark, m_chkVolChart;
  CEdit m_edMark;
  CGoxIconButton m_btnSearch;
  CGoxLineWidthComboBox m_cbLineWidth;
  CFontSizeComboBox m_cbFontSize;
  CComboBox m_cbTextFace, m_cbDigitFace;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnKillActive() override;
  void OnOK() override {}
  void OnCancel() override;
  BOOL OnApply() override { return Commit(); }
  afx_msg void OnPaint();
  afx_msg void OnCycle();
  afx_msg void OnMarkOn();
  afx_msg void OnVolChart();
  afx_msg void OnMarkSearch();
  afx_msg void OnMarkKillFocus();
  afx_msg void OnLineWidth();
  afx_msg void OnFontSize();
  afx_msg void OnTextFace();
  afx_msg void OnDigitFace();
  DECLARE_MESSAGE_MAP()

 private:
  BOOL ApplyMarkText(const CString& text);
  void ShowMark();

  CGoxToolTip m_tip;
  BOOL m_busy = FALSE;
};
