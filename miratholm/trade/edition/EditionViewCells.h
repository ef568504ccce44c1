#pragma once

// The string ids, alignments and cell makers the edition's day views share across their files.

#include <ctime>
#include <vector>

#include "miratholm/trade/edition/EditionViews.h"
#include "miratholm/trade/grid/CLombCells.h"
#include "miratholm/trade/grid/CLombReportCol.h"
#include "platform/xtp/CXTPReportRecordItem.h"

namespace edition_cells {

enum : UINT {
  kStrColCheck = 61000,
  kStrColButtons = 61001,
  kStrColStatus = 61212,
  kStrColOrderNo = 61004,
  kStrColAccount = 61020,
  kStrColKind = 61005,
  kStrColSymbol = 62068,
  kStrColSide = 61213,
  kStrColCond = 61040,
  kStrColPrice = 62063,
  kStrColOrdered = 61103,
  kStrColWorking = 62064,
  kStrColFilled = 61101,
  kStrColTime = 61003,
  kStrColMessage = 62066,
  kStrKindAll = 61071,
  kStrKindCash = 62012,
  kStrKindAfterHours = 61078,
  kStrKindBlock = 38083,
  kStrKindOddLot = 38084,
  kStrKindEmerging = 58190,
  kStrStatusAll = 37285,
  kStrStatusOpen = 37286,
  kStrStatusFailed = 41412,
  kStrStatusDone = 41415,
  kStrEdTitleOrders = 37299,
  kStrTotalOrdered = 61244,
  kStrTotalFilled = 61245,
  kStrTotalBought = 61241,
  kStrTotalSold = 61242,
  kStrTotalDifference = 61243,
  kStrModeGrouped = 61210,
  kStrModeEach = 61080,
  kStrEdTitleFills = 37297,
  kStrColFillQty = 61013,
  kStrColFillPrice = 61033,
  kStrColFillAmount = 61019,
  kStrColFillTime = 61017,
  kStrColGroupPrice = 61111,
  kStrColGroupQty = 61096,
  kStrNothingCollected = 37462,
  kStrTradeCash = 62067,
  kStrTradeOddLot = 38082,
  kStrTradeAfterHours = 37147,
  kStrTradeEmerging = 37199,
  kStrTradeBlock = 38080,
  kStrColFutSymbol = 61034,
  kStrColFutSide = 61022,
  kStrColContracts = 61035,
  kStrColFutOrdered = 62202,
  kStrColContractName = 62168,
  kStrColStrike = 62167,
  kStrColCancelled = 61102,
  kStrColOffset = 61038,
  kStrColFutStatus = 62203,
  kStrColFutPriceType = 62204,
  kStrKindFutures = 61183,
  kStrKindFutCombo = 61184,
  kStrKindOptions = 61185,
  kStrKindOptCombo = 61186,
  // The fill query's own two kinds.
  kStrFillKindFutures = 61344,
  kStrFillKindOptions = 61345,
  kStrStatusFutOpen = 41417,
  kStrStatusCancelled = 41418,
  kStrEdTitleFutOrders = 37299,
  kStrFutSingleOrder = 62205,
  kStrFutComboOrder = 61332,
  kStrColFutSource = 61196,
  kStrIncompleteNote = 62207,
  kStrNoPrice = 39118,
};

constexpr int kLeft = DT_LEFT | DT_VCENTER;
constexpr int kRight = DT_RIGHT | DT_VCENTER;
constexpr int kCenter = DT_CENTER | DT_VCENTER;

template <size_t N>
void Build(CLombReportCtrl* grid, const ReportColumnDef (&rows)[N]) {
  BuildReportColumns(grid, rows, static_cast<int>(N));
}

std::vector<YorvP_RECORD> CopyRecords(ITSResult* result, BOOL (*fn)(ITSResult*, CPtrArray*));
CString TradeCodeText(int tt);
// Odd lots and block trades name their kind with the side; the others their credit kind.
CString StockSideText(const COrder& o);
CString TimeText(std::time_t t, const char* format);
void ShowMillis(CXTPReportRecord* rec, int item, const YorvP_RECORD& answer, int clockField, const char* format);
CXTPReportRecordItem* TimeCell(std::time_t t, const char* format);
CReportRecordItemNumber* QtyCell(int qty, int unit, const CString& suffix);
CReportRecordItemNumber* PriceCell(const COrder& o, double price);
// Where an unpriced order stands among the prices when sorted: below every price, a cash or
// odd-lot order by its price type (1-3, then the others), an after-hours order with the
// others, any other trade kind last.
int UnpricedSortCode(const COrder& o);
// The text of an unpriced stock order's price: a cash or odd-lot order names its price type, an
// after-hours order the deal price, any other kind shows none.
CString StockZeroPriceText(const COrder& o);
// The first two cells of an order row: its check box (only a working order's can be ticked)
// and its row buttons.
void AddOrderActionCells(CXTPReportRecord* rec, CPtrArray* buttons, BOOL checkable);
void CheckRowsBySide(CLombReportCtrl* grid, BOOL bBuy);
// Of the grid buttons only the buy and sell marks move the rows' checks by side here.
int ConfirmOrderChange(CViewStockOrders* view, UINT nCommand, std::vector<COrder>& orders);

// The trade date (yyyymmdd) a day's stock list is asked for: the login server's trade date of the
// stock date type for the active service. 0 when it gave none: the list then names no day and
// the service answers its own trading day, since no clock of this machine is sure to be on the
// market's day (the local date lags the market's for hours each day).
int StockTradeDate();
// The row of a day's stock list naming that date: the order list's value 0 asks for every order
// of the day and its value 5 is the date; the fills take the date as value 0. An unknown date is
// left empty.
ITSParam* StockDayListParam(bool orders);

}  // namespace edition_cells
