// The settings wizard's page of the quick-report pane (pane mode 15, dialog 290): the report
// type and, for type 8, the trade-bar link, as the settings sheet's page offers them. The type
// and the link are working values taken from the wizard's settings object before the page is
// shown; Finish writes the type (0..19 only) and, for type 8 only, the link. UI thread only.
#pragma once
#include "miratholm/layout/settings/sheets/report/CQuickReportModePropertySheet.h"

class CWizQuickReportTypePage : public CQuickReportTypePage {
 public:
  static constexpr UINT kTemplate = 290;
  static constexpr int kThirdCombo = 1244;
  // The page's step entry.
  static constexpr UINT kTitle = 47142;

  CWizQuickReportTypePage() : CQuickReportTypePage(kTemplate, kTitle, kThirdCombo) {}

  void LoadFromModeData(CModeData* data) override;
  void SaveToModeData(CModeData* data) override;
};
