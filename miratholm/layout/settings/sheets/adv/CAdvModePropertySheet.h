// The settings sheet of the advance/decline pane (pane mode 3): a working copy of the pane's
// settings and one general page (dialog 305). The page writes the statistic, the drawing type,
// the overlap, the title and the font size at once; the line width and the faces on OK. The
// pane copies its settings into m_data (CopyBaseFrom, then the assignment), runs the sheet and
// takes m_data back on OK. UI thread only.
#pragma once
#include "clientlibs/goxUI/CGoxLineWidthComboBox.h"
#include "miratholm/common/style/CFontSizeComboBox.h"
#include "miratholm/layout/settings/adv/CAdvModeData.h"
#include "miratholm/layout/settings/sheets/ModeSheetKit.h"
#include "platform/mfc/CButton.h"
#include "platform/mfc/CComboBox.h"

constexpr UINT IDD_ADV_GENERAL_PAGE = 305;

class CAdvGeneralPage : public CModePropertyPage {
 public:
  CAdvGeneralPage();
  void ResetControls() override;

  CComboBox m_cbAdv, m_cbTextFace, m_cbDigitFace;
  CFontSizeComboBox m_cbFontSize;
  CGoxLineWidthComboBox m_cbLineWidth;
  CButton m_chkShowTitle, m_chkOverlap, m_rdType1, m_rdType2;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnPaint();
  afx_msg void OnAdvChange();
  afx_msg void OnFontSizeChange();
  afx_msg void OnShowTitle();
  afx_msg void OnOverlap();
  afx_msg void OnType();
  DECLARE_MESSAGE_MAP()

 private:
  CAdvModeData* Data() const;
};

// Restore-defaults and save-as-default exchange the settings with mode 3's default (the
// assignment), never the shared flag words.
class CAdvModePropertySheet : public TModePropertySheet<CAdvModeData> {
 public:
  static constexpr const char* kKind = "ACEA367F-CC39-4df6-B2A6-B5912269885E";

  explicit CAdvModePropertySheet(CWnd* pPane);

  CAdvGeneralPage m_pageGeneral;

 protected:
  void Copy(CAdvModeData& to, const CAdvModeData& from) override { to = from; }
};
