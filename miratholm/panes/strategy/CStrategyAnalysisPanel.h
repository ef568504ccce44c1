// The analysis panel of the strategy-order view: the ticked legs' profit or one of their greeks
// over a range of underlying prices, for every leg and the strategy as a whole, at a number of
// days before the nearest expiry chosen on a slider (or typed), drawn as curves (the chart tab)
// or listed by price (the table tab). The value combo picks what the chart draws; the series
// combo picks all series, the total or one leg.
//
// UI thread only.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "miratholm/panes/strategy/CStrategyChartWnd.h"
#include "miratholm/panes/strategy/CStrategyLegSet.h"
#include "miratholm/panes/strategy/StrategyAnalysis.h"
#include "platform/mfc/CComboBox.h"
#include "platform/mfc/CEdit.h"
#include "platform/mfc/CListCtrl.h"
#include "platform/mfc/CSliderCtrl.h"
#include "platform/mfc/CStatic.h"
#include "platform/xtp/CXTPTabControl.h"

// The legs' palette of 30 colours (the total is red) and its use counts: a new leg takes the
// first entry no leg took yet, else the first of the least used; counts never go down, so the
// legs drawn keep their colours while others come and go.
constexpr int kAnalysisPaletteSize = 30;
COLORREF AnalysisLegColour(size_t i);
int TakeAnalysisColour(std::array<unsigned char, kAnalysisPaletteSize>* uses);
// A leg's entry in the series combo: string 37361 as the format of its side's text (37143 buy,
// 37144 sell) and its contract's name (UTF-8 in and out).
std::string AnalysisLegName(char side, const std::string& contract);

class CStrategyStatDlg;
class CStrategyAnalysisPanel;

// The value table lives in the tab control, so its selection changes come back to it; it
// hands them to its panel, which remembers the selected price.
class CAnalysisTable : public CListCtrl {
 public:
  CStrategyAnalysisPanel* m_pPanel = nullptr;

 protected:
  afx_msg void OnItemChanged(NMHDR* hdr, LRESULT* result);
  DECLARE_MESSAGE_MAP()
};

class CStrategyAnalysisPanel : public CWnd {
 public:
  enum : UINT { kIdTab = 6946, kIdDays = 6951, kIdDaysEdit = 719, kIdKind = 680, kIdSeries = 681, kIdTable = 7016 };
  // A series colour (wParam below 0x10000: 0 the total, n leg n - 1; lParam the colour) or, with
  // wParam's high word 1, a recalculation.
  static constexpr UINT kMsgPanel = 0x5B0;
  BOOL CreatePanel(CWnd* parent, UINT id);
  // The legs (each a pack of one row's units) and their names; the days stay when they are
  // still within the legs' limit, else they become the limit (today).
  void SetLegs(std::vector<StrategyPack> legs, std::vector<std::string> names, double u, double sigma, int32_t today,
               std::vector<int> colours = {});
  void Recalculate();
  // The statistics dialog whose list the panel fills and whose parameter it uses (not owned;
  // none: the figures are not shown).
  void SetStatDialog(CStrategyStatDlg* dialog) { m_pStat = dialog; }

  // What the controls do, as the user would.
  void SelectTab(int tab);
  void SelectKind(int kind);
  void SelectSeries(int choice);
  void SetDays(int days);
  // A days text typed: above the slider's highest it is put back to the current days.
  void TypeDays(const CString& text);

  int GetDays() const { return m_days; }
  int GetDaysLimit() const { return m_limit; }
  int GetKind() const { return m_kind; }
  int GetTab() const { return m_tab; }
  const StrategyAnalysis& Analysis() const { return m_analysis; }
  const CStrategyLegSet& LegSet() const { return m_legSet; }
  CStrategyChartWnd& Chart() { return m_chart; }
  CXTPTabControl& Tabs() { return m_tabs; }
  CListCtrl& Table() { return m_table; }
  CComboBox& SeriesCombo() { return m_cbSeries; }
  CComboBox& KindCombo() { return m_cbKind; }
  CEdit& DaysEdit() { return m_edDays; }

 protected:
  afx_msg void OnSize(UINT, int cx, int cy);
  afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
  afx_msg void OnTabChange(NMHDR*, LRESULT* result);
  afx_msg void OnKindChange();
  afx_msg void OnSeriesChange();
  afx_msg void OnDaysEdit();
  afx_msg void OnTableItemChanged(NMHDR* hdr, LRESULT* result);
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  afx_msg LRESULT OnPanelMessage(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  friend class CAnalysisTable;
  void Show();
  // The figures of the ticked legs and the greeks at the underlying's price into the statistics
  // dialog's list.
  void FillStatistics();
  CStrategyStatDlg* m_pStat = nullptr;
  void FillTable();
  void FillSeriesCombo();
  void SyncDaysControls();
  const AnalysisSeries* ChosenSeries() const;

  CXTPTabControl m_tabs;
  CComboBox m_cbKind, m_cbSeries;
  CSliderCtrl m_slider;
  CEdit m_edDays;
  CStatic m_stDays;
  CStrategyChartWnd m_chart;
  CStrategyLegSet m_legSet;
  CAnalysisTable m_table;
  std::vector<StrategyPack> m_legs;
  std::vector<std::string> m_names;
  std::vector<int> m_colours;
  // Colours set for a leg, kept by its side and contract while the legs come and go.
  std::vector<std::pair<std::string, COLORREF>> m_setColours;
  StrategyAnalysis m_analysis;
  double m_u = 0, m_sigma = 0;
  int32_t m_today = 0;
  int m_days = 0, m_limit = 1, m_kind = 0, m_choice = 0, m_tab = 0;
  double m_selectedPrice = -1;
  bool m_setting = false;
};
