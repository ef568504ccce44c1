// The settings wizard's field page of the time-and-sales pane (pane mode 5, dialog 263, the
// mode's last page): which data fields the pane shows as columns, in which order, which of them
// are checked, and the symbol-id and symbol-name columns with the name form. The page edits the
// field pair of the settings object's current screen layout (layout 1 also offers the alert
// fields): adding and removing a field write the pair into the settings object at once, leaving
// the page writes the order and the check marks. The symbol columns and the name form are working
// values taken before the page is shown and written on Finish; one of the two columns must show.
// UI thread only.
#pragma once
#include "clientlibs/goxUI/CGoxIconButton.h"
#include "clientlibs/goxUI/CGoxToolTip.h"
#include "miratholm/layout/settings/sheets/CModePropertySheet.h"
#include "miratholm/panes/wizard/WizPageKit.h"
#include "miratholm/layout/settings/sheets/vur/VURFieldLists.h"
#include "platform/mfc/CButton.h"
#include "platform/mfc/CCheckListBox.h"
#include "platform/mfc/CComboBox.h"
#include "platform/mfc/CListBox.h"
#include "platform/mfc/CStringArray.h"

class VURModeData;

class CWizTSFieldPage : public CModePropertyPage, public WizListPairIds {
 public:
  static constexpr UINT kTemplate = 263, kTitle = 47114, kNeedIdOrName = 43521;
  static constexpr int kSymbolID = 1181, kSymbolName = 1182, kNameForm = 1242;

  CWizTSFieldPage();
  ~CWizTSFieldPage() override;

  void LoadFromModeData(CModeData* data) override;
  void SaveToModeData(CModeData* data) override;
  void ResetControls() override;
  // FALSE, after message 43521, when neither symbol column shows.
  BOOL Commit() override;

  void AddField();
  void RemoveField();
  void MoveField(bool up);

  // The list data of a field id (the alert fields -1..-9 as 12..20) and back.
  static DWORD_PTR FieldData(int id) { return vur_fields::FieldData(id); }
  static int FieldId(DWORD_PTR data) { return vur_fields::FieldCode(data); }

  int m_nNameField = 0, m_nShowSymbolID = 0, m_nShowSymbolName = 0;
  CStringArray m_arSelect, m_arCheck, m_arAlertSelect, m_arAlertCheck;
  CButton m_btnAdd, m_btnRemove, m_chkSymbolID, m_chkSymbolName;
  CGoxIconButton m_btnUp, m_btnDown;
  CListBox m_lbAvailable;
  CCheckListBox m_lbChosen;
  CComboBox m_cbNameForm;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  BOOL OnKillActive() override;
  void OnOK() override {}
  afx_msg void OnPaint();
  afx_msg void OnAdd() { AddField(); }
  afx_msg void OnRemove() { RemoveField(); }
  afx_msg void OnUp() { MoveField(true); }
  afx_msg void OnDown() { MoveField(false); }
  afx_msg void OnSymbolID();
  afx_msg void OnSymbolName();
  afx_msg void OnNameForm();
  afx_msg void OnChosenSelChanged();
  DECLARE_MESSAGE_MAP()

 private:
  VURModeData* Data() const;
  bool AlertPair() const;
  CStringArray& PageSelect() { return AlertPair() ? m_arAlertSelect : m_arSelect; }
  CStringArray& PageCheck() { return AlertPair() ? m_arAlertCheck : m_arCheck; }
  void CopyFieldArrays(VURModeData* d);
  void FillNameForms();
  void FillAvailable();
  void FillChosen();
  void StoreSelect();
  void StoreCheck();
  void StoreChosen();
  void StoreChecked();
  void UpdateAddRemove();
  void UpdateMoveButtons(int index);

  CGoxToolTip* m_tip = nullptr;
};
