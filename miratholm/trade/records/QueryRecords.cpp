/*
 * Turns orders into report rows for the day's orders, the holdings and the unrealised and realised
 * gains, and reads the two gains record layouts into orders. A constructor appends its cells in
 * column order, so a cell's position is its column number, and the holding row's later updates
 * find their cells by that number. Branches therefore add a placeholder where a value is missing
 * instead of skipping the cell. The import functions fill the amount slots that the gains rows
 * read, so a slot's meaning must change on both sides together. The order and holding rows take
 * over the order they are given, while the gains rows copy a shared one.
 */
#include "miratholm/trade/records/QueryRecords.h"

#include <cstdlib>

#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/trade/grid/CLombButtonRows.h"
#include "miratholm/trade/grid/CLombCells.h"
#include "miratholm/trade/grid/TradeStrings.h"
#include "platform/mfc/COleDateTime.h"
#include "platform/xtp/CXTPReportControl.h"
#include "platform/xtp/CXTPReportPaintManager.h"
#include "platform/xtp/CXTPReportRecordItem.h"
#include "miratholm/trade/grid/CLombRepPaintMgr.h"
#include "miratholm/trade/records/RowCells.h"

// Each line supplies the run-time class data that MFC's IsKindOf needs for one row class and names
// its base. It does not allow creation by class name.
IMPLEMENT_DYNAMIC(CStockQueryOrderRec, CStockTradeRec)
IMPLEMENT_DYNAMIC(CStockHoldingRec, CStockTradeRec)
IMPLEMENT_DYNAMIC(CViewStockUnrealizedGLOT0Rec, CStockTradeRec)
IMPLEMENT_DYNAMIC(CViewStockUnrealizedGLOT5Rec, CStockTradeRec)
IMPLEMENT_DYNAMIC(CViewStockUnrealizedGLOT6Rec, CStockTradeRec)
IMPLEMENT_DYNAMIC(CViewStockRealizedGLRec, CStockTradeRec)
IMPLEMENT_DYNAMIC(CViewStockRealizedGLSummaryRec, CStockTradeRec)

namespace {

CReportRecordItemNumber* Number(double value) { return new CReportRecordItemNumber(value, -1, "", "", 0); }
CReportRecordItemNumber* Number(double value, const CString& format) {
  return new CReportRecordItemNumber(value, format.GetString(), -1, "", "", 0);
}

CString TimeText(std::time_t t, const char* format) {
  // Zero and negative times mean that no time was given and yield an empty text, not a date around
  // 1970.
  if (t <= 0) return CString();
  COleDateTime time(t);
  return time.Format(format);
}

// A time cell: sorts by the time, shows its text; empty without a time.
CXTPReportRecordItem* TimeCell(std::time_t t, const char* format) {
  if (t <= 0) return new CXTPReportRecordItemText("");
  // The number is the time in seconds, so rows with the same clock time on different days still
  // sort by day.
  auto* cell = new CReportRecordItemNumber(static_cast<double>(t), -1, "", "", 0);
  cell->SetCaption(TimeText(t, format));
  return cell;
}

// The offset of a futures or options order: new, close, day trade (0, 1, 3).
CString FutOptOffsetText(int offset) {
  // Any other offset, 2 included, gives an empty text.
  return offset == 0 ? TradeString(37276) : offset == 1 ? TradeString(37277) : offset == 3 ? TradeString(37278) : CString();
}

// The quote service's table of the brokers of sub-brokerage orders.
constexpr int kBrokerInfoTable = 1;

// Links draw in the cell's own colour.
void LinkColorFromMetrics(XTP_REPORTRECORDITEM_DRAWARGS* args, XTP_REPORTRECORDITEM_METRICS* metrics) {
  // The link colour belongs to the grid's paint manager and not to the cell, so it is set again
  // for each link cell drawn. Cells without links leave it alone, as does a grid with another kind
  // of paint manager.
  if (args == nullptr || args->pItem == nullptr || args->pControl == nullptr || args->pItem->GetHyperlinksCount() < 1) return;
  if (auto* paint = dynamic_cast<CLombRepPaintMgr*>(args->pControl->GetPaintManager())) paint->SetHyperlinkColor(metrics->clrForeground);
}

// The broker of a sub-brokerage order as the quote service's broker table names it: the entry
// of the broker's code among those that trade the symbol's market gives its name.
CString SubBrokerText(COrder& o) {
  CStockKey::AddInfoData(kBrokerInfoTable);
  if (const CPtrArray* table = CStockKey::GetInfoArray(kBrokerInfoTable)) {
    // The market is the part before the first dot, so "AA.BB" gives "AA"; a symbol without a dot
    // is used whole.
    const int dot = o.ProdID.Find('.');
    const CString market = dot >= 0 ? o.ProdID.Left(dot) : o.ProdID;
    for (int i = 0; i < table->GetSize(); ++i) {
      const auto* entry = static_cast<const CStringArray*>(table->GetAt(i));
      // Field 4 is read, hence the need for more than four fields. The market may stand anywhere
      // within that field, but the broker code must match exactly. The loop runs on after a match,
      // so the last matching entry supplies the name; with no match the order keeps the Broker2 it
      // came with.
      if (entry != nullptr && entry->GetSize() > 4 && entry->GetAt(4).Find(market) >= 0 && entry->GetAt(0) == o.Broker)
        o.Broker2 = entry->GetAt(1);
    }
  }
  return COrderUtil::ConvertBroker(o.Broker, o.Broker2);
}

}  // namespace

// ---- A day's order ----

CStockQueryOrderRec::CStockQueryOrderRec(BOOL bChecked, CPtrArray* pButtons, COrder* pOrder, BOOL bEditable,
                                         CPtrArray* pButtons2) {
  // Ownership is taken before anything else, so the order is freed on any exit before the release
  // at the end.
  std::unique_ptr<COrder> owned(pOrder);
  if (!owned) {
    // Nothing to show; the button lists are freed as the cells would have.
    delete new CLombButtonsItem(pButtons);
    delete new CLombButtonsItem(pButtons2);
    return;
  }
  const COrder& o = *owned;
  // Keeps the divisions below from dividing by zero when the order reports no unit. They are
  // integer divisions: with a unit of 1000, a volume of 2500 shows as 2.
  const int unit = std::max(1, o.GetVolUnit());
  const CString suffix = rowcells::QueryUnitText(o, FALSE);
  auto* check = new CLombKeyedTextItem(bChecked, "");
  check->SetEditable(bEditable);
  AddItem(check);                                                        // 0
  AddItem(new CLombButtonsItem(pButtons));                               // 1
  AddItem(new CXTPReportRecordItemText(o.AccUI.IsEmpty() ? o.AccDeal : o.AccUI));  // 2
  // A time stamp with its milliseconds where the answer gives one, else the order's time.
  if (o.StampTime > 0) AddItem(rowcells::Stamp(o.StampTime, o.StampMs, o.StampKey, "%H:%M:%S"));  // 3
  else AddItem(TimeCell(o.OrderTime, "%H:%M:%S"));
  AddItem(new CXTPReportRecordItemText(o.OrderNo.IsEmpty() ? o.OID : o.OrderNo));  // 4
  // A futures or options order, one leg or two: its market (an options spread is an options
  // order), then the offset and each leg's side.
  const bool twoLegs = o.DealType == 3 || o.DealType == 6;
  const bool futures = o.DealType == 1 || o.DealType == 2 || twoLegs;
  const bool options = o.DealType == 2 || o.DealType == 3;
  // Only deal types 1, 2, 3 and 6 show a market here; others show the text of their trade type.
  AddItem(new CReportRecordTypeSortItem(futures ? TradeString(options ? kStrMarketOptions : kStrMarketFutures)
                                                : GetTradeTypeText(o.TT)));  // 5
  CString side = futures ? FutOptOffsetText(o.Offset) + GetSideText(o.BS) +
                               (twoLegs ? CString("/") + GetSideText(o.SecondBS()) : CString())
                         : rowcells::StockSideText(o);
  auto* sideCell = new CReportRecordTypeSortItem(side);
  ApplySideTextColor(sideCell, &o, FALSE);
  AddItem(sideCell);                                                     // 6
  AddItem(new CXTPReportRecordItemText(GetCondText(o.Cond)));            // 7
  AddItem(new CReportRecordItemProdID(o.FormatSymbolString(1), o.ProdID));  // 8
  // With TT 1, a negative remainder is added back to the ordered volume and shown as nothing
  // remaining. Vol 1000 with RemainVol -500 gives 1500 ordered here and 0 in the remaining cell.
  const int ordered = o.TT == 1 && o.RemainVol < 0 ? o.Vol - o.RemainVol : o.Vol;
  AddItem(new CReportRecordItemNumber(ordered / unit, -1, suffix, "", 0));  // 9
  // Only a price of exactly zero is replaced by the price type's text; a negative price is shown
  // as a number. Negative decimals mean unknown and fall back to 2.
  if (o.Price != 0) AddItem(Number(o.Price, MakeDecimalFormat(o.PriceDecimals < 0 ? 2 : o.PriceDecimals)));  // 10
  else AddItem(new CReportRecordItemNumber(GetPriceTypeText(&o), -1, "", "", 0));
  const int remain = o.TT == 1 && o.RemainVol < 0 ? 0 : o.RemainVol;
  AddItem(new CReportRecordItemNumber(remain / unit, -1, suffix, "", 0));  // 11
  AddItem(new CReportRecordItemNumber(o.MatchVol / unit, -1, suffix, "", 0));  // 12
  // Without a fill there is no fill price to show. Otherwise the fill price's own decimals come
  // first, then the order price's, then 2: PriceDecimals2 of -1 with PriceDecimals of 3 gives
  // three decimals.
  if (o.MatchVol < 1) AddItem(new CReportRecordItemNumber(CString("--"), -1, "", "", 0));  // 13
  else AddItem(Number(o.Price2, MakeDecimalFormat(o.PriceDecimals2 >= 0 ? o.PriceDecimals2
                                                 : o.PriceDecimals < 0 ? 2 : o.PriceDecimals)));
  AddItem(new CXTPReportRecordItemText(o.NoteText));                     // 14
  if (o.StampTime2 > 0) AddItem(rowcells::Stamp(o.StampTime2, o.StampMs2, o.StampKey2, "%H:%M:%S"));  // 15
  else AddItem(TimeCell(o.ReportTime, "%H:%M:%S"));
  auto* status = new CXTPReportRecordItemText(o.StatusText);
  // The link covers the whole status text; a status of kind 1 stays plain.
  if (o.StatusKind != 1) status->AddHyperlink(new CXTPReportHyperlink(0, o.StatusText.GetLength()));
  AddItem(status);                                                       // 16
  // An order through a sub-brokerage names its broker.
  AddItem(new CXTPReportRecordItemText(o.DealType == 5 ? SubBrokerText(*owned) : CString()));  // 17
  AddItem(new CLombButtonsItem(pButtons2));                              // 18
  // Comes last because the cells above read the order through o and SubBrokerText may write its
  // broker name; from here the row owns it.
  SetOrder(owned.release());
}

// ---- A holding ----

CStockHoldingRec::CStockHoldingRec(std::unique_ptr<COrder> pOrder) {
  if (!pOrder) return;
  const COrder& o = *pOrder;
  AddItem(new CReportRecordItemProdID(o.FormatSymbolString(1), ""));     // 0
  auto* buttons = new CPtrArray;
  // The quantities lie in three blocks of seven. The button appears when the first slot of any
  // block (0, 7, 14), slot 3 of the second (10) or slot 5 of the third (19) is not zero. Otherwise
  // the cell is still added, with an empty list, to keep the later columns in place.
  if (o.QtyAry[0] != 0 || o.QtyAry[7] != 0 || o.QtyAry[14] != 0 || o.QtyAry[10] != 0 || o.QtyAry[19] != 0)
    buttons->Add(MakeCellButton(6908, TradeString(kStrSellButton), 8, TRUE));
  AddItem(new CLombButtonsItem(buttons));                                // 1
  AddItem(new CXTPReportRecordItemNumber(0));                            // 2 current price
  // Gives the column order within a block, which is not the storage order: slot 4 comes before
  // slot 3. In the second block the columns read QtyAry[7], [9], [11], [10] and [12], so
  // QtyAry[10] lands in column 11. Slots 1 and 6 of a block have no column.
  static const int kSlots[5] = {0, 2, 4, 3, 5};
  for (int block = 0; block < 3; ++block)
    for (int slot : kSlots) AddItem(Number(o.QtyAry[block * 7 + slot]));  // 3..17
  AddItem(Number(0));                                                    // 18 market value
  // Both cells start with a value of 0 under a "--" caption; SetGain later fills column 19.
  for (int i = 0; i < 2; ++i) {
    auto* v = new CXTPReportRecordItemVariant(0);
    v->SetCaption("--");
    AddItem(v);                                                          // 19, 20
  }
  SetOrder(pOrder.release());
}

void CStockHoldingRec::SetQuote(double dPrice) {
  if (m_pOrder == nullptr) return;
  // The quote replaces the price in the row's own order, so later readers of that order see the
  // latest quote.
  m_pOrder->Price = dPrice;
  if (auto* price = dynamic_cast<CXTPReportRecordItemNumber*>(GetItem(2))) {
    price->SetValue(dPrice);
    price->SetFormatString("%.2f");
  }
  // The market value uses QtyAry[1], a slot without a column of its own: a price of 50 with 2000
  // there gives 100000.
  if (auto* value = dynamic_cast<CReportRecordItemNumber*>(GetItem(18))) value->SetValue(dPrice * m_pOrder->QtyAry[1]);
}

long long CStockHoldingRec::GainAt(double dPrice, int nShares, double dCost) {
  // The thousandth guards a whole gain against its binary fraction on either side of zero: a
  // loss of exactly 1,973 stays 1,973, not 1,972.
  const double gain = dPrice * nShares - dCost;
  // The cast cuts towards zero, so a binary result of -1972.9999999 becomes -1973.0009999 and then
  // -1973. Real fractions are still cut: -1972.4 gives -1972.
  return static_cast<long long>(gain < 0 ? gain - 0.001 : gain + 0.001);
}

void CStockHoldingRec::SetGain(long long nGain, BOOL bKnown) {
  auto* cell = dynamic_cast<CXTPReportRecordItemVariant*>(GetItem(19));
  if (cell == nullptr) return;
  if (!bKnown) {
    // The value is reset with the caption, so an earlier gain does not linger behind the dashes.
    cell->SetValue(0);
    cell->SetCaption("--");
    return;
  }
  // Value and caption are set separately: the value keeps the number, while the caption holds the
  // text formatted from the full 64-bit gain.
  cell->SetValue(static_cast<double>(nGain));
  CString text;
  text.Format("%lld", nGain);
  cell->SetCaption(COrderUtil::ConvertNumber(text, -1));
}

// ---- Gains ----

namespace {

// The first seven cells of every unrealised-gains row: symbol, shares, cost price, cost, and
// the current price, market value and gain (without a current price none of the three).
void AddUnrealizedCells(CStockTradeRec* row, const COrder& o) {
  const CString price = MakeDecimalFormat(o.PriceDecimals);
  row->AddItem(new CReportRecordItemProdID(o.FormatSymbolString(1), ""));  // 0
  row->AddItem(Number(o.Vol));                                             // 1
  row->AddItem(Number(o.Price, price));                                    // 2
  row->AddItem(Number(o.Amt[0], price));                                   // 3
  // A current price of zero or less counts as missing, and the market value and gain are then
  // hidden with it. The three placeholders keep the caller's next cell at column 7.
  if (o.RTPrice > 0) {
    row->AddItem(Number(o.RTPrice, price));                                // 4
    row->AddItem(Number(o.Price2, price));                                 // 5
    row->AddItem(Number(o.Amt[2], "%.0f"));                                // 6
  } else {
    for (int i = 0; i < 3; ++i) row->AddItem(new CReportRecordItemNumber(CString("--"), -1, "", "", 0));  // 4-6
  }
}

}  // namespace

CViewStockUnrealizedGLOT0Rec::CViewStockUnrealizedGLOT0Rec(CPtrArray* pButtons, const std::shared_ptr<COrder>& pOrder) {
  // The cell is built before the check for an order, so pButtons already has a holder if the
  // constructor returns early.
  std::unique_ptr<CLombTextButtonsItem> buttons(new CLombTextButtonsItem(pButtons));
  if (!pOrder) return;
  const COrder& o = *pOrder;
  AddUnrealizedCells(this, o);
  AddItem(Number(o.Amt[1], "%.0f"));                                  // 7
  AddItem(buttons.release());                                         // 8
  // The row gets its own copy, so it can free it independently of the shared order; later changes
  // to the shared order do not reach this row.
  SetOrder(new COrder(o));
}

CViewStockUnrealizedGLOT5Rec::CViewStockUnrealizedGLOT5Rec(const std::shared_ptr<COrder>& pOrder) {
  if (!pOrder) return;
  const COrder& o = *pOrder;
  AddUnrealizedCells(this, o);
  AddItem(Number(o.Amt[1], "%.0f"));                                  // 7
  // The gain less Amt[9]: 5000 and 200 show 4800. ImportUnGainsRecord sets Amt[9] to 0, so for its
  // orders this is the plain gain.
  AddItem(Number(o.Amt[2] - o.Amt[9], "%.0f"));                       // 8
  AddItem(Number(o.Amt[4], "%.0f"));                                  // 9
  SetOrder(new COrder(o));
}

void CViewStockUnrealizedGLOT5Rec::GetItemMetrics(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs,
                                                  XTP_REPORTRECORDITEM_METRICS* pItemMetrics) {
  // The base class goes first because it settles the text colour that the link colour is then
  // copied from. The other gains rows depend on the same order.
  CStockTradeRec::GetItemMetrics(pDrawArgs, pItemMetrics);
  LinkColorFromMetrics(pDrawArgs, pItemMetrics);
}

CViewStockUnrealizedGLOT6Rec::CViewStockUnrealizedGLOT6Rec(const std::shared_ptr<COrder>& pOrder) {
  if (!pOrder) return;
  const COrder& o = *pOrder;
  AddUnrealizedCells(this, o);
  AddItem(Number(o.Amt[5], "%.0f"));                                  // 7
  // This slot holds a price, so it takes the order's decimals while the amounts beside it are
  // shown whole.
  AddItem(Number(o.Amt[6], MakeDecimalFormat(o.PriceDecimals)));      // 8
  AddItem(Number(o.Amt[8], "%.0f"));                                  // 9
  SetOrder(new COrder(o));
}

void CViewStockUnrealizedGLOT6Rec::GetItemMetrics(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs,
                                                  XTP_REPORTRECORDITEM_METRICS* pItemMetrics) {
  CStockTradeRec::GetItemMetrics(pDrawArgs, pItemMetrics);
  LinkColorFromMetrics(pDrawArgs, pItemMetrics);
}

void CViewStockUnrealizedGLOT0Rec::GetItemMetrics(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs,
                                                  XTP_REPORTRECORDITEM_METRICS* pItemMetrics) {
  CStockTradeRec::GetItemMetrics(pDrawArgs, pItemMetrics);
  LinkColorFromMetrics(pDrawArgs, pItemMetrics);
}

CViewStockRealizedGLRec::CViewStockRealizedGLRec(const std::shared_ptr<COrder>& pOrder) {
  if (!pOrder) return;
  const COrder& o = *pOrder;
  if (o.TradeTime > 0) {
    auto* date = new CXTPReportRecordItemDateTime(COleDateTime(o.TradeTime));
    date->SetFormatString("%Y/%m/%d");
    AddItem(date);                                                    // 0
  } else {
    // An empty text cell stands in for a missing date, so the symbol stays in column 1.
    AddItem(new CXTPReportRecordItemText(""));
  }
  AddItem(new CReportRecordItemProdID(o.FormatSymbolString(1), ""));  // 1
  auto* type = new CReportRecordTypeSortItem(rowcells::OTText(o, TRUE));
  ApplySideTextColor(type, &o, FALSE);
  AddItem(type);                                                      // 2
  AddItem(Number(o.Vol));                                             // 3
  AddItem(Number(o.Price, MakeDecimalFormat(o.PriceDecimals)));       // 4
  AddItem(Number(o.Amt[0], "%.0f"));                                  // 5
  AddItem(Number(o.Amt[1], "%.0f"));                                  // 6
  AddItem(Number(o.Amt[2], "%.0f"));                                  // 7
  // The gain as a percentage of the cost: 500 on 10000 shows 5.00. A zero cost shows 0.00 instead
  // of dividing by zero.
  AddItem(Number(o.Amt[1] != 0 ? o.Amt[2] / o.Amt[1] * 100 : 0.0, "%.2f"));  // 8
  SetOrder(new COrder(o));
}

void CViewStockRealizedGLRec::GetItemMetrics(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs,
                                             XTP_REPORTRECORDITEM_METRICS* pItemMetrics) {
  CStockTradeRec::GetItemMetrics(pDrawArgs, pItemMetrics);
  LinkColorFromMetrics(pDrawArgs, pItemMetrics);
}

CViewStockRealizedGLSummaryRec::CViewStockRealizedGLSummaryRec(const std::shared_ptr<COrder>& pOrder) {
  if (!pOrder) return;
  const COrder& o = *pOrder;
  AddItem(new CReportRecordItemAmount());                             // 0 marks the total row
  // In this total row Price is the base amount and RTPrice the amount measured against it, not
  // prices: 200000 and 5000 give a rate of 2.50. A zero base gives 0.00.
  AddItem(Number(o.Price, "%.0f"));                                   // 1
  AddItem(Number(o.RTPrice, "%.0f"));                                 // 2
  AddItem(Number(o.Price != 0 ? o.RTPrice / o.Price * 100 : 0.0, "%.2f"));  // 3
  SetOrder(new COrder(o));
}

void CViewStockRealizedGLSummaryRec::GetItemMetrics(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs,
                                                    XTP_REPORTRECORDITEM_METRICS* pItemMetrics) {
  CStockTradeRec::GetItemMetrics(pDrawArgs, pItemMetrics);
  LinkColorFromMetrics(pDrawArgs, pItemMetrics);
}

BOOL ImportUnGainsRecord(const YorvP_RECORD* pRecord, COrder* pOrder) {
  // Nothing is written before this check, so a FALSE result leaves the order as it was.
  if (pRecord == nullptr || pOrder == nullptr || pRecord->Field(1).IsEmpty()) return FALSE;
  const YorvP_RECORD& r = *pRecord;
  // Fields that are empty or not numeric read as 0, so a missing number does not reject the
  // record.
  auto num = [&r](int n) { return std::atof(r.Field(n).GetString()); };
  COrder& o = *pOrder;
  o.DealType = 0;
  o.ProdID = r.Field(1);
  o.ProdName = r.Field(2);
  o.TT = std::atoi(r.Field(3).GetString());
  o.OT = std::atoi(r.Field(4).GetString());
  const int side = std::atoi(r.Field(5).GetString());
  // Odd codes from 1 to 6 are buys and even ones sells: 3 gives 'B' and 4 gives 'S'. Codes outside
  // that range leave the side at 0.
  o.BS = side >= 1 && side <= 6 ? (side % 2 ? 'B' : 'S') : 0;
  o.Vol = std::atoi(r.Field(7).GetString());
  o.Price = num(9);     // cost price
  o.Amt[2] = num(10);   // gain
  o.Amt[0] = num(26);   // cost
  // The same field fills both slots because the rows read them separately: the shared cells show
  // Amt[0], while Amt[1] goes to column 7 of the GLOT0 and GLOT5 rows.
  o.Amt[1] = num(26);   // cost base of the rate
  o.RTPrice = num(29);  // current price
  o.Price2 = num(15);   // market value
  o.PriceDecimals = 2;
  // Clears what an earlier import may have left in a reused order, since the switch fills at most
  // some of these slots and no case fills slot 9.
  for (int slot : {4, 5, 6, 8, 9}) o.Amt[slot] = 0;
  // Odd types fill the slot that the GLOT5 row shows in column 9; even types fill the three that
  // the GLOT6 row shows in columns 7 to 9.
  switch (o.OT) {
    case 1: case 3: case 5:
      o.Amt[4] = num(20);  // financed
      break;
    case 2: case 4: case 6:
      o.Amt[5] = num(23);  // collateral
      o.Amt[6] = num(9);   // the sale's price
      o.Amt[8] = num(13);  // fee
      break;
    default:
      break;
  }
  return TRUE;
}

BOOL ImportGainsRecord(const YorvP_RECORD* pRecord, COrder* pOrder) {
  if (pRecord == nullptr || pOrder == nullptr || pRecord->Field(2).IsEmpty()) return FALSE;
  const YorvP_RECORD& r = *pRecord;
  const int date = std::atoi(r.Field(0).GetString());
  // The date is one number, year, month and day: 20240315 gives day 15 from % 100 and month 3 from
  // / 100 % 100. An empty field reads as 0 and is rejected here, before the order is touched.
  if (date < 19000101 || date > 99991231 || date % 100 < 1 || date % 100 > 31 || date / 100 % 100 < 1 ||
      date / 100 % 100 > 12)
    return FALSE;
  auto num = [&r](int n) { return std::atof(r.Field(n).GetString()); };
  COrder& o = *pOrder;
  o.DealType = 0;
  o.TradeTime = COrderUtil::ConvertTime(date, 0);
  // An empty account field keeps the account the order already has.
  if (!r.Field(1).IsEmpty()) o.AccDeal = r.Field(1);
  o.ProdID = r.Field(2);
  o.ProdName = r.Field(3);
  o.OrderNo = r.Field(4);
  o.TT = std::atoi(r.Field(5).GetString());
  o.OT = std::atoi(r.Field(6).GetString());
  const int side = std::atoi(r.Field(7).GetString());
  o.BS = side >= 1 && side <= 6 ? (side % 2 ? 'B' : 'S') : 0;
  o.Vol = std::atoi(r.Field(8).GetString());
  o.Price = num(9);
  o.IntAmt[0] = std::atoll(r.Field(10).GetString());
  o.IntAmt[1] = std::atoll(r.Field(11).GetString());
  // Fields 13 and 12 go in crosswise, because the realised row divides by Amt[1] and so needs the
  // cost there.
  o.Amt[0] = num(13);  // what the sale brought
  o.Amt[1] = num(12);  // its cost
  o.Amt[2] = num(14);  // the gain
  o.PriceDecimals = 2;
  return TRUE;
}
