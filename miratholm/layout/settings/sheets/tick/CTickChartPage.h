// The chart page of the tick pane's settings sheet (dialog 302): the intraday chart's type,
// price scale (with the percent of the percent scale, 1..100, checked only while that scale is
// chosen), labels, line colours, volume (with its scale and second option), benchmark, CDP,
// average line, price difference, odd-lot marks and line width. Everything is written on
// Commit, except that a symbol of types 26 and 27 turns CDP off as soon as the page shows.
// The volume check box keeps the scale and second option it hides. UI thread only.
#pragma once
#include "clientlibs/goxUI/CGoxLineWidthComboBox.h"
#include "clientlibs/goxUI/CGoxSpinBox.h"
#include "miratholm/layout/settings/sheets/CModePropertySheet.h"
#include "platform/mfc/CButton.h"

class CTickModeData;

constexpr UINT IDD_TICK_CHART_PAGE = 302;

class CTickChartPage : public CModePropertyPage {
 public:
  CTickChartPage();

  void ResetControls() override;
  BOOL Commit() override;

  CGoxSpinBox m_spPercent;
  CGoxLineWidthComboBox m_cbLineWidth;
  int m_percent = 3;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override { Commit(); }
  afx_msg void OnPaint();
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  afx_msg void OnVolume();
  afx_msg void OnPercentFocus();
  DECLARE_MESSAGE_MAP()

 private:
  CTickModeData* Data() const;
  int Checked(int id) const;
  void SetChecked(int id, BOOL on);
  void Show(int id, BOOL show);
  // Symbol type and sub type of the working copy's symbol and whether it has odd-lot trading
  // times; FALSE when there is no symbol or no key for it.
  BOOL SymbolTypes(int* type, int* subType, BOOL* oddLot) const;

  int m_rememberedScale = 0;  // 0 until remembered
  int m_rememberedSecond = 0;
};
