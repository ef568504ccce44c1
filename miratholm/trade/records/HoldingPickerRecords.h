// The rows of the stock holding picker: CModeViewStockHoldingTT3Rec shows one holding's cash,
// margin and short blocks side by side in lots (day's start, working buys, bought, working
// sells, sold and what is left), the symbol first. The quantities that can become an order are
// links; the row keeps its own copy of the holding.
#pragma once
#include <memory>

#include "miratholm/trade/records/CStockTradeRec.h"

class CModeViewStockHoldingTT3Rec : public CStockTradeRec {
  DECLARE_DYNAMIC(CModeViewStockHoldingTT3Rec)
 public:
  // bHedgeAny: the day-trade rules let the holding be sold first; bHedgeOne: and bought back.
  CModeViewStockHoldingTT3Rec(const std::shared_ptr<COrder>& pOrder, BOOL bHedgeAny, BOOL bHedgeOne);
  void GetItemMetrics(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs, XTP_REPORTRECORDITEM_METRICS* pItemMetrics) override;
};

// The odd-lot block of a holding, in shares: day's start (a link: it sells them), bought,
// working sells, sold, sellable, and the odd shares held now.
class CModeViewStockHoldingTT1Rec : public CStockTradeRec {
  DECLARE_DYNAMIC(CModeViewStockHoldingTT1Rec)
 public:
  explicit CModeViewStockHoldingTT1Rec(const std::shared_ptr<COrder>& pOrder);
  void GetItemMetrics(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs, XTP_REPORTRECORDITEM_METRICS* pItemMetrics) override;
};

// An emerging-board holding, in shares: its cash block and odd-lot block added slot by slot
// (day's start first, a link that sells them).
class CModeViewStockHoldingTT9Rec : public CStockTradeRec {
  DECLARE_DYNAMIC(CModeViewStockHoldingTT9Rec)
 public:
  explicit CModeViewStockHoldingTT9Rec(const std::shared_ptr<COrder>& pOrder);
  void GetItemMetrics(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs, XTP_REPORTRECORDITEM_METRICS* pItemMetrics) override;
};

// The whole lots in a share count of the order (the odd remainder left out); 0 for no order.
int HoldingLots(const COrder* pOrder, int nShares);
// The shares of one lot of the order's product (at least 1).
int HoldingLotUnit(const COrder* pOrder);
