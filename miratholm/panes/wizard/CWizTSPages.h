// The settings wizard's display page of the time-and-sales pane (pane mode 5, dialog 262): the
// symbol list, the screen layout, a list with columns or a marquee with its speed, the header,
// up/down-symbol and title lines, the symbol lock, the product filter, the sort order and the
// fonts. It keeps working values taken from the wizard's settings object before it is shown and
// the wizard's Finish writes them back; the list, the layout and the sort order are choices of
// the settings object itself and reach it the moment they are made. UI thread only.
#pragma once
#include "miratholm/common/style/CFontSizeComboBox.h"
#include "miratholm/layout/settings/sheets/CModePropertySheet.h"
#include "platform/mfc/CButton.h"
#include "platform/mfc/CComboBox.h"
#include "platform/mfc/CEdit.h"

class VURModeData;

class CWizTSDisplayPage : public CModePropertyPage {
 public:
  static constexpr UINT kTemplate = 262, kTitle = 47113;
  static constexpr int kList = 1121, kPickList = 1101, kList2 = 1122, kPickList2 = 1102, kTypeList = 1162,
                       kTypeMarquee = 1161, kColumn = 1245, kMarquee = 1243, kHeader = 1181, kUpDown = 1183,
                       kShowTitle = 1182, kLock = 1184, kFilterProd = 1185, kSort0 = 1163, kSort1 = 1164,
                       kUIType = 1247, kFontSize = 1244, kTextFace = 1242, kDigitFace = 1246, kLabelColumn = 1141,
                       kLabelMarquee = 1142, kLabelType = 1143, kSeparator1 = 1146, kSeparator2 = 1147;

  CWizTSDisplayPage();

  void LoadFromModeData(CModeData* data) override;
  void SaveToModeData(CModeData* data) override;
  void ResetControls() override;
  BOOL Commit() override { return TRUE; }

  int m_nType = 1, m_nMarquee = 0, m_nColumn = 1, m_nFontSize = 16;
  CString m_strTextFace, m_strDigitFace;
  int m_nShowHeader = 1, m_nShowUpDown = 1, m_nShowTitle = 1, m_nLock = 0, m_nFilterProd = 0;
  CEdit m_edList, m_edList2;
  CButton m_rdTypeList, m_rdTypeMarquee, m_chkHeader, m_chkUpDown, m_chkShowTitle, m_chkLock, m_chkFilterProd,
      m_rdSort0, m_rdSort1;
  CComboBox m_cbColumn, m_cbMarquee, m_cbUIType, m_cbTextFace, m_cbDigitFace;
  CFontSizeComboBox m_cbFontSize;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override {}
  afx_msg void OnPaint();
  afx_msg void OnChooseList();
  afx_msg void OnTypeRadio();
  afx_msg void OnSort0();
  afx_msg void OnSort1();
  afx_msg void OnCheck(UINT id);
  afx_msg void OnMarquee();
  afx_msg void OnColumn();
  afx_msg void OnUITypeChange();
  afx_msg void OnFontSize();
  afx_msg void OnTextFace();
  afx_msg void OnDigitFace();
  DECLARE_MESSAGE_MAP()

 private:
  VURModeData* Data() const;
  void ShowListName(int type, const CString& id);
  void ShowTypeGroups(int type);
  void FillUITypeCombo();
  void ShowUIType(int type);
};
