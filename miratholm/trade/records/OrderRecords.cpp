#include "miratholm/trade/records/OrderRecords.h"

#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/common/text/OrderText.h"
#include "miratholm/trade/grid/TradeColors.h"
#include "miratholm/trade/grid/TradeStrings.h"
#include "miratholm/trade/records/RowCells.h"
#include "platform/mfc/COleDateTime.h"

using namespace rowcells;

IMPLEMENT_DYNAMIC(CStockQueryRec, CStockTradeRec)
IMPLEMENT_DYNAMIC(CFutOptQueryOrder, CStockTradeRec)
IMPLEMENT_DYNAMIC(CFutOptQueryPreOrder, CStockTradeRec)
IMPLEMENT_DYNAMIC(CStockQueryPreOrderRec, CStockTradeRec)
IMPLEMENT_DYNAMIC(CDetailRec, CStockTradeRec)
IMPLEMENT_DYNAMIC(CStockHisOrderRec, CStockTradeRec)
IMPLEMENT_DYNAMIC(CSkavHisOrderRec, CStockTradeRec)
IMPLEMENT_DYNAMIC(CStockHisMatchRec, CStockTradeRec)
IMPLEMENT_DYNAMIC(CSkavHisMatchRec, CStockTradeRec)

namespace {

constexpr UINT kStrPriceDeal = 37231;
constexpr UINT kStrNoInfo = 39118;

// Button lists that reach a row without an order still go to a button cell, which frees them.
void FreeButtons(CPtrArray* pButtons) { delete new CLombButtonsItem(pButtons); }

// The helper returns a pointer, and the text is copied out on return, so the caller never holds a
// pointer to the local string.
CString ActionText(int offset) {
  CString s;
  return *GetOrderActionText(&s, offset);
}

CString ConditionText(int cond) {
  CString s;
  return *GetConditionText(&s, cond);
}

// A text cell that can be neither edited nor focused, even in a row whose check box is editable.
CXTPReportRecordItemText* Locked(const CString& text) {
  auto* cell = Text(text);
  cell->SetEditable(FALSE);
  cell->SetFocusable(FALSE);
  return cell;
}

}  // namespace

// ---- A day's stock order ----

CStockQueryRec::CStockQueryRec(BOOL bChecked, CPtrArray* pButtons, COrder* pOrder, BOOL bEditable) {
  // Takes the raw pointer over at once, so the order is freed on an early exit; ownership moves on
  // only at SetOrder.
  std::unique_ptr<COrder> owned(pOrder);
  if (!owned) {
    FreeButtons(pButtons);
    return;
  }
  const COrder& o = *owned;
  const int unit = Unit(o);
  AddItem(Check(bChecked, bEditable));
  AddItem(new CLombButtonsItem(pButtons));
  AddItem(Date(o.OrderTime, "%Y/%m/%d %H:%M:%S"));
  AddItem(Text(o.OrderNo));
  auto* kind = Text(OTText(o, TRUE));
  // Colour 0 for a buy, 1 for a sale and 5 for any other side.
  kind->SetTextColor(GetColor(o.BS == 'B' ? 0 : o.BS == 'S' ? 1 : 5));
  AddItem(kind);
  AddItem(new CReportRecordItemProdID(o.FormatSymbolString(1), ""));
  AddItem(Plain(OpenVolume(o) / unit));
  // A price of 0 means there is no price to show as a number, so the text for the price type
  // stands in its place.
  if (o.Price != 0) AddItem(Plain(o.Price, "%.2f"));
  else AddItem(Text(ZeroPriceText(o.PT)));
  AddItem(Plain(o.RemainVol / unit));
  AddItem(Plain(o.MatchVol / unit));
  AddItem(StatusCell(o));
  SetOrder(owned.release());
}

// ---- Futures and options orders ----

CFutOptQueryOrder::CFutOptQueryOrder(BOOL bChecked, CPtrArray* pButtons, COrder* pOrder, BOOL bEditable,
                                     std::unique_ptr<CPtrArray> pTailButtons) {
  std::unique_ptr<COrder> owned(pOrder);
  if (!owned) {
    // Both lists have to be freed here: the button cells that would otherwise take them over are
    // not made.
    FreeButtons(pButtons);
    FreeButtons(pTailButtons.release());
    return;
  }
  const COrder& o = *owned;
  // The numbers beside these calls count from 1, while GetItem counts from 0: the cell marked 17
  // is GetItem(16).
  AddItem(Check(bChecked, bEditable));                                  // 1
  AddItem(new CLombButtonsItem(pButtons));                              // 2
  AddItem(Text(o.AccUI));                                               // 3
  AddItem(Date(o.OrderTime, "%H:%M:%S"));                               // 4
  AddItem(Text(o.OrderNo));                                             // 5
  AddItem(SideCell(o, FALSE));                                          // 6
  AddItem(new CReportRecordItemProdID(o.FormatSymbolString(0), ""));    // 7
  AddItem(Num(o.Vol));                                                  // 8
  // The market text needs both the price type and a price of 0; a type 4 order that carries a
  // price shows the number. CFutOptQueryPreOrder goes by the type alone.
  if ((o.PT == 4 || o.PT == 24) && o.Price == 0)                        // 9
    AddItem(NumText(TradeString(o.PT == 4 ? kStrPriceMarket : kStrPriceRangeMarket)));
  else
    AddItem(Plain(o.Price, MakeDecimalFormat(o.PriceDecimals)));
  AddItem(Locked(ActionText(o.Offset)));                                // 10
  AddItem(Locked(ConditionText(o.Cond)));                               // 11
  AddItem(Num(o.RemainVol));                                            // 12
  AddItem(Num(o.MatchVol));                                             // 13
  // Price2 is shown only once at least one contract is filled, and it has its own number of
  // decimals, PriceDecimals2.
  if (o.MatchVol < 1) AddItem(NumText("--"));                           // 14
  else AddItem(Plain(o.Price2, MakeDecimalFormat(o.PriceDecimals2)));
  AddItem(Text(o.NoteText));                                            // 15
  // A time below 1 counts as none. Otherwise the cell shows only the time of day, and the tooltip
  // adds the date.
  if (o.Time2 < 1) {                                                    // 16
    AddItem(Text(""));
  } else {
    CXTPReportRecordItem* time = Date(o.Time2, "%H:%M:%S");
    time->SetTooltip(COleDateTime(o.Time2).Format("%Y/%m/%d %H:%M:%S"));
    AddItem(time);
  }
  AddItem(StatusCell(o));                                               // 17
  AddItem(new CLombButtonsItem(pTailButtons.release()));                // 18
  // The plain pointer is kept because owned is empty after the release, while the leg row below
  // still needs the order.
  COrder* order = owned.release();
  SetOrder(order);
  if (TwoLegs(*order)) {
    auto* leg = new CFutOptQueryOrder;
    // Five blanks put the side and the symbol under cells 6 and 7 of the parent row; the eleven
    // blanks after them bring the leg to 5 + 2 + 11 = 18 cells, as many as the parent has.
    for (int i = 0; i < 5; ++i) leg->AddItem(Blank());
    leg->AddItem(SideCell(*order, FALSE, TRUE));
    leg->AddItem(new CReportRecordItemProdID(LegSymbol(*order), ""));
    for (int i = 7; i < 18; ++i) leg->AddItem(Blank());
    // The parent row already owns this order, so the leg only borrows it; SetOrder here would give
    // one order two owners.
    leg->SetBorrowedOrder(order);
    GetChilds()->Add(leg);
  }
}

COLORREF CFutOptQueryOrder::GetSideBackColor() const {
  // An order with two legs takes its colour from the second leg's side; a row with one leg or
  // without an order falls back to the base class.
  if (m_pOrder != nullptr && TwoLegs(*m_pOrder)) return LegSideColor(m_pOrder->SecondBS());
  return CStockTradeRec::GetSideBackColor();
}

CFutOptQueryPreOrder::CFutOptQueryPreOrder(BOOL bChecked, CPtrArray* pButtons, COrder* pOrder, BOOL bEditable) {
  std::unique_ptr<COrder> owned(pOrder);
  if (!owned) {
    FreeButtons(pButtons);
    return;
  }
  COrder& o = *owned;
  AddItem(Check(bChecked, bEditable));
  AddItem(new CLombButtonsItem(pButtons));
  AddItem(Text(Cp("未有資訊")));
  AddItem(Date(o.OrderTime, "%Y/%m/%d %H:%M:%S"));
  AddItem(Text(o.OrderNo));
  AddItem(SideCell(o, TRUE));
  CString symbol = o.FormatSymbolString(0);
  // A two-leg pre-order names both contracts in this one cell, where CFutOptQueryOrder adds a
  // child row for the second leg.
  if (TwoLegs(o)) {
    char flag = 0;
    COrder::MergeOptFutID(&symbol, &flag, o.DealType, o.ProdID, o.BS, o.ProdID2, o.SecondBS());
  }
  AddItem(new CReportRecordItemProdID(symbol, ""));
  AddItem(Plain(o.Vol));
  // The price type is tested before the price, so types 4 and 24 show their market text even when
  // a price is set.
  if (o.PT == 4 || o.PT == 24) AddItem(NumText(TradeString(o.PT == 4 ? kStrPriceMarket : kStrPriceRangeMarket)));
  else if (o.Price != 0) AddItem(NumF(o.Price, MakeDecimalFormat(o.PriceDecimals)));
  else AddItem(NumText("0"));
  AddItem(Locked(ActionText(o.Offset)));
  AddItem(Locked(ConditionText(o.Cond)));
  AddItem(StatusCell(o));
  SetOrder(owned.release());
}

void CFutOptQueryPreOrder::GetItemMetrics(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs,
                                          XTP_REPORTRECORDITEM_METRICS* pItemMetrics) {
  // The base class goes first, because the leg colour below has to replace the background it may
  // have set.
  CStockTradeRec::GetItemMetrics(pDrawArgs, pItemMetrics);
  if (pItemMetrics != nullptr && m_pOrder != nullptr && TwoLegs(*m_pOrder))
    pItemMetrics->clrBackground = LegSideColor(m_pOrder->SecondBS());
}

// ---- A stock pre-order ----

CStockQueryPreOrderRec::CStockQueryPreOrderRec(BOOL bChecked, std::unique_ptr<CPtrArray> pButtons,
                                               std::unique_ptr<COrder> pOrder, BOOL bEditable) {
  // The order is still held by its unique_ptr here, so only the button list needs to be freed.
  if (!pOrder) {
    FreeButtons(pButtons.release());
    return;
  }
  const COrder& o = *pOrder;
  AddItem(Check(bChecked, bEditable));
  AddItem(new CLombButtonsItem(pButtons.release()));
  AddItem(Date(o.OrderTime, "%Y/%m/%d %H:%M:%S"));
  AddItem(Text(o.OrderNo));
  auto* kind = Text(OTText(o, TRUE));
  ApplySideTextColor(kind, &o, FALSE);
  AddItem(kind);
  AddItem(new CReportRecordItemProdID(o.FormatSymbolString(1), ""));
  AddItem(Text(TradeString(o.TT == 0 ? 37145 : o.TT == 1 ? 37146 : 37147)));
  // TT 1 shows the volume as it is; other trade types divide it by the volume unit, kept at 1 or
  // more. A volume of 3000 with a unit of 1000 shows 3.
  AddItem(Num(o.Vol / (o.TT == 1 ? 1 : std::max(1, o.GetVolUnit()))));
  CString price;
  if (o.Price != 0) price.Format("%.2f", o.Price);
  else price = ZeroPriceText(o.PT);
  AddItem(NumText(price));
  AddItem(StatusCell(o));
  SetOrder(pOrder.release());
}

// ---- Order detail ----

CString CDetailRec::StatusTextOf(int nStatusCode, BOOL* pMayLink) {
  // Looks the code up in a fixed table and tells through pMayLink, which may be null, whether the
  // text may become a link. Of the listed codes only 9 allows it. A new code needs a row here and,
  // if it shows a volume, a case in DetailVolumeTexts.
  static const struct {
    int code;
    UINT id;
    BOOL link;
  } kTexts[] = {{0, 59276, FALSE},  {1, 59270, FALSE},  {3, 37164, FALSE},  {4, 37167, FALSE},
                {5, 37166, FALSE},  {9, 59271, TRUE},   {11, 59277, FALSE}, {kStatusPriceChanged, 64375, FALSE},
                {31, 59274, FALSE},
                {39, 59278, FALSE}, {41, 59275, FALSE}, {49, 59279, FALSE}};
  for (const auto& t : kTexts) {
    if (t.code != nStatusCode) continue;
    if (pMayLink != nullptr) *pMayLink = t.link;
    return TradeString(t.id);
  }
  // An unlisted code gives an empty text but still reports that a link is allowed.
  if (pMayLink != nullptr) *pMayLink = TRUE;
  return CString();
}

namespace {

// The three volume texts of a detail step (ordered, open, filled): the filler everywhere but
// where the step's code says which volume it shows.
void DetailVolumeTexts(const COrder& o, int unit, const CString& unitText, int filled, CString out[3]) {
  for (int i = 0; i < 3; ++i) out[i] = TradeString(kStrNoInfo);
  // A slot of -1 means the step shows no volume: codes 39 and 49, for example, leave the filler in
  // all three texts.
  int slot = -1, volume = 0;
  switch (o.StatusCode) {
    case 0: case 1: case 9: case 11: slot = 0; volume = o.Vol; break;
    // With TT 1 a negative remaining volume is shown as 0.
    case 3: case 4: case 31: case 41: slot = 1; volume = o.TT == 1 && o.RemainVol < 0 ? 0 : o.RemainVol; break;
    case 5: slot = 2; volume = filled; break;
    default: break;
  }
  // Integer division drops a remainder, and unit must not be 0, which the caller ensures. Code 0
  // with a Vol of 5000 and a unit of 1000 puts 5 and the unit text in out[0]; the other two keep
  // the filler.
  if (slot >= 0) out[slot].Format("%d%s", volume / unit, unitText.GetString());
}

}  // namespace

CDetailRec::CDetailRec(std::unique_ptr<COrder> pOrder) {
  if (!pOrder) return;
  const COrder& o = *pOrder;
  // Only trade types 0 and 2 count in volume units; the others keep 1, so their volumes pass
  // through undivided.
  const int unit = o.TT == 0 || o.TT == 2 ? std::max(1, o.GetVolUnit()) : 1;
  const CString unitText = UnitText(o);
  const CString priceFormat = MakeDecimalFormat(o.PriceDecimals);
  AddItem(Date(o.OrderTime, "%H:%M:%S"));                                                 // 0
  AddItem(SideCell(o, FALSE));                                                            // 1
  // Deal types 0 and 5 ask for symbol format 1, all others for format 0.
  AddItem(Text(o.FormatSymbolString(o.DealType != 0 && o.DealType != 5 ? 0 : 1)));        // 2
  AddItem(NumSuffix(o.FutOrderVol / unit, unitText));                                           // 3
  CString price;
  if (o.Price != 0) price.Format(priceFormat, o.Price);
  // With TT 2 a price of 0 always shows the same text, whatever the price type; the other trade
  // types choose theirs by PT below.
  if (o.TT == 2) {
    if (o.Price == 0) price = TradeString(kStrPriceDeal);
  } else if (o.Price == 0) {
    switch (o.PT) {
      case 1: price = TradeString(kStrPriceRef); break;
      case 2: price = TradeString(kStrPriceUp); break;
      case 4: price = TradeString(kStrPriceMarket); break;
      case 24: price = TradeString(kStrPriceRangeMarket); break;
      // A price type without a text of its own shows the zero as a number, with the order's
      // decimals.
      default: price.Format(priceFormat, o.Price); break;
    }
  }
  AddItem(NumText(price));                                                                // 4
  CString volumes[3];
  DetailVolumeTexts(o, unit, unitText, o.MatchVol, volumes);
  for (const CString& v : volumes) AddItem(NumText(v));                                  // 5-7
  if (o.MatchVol < 1) AddItem(NumText("--"));                                             // 8
  else AddItem(NumF(o.Price2, priceFormat));
  BOOL mayLink = FALSE;
  const CString status = StatusTextOf(o.StatusCode, &mayLink);
  auto* statusCell = Text(status);                                                        // 9
  // Two conditions must hold for a link: the status table allows it and StatusKind is not 1.
  if (mayLink && o.StatusKind != 1) LinkWholeText(statusCell, status);
  AddItem(statusCell);
  // The reference o stays usable after the release, as the object itself does not move; only its
  // owner changes.
  COrder* order = pOrder.release();
  SetOrder(order);
  // A detail step's leg row goes by the trade type alone.
  if (!PairByTradeType(*order)) return;
  auto* leg = new CDetailRec;
  // The leg has the same ten cells as its parent, so the time, price and status places are filled
  // with empty text to keep the columns in line.
  leg->AddItem(Text(""));
  leg->AddItem(SideCell(*order, FALSE, TRUE));
  leg->AddItem(Text(LegSymbol(*order)));
  leg->AddItem(Num(order->FutOrderVol2 / unit));
  leg->AddItem(Text(""));
  CString legVolumes[3];
  // The leg passes QtyAry[8] as its filled volume where the parent passes MatchVol. Only code 5
  // uses that argument, so for the other codes the leg shows the same three texts as its parent.
  DetailVolumeTexts(*order, unit, unitText, order->QtyAry[8], legVolumes);
  for (const CString& v : legVolumes) leg->AddItem(NumText(v));
  if (order->QtyAry[8] < 1) leg->AddItem(NumText("--"));
  else leg->AddItem(NumF(order->Amt[3], priceFormat));
  leg->AddItem(Text(""));
  // Borrowed, because the parent row was given the order above and remains its owner.
  leg->SetBorrowedOrder(order);
  GetChilds()->Add(leg);
}

// ---- History orders and fills ----

CStockHisOrderRec::CStockHisOrderRec() {
  // An empty row whose twelve cells wait for CellTextOf to fill them. Their places and types must
  // agree with the casts there: a date in cell 0, sort items in 2 and 3, the symbol in 4, numbers
  // in 6 to 10 and the status text in 11. A cell of another type makes its column come out empty.
  auto* date = new CXTPReportRecordItemDateTime(COleDateTime());
  date->SetFormatString("%Y/%m/%d %H:%M:%S");
  AddItem(date);
  AddItem(Text(""));
  AddItem(new CReportRecordTypeSortItem(""));
  AddItem(new CReportRecordTypeSortItem(""));
  AddItem(new CReportRecordItemProdID("", ""));
  AddItem(Text(""));
  AddItem(Num(0));
  AddItem(Plain(0, "%.2f"));
  AddItem(Num(0));
  AddItem(Num(0));
  AddItem(Plain(0, "%.2f"));
  AddItem(Text(""));
}

CStockHisOrderRec::CStockHisOrderRec(std::unique_ptr<COrder> pOrder) {
  if (!pOrder) return;
  const COrder& o = *pOrder;
  AddItem(Stamp(o.StampTime, o.StampMs, o.StampKey, "%H:%M:%S"));
  AddItem(Text(o.OrderNo));
  AddItem(new CReportRecordTypeSortItem(GetTradeTypeText(o.TT)));
  auto* kind = new CReportRecordTypeSortItem(OTText(o, TRUE));
  ApplySideTextColor(kind, &o, FALSE);
  AddItem(kind);
  AddItem(new CReportRecordItemProdID(o.FormatSymbolString(1), ""));
  AddItem(Text(GetCondText(o.Cond)));
  AddItem(Num(o.Vol));
  auto* price = Plain(o.Price, "%.2f");
  // Only the caption changes: the cell's number stays 0 and the price type's text is shown over
  // it.
  if (o.Price == 0) price->SetCaption(GetPriceTypeText(&o));
  AddItem(price);
  AddItem(Num(o.RemainVol));
  AddItem(Num(o.MatchVol));
  auto* fill = Plain(o.Price2, "%.2f");
  // Covers the number with dashes as long as nothing is filled.
  if (o.MatchVol < 1) fill->SetCaption("--");
  AddItem(fill);
  AddItem(StatusCell(o));
  SetOrder(pOrder.release());
}

void CStockHisOrderRec::GetItemMetrics(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs,
                                       XTP_REPORTRECORDITEM_METRICS* pItemMetrics) {
  CStockTradeRec::GetItemMetrics(pDrawArgs, pItemMetrics);
}

// Uses the row's own cells as formatters: it puts the order's value into a cell and returns the
// caption that results. The cells therefore hold whatever was asked for last. Columns 0 to 4 match
// the cells of the same index; from 5 on the cell is one further, since the condition cell 5 has
// no column: column 7 reads cell 8.
CString CStockHisOrderRec::CellTextOf(const COrder& o, int nColumn) {
  switch (nColumn) {
    case 0: {
      auto* cell = dynamic_cast<CXTPReportRecordItemDateTime*>(GetItem(0));
      // A time below 1 counts as missing and gives an empty text; the cell then keeps its earlier
      // value.
      if (cell == nullptr || o.OrderTime < 1) return CString();
      cell->SetValue(COleDateTime(o.OrderTime));
      return cell->GetCaption(nullptr);
    }
    case 1: case 2: case 3: case 4: {
      CXTPReportRecordItem* item = GetItem(nColumn);
      CString value = nColumn == 1 ? o.OrderNo : nColumn == 2 ? GetTradeTypeText(o.TT)
                      : nColumn == 3 ? OTText(o, TRUE) : o.FormatSymbolString(1);
      // Checks the cell's type for the column first, because the static_cast below does no check
      // of its own.
      const bool fits = nColumn == 1 ? item != nullptr && item->IsKindOf(RUNTIME_CLASS(CXTPReportRecordItemText))
                        : nColumn == 4 ? dynamic_cast<CReportRecordItemProdID*>(item) != nullptr
                                       : dynamic_cast<CReportRecordTypeSortItem*>(item) != nullptr;
      if (!fits) return CString();
      auto* textCell = static_cast<CXTPReportRecordItemText*>(item);
      textCell->SetValue(value);
      // The colour is set on each call, since the shared cell still carries the side of the order
      // shown before.
      if (nColumn == 3) ApplySideTextColor(textCell, &o, FALSE);
      return textCell->GetCaption(nullptr);
    }
    case 5: case 7: case 8: {
      // The volumes through the row's own number cells (one place on, past the condition).
      auto* cell = dynamic_cast<CXTPReportRecordItemNumber*>(GetItem(nColumn + 1));
      if (cell == nullptr) return CString();
      cell->SetValue(nColumn == 5 ? o.Vol : nColumn == 7 ? o.RemainVol : o.MatchVol);
      return cell->GetCaption(nullptr);
    }
    case 6: case 9: {
      auto* cell = dynamic_cast<CXTPReportRecordItemNumber*>(GetItem(nColumn + 1));
      if (cell == nullptr) return CString();
      cell->SetValue(nColumn == 6 ? o.Price : o.Price2);
      // The empty caption matters: it clears a text left by an earlier order, so that the number
      // shows again. After an order with price 0, one at 25.5 would otherwise still show the price
      // type.
      if (nColumn == 6) cell->SetCaption(o.Price == 0 ? GetPriceTypeText(&o) : CString());
      else cell->SetCaption(o.MatchVol < 1 ? CString("--") : CString());
      return cell->GetCaption(nullptr);
    }
    case 10: {
      auto* cell = dynamic_cast<CXTPReportRecordItemText*>(GetItem(11));
      // Unlike the other columns, the status needs no cell to give its text; the cell only carries
      // the link.
      if (cell == nullptr) return o.StatusText;
      cell->SetValue(o.StatusText);
      // The old links go first, as the cell is reused for many orders; they would otherwise pile
      // up or stay on a status that must not have one.
      cell->RemoveHyperlinks();
      if (o.StatusKind != 1) LinkWholeText(cell, o.StatusText);
      return o.StatusText;
    }
    default: return CString();
  }
}

CString CStockHisOrderRec::GetRowDataText(IRowDataView* pView, int nRow, int nColumn) {
  if (pView == nullptr) return CString();
  const std::any data = pView->GetRowData(nRow);
  // The pointer form of any_cast gives null instead of throwing when the view's data is of another
  // type. The result points into data, which therefore has to live until CellTextOf returns.
  const auto* order = std::any_cast<std::shared_ptr<COrder>>(&data);
  if (order == nullptr || !*order) return CString();
  return CellTextOf(**order, nColumn);
}

CSkavHisOrderRec::CSkavHisOrderRec(std::unique_ptr<COrder> pOrder) {
  if (!pOrder) return;
  const COrder& o = *pOrder;
  AddItem(Date(o.OrderTime, "%Y/%m/%d %H:%M:%S"));
  AddItem(SideCell(o, FALSE));
  AddItem(Text(o.KindText));
  AddItem(new CReportRecordItemProdID(o.FormatSymbolString(1), ""));
  AddItem(Num(OpenVolume(o) / Unit(o)));
  // A price of 0 is replaced by the price type's text in a text cell, while CStockHisOrderRec
  // keeps a number cell and changes its caption.
  if (o.Price != 0) AddItem(Plain(o.Price, "%.2f"));
  else AddItem(NumText(GetPriceTypeText(&o)));
  AddItem(NumText(o.ExtraText));
  AddItem(Num(o.RemainVol));
  AddItem(Num(o.MatchVol));
  AddItem(Text(o.OrderNo));
  AddItem(StatusCell(o));
  SetOrder(pOrder.release());
}

CStockHisMatchRec::CStockHisMatchRec(std::unique_ptr<COrder> pOrder) {
  if (!pOrder) return;
  const COrder& o = *pOrder;
  AddItem(Stamp(o.StampTime, o.StampMs, o.StampKey, "%Y/%m/%d %H:%M:%S"));
  AddItem(new CReportRecordTypeSortItem(GetTradeTypeText(o.TT)));
  auto* kind = new CReportRecordTypeSortItem(OTText(o, TRUE));
  ApplySideTextColor(kind, &o, FALSE);
  AddItem(kind);
  AddItem(new CReportRecordItemProdID(o.FormatSymbolString(1), ""));
  AddItem(Num(o.MatchVol));
  AddItem(Plain(o.Price, "%.2f"));
  // The amount is rounded to a whole number for display: 1234.6 shows as 1235.
  AddItem(NumF(o.Amt[0], "%.0f"));
  SetOrder(pOrder.release());
}

CSkavHisMatchRec::CSkavHisMatchRec(std::unique_ptr<COrder> pOrder) {
  if (!pOrder) return;
  const COrder& o = *pOrder;
  AddItem(Date(o.OrderTime, "%Y/%m/%d %H:%M:%S"));
  AddItem(SideCell(o, FALSE));
  AddItem(Text(o.KindText));
  AddItem(new CReportRecordItemProdID(o.FormatSymbolString(1), ""));
  AddItem(Num(o.MatchVol));
  // The decimals come from the order itself, where the stock fill row above always shows two.
  AddItem(NumF(o.Price, MakeDecimalFormat(o.PriceDecimals)));
  AddItem(NumText(o.ExtraText));
  SetOrder(pOrder.release());
}
