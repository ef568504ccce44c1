// The settings sheet of the K-line chart pane (pane mode 10): a working copy of the pane's
// settings and up to four pages over it (general 318, main chart 319, overlays 320, sub-charts
// 321). The opener builds the sheet with the page set it wants, copies the pane's settings into
// m_data, runs it and takes m_data back on OK. Alt+G, Alt+M, Alt+I and Alt+B show the general,
// main-chart, overlay and sub-chart pages when the sheet has them. Restore-defaults and
// save-as-default exchange the whole settings with mode 10's default. UI thread only.
#pragma once
#include <array>

#include "miratholm/layout/settings/kchart/CKChartModeData.h"
#include "miratholm/layout/settings/sheets/CModePropertySheet.h"
#include "miratholm/layout/settings/sheets/ModeSheetKit.h"
#include "miratholm/layout/settings/sheets/kchart/CKChartGeneralPage.h"
#include "miratholm/layout/settings/sheets/kchart/CKChartMainChartPage.h"
#include "miratholm/layout/settings/sheets/kchart/CKChartOverlayPage.h"
#include "miratholm/layout/settings/sheets/kchart/CKChartSubChartPage.h"

// Restore and save of mode 10's default exchange the whole settings (AssignFrom); a saved default
// leaves out the current frequency's area heights and the status index.
class CKChartPropertySheet : public TModePropertySheet<CKChartModeData> {
 public:
  static constexpr const char* kKind = "A6E715F1-89A3-44e6-939F-A30771894DA9";

  // type 2: the overlay and sub-chart pages; 3: the overlay page alone; else all four.
  CKChartPropertySheet(CWnd* pParent, int type);
  // No page yet: AddPagesByLevel follows, once, before the sheet is shown.
  explicit CKChartPropertySheet(CWnd* pParent);
  ~CKChartPropertySheet() override;

  // The pages the working copy's page flags offer: level 0 the main-chart page, level 1 the
  // overlay and sub-chart pages, 2 or more any of the four. Call after filling m_data.
  void AddPagesByLevel(int level);
  // Alt+letter of page i (0-3): nothing when the sheet lacks that page.
  void JumpToPage(int i);
  int IsPageInSheet(int i) const { return i >= 0 && i < 4 ? m_pageShown[static_cast<size_t>(i)] : 0; }

  CKChartGeneralPage m_pageGeneral;
  CKChartMainChartPage m_pageMain;
  CKChartOverlayPage m_pageOverlay;
  CKChartSubChartPage m_pageSub;

 protected:
  void Copy(CKChartModeData& to, const CKChartModeData& from) override { to.AssignFrom(from); }
  void PrepareDefault(CKChartModeData& def) override;
  void ShowShortcutPage(int i) override { JumpToPage(i); }

 private:
  CModePropertyPage* PageAt(int i);

  std::array<int, 4> m_pageShown{1, 1, 1, 1};
};
