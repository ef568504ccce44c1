// The settings sheet of the tick pane (pane mode 1): a working copy of the pane's settings and
// its general page. The pane copies its settings into m_data (CopyBaseFrom, then CopyValues),
// runs the sheet and takes m_data back on OK. Restore-defaults and save-as-default exchange the
// tick settings and fonts with mode 1's default, never the shared flag words. Alt+D, Alt+P and
// Alt+T show the general, chart and rotation pages. UI thread only.
#pragma once
#include "miratholm/layout/settings/sheets/CModePropertySheet.h"
#include "miratholm/layout/settings/sheets/ModeSheetKit.h"
#include "miratholm/layout/settings/sheets/tick/CTickChartPage.h"
#include "miratholm/layout/settings/sheets/tick/CTickGeneralPage.h"
#include "miratholm/layout/settings/sheets/tick/CTickRotatePage.h"
#include "miratholm/layout/settings/tick/CTickModeData.h"

class CTickModePropertySheet : public TModePropertySheet<CTickModeData> {
 public:
  static constexpr const char* kKind = "11547113-A908-4e8f-AF01-2F454F5898B0";

  explicit CTickModePropertySheet(CWnd* pPane);
  ~CTickModePropertySheet() override;

  CTickGeneralPage m_pageGeneral;
  CTickChartPage m_pageChart;
  CTickRotatePage m_pageRotate;

 protected:
  void Copy(CTickModeData& to, const CTickModeData& from) override { to.CopyValues(from); }
};
