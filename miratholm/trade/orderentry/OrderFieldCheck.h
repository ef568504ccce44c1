// The checks of a stock order's fields before it is sent: an account and a symbol, a side, a
// limit price on the exchange's tick ladder and inside the day's limits (when the quote gives
// them), and a quantity in board lots (1 to 499) or, for an odd-lot order, in shares (1 to 999);
// odd lots are traded for cash only.
// A refused order names the field and says why.
#pragma once
#include <utility>
#include <vector>

#include "platform/mfc/afx.h"

class COrder;
class CStockKey;
class CStockMgr2;

enum class OrderField { None = 0, Account, Symbol, Side, Kind, Price, Quantity, Cond };

struct OrderCheck {
  OrderField field = OrderField::None;
  CString reason;
  bool ok() const { return field == OrderField::None; }
  // "field: reason", or "" for a good order.
  CString Text() const;
};

// The day's prices of a symbol; 0 where the quote gives none.
struct OrderPriceLimits {
  double dReference = 0;
  double dUp = 0;
  double dDown = 0;
  // The tick of the symbol's own ladder at the order's price (an ETF's is finer than a stock's);
  // 0 where the quote gives none, and the stock ladder below holds.
  double dTick = 0;
};

// The tick of a Taiwan stock price: 0.01 below 10, 0.05 below 50, 0.1 below 100, 0.5 below 500,
// 1 below 1000, 5 from 1000.
double StockTickSize(double dPrice);
// A price as the order form shows it ("575", "12.35").
CString FormatOrderPrice(double dPrice);
// The order's fields against the rules above; nLotShares is the board lot (shares per lot).
OrderCheck CheckStockOrderFields(const COrder& order, int nLotShares, const OrderPriceLimits* pLimits);
// The day's prices from the symbol's quote; FALSE when the key gives none.
BOOL ReadOrderPriceLimits(CStockKey* pKey, BOOL bOddLot, OrderPriceLimits* pLimits);
// The symbol's last deal price; 0 where the quote gives none.
double ReadCurrentPrice(CStockKey* pKey);

class CDealMgr;
// Whether an order handed to an order form is to be priced from the market: pFlag is 1 for an
// order of a kind other than 3 and 6 that names no price (0.0) while the first trade service is
// connecting or connected (state 2 or 3), else 0. An order with the no-value price
// (-2147483648.0) leaves with price 0.0 and flag 0. FALSE (flag 0) without an order or a trade
// connection module.
BOOL GetOrderQuoteFlag(COrder* pOrder, CDealMgr* pDeal, int* pFlag);
// A Taiwan stock's own price ladder from its quote, in hundredths: below each bound, its tick
// (an ETF's ladder is finer than a stock's). Empty where the quote gives none.
using StockLadder = std::vector<std::pair<long long, long long>>;
StockLadder ReadStockLadder(CStockKey* pKey);
// The tick at a price (of the step the price lies in) on the ladder; the stock ladder's when empty.
double StockLadderTick(const StockLadder& ladder, double dPrice);
// A stock order's day limits and its price's tick from its symbol's quote (.TW, then .TWO);
// FALSE when the quote library knows neither symbol (the limits stay 0).
BOOL ReadStockOrderQuote(CStockMgr2* pStocks, const COrder& order, OrderPriceLimits* pLimits);

// The checks of a futures or options order (deal type 1 futures, 2 options): an account and a
// contract, a side, a limit price on the contract's tick ladder and inside the day's limits, a
// market order only as IOC or FOK, and 1 to 100 futures or 1 to 200 options contracts.
OrderCheck CheckFutOptOrderFields(const COrder& order, const OrderPriceLimits* pLimits);
// The tick of a futures or options price: one point for the index futures; TAIEX options 0.1
// below 10, 0.5 below 50, 1 below 500, 5 below 1000, 10 from 1000.
double FutOptTickSize(BOOL bOption, double dPrice);
// The most contracts one order may carry.
int FutOptMaxContracts(BOOL bOption);
// The quote id of a futures or options contract code ("TXFA7" -> "FITXA7.TF", "MXFA7" ->
// "FIMTXA7.TF", "TXO17000A7" -> "TXO17000A7.TF"); "" for any other.
CString FutOptQuoteId(const CString& strContract);

// Hong Kong orders (deal type 4) are enhanced limit orders (order type 12), on the exchange's
// price ladder, or at-auction orders (order type 10), which carry no price; the quantity is
// whole board lots of the stock (nLotShares; 0 when not known: any whole number of shares), at
// most 9999 lots; the stock code is 1 to 5 digits.
constexpr int kHKOrderEnhancedLimit = 12;
constexpr int kHKOrderAtAuction = 10;
constexpr int kHKMaxLots = 9999;
OrderCheck CheckHKOrderFields(const COrder& order, int nLotShares);
// The tick of a Hong Kong price: 0.001 below 0.25, 0.005 below 0.5, 0.01 below 10, 0.02 below 20,
// 0.05 below 100, 0.1 below 200, 0.2 below 500, 0.5 below 1000, 1 below 2000, 2 below 5000, 5
// from 5000.
double HKTickSize(double dPrice);
// A Hong Kong price as the forms show it: up to three decimals, trailing zeros dropped.
CString FormatHKPrice(double dPrice);

// "575", "12.35": a number of digits with at most one dot; -1 for any other text, so the check
// names the price as missing instead of reading a part of it.
double ParseOrderPrice(const CString& text);
// Digits only, at most six of them; -1 otherwise.
int ParseOrderCount(const CString& text);
