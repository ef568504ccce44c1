#include "sim/peers/SimDemoDay.h"

#include <cstdio>
#include <cstdlib>

#include "sim/brokerage/BrokerageForeignLedger.h"
#include "sim/brokerage/BrokerageFuturesLedger.h"
#include "sim/brokerage/BrokerageLedger.h"
#include "sim/brokerage/BrokerageServer.h"

namespace sim {

namespace {

std::string Price(double p) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", p);
  return buf;
}

bool Trade(BrokerageLedger& books, const std::string& aid, const std::string& stock, const char* bs, const char* ot,
           double price, const char* tt = "0", const char* quantity = "1") {
  LedgerOrderRequest o;
  o.aid = aid;
  o.tt = tt;
  o.ot = ot;
  o.bs = bs;
  o.stock = stock;
  o.quantity = quantity;
  o.priceType = "L";
  o.price = Price(price);
  LedgerResult placed = books.PlaceOrder(o);
  if (!placed.ok()) return false;
  LedgerRows no = books.Query("SELECT order_no, qoriginal FROM orders WHERE oid = ?1", {std::to_string(placed.id)});
  return !no.empty() && books.Fill(no[0]["order_no"], std::atoll(no[0]["qoriginal"].c_str()), price).ok();
}

bool TradeFutures(BrokerageFuturesLedger& books, const std::string& aid, const std::string& comm, const char* bs,
                  long long contracts, double price) {
  FuturesOrderRequest o;
  o.aid = aid;
  o.productType = "0";
  o.comm = comm;
  o.bs = bs;
  o.priceType = "L";
  o.price = Price(price);
  o.quantity = std::to_string(contracts);
  o.offset = "0";
  const LedgerResult placed = books.PlaceOrder(o);
  if (!placed.ok()) return false;
  LedgerRows no = books.Query("SELECT order_no FROM fut_orders WHERE oid = ?1", {std::to_string(placed.id)});
  return !no.empty() && books.Fill(no[0]["order_no"], contracts, price).ok();
}

// A Hong Kong enhanced limit order (order type 12, as the order forms send) of the account,
// filled in the given parts at its price.
bool TradeForeign(BrokerageForeignLedger& books, const std::string& aid, const std::string& stock, const char* bs,
                  std::initializer_list<long long> parts, double price) {
  long long shares = 0;
  for (long long p : parts) shares += p;
  const LedgerResult placed =
      books.PlaceOrder({aid, "0", stock, "12", bs, std::to_string(shares), Price(price), "L", ""});
  if (!placed.ok()) return false;
  LedgerRows no = books.Query("SELECT order_no FROM hk_orders WHERE oid = ?1", {std::to_string(placed.id)});
  if (no.empty()) return false;
  for (long long p : parts)
    if (!books.Fill(no[0]["order_no"], p, price).ok()) return false;
  return true;
}

}  // namespace

bool TradeDemoDay(BrokerageServer& brokerage, const std::string& aid) {
  BrokerageLedger& books = brokerage.Ledger();
  LedgerRows stocks = books.Query("SELECT stock, ref FROM stocks WHERE ref > 0 ORDER BY stock LIMIT 2", {});
  if (stocks.size() < 2) return false;
  const std::string held = stocks[0]["stock"], traded = stocks[1]["stock"];
  const double heldRef = std::atof(stocks[0]["ref"].c_str()), ref = std::atof(stocks[1]["ref"].c_str());
  // Bought earlier at nine tenths of today's reference; the traded stock sold short earlier, a
  // lot of it still to be bought back.
  books.SetHolding(aid, held, 0, 2000, heldRef * 0.9);
  books.SetHolding(aid, traded, 2, 1000, ref * 1.05);
  // The traded stock is on the exchange's list of warning stocks today.
  const std::string today = books.Today();
  books.AddCaveat({traded, today, 5, 3, "處置", std::atof(stocks[1]["ref"].c_str()), 10, 5, today, "", "連續三次注意", 2});
  // A public issue open for subscription until the year's end.
  books.AddUnderwritingIssue("7799", "米拉新創", 58.0, 3000, today.substr(0, 4) + "1231");
  const double tick = ref < 10 ? 0.01 : ref < 50 ? 0.05 : ref < 100 ? 0.1 : ref < 500 ? 0.5 : ref < 1000 ? 1 : 5;
  bool ok = Trade(books, aid, traded, "B", "0", ref) && Trade(books, aid, traded, "S", "0", ref + 10 * tick) &&
            Trade(books, aid, held, "S", "0", heldRef) && Trade(books, aid, traded, "B", "3", ref);
  // The holder signed for day trading.
  books.SetAccountDayTrade(aid, true);
  // An odd lot bought in the odd-lot session, and shares of an emerging-board stock held.
  ok = Trade(books, aid, traded, "B", "0", ref, "1", "300") && ok;
  if (books.Query("SELECT stock FROM stocks WHERE stock = '7781'", {}).empty()) books.AddStock("7781", "米拉生醫", 35.5);
  books.SetEmergingStock("7781");
  books.SetHolding(aid, "7781", 0, 3500, 32.0);
  BrokerageFuturesLedger& futures = brokerage.FuturesLedger();
  LedgerRows contracts = futures.Query("SELECT comm, ref FROM fut_contracts WHERE product_type = '0' AND ref > 0 ORDER BY comm LIMIT 1", {});
  if (contracts.empty()) return false;
  const double fref = std::atof(contracts[0]["ref"].c_str());
  ok = TradeFutures(futures, aid, contracts[0]["comm"], "B", 3, fref) &&
       TradeFutures(futures, aid, contracts[0]["comm"], "S", 1, fref + 10) && ok;
  // At the sub-brokerage: HSBC bought in two fills and part of the Tencent holding sold.
  BrokerageForeignLedger& foreign = brokerage.ForeignLedger();
  LedgerRows hk = foreign.Query("SELECT stock, ref FROM hk_stocks WHERE stock IN ('0005', '0700') ORDER BY stock", {});
  if (hk.size() == 2)
    ok = TradeForeign(foreign, aid, hk[0]["stock"], "B", {400, 400}, std::atof(hk[0]["ref"].c_str())) &&
         TradeForeign(foreign, aid, hk[1]["stock"], "S", {100}, std::atof(hk[1]["ref"].c_str())) && ok;
  return ok;
}

}  // namespace sim
