// The brokerage double and the trade service over it, as the trade views' tests set them up:
// one customer (A123, password pw1, branch B01, customer C01) holding cash and TSMC (2330) at
// 580 on the books, the service BRK logged in with that account. Call from SetUp through
// ASSERT_NO_FATAL_FAILURE.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>

#include "clientlibs/HalpProxy/HalpConnect.h"
#include "clientlibs/VornProxy/VornProxy.h"
#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "platform/win32/pathmap.h"
#include "sim/brokerage/BrokerageFuturesLedger.h"
#include "sim/brokerage/BrokerageLedger.h"
#include "sim/brokerage/BrokerageServer.h"

namespace tradetest {

inline std::string KeyFile() {
  const char* source = std::getenv("GOX_SOURCE_DIR");
  return std::string(source ? source : "..") + "/resources/tsholm/TSKeys.ini";
}

// Starts the double with the customer and writes the services file naming it (its stock and
// Hong Kong servers); serviceInfo
// is the service's <ServiceInfo> element, if any. Pushes are off.
inline void StartBroker(std::unique_ptr<sim::BrokerageServer>& server, long long cash,
                        const std::string& serviceInfo = "") {
  sim::BrokerageConfig config;
  config.keysFile = KeyFile();
  server = std::make_unique<sim::BrokerageServer>(config);
  ASSERT_TRUE(server->Start());
  server->AddAccount({"A123", "pw1", "B01", "C01", "Wang"});
  sim::BrokerageLedger& books = server->Ledger();
  books.AddAccount("A123", "Wang", cash, "BANK-1");
  books.AddStock("2330", "TSMC", 580.0);
  std::ofstream out(GetDataRoot() + "/TradeSvc.xml");
  out << "<TradeServices><Service TSID='BRK' Name='Broker' PushInterval='0'><TSInitData><StockServer>"
      << server->ServerUrl("query") << "</StockServer><StockServerForTrade>" << server->ServerUrl("trade")
      << "</StockServerForTrade><HKStockServer>" << server->ServerUrl("hk") << "</HKStockServer><HKStockServerForTrade>"
      << server->ServerUrl("hktrade") << "</HKStockServerForTrade><HttpTimeout>20</HttpTimeout><KeyFile>" << KeyFile() << "</KeyFile></TSInitData>"
      << serviceInfo << "</Service></TradeServices>";
}

// Tells the program the market's clock as its login does (the login server's time), here the
// books' own: the views take the market's day from it, as the books date their trades, whatever
// day the market's clock is set to.
inline void TellMarketClock(sim::BrokerageServer& server) {
  ASSERT_TRUE(HalpSetServerTime(server.Ledger().NowSeconds(), 0));
}

// Gives the service the customer C01's account of that type (1 stock, 2 futures) and id.
inline void AddCustomerAccount(ITSObject* ts, int type, const char* tradeId) {
  YorvP_ACCOUNT_INFO a{};
  a.Type = type;
  YorvCopyField(a.TradeID, sizeof a.TradeID, tradeId);
  YorvCopyField(a.UID, sizeof a.UID, "C01");
  YorvCopyField(a.Password, sizeof a.Password, "pw1");
  ts->AddAccount(&a);
}

// The customer's order of board lots (tt 0) or odd shares (tt 1) of the stock at a limit price,
// of cash (ot 0) or credit.
inline sim::LedgerOrderRequest StockOrder(const char* stock, const char* bs, const char* qty, const char* price,
                                          const char* tt = "0", const char* ot = "0") {
  sim::LedgerOrderRequest o;
  o.aid = "A123";
  o.tt = tt;
  o.ot = ot;
  o.bs = bs;
  o.stock = stock;
  o.quantity = qty;
  o.priceType = "L";
  o.price = price;
  return o;
}

// The order placed on the stock books (a failure when they refuse it); its order number.
inline std::string PlaceStock(sim::BrokerageLedger& books, const sim::LedgerOrderRequest& o) {
  const sim::LedgerResult placed = books.PlaceOrder(o);
  EXPECT_TRUE(placed.ok()) << placed.message;
  if (!placed.ok()) return "";
  return books.Query("SELECT order_no FROM orders WHERE oid = ?1", {std::to_string(placed.id)})[0]["order_no"];
}

// Opens the customer's futures account on the books with that cash (and bank account) and gives
// it to the service BRK as F01-A123; the service has started.
inline void OpenFuturesAccount(sim::BrokerageServer& server, double cash = 5000000, const char* bankAccount = "") {
  server.FuturesLedger().AddAccount("A123", cash, bankAccount);
  ITSObject* ts = YorvPGetTSObject("BRK");
  ASSERT_NE(ts, nullptr);
  AddCustomerAccount(ts, 2, "F01-A123");
  ts->Release();
}

// The customer's order of contracts of comm at a limit price, opening a position.
inline sim::FuturesOrderRequest FuturesOrder(const char* comm, const char* bs, const char* qty, const char* price) {
  sim::FuturesOrderRequest o;
  o.aid = "A123";
  o.productType = "0";
  o.comm = comm;
  o.bs = bs;
  o.priceType = "L";
  o.price = price;
  o.quantity = qty;
  o.offset = "0";
  return o;
}

// The order placed on the futures books (a failure when they refuse it); its order number.
inline std::string PlaceFutures(sim::BrokerageFuturesLedger& books, const sim::FuturesOrderRequest& o) {
  const sim::LedgerResult placed = books.PlaceOrder(o);
  EXPECT_TRUE(placed.ok()) << placed.message;
  if (!placed.ok()) return "";
  return books.Query("SELECT order_no FROM fut_orders WHERE oid = ?1", {std::to_string(placed.id)})[0]["order_no"];
}
inline std::string PlaceFutures(sim::BrokerageFuturesLedger& books, const char* comm, const char* bs, const char* qty,
                                const char* price) {
  return PlaceFutures(books, FuturesOrder(comm, bs, qty, price));
}

// Starts the trade API on the frame's window with BRK active, board lots of 1000 shares, and
// logs the customer in.
inline void StartService(HWND hFrame) {
  ASSERT_TRUE(YorvPInit(hFrame, "TradeSvc.xml", 1));
  CDealMgr* deal = DealMgrStart();
  deal->SetActServiceTSID("BRK");
  deal->SetVolUnit(0, 0, 1000);  // board lots of 1000 shares, as the service tells
  ITSObject* ts = YorvPGetTSObject("BRK");
  ASSERT_NE(ts, nullptr);
  AddCustomerAccount(ts, 1, "B01-A123");
  ts->SetState(2);  // logged in
  ts->Release();
}

// Tells the stock and foreign markets' trade date of the service BRK (yyyymmdd) as its trade
// login does; "" forgets it (the day's lists then take the market's day). Nothing without a
// deal manager.
inline void TellTradeDay(const std::string& day) {
  int at = 0;
  if (day.size() == 8) {
    std::tm t{};
    t.tm_year = std::atoi(day.substr(0, 4).c_str()) - 1900;
    t.tm_mon = std::atoi(day.substr(4, 2).c_str()) - 1;
    t.tm_mday = std::atoi(day.substr(6, 2).c_str());
    t.tm_isdst = -1;
    at = static_cast<int>(std::mktime(&t));
  }
  const Vorn_TDATE date{at, 0, at, 0};
  CDealMgr* deal = DealMgr();
  if (deal == nullptr) return;
  for (int tradeType : {4, 199}) VornSetTDate("BRK", deal->ConvertTT2TDateType(tradeType), &date);
}

}  // namespace tradetest
