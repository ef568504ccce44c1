// The rows of the stock query views: a day's order (CStockQueryOrderRec), a holding
// (CStockHoldingRec) and unrealised and realised gains (CViewStockUnrealizedGLOT0Rec,
// CViewStockRealizedGLRec, CViewStockRealizedGLSummaryRec). Each fills its cells once from its
// order; the order rows and the holding row take the order over, the gains rows keep a copy.
#pragma once
#include <memory>

#include "miratholm/trade/records/CStockTradeRec.h"
#include "platform/mfc/CPtrArray.h"

// 19 cells: check, buttons, account, time, order number, trade type, side, condition, symbol,
// ordered, price, working, filled, fill price, note, second time, status, broker, buttons.
class CStockQueryOrderRec : public CStockTradeRec {
  DECLARE_DYNAMIC(CStockQueryOrderRec)
 public:
  CStockQueryOrderRec(BOOL bChecked, CPtrArray* pButtons, COrder* pOrder, BOOL bEditable, CPtrArray* pButtons2);
};

// 21 cells: symbol, sell button, current price, fifteen quantities (cash, margin and short: day's
// start, working buys, working sells, bought, sold), market value and two values shown "--".
class CStockHoldingRec : public CStockTradeRec {
  DECLARE_DYNAMIC(CStockHoldingRec)
 public:
  explicit CStockHoldingRec(std::unique_ptr<COrder> pOrder);
  // The current price and the market value the view writes once it knows the price.
  void SetQuote(double dPrice);
  // The gain at the current price (cell 19): whole units, cut towards zero; "--" without a price.
  void SetGain(long long nGain, BOOL bKnown);
  // The gain of a position at a price: its value less its cost, cut towards zero after a
  // thousandth is added away from zero (so -123.4 gives -123, 99.9995 gives 100 and a loss of
  // exactly 1,973 gives -1,973).
  static long long GainAt(double dPrice, int nShares, double dCost);
};

// 9 cells: symbol, volume, cost price, cost, current price, market value, gain, cost base,
// buttons.
class CViewStockUnrealizedGLOT0Rec : public CStockTradeRec {
  DECLARE_DYNAMIC(CViewStockUnrealizedGLOT0Rec)
 public:
  CViewStockUnrealizedGLOT0Rec(CPtrArray* pButtons, const std::shared_ptr<COrder>& pOrder);
  void GetItemMetrics(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs, XTP_REPORTRECORDITEM_METRICS* pItemMetrics) override;
};

// The margin (OT 5) and short (OT 6) positions' unrealised gains: the first eight (seven) cells
// of the cash row, then for a margin position the gain less its interest (Amt 9) and Amt 4 (the
// financed amount, as ImportUnGainsRecord fills it), for a short one its collateral, its price
// and its fee (10 cells each, no buttons).
class CViewStockUnrealizedGLOT5Rec : public CStockTradeRec {
  DECLARE_DYNAMIC(CViewStockUnrealizedGLOT5Rec)
 public:
  explicit CViewStockUnrealizedGLOT5Rec(const std::shared_ptr<COrder>& pOrder);
  void GetItemMetrics(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs, XTP_REPORTRECORDITEM_METRICS* pItemMetrics) override;
};

class CViewStockUnrealizedGLOT6Rec : public CStockTradeRec {
  DECLARE_DYNAMIC(CViewStockUnrealizedGLOT6Rec)
 public:
  explicit CViewStockUnrealizedGLOT6Rec(const std::shared_ptr<COrder>& pOrder);
  void GetItemMetrics(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs, XTP_REPORTRECORDITEM_METRICS* pItemMetrics) override;
};

// 9 cells: trade date, symbol, order type, volume, price, three amounts and the rate.
class CViewStockRealizedGLRec : public CStockTradeRec {
  DECLARE_DYNAMIC(CViewStockRealizedGLRec)
 public:
  explicit CViewStockRealizedGLRec(const std::shared_ptr<COrder>& pOrder);
  void GetItemMetrics(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs, XTP_REPORTRECORDITEM_METRICS* pItemMetrics) override;
};

// The total row: the totals (Price and RTPrice) and their rate; it stays last when sorted.
class CViewStockRealizedGLSummaryRec : public CStockTradeRec {
  DECLARE_DYNAMIC(CViewStockRealizedGLSummaryRec)
 public:
  explicit CViewStockRealizedGLSummaryRec(const std::shared_ptr<COrder>& pOrder);
  void GetItemMetrics(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs, XTP_REPORTRECORDITEM_METRICS* pItemMetrics) override;
};

// A gains record of the trade service's unrealised-gains answer as an order (AmtAry-style
// amounts in Amt: 0 cost, 1 cost base, 2 gain; a margin position's financed amount in 4, a
// short one's collateral, sale price and fee in 5, 6 and 8); FALSE, with the order unchanged,
// without a symbol. Fields the record lacks read as empty.
struct YorvP_RECORD;
BOOL ImportUnGainsRecord(const YorvP_RECORD* pRecord, COrder* pOrder);
// A sale of the trade service's realised-gains answer (the Gains pair) as an order: TradeTime
// its trade date, Vol and Price, Amt 0 what the sale brought, 1 its cost, 2 the gain; IntAmt 0
// and 1 fee and tax. FALSE, with the order unchanged, without a symbol or a valid date.
BOOL ImportGainsRecord(const YorvP_RECORD* pRecord, COrder* pOrder);
