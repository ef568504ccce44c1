// The settings sheet of the quote pane (pane mode 4): a working copy of the pane's settings and
// two pages, the general page first and the group and alert page. The pane copies its settings
// into m_data, runs the sheet and takes m_data back on OK. Restore-defaults takes mode 4's
// default without its column widths; save-as-default stores the working copy as that default
// without column widths, with the first scrolled column 0 and the Init flag set. UI thread only.
#pragma once
#include "miratholm/layout/settings/sheets/CModePropertySheet.h"
#include "miratholm/quote/grid/CQuoteModeData.h"
#include "miratholm/quote/grid/sheet/CQuoteGeneralPage.h"
#include "miratholm/quote/grid/sheet/CQuoteGroupAlertPage.h"

class CQuoteModePropertySheet : public CModePropertySheet {
 public:
  static constexpr const char* kKind = "29F9FFB3-CEEA-47b3-8B4F-E1BC7A5F57EE";

  explicit CQuoteModePropertySheet(CWnd* parent);
  ~CQuoteModePropertySheet() override;

  // Command 5052: after a Yes the working copy takes mode 4's default (its own flags kept),
  // without column widths, validated; every shown page shows it.
  void RestoreQuoteDefaults();
  // Command 5051: every shown page committed, then after a Yes mode 4's default takes the working
  // copy; FALSE when a page refused, the user said No or the defaults could not be written.
  BOOL SaveQuoteAsDefault();

  CQuoteModeData m_data;
  CQuoteGeneralPage m_pageGeneral;
  CQuoteGroupAlertPage m_pageGroups;

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
};
