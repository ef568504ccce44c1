// The settings sheet of the tick pane (pane mode 1): a working copy of the pane's settings and
// its general page. The pane copies its settings into m_data (CopyBaseFrom, then CopyValues),
// runs the sheet and takes m_data back on OK. Restore-defaults and save-as-default exchange the
// tick settings and fonts with mode 1's default, never the shared flag words. Alt+D, Alt+P and
// Alt+T show the general, chart and rotation pages. UI thread only.
#pragma once
#include "miratholm/layout/settings/sheets/CModePropertySheet.h"
#include "miratholm/layout/settings/sheets/tick/CTickChartPage.h"
#include "miratholm/layout/settings/sheets/tick/CTickGeneralPage.h"
#include "miratholm/layout/settings/sheets/tick/CTickRotatePage.h"
#include "miratholm/layout/settings/tick/CTickModeData.h"

class CTickModePropertySheet : public CModePropertySheet {
 public:
  static constexpr const char* kKind = "11547113-A908-4e8f-AF01-2F454F5898B0";

  explicit CTickModePropertySheet(CWnd* pPane);
  ~CTickModePropertySheet() override;

  // Command 5052: after a Yes the working copy takes mode 1's tick settings and fonts, validated;
  // every shown page shows them.
  void RestoreTickDefaults();
  // Command 5051: every shown page committed, then after a Yes mode 1's default takes the working
  // copy's tick settings and fonts and the Init flag; FALSE when a page refused, the user said
  // No or the defaults could not be written.
  BOOL SaveTickAsDefault();

  CTickModeData m_data;
  CTickGeneralPage m_pageGeneral;
  CTickChartPage m_pageChart;
  CTickRotatePage m_pageRotate;

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  CButton m_shortcuts[3];
};
