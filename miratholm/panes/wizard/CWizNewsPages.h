// The settings wizard's display page of the news pane (pane mode 11, dialog 283): the headline
// layout (1 headlines, 2 with the story below, 3 ticker), the ticker's speed, the title line and
// the font size and text face. It keeps working values taken from the wizard's settings object
// before it is shown; its controls change only those, and the wizard's Finish writes them back.
// UI thread only.
#pragma once
#include "miratholm/common/style/CFontSizeComboBox.h"
#include "miratholm/layout/settings/sheets/CModePropertySheet.h"
#include "platform/mfc/CButton.h"
#include "platform/mfc/CComboBox.h"

class CWizNewsDisplayPage : public CModePropertyPage {
 public:
  static constexpr UINT kTemplate = 283, kTitle = 47135;
  static constexpr int kHeadlines = 1162, kWithStory = 1163, kTicker = 1161, kSpeed = 1244, kShowTitle = 1182,
                       kFontSize = 1243, kTextFace = 1242, kSeparator = 1142;

  CWizNewsDisplayPage();

  void LoadFromModeData(CModeData* data) override;
  void SaveToModeData(CModeData* data) override;
  void ResetControls() override;
  BOOL Commit() override { return TRUE; }

  int m_nFontSize = 0, m_nSpeed = 2, m_nType = 1, m_nShowDetailWnd = 0, m_nShowTitle = 1;
  CString m_strTextFace;
  CButton m_rdHeadlines, m_rdWithStory, m_rdTicker, m_chkShowTitle;
  CComboBox m_cbSpeed, m_cbTextFace;
  CFontSizeComboBox m_cbFontSize;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override { Commit(); }
  afx_msg void OnPaint();
  afx_msg void OnTypeRadio();
  afx_msg void OnShowTitle();
  afx_msg void OnSpeed();
  afx_msg void OnFontSize();
  afx_msg void OnTextFace();
  DECLARE_MESSAGE_MAP()
};
