// The order rows made from holdings: a sale (CStockHoldingSellRec), a buy-back (CStockHoldingBuyRec)
// and a same-day offset (CStockHoldingEqualRec) of a holding, each a check box, buttons, trade
// type, order type, symbol, current price, lots, and the lots and price the user changes; and a
// detail row of a same-day offset (CStockHoldingEqualDetailRec). A row whose symbol is not valid
// offers no check box and no buttons (the buy-back keeps its check box). Each row owns its order.
#pragma once
#include <memory>

#include "miratholm/trade/records/CStockTradeRec.h"
#include "platform/mfc/CPtrArray.h"

class CStockHoldingSellRec : public CStockTradeRec {
  DECLARE_DYNAMIC(CStockHoldingSellRec)
 public:
  CStockHoldingSellRec() = default;
  // A null button list or order leaves the row without cells (and the order the caller's).
  CStockHoldingSellRec(BOOL bChecked, CPtrArray* pButtons, COrder* pOrder);
};

class CStockHoldingBuyRec : public CStockTradeRec {
  DECLARE_DYNAMIC(CStockHoldingBuyRec)
 public:
  CStockHoldingBuyRec() = default;
  CStockHoldingBuyRec(BOOL bChecked, std::unique_ptr<CPtrArray> pButtons, std::unique_ptr<COrder> pOrder);
};

// Its volume never goes above the holding's (the row's maximum volume).
class CStockHoldingEqualRec : public CStockTradeRec {
  DECLARE_DYNAMIC(CStockHoldingEqualRec)
 public:
  CStockHoldingEqualRec() = default;
  CStockHoldingEqualRec(BOOL bChecked, std::unique_ptr<CPtrArray> pButtons, std::unique_ptr<COrder> pOrder);
  CStockHoldingEqualRec(BOOL bChecked, CPtrArray* pButtons, COrder* pOrder);

 private:
  void Build(BOOL bChecked, CPtrArray* pButtons, COrder* pOrder);
};

// 13 cells: order type, symbol, filled, price, two amounts and seven quantities.
class CStockHoldingEqualDetailRec : public CStockTradeRec {
  DECLARE_DYNAMIC(CStockHoldingEqualDetailRec)
 public:
  CStockHoldingEqualDetailRec() = default;
  explicit CStockHoldingEqualDetailRec(std::unique_ptr<COrder> pOrder);
};
