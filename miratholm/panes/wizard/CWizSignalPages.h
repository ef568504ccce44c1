// The settings wizard's own pages of the signal pane (pane mode 8). The condition page (dialog
// 294) switches on, per market (Taiwan, Hong Kong, Shanghai), two conditions that each carry one
// value; the settings object turns every switched-on condition into one of the pane's built-in
// alerts. The page keeps its own list of conditions: taken from the wizard's settings object
// before the page is shown, rebuilt from the controls and written back only when the wizard
// finishes. UI thread only.
#pragma once
#include <vector>

#include "clientlibs/goxUI/CGoxSpinBox.h"
#include "miratholm/common/global/CAlertCondition.h"
#include "miratholm/layout/settings/sheets/CModePropertySheet.h"
#include "miratholm/layout/settings/sheets/signal/CSignalModePropertySheet.h"
#include "clientlibs/goxUI/CGoxIconButton.h"
#include "clientlibs/goxUI/CGoxToolTip.h"
#include "miratholm/common/style/CFontSizeComboBox.h"
#include "platform/mfc/CButton.h"
#include "platform/mfc/CCheckListBox.h"
#include "platform/mfc/CComboBox.h"
#include "platform/mfc/CEdit.h"
#include "platform/mfc/CStatic.h"
#include "clientlibs/goxSymbol/CListID.h"

class CSignalModeData;

// The access keys K and C on the wizard's Finish and Cancel buttons, each added once.
void AddWizardAccessKeys(CWnd* page);

// One row of the condition page's control table: a check box (type 0) that switches a market's
// condition on, or a value box (type 1) that the check box owns.
struct SignalConditionControl {
  int market, kind, type, id, owner, index, value, min, max, decimals;
};

class CWizSignalConditionPage : public CModePropertyPage {
 public:
  static constexpr UINT kTemplate = 294, kTitle = 47125;
  static constexpr int kStepPlace = 8499, kDivider = 8500;
  static constexpr int kFirstCheck = 1181, kLastCheck = 1186;

  CWizSignalConditionPage();

  void LoadFromModeData(CModeData* data) override;
  void SaveToModeData(CModeData* data) override;
  void ResetControls() override;
  // FALSE when a switched-on condition's value is out of its range (the value box tells the user).
  BOOL Commit() override { return UpdateData(TRUE); }
  BOOL OnSetActive() override;

  // The twelve rows in their order: per condition its check box, then its value box.
  static const std::vector<SignalConditionControl>& ControlTable();
  const std::vector<CAlertCondition>& WorkingConditions() const { return m_conditions; }

  CButton m_checks[6];
  CDeltaSpinBox m_values[6];

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override {}
  afx_msg void OnPaint();
  afx_msg void OnCheck(UINT id);
  DECLARE_MESSAGE_MAP()

 private:
  // Only the markets the login holds a right to may be switched on.
  void EnableByAuthorisation();
  void ShowConditions();
  void EnableValues(int checkId);
  // The six conditions in table order from the controls; an unchecked one keeps the values that
  // stored holds for it.
  void CollectConditions(const CSignalModeData& stored);

  std::vector<SignalConditionControl> m_table;
  std::vector<CAlertCondition> m_conditions;
};

// The signal pane's wizard display page (dialog 274, the mode's last page): the list (type 1:
// tabs, rotation, the optional columns in order and the shown ones) or the ticker (type 2:
// speed), and the fonts. Its controls change only its working values; Finish writes them.
class CWizSignalDisplayPage : public CModePropertyPage {
 public:
  static constexpr UINT kTemplate = 274, kTitle = 47126;
  static constexpr int kStepPlace = 8499, kDivider = 8500;
  static constexpr int kUp = 1101, kDown = 1102, kCycle = 1122, kType2 = 1161, kType1 = 1162, kShowTab = 1181,
                       kRotate = 1182, kColumns = 1202, kFontSize = 1243, kTextFace = 1244, kSpeed = 1245,
                       kDigitFace = 1246;

  CWizSignalDisplayPage();

  void LoadFromModeData(CModeData* data) override;
  void SaveToModeData(CModeData* data) override;
  void ResetControls() override;
  // FALSE with rotation on and a cycle time outside 3..180 (the spin box tells the user), or after
  // message 43529 with no column checked.
  BOOL Commit() override;
  void MoveColumn(bool up);

  int m_nType = 1, m_nSpeed = 2, m_nShowTab = 1, m_nRotate = 0, m_nCycleTime = 3, m_nFontSize = 16;
  CString m_strTextFace, m_strDigitFace;
  CUIntArray m_order, m_shown;

  CButton m_rdType2, m_rdType1;
  CComboBox m_cbSpeed;
  CButton m_chkShowTab, m_chkRotate;
  CGoxSpinBox m_spCycle;
  CCheckListBox m_lbColumns;
  CGoxIconButton m_btnUp, m_btnDown;
  CFontSizeComboBox m_cbFontSize;
  CComboBox m_cbTextFace, m_cbDigitFace;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override {}
  afx_msg void OnPaint();
  afx_msg void OnType();
  afx_msg void OnSpeed();
  afx_msg void OnShowTab();
  afx_msg void OnRotate();
  afx_msg void OnFontSize();
  afx_msg void OnTextFace();
  afx_msg void OnDigitFace();
  afx_msg void OnUp() { MoveColumn(true); }
  afx_msg void OnDown() { MoveColumn(false); }
  afx_msg void OnColumnSelChanged();
  DECLARE_MESSAGE_MAP()

 private:
  void ApplyType(int type);
  void FillColumnList();
  void CheckColumns();
  void UpdateMoveButtons(int index);

  CGoxToolTip m_tip;
};

// The signal pane's wizard filter page (dialog 273): the exchanges whose alerts are listed, a
// minimum price and a minimum average volume per market row, and an optional watch list. A row is
// usable only where the alert catalogue has a group of its market; a row switched off keeps its
// stored value. Working values until Finish.
class CWizSignalFilterPage : public CModePropertyPage {
 public:
  static constexpr UINT kTemplate = 273, kTitle = 47124;
  static constexpr int kRows = 6;
  static constexpr int kStepPlace = 8499, kDivider = 8500;
  static constexpr int kExchList = 1202, kExch = 1193, kFirstPriceCheck = 1181, kFirstPrice = 1121,
                       kFirstPriceLabel = 1141, kFirstVolumeCheck = 1187, kFirstVolume = 1127,
                       kFirstVolumeLabel = 1147, kList = 1194, kListName = 1133, kPickList = 1101;

  CWizSignalFilterPage();

  void LoadFromModeData(CModeData* data) override;
  void SaveToModeData(CModeData* data) override;
  void ResetControls() override;
  // FALSE after message 43512 with the exchange filter on and no exchange checked, or with a
  // switched-on floor out of its range (the spin box tells the user).
  BOOL Commit() override;
  void OnChooseList();

  int m_nPriceFlag[kRows] = {}, m_nPrice[kRows] = {}, m_nVolumeFlag[kRows] = {}, m_nVolume[kRows] = {};
  int m_nFilterByExch = 0, m_nSymbolList = 0, m_nMask = 0;
  CListID m_listID;

  CCheckListBox m_lbExch;
  CButton m_chkExch, m_chkList, m_btnList;
  CButton m_chkPrice[kRows], m_chkVolume[kRows];
  CGoxSpinBox m_spPrice[kRows], m_spVolume[kRows];
  CStatic m_stPrice[kRows], m_stVolume[kRows];
  CEdit m_edList;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override {}
  afx_msg void OnPaint();
  afx_msg void OnPriceCheck(UINT id);
  afx_msg void OnVolumeCheck(UINT id);
  afx_msg void OnExchCheck();
  afx_msg void OnExchChange();
  afx_msg void OnListCheck();
  DECLARE_MESSAGE_MAP()

 private:
  // The market bit each row needs.
  static int RowBit(int row) { return row < 4 ? 4 : row == 4 ? 2 : 1; }

  int m_nFlagEntry[6] = {-1, -1, -1, -1, -1, -1};
};

// The signal pane's wizard alert page (dialog 272, the mode's first page): the settings sheet's
// alert page on the wizard's dialog, whose top group list is 1243, its sub-groups 1242, the
// available alerts 1204 and the chosen ones 1202. Its Commit, in the wizard's Finish, sets the
// chosen and the checked alerts and starts the tabs' column widths afresh.
class CWizSignalAlertPage : public CSignalAlertPage {
 public:
  static constexpr UINT kTemplate = 272, kTitle = 47123;
  static constexpr int kGroup = 1243, kSubGroup = 1242, kAvailable = 1204, kChosen = 1202;
  static constexpr int kStepPlace = 8499, kDivider = 8500;

  CWizSignalAlertPage();

  // The page reads the wizard's settings object itself when its window is made.
  void LoadFromModeData(CModeData*) override {}
  // What Commit set, into another settings object than the wizard's own.
  void SaveToModeData(CModeData* data) override;
  BOOL OnSetActive() override;

 protected:
  BOOL OnInitDialog() override;
  afx_msg void OnPaint();
  afx_msg void OnChosenDoubleClick() {}
  DECLARE_MESSAGE_MAP()
};
