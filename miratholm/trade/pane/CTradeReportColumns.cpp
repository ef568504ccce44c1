/*
 * Holds the fixed column layouts of the trade report's order and fill grids and hands out the one
 * for a market and grid. Each row ties a record item to its caption, width and display flags;
 * Table() wraps a row array with its length and the item indexes of its special columns, and
 * TradeReportColumns() picks among the wrapped tables. The special indexes are written by hand
 * beside the arrays, so the two must change together.
 */
#include "miratholm/trade/pane/CTradeReportColumns.h"

#include <iterator>

namespace {

// Alignments: left, centred and right, each centred vertically.
constexpr int L = 4, C = 5, R = 6;
// A column: item, caption, width, sortable, alignment, shown by default, sized to fit. The
// buttons column holds its rows' buttons whole (cancel and change: two buttons of 38 pixels),
// so a change button is never cut to a sliver that takes no click.
#define COL(item, caption, width, sortable, align, shown, fit) \
  {RUNTIME_CLASS(CLombReportCol), item, caption, width, -1, sortable, align, false, shown, fit}
// The check column: not sortable, editable, icon 8.
#define CHECK(item) {RUNTIME_CLASS(CLombRepColCheck), item, kStrRepCheck, 19, 8, false, L, true, true, false}

// Items 2, 3, 12 and 19 are named again as check, buttons, status and detail in kTables. Moving
// one of them here without changing it there would give its role to another column. Item numbers
// are this grid's own: the price is item 7 here but item 4 in the stock fills.
const ReportColumnDef kStockOrders[] = {
    COL(0, kStrRepName, 60, true, C, false, true),         COL(1, kStrRepKind, 60, true, C, false, true),
    CHECK(2),                                             COL(3, kStrRepButtons, 78, false, L, true, false),
    COL(4, kStrRepSymbol, 60, true, C, true, true),      COL(5, kStrRepSide, 60, true, C, true, true),
    COL(6, kStrRepCond, 60, true, C, true, true),        COL(7, kStrRepPrice, 60, true, R, true, true),
    COL(8, kStrRepVolume, 60, true, R, true, true),      COL(9, kStrRepRemain, 60, true, R, false, true),
    COL(10, kStrRepFilled, 60, true, R, true, true),     COL(11, kStrRepAvgPrice, 60, true, R, true, true),
    COL(12, kStrRepStatus, 60, true, C, true, true),     COL(13, kStrRepTime, 60, true, C, true, true),
    COL(14, kStrRepDone, 60, true, R, false, true),      COL(15, kStrRepTime2, 60, true, C, false, true),
    COL(16, kStrRepDate, 60, true, C, false, true),      COL(17, kStrRepOrderNo, 60, true, C, false, true),
    COL(18, kStrRepExtra, 60, true, C, false, true),     COL(19, kStrRepDetail, 38, false, C, false, false),
};

// Items run from 0 to 7, so the check index 8 given in kTables matches no row. A ninth column
// numbered 8 would be taken for the check column unless that index moved to 9.
const ReportColumnDef kStockFills[] = {
    COL(0, kStrRepName, 60, true, C, false, true),          COL(1, kStrRepKind, 60, true, C, false, true),
    COL(2, kStrRepSymbol, 60, true, C, true, true),      COL(3, kStrRepSide, 60, true, C, true, true),
    COL(4, kStrRepPrice, 60, true, R, true, true),       COL(5, kStrRepFillShares, 60, true, R, true, true),
    COL(6, kStrRepTime, 60, true, C, true, true),        COL(7, kStrRepAmount, 60, true, R, false, true),
};

// In the table's order, which is the first order on screen.
const ReportColumnDef kFutOptOrders[] = {
    CHECK(1),                                             COL(2, kStrRepButtons, 78, false, L, true, false),
    COL(3, kStrRepContract, 60, true, C, true, true),    COL(4, kStrRepSide, 60, true, C, true, true),
    COL(10, kStrRepStatus, 60, true, C, true, true),     COL(5, kStrRepPrice, 60, true, R, true, true),
    COL(6, kStrRepVolume, 60, true, R, true, true),      COL(7, kStrRepRemain, 60, true, R, false, true),
    COL(12, kStrRepDone, 60, true, R, true, true),       COL(8, kStrRepFilled, 60, true, R, true, true),
    COL(9, kStrRepAvgPrice, 60, true, R, false, true),   COL(11, kStrRepTime, 60, true, C, true, true),
    COL(13, kStrRepTime2, 60, true, C, false, true),     COL(14, kStrRepDate, 60, true, C, false, true),
    COL(0, kStrRepName, 60, true, C, false, true),          COL(15, kStrRepOrderNo, 60, true, C, false, true),
    COL(16, kStrRepDetail, 38, false, C, false, false),
};

// The order's price (item 5) starts hidden and the fill's price (item 6) starts shown, so the two
// must not be swapped.
const ReportColumnDef kFutOptFills[] = {
    COL(0, kStrRepName, 60, true, C, false, true),          COL(1, kStrRepSide, 60, true, C, true, true),
    COL(2, kStrRepSymbol, 60, true, C, true, true),      COL(3, kStrRepOffset, 60, true, C, false, true),
    COL(4, kStrRepFillLots, 60, true, R, true, true),    COL(5, kStrRepOrderPrice, 60, true, R, false, true),
    COL(6, kStrRepPrice, 60, true, R, true, true),       COL(7, kStrRepTime, 60, true, C, true, true),
    COL(8, kStrRepNote, 60, true, C, false, true),
};

// The buttons column is 38 wide, room for one button where the other order grids have 78 for two.
// There is no detail column, hence the -1 in kTables, and the status is item 15.
const ReportColumnDef kOverseasOrders[] = {
    CHECK(0),                                             COL(1, kStrRepButtons, 38, false, L, true, false),
    COL(2, kStrRepForeignTime, 60, true, C, true, true), COL(3, kStrRepName, 60, true, C, false, true),
    COL(4, kStrRepSide, 60, true, C, true, true),        COL(5, kStrRepCurrency, 60, true, C, true, true),
    COL(6, kStrRepSymbol, 60, true, C, true, true),      COL(7, kStrRepRemain, 60, true, R, true, true),
    COL(8, kStrRepPrice, 60, true, R, true, true),       COL(9, kStrRepNote, 60, true, C, true, true),
    COL(10, kStrRepPriceCond, 60, true, C, false, true), COL(11, kStrRepFilled, 60, true, R, true, true),
    COL(12, kStrRepDone, 60, true, R, false, true),      COL(13, kStrRepAvgPrice, 60, true, R, false, true),
    COL(14, kStrRepOrderNo, 60, true, C, false, true),   COL(15, kStrRepStatus, 60, true, C, true, true),
    COL(16, kStrRepPriceKind, 60, true, C, false, false),
};

// The amount is item 1 here but the last item in the stock fills, so a record laid out for one
// fills grid cannot serve the other.
const ReportColumnDef kOverseasFills[] = {
    COL(0, kStrRepName, 60, true, C, false, true),             COL(1, kStrRepAmount, 60, true, R, false, true),
    COL(2, kStrRepSymbol, 60, true, C, true, true),         COL(3, kStrRepSide, 60, true, C, true, true),
    COL(4, kStrRepPrice, 60, true, R, true, true),          COL(5, kStrRepForeignShares, 60, true, R, true, true),
    COL(6, kStrRepTime, 60, true, C, true, true),           COL(7, kStrRepForeignAvg, 60, true, R, false, true),
    COL(8, kStrRepOrdered, 60, true, R, false, true),       COL(9, kStrRepCurrency, 60, true, C, true, true),
    COL(10, kStrRepNote, 60, true, C, true, true),          COL(11, kStrRepOrderNo, 60, true, C, false, true),
};
#undef COL
#undef CHECK

// Takes the array by reference so that N comes from its declaration and the count cannot drift
// when a row is added. The array must outlive the table, which keeps only a pointer to it.
template <size_t N>
CTradeReportColumnTable Table(const ReportColumnDef (&rows)[N], int check, int buttons, int detail, int status) {
  // N serves as both column count and item count, which holds only while each item from 0 to N-1
  // has exactly one row. The special indexes are item numbers, not row positions: the futures
  // status is item 10 but sits in row 4, counting from 0.
  return {rows, static_cast<int>(N), check, buttons, detail, status, static_cast<int>(N)};
}

}  // namespace

// The reference stays valid for the rest of the program, since it names a static table built on
// the first call.
const CTradeReportColumnTable& TradeReportColumns(int nMarket, bool bFills) {
  static const CTradeReportColumnTable kTables[3][2] = {
      {Table(kStockOrders, 2, 3, 19, 12), Table(kStockFills, 8, -1, -1, -1)},
      {Table(kFutOptOrders, 1, 2, 16, 10), Table(kFutOptFills, 9, -1, -1, -1)},
      {Table(kOverseasOrders, 0, 1, -1, 15), Table(kOverseasFills, 12, -1, -1, -1)},
  };
  // Keeps its default members: no rows, a count of 0 and -1 for each special column, so a loop
  // over the count does nothing.
  static const CTradeReportColumnTable kNone;
  if (nMarket < 0 || nMarket > 2) return kNone;
  return kTables[nMarket][bFills ? 1 : 0];
}
