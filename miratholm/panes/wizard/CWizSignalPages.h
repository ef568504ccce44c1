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
#include "platform/mfc/CButton.h"

class CSignalModeData;

// One row of the condition page's control table: a check box (type 0) that switches a market's
// condition on, or a value box (type 1) that the check box owns.
struct SignalConditionControl {
  int market, kind, type, id, owner, index, value, min, max, decimals;
};

class CWizSignalConditionPage : public CModePropertyPage {
 public:
  static constexpr UINT kTemplate = 294;
  static constexpr int kStepPlace = 8499, kDivider = 8500;
  static constexpr int kFirstCheck = 1181, kLastCheck = 1186;

  CWizSignalConditionPage();

  void LoadFromModeData(CModeData* data) override;
  void SaveToModeData(CModeData* data) override;
  void ResetControls() override;
  // FALSE when a switched-on condition's value is out of its range (the value box tells the user).
  BOOL Commit() override { return UpdateData(TRUE); }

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
