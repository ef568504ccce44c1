// The rows of the quick-trade price ladder. A ladder row holds no order: it lays out seven
// cells, a button cell on each side (the cancel buttons of the orders at the row's price) and
// five coloured text cells between them (own buys, bid volume, price, ask volume, own sells),
// whose texts and colours the ladder writes. Every cell is drawn on the row background (trade
// colour 14), never by side or band; the text cells fill their own colours over it.
#pragma once
#include "miratholm/trade/records/CStockTradeRec.h"
#include "platform/mfc/CPtrArray.h"

class CQuickTradeRec3 : public CStockTradeRec {
  DECLARE_DYNAMIC(CQuickTradeRec3)
 public:
  // The two lists (of CellButtonInfo*) become the side cells', which delete them; NULL gives a
  // cell without buttons.
  CQuickTradeRec3(CPtrArray* pLeftButtons, CPtrArray* pRightButtons);
  void GetItemMetrics(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs, XTP_REPORTRECORDITEM_METRICS* pItemMetrics) override;
};

// The earlier row: the same cells, without hover frames on the volume cells next to the price.
class CQuickTradeRec : public CStockTradeRec {
  DECLARE_DYNAMIC(CQuickTradeRec)
 public:
  CQuickTradeRec(CPtrArray* pLeftButtons, CPtrArray* pRightButtons);
  void GetItemMetrics(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs, XTP_REPORTRECORDITEM_METRICS* pItemMetrics) override;
};

// The metrics of a ladder row's cell: the cell's own, the painter's selection band, grid lines
// and selected text set to the ladder's, the background trade colour 14.
void ApplyQuickRowMetrics(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs, XTP_REPORTRECORDITEM_METRICS* pItemMetrics);
