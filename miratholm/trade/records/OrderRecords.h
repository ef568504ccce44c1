// The order rows of the query grids, each kind with its own cells: a day's stock order
// (CStockQueryRec), a futures or options order and pre-order (CFutOptQueryOrder, with a leg row
// under a two-leg order, and CFutOptQueryPreOrder), a stock pre-order (CStockQueryPreOrderRec),
// one step of an order's detail (CDetailRec) and the history of orders and fills in the
// general and the Skav forms (CStockHisOrderRec, CSkavHisOrderRec, CStockHisMatchRec,
// CSkavHisMatchRec). Every row owns its order; a leg row shows its parent's and never frees it.
#pragma once
#include <memory>

#include "miratholm/trade/records/CStockTradeRec.h"
#include "platform/mfc/CPtrArray.h"

// 11 cells: check, buttons, order time, order number, order type, symbol, ordered lots, price,
// working and filled lots, status.
class CStockQueryRec : public CStockTradeRec {
  DECLARE_DYNAMIC(CStockQueryRec)
 public:
  CStockQueryRec(BOOL bChecked, CPtrArray* pButtons, COrder* pOrder, BOOL bEditable);
};

// 18 cells: check, buttons, account, time, order number, side, contract, contracts, price,
// offset, condition, working, filled, fill price, note, report time, status, tail buttons. A
// two-leg order (TT 8 or 10) has a leg row with the second leg's side and contract, and its row
// colour follows the second leg's side.
class CFutOptQueryOrder : public CStockTradeRec {
  DECLARE_DYNAMIC(CFutOptQueryOrder)
 public:
  CFutOptQueryOrder() = default;
  CFutOptQueryOrder(BOOL bChecked, CPtrArray* pButtons, COrder* pOrder, BOOL bEditable,
                    std::unique_ptr<CPtrArray> pTailButtons);
  COLORREF GetSideBackColor() const override;
};

// 12 cells: check, buttons, "no information yet", order time, order number, side, contract,
// contracts, price, offset, condition, status.
class CFutOptQueryPreOrder : public CStockTradeRec {
  DECLARE_DYNAMIC(CFutOptQueryPreOrder)
 public:
  CFutOptQueryPreOrder(BOOL bChecked, CPtrArray* pButtons, COrder* pOrder, BOOL bEditable);
  void GetItemMetrics(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs, XTP_REPORTRECORDITEM_METRICS* pItemMetrics) override;
};

// 10 cells: check, buttons, order time, order number, order type, symbol, trade type, lots,
// price, status.
class CStockQueryPreOrderRec : public CStockTradeRec {
  DECLARE_DYNAMIC(CStockQueryPreOrderRec)
 public:
  CStockQueryPreOrderRec(BOOL bChecked, std::unique_ptr<CPtrArray> pButtons, std::unique_ptr<COrder> pOrder,
                         BOOL bEditable);
};

// One step of an order's detail: 10 cells (time, side, symbol, the order's volume, price, the
// ordered, open and filled volume texts of the step, fill price, status); a leg row for a
// two-leg order.
class CDetailRec : public CStockTradeRec {
  DECLARE_DYNAMIC(CDetailRec)
 public:
  // The status code of a step that changed the order's price (its text is "price changed").
  static constexpr int kStatusPriceChanged = 30;
  CDetailRec() = default;
  explicit CDetailRec(std::unique_ptr<COrder> pOrder);
  // The status text of a detail step's code ("" for an unknown code) and whether it may be a
  // link.
  static CString StatusTextOf(int nStatusCode, BOOL* pMayLink);
};

// A history order: 12 cells (time stamp, order number, trade type, order type, symbol,
// condition, ordered, price, working, filled, fill price, status). Without an order it is the
// blank row of a grid that draws its texts from the view's data.
class CStockHisOrderRec : public CStockTradeRec {
  DECLARE_DYNAMIC(CStockHisOrderRec)
 public:
  CStockHisOrderRec();
  explicit CStockHisOrderRec(std::unique_ptr<COrder> pOrder);
  void GetItemMetrics(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs, XTP_REPORTRECORDITEM_METRICS* pItemMetrics) override;
  // The text of a column (0 to 10) of the order the host keeps for that row ("" without a host
  // or an order there).
  CString GetRowDataText(IRowDataView* pView, int nRow, int nColumn);
  CString GetViewCellText(IRowDataView* pView, int nRow, int nColumn) override {
    return GetRowDataText(pView, nRow, nColumn);
  }
  // The same, of an order at hand.
  CString CellTextOf(const COrder& order, int nColumn);
};

class CSkavHisOrderRec : public CStockTradeRec {
  DECLARE_DYNAMIC(CSkavHisOrderRec)
 public:
  CSkavHisOrderRec() = default;
  explicit CSkavHisOrderRec(std::unique_ptr<COrder> pOrder);
};

class CStockHisMatchRec : public CStockTradeRec {
  DECLARE_DYNAMIC(CStockHisMatchRec)
 public:
  CStockHisMatchRec() = default;
  explicit CStockHisMatchRec(std::unique_ptr<COrder> pOrder);
};

class CSkavHisMatchRec : public CStockTradeRec {
  DECLARE_DYNAMIC(CSkavHisMatchRec)
 public:
  CSkavHisMatchRec() = default;
  explicit CSkavHisMatchRec(std::unique_ptr<COrder> pOrder);
};
