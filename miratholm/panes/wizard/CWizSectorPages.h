// The settings wizard's group page of the sector pane (pane mode 9, dialog 275): the sector group
// and its sub-group from the sector-group table. The keys are working values taken from the
// wizard's settings object before the page is shown; only the national-index flag of the chosen
// group reaches the object at once (the pages after this one depend on it). Finish writes the
// keys, the flag and, for the national index, no fields past the first four. UI thread only.
#pragma once
#include "miratholm/layout/settings/sheets/sector/CSectorModePropertySheet.h"

class CWizSectorGroupPage : public CModePropertyPage {
 public:
  static constexpr UINT kTemplate = 275;
  static constexpr int kGroup = 1243, kSubGroup = 1242;
  static constexpr int kStepPlace = 8499, kDivider = 8500;
  // The page's step entry.
  static constexpr UINT kTitle = 47127;

  CWizSectorGroupPage();

  void LoadFromModeData(CModeData* data) override;
  void SaveToModeData(CModeData* data) override;
  void ResetControls() override;
  BOOL Commit() override { return TRUE; }

  const CString& WorkingGroup() const { return m_group; }
  const CString& WorkingSubGroup() const { return m_subGroup; }
  bool WorkingNational() const { return m_national; }

  CComboBox m_cbGroup, m_cbSubGroup;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override {}
  afx_msg void OnPaint();
  afx_msg void OnGroup();
  afx_msg void OnSubGroup();
  DECLARE_MESSAGE_MAP()

 private:
  void FillGroups();
  void FillSubGroups();
  CString SelectedGroupKey() const;
  void NoteNational();

  SectorGroupTables m_tables;
  CString m_groupId, m_group, m_subGroup;
  bool m_national = false;
};
