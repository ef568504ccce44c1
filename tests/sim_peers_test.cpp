#include <gtest/gtest.h>
#include <httplib.h>
#include <pugixml.hpp>

#include <cstdio>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "clientlibs/VornProxy/VornLocalPeers.h"
#include "sim/brokerage/BrokerageCodec.h"
#include "sim/brokerage/BrokerageForeignLedger.h"
#include "sim/brokerage/BrokerageFuturesLedger.h"
#include "sim/brokerage/BrokerageKeys.h"
#include "sim/brokerage/BrokerageLedger.h"
#include "sim/brokerage/BrokerageServer.h"
#include "sim/login/LoginServer.h"
#include "sim/login/LoginStore.h"
#include "sim/market/SimMarket.h"
#include "sim/market/SimSharedMarket.h"
#include "sim/peers/SimPeers.h"
#include "platform/win32/setaside.h"
#include "sim/peers/peers_testutil.h"
#include "sim/push/PushServer.h"
// The resolver headers under httplib name a DELETE of their own; the window system's wins here.
#undef DELETE
#include "tests/login_testutil.h"

namespace {

// The peers' market plays a set weekday from 09:00 (market time), whatever the day and hour the
// tests run and whatever GOX_MARKET_CLOCK says: a start replays only the same short morning (its
// pre-open sessions), and its stocks and the January futures (TXFA7 the near month) trade then.
// Set before anything reads the market's clock; the sim-peers processes the tests start inherit it.
[[maybe_unused]] const bool kMarketDay = setenv("GOX_MARKET_CLOCK", "20270111 09:00", 1) == 0;

using logintest::Seen;
using logintest::WaitNotice;

// A limit order to buy shares of 2330 at 500 for the account; its id.
long long PlaceBuy(sim::BrokerageLedger& books, const char* account, const char* lots) {
  sim::LedgerOrderRequest o;
  o.aid = account;
  o.tt = "0";
  o.ot = "0";
  o.bs = "B";
  o.stock = "2330";
  o.quantity = lots;
  o.priceType = "L";
  o.price = "500";
  sim::LedgerResult placed = books.PlaceOrder(o);
  EXPECT_TRUE(placed.ok()) << account << " " << placed.code;
  return placed.ok() ? placed.id : 0;
}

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
  char keyText[64] = "";
  ASSERT_TRUE(VornGetLoginInfo(4, keyText, sizeof keyText));  // this login's push key
  const std::string pushKey = keyText;

  const long long placed = PlaceBuy(books, "9801-1", "2");
  ASSERT_NE(placed, 0);
  std::string orderNo =
      books.Query("SELECT order_no FROM orders WHERE oid = ?1", {std::to_string(placed)})[0]["order_no"];
  ASSERT_TRUE(books.Fill(orderNo, 1000, 500).ok());
  peers.Login().SendText("demo", "Margin <call> & notice");
  peers.Login().SendText("someone-else", "not for demo");

  std::vector<std::string> seen;
  std::set<std::string> contents;
  long long after = 0;
  std::string text;
  for (int round = 0; round < 20 && seen.size() < 4; ++round) {
    auto r = poll(after, pushKey.c_str());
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

// Two logins at once: each key hears and asks for its own accounts only. An account the books
// hold is its holder's; a report account its report user's; one of nobody is nobody's, however
// early a login asks for it.
TEST(SimPeers, AKeyPollsAndQueriesOnlyTheAccountsOfItsOwnLogin) {
  sim::SimPeers peers;
  ASSERT_TRUE(peers.Start()) << peers.error();
  sim::LoginUser kim;
  kim.name = "kim";
  ASSERT_TRUE(peers.Login().Store().PutUser(kim, "kim-pass"));
  sim::BrokerageLedger& books = peers.Brokerage().Ledger();
  books.AddAccount("9801-1", "demo", 1000000, "B1");
  books.AddAccount("9802-1", "kim", 1000000, "B2");
  books.AddStock("2330", "two", 500.0);

  std::string loginHost = peers.LoginHost(), pushHost = peers.PushHost();
  httplib::Client login("127.0.0.1", std::atoi(loginHost.substr(loginHost.rfind(':') + 1).c_str()));
  std::map<std::string, std::string> keys;  // each login's push key
  for (const char* user : {"demo", "kim"}) {
    auto r = login.Post("/vornsvr/login", std::string("user=") + user + "&pwd=" + (user == std::string("kim") ? "kim-pass" : "demo1234") + "&mac=&extra=",
                        "application/x-www-form-urlencoded");
    ASSERT_TRUE(r);
    ASSERT_NE(r->body.find("Code=\"0\""), std::string::npos) << r->body;
    const size_t at = r->body.find("<HalpKey>"), end = r->body.find("</HalpKey>");
    ASSERT_TRUE(at != std::string::npos && end != std::string::npos) << r->body;
    keys[user] = r->body.substr(at + 9, end - at - 9);
  }
  for (const char* account : {"9801-1", "9802-1", "0000001", "7777777"}) ASSERT_NE(PlaceBuy(books, account, "1"), 0);

  httplib::Client push("127.0.0.1", std::atoi(pushHost.substr(pushHost.rfind(':') + 1).c_str()));
  push.set_read_timeout(10, 0);
  // The accounts whose messages polls from the start hear. A poll answers as soon as one message is
  // there and the feed adds the books' orders one by one, so it polls again until it hears what is
  // expected or a few seconds have gone by (an account heard that should not be shows at once).
  auto heard = [&](const char* user, const char* accounts, const std::set<std::string>& expected) {
    httplib::Headers h{{"X-Push-Key", keys[user]}};
    std::set<std::string> out;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    do {
      auto r = push.Post("/push/poll", h, std::string("after=0&wait=500&accounts=") + accounts,
                         "application/x-www-form-urlencoded");
      pugi::xml_document doc;
      if (!r || r->status != 200 || !doc.load_string(r->body.c_str())) return std::set<std::string>{"<failed>"};
      out.clear();
      for (pugi::xml_node m = doc.child("Push").child("M"); m; m = m.next_sibling("M"))
        out.insert(m.attribute("Account").value());
    } while (out != expected && std::includes(expected.begin(), expected.end(), out.begin(), out.end()) &&
             std::chrono::steady_clock::now() < deadline);
    return out;
  };
  auto queried = [&](const char* user, const char* account) {
    httplib::Headers h{{"X-Push-Key", keys[user]}};
    auto r = push.Post("/push/query", h, std::string("after=0&run=0&account=") + account,
                       "application/x-www-form-urlencoded");
    return r ? r->status : 0;
  };
  for (const auto& [key, accounts, expected] :
       std::vector<std::tuple<const char*, const char*, std::set<std::string>>>{
           {"kim", "7777777", {}},
           {"demo", "9801-1,9802-1,0000001,7777777", {"9801-1", "0000001"}},
           {"kim", "9801-1,9802-1,0000001,7777777", {"9802-1"}},
           {"kim", "9801-1", {}}})
    EXPECT_EQ(heard(key, accounts, expected), expected) << key << " " << accounts;
  struct Case { const char* key; const char* account; int status; } cases[] = {
      {"demo", "9801-1", 200}, {"demo", "9802-1", 403}, {"demo", "0000001", 200}, {"demo", "7777777", 403},
      {"kim", "9802-1", 200},  {"kim", "9801-1", 403},  {"kim", "0000001", 403},  {"kim", "7777777", 403},
  };
  for (const Case& c : cases) EXPECT_EQ(queried(c.key, c.account), c.status) << c.key << " " << c.account;
}

// The report account's futures and options fills go out as futures reports (type 4) with the
// books' contract, side, price and contracts, a combination's legs apart; a trade account's
// futures fills stay off the channel.
// Every account's futures orders and fills are futures reports (type 4), the report service's
// and the trade accounts' alike, in the order they were written: each order's acceptance (00)
// before its fills (10), a two-leg order's fill one report per leg.
TEST(SimPeers, EveryAccountsFuturesOrdersAndFillsAreFuturesReports) {
  sim::SimPeers peers;
  ASSERT_TRUE(peers.Start()) << peers.error();
  sim::BrokerageLedger& books = peers.Brokerage().Ledger();
  books.AddAccount("9801-1", "demo", 1000000, "B1");
  sim::BrokerageFuturesLedger& futures = peers.Brokerage().FuturesLedger();
  futures.AddContract("TXFA7", "near", "0", 18000, 200, 100000);
  futures.AddContract("TXFB7", "next", "0", 18050, 200, 100000);
  for (const char* aid : {"0000001", "9801-1"}) futures.AddAccount(aid, 5000000, "");
  auto trade = [&](const char* aid, const char* comm, const char* bs, const char* comm2, long long contracts, double price) {
    sim::FuturesOrderRequest o;
    o.aid = aid;
    o.productType = "0";
    o.comm = comm;
    o.bs = bs;
    o.priceType = "L";
    o.price = std::to_string(price);
    o.quantity = std::to_string(contracts);
    o.offset = "0";
    if (*comm2) o.comm2 = comm2, o.bs2 = bs[0] == 'B' ? "S" : "B";
    const sim::LedgerResult placed = futures.PlaceOrder(o);
    ASSERT_TRUE(placed.ok()) << placed.message;
    const std::string no = futures.Query("SELECT order_no FROM fut_orders WHERE oid = ?1", {std::to_string(placed.id)})[0]["order_no"];
    ASSERT_TRUE(*comm2 ? futures.Fill(no, contracts, price, price + 50).ok() : futures.Fill(no, contracts, price).ok());
  };
  trade("0000001", "TXFA7", "B", "", 2, 18000);
  trade("9801-1", "TXFA7", "S", "", 1, 18001);
  trade("0000001", "TXFA7", "S", "TXFB7", 1, 18010);

  std::string loginHost = peers.LoginHost(), pushHost = peers.PushHost();
  httplib::Client login("127.0.0.1", std::atoi(loginHost.substr(loginHost.rfind(':') + 1).c_str()));
  auto r = login.Post("/vornsvr/login", "user=demo&pwd=demo1234&mac=&extra=", "application/x-www-form-urlencoded");
  ASSERT_TRUE(r);
  const size_t at = r->body.find("<HalpKey>"), end = r->body.find("</HalpKey>");
  ASSERT_TRUE(at != std::string::npos && end != std::string::npos) << r->body;
  httplib::Client push("127.0.0.1", std::atoi(pushHost.substr(pushHost.rfind(':') + 1).c_str()));
  httplib::Headers h{{"X-Push-Key", r->body.substr(at + 9, end - at - 9)}};
  std::vector<std::string> fills;  // "account contract side price contracts second-leg status"
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (fills.size() < 7 && std::chrono::steady_clock::now() < deadline) {
    fills.clear();
    for (const char* account : {"0000001", "9801-1"}) {
      auto q = push.Post("/push/query", h, std::string("after=0&run=0&account=") + account, "application/x-www-form-urlencoded");
      pugi::xml_document doc;
      ASSERT_TRUE(q && q->status == 200 && doc.load_string(q->body.c_str()));
      for (pugi::xml_node m = doc.child("Query").child("M"); m; m = m.next_sibling("M"))
        if (std::string(m.attribute("Report").value()) == "4")
          fills.push_back(std::string(m.attribute("Account").value()) + " " + m.attribute("Stock").value() + " " +
                          m.attribute("BS").value() + " " + m.attribute("Price").value() + " " + m.attribute("QtyA").value() +
                          " " + m.attribute("Stock2").value() + " " + m.attribute("Status").value());
    }
    if (fills.size() < 7) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  const std::vector<std::string> expected = {
      "0000001 TXFA7 B 18000.000000 2  00", "0000001 TXFA7 B 18000.0 2  10",
      "0000001 TXFA7 S 18010.000000 1 TXFB7 00", "0000001 TXFA7 S 18010.0 1 TXFB7 10",
      "0000001 TXFB7 B 18060.0 1 TXFB7 10", "9801-1 TXFA7 S 18001.000000 1  00", "9801-1 TXFA7 S 18001.0 1  10"};
  EXPECT_EQ(fills, expected);
}

// The report account's stock fills carry their order as it stood after the fill: its price,
// its ordered quantity, what is left of it, the time it was placed and its source.
TEST(SimPeers, AStockFillReportCarriesItsOrder) {
  sim::SimPeers peers;
  ASSERT_TRUE(peers.Start()) << peers.error();
  sim::BrokerageLedger& books = peers.Brokerage().Ledger();
  books.AddAccount("9801-1", "demo", 10000000, "B1");
  books.AddStock("2330", "two", 500.0);
  const long long placed = PlaceBuy(books, "9801-1", "3");
  ASSERT_NE(placed, 0);
  const sim::LedgerRow order =
      books.Query("SELECT order_no, price, create_time FROM orders WHERE oid = ?1", {std::to_string(placed)})[0];
  ASSERT_TRUE(books.Fill(order.at("order_no"), 1000, 499).ok());
  ASSERT_TRUE(books.Fill(order.at("order_no"), 2000, 500).ok());
  const std::string& t = order.at("create_time");
  const std::string head = order.at("order_no") + " " + order.at("price") + " 3000 ", placedAt = " " + t.substr(t.find(' ') + 1);
  const std::vector<std::string> expected = {head + "2000" + placedAt, head + "0" + placedAt};

  std::string loginHost = peers.LoginHost(), pushHost = peers.PushHost();
  httplib::Client login("127.0.0.1", std::atoi(loginHost.substr(loginHost.rfind(':') + 1).c_str()));
  auto r = login.Post("/vornsvr/login", "user=demo&pwd=demo1234&mac=&extra=", "application/x-www-form-urlencoded");
  ASSERT_TRUE(r);
  const size_t at = r->body.find("<HalpKey>"), end = r->body.find("</HalpKey>");
  ASSERT_TRUE(at != std::string::npos && end != std::string::npos) << r->body;
  httplib::Client push("127.0.0.1", std::atoi(pushHost.substr(pushHost.rfind(':') + 1).c_str()));
  httplib::Headers h{{"X-Push-Key", r->body.substr(at + 9, end - at - 9)}};
  std::vector<std::string> fills;  // "order price ordered left placed"
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (fills.size() < expected.size() && std::chrono::steady_clock::now() < deadline) {
    fills.clear();
    auto q = push.Post("/push/query", h, "after=0&run=0&account=9801-1", "application/x-www-form-urlencoded");
    pugi::xml_document doc;
    ASSERT_TRUE(q && q->status == 200 && doc.load_string(q->body.c_str()));
    for (pugi::xml_node m = doc.child("Query").child("M"); m; m = m.next_sibling("M"))
      if (std::string(m.attribute("Report").value()) == "3" && std::string(m.attribute("Status").value()) == "10")
        fills.push_back(std::string(m.attribute("OrderNo").value()) + " " + m.attribute("OPrice").value() + " " +
                        m.attribute("OQty").value() + " " + m.attribute("Remain").value() + " " +
                        m.attribute("OClock").value());
    if (fills.size() < expected.size()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_EQ(fills, expected);
}

// A push server of its own on the given books: every key is user "u", every account the user's.
struct FeedFixture {
  explicit FeedFixture(sim::BrokerageLedger* books, sim::BrokerageFuturesLedger* futures = nullptr) : push(books) {
    if (futures) push.SetFuturesLedger(futures);
    push.SetKeyCheck([](const std::string&) { return std::string("u"); });
    push.SetAccountCheck([](const std::string&, const std::string&) { return true; });
    started = push.Start();
    cli = std::make_unique<httplib::Client>("127.0.0.1", push.Port());
    cli->set_read_timeout(10, 0);
  }
  // The account's messages of a report type: "order-number status" each, as handed out.
  std::vector<std::string> Reports(const char* account, const char* report) {
    std::vector<std::string> out;
    auto r = cli->Post("/push/query", {{"X-Push-Key", "k"}}, std::string("after=0&run=0&account=") + account,
                       "application/x-www-form-urlencoded");
    pugi::xml_document doc;
    EXPECT_TRUE(r && r->status == 200 && doc.load_string(r->body.c_str()));
    for (pugi::xml_node m = doc.child("Query").child("M"); m; m = m.next_sibling("M"))
      if (std::string(m.attribute("Report").value()) == report)
        out.push_back(std::string(m.attribute("OrderNo").value()) + " " + m.attribute("Status").value());
    return out;
  }
  sim::PushServer push;
  bool started = false;
  std::unique_ptr<httplib::Client> cli;
};

// The books' own order of their events: "order-number status" each, a fill's share of its order
// (01, stock books only) followed by its fills (10, one a leg).
std::vector<std::string> BooksOrder(sim::BrokerageLedgerDb& books, bool futures) {
  const std::string sql = futures
      ? "SELECT o.order_no AS no, e.action AS action, (SELECT COUNT(*) FROM fut_fills f WHERE f.oid = e.oid AND "
        "f.omid >= e.omid AND f.omid < IFNULL((SELECT MIN(n.omid) FROM fut_events n WHERE n.oid = e.oid AND "
        "n.action = 1 AND n.omid > e.omid), 9223372036854775807)) AS legs FROM fut_events e JOIN fut_orders o "
        "ON o.oid = e.oid ORDER BY e.odid"
      : "SELECT o.order_no AS no, e.action AS action, 1 AS legs FROM events e JOIN orders o ON o.oid = e.oid "
        "ORDER BY e.id";
  std::vector<std::string> out;
  for (sim::LedgerRow& r : books.Query(sql, {})) {
    const int action = std::atoi(r["action"].c_str());  // 0 placed or 1 filled: all these books hold
    if (action != 1 || !futures) out.push_back(r["no"] + (action == 1 ? " 01" : " 00"));
    if (action == 1)
      for (int leg = 0; leg < std::atoi(r["legs"].c_str()); ++leg) out.push_back(r["no"] + " 10");
  }
  return out;
}

// The feed hands out each book's writes in the books' own order, an order's acceptance before its
// fills and one order's writes among another's as they were written: a commit that holds two
// orders and their fills, and writers that race the feeder on both books.
TEST(SimPeers, ThePushFeedHandsOutTheBooksWritesInTheirOwnOrder) {
  sim::BrokerageLedger books;
  sim::BrokerageFuturesLedger futures;
  std::tm day{};  // the books trade on a set morning: 2027-01-11 09:00, local time
  day.tm_year = 2027 - 1900;
  day.tm_mon = 0;
  day.tm_mday = 11;
  day.tm_hour = 9;
  day.tm_isdst = -1;
  const long long morning = static_cast<long long>(std::mktime(&day));
  books.SetClock([morning] { return morning; });
  futures.SetClock([morning] { return morning; });
  books.AddAccount("9801-1", "demo", 100000000, "B1");
  books.AddStock("2330", "two", 500.0);
  futures.AddContract("TXFA7", "near", "0", 18000, 200, 100000);
  futures.AddContract("TXFB7", "next", "0", 18050, 200, 100000);
  futures.AddAccount("9801-1", 500000000, "");
  FeedFixture feed(&books, &futures);
  ASSERT_TRUE(feed.started);
  auto stockTrade = [&] {
    const long long id = PlaceBuy(books, "9801-1", "1");
    const std::string no = books.Query("SELECT order_no FROM orders WHERE oid = ?1", {std::to_string(id)})[0]["order_no"];
    EXPECT_TRUE(books.Fill(no, 1000, 500).ok()) << no;
  };
  auto futuresTrade = [&](int i) {
    sim::FuturesOrderRequest o;
    o.aid = "9801-1";
    o.productType = "0";
    o.comm = "TXFA7";
    o.bs = i % 2 ? "S" : "B";
    o.priceType = "L";
    o.price = "18000";
    o.quantity = "1";
    o.offset = "0";
    if (i % 3 == 0) o.comm2 = "TXFB7", o.bs2 = i % 2 ? "B" : "S";
    const sim::LedgerResult placed = futures.PlaceOrder(o);
    ASSERT_TRUE(placed.ok()) << placed.message;
    const std::string no = futures.Query("SELECT order_no FROM fut_orders WHERE oid = ?1", {std::to_string(placed.id)})[0]["order_no"];
    EXPECT_TRUE(o.comm2.empty() ? futures.Fill(no, 1, 18000).ok() : futures.Fill(no, 1, 18000, 18050).ok()) << no;
  };
  books.Read([&] {  // one commit: two orders, each accepted and filled
    stockTrade();
    stockTrade();
  });
  std::thread stockWriter([&] {
    for (int i = 0; i < 60; ++i) stockTrade();
  });
  std::thread futuresWriter([&] {
    for (int i = 0; i < 60; ++i) futuresTrade(i);
  });
  stockWriter.join();
  futuresWriter.join();
  EXPECT_EQ(feed.Reports("9801-1", "3"), BooksOrder(books, false));
  EXPECT_EQ(feed.Reports("9801-1", "4"), BooksOrder(futures, true));
}

// The feeder sleeps while nothing is written, and wakes for another connection's write to the
// books' file as for its own process's.
TEST(SimPeers, ThePushFeedSleepsUntilTheBooksAreWritten) {
  char tmpl[] = "/tmp/pushfeed-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::string file = std::string(tmpl) + "/Ledger.db";
  {
    sim::BrokerageLedger books(file);
    books.AddAccount("9801-1", "demo", 1000000, "B1");
    books.AddStock("2330", "two", 500.0);
    FeedFixture feed(&books);
    ASSERT_TRUE(feed.started);
    auto poll = [&](long long after, int waitMs) {
      auto r = feed.cli->Post("/push/poll", {{"X-Push-Key", "k"}},
                              "after=" + std::to_string(after) + "&wait=" + std::to_string(waitMs) + "&accounts=9801-1",
                              "application/x-www-form-urlencoded");
      pugi::xml_document doc;
      EXPECT_TRUE(r && r->status == 200 && doc.load_string(r->body.c_str()));
      std::vector<std::string> channels;
      for (pugi::xml_node m = doc.child("Push").child("M"); m; m = m.next_sibling("M"))
        channels.push_back(m.attribute("Channel").value());
      return channels;
    };
    for (int i = 0; i < 1000 && feed.push.Looks() < 1; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The set-up's own writes were heard too, and each notice brings two looks after it (100 ms
    // and 1 s on): on a busy machine those can come late, so the feeder counts as asleep once it
    // has not looked for longer than that.
    long long looks = feed.push.Looks();
    for (int quiet = 0, i = 0; quiet < 150 && i < 3000; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      const long long now = feed.push.Looks();
      quiet = now == looks ? quiet + 1 : 0;
      looks = now;
    }
    ASSERT_GE(looks, 1);
    EXPECT_TRUE(poll(0, 1500).empty());  // a held poll while nothing is written
    EXPECT_EQ(feed.push.Looks(), looks);

    sim::BrokerageLedger other(file);  // another connection to the same file
    const long long placed = PlaceBuy(other, "9801-1", "1");
    ASSERT_NE(placed, 0);
    std::vector<std::string> heard;
    for (int round = 0; round < 6 && heard.empty(); ++round) heard = poll(0, 5000);
    EXPECT_EQ(heard, std::vector<std::string>{"order"});
  }
  std::filesystem::remove_all(tmpl);
}

// The peers' brokerage knows the demo user's accounts and their password: an order of another
// account, one without the password or with a wrong one is refused before it reaches the books.
TEST(SimPeers, TheBrokerageTradesOnlyTheDemoAccountsWithTheirPassword) {
  sim::SimPeers peers;
  ASSERT_TRUE(peers.Start()) << peers.error();
  sim::BrokerageKeys keys;
  std::string error;
  ASSERT_TRUE(keys.Load(sim::BrokerageKeys::Locate(sim::SimPeers::FindResource("/tsholm/TSKeys.ini")), &error)) << error;
  sim::BrokerageCodec codec(keys);
  auto order = [&](const std::string& account, const std::string& password) {
    const time_t now = time(nullptr);
    struct tm tm;
    localtime_r(&now, &tm);
    char t0[16];
    strftime(t0, sizeof t0, "%Y%m%d%H%M", &tm);
    httplib::Params form{{"u0", account}, {"u1", "B01"}, {"u3", account}, {"u6", "5"}, {"u7", "0"}, {"t0", t0},
                         {"t1", codec.ExpectedT1(account, t0)}, {"p0", "2330"}};
    if (!password.empty()) form.emplace("u4", codec.EncipherField("", password));
    std::string url = peers.BrokerageUrl();
    httplib::Client cli(url);
    auto r = cli.Post("/trade/eOrder.aspx", form);
    return r ? r->body : std::string("<no answer>");
  };
  struct Case {
    const char* account;
    const char* password;
    const char* refusal;  // the error code, nullptr when the books take the request
  } cases[] = {
      {"X9999", "demo1234", BROKERAGE_ERR_BAD_ACCOUNT}, {"D0001", "", BROKERAGE_ERR_NOT_HOLDER},
      {"D0001", "guess", BROKERAGE_ERR_BAD_PASSWORD},    {"D0001", "demo1234", nullptr},
      {"D0002", "demo1234", nullptr},
  };
  for (const Case& c : cases) {
    const std::string answer = order(c.account, c.password);
    for (const char* code : {BROKERAGE_ERR_BAD_ACCOUNT, BROKERAGE_ERR_BAD_PASSWORD, BROKERAGE_ERR_NOT_HOLDER})
      EXPECT_EQ(answer.find(std::string("Code='") + code + "'") != std::string::npos, c.refusal != nullptr && std::strcmp(c.refusal, code) == 0)
          << c.account << " " << c.password << ": " << answer;
  }
  // The books name the demo user as the accounts' holder.
  sim::LedgerRows rows = peers.Brokerage().Ledger().Query("SELECT name FROM accounts WHERE aid = ?1", {"D0001"});
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]["name"], "demo");
}

// Logs the automatic user in through host and path, then forgets the login and stops the peers.
void LogInAndStop(const std::string& host, const std::string& path) {
  HWND wnd = logintest::NotifyWindow();
  Seen().clear();
  EXPECT_TRUE(VornLogin(wnd, "demo", "demo1234", host.c_str(), path.c_str(), "", ""));
  EXPECT_EQ(WaitNotice(0), 0);
  VornFini();
  VornStopLocalPeers();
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
  LogInAndStop(host, path);
}

// Every web link of the shipped user configuration goes to the HTML server the login names (the
// login server itself) and loads there: a page with content for each, the information pages made
// from the market's symbols.
TEST(SimPeers, EveryWebLinkOfTheShippedConfigurationLoads) {
  const char* source = std::getenv("GOX_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  pugi::xml_document config;
  ASSERT_TRUE(config.load_file((std::string(source) + "/resources/login/UserConfig.xml").c_str()));
  CString login, brokerage, push;
  ASSERT_TRUE(VornStartLocalPeers(0, &login, &brokerage, &push));
  HWND wnd = logintest::NotifyWindow();
  Seen().clear();
  ASSERT_TRUE(VornLogin(wnd, "demo", "demo1234", std::string(login).c_str(), "vornsvr", "", ""));
  ASSERT_EQ(WaitNotice(0), 0);
  char html[256] = "";
  ASSERT_TRUE(VornGetHtmlHost(html, sizeof html));
  const std::string server = html;
  EXPECT_EQ(server, std::string(login)) << "the login server is the HTML server";
  httplib::Client client("http://" + server);
  client.set_connection_timeout(5);
  client.set_read_timeout(10);
  int links = 0;
  for (const pugi::xpath_node& n : config.select_nodes("//*[@Url]")) {
    std::string url = n.node().attribute("Url").value();
    const size_t scheme = url.find("://");
    if (scheme == std::string::npos || url.compare(0, 4, "http") != 0) continue;
    ++links;
    SCOPED_TRACE(url);
    std::string rest = url.substr(scheme + 3);
    ASSERT_EQ(rest.rfind("[Mirat.HTMLSERVER]/", 0), 0u) << "a web link names the HTML server";
    std::string target = rest.substr(std::strlen("[Mirat.HTMLSERVER]"));
    // The values the program fills in: a sector code, a symbol, page numbers.
    const std::pair<std::string, std::string> fills[] = {{"code=%s", "code=24"}, {"item=%s", "item=1"},
                                                         {"sym=%s", "sym=2330.TW"}, {"symbolid=%s", "symbolid=2330.TW"},
                                                         {"%d", "1"}, {"[Mirat.SYMBOL]", "2330.TW"}};
    for (const auto& [from, to] : fills)
      for (size_t at = target.find(from); at != std::string::npos; at = target.find(from, at + to.size()))
        target.replace(at, from.size(), to);
    for (size_t at = target.find('|'); at != std::string::npos; at = target.find('|')) target.replace(at, 1, "%7C");
    httplib::Result r = client.Get(target);
    ASSERT_TRUE(r) << target;
    EXPECT_EQ(r->status, 200) << target;
    EXPECT_GT(r->body.size(), 200u) << target;
    EXPECT_NE(r->body.find("<html"), std::string::npos) << target;
  }
  EXPECT_GE(links, 40);
  // The login's own web addresses (the message page, the help page) are this server's too; the
  // help page is the edition's user item, in the form the outside browser opens.
  char value[256] = "";
  ASSERT_TRUE(VornGetUserExtraValue("", "MsgWebUrl", value, sizeof value));
  char help[256] = "";
  ASSERT_TRUE(VornGetUserInfo(23, help, sizeof help, "MIRATHOLM"));
  ASSERT_EQ(std::string(help).rfind("ohttp://" + server + "/", 0), 0u) << help;
  for (const std::string& url : {std::string(value), std::string(help).substr(1)}) {
    SCOPED_TRACE(url);
    ASSERT_EQ(url.rfind("http://" + server + "/", 0), 0u);
    httplib::Result r = client.Get(url.substr(std::strlen("http://") + server.size()));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);
    EXPECT_NE(r->body.find("<html"), std::string::npos);
  }
  // The generated pages speak of the market's symbols.
  httplib::Result group = client.Get("/info/group?code=24");
  ASSERT_TRUE(group);
  EXPECT_NE(group->body.find("2330.TW"), std::string::npos);
  httplib::Result info = client.Get("/info/type70?sym=0005.hk");
  ASSERT_TRUE(info);
  EXPECT_NE(info->body.find("0005.hk"), std::string::npos);
  // What the request names is text on the page, never markup.
  httplib::Result odd = client.Get("/info/type63?sym=%3Cscript%3E");
  ASSERT_TRUE(odd);
  EXPECT_EQ(odd->status, 200);
  EXPECT_EQ(odd->body.find("<script>"), std::string::npos);
  VornFini();
  VornStopLocalPeers();
  DestroyWindow(wnd);
}

// A program started from any folder finds the peers' configuration document through its resources.
TEST(SimPeers, StartedFromAnotherFolderTheyFindTheirConfiguration) {
  std::string saved[2];
  const char* names[2] = {"MIRATHOLM_RESOURCES", "GOX_SOURCE_DIR"};
  for (int i = 0; i < 2; ++i)
    if (const char* e = std::getenv(names[i])) saved[i] = e;
  char cwd[4096] = "";
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  char tmpl[] = "/tmp/simpeers-cwd-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  std::string work = tmpl;
  ASSERT_EQ(chdir(work.c_str()), 0);
  struct Case {
    const char* resources;  // MIRATHOLM_RESOURCES; nullptr: unset
    bool sourceDir;         // GOX_SOURCE_DIR kept
  } cases[] = {{nullptr, false}, {nullptr, true}, {"", false}};
  std::string own = work + "/own";
  std::filesystem::create_directories(own + "/login");
  std::filesystem::copy_file(saved[1] + "/resources/login/UserConfig.xml", own + "/login/UserConfig.xml");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.resources ? c.resources : "-") + (c.sourceDir ? " with source dir" : ""));
    if (c.resources) setenv(names[0], *c.resources ? c.resources : own.c_str(), 1);
    else unsetenv(names[0]);
    if (c.sourceDir) setenv(names[1], saved[1].c_str(), 1);
    else unsetenv(names[1]);
    CString login, brokerage, push, why;
    EXPECT_TRUE(VornStartLocalPeers(0, &login, &brokerage, &push, &why)) << why;
    EXPECT_TRUE(why.IsEmpty()) << why;
    VornStopLocalPeers();
    VornFini();
  }
  setenv(names[0], (own + "/missing").c_str(), 1);
  EXPECT_EQ(sim::SimPeers::DefaultConfigFile().rfind(own, 0), std::string::npos) << "a missing folder is passed over";
  setenv(names[0], own.c_str(), 1);
  EXPECT_EQ(sim::SimPeers::DefaultConfigFile(), own + "/login/UserConfig.xml");
  sim::SimPeersConfig missing;
  missing.configFile = work + "/none.xml";
  sim::SimPeers peers(missing);
  EXPECT_FALSE(peers.Start());
  EXPECT_NE(peers.error().find(missing.configFile), std::string::npos) << peers.error();
  for (int i = 0; i < 2; ++i) {
    if (saved[i].empty()) unsetenv(names[i]);
    else setenv(names[i], saved[i].c_str(), 1);
  }
  ASSERT_EQ(chdir(cwd), 0);
  std::filesystem::remove_all(work);
}

// A damaged configuration document (cut short, not XML, empty) is set aside and said (the note
// the program names in its log and status bar), and the demo user logs in without one; at the
// next start the document set aside is no fault either.
TEST(SimPeers, ADamagedConfigurationDocumentIsSetAsideAndSaid) {
  char tmpl[] = "/tmp/simpeers-config-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::string work = tmpl, file = work + "/UserConfig.xml";
  for (const char* damaged : {"<Configuration><TopMenu><Menu ID=\"0\"", "not xml at all", ""}) {
    SCOPED_TRACE(damaged);
    std::filesystem::remove(file + ".bad");
    std::ofstream(file, std::ios::binary | std::ios::trunc) << damaged;
    TakeSetAsideNotes();
    sim::SimPeersConfig config;
    config.configFile = file;
    sim::SimPeers peers(config);
    ASSERT_TRUE(peers.Start()) << peers.error();
    const std::vector<SetAsideNote> notes = TakeSetAsideNotes();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].file, file);
    EXPECT_EQ(notes[0].aside, file + ".bad");
    EXPECT_FALSE(std::filesystem::exists(file));
    auto demo = peers.Login().Store().GetUser("demo");
    ASSERT_TRUE(demo);
    EXPECT_EQ(demo->configXml, "");
    peers.Stop();
    ASSERT_TRUE(peers.Start()) << "the document set aside: " << peers.error();
    EXPECT_TRUE(TakeSetAsideNotes().empty()) << "said once";
    peers.Stop();
  }
  std::filesystem::remove_all(work);
}

// The fixed port of the table's local host is taken: the peers cannot start there and say why; on
// free ports they take over that host, so the login goes to them.
TEST(SimPeers, OnFreePortsTheyTakeOverTheTablesLocalHost) {
  int taken = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(taken, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(taken, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ASSERT_EQ(listen(taken, 4), 0);
  socklen_t len = sizeof a;
  getsockname(taken, reinterpret_cast<sockaddr*>(&a), &len);
  int port = ntohs(a.sin_port);
  VORN_HOST_INFO configured{};
  std::strcpy(configured.szName, "Home");
  std::string fixed = "127.0.0.1:" + std::to_string(port);
  ASSERT_TRUE(VornAddIP((fixed + "//vornsvr").c_str(), &configured, "", 1));
  CString login, brokerage, push, why;
  EXPECT_FALSE(VornStartLocalPeers(port, &login, &brokerage, &push, &why));
  EXPECT_NE(std::string(why).find("login server"), std::string::npos) << why;
  // The market the failed start built is kept, unplayed, for the start that follows: it is not
  // built twice, and its stocks are read without waiting for a replay.
  const std::shared_ptr<SimSharedMarket> kept = SimSharedMarket::Find(1, 1.0);
  ASSERT_NE(kept, nullptr);
  EXPECT_FALSE(kept->Playing());
  ASSERT_TRUE(VornStartLocalPeers(0, &login, &brokerage, &push, &why)) << why;
  EXPECT_TRUE(kept->Playing());
  EXPECT_NE(std::string(login), fixed);
  VORN_HOST_INFO* list = nullptr;
  int count = 0;
  ASSERT_TRUE(VornGetVornInfo(&list, &count));
  ASSERT_EQ(count, 1);
  std::string host = list[0].szHost, path = list[0].szPath, name = list[0].szName;
  delete[] list;
  EXPECT_EQ(host, std::string(login));
  EXPECT_EQ(name, "Home");
  LogInAndStop(host, path);
  close(taken);
}

// With a market of their own the peers' books keep the market's time: an order is stamped with
// the hour and day the quotes play, whatever the machine's clock says.
TEST(SimPeers, TheBooksOfAMarketKeepTheMarketsTime) {
  sim::SimPeersConfig config;
  config.market = "seed=1;speed=1";
  config.matchIntervalMs = 0;
  sim::SimPeers peers(config);
  ASSERT_TRUE(peers.Start()) << peers.error();
  sim::BrokerageLedger& books = peers.Brokerage().Ledger();
  ASSERT_NE(peers.Market(), nullptr);
  // The books read the market's running clock, which the played quotes follow a little behind
  // on a loaded machine: the bound after the order allows for that lag.
  const auto marketNow = [&](int32_t lag = 0) {
    int32_t date = 0, seconds = 0;
    peers.Market()->GetClock(&date, &seconds);
    seconds = std::min(seconds + lag, 86399);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%08d %02d%02d%02d", date, seconds / 3600, seconds / 60 % 60, seconds % 60);
    return std::string(buf);
  };
  const std::string before = marketNow();
  const long long id = PlaceBuy(books, "D0001", "1");
  sim::LedgerRows rows = books.Query("SELECT tdate, create_time FROM orders WHERE oid = ?1", {std::to_string(id)});
  ASSERT_EQ(rows.size(), 1u);
  const std::string made = rows[0]["create_time"].substr(0, 15);
  // Right after a start the played quotes may still trail the running clock by the time the
  // day's replay took (minutes on a loaded machine): the bound is read once they have caught up
  // with the order (the wait is bounded only against a market that stopped playing).
  std::string after = marketNow(5);
  for (int i = 0; i < 3000 && after < made; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    after = marketNow(5);
  }
  EXPECT_GE(made, before) << rows[0]["create_time"];
  EXPECT_LE(made, after) << rows[0]["create_time"];
  EXPECT_EQ(rows[0]["tdate"], before.substr(0, 8));
}

// The books kept in a file outlive the peers: the holdings, the day's orders and the balance of a
// trade, stock and futures alike, are there after a stop and a new start; the program's own peers
// keep theirs under the data root unless GOX_SIM_BOOKS asks for books in memory.
TEST(SimPeers, BooksInAFileOutliveARestart) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("simbooks-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  sim::SimPeersConfig config;
  config.ledgerFile = (folder / "Ledger.db").string();
  std::string cashAfter;
  {
    sim::SimPeers peers(config);
    ASSERT_TRUE(peers.Start()) << peers.error();
    sim::BrokerageLedger& books = peers.Brokerage().Ledger();
    books.AddStock("2330", "TSMC", 500.0);
    const long long oid = PlaceBuy(books, "D0001", "2");
    const std::string no = books.Query("SELECT order_no FROM orders WHERE oid = ?1", {std::to_string(oid)})[0]["order_no"];
    ASSERT_TRUE(books.Fill(no, 2000, 500).ok());
    cashAfter = books.Query("SELECT cash FROM accounts WHERE aid = 'D0001'", {})[0]["cash"];
    sim::BrokerageFuturesLedger& futures = peers.Brokerage().FuturesLedger();
    futures.AddContract("TXFA7", "near", "0", 18000, 200, 100000);
    sim::FuturesOrderRequest o;
    o.aid = "D0001";
    o.productType = "0";
    o.comm = "TXFA7";
    o.bs = "B";
    o.priceType = "L";
    o.price = "18000";
    o.quantity = "1";
    o.offset = "0";
    const sim::LedgerResult placed = futures.PlaceOrder(o);
    ASSERT_TRUE(placed.ok()) << placed.message;
    ASSERT_TRUE(futures.Fill(futures.Query("SELECT order_no FROM fut_orders WHERE oid = ?1", {std::to_string(placed.id)})[0]["order_no"], 1, 18000).ok());
    peers.Stop();
  }
  {
    sim::SimPeers peers(config);
    ASSERT_TRUE(peers.Start()) << peers.error();
    sim::BrokerageLedger& books = peers.Brokerage().Ledger();
    sim::LedgerRows held = books.Query("SELECT SUM(qty) AS q FROM holdings WHERE aid = 'D0001' AND stock = '2330'", {});
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(held[0]["q"], "2000") << "the holding";
    EXPECT_EQ(books.Query("SELECT oid FROM orders WHERE aid = 'D0001' AND tdate = ?1", {books.Today()}).size(), 1u)
        << "the day's order";
    EXPECT_EQ(books.Query("SELECT cash FROM accounts WHERE aid = 'D0001'", {})[0]["cash"], cashAfter) << "the balance";
    EXPECT_EQ(peers.Brokerage().FuturesLedger().Query("SELECT net FROM fut_positions WHERE aid = 'D0001' AND comm = 'TXFA7'", {})[0]["net"], "1")
        << "the futures position";
    EXPECT_EQ(peers.Brokerage().ForeignLedger().Query("SELECT qty FROM hk_holdings WHERE aid = 'D0001' AND stock = '0700'", {})[0]["qty"], "300")
        << "the Hong Kong holdings are seeded once";
  }
  std::filesystem::remove_all(folder);

  const char* was = std::getenv("GOX_SIM_BOOKS");
  const std::string before = was ? was : "";
  ::setenv("GOX_SIM_BOOKS", "memory", 1);
  EXPECT_EQ(sim::SimPeers::DefaultLedgerFile(), "");
  ::unsetenv("GOX_SIM_BOOKS");
  const std::string file = sim::SimPeers::DefaultLedgerFile();
  EXPECT_EQ(std::filesystem::path(file).filename(), "Ledger.db");
  EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::path(file).parent_path()));
  if (was) ::setenv("GOX_SIM_BOOKS", before.c_str(), 1);
}

// While no order works the matcher sleeps until the books are written: an order written by another
// connection to the books' file (which no commit hook of the peers hears) wakes it by the file's
// change notice, and is filled.
TEST(SimPeers, TheIdleMatcherFillsAnOrderAnotherConnectionWrote) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("simmatch-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  {
    sim::SimPeersConfig config;
    config.market = "seed=1;speed=1";
    config.ledgerFile = (folder / "Ledger.db").string();
    sim::SimPeers peers(config);
    ASSERT_TRUE(peers.Start()) << peers.error();
    // The first pass comes after the day's replay; the books' own writes at the start bring a
    // look each and two more as their notices settle (100 ms and 1 s on). Asleep once it has
    // not looked for longer than that (a busy machine delays them).
    long long passes = peers.MatchPasses();
    for (int quiet = 0, i = 0; (passes == 0 || quiet < 150) && i < 6000; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      const long long now = peers.MatchPasses();
      quiet = now == passes ? quiet + 1 : 0;
      passes = now;
    }
    ASSERT_GE(passes, 1);
    sim::BrokerageLedger other(config.ledgerFile);
    sim::LedgerOrderRequest o;
    o.aid = "D0001";
    o.tt = "0";
    o.ot = "0";
    o.bs = "B";
    o.stock = "2330";
    o.quantity = "1";
    o.priceType = "M";
    const sim::LedgerResult placed = other.PlaceOrder(o);
    ASSERT_TRUE(placed.ok()) << placed.code << " " << placed.message;
    // A hang guard only: the fill comes with the replay's end and the notice.
    std::string matched;
    for (int i = 0; i < 6000 && (matched.empty() || matched == "0"); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      matched = other.Query("SELECT qmatched FROM orders WHERE oid = ?1", {std::to_string(placed.id)})[0]["qmatched"];
    }
    EXPECT_EQ(matched, "1000");
  }
  std::filesystem::remove_all(folder);
}

// A market sink that holds the first push it gets (and with it the market's lock) until let go.
class GateSink : public IQuoteDataSink {
 public:
  void OnQuoteChange(const QuoteChange&) override { Hold(); }
  void OnNews(const QuoteNews&) override { Hold(); }
  void OnMarketEvent(int, int, int32_t) override { Hold(); }
  void OnMessageEvent(int, const void*, int) override { Hold(); }
  void WaitHeld() {
    std::unique_lock<std::mutex> lk(mu_);
    cv_.wait(lk, [this] { return held_; });
  }
  void Open() {
    {
      std::lock_guard<std::mutex> lk(mu_);
      open_ = true;
    }
    cv_.notify_all();
  }

 private:
  void Hold() {
    std::unique_lock<std::mutex> lk(mu_);
    held_ = true;
    cv_.notify_all();
    cv_.wait(lk, [this] { return open_; });
  }
  std::mutex mu_;
  std::condition_variable cv_;
  bool held_ = false, open_ = false;
};

// The day's replay holds the market's lock (here held in its first push) while the matcher's pass
// comes due every millisecond: a stop does not wait for the replay (which takes seconds on a
// closed market, the whole session), and the replay goes on for the market's other users.
TEST(SimPeers, AStopDoesNotWaitForTheMarketsReplay) {
  GateSink gate;
  // Another user of the same market (as the quote server is): it sees the replay's pushes.
  std::shared_ptr<SimSharedMarket> quotes = SimSharedMarket::Acquire(7, 1.0);
  quotes->Market().SetSink(&gate);
  bool played = false;
  quotes->WhenPlayed([&played] { played = true; });
  sim::SimPeersConfig config;
  config.market = "seed=7;speed=1";
  config.matchIntervalMs = 1;
  sim::SimPeers peers(config);
  ASSERT_TRUE(peers.Start()) << peers.error();
  const int64_t started = quotes->Clock().NowMs();
  gate.WaitHeld();
  // The matcher's interval has come due many times over on the market's clock (which the replay
  // does not hold) before the stop.
  while (quotes->Clock().NowMs() < started + 100) std::this_thread::yield();
  peers.Stop();
  EXPECT_FALSE(played);
  gate.Open();
  // The last user's going cuts the replay short.
  quotes.reset();
}

// The program builds the peers' market ahead of their start: the start trades against that very
// market, and a build whose start never comes ends with the stop and lets the market go.
TEST(SimPeers, AMarketBuiltAheadIsTheOneTheirStartPlays) {
  ASSERT_TRUE(VornPrepareLocalPeers("seed=3;speed=1"));
  CString login, brokerage, push, why;
  ASSERT_TRUE(VornStartLocalPeers(0, &login, &brokerage, &push, &why, "seed=3;speed=1")) << why;
  std::shared_ptr<SimSharedMarket> market = SimSharedMarket::Find(3, 1.0);
  ASSERT_NE(market, nullptr);
  std::vector<QuoteSymbolInfo> symbols;
  market->Market().GetSymbols(symbols);
  EXPECT_FALSE(symbols.empty());
  VornStopLocalPeers();
  market.reset();
  EXPECT_EQ(SimSharedMarket::Find(3, 1.0), nullptr);
  ASSERT_TRUE(VornPrepareLocalPeers("seed=3;speed=1"));
  VornStopLocalPeers();
  EXPECT_EQ(SimSharedMarket::Find(3, 1.0), nullptr);
}

}  // namespace
