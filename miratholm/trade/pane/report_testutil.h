// What the trade report grids' tests read of a drawn cell, and a stock order record filled from
// an order of the test's making.
#pragma once
#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/trade/grid/CLombReportCtrl.h"
#include "miratholm/trade/pane/CTradeReportRecords.h"

namespace reporttest {

// What the grid draws in a cell of a row.
inline XTP_REPORTRECORDITEM_METRICS DrawCell(CLombReportCtrl* grid, int row, int item) {
  CXTPReportRow* r = grid->GetRows()->GetAt(row);
  XTP_REPORTRECORDITEM_DRAWARGS args;
  args.pControl = grid;
  args.pRow = r;
  args.pItem = r->GetRecord()->GetItem(item);
  args.pColumn = grid->GetColumns()->Find(item);
  XTP_REPORTRECORDITEM_METRICS m;
  r->GetItemMetrics(&args, &m);
  return m;
}

// The stock order record over an order of the test's making.
struct StockOrderProbe : CQuickStockAuthQuery {
  using CQuickStockAuthQuery::CQuickStockAuthQuery;
  void Fill(const COrder& o) { FillCells(o, 0, 0); }
};

}  // namespace reporttest
