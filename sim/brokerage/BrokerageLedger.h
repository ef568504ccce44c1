// The double's books: accounts, stocks, orders with their events, fills, holdings, cash and bank
// entries, conditional orders, underwriting issues and orders, and trade corrections, kept in
// SQLite so that every page answers from the same state: an order placed through the order page
// shows in the order lists and the snapshot, a fill (scripted by a test) moves the match lists,
// the positions, the gains and the cash.
//
// Texts are stored as UTF-8; the pages turn them into Big5 where they leave the double. Every
// value that comes from a request is bound as a statement parameter, never written into SQL.
// All calls are safe from any thread (one lock around the database). Each call that changes the
// books is one SQLite transaction: a crash (kill -9 included) at any moment leaves either all of
// an order's, a fill's or a change's rows or none of them.
//
// Units: quantities are shares. A request's quantity counts lots for "TT" 0 and 2 (the lot size of
// the stock, 1000 unless set) and shares for every other "TT". Prices are texts of the request,
// read as numbers for amounts. Order states: 30 working, 40 partly filled, 50 filled, 90
// cancelled. Conditional orders: 10 waiting, 60 executed, 90 cancelled.
#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "sim/brokerage/BrokerageLedgerDb.h"

namespace sim {

struct LedgerOrderRequest {
  std::string aid, tt, ot, bs, stock, priceType, price, cond, cid, payType, promoteBroker, source;
  std::string quantity;  // lots or shares, see above
};

struct LedgerStock {
  std::string id, nameUtf8;
  double refPrice = 0;
  int lotSize = 1000;
};

struct LedgerCaveat {
  std::string stock, date;
  int interval = 0, count = 0;
  std::string kind;
  double close = 0;
  int days = 0, lots = 0;
  std::string from, to, reason;
  int category = 1;   // 1 a notice, 2 a measure
  std::string group;  // the list's group of the stock ("" for the kind's own)
};

struct LedgerCondRequest {
  std::string aid, fromDate, endDate, tt, ot, bs, stock, priceType, price, cond, payType, quantity;
  std::string tTime, reachType, comparePrice, compareQty, tQty, tSec, exch;
};

class BrokerageLedger : public BrokerageLedgerDb {
 public:
  // ":memory:" for a ledger that lives as long as the object.
  explicit BrokerageLedger(const std::string& file = ":memory:");

  // The clock of the books (SetClock) decides the day: a new date rolls the holdings over, so
  // today's positions become the day's start.
  std::string Today() override;  // yyyymmdd

  // ---- Set-up -----------------------------------------------------------------------------
  // Accounts appear with defaults when a page first names them; these set them up explicitly.
  void AddAccount(const std::string& aid, const std::string& nameUtf8, long long cash, const std::string& bankAccount);
  void AddStock(const std::string& id, const std::string& nameUtf8, double refPrice, int lotSize = 1000);
  // Many stocks in one transaction (a stock already there is replaced).
  void AddStocks(const std::vector<LedgerStock>& stocks);
  // A holding at the start of today: group 0 cash, 1 margin, 2 short, 3 other.
  void SetHolding(const std::string& aid, const std::string& stock, int group, long long shares, double avgCost);
  void AddUnderwritingIssue(const std::string& stock, const std::string& nameUtf8, double price, long long lots,
                            const std::string& lastDate);
  // A securities lending transaction of the account on that day (YYYYMMDD): shares lent out
  // ("S") or borrowed ("B") of the stock at the price, with its fee; the lending kind is the
  // order type code ot. A refusal for a side other than "B" or "S", no shares, no price or a
  // negative fee.
  LedgerResult AddLending(const std::string& aid, const std::string& tdate, const std::string& stock,
                          const std::string& bs, const std::string& ot, long long shares, double price, long long fee);
  int LotSize(const std::string& stock);
  // A stock on the exchange's list of warning stocks from a date: how often and how many times
  // it was noticed, the kind of measure, the close, its days and the lots paid in advance, its
  // first and last day and why, its category and its group on the list (named by the kind).
  void AddCaveat(const LedgerCaveat& caveat);
  // The exchange's day-trade rule of a stock: 1 bought and sold (or sold first and bought back)
  // within the day, 2 only bought first, 0 not at all (1 for a stock the books set nothing for).
  void SetStockDayTrade(const std::string& stock, int right);
  // An emerging-board stock: its holdings are of trade type 9 and it is never day-traded.
  void SetEmergingStock(const std::string& stock, bool emerging = true);
  // Whether the account signed for day trading (no account has until this says so).
  void SetAccountDayTrade(const std::string& aid, bool allowed);
  // What the account may day-trade of the stock (0, 1 or 2 as above): nothing without the
  // account's grant, nothing of an emerging-board stock or one under the exchange's measure
  // (a caveat of category 2) today.
  int DayTradeRight(const std::string& aid, const std::string& stock);

  // ---- Orders -----------------------------------------------------------------------------
  LedgerResult PlaceOrder(const LedgerOrderRequest& request);
  // kind 0 cancels what is left, 1 reduces by quantity (lots or shares by the order's "TT"),
  // 2 changes the price (and price type and condition when given). The order is found by its
  // order number, else by its order id, within the account.
  LedgerResult ChangeOrder(const std::string& aid, const std::string& orderNo, const std::string& oid, int kind,
                           const std::string& quantity, const std::string& price, const std::string& priceType,
                           const std::string& cond);
  // A fill of shares at price (the market, scripted by tests); fails for an unknown or final
  // order or more shares than are left.
  LedgerResult Fill(const std::string& orderNo, long long shares, double price);
  // The exchange refuses a working order with its code and reason (scripted by tests): what is
  // left of it ends (state 91) and the order pages name the code and the reason.
  LedgerResult RefuseOrder(const std::string& orderNo, const std::string& code, const std::string& message);
  // Corrects a fill's quantity and price afterwards (the correction list shows both).
  LedgerResult CorrectFill(long long omid, long long shares, double price);

  // ---- Conditional orders -------------------------------------------------------------------
  LedgerResult SetCondOrder(const LedgerCondRequest& request);
  // Sends the conditional order as an order now.
  LedgerResult ExecuteCondOrder(const std::string& aid, const std::string& ioid);
  LedgerResult CancelCondOrder(const std::string& aid, const std::string& ioid);

  // ---- Underwriting -----------------------------------------------------------------------
  LedgerResult OrderUnderwriting(const std::string& aid, const std::string& stock, const std::string& lots);
  LedgerResult CancelUnderwriting(const std::string& aid, const std::string& oid);

  // ---- Reading ----------------------------------------------------------------------------
  // Query (a SELECT with ?1, ?2 ... bound) sees the books after the day's roll.
  // The current position of a holding (shares), the account's cash.
  long long Position(const std::string& aid, const std::string& stock, int group);
  long long Cash(const std::string& aid);
  // The holding group of an order's "OT" code: "3" margin, "4" short, other codes than "0" other.
  static int GroupOfOT(const std::string& ot);
  // Fee and tax of an amount (tax on sells only, by the security's kind and whether the sale is a
  // day trade), as the brokerage charges them.
  static long long FeeOf(double amount);
  static long long TaxOf(const std::string& stock, double amount, bool sell, bool dayTrade = false);

  // ---- Kept answer rows -------------------------------------------------------------------
  // The order and match lists keep each order's and each fill's row text (as the pages send it)
  // from one answer to the next, and make again only the rows a write touched since: the order,
  // its events or fills, and for a fill its order; every row after a write to the stocks, a
  // deleted event or fill, another connection's write to the file or the day's roll.
  // Read runs body as one read of the books: no other call's write comes between its queries.
  void Read(const std::function<void()>& body);
  // The kept texts of these rows ("" where none is kept), within a Read; Keep... keeps a text
  // made since within the same Read.
  std::vector<std::string> KeptOrderRows(const std::vector<long long>& oids);
  void KeepOrderRow(long long oid, std::string text);
  std::vector<std::string> KeptFillRows(const std::vector<long long>& omids);
  void KeepFillRow(long long omid, long long oid, std::string text);

 protected:
  void BeforeQuery() override { Roll(); }
  // A day roll of a refused call went back with it: the next call redoes it.
  void OnRollback() override {
    day_.clear();
    dropKept_ = true;
  }

 private:
  std::string NowTime();  // hhmmssmmm, strictly increasing within the process
  void Roll();
  void EnsureAccount(const std::string& aid);
  LedgerResult PlaceLocked(const LedgerOrderRequest& request, bool inShares);
  bool Event(long long oid, int action, long long qcancel, long long qcurrent, const std::string& price,
             long long qmatched, long long omid, const std::string& matchTime, const std::string& time);
  long long SharesOf(const std::string& quantity, const std::string& tt, const std::string& stock);

  void SettleKept();
  void DropKeptOrder(long long oid);

  std::string day_;
  std::unordered_map<long long, std::string> keptOrders_, keptFills_;
  std::unordered_map<long long, std::vector<long long>> fillsOfOrder_;
  // Written rows whose order is looked up at the next read (the write hook cannot query).
  std::vector<long long> touchedEvents_, touchedFills_;
  bool dropKept_ = false;
};

}  // namespace sim
