// The column tables of the trade report pane's grids: one table per market (0 Taiwan stocks, 1
// futures and options, 2 Hong Kong and overseas) and grid (orders, fills). A column shows the
// record item of its item index; the tables say which item is the check column, the buttons,
// the detail button and the status (the order's action cell), which columns sort and which
// show by default.
#pragma once
#include "miratholm/trade/grid/CLombReportCol.h"

struct CTradeReportColumnTable {
  const ReportColumnDef* pRows = nullptr;
  int nCount = 0;
  // Item indexes of the special columns; -1 where the grid has none (the fills grids' check
  // column is their column count, which names no column).
  int nCheck = -1, nButtons = -1, nDetail = -1, nStatus = -1;
  // Item count of the grid's row record.
  int nItems = 0;
};

// nMarket 0, 1 or 2; an empty table for any other market.
const CTradeReportColumnTable& TradeReportColumns(int nMarket, bool bFills);

// The caption ids of the tables (the columns' own, and the check column's).
enum : UINT {
  kStrRepName = 51001, kStrRepButtons = 51002, kStrRepTime = 51003, kStrRepTime2 = 51004, kStrRepSymbol = 51005,
  kStrRepSide = 51006, kStrRepPrice = 51007, kStrRepAvgPrice = 51008, kStrRepRemain = 51010, kStrRepVolume = 51011,
  kStrRepFilled = 51012, kStrRepFillShares = 51013, kStrRepFillLots = 51014, kStrRepDone = 51016, kStrRepStatus = 51017,
  kStrRepAmount = 51018, kStrRepForeignAvg = 51019, kStrRepOrdered = 51020, kStrRepCurrency = 51021, kStrRepNote = 51022,
  kStrRepPriceKind = 51023, kStrRepOrderNo = 51024, kStrRepKind = 51025, kStrRepCheck = 51026, kStrRepDetail = 51027,
  kStrRepOffset = 51028, kStrRepDate = 51029, kStrRepExtra = 51030, kStrRepCond = 51031, kStrRepForeignShares = 51036,
  kStrRepAccount = 51037,
  kStrRepForeignTime = 61003, kStrRepContract = 61034, kStrRepPriceCond = 62048, kStrRepOrderPrice = 62063,
};
