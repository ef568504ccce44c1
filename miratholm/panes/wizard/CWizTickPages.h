// The settings wizard's pages of the tick pane (pane mode 1). The layout page (dialog 251): the
// pane's layout (five picture icons, exactly one checked), the kind in the layout's free slot,
// the tab strip with its side and automatic rotation (every 3..180 s, checked only while
// rotation is on), the title and group-information bands and the pane's fonts. The page keeps
// working values taken from the wizard's settings object before it is shown; its controls
// change only those, and the wizard's Finish writes them back. UI thread only.
#pragma once
#include <vector>

#include "clientlibs/goxUI/CGoxIconButton.h"
#include "clientlibs/goxUI/CGoxSpinBox.h"
#include "clientlibs/goxUI/CGoxToolTip.h"
#include "miratholm/common/style/CFontSizeComboBox.h"
#include "miratholm/layout/settings/sheets/CModePropertySheet.h"
#include "platform/mfc/CButton.h"
#include "platform/mfc/CComboBox.h"
#include "platform/mfc/CImageList.h"

class CWizTickLayoutPage : public CModePropertyPage {
 public:
  static constexpr UINT kTemplate = 251, kTitle = 47102;
  static constexpr int kFirstLayout = 1103, kLastLayout = 1107, kCycleTime = 1121, kSeparator1 = 1141,
                       kSeparator2 = 1142, kAlignTop = 1161, kAlignBottom = 1162, kShowTab = 1181,
                       kShowTitle = 1182, kRotate = 1183, kShowGroupInfo = 1186, kKind = 1242, kFontSize = 1243,
                       kTextFace = 1244, kDigitFace = 1245;

  CWizTickLayoutPage();

  void LoadFromModeData(CModeData* data) override;
  void SaveToModeData(CModeData* data) override;
  void ResetControls() override;
  BOOL Commit() override { return UpdateData(TRUE); }

  // The free slot's list for a layout: every kind in the wizard's order less those the layout
  // shows itself; from an icon click (keep) the kind given stays selected when still offered,
  // otherwise the layout's default kind is. The working kind is not changed.
  void FillKindCombo(int layout, BOOL keep, int kind);
  // The icon of id checked and the layout its number; an id off the icons unchecks all five.
  void SelectLayoutIcon(int id);
  // The item data of the list's entries, in order.
  std::vector<int> OfferedKinds();

  int m_nCycleTime = 5, m_nFontSize = 0, m_nKind = 0, m_nLayout = 4;
  CString m_strTextFace, m_strDigitFace;
  int m_nShowTitle = 1, m_nRotate = 0, m_nShowTab = 0, m_nTabAlign = 2, m_nShowGroupInfo = 0;

  CGoxModeIcon m_icons[5];
  CComboBox m_cbKind, m_cbTextFace, m_cbDigitFace;
  CFontSizeComboBox m_cbFontSize;
  CButton m_chkShowTab, m_rdAlignTop, m_rdAlignBottom, m_chkRotate, m_chkShowTitle, m_chkShowGroupInfo;
  CGoxSpinBox m_spCycleTime;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override { Commit(); }
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnDestroy();
  afx_msg void OnPaint();
  afx_msg void OnLayoutIcon(UINT id);
  afx_msg void OnKind();
  afx_msg void OnFontSize();
  afx_msg void OnTextFace();
  afx_msg void OnDigitFace();
  afx_msg void OnShowTab();
  afx_msg void OnAlign(UINT id);
  afx_msg void OnRotate();
  afx_msg void OnShowTitle();
  afx_msg void OnShowGroupInfo();
  DECLARE_MESSAGE_MAP()

 private:
  BOOL LoadLayoutImages();
  BOOL CreateLayoutIcon(int i);

  CImageList m_images;
  CGoxToolTip m_tip;
};
