// The settings sheet of the time-and-sales pane (pane mode 5): a working copy of the pane's
// settings, the general page (dialog 308: list, columns, scrolling display, flags, display type,
// user-interface type, sort field, fonts) and the field page (dialog 309: the shown fields of the
// current user-interface type in order, their marks, the symbol id and name columns). Alt+G and
// Alt+Q show the pages. UI thread only.
#pragma once
#include "clientlibs/goxUI/CGoxIconButton.h"
#include "clientlibs/goxUI/CGoxToolTip.h"
#include "miratholm/common/style/CFontSizeComboBox.h"
#include "miratholm/layout/settings/sheets/ModeSheetKit.h"
#include "miratholm/layout/settings/vur/VURModeData.h"
#include "platform/mfc/CCheckListBox.h"
#include "platform/mfc/CEdit.h"

constexpr UINT IDD_VUR_GENERAL_PAGE = 308;
constexpr UINT IDD_VUR_FIELD_PAGE = 309;

// The name of a field code (string 42002 + code without "%", or 63855 + k for the alert-only
// code -k); empty for a code that has none.
CString VURFieldName(int code);

class VURGeneralPage : public CModePropertyPage {
 public:
  VURGeneralPage();
  void ResetControls() override;
  // The two faces; never refuses.
  BOOL Commit() override;

  CComboBox m_cbColumn;
  CFontSizeComboBox m_cbFontSize;
  CEdit m_edList, m_edList2;
  CButton m_chkShowTitle, m_chkLock;
  CComboBox m_cbMarquee;
  CButton m_rdType1, m_rdType2, m_chkHeader, m_chkUpDown, m_chkFilterProd;
  CComboBox m_cbTextFace, m_cbDigitFace, m_cbUIType;
  CButton m_rdSort0, m_rdSort1;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL OnApply() override { return Commit(); }
  void OnOK() override {}
  afx_msg void OnPaint();
  afx_msg void OnPickList();
  afx_msg void OnType2();
  afx_msg void OnType1();
  afx_msg void OnSort0();
  afx_msg void OnSort1();
  afx_msg void OnCheck(UINT id);
  afx_msg void OnMarquee();
  afx_msg void OnFontSize();
  afx_msg void OnColumn();
  afx_msg void OnUIType();
  DECLARE_MESSAGE_MAP()

 private:
  VURModeData* Data() const;
  void ShowListName();
  void FillUITypes();
  void ShowUIGroups(int type);
  void ApplyType(int type);
};

class VURFieldPage : public CModePropertyPage {
 public:
  VURFieldPage();
  ~VURFieldPage() override;
  void ResetControls() override;
  // FALSE, after message 43521, when neither the symbol id nor the name is shown; the lists and
  // both flags are stored all the same.
  BOOL Commit() override;

  void AddField();
  void RemoveField();
  void MoveField(bool up);

  CButton m_btnAdd, m_btnRemove;
  CGoxIconButton m_btnUp, m_btnDown;
  CListBox m_lbAvailable;
  CCheckListBox m_lbChosen;
  CButton m_chkSymbolID, m_chkSymbolName;
  CComboBox m_cbNameField;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  BOOL OnKillActive() override;
  BOOL OnApply() override { return Commit(); }
  void OnOK() override {}
  afx_msg void OnAdd() { AddField(); }
  afx_msg void OnRemove() { RemoveField(); }
  afx_msg void OnUp() { MoveField(true); }
  afx_msg void OnDown() { MoveField(false); }
  afx_msg void OnSymbolName();
  afx_msg void OnChosenSelChanged();
  DECLARE_MESSAGE_MAP()

 private:
  VURModeData* Data() const;
  bool AlertPair() const;
  CStringArray& PageSelect() { return AlertPair() ? m_arAlertSelect : m_arSelect; }
  CStringArray& PageCheck() { return AlertPair() ? m_arAlertCheck : m_arCheck; }
  void CopyLists();
  void FillAvailable();
  void FillChosen();
  void WriteLists();
  void StoreCurrentPair();
  void UpdateAddRemove();
  void UpdateMoveButtons(int index);

  CGoxToolTip* m_pTip = nullptr;
  CStringArray m_arSelect, m_arCheck, m_arAlertSelect, m_arAlertCheck;
};

class VURModePropertySheet : public TModePropertySheet<VURModeData> {
 public:
  static constexpr const char* kKind = "D1BFAC37-51B6-4d57-A79A-69FC5EF07F99";
  explicit VURModePropertySheet(CWnd* pPane);

  VURGeneralPage m_pageGeneral;
  VURFieldPage m_pageField;

 protected:
  void Copy(VURModeData& to, const VURModeData& from) override { to.CopyFrom(from); }
};
