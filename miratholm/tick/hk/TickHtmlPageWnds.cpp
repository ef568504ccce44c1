/*
 * Makes the further information windows creatable by class and enters each in the tick pane's
 * table under its kind. RegisterTickPageKinds has to run before a pane is asked for one of these
 * kinds. The numbers here are the pane's kinds, not the page kinds the constructors pass on:
 * CTickInstWnd is kind 10 but shows page kind 3.
 */
#include "miratholm/tick/hk/TickHtmlPageWnds.h"

#include "miratholm/tick/CTickPaneWnd.h"

// MFC creates such a class through its default constructor, which takes no arguments, so each
// constructor has to fix the page kind itself.
IMPLEMENT_DYNCREATE(CTickInstWnd, CTickHtmlSinkBaseWnd)
IMPLEMENT_DYNCREATE(CTickMarginWnd, CTickHtmlSinkBaseWnd)
IMPLEMENT_DYNCREATE(CTickMajorWnd, CTickHtmlSinkBaseWnd)
IMPLEMENT_DYNCREATE(CTickReportWnd, CTickHtmlSinkBaseWnd)
IMPLEMENT_DYNCREATE(CTickCalendarWnd, CTickHtmlSinkBaseWnd)
IMPLEMENT_DYNCREATE(CRatingAgencyWnd, CTickHtmlSinkBaseWnd)
IMPLEMENT_DYNCREATE(CProfitEstimateWnd, CTickHtmlSinkBaseWnd)
IMPLEMENT_DYNCREATE(CChipAnysisWnd, CTickHtmlSinkBaseWnd)
IMPLEMENT_DYNCREATE(CTickHoldingStockWnd, CTickHtmlSinkBaseWnd)
IMPLEMENT_DYNCREATE(CTickDividendWnd, CTickHtmlSinkBaseWnd)
IMPLEMENT_DYNCREATE(CTickIncomeWnd, CTickHtmlSinkBaseWnd)
IMPLEMENT_DYNCREATE(CPane1NetWnd, CTickHtmlSinkBaseWnd)

void RegisterTickPageKinds() {
  RegisterTickHtmlSink();
  SetTickChildClass(10, RUNTIME_CLASS(CTickInstWnd));
  SetTickChildClass(11, RUNTIME_CLASS(CTickMarginWnd));
  SetTickChildClass(14, RUNTIME_CLASS(CTickIncomeWnd));
  SetTickChildClass(15, RUNTIME_CLASS(CTickMajorWnd));
  SetTickChildClass(16, RUNTIME_CLASS(CTickReportWnd));
  SetTickChildClass(17, RUNTIME_CLASS(CTickCalendarWnd));
  SetTickChildClass(29, RUNTIME_CLASS(CTickHoldingStockWnd));
  SetTickChildClass(33, RUNTIME_CLASS(CProfitEstimateWnd));
  SetTickChildClass(34, RUNTIME_CLASS(CRatingAgencyWnd));
  SetTickChildClass(35, RUNTIME_CLASS(CChipAnysisWnd));
  SetTickChildClass(36, RUNTIME_CLASS(CTickDividendWnd));
  SetTickChildClass(41, RUNTIME_CLASS(CPane1NetWnd));
}
