// The group page of the quote pane's settings sheet (dialog 307): the groups the pane offers as
// tabs, chosen from the available ones (the user lists, the account lists and every non-empty
// group of the symbol-list manager) into a check list whose ticks mark the selected groups, with
// add, remove and reorder; whether the pane shows its message column; and the pane's market
// alert conditions, one check box per condition with its numbers in spin boxes, usable only for
// a market the login entitles; and the alerts whose messages the pane shows, chosen by category
// and sub-category from the alert catalogue, ordered and ticked when active. Groups, conditions
// and alerts reach the working copy on Commit, the message column at once. UI thread only.
#pragma once
#include <memory>
#include <vector>

#include "clientlibs/goxUI/CGoxIconButton.h"
#include "clientlibs/goxUI/CGoxSpinBox.h"
#include "clientlibs/goxUI/CGoxToolTip.h"
#include "miratholm/layout/settings/sheets/AlertCatalogue.h"
#include "miratholm/layout/settings/sheets/CModePropertySheet.h"
#include "platform/mfc/CButton.h"
#include "platform/mfc/CCheckListBox.h"
#include "platform/mfc/CComboBox.h"
#include "platform/mfc/CListBox.h"
#include "platform/mfc/CStringArray.h"

class CQuoteModeData;

constexpr UINT IDD_QUOTE_GROUP_PAGE = 307;

class CQuoteGroupAlertPage : public CModePropertyPage {
 public:
  // One group the page offers: its list-id type (1 user lists, 2 groups, 3 special groups,
  // 6 account lists) and its id.
  struct Entry {
    int kind = 0;
    CString id;
  };

  CQuoteGroupAlertPage();
  // The same page on another template whose two alert combo boxes (the categories, then their
  // sub-categories) have the ids given.
  CQuoteGroupAlertPage(UINT templateID, UINT caption, int categoryID, int subCategoryID);

  void ResetControls() override;
  BOOL Commit() override;

  // One control of the condition section: a condition's check box or one of its numbers.
  struct ConditionRow {
    int market, condition;
    int kind;  // 0 check box, 1 spin box
    int id, parent, object;
    int value, min, max, decimals;
  };

  void AddGroup();
  void RemoveGroup();
  void MoveGroup(bool up);
  void AddAlert();
  void RemoveAlert();
  void MoveAlert(bool up);

  CGoxIconButton m_btnUp, m_btnDown;
  CButton m_btnAdd, m_btnRemove, m_chkMessage;
  CListBox m_lbAvailable;
  CCheckListBox m_lbChosen;
  CButton m_condChecks[3];
  CDeltaSpinBox m_condSpins[3];
  std::vector<ConditionRow> m_conditionRows;
  CComboBox m_cbAlertCategory, m_cbAlertSub;
  CAlertListBox m_lbAlerts;
  CAlertCheckListBox m_lbChosenAlerts;
  CButton m_btnAlertAdd, m_btnAlertRemove;
  CGoxIconButton m_btnAlertUp, m_btnAlertDown;
  CGoxToolTip m_tip;  // the move buttons' tips

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override {}
  BOOL OnApply() override { return Commit(); }
  afx_msg void OnDestroy();
  afx_msg void OnAvailableChange();
  afx_msg void OnChosenChange();
  afx_msg void OnAdd() { AddGroup(); }
  afx_msg void OnRemove() { RemoveGroup(); }
  afx_msg void OnUp() { MoveGroup(true); }
  afx_msg void OnDown() { MoveGroup(false); }
  afx_msg void OnMessageField();
  afx_msg void OnConditionCheck(UINT id);
  afx_msg void OnAlertAdd() { AddAlert(); }
  afx_msg void OnAlertRemove() { RemoveAlert(); }
  afx_msg void OnAlertUp() { MoveAlert(true); }
  afx_msg void OnAlertDown() { MoveAlert(false); }
  afx_msg void OnAlertCategory();
  afx_msg void OnAlertSubCategory();
  afx_msg void OnChosenAlertChange();
  DECLARE_MESSAGE_MAP()

 protected:
  // The settings the page shows and commits into: the sheet's working copy.
  virtual CQuoteModeData* Data() const;
  // The chosen groups, ticked groups, conditions and alerts into the settings.
  void CommitGroups();
  void CommitConditions();
  void CommitAlerts();

  // Whether a restored group is also ticked when its stored position is a ticked one (a stored
  // group no longer offered moves the later ones up, so a ticked group keeps its tick); the
  // ticked indices tick in any case.
  bool m_bTickByPosition = true;

 private:
  void BuildAvailable();
  void FillAvailableFromNames();
  void RemoveChosenFromAvailable();
  void SetReorderButtons(int position);
  void SetAddRemoveButtons();
  void Refuse();
  void ResetConditions();
  void EnableConditionValues(int checkID);
  // The alert section.
  struct AlertCategory {
    CAlertGroup group;
    int market = -1;
    CAlertDefRecord* records = nullptr;  // owned
    int count = 0;
  };
  void ResetAlerts();
  void FreeAlertTables();
  void SelectSubCategoryAlerts();
  void FillAvailableAlerts();
  void RemoveChosenAlerts();
  void SetAlertReorderButtons(int position);
  void SetAlertAddRemoveButtons();
  int SelectedCategoryMarket() const;

  int m_idAlertCategory, m_idAlertSub;
  std::vector<std::unique_ptr<Entry>> m_entries;
  CStringArray m_names;  // every available group's name, in the order offered
  CStringArray m_groupIDs;
  CUIntArray m_groupTypes;
  CUIntArray m_selected;
  std::vector<AlertCategory> m_alertCategories;
  std::vector<CAlertDefRecord*> m_subAlerts;  // the selected sub-category's definitions
};
