// The double's foreign-market books (Hong Kong stocks through the sub-brokerage): accounts with
// their settlement-bank balance in HKD, stocks with their lot sizes, orders and fills, holdings,
// and withdrawals from the settlement bank. Kept in SQLite like the stock books (one transaction
// per call, every request value bound, one lock).
//
// Quantities are shares and must be whole lots. A working buy holds its amount (price times what
// is left) out of the buying power; a sell may not exceed the shares held less those already
// offered. A fill moves the holding and books the amount and its fee (FeeOf) to the balance.
// Withdrawals wait (status "0") until the bank books them; while they wait they come off what
// may be withdrawn, and a cancel (status "9") gives the amount back. Order states: 30 working,
// 40 partly filled, 50 filled, 90 cancelled.
#pragma once

#include <string>

#include "sim/brokerage/BrokerageLedgerDb.h"

namespace sim {

struct ForeignOrderRequest {
  std::string aid, tt, stock, ot, bs, quantity, price, priceType, cid;
};

struct ForeignMoney {
  double balance = 0;      // the settlement bank's balance
  double held = 0;         // for working buys
  double withdrawing = 0;  // waiting withdrawals
  double buyingPower = 0;  // balance - held - withdrawing
  double withdrawable = 0; // the same, never below 0
  double bought = 0, sold = 0, fees = 0;  // today's fills
};

class BrokerageForeignLedger : public BrokerageLedgerDb {
 public:
  explicit BrokerageForeignLedger(const std::string& file = ":memory:");

  // Accounts appear with 100,000 HKD when a page first names them.
  void AddAccount(const std::string& aid, double balance, const std::string& bankAccount);
  void AddStock(const std::string& stock, const std::string& nameUtf8, double refPrice, int lotSize);
  void SetHolding(const std::string& aid, const std::string& stock, long long shares, double avgCost);
  // A stock traded on a board of its own names that board's trade type ("9") in its holdings;
  // the board takes any quantity below a lot, or whole lots. Other stocks trade as "0".
  void SetStockTradeType(const std::string& stock, const std::string& tradeType);
  // Shares of a stock the account holds on margin, apart from its cash holding; the holdings page
  // names them (MarginQty) with the shares its working margin sells offer (MarginStopQty).
  void SetMarginHolding(const std::string& aid, const std::string& stock, long long shares);

  LedgerResult PlaceOrder(const ForeignOrderRequest& request);
  // kind 0 cancels what is left, 1 reduces by quantity, 2 sets a new price.
  LedgerResult ChangeOrder(const std::string& aid, const std::string& orderNo, const std::string& oid, int kind,
                           const std::string& quantity, const std::string& price);
  LedgerResult Fill(const std::string& orderNo, long long shares, double price);
  // A pre-order: an order the brokerage holds for the next session. It is not cancelled as a
  // working order is; the pre-order deletion takes what is left of it.
  void HoldForNextSession(const std::string& orderNo);
  LedgerResult DeletePreOrder(const std::string& aid, const std::string& orderNo, const std::string& oid);

  LedgerResult Withdraw(const std::string& aid, const std::string& currency, const std::string& amount);
  LedgerResult CancelWithdrawal(const std::string& aid, const std::string& oid);
  // The bank books a waiting withdrawal (status "1"): the balance goes down.
  LedgerResult BookWithdrawal(const std::string& oid);

  long long Holding(const std::string& aid, const std::string& stock);
  ForeignMoney Money(const std::string& aid);
  static double FeeOf(double amount);

 private:
  void EnsureAccount(const std::string& aid);
};

}  // namespace sim
