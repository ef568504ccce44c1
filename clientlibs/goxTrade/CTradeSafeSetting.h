// CTradeSafeSetting: the order guards a customer sets for himself, kept by the trade API and
// checked by CDealMgr::SendOrder on every new order before its confirmation.
//
// Stocks (deal types 0 and 5): switch 0x01 with limit A warns of an order worth more than A x
// NT$10,000 (price x shares; a market-price order has no amount to weigh), switch 0x02 with
// limit B of an order of more than B board lots, switch 0x04 of credit orders (sub-options 0x01
// margin purchases, 0x02 short sales), switch 0x08 of day-trade orders (sub-options 0x04 buying
// first, 0x08 selling first), switch 0x40 of market-price orders; switch 0x10 refuses the
// products of the blocked list, switch 0x20 every product missing from the allowed list.
// Futures and options (deal types 1, 2, 3, 6): switch 0x01 with its limit warns of more than that
// many contracts, 0x02 of market-price orders, 0x04 of two-leg orders (sub-options 0x01 futures
// spreads, 0x02 option combinations), 0x08 of closing orders.
// A warned order is sent only after the confirmation that names the warning; a refused one is
// not sent at all.
//
// The values live in the registry section "TradeSafe" of the program (Load, Save).
#pragma once

#include "platform/mfc/CStringArray.h"
#include "platform/mfc/afx.h"

class COrder;

class CTradeSafeSetting {
 public:
  enum : int {
    kStockAmount = 0x01, kStockLots = 0x02, kStockCredit = 0x04, kStockDayTrade = 0x08, kStockBlocked = 0x10,
    kStockAllowedOnly = 0x20, kStockMarketPrice = 0x40,
    kFutContracts = 0x01, kFutMarketPrice = 0x02, kFutTwoLegs = 0x04, kFutClosing = 0x08,
  };
  static constexpr int kAmountUnit = 10000;  // limit A counts ten thousands of NT dollars
  static constexpr int kMaxProducts = 20;

  int nUnused = 0;
  int nStockSwitches = 0;
  int nFutSwitches = 0;
  int nStockLimitA = 0;
  int nFutLimit = 0;
  int nStockLimitB = 0;
  int nStockSubOptions = 0;
  int nFutSubOptions = 0;

  void GetArNoProd(CStringArray& out) const;
  void SetArNoProd(const CStringArray& in);
  void GetArUseProd(CStringArray& out) const;
  void SetArUseProd(const CStringArray& in);

  // 0 the order passes; 1 it passes only after a confirmation that shows *pText; 2 it is
  // refused with the reason *pText. Only new orders are weighed.
  int CheckOrder(const COrder& order, CString* pText) const;

  // Every switch, limit and option 0 and both lists empty.
  void Reset();
  void Load();
  void Save() const;

 private:
  static BOOL ListHolds(const CStringArray& list, const CString& prodId);
  CStringArray m_noProd, m_useProd;
};
