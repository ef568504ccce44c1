// For the tests of the fills strips: the simulated peers with account 9801-1 (stock 2330), the
// demo user logged in at their login server, and a push-message module subscribed to the account
// at their push server. A failed step fails the calling test (ASSERT_NO_FATAL_FAILURE).
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "clientlibs/VornProxy/VornProxy.h"
#include "miratholm/marquee/MarqueeTestUtil.h"
#include "sim/brokerage/BrokerageLedger.h"
#include "sim/brokerage/BrokerageServer.h"
#include "sim/peers/SimPeers.h"

// A limit order of the pushed account: buy three lots of 2330 at 502 (the ledger's A0001 when it
// is the first), which the tests then fill.
inline sim::LedgerOrderRequest PushAccountBuyOrder() {
  sim::LedgerOrderRequest o;
  o.aid = "9801-1";
  o.tt = "0";
  o.ot = "0";
  o.bs = "B";
  o.stock = "2330";
  o.quantity = "3";
  o.priceType = "L";
  o.price = "502";
  return o;
}

inline void StartPushAccount(sim::SimPeers& peers, CWnd& session, CWnd& notify, CTestPushAccounts& accounts,
                             std::unique_ptr<CMgrMsg>& msg) {
  ASSERT_TRUE(peers.Start()) << peers.error();
  sim::BrokerageLedger& books = peers.Brokerage().Ledger();
  books.AddAccount("9801-1", "demo", 1000000, "B1");
  books.AddStock("2330", "two", 500.0);
  ASSERT_TRUE(session.CreateEx(0, nullptr, "session", WS_OVERLAPPEDWINDOW, CRect(0, 0, 10, 10), nullptr, 0));
  ASSERT_TRUE(notify.CreateEx(0, nullptr, "vorn", WS_OVERLAPPEDWINDOW, CRect(0, 0, 10, 10), nullptr, 0));
  ASSERT_TRUE(VornLogin(notify.GetSafeHwnd(), "demo", "demo1234", peers.LoginHost().c_str(), "vornsvr", "", ""));
  ASSERT_TRUE(PumpUntil([] { return VornIsLogin() != FALSE; }));
  const std::string push = peers.PushHost();
  accounts.host = push.substr(0, push.rfind(':'));
  accounts.port = std::atoi(push.substr(push.rfind(':') + 1).c_str());
  char key[128] = "";
  VornGetLoginInfo(4, key, sizeof key);
  accounts.key = key;
  accounts.account = "9801-1";
  msg = std::make_unique<CMgrMsg>();
  msg->SetAccountSource(&accounts);
  BOOL cont = TRUE;
  ASSERT_TRUE(msg->InitPre(&cont));
  ASSERT_TRUE(msg->InitPos(&session));
}
