/*
 * Gathers the separate registration calls of the pane modes into one, which the test fixture makes
 * before it creates a page view.
 */
#include "miratholm/panes/modes/ModePanes.h"

#include "miratholm/panes/modes/CAdvPaneWnd.h"
#include "miratholm/panes/modes/CBarPaneWnd.h"
#include "miratholm/panes/modes/CBidAskPaneWnd.h"
#include "miratholm/panes/modes/CEffectPaneWnd.h"
#include "miratholm/panes/modes/CQuickReportPaneWnd.h"
#include "miratholm/panes/modes/CSectorPaneWnd.h"
#include "miratholm/panes/modes/CUnassignedPaneWnd.h"
#include "miratholm/panes/modes/CUserPaneWnd.h"
#include "miratholm/panes/modes/VURPaneWnd.h"
#include "miratholm/panes/tools/CBaseAttrViewWnd.h"

// The test fixture runs this again for each test, so a registration added here must bear repeating
// within one process.
void RegisterModePanes() {
  RegisterUnassignedPaneMode();
  RegisterBarPaneMode();
  RegisterAdvPaneMode();
  RegisterTimeSalesPaneMode();
  RegisterEffectPaneMode();
  RegisterSectorPaneMode();
  RegisterBidAskPaneMode();
  RegisterUserPaneMode();
  RegisterQuickReportPaneMode();
  // Not one of the numbered modes the header lists.
  RegisterFundamentalsView();
}
