#include <gtest/gtest.h>
#include <httplib.h>
#include <pugixml.hpp>

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "clientlibs/VornProxy/VornLocalPeers.h"
#include "sim/brokerage/BrokerageLedger.h"
#include "sim/brokerage/BrokerageServer.h"
#include "sim/login/LoginServer.h"
#include "sim/peers/SimPeers.h"
#include "sim/peers/peers_testutil.h"
#include "sim/push/PushServer.h"
// The resolver headers under httplib name a DELETE of their own; the window system's wins here.
#undef DELETE
#include "tests/login_testutil.h"

namespace {

using logintest::Seen;
using logintest::WaitNotice;

TEST(SimPeers, AKilledPeerProcessIsReportedAndTheClientRecovers) {
  peerstest::HeldPorts ports;
  int base = ports.base();
  ASSERT_NE(base, 0);
  peerstest::PeersProcess peers;
  ASSERT_TRUE(peers.Start({"--port-base", std::to_string(base)}));
  ASSERT_EQ(peers.lines.size(), 3u);
  std::string login = peers.Value("login");
  EXPECT_EQ(login, "127.0.0.1:" + std::to_string(base));
  EXPECT_EQ(peers.Value("brokerage"), "http://127.0.0.1:" + std::to_string(base + 1));
  EXPECT_EQ(peers.Value("push"), "127.0.0.1:" + std::to_string(base + 2));

  HWND wnd = logintest::NotifyWindow();
  Seen().clear();
  ASSERT_TRUE(VornLogin(wnd, "demo", "demo1234", login.c_str(), "vornsvr", "", ""));
  ASSERT_EQ(WaitNotice(0), 0);
  char buf[64];
  ASSERT_TRUE(VornGetLoginInfo(29, buf, sizeof buf));
  EXPECT_STREQ(buf, "A");

  size_t from = Seen().size();
  peers.Kill();
  ASSERT_NE(WaitNotice(11, from), -1);
  EXPECT_FALSE(VornIsLogin());

  from = Seen().size();
  peerstest::PeersProcess again;  // on the same ports, which the test held meanwhile
  ASSERT_TRUE(again.Start({"--port-base", std::to_string(base)}));
  EXPECT_EQ(again.Value("login"), login);
  EXPECT_EQ(WaitNotice(0, from), 0);
  EXPECT_TRUE(VornIsLogin());
  VornFini();
  DestroyWindow(wnd);
}

// Order events and fills of the books, and the login server's text messages, reach the push
// channel's polls in order; a poll without a live session's key is refused.
TEST(SimPeers, OrderFillAndTextMessagesArriveInOrder) {
  sim::SimPeers peers;
  ASSERT_TRUE(peers.Start()) << peers.error();
  sim::BrokerageLedger& books = peers.Brokerage().Ledger();
  books.AddAccount("9801-1", "demo", 1000000, "B1");
  books.AddStock("2330", "two", 500.0);

  std::string pushHost = peers.PushHost();
  httplib::Client cli("127.0.0.1", std::atoi(pushHost.substr(pushHost.rfind(':') + 1).c_str()));
  cli.set_read_timeout(10, 0);
  auto poll = [&](long long after, const char* key) {
    httplib::Headers h{{"X-Push-Key", key}};
    return cli.Post("/push/poll", h, "after=" + std::to_string(after) + "&wait=3000&accounts=9801-1",
                    "application/x-www-form-urlencoded");
  };
  auto refused = poll(0, "demo-quote-key");  // no live session holds the key yet
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 403);

  HWND wnd = logintest::NotifyWindow();
  Seen().clear();
  ASSERT_TRUE(VornLogin(wnd, "demo", "demo1234", peers.LoginHost().c_str(), "vornsvr", "", ""));
  ASSERT_EQ(WaitNotice(0), 0);

  sim::LedgerOrderRequest o;
  o.aid = "9801-1";
  o.tt = "0";
  o.ot = "0";
  o.bs = "B";
  o.stock = "2330";
  o.quantity = "2";
  o.priceType = "L";
  o.price = "500";
  sim::LedgerResult placed = books.PlaceOrder(o);
  ASSERT_TRUE(placed.ok()) << placed.code;
  std::string orderNo =
      books.Query("SELECT order_no FROM orders WHERE oid = ?1", {std::to_string(placed.id)})[0]["order_no"];
  ASSERT_TRUE(books.Fill(orderNo, 1000, 500).ok());
  peers.Login().SendText("demo", "Margin <call> & notice");
  peers.Login().SendText("someone-else", "not for demo");

  std::vector<std::string> seen;
  std::set<std::string> contents;
  long long after = 0;
  std::string text;
  for (int round = 0; round < 20 && seen.size() < 4; ++round) {
    auto r = poll(after, "demo-quote-key");
    ASSERT_TRUE(r);
    ASSERT_EQ(r->status, 200);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(r->body.c_str()));
    for (pugi::xml_node m = doc.child("Push").child("M"); m; m = m.next_sibling("M")) {
      // Every message once: its content apart from the sequence number never repeats.
      std::string content;
      for (pugi::xml_attribute a : m.attributes())
        if (std::string(a.name()) != "Seq") content += std::string(a.name()) + "=" + a.value() + ";";
      EXPECT_TRUE(contents.insert(content).second) << content;
      seen.push_back(m.attribute("Channel").value());
      if (seen.back() == "text") text = m.attribute("Text").value();
    }
    after = doc.child("Push").attribute("Last").as_llong();
  }
  // The order's event, its fill's event and the fill itself, then the text.
  ASSERT_GE(seen.size(), 3u);
  EXPECT_EQ(seen.front(), "order");
  EXPECT_EQ(seen.back(), "text");
  EXPECT_NE(std::find(seen.begin(), seen.end(), "fill"), seen.end());
  EXPECT_LT(std::find(seen.begin(), seen.end(), "fill") - seen.begin(),
            std::find(seen.begin(), seen.end(), "text") - seen.begin());
  EXPECT_EQ(text, "Margin <call> & notice");  // escaped on the wire, whole when read
  VornFini();
  DestroyWindow(wnd);
}

// The peers the program starts inside its own process: the host table points at them and a login
// through it succeeds.
TEST(SimPeers, StartedInsideTheProcessTheHostTablePointsAtThem) {
  CString login, brokerage, push;
  ASSERT_TRUE(VornStartLocalPeers(0, &login, &brokerage, &push));
  EXPECT_EQ(std::string(login).rfind("127.0.0.1:", 0), 0u) << login;
  EXPECT_EQ(std::string(brokerage).rfind("http://127.0.0.1:", 0), 0u) << brokerage;
  VORN_HOST_INFO* list = nullptr;
  int count = 0;
  ASSERT_TRUE(VornGetVornInfo(&list, &count));
  ASSERT_EQ(count, 1);
  std::string host = list[0].szHost, path = list[0].szPath;
  EXPECT_EQ(host, std::string(login));
  delete[] list;
  HWND wnd = logintest::NotifyWindow();
  Seen().clear();
  ASSERT_TRUE(VornLogin(wnd, "demo", "demo1234", host.c_str(), path.c_str(), "", ""));
  EXPECT_EQ(WaitNotice(0), 0);
  VornFini();
  VornStopLocalPeers();
  DestroyWindow(wnd);
}

}  // namespace
