// The settings sheet of every pane mode, whose pages and working copy the wizard borrows: the
// wizard's pages are the modes' own settings pages, never copies of them.
#include <memory>

#include "miratholm/layout/settings/sheets/adv/CAdvModePropertySheet.h"
#include "miratholm/layout/settings/sheets/bar/CBarModePropertySheet.h"
#include "miratholm/layout/settings/sheets/bidask/CBidAskModePropertySheet.h"
#include "miratholm/layout/settings/sheets/effect/CEffectModePropertySheet.h"
#include "miratholm/layout/settings/sheets/kchart/CKChartPropertySheet.h"
#include "miratholm/layout/settings/sheets/multichart/CMultiChartModePropertySheet.h"
#include "miratholm/layout/settings/sheets/news/CNewsModePropertySheet.h"
#include "miratholm/layout/settings/sheets/option/COptionModePropertySheet.h"
#include "miratholm/layout/settings/sheets/report/CMatchReportModePropertySheet.h"
#include "miratholm/layout/settings/sheets/report/CQuickReportModePropertySheet.h"
#include "miratholm/layout/settings/sheets/sector/CSectorModePropertySheet.h"
#include "miratholm/layout/settings/sheets/signal/CSignalModePropertySheet.h"
#include "miratholm/layout/settings/sheets/tick/CTickModePropertySheet.h"
#include "miratholm/layout/settings/sheets/user/CUserModePropertySheet.h"
#include "miratholm/layout/settings/sheets/vur/VURModePropertySheet.h"
#include "miratholm/panes/wizard/CWizardPropertySheet.h"
#include "miratholm/quotepane/grid/sheet/CQuoteModePropertySheet.h"

// Maps a pane mode number to a newly made settings sheet for that mode, built on the given pane
// and returned as the common base type. Nothing is cached: two calls with the same mode give two
// separate sheets, each owned by its caller and destroyed with the returned pointer. The pane is
// handed to the sheet's constructor unchecked, so it is up to the caller to pass a suitable one. A
// mode outside 1 to 16 gives a null pointer, which the caller has to test before using the sheet.
std::unique_ptr<CModePropertySheet> CreateWizardModeSheet(int mode, CWnd* pane) {
  // The numbers are the same 1 to 16 that DrawModeAnimation and ModeAnimationGif take, so a
  // renumbered or added mode has to change in both places, or the wizard would pair a picture with
  // another mode's pages.
  switch (mode) {
    case 1: return std::make_unique<CTickModePropertySheet>(pane);
    case 2: return std::make_unique<CBarModePropertySheet>(pane);
    case 3: return std::make_unique<CAdvModePropertySheet>(pane);
    case 4: return std::make_unique<CQuoteModePropertySheet>(pane);
    case 5: return std::make_unique<VURModePropertySheet>(pane);
    case 6: return std::make_unique<COptionModePropertySheet>(pane);
    case 7: return std::make_unique<CBidAskModePropertySheet>(pane);
    case 8: return std::make_unique<CSignalModePropertySheet>(pane);
    case 9: return std::make_unique<CSectorModePropertySheet>(pane);
    case 10: return std::make_unique<CKChartPropertySheet>(pane, 0);  // all four pages
    case 11: return std::make_unique<CNewsModePropertySheet>(pane);
    case 12: return std::make_unique<CMultiChartModePropertySheet>(pane);
    case 13: return std::make_unique<CUserModePropertySheet>(pane);
    case 14: return std::make_unique<CMatchReportModePropertySheet>(pane);
    case 15: return std::make_unique<CQuickReportModePropertySheet>(pane);
    case 16: return std::make_unique<CEffectModePropertySheet>(pane);
    // Covers 0, negative numbers and anything above 16: mode 17 makes no sheet, just as it has no
    // animation.
    default: return nullptr;
  }
}
