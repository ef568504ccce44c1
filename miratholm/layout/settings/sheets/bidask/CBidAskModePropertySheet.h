// The settings sheet of the bid/ask pane (pane mode 7): a working copy of the pane's settings,
// the general page (dialog 312: market, chart with its type, frequency, line width, tabs and
// rotation, table with its twelve columns and data mode, data type with its six choices, up/down
// limit, title, fonts) and the chart page (dialog 313: the chart kinds offered, in order, and the
// marked ones). Alt+J and Alt+T show the pages. UI thread only.
#pragma once
#include "clientlibs/goxUI/CGoxIconButton.h"
#include "clientlibs/goxUI/CGoxLineWidthComboBox.h"
#include "clientlibs/goxUI/CGoxSpinBox.h"
#include "clientlibs/goxUI/CGoxToolTip.h"
#include "miratholm/common/style/CFontSizeComboBox.h"
#include "miratholm/layout/settings/bidask/CBidAskModeData.h"
#include "miratholm/layout/settings/sheets/ModeSheetKit.h"
#include "platform/mfc/CCheckListBox.h"

constexpr UINT IDD_BIDASK_GENERAL_PAGE = 312;
constexpr UINT IDD_BIDASK_CHART_PAGE = 313;

class CBidAskGeneralPage : public CModePropertyPage {
 public:
  static constexpr int kColumns = 12;
  static constexpr int kChoices = CBidAskModeData::kChoices;

  CBidAskGeneralPage();
  void ResetControls() override;
  // FALSE, after its message, with neither chart nor table (43504), the chosen data without a
  // choice (43533), no column (43524) or a rotation period out of range (the spin box tells the
  // user); nothing is stored then.
  BOOL Commit() override;

  CButton m_chkChart, m_chkTab, m_chkTable;
  CComboBox m_cbType, m_cbMarket;
  CButton m_rdFreq101, m_rdFreq105, m_rdFreq115, m_rdModeOn, m_rdModeOff, m_rdAllData, m_rdChosenData;
  CFontSizeComboBox m_cbFontSize;
  CButton m_chkTitle, m_rdLimitOn, m_rdLimitOff;
  CButton m_chkChoice[kChoices];
  CString m_strMarketSymbols;
  CGoxSpinBox m_spCycle;
  CGoxLineWidthComboBox m_cbLineWidth;
  int m_nCycleTime = 5;
  CButton m_chkRotate;
  CComboBox m_cbTextFace, m_cbDigitFace;
  CButton m_chkColumn[kColumns];
  // What waits for OK.
  int m_nColumnsOn = 0;
  int m_nColumn[kColumns] = {};
  int m_nDataMode = 1, m_nUpDownLimit = 1, m_nDataType = 0;
  int m_nChoice[kChoices] = {};

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL OnApply() override { return Commit(); }
  void OnOK() override {}
  afx_msg void OnPaint();
  afx_msg void OnTab();
  afx_msg void OnChartOrTable();
  afx_msg void OnFreq();
  afx_msg void OnDataMode();
  afx_msg void OnUpDownLimit();
  afx_msg void OnDataKind();
  afx_msg void OnTitle();
  afx_msg void OnRotate();
  afx_msg void OnColumn(UINT id);
  afx_msg void OnChoice();
  afx_msg void OnMarket();
  afx_msg void OnType();
  afx_msg void OnFontSize();
  DECLARE_MESSAGE_MAP()

 private:
  CBidAskModeData* Data() const;
  void FillMarkets();
  void ApplyMarketRule();
  void RecomputeDataType();
  void EnableChoices(bool on);
};

// The controls of a bid/ask chart list page; the page derives from it besides its page class.
struct CBidAskChartListControls {
  CButton m_btnAdd, m_btnRemove;
  CGoxIconButton m_btnUp, m_btnDown;
  CListBox m_lbAvailable;
  CCheckListBox m_lbChosen;
};

// What the chart pages of the settings sheet and the settings wizard share: the chart kinds ids
// named into chosen, each taken out of available (the first available entry selected), the last
// chosen one selected and those of marked checked.
void ListChosenCharts(CListBox& available, CCheckListBox& chosen, const CUIntArray& ids, const CUIntArray& marked);

class CBidAskChartPage : public CModePropertyPage, public CBidAskChartListControls {
 public:
  CBidAskChartPage();
  ~CBidAskChartPage() override;
  void ResetControls() override;
  // ChartID and SelectChartID from the chosen list; never refuses.
  BOOL Commit() override;

  void AddKind();
  void RemoveKind();
  void MoveKind(bool up);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL OnApply() override { return Commit(); }
  void OnOK() override {}
  afx_msg void OnAdd() { AddKind(); }
  afx_msg void OnRemove() { RemoveKind(); }
  afx_msg void OnUp() { MoveKind(true); }
  afx_msg void OnDown() { MoveKind(false); }
  afx_msg void OnChosenSelChanged();
  DECLARE_MESSAGE_MAP()

 private:
  CBidAskModeData* Data() const;
  void FillAvailable();
  void UpdateAddRemove();
  void UpdateMoveButtons(int index);

  CGoxToolTip* m_pTip = nullptr;
  CUIntArray m_arChartID, m_arSelectChartID, m_arCatalogue;
};

class CBidAskModePropertySheet : public TModePropertySheet<CBidAskModeData> {
 public:
  static constexpr const char* kKind = "C7ACBC65-0FE9-4031-889D-62EA06D65AC0";
  explicit CBidAskModePropertySheet(CWnd* pPane);

  CBidAskGeneralPage m_pageGeneral;
  CBidAskChartPage m_pageChart;

 protected:
  void Copy(CBidAskModeData& to, const CBidAskModeData& from) override { to = from; }
};
