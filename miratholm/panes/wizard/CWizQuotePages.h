// The settings wizard's four pages of the quote pane (pane mode 4). The list page (dialog 259):
// the symbol list the grid shows, through the symbol library's list dialog, and the symbol and
// group locks. The title page (dialog 260): the column title set (new and edited sets through
// the title library's dialogs) with its field names, the grid's rows and columns (1..5) and the
// display flags. The display page (dialog 261): the title line, cycling (every 3..180 s, checked
// and written only while cycling is on), the background cue and the fonts. The alert page
// (dialog 295, the mode's last page): the groups the pane offers as tabs, the market condition
// and the alerts, as on the settings sheet's group page; its message-column flag reaches the
// settings object at once. Every page keeps working values taken from the wizard's settings
// object before it is shown, and the wizard's Finish writes them back. UI thread only.
#pragma once
#include "clientlibs/goxUI/CGoxIconButton.h"
#include "clientlibs/goxUI/CGoxSpinBox.h"
#include "miratholm/common/style/CFontSizeComboBox.h"
#include "miratholm/layout/settings/sheets/CModePropertySheet.h"
#include "miratholm/quotepane/grid/CQuoteModeData.h"
#include "miratholm/quotepane/grid/sheet/CQuoteGroupAlertPage.h"
#include "platform/mfc/CButton.h"
#include "platform/mfc/CComboBox.h"
#include "platform/mfc/CEdit.h"

class CWizQuoteListPage : public CModePropertyPage {
 public:
  static constexpr UINT kTemplate = 259, kTitle = 62665;
  static constexpr int kPickList = 1101, kEditList = 1102, kListName = 1121, kLockSymbol = 1181, kLockGroup = 1182;

  CWizQuoteListPage();

  void LoadFromModeData(CModeData* data) override;
  void SaveToModeData(CModeData* data) override;
  void ResetControls() override;
  BOOL Commit() override { return TRUE; }
  // The name shown for a list: a symbol list's (type 1 or 6) or the default list's, a group's
  // (types 2 and 3; a group not found leaves the text as it was), else the default list's.
  void ShowListName(int type, const CString& id);

  int m_nListType = 0, m_nLockSymbol = 0;
  CString m_strListID;
  BYTE m_byLockGroup = 0;
  CEdit m_edList;
  CButton m_btnEditList, m_chkLockSymbol, m_chkLockGroup;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override {}
  afx_msg void OnPaint();
  afx_msg void OnChooseList();
  afx_msg void OnEditGroupList();
  afx_msg void OnLockSymbol();
  afx_msg void OnLockGroup();
  DECLARE_MESSAGE_MAP()
};

class CWizQuoteTitlePage : public CModePropertyPage {
 public:
  static constexpr UINT kTemplate = 260, kTitle = 62666;
  static constexpr int kNewTitle = 1102, kEditTitle = 1103, kFields = 1123, kRow = 1124, kColumn = 1125,
                       kAllSort = 1161, kPartialSort = 1162, kShowHeader = 1181, kUpDown = 1182, kSuttle = 1183,
                       kCursor = 1184, kSubTitle = 1185, kTitleSet = 1242;

  CWizQuoteTitlePage();

  void LoadFromModeData(CModeData* data) override;
  void SaveToModeData(CModeData* data) override;
  void ResetControls() override;
  BOOL Commit() override { return TRUE; }
  void FillTitleCombo();
  // The field names of the selected set, a new line before a name that would pass the width
  // reached so far (370 pixels more for each line).
  void ShowFieldPreview();

  CString m_strTitleID;
  int m_nRow = 1, m_nColumn = 1, m_nShowHeader = 1, m_nUpDown = 1, m_nSuttle = 1, m_nCursor = 0, m_nSubTitle = 1;
  BYTE m_byPartialSort = 1;
  CGoxIconButton m_btnNewTitle, m_btnEditTitle;
  CComboBox m_cbTitle;
  CEdit m_edFields;
  CGoxSpinBox m_spRow, m_spColumn;
  CButton m_chkShowHeader, m_chkUpDown, m_chkSuttle, m_chkCursor, m_chkSubTitle, m_rdAllSort, m_rdPartialSort;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL OnWizardFinish() override;
  void OnOK() override {}
  afx_msg void OnPaint();
  afx_msg void OnTitleChange();
  afx_msg void OnNewTitle();
  afx_msg void OnEditTitle();
  afx_msg void OnFlag(UINT id);
  afx_msg void OnSubTitle();
  afx_msg void OnSortKind();
  DECLARE_MESSAGE_MAP()

 private:
  void UpdateEditButton();
  void ShowSubTitleState();
  void ShowPartialSortState();
  CQuoteModeData* SheetData() const;
};

class CWizQuoteDisplayPage : public CModePropertyPage {
 public:
  static constexpr UINT kTemplate = 261, kTitle = 62667;
  static constexpr int kCycleTime = 1122, kShowTitle = 1182, kCycle = 1185, kBkCue = 1190, kTextFace = 1242,
                       kDigitFace = 1243, kFontSize = 1245;

  CWizQuoteDisplayPage();

  void LoadFromModeData(CModeData* data) override;
  void SaveToModeData(CModeData* data) override;
  void ResetControls() override;
  BOOL Commit() override { return UpdateData(TRUE); }

  int m_nShowTitle = 1, m_nCycle = 0, m_nCycleTime = 3, m_nBkCue = 0, m_nFontSize = 0;
  CString m_strTextFace, m_strDigitFace;
  CButton m_chkShowTitle, m_chkCycle, m_chkBkCue;
  CGoxSpinBox m_spCycleTime;
  CFontSizeComboBox m_cbFontSize;
  CComboBox m_cbTextFace, m_cbDigitFace;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override {}
  afx_msg void OnPaint();
  afx_msg void OnShowTitle();
  afx_msg void OnCycle();
  afx_msg void OnBkCue();
  afx_msg void OnFontSize();
  afx_msg void OnTextFace();
  afx_msg void OnDigitFace();
  DECLARE_MESSAGE_MAP()
};

// The settings sheet's group page on the wizard's template: it shows and commits into a working
// object of its own (the groups, alerts and conditions taken from the wizard's settings object),
// which Finish writes back; a range refusal of the condition keeps the groups as they were.
class CWizQuoteAlertPage : public CQuoteGroupAlertPage {
 public:
  static constexpr UINT kTemplate = 295, kTitle = 62668;
  static constexpr int kAlertGroup = 1243, kAlertSubGroup = 1242, kMessageField = 1184;

  CWizQuoteAlertPage();

  void LoadFromModeData(CModeData* data) override;
  void SaveToModeData(CModeData* data) override;
  BOOL Commit() override;

 protected:
  CQuoteModeData* Data() const override { return &m_work; }
  BOOL OnInitDialog() override;
  afx_msg void OnPaint();
  afx_msg void OnMessageFieldClick();
  afx_msg void OnAlertGroup() { OnAlertCategory(); }
  afx_msg void OnAlertSubGroup() { OnAlertSubCategory(); }
  DECLARE_MESSAGE_MAP()

 private:
  mutable CQuoteModeData m_work;
};
