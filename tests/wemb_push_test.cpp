#include <gtest/gtest.h>
#include <httplib.h>
// The resolver's headers that httplib pulls in name an opcode DELETE; the platform's access right
// of that name is the one this program means.
#undef DELETE

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <future>
#include <thread>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "clientlibs/DrixProxy/DrixProxy.h"
#include "clientlibs/VornProxy/VornProxy.h"
#include "clientlibs/WembProxy/WembProxy.h"
#include "sim/brokerage/BrokerageLedger.h"
#include "sim/brokerage/BrokerageServer.h"
#include "sim/login/LoginServer.h"
#include "sim/peers/SimPeers.h"
#include "tests/login_testutil.h"

namespace {

using logintest::PumpUntil;
using logintest::WaitNotice;

// The items of one part of a push record.
std::map<std::string, std::string> Items(const std::string& part) {
  std::map<std::string, std::string> out;
  size_t pos = 0;
  while (pos <= part.size()) {
    size_t next = part.find('\x07', pos);
    if (next == std::string::npos) next = part.size();
    std::string item = part.substr(pos, next - pos);
    size_t sep = item.find('\x06');
    if (sep != std::string::npos) out[item.substr(0, sep)] = item.substr(sep + 1);
    pos = next + 1;
  }
  return out;
}

struct Push {
  std::map<std::string, std::string> header, body;
};

// Reads every push record as it is handed out (on the channels' threads).
class Receiver : public ITradeMsgEvent {
 public:
  bool TradeMsgNotify(int nKind, unsigned nHandle) override {
    long len = YorvMGetDynamicDataLength(nHandle);
    if (nKind != 10 || len < 1) return false;
    std::string buf(static_cast<size_t>(len), '\0');
    int ok = 0;
    if (!YorvMGetDynamicData(nHandle, buf.data(), &ok) || !ok) return false;
    buf.resize(std::strlen(buf.c_str()));
    size_t split = buf.find('\x05');
    std::lock_guard<std::mutex> lk(mu_);
    pushes_.push_back({Items(buf.substr(0, split)), split == std::string::npos ? Items("") : Items(buf.substr(split + 1))});
    return true;
  }
  std::vector<Push> Of(const std::string& channel) {
    std::lock_guard<std::mutex> lk(mu_);
    std::vector<Push> out;
    for (const Push& p : pushes_) {
      // Orders and fills come as report records (status 10 a fill); texts in the plain form.
      const bool report = p.header.count("1") && p.header.at("1") == "2";
      const std::string kind = !report ? (p.body.count("5") ? p.body.at("5") : "")
                               : p.body.count("1") && p.body.at("1") == "10" ? "fill" : "order";
      if (kind == channel) out.push_back(p);
    }
    return out;
  }
  bool HasOrderOf(const std::string& account) {
    for (const Push& p : Of("order"))
      if (p.header.at("4") == account) return true;
    return false;
  }

 private:
  std::mutex mu_;
  std::vector<Push> pushes_;
};

class WembPush : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(peers_.Start()) << peers_.error();
    books_ = &peers_.Brokerage().Ledger();
    books_->AddAccount("9801-1", "demo", 1000000, "B1");
    books_->AddAccount("9801-2", "demo", 1000000, "B1");
    books_->AddStock("2330", "two", 500.0);
    wnd_ = logintest::NotifyWindow();
    logintest::Seen().clear();
    ASSERT_TRUE(VornLogin(wnd_, "demo", "demo1234", peers_.LoginHost().c_str(), "vornsvr", "", ""));
    ASSERT_EQ(WaitNotice(0), 0);
    ASSERT_TRUE(YorvMInit(wnd_, &receiver_));
    std::string push = peers_.PushHost();
    port_ = std::atoi(push.substr(push.rfind(':') + 1).c_str());
  }
  void TearDown() override {
    YorvMFini();
    VornFini();
    DestroyWindow(wnd_);
  }
  void Connect(const char* channel) {
    char key[64] = "";
    ASSERT_TRUE(VornGetLoginInfo(4, key, sizeof key));  // this login's push key
    ASSERT_EQ(YorvMsgConnect(0, channel, "127.0.0.1", port_, 3, "demo", key, "", "", 0), 0);
  }
  void Order(const char* account) {
    sim::LedgerOrderRequest o;
    o.aid = account;
    o.tt = "0";
    o.ot = "0";
    o.bs = "B";
    o.stock = "2330";
    o.quantity = "1";
    o.priceType = "L";
    o.price = "500";
    ASSERT_TRUE(books_->PlaceOrder(o).ok());
  }

  sim::SimPeers peers_;
  sim::BrokerageLedger* books_ = nullptr;
  Receiver receiver_;
  HWND wnd_ = nullptr;
  int port_ = 0;
};

// The library's end does not wait for a push server that holds its channels' long polls: both
// channels' polls are cut short (the server here answers none before the test lets it).
TEST(WembPushEnd, TheEndCutsTheChannelsPollsShort) {
  std::mutex mu;
  std::condition_variable cv;
  int polls = 0;
  bool release = false;
  httplib::Server server;
  server.Post("/push/poll", [&](const httplib::Request&, httplib::Response& res) {
    std::unique_lock<std::mutex> lk(mu);
    ++polls;
    cv.notify_all();
    cv.wait_for(lk, std::chrono::seconds(30), [&] { return release; });
    res.set_content("<Push/>", "text/xml");
  });
  const int port = server.bind_to_any_port("127.0.0.1");
  ASSERT_GT(port, 0);
  std::thread serving([&] { server.listen_after_bind(); });
  struct Stop {
    httplib::Server& server;
    std::thread& serving;
    std::mutex& mu;
    std::condition_variable& cv;
    bool& release;
    ~Stop() {
      {
        std::lock_guard<std::mutex> lk(mu);
        release = true;
      }
      cv.notify_all();
      server.stop();
      serving.join();
    }
  } stop{server, serving, mu, cv, release};
  HWND wnd = logintest::NotifyWindow();
  Receiver receiver;
  ASSERT_TRUE(YorvMInit(wnd, &receiver));
  ASSERT_EQ(YorvMsgConnect(0, "TDSMSG", "127.0.0.1", port, 3, "demo", "key", "", "", 0), 0);
  ASSERT_EQ(YorvMsgConnect(0, "TDSMSG2", "127.0.0.1", port, 3, "demo", "key", "", "", 0), 0);
  {
    std::unique_lock<std::mutex> lk(mu);
    ASSERT_TRUE(cv.wait_for(lk, std::chrono::seconds(10), [&] { return polls >= 2; })) << "both polls are out";
  }
  auto ended = std::async(std::launch::async, [] { YorvMFini(); });
  // Bounded: the polls are held far longer than this, so an end that waits for them fails here.
  EXPECT_EQ(ended.wait_for(std::chrono::seconds(3)), std::future_status::ready) << "the end waited for the polls";
  {
    std::lock_guard<std::mutex> lk(mu);
    release = true;
  }
  cv.notify_all();
  ended.wait();
  EXPECT_FALSE(YorvIsMsgConnected("TDSMSG"));
  DestroyWindow(wnd);
}

TEST_F(WembPush, TextsReachTheListenerOnceWithTheirTimeAndStayOutOfTheItems) {
  ASSERT_GT(YorvAddMsg("TDSMSG", "9801-1", 0), 0);
  ASSERT_GT(YorvAddMsg("TDSMSG2", "9801-2", 0), 0);
  Connect("TDSMSG");
  Connect("TDSMSG2");  // a second channel on the same push server carries the same texts
  peers_.Login().SendText("someone", "not yours");
  peers_.Login().SendText("demo", "line one\nline two");
  peers_.Login().SendText("", "to every user");
  // Each channel's pushes come in order: once both have handed out an order placed after the
  // texts, both have seen every text.
  Order("9801-1");
  Order("9801-2");
  ASSERT_TRUE(PumpUntil([&] { return receiver_.HasOrderOf("9801-1") && receiver_.HasOrderOf("9801-2"); }));

  std::vector<Push> texts = receiver_.Of("text");
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].body["13"], "line one\nline two");
  EXPECT_EQ(texts[1].body["13"], "to every user");
  for (Push& t : texts) {
    EXPECT_EQ(t.body["12"].size(), 19u) << t.body["12"];  // "YYYY/MM/DD HH:MM:SS"
    // Under the registered message of the channel that brought it, so the session finds it.
    EXPECT_TRUE((t.header["3"] == "TDSMSG" && t.header["4"] == "9801-1") ||
                (t.header["3"] == "TDSMSG2" && t.header["4"] == "9801-2"))
        << t.header["3"] << " " << t.header["4"];
  }
  for (auto [id, key] : {std::pair{"TDSMSG", "9801-1"}, std::pair{"TDSMSG2", "9801-2"}}) {
    void* sym = YorvGetMsgSymbol(id, key);
    ASSERT_NE(sym, nullptr);
    EXPECT_EQ(YorvGetMsgSymbolCount(sym), 1) << id;  // the order only
    YorvReleaseMsgSymbol(sym);
  }
}

// An account subscribed while the channel's poll is out (the poll does not name it) still gets
// the messages that came meanwhile, and the other account's come once.
TEST_F(WembPush, AnAccountSubscribedDuringAPollMissesNothing) {
  ASSERT_GT(YorvAddMsg("TDSMSG", "9801-2", 0), 0);
  Connect("TDSMSG");
  Order("9801-2");
  // Its order answered a poll: the next is out at once, naming 9801-2 only.
  ASSERT_TRUE(PumpUntil([&] { return receiver_.HasOrderOf("9801-2"); }));
  Order("9801-1");
  ASSERT_GT(YorvAddMsg("TDSMSG", "9801-1", 0), 0);
  Order("9801-2");
  ASSERT_TRUE(PumpUntil([&] { return receiver_.HasOrderOf("9801-1") && receiver_.Of("order").size() >= 3; }));
  Order("9801-1");  // and it goes on hearing
  ASSERT_TRUE(PumpUntil([&] { return receiver_.Of("order").size() >= 4; }));
  size_t first = 0, second = 0;
  for (const Push& p : receiver_.Of("order")) ++(p.header.at("4") == "9801-1" ? first : second);
  EXPECT_EQ(first, 2u);
  EXPECT_EQ(second, 2u);
}

// An asynchronous report query: the service's ready notice comes over the account's push channel
// as an item "12" + ready id, which, handed to the report library, brings the query's answer.
TEST_F(WembPush, AReportQuerysReadyNoticeComesAsAnItemThatBringsTheAnswer) {
  ASSERT_GT(YorvAddMsg("TDSMSG", "0000001", 0), 0);
  ASSERT_GT(YorvAddMsg("TDSMSG", "0000002", 0), 0);
  Connect("TDSMSG");
  ASSERT_TRUE(DrixInit(nullptr, ".", "Drix", "Drix"));
  ASSERT_TRUE(DrixProxyInit(wnd_, 1, "TW", "Drix"));
  VORN_DRIX_INFO drix;
  ASSERT_TRUE(VornGetDrixInfo(&drix));
  ASSERT_TRUE(DrixConnect(peers_.LoginHost().c_str(), "TDS", drix.strKey));
  auto put = [](char* field, size_t n, const char* text) { std::strncpy(field, text, n - 1); };
  DrixParamVerify v;
  std::memset(&v, 0, sizeof v);
  put(v.szTitle, sizeof v.szTitle, "SimSec");
  put(v.szBranch, sizeof v.szBranch, "9A95");
  put(v.szAccount, sizeof v.szAccount, "0000001");
  put(v.szUser, sizeof v.szUser, "demo");
  put(v.szCode, sizeof v.szCode, "1234");
  unsigned long hv = 0;
  IDrixVerify* verified = nullptr;
  ASSERT_TRUE(DrixVerify(&v, &hv));
  ASSERT_TRUE(PumpUntil([&] { return DrixGetInterfaceVerify(hv, &verified) && verified->GetResult(); }));
  ASSERT_EQ(int{verified->GetResult()->nStatus}, 6);  // a packed field: compared by value
  DrixRelease(hv);

  DrixParamQueryTDF q;
  std::memset(&q, 0, sizeof q);
  put(q.szTitle, sizeof q.szTitle, "SimSec");
  put(q.szEntry, sizeof q.szEntry, "9A95");
  put(q.szAccount, sizeof q.szAccount, "0000001");
  put(q.szCodes, sizeof q.szCodes, "Q011");
  unsigned long h = 0;
  ASSERT_TRUE(DrixAsyncQueryTDF(&q, &h));
  void* sym = YorvGetMsgSymbol("TDSMSG", "0000001");
  ASSERT_NE(sym, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return YorvGetMsgSymbolCount(sym) == 1; }));
  BYTE* block = nullptr;
  long length = 0;
  ASSERT_EQ(YorvGetMsgSymbolData(sym, &block, &length, 1, 1), 1);
  const std::string item(reinterpret_cast<const char*>(block));
  delete[] block;
  YorvReleaseMsgSymbol(sym);
  ASSERT_EQ(item.size(), 18u) << item;
  ASSERT_EQ(item.substr(0, 2), "12");
  EXPECT_TRUE(receiver_.Of("ready").empty());  // no trade push

  DrixParamAsyncTDFReady ready;
  std::memset(&ready, 0, sizeof ready);
  put(ready.szReadyID, sizeof ready.szReadyID, item.substr(2).c_str());
  ASSERT_TRUE(DrixAsyncTDFReady(&ready));
  IDrixTDF* tdf = nullptr;
  ASSERT_TRUE(PumpUntil([&] { return DrixGetInterfaceAsyncQueryTDF(h, &tdf) == TRUE; }));
  EXPECT_EQ(tdf->GetStatus(), DRIX_STATUS_ASYNC_OK);
  IDrixTDFBlock* b = nullptr;
  EXPECT_TRUE(tdf->GetBlock("Q011", &b));
  DrixRelease(h);
  // The other account's message heard nothing.
  void* other = YorvGetMsgSymbol("TDSMSG", "0000002");
  EXPECT_EQ(YorvGetMsgSymbolCount(other), 0);
  YorvReleaseMsgSymbol(other);
  DrixProxyFini();
  DrixFini();
}

}  // namespace

// The brokerage's order life comes as report records of a stock account: one per order event
// and fill, each with its status code and the quantities its code names; the order's share of
// a fill is marked as excluded (the fill reports it).
TEST_F(WembPush, OrderEventsAndFillsComeAsReportRecords) {
  ASSERT_GT(YorvAddMsg("TDSMSG", "9801-1", 0), 0);
  Connect("TDSMSG");
  sim::LedgerOrderRequest o;
  o.aid = "9801-1";
  o.tt = "0";
  o.ot = "0";
  o.bs = "B";
  o.stock = "2330";
  o.quantity = "3";
  o.priceType = "L";
  o.price = "500";
  ASSERT_TRUE(books_->PlaceOrder(o).ok());
  ASSERT_TRUE(books_->ChangeOrder("9801-1", "A0001", "", 1, "1", "", "", "").ok());
  ASSERT_TRUE(books_->Fill("A0001", 1000, 501).ok());
  ASSERT_TRUE(books_->ChangeOrder("9801-1", "A0001", "", 2, "", "502", "", "").ok());
  ASSERT_TRUE(books_->ChangeOrder("9801-1", "A0001", "", 0, "", "", "", "").ok());
  auto reports = [&] {
    std::vector<Push> all = receiver_.Of("order"), fills = receiver_.Of("fill");
    all.insert(all.end(), fills.begin(), fills.end());
    return all;
  };
  ASSERT_TRUE(PumpUntil([&] { return reports().size() >= 6; }));
  const struct {
    const char *status, *a, *b, *exclude;
    double price;  // 0: the order's price when read
  } cases[] = {
      {"00", "3000", "", "0", 500},  // accepted: the quantity
      {"03", "2000", "3000", "0", 0},  // reduced: left and before (the order's price)
      {"10", "1000", "", "0", 501},  // filled: the fill's shares and price
      {"01", "2000", "", "1", 501},  // the order's share of the fill: excluded
      {"05", "2000", "", "0", 502},  // price changed
      {"04", "1000", "", "0", 0},  // cancelled: what was left (the order's price)
  };
  std::vector<Push> got = reports();
  ASSERT_EQ(got.size(), 6u);
  for (const auto& c : cases) {
    auto it = std::find_if(got.begin(), got.end(), [&](Push& p) { return p.body["1"] == c.status; });
    ASSERT_NE(it, got.end()) << c.status;
    Push& p = *it;
    EXPECT_EQ(p.header["1"], "2") << c.status;
    EXPECT_EQ(p.header["3"], "TDSMSG");
    EXPECT_EQ(p.header["4"], "9801-1");
    EXPECT_EQ(p.header["5"], "3");
    EXPECT_EQ(p.body["4"], "A0001");
    EXPECT_EQ(p.body["8"], "B");
    EXPECT_EQ(p.body["9"], "2330");
    EXPECT_EQ(p.body["5"], "1") << c.status;  // the board-lot session
    EXPECT_EQ(p.body["22"], c.a) << c.status;
    EXPECT_EQ(p.body["23"], c.b) << c.status;
    EXPECT_EQ(p.body["35"], c.exclude) << c.status;
    const double price = c.price > 0 ? c.price : 502;
    EXPECT_GE(std::atof(p.body["18"].c_str()), c.price > 0 ? price : 500) << c.status;
    EXPECT_LE(std::atof(p.body["18"].c_str()), price) << c.status;
    EXPECT_EQ(p.body["30"], books_->Today()) << c.status;
    EXPECT_EQ(p.body["31"].size(), 9u) << c.status;  // HHMMSSmmm
    // Only the fill carries charges: its fee and tax as the books charged them.
    EXPECT_EQ(p.body.count("27") + p.body.count("28"), std::string(c.status) == "10" ? 2u : 0u) << c.status;
  }
  const sim::LedgerRows charged = books_->Query("SELECT fee, tax FROM fills WHERE aid = '9801-1'", {});
  ASSERT_EQ(charged.size(), 1u);
  auto fill = std::find_if(got.begin(), got.end(), [](Push& p) { return p.body["1"] == "10"; });
  EXPECT_EQ(fill->body["27"], charged[0].at("fee"));
  EXPECT_EQ(fill->body["28"], charged[0].at("tax"));
  EXPECT_EQ(fill->body["27"], "713");  // 0.1425% of 501,000, rounded down
}

// A stock report names the session its order trades in: read back, an odd-lot or after-hours
// order must not pass for a board-lot one, nor a board-lot order for an odd lot.
TEST_F(WembPush, AStockReportNamesItsOrdersSession) {
  ASSERT_GT(YorvAddMsg("TDSMSG", "9801-1", 0), 0);
  Connect("TDSMSG");
  const struct {
    const char *tt, *quantity, *market;
  } cases[] = {{"0", "1", "1"}, {"1", "200", "2"}, {"2", "1", "3"}};
  for (const auto& c : cases) {
    sim::LedgerOrderRequest o;
    o.aid = "9801-1";
    o.tt = c.tt;
    o.ot = "0";
    o.bs = "B";
    o.stock = "2330";
    o.quantity = c.quantity;
    o.priceType = "L";
    o.price = "500";
    ASSERT_TRUE(books_->PlaceOrder(o).ok()) << c.tt;
  }
  ASSERT_TRUE(PumpUntil([&] { return receiver_.Of("order").size() >= 3; }));
  std::vector<Push> got = receiver_.Of("order");
  ASSERT_EQ(got.size(), 3u);
  for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i].body["5"], cases[i].market) << cases[i].tt;
}
