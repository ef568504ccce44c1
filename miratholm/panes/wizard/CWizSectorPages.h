// The settings wizard's group page of the sector pane (pane mode 9, dialog 275): the sector group
// and its sub-group from the sector-group table. The keys are working values taken from the
// wizard's settings object before the page is shown; only the national-index flag of the chosen
// group reaches the object at once (the pages after this one depend on it). Finish writes the
// keys, the flag and, for the national index, no fields past the first four. UI thread only.
//
// The layout page (dialog 276): which parts the pane shows and how, the table's header, marks,
// fields and cycling and the chart's type, layout, tabs and rotation. Its values are working
// values too; it reads the national-index flag from the settings object each time it is shown,
// so a group chosen on the group page limits what it offers.
//
// The font page (dialog 277): the pane's font size, faces and title line, working values too.
#pragma once
#include "clientlibs/goxUI/CGoxSpinBox.h"
#include "miratholm/common/style/CFontSizeComboBox.h"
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
  // The first step: the sheet's Finish and Cancel answer Alt+K and Alt+C.
  BOOL OnSetActive() override;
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

class CWizSectorLayoutPage : public CModePropertyPage {
 public:
  static constexpr UINT kTemplate = 276;
  static constexpr int kCycleSec = 1121, kChartCycle = 1122, kType1 = 1161, kType2 = 1162, kType3 = 1163,
                       kLayout1 = 1166, kLayout2 = 1167, kTab = 1181, kTable = 1182, kChart = 1183, kIdxInfo = 1184,
                       kCycle = 1185, kChartRotate = 1186, kUpDown = 1187, kHeader = 1188, kField0 = 1189,
                       kScatter = 1197;
  static constexpr int kStepPlace = 8499, kDivider = 8500;
  static constexpr UINT kTitle = 47128;

  CWizSectorLayoutPage();

  void LoadFromModeData(CModeData* data) override;
  void SaveToModeData(CModeData* data) override;
  void ResetControls() override;
  // FALSE after message 43504 (neither table nor chart), a cycle time out of range, or 43522
  // (no field shown; this page comes to the front).
  BOOL Commit() override;
  BOOL OnSetActive() override;

  CSectorModeData& Working() { return m_w; }

  CButton m_chkTable, m_chkHeader, m_chkUpDown, m_chkCycle, m_chkChart, m_rdType1, m_rdType2, m_rdType3, m_rdLayout1,
      m_rdLayout2, m_chkTab, m_chkChartRotate, m_chkIdxInfo, m_chkScatter;
  CButton m_chkField[CSectorModeData::kFields];
  CGoxSpinBox m_spCycle, m_spChartCycle;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL OnApply() override { return Commit(); }
  void OnOK() override {}
  afx_msg void OnPaint();
  afx_msg void OnTable();
  afx_msg void OnChart();
  afx_msg void OnType();
  afx_msg void OnLayout();
  afx_msg void OnCycle();
  afx_msg void OnChartRotate();
  afx_msg void OnFlag(UINT id);
  DECLARE_MESSAGE_MAP()

 private:
  void TakeNational();
  void EnableTable(bool on);
  void EnableChart(bool on);
  void ShowNationalRules();

  CSectorModeData m_w;
  int m_nCycleSec = 3, m_nChartCycleTime = 3;
  bool m_national = false;
};

class CWizSectorFontPage : public CModePropertyPage {
 public:
  static constexpr UINT kTemplate = 277;
  static constexpr int kFontSize = 1243, kTextFace = 1242, kDigitFace = 1244, kShowTitle = 1184;
  static constexpr int kStepPlace = 8499, kDivider = 8500;
  static constexpr UINT kTitle = 47129;

  CWizSectorFontPage();

  void LoadFromModeData(CModeData* data) override;
  void SaveToModeData(CModeData* data) override;
  void ResetControls() override;
  BOOL Commit() override { return TRUE; }

  CFontSizeComboBox m_cbFontSize;
  CComboBox m_cbTextFace, m_cbDigitFace;
  CButton m_chkTitle;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override {}
  afx_msg void OnPaint();
  afx_msg void OnFontSize();
  afx_msg void OnFace();
  afx_msg void OnShowTitle();
  DECLARE_MESSAGE_MAP()

 private:
  CSectorModeData m_w;
};
