// The settings sheet of the quote pane (pane mode 4): a working copy of the pane's settings and
// two pages, the general page first and the group and alert page. The pane copies its settings
// into m_data, runs the sheet and takes m_data back on OK. Restore-defaults takes mode 4's
// default without its column widths; save-as-default stores the working copy as that default
// without column widths, with the first scrolled column 0 and the Init flag set. UI thread only.
#pragma once
#include "miratholm/layout/settings/sheets/CModePropertySheet.h"
#include "miratholm/layout/settings/sheets/ModeSheetKit.h"
#include "miratholm/quotepane/grid/CQuoteModeData.h"
#include "miratholm/quotepane/grid/sheet/CQuoteGeneralPage.h"
#include "miratholm/quotepane/grid/sheet/CQuoteGroupAlertPage.h"

// Restore of mode 4's default keeps the working copy's own flags; both ways leave the column
// widths out.
class CQuoteModePropertySheet : public TModePropertySheet<CQuoteModeData> {
 public:
  static constexpr const char* kKind = "29F9FFB3-CEEA-47b3-8B4F-E1BC7A5F57EE";

  explicit CQuoteModePropertySheet(CWnd* parent);
  ~CQuoteModePropertySheet() override;

  CQuoteGeneralPage m_pageGeneral;
  CQuoteGroupAlertPage m_pageGroups;

 protected:
  void Copy(CQuoteModeData& to, const CQuoteModeData& from) override {
    to.AssignSettings(from);
    to.ResetColumnWidths(0);
  }
  void PrepareDefault(CQuoteModeData& def) override { def.SetFirstCol(0); }
};
