// The settings sheet of the sector pane (pane mode 9): a working copy of the pane's settings and
// one page (dialog 317): the sector group and sub-group from the sector-group table, the table
// part (fields, header, up/down marks, cycling), the chart part (type, layout, tabs, rotation),
// title, index information, scatter plot and fonts. A group without sub-groups (the national
// index) offers only the first type, no rotation, no index information or scatter plot and only
// the first four fields. UI thread only.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "clientlibs/goxUI/CGoxSpinBox.h"
#include "miratholm/common/style/CFontSizeComboBox.h"
#include "miratholm/layout/settings/sector/CSectorModeData.h"
#include "miratholm/layout/settings/sheets/ModeSheetKit.h"

constexpr UINT IDD_SECTOR_PAGE = 317;

// The sector groups of the sector-group table, for the lists that offer them: the group keys in
// table order, each group's name, marker ("0": no sub-groups, the national index) and entries
// (group key, a comma and the sub-group's own key), and each entry's name.
struct SectorGroupTables {
  std::vector<CString> groupKeys, allEntries;
  std::map<CString, CString> groupNames, groupMarkers, subNames;
  std::map<CString, std::vector<CString>> groupEntries;

  // Rebuilt from the table; rows of fewer than five columns are skipped, consecutive rows of one
  // group key are one group, and a repeated sub-group key is one entry.
  void Build();
};

class CSectorSettingsPage : public CModePropertyPage {
 public:
  CSectorSettingsPage();
  void ResetControls() override;
  // FALSE after message 43504 (neither table nor chart; nothing stored) or 43522 (no field shown;
  // the cycle times, fields and faces are stored).
  BOOL Commit() override;

  CComboBox m_cbGroup, m_cbSubGroup;
  CButton m_chkTitle, m_chkTable, m_chkChart, m_rdType1, m_rdType2, m_rdType3, m_rdLayout1, m_rdLayout2, m_chkTab,
      m_chkCycle, m_chkChartRotate, m_chkHeader, m_chkUpDown, m_chkIdxInfo, m_chkScatter;
  CButton m_chkField[CSectorModeData::kFields];
  CGoxSpinBox m_spCycle, m_spChartCycle;
  CFontSizeComboBox m_cbFontSize;
  CComboBox m_cbTextFace, m_cbDigitFace;
  int m_nCycleSec = 3, m_nChartCycleTime = 3;
  bool m_bNational = false;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL OnApply() override { return Commit(); }
  void OnOK() override {}
  afx_msg void OnPaint();
  afx_msg void OnChart();
  afx_msg void OnTable();
  afx_msg void OnType();
  afx_msg void OnLayout();
  afx_msg void OnCycle();
  afx_msg void OnChartRotate();
  afx_msg void OnFlag(UINT id);
  afx_msg void OnFontSize();
  afx_msg void OnGroup();
  afx_msg void OnSubGroup();
  DECLARE_MESSAGE_MAP()

 private:
  CSectorModeData* Data() const;
  void BuildTables();
  void FillGroups();
  void FillSubGroups();
  void EnableChart(bool enable);
  void EnableTable(bool on);
  void ApplyNationalFields();
  void ApplyIdxInfoRule();
  CString SelectedGroupKey() const;

  SectorGroupTables m_tables;
};

class CSectorModePropertySheet : public TModePropertySheet<CSectorModeData> {
 public:
  static constexpr const char* kKind = "FA7BF1CA-48C2-4475-9638-0D18DA89F87A";
  explicit CSectorModePropertySheet(CWnd* pPane);

  CSectorSettingsPage m_page;

 protected:
  void Copy(CSectorModeData& to, const CSectorModeData& from) override { to = from; }
};
