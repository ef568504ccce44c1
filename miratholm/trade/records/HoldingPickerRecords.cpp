/*
 * Turns one holding into a picker row of count cells. Each constructor copies the order, reads the
 * copy's QtyAry by fixed slot numbers, adds the cells in display order and hands the copy to the
 * row with SetOrder at the end. The TT3 row turns shares into lots through HoldingLots, which
 * takes its divisor from HoldingLotUnit, while the TT1 and TT9 rows show share counts as they are.
 * LotsCell makes the count cells, and the links it adds get their colour only at draw time, in
 * GetItemMetrics.
 */
#include "miratholm/trade/records/HoldingPickerRecords.h"

#include <algorithm>

#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/trade/grid/CLombCells.h"
#include "miratholm/trade/records/HKRecords.h"
#include "platform/xtp/CXTPReportControl.h"
#include "platform/xtp/CXTPReportPaintManager.h"
#include "platform/xtp/CXTPReportRecordItem.h"

IMPLEMENT_DYNAMIC(CModeViewStockHoldingTT3Rec, CStockTradeRec)
IMPLEMENT_DYNAMIC(CModeViewStockHoldingTT1Rec, CStockTradeRec)
IMPLEMENT_DYNAMIC(CModeViewStockHoldingTT9Rec, CStockTradeRec)

int HoldingLotUnit(const COrder* pOrder) {
  // No order gives 1, not 0, so a caller can divide by the result without a check.
  if (pOrder == nullptr) return 1;
  int unit = pOrder->GetVolUnit();
  // A board lot the trade service did not tell: the symbol's own, else the market's 1000.
  if (unit <= 1 && pOrder->DealType == 0 && pOrder->TT != 1) {
    // Without a deal manager, or when it knows no lot for the symbol, lot is 0 and 1000 is taken.
    // An order with TT 1 never gets here and keeps the unit it brought.
    CDealMgr* deal = DealMgr();
    const int lot = deal != nullptr ? deal->GetProdLotSize(pOrder->ProdID) : 0;
    unit = lot > 0 ? lot : 1000;
  }
  // An order that skips the fallback can still bring 0 or less; the lower bound of 1 keeps the
  // division in HoldingLots defined.
  return std::max(1, unit);
}

int HoldingLots(const COrder* pOrder, int nShares) {
  if (pOrder == nullptr) return 0;
  const int unit = HoldingLotUnit(pOrder);
  // Rounds toward zero: with a unit of 1000, 2500 shares give (2500 - 500) / 1000 = 2 lots, and
  // 999 shares give 0.
  return (nShares - nShares % unit) / unit;
}

namespace {

// A count (lots or shares), empty when 0; with bLink its whole caption is an underlined link.
CReportRecordItemNumber* LotsCell(int count, BOOL bLink) {
  CReportRecordItemNumber* cell = bLink ? new CReportRecordItemLinkNumber : new CReportRecordItemNumber(0.0, -1, "", "", 0);
  cell->SetValue(static_cast<double>(count));
  // The link spans the caption's characters, so the value has to be set before the caption is
  // measured. The length stays at least 1 even for an empty caption.
  if (bLink) cell->AddHyperlink(new CXTPReportHyperlink(0, std::max(1, cell->GetCaption(nullptr).GetLength())));
  cell->SetBlankWhenZero(TRUE);
  return cell;
}

// Links are drawn in the row's own text colour.
void LinksInRowColour(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs, XTP_REPORTRECORDITEM_METRICS* pItemMetrics) {
  if (pDrawArgs == nullptr || pItemMetrics == nullptr || pDrawArgs->pItem == nullptr || pDrawArgs->pControl == nullptr) return;
  // The link colour belongs to the control's paint manager, not to the cell, so it is set again
  // whenever a cell with a link is drawn.
  if (pDrawArgs->pItem->GetHyperlinksCount() > 0 && pDrawArgs->pControl->GetPaintManager() != nullptr)
    pDrawArgs->pControl->GetPaintManager()->m_clrHyper = pItemMetrics->clrForeground;
}

}  // namespace

CModeViewStockHoldingTT3Rec::CModeViewStockHoldingTT3Rec(const std::shared_ptr<COrder>& pOrder, BOOL bHedgeAny,
                                                         BOOL bHedgeOne) {
  // Without an order the row stays without cells and without an order.
  if (!pOrder) return;
  auto* order = new COrder(*pOrder);
  // Points into the row's own copy, so the cells do not depend on the caller's order.
  const int* q = order->QtyAry;
  auto lots = [order](int shares) { return HoldingLots(order, shares); };
  AddItem(new CReportRecordItemProdID(order->FormatSymbolString(1), ""));                                // 0
  AddItem(LotsCell(lots(q[0]), TRUE));                                                                   // 1
  AddItem(LotsCell(lots(q[2]), FALSE));                                                                  // 2
  AddItem(LotsCell(lots(q[3]), bHedgeAny));                                                              // 3
  AddItem(LotsCell(lots(q[4]), FALSE));                                                                  // 4
  // Compared in whole lots: with a unit of 1000, 2900 against 2100 shares is 2 > 2 and gives no
  // link.
  AddItem(LotsCell(lots(q[5]), bHedgeOne && order->DealType == 0 && lots(q[5]) > lots(q[2])));           // 5
  // Each slot is rounded down before the sum, so 1500 and 1500 shares with nothing to take off
  // show 2 lots, not 3.
  AddItem(LotsCell(lots(q[0]) + lots(q[3]) - lots(q[5]), FALSE));                                        // 6
  AddItem(LotsCell(lots(q[7]), TRUE));                                                                   // 7
  AddItem(LotsCell(lots(q[9]), FALSE));                                                                  // 8
  // This test uses shares, so a difference below one lot is enough. It mirrors the one on slot 19
  // below: at most one of the two cells is a link, and neither is when the slots are equal.
  AddItem(LotsCell(lots(q[10]), q[10] > q[19]));                                                         // 9
  AddItem(LotsCell(lots(q[11]), FALSE));                                                                 // 10
  AddItem(LotsCell(lots(q[12]), FALSE));                                                                 // 11
  AddItem(LotsCell(lots(q[8]), FALSE));                                                                  // 12
  AddItem(LotsCell(lots(q[14]), TRUE));                                                                  // 13
  AddItem(LotsCell(lots(q[16]), FALSE));                                                                 // 14
  AddItem(LotsCell(lots(q[17]), FALSE));                                                                 // 15
  AddItem(LotsCell(lots(q[18]), FALSE));                                                                 // 16
  AddItem(LotsCell(lots(q[19]), q[19] > q[10]));                                                         // 17
  AddItem(LotsCell(lots(q[15]), FALSE));                                                                 // 18
  SetOrder(order);
}

void CModeViewStockHoldingTT3Rec::GetItemMetrics(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs,
                                                 XTP_REPORTRECORDITEM_METRICS* pItemMetrics) {
  // The pickers stand in main-frame panes: their rows take the pane\'s colour scheme.
  ApplySchemeRowMetrics(pDrawArgs, pItemMetrics);
  // Has to follow the scheme call, because it copies the foreground colour that is final by then.
  LinksInRowColour(pDrawArgs, pItemMetrics);
}

CModeViewStockHoldingTT1Rec::CModeViewStockHoldingTT1Rec(const std::shared_ptr<COrder>& pOrder) {
  if (!pOrder) return;
  auto* order = new COrder(*pOrder);
  const int* q = order->QtyAry;
  AddItem(new CReportRecordItemProdID(order->FormatSymbolString(1), ""));
  AddItem(LotsCell(q[21], TRUE));
  for (int slot : {23, 24, 25, 26}) AddItem(LotsCell(q[slot], FALSE));
  AddItem(LotsCell(q[22], FALSE));
  SetOrder(order);
}

void CModeViewStockHoldingTT1Rec::GetItemMetrics(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs,
                                                 XTP_REPORTRECORDITEM_METRICS* pItemMetrics) {
  // The pickers stand in main-frame panes: their rows take the pane\'s colour scheme.
  ApplySchemeRowMetrics(pDrawArgs, pItemMetrics);
  LinksInRowColour(pDrawArgs, pItemMetrics);
}

CModeViewStockHoldingTT9Rec::CModeViewStockHoldingTT9Rec(const std::shared_ptr<COrder>& pOrder) {
  if (!pOrder) return;
  auto* order = new COrder(*pOrder);
  const int* q = order->QtyAry;
  AddItem(new CReportRecordItemProdID(order->FormatSymbolString(1), ""));
  // Slot 21 + n is added to slot n, both in shares: 300 in slot 21 and 2000 in slot 0 show as
  // 2300.
  AddItem(LotsCell(q[21] + q[0], TRUE));
  for (int slot : {2, 3, 4, 5}) AddItem(LotsCell(q[21 + slot] + q[slot], FALSE));
  AddItem(LotsCell(q[22] + q[1], FALSE));
  SetOrder(order);
}

void CModeViewStockHoldingTT9Rec::GetItemMetrics(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs,
                                                 XTP_REPORTRECORDITEM_METRICS* pItemMetrics) {
  // The pickers stand in main-frame panes: their rows take the pane\'s colour scheme.
  ApplySchemeRowMetrics(pDrawArgs, pItemMetrics);
  LinksInRowColour(pDrawArgs, pItemMetrics);
}
