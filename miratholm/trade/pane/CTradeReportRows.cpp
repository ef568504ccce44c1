/*
 * Builds a fill's row from its order and paints the newest-row mark on order and fill rows alike.
 * The fill constructor adds its cells in column order, then passes the order to the base class. At
 * draw time each GetItemMetrics runs its base first, so the mark's colours replace whatever the
 * base chose.
 */
#include "miratholm/trade/pane/CTradeReportRows.h"

#include <algorithm>
#include <memory>

#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/trade/grid/CLombCells.h"
#include "miratholm/trade/grid/TradeStrings.h"
#include "platform/mfc/COleDateTime.h"
#include "platform/xtp/CXTPReportRecordItem.h"

IMPLEMENT_DYNAMIC(CTradeReportOrderRec, CStockQueryOrderRec)
IMPLEMENT_DYNAMIC(CTradeReportFillRec, CStockTradeRec)

namespace {

void MarkMetrics(bool marked, XTP_REPORTRECORDITEM_METRICS* metrics) {
  if (!marked || metrics == nullptr) return;
  metrics->clrForeground = kNewRowText;
  metrics->clrBackground = kNewRowBack;
}

}  // namespace

void CTradeReportOrderRec::GetItemMetrics(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs, XTP_REPORTRECORDITEM_METRICS* pItemMetrics) {
  CStockQueryOrderRec::GetItemMetrics(pDrawArgs, pItemMetrics);
  MarkMetrics(m_bNew, pItemMetrics);
}

CTradeReportFillRec::CTradeReportFillRec(COrder* pOrder) {
  // Owns the order until SetOrder, so an exception while the cells are built still frees it; a
  // null order leaves the row without cells.
  std::unique_ptr<COrder> owned(pOrder);
  if (!owned) return;
  const COrder& o = *owned;
  // A unit of 0 or less counts as 1, which keeps the division below valid.
  const int unit = std::max(1, o.GetVolUnit());
  const CString suffix = o.TT == 1 ? TradeString(kStrShares) : CString();
  if (o.OrderTime > 0) {
    auto* time = new CReportRecordItemNumber(static_cast<double>(o.OrderTime), -1, "", "", 0);
    time->SetCaption(COleDateTime(o.OrderTime).Format("%H:%M:%S"));
    AddItem(time);                                                                   // 0
  } else {
    // The blank cell holds position 0, so the later cells keep their indexes.
    AddItem(new CXTPReportRecordItemText(""));
  }
  AddItem(new CXTPReportRecordItemText(o.OrderNo.IsEmpty() ? o.OID : o.OrderNo));    // 1
  AddItem(new CReportRecordItemProdID(o.FormatSymbolString(1), o.ProdID));           // 2
  auto* side = new CReportRecordTypeSortItem(FormatOTString(o.OT) + GetSideText(o.BS));
  ApplySideTextColor(side, &o, FALSE);
  AddItem(side);                                                                     // 3
  AddItem(new CReportRecordItemNumber(o.MatchVol / unit, -1, suffix, "", 0));        // 4
  // Negative decimals mean unset and give 2; 0 is kept.
  AddItem(new CReportRecordItemNumber(o.Price, MakeDecimalFormat(o.PriceDecimals < 0 ? 2 : o.PriceDecimals).GetString(),
                                      -1, "", "", 0));                               // 5
  // Uses the undivided volume: 5000 at 20.5 with unit 1000 shows quantity 5, amount 102500.
  AddItem(new CReportRecordItemNumber(o.Price * o.MatchVol, "%.0f", -1, "", "", 0));  // 6
  SetOrder(owned.release());
}

void CTradeReportFillRec::GetItemMetrics(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs, XTP_REPORTRECORDITEM_METRICS* pItemMetrics) {
  CStockTradeRec::GetItemMetrics(pDrawArgs, pItemMetrics);
  MarkMetrics(m_bNew, pItemMetrics);
}
