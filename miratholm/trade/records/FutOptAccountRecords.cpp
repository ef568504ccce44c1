/*
 * Turns the answers of the account queries into grid rows. Each constructor that takes an order
 * adds the cells one after another, then passes the order to the row with SetOrder; a null order
 * leaves a row without cells or order. Four of the row classes also call AddLegRow, which hangs a
 * child row of the same class under a two-leg order. The slots of QtyAry and Amt carry different
 * values from query to query, so a slot's use in one constructor says nothing about another.
 */
#include "miratholm/trade/records/FutOptAccountRecords.h"

#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/common/text/OrderText.h"
#include "miratholm/trade/grid/TradeColors.h"
#include "miratholm/trade/grid/TradeStrings.h"
#include "miratholm/trade/records/RowCells.h"

using namespace rowcells;

IMPLEMENT_DYNAMIC(CFutOptTFXHisOrderRec, CStockTradeRec)
IMPLEMENT_DYNAMIC(CFutOptTFXHisMatchRec, CStockTradeRec)
IMPLEMENT_DYNAMIC(CFutOptTFXQueryOIRec, CStockTradeRec)
IMPLEMENT_DYNAMIC(CFutOptTFXQueryMatchRec, CStockTradeRec)
IMPLEMENT_DYNAMIC(CFutOptTFXQueryWithdrawRec, CStockTradeRec)
IMPLEMENT_DYNAMIC(CFutOptTFXCoverCallRec, CStockTradeRec)
IMPLEMENT_DYNAMIC(CFutOptTFXQueryReportRec, CStockTradeRec)
IMPLEMENT_DYNAMIC(CFutOptTFXMarginCallRec, CStockTradeRec)
IMPLEMENT_DYNAMIC(CKurnFutOptTFXMarginCallRec, CFutOptTFXMarginCallRec)

namespace {

CString ActionText(int offset) {
  CString s;
  return *GetOrderActionText(&s, offset);
}

CString ConditionText(int cond) {
  CString s;
  return *GetConditionText(&s, cond);
}

// The leg's symbol; with bNameFallback its name from the order's second name when the quotes
// give none.
CReportRecordItemProdID* LegSymbolCell(const COrder& o, BOOL bNameFallback = FALSE) {
  return new CReportRecordItemProdID(LegSymbol(o, bNameFallback), "");
}

// Hangs a leg row of the row's class under a two-leg row; the leg shows the parent's order.
template <class Row, class Fill>
void AddLegRow(CStockTradeRec* parent, COrder* order, Fill fill) {
  if (!TwoLegs(*order)) return;
  auto* leg = new Row;
  fill(leg, *order);
  // Parent and leg point to one order and only the parent deletes it; SetOrder here would make the
  // leg delete it as well.
  leg->SetBorrowedOrder(order);
  parent->GetChilds()->Add(leg);
}

void Blanks(CStockTradeRec* row, int n) {
  // A cell's index follows from the order in which cells are added, so a leg row needs filler
  // cells in front of the later values it shows.
  for (int i = 0; i < n; ++i) row->AddItem(Blank());
}

void Empties(CStockTradeRec* row, int n) {
  for (int i = 0; i < n; ++i) row->AddItem(Text(""));
}

}  // namespace

COLORREF CFutOptLegRowBase::GetSideBackColor() const {
  // Leg rows hold the same two-leg order, so parent and leg get the same colour from QtyAry[5]. A
  // single-leg order, or none, falls back to the base rule.
  if (m_pOrder != nullptr && TwoLegs(*m_pOrder)) return LegSideColor(m_pOrder->QtyAry[5]);
  return CStockTradeRec::GetSideBackColor();
}

CFutOptTFXHisOrderRec::CFutOptTFXHisOrderRec(std::unique_ptr<COrder> pOrder) {
  if (!pOrder) return;
  const COrder& o = *pOrder;
  AddItem(Date(o.OrderTime, "%Y/%m/%d %H:%M:%S"));
  AddItem(Text(o.OrderNo));
  AddItem(SideCell(o, FALSE));
  AddItem(new CReportRecordItemProdID(o.FormatSymbolString(0), ""));
  AddItem(Num(o.Vol));
  // A zero price needs PT to be read: 4 shows the market text, 24 the range market text and any
  // other type a literal "0".
  if (o.Price != 0) AddItem(NumF(o.Price, MakeDecimalFormat(o.PriceDecimals)));
  else if (o.PT == 4 || o.PT == 24) AddItem(NumText(TradeString(o.PT == 4 ? kStrPriceMarket : kStrPriceRangeMarket)));
  else AddItem(NumText("0"));
  AddItem(Text(ActionText(o.Offset)));
  AddItem(Text(ConditionText(o.Cond)));
  AddItem(Num(o.RemainVol));
  AddItem(Num(o.MatchVol));
  if (o.MatchVol != 0) AddItem(NumF(o.Price2, "%.2f"));
  else AddItem(NumText("--"));
  AddItem(StatusCell(o));
  // Calling release does not delete the order, so the reference o stays valid and the same raw
  // pointer serves the leg. SetOrder comes before AddLegRow so that the row already owns the order
  // if building the leg throws.
  COrder* order = pOrder.release();
  SetOrder(order);
  AddLegRow<CFutOptTFXHisOrderRec>(this, order, [](CStockTradeRec* leg, const COrder& p) {
    Blanks(leg, 2);
    leg->AddItem(SideCell(p, FALSE, TRUE));
    leg->AddItem(LegSymbolCell(p));
    Blanks(leg, 8);
  });
}

CFutOptTFXHisMatchRec::CFutOptTFXHisMatchRec(std::unique_ptr<COrder> pOrder) {
  if (!pOrder) return;
  const COrder& o = *pOrder;
  AddItem(Date(o.TradeTime, "%Y/%m/%d"));
  AddItem(SideCell(o, FALSE));
  AddItem(new CReportRecordItemProdID(o.FormatSymbolString(0), ""));
  AddItem(Num(o.Vol));
  AddItem(Plain(o.Price, MakeDecimalFormat(o.PriceDecimals)));
  AddItem(Text(o.OrderNo));
  AddItem(Num(o.StatusAlert));
  AddItem(Num(o.HedgeAny));
  AddItem(NumText(o.AltText));
  COrder* order = pOrder.release();
  SetOrder(order);
  AddLegRow<CFutOptTFXHisMatchRec>(this, order, [](CStockTradeRec* leg, const COrder& p) {
    leg->AddItem(Text(""));
    leg->AddItem(SideCell(p, FALSE, TRUE));
    leg->AddItem(LegSymbolCell(p, TRUE));
    leg->AddItem(Num(p.QtyAry[8]));
    leg->AddItem(Plain(p.Amt[3], MakeDecimalFormat(p.PriceDecimals)));
    Empties(leg, 4);
  });
}

CFutOptTFXQueryOIRec::CFutOptTFXQueryOIRec(BOOL bChecked, std::unique_ptr<CPtrArray> pButtons,
                                           std::unique_ptr<COrder> pOrder) {
  // The buttons go into their cell before the null check, so the array has an owner on either
  // path; without an order the unique_ptr deletes the cell.
  std::unique_ptr<CLombButtonsItem> buttons(new CLombButtonsItem(pButtons.release()));
  if (!pOrder) return;
  const COrder& o = *pOrder;
  const int* q = o.QtyAry;
  AddItem(Check(bChecked, o.StatusCode != 0));
  AddItem(buttons.release());
  AddItem(Date(o.TradeTime, "%Y/%m/%d"));
  AddItem(SideCell(o, FALSE));
  AddItem(new CReportRecordItemProdID(o.FormatSymbolString(0), ""));
  AddItem(Num(o.Vol));
  if (o.BS == 'B' || o.BS == 'S') {
    // For a buy, Vol 5 with q[21] 2 and q[23] 0 leaves 3; with q[21] 7 the result is -2 and the
    // cell shows 0. A sell uses q[20] and q[22] in the same way.
    const int left = o.BS == 'B' ? q[23] - q[21] + o.Vol : q[22] - q[20] + o.Vol;
    AddItem(Num(std::max(0, left)));
  }
  // One decimal more than PriceDecimals2, so 2 gives "%.3f". Because of the added one, -1 gives
  // "%.0f" and only lower values reach the "%f" form.
  AddItem(Plain(o.Price2, MakeDecimalFormat(o.PriceDecimals2 + 1)));
  AddItem(Plain(0));
  for (int i = 0; i < 3; ++i) {
    if (i == 1) {
      AddItem(Text(o.ExtraText));
      continue;
    }
    auto* v = new CXTPReportRecordItemVariant(0);
    v->SetCaption("--");
    AddItem(v);
  }
  // With StatusAlert 40000 and HedgeAny 15000, deal type 1 shows 40000.00, type 3 shows 55000.00,
  // and a type outside 1, 2, 3 and 6 shows 0.00.
  const double margin = o.DealType == 1 || o.DealType == 2   ? o.StatusAlert
                        : o.DealType == 3 || o.DealType == 6 ? o.StatusAlert + o.HedgeAny
                                                             : 0.0;
  AddItem(NumF(margin, "%.2f"));
  AddItem(Plain(o.Amt[3], MakeDecimalFormat(o.PriceDecimals)));
  COrder* order = pOrder.release();
  SetOrder(order);
  AddLegRow<CFutOptTFXQueryOIRec>(this, order, [](CStockTradeRec* leg, const COrder& p) {
    Blanks(leg, 3);
    // A position's answer gives its second leg's side in the first quantity slot.
    auto* side = Text(SideText(p.QtyAry[0]));
    ApplySideTextColor(side, &p, TRUE);
    leg->AddItem(side);
    leg->AddItem(new CReportRecordItemProdID(COrderUtil::FormatSymbolString(p.ProdID2, p.ProdName2, 0), ""));
    Blanks(leg, 1);
    leg->AddItem(Plain(p.Amt[7], MakeDecimalFormat(p.PriceDecimals2)));
    leg->AddItem(Plain(0));
    Blanks(leg, 4);
    leg->AddItem(Plain(p.Amt[9], MakeDecimalFormat(p.PriceDecimals)));
  });
}

CFutOptTFXQueryMatchRec::CFutOptTFXQueryMatchRec(std::unique_ptr<COrder> pOrder) {
  if (!pOrder) return;
  const COrder& o = *pOrder;
  AddItem(Text(o.AccUI));
  AddItem(Date(o.OrderTime, "%Y/%m/%d %H:%M:%S"));
  AddItem(SideCell(o, FALSE));
  AddItem(new CReportRecordItemProdID(o.FormatSymbolString(0), ""));
  AddItem(Num(o.MatchVol));
  AddItem(Plain(o.Price, MakeDecimalFormat(o.PriceDecimals)));
  // The ids are not consecutive (offset 2 is 37278, offset 3 is 37369), so they are looked up. The
  // range test keeps other offsets from reading outside the table; those show an empty text.
  static const UINT kOffsets[] = {37276, 37277, 37278, 37369};
  AddItem(Text(o.Offset >= 0 && o.Offset <= 3 ? TradeString(kOffsets[o.Offset]) : CString()));
  AddItem(Plain(0));
  AddItem(Text(o.ExtraText));
  AddItem(Text(o.OrderNo));
  COrder* order = pOrder.release();
  SetOrder(order);
  AddLegRow<CFutOptTFXQueryMatchRec>(this, order, [](CStockTradeRec* leg, const COrder& p) {
    Empties(leg, 2);
    leg->AddItem(SideCell(p, FALSE, TRUE));
    leg->AddItem(LegSymbolCell(p));
    leg->AddItem(Num(p.QtyAry[8]));
    leg->AddItem(Plain(p.Amt[3], MakeDecimalFormat(p.PriceDecimals)));
    Blanks(leg, 1);
    leg->AddItem(Plain(0));
    Empties(leg, 2);
  });
}

CFutOptTFXQueryWithdrawRec::CFutOptTFXQueryWithdrawRec(std::unique_ptr<COrder> pOrder) {
  if (!pOrder) return;
  const COrder& o = *pOrder;
  AddItem(Date(o.TradeTime, "%Y/%m/%d"));
  AddItem(Date(o.OrderTime, "%Y/%m/%d %H:%M:%S"));
  // Only the two kinds of withdrawal have a name; another kind shows none.
  AddItem(Text(o.Vol == 1 ? TradeString(37270) : o.Vol == 2 ? TradeString(37271) : CString()));
  AddItem(Num(o.Price));
  AddItem(Text(o.ExtraText));
  // With both parts, "012" and "3456" show as "012-3456"; without ProdName2 only "012" appears,
  // with no trailing dash.
  AddItem(Text(o.ProdName2.IsEmpty() ? o.ProdID : o.ProdID + "-" + o.ProdName2));
  AddItem(Text(o.ProdName));
  AddItem(Text(o.StatusText));
  AddItem(Text(o.NoteText));
  SetOrder(pOrder.release());
}

// Under side colouring the row keeps background 14 whatever BS holds; the alternating bands of
// mode 1 still apply.
COLORREF CFutOptTFXQueryWithdrawRec::GetSideBackColor() const { return GetColor(14); }

CFutOptTFXCoverCallRec::CFutOptTFXCoverCallRec(std::unique_ptr<COrder> pOrder) {
  if (!pOrder) return;
  const COrder& o = *pOrder;
  AddItem(Text(o.FormatSymbolString(1)));
  AddItem(Num(o.Vol));
  AddItem(Text(o.ProdName2.IsEmpty() ? o.ProdID2 : o.ProdName2));
  AddItem(Num(o.FutOrderVol));
  AddItem(Plain(0));
  AddItem(NumF(0, "%.0f"));
  SetOrder(pOrder.release());
}

CFutOptTFXQueryReportRec::CFutOptTFXQueryReportRec(std::unique_ptr<COrder> pOrder) {
  if (!pOrder) return;
  const COrder& o = *pOrder;
  AddItem(Date(o.TradeTime, "%Y/%m/%d"));
  AddItem(new CReportRecordItemProdID(o.FormatSymbolString(0), ""));
  AddItem(Text(ActionText(o.Offset)));
  AddItem(SideCell(o, FALSE));
  AddItem(Num(o.Vol));
  AddItem(Plain(o.Amt[0], MakeDecimalFormat(o.PriceDecimals)));
  AddItem(Num(o.Amt[1]));
  AddItem(Num(o.Amt[6]));
  AddItem(NumF(o.Amt[4], "%.0f"));
  SetOrder(pOrder.release());
}

void CFutOptTFXMarginCallRec::AddMarginCells(const COrder& o) {
  AddItem(Date(o.TradeTime, "%Y/%m/%d"));
  AddItem(Num(o.Price));
  AddItem(Num(o.Amt[1]));
  // Amt[3] and Amt[7] are scaled by 100, so a stored 0.25 reaches the cell as 25.
  AddItem(Num(o.Amt[3] * 100));
  AddItem(Num(o.Amt[7] * 100));
  AddItem(Date(o.Time2, "%Y/%m/%d"));
  AddItem(Num(o.Amt[9]));
  AddItem(Num(o.Amt[4]));
  AddItem(Num(o.Amt[5]));
}

CFutOptTFXMarginCallRec::CFutOptTFXMarginCallRec(std::unique_ptr<COrder> pOrder) {
  if (!pOrder) return;
  AddMarginCells(*pOrder);
  AddItem(Text(pOrder->ExtraText));
  SetOrder(pOrder.release());
}

COLORREF CFutOptTFXMarginCallRec::GetSideBackColor() const { return GetColor(14); }

// Starts from the protected default constructor of the base, which adds nothing, so the account
// becomes the first cell. Passing the order to the base constructor instead would put the margin
// cells first and give the order away before this body runs.
CKurnFutOptTFXMarginCallRec::CKurnFutOptTFXMarginCallRec(std::unique_ptr<COrder> pOrder) {
  if (!pOrder) return;
  AddItem(Text(pOrder->AccUI));
  AddMarginCells(*pOrder);
  SetOrder(pOrder.release());
}
