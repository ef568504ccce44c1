// The Hong Kong rows of the sub-brokerage's books: a day's order and a next-day order
// (CStockHKQueryRec, CStockHKQueryNextRec), a book authorisation (CStockHKBookAuthRec), a holding
// (CStockHKHoldingRec) and a book fill (CHKBookMatchRec); the futures and options risk row
// (CFutOptRisk); the rows of the two Hong Kong holding pickers (CModeViewHKStockHoldingRec,
// CModeViewSkavHoldingRec), whose clickable quantities are link number cells
// (CReportRecordItemLinkNumber: the number with its links underlined). Prices of the Hong Kong
// order rows have three decimals. Every row owns its order; a picker row keeps its own copy.
#pragma once
#include <memory>

#include "miratholm/trade/grid/CLombCells.h"
#include "miratholm/trade/records/CStockTradeRec.h"
#include "platform/mfc/CPtrArray.h"

class CReportRecordItemLinkNumber : public CReportRecordItemNumber {
 public:
  CReportRecordItemLinkNumber() : CReportRecordItemNumber(0.0, -1, "", "", 0) {}
  // The caption as a number cell draws it, then each link underlined in the grid's link colour.
  void OnDrawCaption(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs, XTP_REPORTRECORDITEM_METRICS* pMetrics) override;
};

// 14 cells: check, buttons, time, side, kind, symbol, ordered, price, extra text, working,
// filled, order number, status, note. A null order gives a row without cells.
class CStockHKQueryRec : public CStockTradeRec {
  DECLARE_DYNAMIC(CStockHKQueryRec)
 public:
  CStockHKQueryRec(BOOL bChecked, CPtrArray* pButtons, COrder* pOrder, BOOL bEditable);
};

// 11 cells: check, buttons, date and time, side, kind, symbol, ordered, price, extra text, order
// id, status.
class CStockHKQueryNextRec : public CStockTradeRec {
  DECLARE_DYNAMIC(CStockHKQueryNextRec)
 public:
  CStockHKQueryNextRec(BOOL bChecked, CPtrArray* pButtons, COrder* pOrder, BOOL bEditable);
};

// 12 cells: date and time, side (with the after-hours mark of PT 5), kind, symbol, ordered,
// price, extra text, working, filled, order number, status, note.
class CStockHKBookAuthRec : public CStockTradeRec {
  DECLARE_DYNAMIC(CStockHKBookAuthRec)
 public:
  explicit CStockHKBookAuthRec(std::unique_ptr<COrder> pOrder);
};

// 12 cells: buttons, kind, symbol, current price, five quantities, the sellable quantity, the
// value and the extra text; always on the holding background.
class CStockHKHoldingRec : public CStockTradeRec {
  DECLARE_DYNAMIC(CStockHKHoldingRec)
 public:
  CStockHKHoldingRec(CPtrArray* pButtons, std::unique_ptr<COrder> pOrder);
  void GetItemMetrics(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs, XTP_REPORTRECORDITEM_METRICS* pItemMetrics) override;
};

// 7 cells: time, side, kind, symbol, filled, price (empty without one), extra text.
class CHKBookMatchRec : public CStockTradeRec {
  DECLARE_DYNAMIC(CHKBookMatchRec)
 public:
  explicit CHKBookMatchRec(COrder* pOrder);
};

// 8 cells: the product, the buy side's volume and price or the sell side's, three zeros.
class CFutOptRisk : public CStockTradeRec {
  DECLARE_DYNAMIC(CFutOptRisk)
 public:
  explicit CFutOptRisk(std::unique_ptr<COrder> pOrder);
};

// 8 cells: kind, symbol, five quantities (blank when 0) and the sellable quantity, a link.
class CModeViewHKStockHoldingRec : public CStockTradeRec {
  DECLARE_DYNAMIC(CModeViewHKStockHoldingRec)
 public:
  explicit CModeViewHKStockHoldingRec(std::shared_ptr<COrder> pOrder);
  void GetItemMetrics(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs, XTP_REPORTRECORDITEM_METRICS* pItemMetrics) override;
};

// 4 cells: symbol and three quantities, each a link.
class CModeViewSkavHoldingRec : public CStockTradeRec {
  DECLARE_DYNAMIC(CModeViewSkavHoldingRec)
 public:
  explicit CModeViewSkavHoldingRec(std::shared_ptr<COrder> pOrder);
  void GetItemMetrics(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs, XTP_REPORTRECORDITEM_METRICS* pItemMetrics) override;
  // What both Hong Kong pickers do to a holding before its row: slot 1 takes the bought
  // quantity, slot 2 what can still be sold. FALSE when nothing is left to show.
  static BOOL PrepareHolding(COrder* pOrder);
};
