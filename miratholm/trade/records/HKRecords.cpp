/*
 * Turns COrder objects into report rows: each constructor adds its cells left to right, so the
 * sequence of AddItem calls is the column layout, and then passes the order to the base row
 * through SetOrder. The cells are filled through a reference to the order, which stays valid
 * because ownership only moves in the last statement. The picker rows work on a copy of a shared
 * order and show some quantities as links. Their colour travels through the paint manager:
 * GetItemMetrics stores the row's text colour there, and the link cell's OnDrawCaption reads it
 * back for the underline.
 */
#include "miratholm/trade/records/HKRecords.h"

#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/common/text/OrderText.h"
#include "miratholm/trade/grid/CLombRepPaintMgr.h"
#include "miratholm/trade/grid/TradeColors.h"
#include "miratholm/trade/grid/TradeStrings.h"
#include "miratholm/trade/records/RowCells.h"
#include "platform/mfc/CDC.h"
#include "platform/xtp/CXTPReportControl.h"
#include "platform/xtp/CXTPReportPaintManager.h"

using namespace rowcells;

IMPLEMENT_DYNAMIC(CStockHKQueryRec, CStockTradeRec)
IMPLEMENT_DYNAMIC(CStockHKQueryNextRec, CStockTradeRec)
IMPLEMENT_DYNAMIC(CStockHKBookAuthRec, CStockTradeRec)
IMPLEMENT_DYNAMIC(CStockHKHoldingRec, CStockTradeRec)
IMPLEMENT_DYNAMIC(CHKBookMatchRec, CStockTradeRec)
IMPLEMENT_DYNAMIC(CFutOptRisk, CStockTradeRec)
IMPLEMENT_DYNAMIC(CModeViewHKStockHoldingRec, CStockTradeRec)
IMPLEMENT_DYNAMIC(CModeViewSkavHoldingRec, CStockTradeRec)

namespace {

constexpr UINT kStrAfterHours = 37230;

// A buttons item takes over the list it is given, so wrapping the list and deleting the wrapper
// frees it the same way a finished row would.
void FreeButtons(CPtrArray* pButtons) { delete new CLombButtonsItem(pButtons); }

// The price of a Hong Kong order row: the market text, else three decimals, else the text of
// a price given by its kind.
CReportRecordItemNumber* HKPrice(const COrder& o) {
  // The kind is tested before the price, so an order of PT 4 shows the market text even if it
  // carries a price. Otherwise a price of 12.5 becomes "12.500", and a price of 0 takes its text
  // from PT.
  if (o.PT == 4) return NumText(TradeString(kStrPriceMarket));
  if (o.Price == 0) return NumText(ZeroPriceText(o.PT));
  CString text;
  text.Format("%.3f", o.Price);
  return NumText(text);
}

// The cells after the time of the day's and the next day's order rows.
void AddHKOrderCells(CStockTradeRec* row, const COrder& o) {
  // Both callers have already added the check, the buttons and the time, so these six cells land
  // at indexes 3 to 8. Another cell here would shift the later columns of both rows.
  const int unit = Unit(o);
  row->AddItem(SideCell(o, TRUE));
  row->AddItem(Text(o.KindText));
  row->AddItem(new CReportRecordItemProdID(o.FormatSymbolString(1), ""));
  row->AddItem(Num(OpenVolume(o) / unit));
  row->AddItem(HKPrice(o));
  row->AddItem(Text(o.ExtraText));
}

// A quantity of a picker: blank when 0, a link over its caption when asked (a zero's link
// spans the one character of "0").
CReportRecordItemNumber* PickerQty(int value, BOOL bLink) {
  CReportRecordItemNumber* cell = bLink ? new CReportRecordItemLinkNumber : new CReportRecordItemNumber(0.0, -1, "", "", 0);
  cell->SetValue(value);
  // The caption is read before SetBlankWhenZero below, while a 0 still reads "0". With the two
  // calls swapped, a zero could leave no character for the link to cover.
  if (bLink) LinkWholeText(cell, cell->GetCaption(nullptr));
  cell->SetBlankWhenZero(TRUE);
  return cell;
}

// Links are drawn in the row's own text colour.
void LinksInRowColour(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs, XTP_REPORTRECORDITEM_METRICS* pItemMetrics) {
  if (pDrawArgs == nullptr || pItemMetrics == nullptr || pDrawArgs->pItem == nullptr || pDrawArgs->pControl == nullptr) return;
  CXTPReportPaintManager* paint = pDrawArgs->pControl->GetPaintManager();
  // Rows without links leave the paint manager's link colour as it was.
  if (pDrawArgs->pItem->GetHyperlinksCount() < 1 || paint == nullptr) return;
  // The link colour belongs to the paint manager, not to the item, so it has to be set again for
  // each linked item. CLombRepPaintMgr keeps it behind its own setter; other managers use the
  // m_clrHyper member.
  if (auto* lomb = dynamic_cast<CLombRepPaintMgr*>(paint)) lomb->SetHyperlinkColor(pItemMetrics->clrForeground);
  else paint->m_clrHyper = pItemMetrics->clrForeground;
}

}  // namespace

void CReportRecordItemLinkNumber::OnDrawCaption(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs,
                                                XTP_REPORTRECORDITEM_METRICS* pMetrics) {
  // The base call comes first, so the underline goes on top of the finished caption and the link
  // rectangles are read only after the caption has been drawn.
  CReportRecordItemNumber::OnDrawCaption(pDrawArgs, pMetrics);
  if (pDrawArgs == nullptr || pDrawArgs->pDC == nullptr || pDrawArgs->pControl == nullptr) return;
  CXTPReportPaintManager* paint = pDrawArgs->pControl->GetPaintManager();
  if (paint == nullptr) return;
  auto* lomb = dynamic_cast<CLombRepPaintMgr*>(paint);
  // Mirrors the choice in LinksInRowColour: the colour must be read from the same place it was
  // written to, or the underline and the link text would differ.
  const COLORREF color = lomb != nullptr ? lomb->GetHyperlinkColor() : paint->m_clrHyper;
  for (int i = 0; i < GetHyperlinksCount(); ++i) {
    CXTPReportHyperlink* link = GetHyperlinkAt(i);
    if (link == nullptr) continue;
    const CRect& rc = link->m_rcHyperSpot;
    // A rectangle's bottom edge lies outside it, so bottom - 1 is its last pixel row: a spot from
    // 10 to 26 is underlined at 25. Links without width are skipped.
    if (rc.Width() > 0) paint->DrawHorizontalLine(pDrawArgs->pDC, rc.left, rc.bottom - 1, rc.Width(), color);
  }
}

// ---- Hong Kong orders ----

CStockHKQueryRec::CStockHKQueryRec(BOOL bChecked, CPtrArray* pButtons, COrder* pOrder, BOOL bEditable) {
  // The raw pointer is owned from the first statement, so the order is deleted if building a cell
  // throws. With a null order no cell takes the button list, hence the explicit FreeButtons.
  std::unique_ptr<COrder> owned(pOrder);
  if (!owned) {
    FreeButtons(pButtons);
    return;
  }
  const COrder& o = *owned;
  const int unit = Unit(o);
  AddItem(Check(bChecked, bEditable));
  AddItem(new CLombButtonsItem(pButtons));
  AddItem(Date(o.OrderTime, "%H:%M:%S"));
  AddHKOrderCells(this, o);
  // Working and filled volumes are shown in the order's unit, like the ordered volume: with a unit
  // of 500, a MatchVol of 1500 shows as 3.
  AddItem(Num(o.RemainVol / unit));
  AddItem(Num(o.MatchVol / unit));
  AddItem(Text(o.OrderNo));
  AddItem(StatusCell(o));
  AddItem(Text(o.NoteText));
  // release() only gives up ownership; the object behind o stays the same, and the row holds it
  // from here on.
  SetOrder(owned.release());
}

CStockHKQueryNextRec::CStockHKQueryNextRec(BOOL bChecked, CPtrArray* pButtons, COrder* pOrder, BOOL bEditable) {
  std::unique_ptr<COrder> owned(pOrder);
  if (!owned) {
    FreeButtons(pButtons);
    return;
  }
  const COrder& o = *owned;
  AddItem(Check(bChecked, bEditable));
  AddItem(new CLombButtonsItem(pButtons));
  AddItem(Date(o.OrderTime, "%Y/%m/%d %H:%M:%S"));
  AddHKOrderCells(this, o);
  AddItem(Text(o.OID));
  AddItem(StatusCell(o));
  SetOrder(owned.release());
}

CStockHKBookAuthRec::CStockHKBookAuthRec(std::unique_ptr<COrder> pOrder) {
  if (!pOrder) return;
  const COrder& o = *pOrder;
  const int unit = Unit(o);
  AddItem(Date(o.OrderTime, "%Y/%m/%d %H:%M:%S"));
  CXTPReportRecordItemText* side = SideCell(o, TRUE);
  // For PT 5 the side text is rebuilt as "side(after-hours text)". SetValue replaces only the
  // cell's string, so the rest of what SideCell set up is kept.
  if (o.PT == 5) {
    CString text;
    text.Format("%s(%s)", SideText(o.BS).GetString(), TradeString(kStrAfterHours).GetString());
    side->SetValue(text);
  }
  AddItem(side);
  AddItem(Text(o.KindText));
  AddItem(new CReportRecordItemProdID(o.FormatSymbolString(1), ""));
  AddItem(Num(OpenVolume(o) / unit));
  // Same sequence of cases as HKPrice, but a nonzero price is formatted with the order's own
  // PriceDecimals, not with a fixed three decimals.
  if (o.PT == 4) AddItem(NumText(TradeString(kStrPriceMarket)));
  else if (o.Price != 0) AddItem(Plain(o.Price, MakeDecimalFormat(o.PriceDecimals)));
  else AddItem(NumText(ZeroPriceText(o.PT)));
  AddItem(Text(o.ExtraText));
  AddItem(Num(o.RemainVol / unit));
  AddItem(Num(o.MatchVol / unit));
  AddItem(Text(o.OrderNo));
  AddItem(StatusCell(o));
  AddItem(Text(o.NoteText));
  SetOrder(pOrder.release());
}

CStockHKHoldingRec::CStockHKHoldingRec(CPtrArray* pButtons, std::unique_ptr<COrder> pOrder) {
  // Wrapped before the order is checked, so the early return below also frees the button list. The
  // release in the first AddItem hands it to the row.
  std::unique_ptr<CLombButtonsItem> buttons(new CLombButtonsItem(pButtons));
  if (!pOrder) return;
  const COrder& o = *pOrder;
  const int* q = o.QtyAry;
  AddItem(buttons.release());
  AddItem(Text(o.KindText));
  AddItem(new CReportRecordItemProdID(o.FormatSymbolString(1), ""));
  AddItem(Plain(0.0));
  // The slots are listed in column order, not in numeric order; sorting the list would put
  // quantities under the wrong headings.
  for (int slot : {0, 2, 4, 3, 5}) AddItem(Num(q[slot]));
  // Sellable quantity: slots 3 and 0 less slot 5. With q[0] = 2000, q[3] = 1000 and q[5] = 500 it
  // is 2500.
  AddItem(Num(q[3] + q[0] - q[5]));
  AddItem(NumF(0.0, "%.2f"));
  AddItem(Text(o.ExtraText));
  SetOrder(pOrder.release());
}

// Does not call the base method, so the background is the same for every holding, whatever its
// order type.
void CStockHKHoldingRec::GetItemMetrics(XTP_REPORTRECORDITEM_DRAWARGS*, XTP_REPORTRECORDITEM_METRICS* pItemMetrics) {
  if (pItemMetrics != nullptr) pItemMetrics->clrBackground = GetColor(29);
}

CHKBookMatchRec::CHKBookMatchRec(COrder* pOrder) {
  std::unique_ptr<COrder> owned(pOrder);
  if (!owned) return;
  const COrder& o = *owned;
  AddItem(Date(o.OrderTime, "%Y/%m/%d %H:%M:%S"));
  AddItem(SideCell(o, TRUE));
  AddItem(Text(o.KindText));
  AddItem(new CReportRecordItemProdID(o.FormatSymbolString(1), ""));
  // The filled volume goes in undivided, while the order rows divide theirs by Unit(o).
  AddItem(Num(o.MatchVol));
  // A price of 0 or below takes the empty cell.
  if (o.Price > 0) {
    AddItem(Plain(o.Price));
  } else {
    // No price: an empty cell that sorts as 0 (a number cell's empty text would show its 0).
    CReportRecordItemNumber* none = NumText("");
    none->SetBlankWhenZero(TRUE);
    AddItem(none);
  }
  AddItem(Text(o.ExtraText));
  SetOrder(owned.release());
}

// ---- Futures and options risk ----

CFutOptRisk::CFutOptRisk(std::unique_ptr<COrder> pOrder) {
  if (!pOrder) return;
  COrder& o = *pOrder;
  const CString format = MakeDecimalFormat(o.PriceDecimals);
  CString product = o.ProdName.IsEmpty() ? o.ProdID : o.ProdName;
  // For these two deal types the product text goes through MergeOrderLegSymbols before its cell is
  // made. That call takes the order by non-const pointer, which is why o is not const here; flag
  // is not read afterwards.
  if (o.DealType == 3 || o.DealType == 6) {
    char flag = 0;
    MergeOrderLegSymbols(&o, product, flag);
  }
  AddItem(Text(product));
  const bool buy = o.BS == 'B';
  // Any side other than 'B' counts as a sale. A buy of 2 at a Price2 of 150 gives 2, 150, 0, 0 and
  // three zeros; a sale gives 0, 0, 2, 150 and the zeros. All seven share the price format,
  // volumes included.
  const double values[7] = {buy ? o.Vol : 0.0, buy ? o.Price2 : 0.0, buy ? 0.0 : o.Vol, buy ? 0.0 : o.Price2, 0, 0, 0};
  for (double v : values) AddItem(Plain(v, format));
  SetOrder(pOrder.release());
}

// ---- Hong Kong holding pickers ----

CModeViewHKStockHoldingRec::CModeViewHKStockHoldingRec(std::shared_ptr<COrder> pOrder) {
  // The row copies the order because the caller's object is shared: SetOrder needs an order the
  // row alone owns. The reference to the shared one is dropped as soon as the copy exists. The
  // pointer must not be null.
  auto order = std::make_unique<COrder>(*pOrder);
  pOrder.reset();
  const int* q = order->QtyAry;
  AddItem(Text(order->KindText));
  AddItem(new CReportRecordItemProdID(order->FormatSymbolString(1), ""));
  for (int slot : {0, 2, 4, 3, 5}) AddItem(PickerQty(q[slot], FALSE));
  // The same sum as in CStockHKHoldingRec, and the only quantity of this row that is a link.
  AddItem(PickerQty(q[3] - q[5] + q[0], TRUE));
  SetOrder(order.release());
}

void CModeViewHKStockHoldingRec::GetItemMetrics(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs,
                                                XTP_REPORTRECORDITEM_METRICS* pItemMetrics) {
  // The pickers stand in main-frame panes: their rows take the pane\'s colour scheme.
  ApplySchemeRowMetrics(pDrawArgs, pItemMetrics);
  // Must follow ApplySchemeRowMetrics, because it copies the foreground colour from the metrics
  // into the link colour.
  LinksInRowColour(pDrawArgs, pItemMetrics);
}

CModeViewSkavHoldingRec::CModeViewSkavHoldingRec(std::shared_ptr<COrder> pOrder) {
  auto order = std::make_unique<COrder>(*pOrder);
  pOrder.reset();
  AddItem(new CReportRecordItemProdID(order->FormatSymbolString(1), ""));
  // Slots 1 and 2 are expected to hold what PrepareHolding wrote, so it has to run on the order
  // before this row is built.
  for (int slot = 0; slot < 3; ++slot) AddItem(PickerQty(order->QtyAry[slot], TRUE));
  SetOrder(order.release());
}

void CModeViewSkavHoldingRec::GetItemMetrics(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs,
                                             XTP_REPORTRECORDITEM_METRICS* pItemMetrics) {
  // The pickers stand in main-frame panes: their rows take the pane\'s colour scheme.
  ApplySchemeRowMetrics(pDrawArgs, pItemMetrics);
  LinksInRowColour(pDrawArgs, pItemMetrics);
}

// Overwrites slots 1 and 2 of the order in place. Neither is read as input, so a second call gives
// the same result. With q[0] = 1000, q[3] = 500, q[4] = 200 and RemainVol = 300, slot 1 becomes
// 500 and slot 2 becomes 1000. One positive quantity is enough for TRUE; a negative one does not
// count.
BOOL CModeViewSkavHoldingRec::PrepareHolding(COrder* pOrder) {
  if (pOrder == nullptr) return FALSE;
  int* q = pOrder->QtyAry;
  q[1] = q[3];
  q[2] = q[0] + q[3] - q[4] - pOrder->RemainVol;
  return q[0] > 0 || q[1] > 0 || q[2] > 0;
}
