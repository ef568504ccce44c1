// One entry of a quote pane's row-order table: which symbol (or group title) a shown row holds.
// Every operation of the pane and of its grids reads rows through this table.
#pragma once
#include "platform/mfc/CString.h"

// Stock indexes from this value up mark group-title rows: the n-th carries n times it.
constexpr int kQuoteGroupRowBase = 100000;

struct CQuoteRow {
  int nStockIndex = -1;  // index into the pane's symbol list, or a group-title mark
  int nListPos = -1;     // place in the list's own order, group rows counted
  double dSortValue = -2147483648.0;
  CString strSymbol;
  CString strText;  // sort text of a symbol row, title of a group row

  bool IsGroupRow() const { return nStockIndex >= kQuoteGroupRowBase; }
};
