/*
 * Turns service records and orders into what the day views show and send: copied records, cell
 * texts, cells with a sortable value, ticks by side, the checks before an order command, and the
 * parameter of a day's stock list. The helpers keep no state between calls, though the trade date
 * is asked of the deal manager. CheckRowsBySide works on real grid records, so it suits a grid
 * that holds one record per row.
 */
#include "miratholm/trade/edition/EditionViewCells.h"
#include "miratholm/trade/orderentry/OrderFieldCheck.h"
#include "miratholm/trade/grid/TradeColors.h"


#include <algorithm>
#include <cmath>
#include <ctime>
#include <cstdlib>
#include <memory>
#include <set>
#include <cstring>

#include "clientlibs/VornProxy/VornProxy.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/CStockMgr2.h"
#include "clientlibs/goxTrade/COrder.h"
#include "clientlibs/YorvObj/YorvObj.h"
#include "miratholm/docview/DesktopFrame.h"
#include "miratholm/trade/acctreports/CTreeReportHeader.h"
#include "miratholm/trade/broker/CHolmAccountView.h"
#include "miratholm/trade/broker/RequeryReach.h"
#include "miratholm/trade/grid/CLombCells.h"
#include "miratholm/trade/grid/CLombReportCol.h"
#include "miratholm/trade/grid/TradeStrings.h"
#include "miratholm/trade/orderentry/COpenInterestDlg.h"
#include "miratholm/trade/records/OpenInterestRecords.h"
#include "miratholm/trade/records/RowCells.h"
#include "miratholm/trade/view/CViewErrMsgBox.h"
#include "platform/mfc/COleDateTime.h"
#include "platform/mfc/CPtrArray.h"
#include "platform/xtp/CXTPReportControl.h"
#include "platform/xtp/CXTPReportRecordItem.h"

namespace edition_cells {

// Copies the records by value, so the caller may release the result straight after, as AskOneOrder
// in the order views does. A null result or a failing fn gives an empty vector, and null entries
// are skipped.
std::vector<YorvP_RECORD> CopyRecords(ITSResult* result, BOOL (*fn)(ITSResult*, CPtrArray*)) {
  std::vector<YorvP_RECORD> out;
  CPtrArray records;
  if (result == nullptr || !fn(result, &records)) return out;
  for (INT_PTR i = 0; i < records.GetSize(); ++i)
    if (const auto* rec = static_cast<const YorvP_RECORD*>(records.GetAt(i))) out.push_back(*rec);
  return out;
}

CString TradeCodeText(int tt) {
  switch (tt) {
    case 0: return TradeString(kStrTradeCash);
    case 1: return TradeString(kStrTradeOddLot);
    case 2: return TradeString(kStrTradeAfterHours);
    case 9: return TradeString(kStrTradeEmerging);
    case 11: return TradeString(kStrTradeBlock);
    default: return CString();
  }
}

CString StockSideText(const COrder& o) {
  if (o.TT == 1 || o.TT == 11) return TradeCodeText(o.TT) + (o.BS == 'B' || o.BS == 'S' ? GetSideText(o.BS) : TradeString(kStrNoSide));
  return FormatOTString(o.OT) + GetSideText(o.BS);
}

CString TimeText(std::time_t t, const char* format) {
  if (t <= 0) return CString();
  return COleDateTime(t).Format(format);
}

// Replaces the caption alone; the cell's number stays as TimeCell made it. Nothing happens when
// the record, its order or the cell is null.
void ShowMillis(CXTPReportRecord* rec, int item, const YorvP_RECORD& answer, int clockField, const char* format) {
  const COrder* order = rec != nullptr ? static_cast<CStockTradeRec*>(rec)->GetOrder() : nullptr;
  CXTPReportRecordItem* cell = rec != nullptr ? rec->GetItem(item) : nullptr;
  if (order == nullptr || cell == nullptr) return;
  cell->SetCaption(BrevMillisTimeText(order->OrderTime, std::atoi(answer.Field(clockField).GetString()), format));
}

// The cell's number is the time in seconds and its caption the formatted text. A time at or below
// 0 becomes the number 0 with an empty caption.
CXTPReportRecordItem* TimeCell(std::time_t t, const char* format) {
  auto* cell = new CReportRecordItemNumber(static_cast<double>(std::max<std::time_t>(t, 0)), -1, "", "", 0);
  cell->SetCaption(TimeText(t, format));
  return cell;
}

// Whole-number division drops a part unit: 2500 with a unit of 1000 gives 2. A unit of 0 or less
// counts as 1, which avoids dividing by zero.
CReportRecordItemNumber* QtyCell(int qty, int unit, const CString& suffix) {
  return new CReportRecordItemNumber(qty / std::max(1, unit), -1, suffix, "", 0);
}

CReportRecordItemNumber* PriceCell(const COrder& o, double price) {
  if (price == 0) return new CReportRecordItemNumber(GetPriceTypeText(&o), -1, "", "", 0);
  return new CReportRecordItemNumber(price, MakeDecimalFormat(o.PriceDecimals < 0 ? 2 : o.PriceDecimals).GetString(), -1, "",
                                     "", 0);
}

// A cash order (TT 0) with PT 2 gives -2 and with PT 4 gives -4; an after-hours order (TT 2) gives
// -4, a block trade (TT 11) -5.
int UnpricedSortCode(const COrder& o) {
  if (o.TT < 0) return -5;
  if (o.TT == 0 || o.TT == 1) return o.PT >= 1 && o.PT <= 3 ? -o.PT : -4;
  return o.TT == 2 ? -4 : -5;
}

// The four price type texts must have ids in a row from kStrPriceRef: PT 3 picks kStrPriceRef + 2.
// A type outside 1 to 4 falls back to kStrNoPrice.
CString StockZeroPriceText(const COrder& o) {
  UINT id = kStrNoPrice;
  if (o.TT == 0 || o.TT == 1) {
    if (o.PT >= 1 && o.PT <= 4) id = kStrPriceRef + static_cast<UINT>(o.PT - 1);
  } else if (o.TT == 2) {
    id = kStrPriceAtDeal;
  }
  return TradeString(id);
}

// Must run before the record's other cells are added: the check cell has to be item 0, where
// CheckRowsBySide looks for it.
void AddOrderActionCells(CXTPReportRecord* rec, CPtrArray* buttons, BOOL checkable) {
  auto* check = new CLombKeyedTextItem(FALSE, "");
  check->SetEditable(checkable);
  rec->AddItem(check);
  rec->AddItem(new CLombButtonsItem(buttons));
}

// Sets the tick both ways, so marking the buys also unticks the sales. Rows whose check cell is
// not editable keep what they have.
void CheckRowsBySide(CLombReportCtrl* grid, BOOL bBuy) {
  CXTPReportRecords* records = grid->GetRecords();
  for (int i = 0; records != nullptr && i < records->GetCount(); ++i) {
    auto* rec = dynamic_cast<CStockTradeRec*>(records->GetAt(i));
    CXTPReportRecordItem* check = rec != nullptr ? rec->GetItem(0) : nullptr;
    if (rec == nullptr || rec->GetOrder() == nullptr || check == nullptr || !check->IsEditable()) continue;
    grid->SetRecordCheck(rec, 0, rec->GetOrder()->BS == (bBuy ? 'B' : 'S'));
  }
  grid->Populate();
}

// Returns 7 when the command may go on. For 6901 the caller's vector is changed: orders with
// remains 0, 2 and 5 leave the last two, and none left gives 6. The change commands need exactly
// one order with something left, else 9, and give 3 when the dialog is not confirmed. An empty
// list gives 10, any other command 6.
int ConfirmOrderChange(CViewStockOrders* view, UINT nCommand, std::vector<COrder>& orders) {
  if (nCommand != 6901 && nCommand != 6902 && nCommand != 6903) return 6;
  if (orders.empty()) {
    CViewTitleBase::ShowViewMessage(view, TradeString(kStrNothingCollected), MB_ICONEXCLAMATION);
    return 10;
  }
  if (nCommand == 6901) {
    orders.erase(std::remove_if(orders.begin(), orders.end(), [](const COrder& o) { return o.RemainVol <= 0; }),
                 orders.end());
    return orders.empty() ? 6 : 7;
  }
  if (orders.size() != 1 || orders[0].RemainVol <= 0) return 9;
  return view->RunModifyDialog(orders[0]) == IDOK ? 7 : 3;
}

int StockTradeDate() {
  CDealMgr* deal = DealMgr();
  if (deal == nullptr) return 0;
  Vorn_TDATE date{};
  std::tm day{};
  if (VornGetTDate(deal->GetActServiceTSID(), deal->ConvertTT2TDateType(4), &date) && date.tDate > 0) {
    const std::time_t at = date.tDate;
    // localtime_r counts years from 1900 and months from 0, hence the two additions.
    if (localtime_r(&at, &day) != nullptr) return (day.tm_year + 1900) * 10000 + (day.tm_mon + 1) * 100 + day.tm_mday;
  }
  return 0;
}

// The parameters go by position: the order list gets "0", four empty texts and then the date as
// value 5, so the loop must add exactly four. The caller releases the returned object.
ITSParam* StockDayListParam(bool orders) {
  const int date = StockTradeDate();
  CString text;
  if (date > 0) text.Format("%08d", date);
  ITSParam* param = YorvPCreateTSParam();
  if (orders) {
    param->AddText("0");
    for (int i = 1; i < 5; ++i) param->AddText("");
  }
  param->AddText(text);
  return param;
}

}  // namespace edition_cells
