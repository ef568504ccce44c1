// The settings wizard's two pages of the advance/decline pane (pane mode 3): the series, its
// chart type, the overlap and the line width (dialog 257), then the title line and the fonts
// (dialog 258, the mode's last page). Each keeps working values taken from the wizard's settings
// object before it is shown; its controls change only those, and the wizard's Finish writes them
// back. Series 11 and 12, which stored settings may hold though the list never offers them, are
// drawn as bars only and never over the index. UI thread only.
#pragma once
#include "clientlibs/goxUI/CGoxLineWidthComboBox.h"
#include "miratholm/common/style/CFontSizeComboBox.h"
#include "miratholm/layout/settings/sheets/CModePropertySheet.h"
#include "platform/mfc/CButton.h"
#include "platform/mfc/CComboBox.h"

class CWizAdvTypePage : public CModePropertyPage {
 public:
  static constexpr UINT kTemplate = 257, kTitle = 47108;
  static constexpr int kSeries = 1242, kType1 = 1161, kType2 = 1162, kOverlap = 1183, kLineWidth = 1243;

  CWizAdvTypePage();

  void LoadFromModeData(CModeData* data) override;
  void SaveToModeData(CModeData* data) override;
  void ResetControls() override;
  BOOL Commit() override { return TRUE; }

  int m_nSeries = 0, m_nType = 0, m_nOverlap = 0, m_nLineWidth = 0;
  CComboBox m_cbSeries;
  CGoxLineWidthComboBox m_cbLineWidth;
  CButton m_rdType1, m_rdType2, m_chkOverlap;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override {}
  afx_msg void OnPaint();
  afx_msg void OnSeriesChange();
  afx_msg void OnType();
  afx_msg void OnOverlap();
  afx_msg void OnLineWidth();
  DECLARE_MESSAGE_MAP()
};

class CWizAdvFontPage : public CModePropertyPage {
 public:
  static constexpr UINT kTemplate = 258, kTitle = 47109;
  static constexpr int kShowTitle = 1182, kFontSize = 1243, kTextFace = 1242, kDigitFace = 1244;

  CWizAdvFontPage();

  void LoadFromModeData(CModeData* data) override;
  void SaveToModeData(CModeData* data) override;
  void ResetControls() override;
  BOOL Commit() override { return TRUE; }

  int m_nShowTitle = 0, m_nFontSize = 16;
  CString m_strTextFace, m_strDigitFace;
  CButton m_chkShowTitle;
  CFontSizeComboBox m_cbFontSize;
  CComboBox m_cbTextFace, m_cbDigitFace;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override {}
  afx_msg void OnPaint();
  afx_msg void OnShowTitle();
  afx_msg void OnFontSize();
  afx_msg void OnTextFace();
  afx_msg void OnDigitFace();
  DECLARE_MESSAGE_MAP()
};
