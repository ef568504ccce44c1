// How the trade report pane's grids sort: every column of a market's orders or fills grid has a
// key computed from the row's order. Keys of different kinds never compare by value: kinds order
// date-and-time < text < side code < trade kind < order kind < integer < real, so in the stock
// price column every order without a price (an integer code) comes before every priced one. A
// column without a key gives the empty key (date-and-time without a value); empty keys are equal.
#pragma once
#include <utility>

#include "platform/mfc/afx.h"

class COrder;

struct CTradeReportSortKey {
  enum Kind { kTime = 0, kText, kSide, kTradeKind, kOrderKind, kInteger, kReal };
  Kind kind = kTime;
  bool empty = true;
  double number = 0;  // every kind but text
  CString text;

  static CTradeReportSortKey Time(double t);
  static CTradeReportSortKey Text(const CString& s);
  static CTradeReportSortKey Of(Kind k, double v);
  // <0, 0, >0.
  int Compare(const CTradeReportSortKey& other) const;
};

// The orders grid (bFills false) or the fills grid of market 0 (stocks), 1 (futures and options)
// or 2 (Hong Kong and overseas): the key pair (the column's key, its second key) of the column with that item index.
std::pair<CTradeReportSortKey, CTradeReportSortKey> TradeReportSortKeyOf(int nMarket, bool bFills, int nItem,
                                                                         const COrder& order);
