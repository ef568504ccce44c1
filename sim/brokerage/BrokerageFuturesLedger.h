// The double's futures and options books: accounts with their cash, contracts, orders with their
// events, fills, net positions per contract, and the equity that follows from them. Kept in SQLite
// like the stock books (one transaction per call, every request value bound, one lock), so that
// an order placed through the order page shows in the order list, the fills, the positions, the
// equity and the snapshot alike.
//
// Quantities are contracts. Sides are the pages' letters ("B" buy, "S" sell). A fill moves the
// net position of (account, contract): it adds to a position on the same side at the average
// price, and offsets one on the other side, booking the gain (price difference times the
// contract's multiplier) to the account and keeping the close for the closed-position list. Each fill costs kFeePerContract per contract and the tax
// TaxOf of its amount. Order states: 30 working, 40 partly filled, 50 filled, 90 cancelled; the
// events of an order are 0 placed, 1 fill, 3 reduced, 4 cancelled, 5 new price.
//
// Equity: cash + gains booked - fees - taxes + open gain (reference price against the average
// price of each position); margin: the contract's margin per contract held. An order that would
// open more contracts than the account's free equity covers is refused (F105).
#pragma once

#include <string>
#include <vector>

#include "sim/brokerage/BrokerageLedgerDb.h"

namespace sim {

struct FuturesOrderRequest {
  std::string aid, productType, comm, bs, priceType, price, quantity, offset, cond, comm2, bs2, cid, session;
};

struct FuturesEquity {
  double cash = 0, realized = 0, fees = 0, taxes = 0, openGain = 0, equity = 0, margin = 0, available = 0;
};

class BrokerageFuturesLedger : public BrokerageLedgerDb {
 public:
  static constexpr double kFeePerContract = 50.0;

  explicit BrokerageFuturesLedger(const std::string& file = ":memory:");

  // Accounts appear with 1,000,000 of cash when a page first names them.
  void AddAccount(const std::string& aid, double cash, const std::string& bankAccount);
  void AddContract(const std::string& comm, const std::string& nameUtf8, const std::string& productType,
                   double refPrice, double multiplier, double margin);
  void SetRefPrice(const std::string& comm, double refPrice);

  // id = the order's id; the order number is "F" and five digits of it.
  LedgerResult PlaceOrder(const FuturesOrderRequest& request);
  // kind 0 cancels what is left, 1 reduces by quantity, 2 sets a new price (and price type when
  // given). The order is found by its number, else by its id, within the account.
  LedgerResult ChangeOrder(const std::string& aid, const std::string& orderNo, const std::string& oid, int kind,
                           const std::string& quantity, const std::string& price, const std::string& priceType);
  // A fill of contracts at price (the market, scripted by tests). An order with a second contract
  // fills both legs, each as a fill of its own contract moving its own position: price is then
  // the net price of the pair (the sum of legs on the same side, the bought leg's price less the
  // sold one's otherwise), the first leg at its reference price and the second at what the net
  // price leaves (the second at its reference and the first following, when that is no price).
  LedgerResult Fill(const std::string& orderNo, long long contracts, double price);
  // The exchange refuses what is left of a working order of the day at a price (a limit beyond
  // the day's price band): the rest is cancelled and the order keeps the refusal and its price.
  LedgerResult Reject(const std::string& orderNo, double price);
  // A two-leg fill with each leg's price given, price the first's (F104 for an order of one leg).
  LedgerResult Fill(const std::string& orderNo, long long contracts, double price, double secondPrice);

  // Conditional orders the double holds: set (state 10), executed as an order (60), cancelled
  // (90). id = the conditional order's id.
  LedgerResult SetCondOrder(const FuturesOrderRequest& request);
  LedgerResult ExecuteCondOrder(const std::string& aid, const std::string& ioid);
  LedgerResult CancelCondOrder(const std::string& aid, const std::string& ioid);

  // A withdrawal to the account's bank: it waits (status "0") until the bank books it (status
  // "1": the cash goes down); while it waits it comes off what may be withdrawn (the available
  // equity). A cancel (status "9") gives it back.
  LedgerResult Withdraw(const std::string& aid, const std::string& currency, const std::string& amount);
  LedgerResult CancelWithdrawal(const std::string& aid, const std::string& oid);
  LedgerResult BookWithdrawal(const std::string& oid);
  double Withdrawable(const std::string& aid);

  // The net position (positive long, negative short) and the account's equity.
  long long Position(const std::string& aid, const std::string& comm);
  FuturesEquity Equity(const std::string& aid);
  static double TaxOf(double amount);

 private:
  void EnsureAccount(const std::string& aid);
  LedgerResult FillLegs(const std::string& orderNo, long long contracts, double price, double secondPrice);
  bool Event(long long oid, int action, long long qcancel, long long qcurrent, const std::string& priceMatch,
             long long qtyMatch, long long omid, const std::string& matchTime, const std::string& stamp,
             const std::string& priceBefore = "", const std::string& priceAfter = "");
  void MovePosition(const std::string& aid, const std::string& comm, long long signedQty, double price,
                    const std::string& tdate, long long omid);
};

}  // namespace sim
