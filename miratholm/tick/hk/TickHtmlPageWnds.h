// The tick windows of the symbol's further information pages: institutional trading, margin,
// main brokers, financial reports, calendar, revenue, holdings, profit estimates, rating
// agencies, chip analysis, dividends and net positions. Each is a server page shown in the tick pane's one
// browser window (CTickHtmlSinkBaseWnd) and only fixes its page kind.
#pragma once
#include "miratholm/tick/hk/CTickHtmlSinkBaseWnd.h"

#define GOX_TICK_PAGE_WND(Name, pageKind)         \
  class Name : public CTickHtmlSinkBaseWnd {     \
    DECLARE_DYNCREATE(Name)                      \
   public:                                       \
    Name() : CTickHtmlSinkBaseWnd(pageKind) {}   \
  };

GOX_TICK_PAGE_WND(CTickInstWnd, 3)            // kind 10
GOX_TICK_PAGE_WND(CTickMarginWnd, 4)          // kind 11
GOX_TICK_PAGE_WND(CTickMajorWnd, 5)           // kind 15
GOX_TICK_PAGE_WND(CTickReportWnd, 7)          // kind 16
GOX_TICK_PAGE_WND(CTickCalendarWnd, 8)        // kind 17
GOX_TICK_PAGE_WND(CRatingAgencyWnd, 18)       // kind 34
GOX_TICK_PAGE_WND(CProfitEstimateWnd, 20)     // kind 33
GOX_TICK_PAGE_WND(CChipAnysisWnd, 21)         // kind 35
GOX_TICK_PAGE_WND(CTickHoldingStockWnd, 39)   // kind 29
GOX_TICK_PAGE_WND(CTickDividendWnd, 40)       // kind 36
GOX_TICK_PAGE_WND(CTickIncomeWnd, 41)         // kind 14
GOX_TICK_PAGE_WND(CPane1NetWnd, 55)           // kind 41

#undef GOX_TICK_PAGE_WND

// Names the windows above to the tick pane's table of kinds; once at start-up.
void RegisterTickPageKinds();
