// The brokerage double and the trade service over it, as the trade views' tests set them up:
// one customer (A123, password pw1, branch B01, customer C01) holding cash and TSMC (2330) at
// 580 on the books, the service BRK logged in with that account. Call from SetUp through
// ASSERT_NO_FATAL_FAILURE.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "platform/win32/pathmap.h"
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

// Gives the service the customer C01's account of that type (1 stock, 2 futures) and id.
inline void AddCustomerAccount(ITSObject* ts, int type, const char* tradeId) {
  YorvP_ACCOUNT_INFO a{};
  a.Type = type;
  YorvCopyField(a.TradeID, sizeof a.TradeID, tradeId);
  YorvCopyField(a.UID, sizeof a.UID, "C01");
  YorvCopyField(a.Password, sizeof a.Password, "pw1");
  ts->AddAccount(&a);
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

}  // namespace tradetest
