// The symbol-alert data service against the simulated alert server: the day's alerts as history,
// news in order, the catalogue, relayed records, refresh, reset and logout, and the alerts the
// server's sensors fire on the live quotes of a market.
#include <gtest/gtest.h>
#include <httplib.h>
// The resolver's headers that httplib pulls in name an opcode DELETE; the platform's access right
// of that name is the one this program means.
#undef DELETE

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "clientlibs/GoxAlert/KelvoSymbolAlertData.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "clientlibs/VornProxy/VornProxy.h"
#include "platform/win32/codepage.h"
#include "sim/login/LoginServer.h"
#include "sim/market/SimMarket.h"
#include "sim/peers/SimPeers.h"
#include "sim/push/PushServer.h"
#include "tests/login_testutil.h"

namespace {

// The peers' market (KelvoAlertPeers below) plays on the wall clock,
// read once per process. It runs from 09:00 of a Monday, so that its market deals at once
// whatever the day and hour the tests run: a closed market (a night, a weekend) deals nothing.
[[maybe_unused]] const bool kMarketFromTheOpening = setenv("GOX_MARKET_CLOCK", "20240603 09:00", 1) == 0;

using logintest::PumpUntil;

// Records every call with the thread it came on.
class Listener : public IAlertCenterListener {
 public:
  void OnAlertItem(const AlertItemPtr& item) override {
    std::lock_guard<std::mutex> lk(mu);
    items.push_back(item);
  }
  void OnNotify(int kind) override {
    std::lock_guard<std::mutex> lk(mu);
    notices.push_back(kind);
    notifyOnUi = notifyOnUi && std::this_thread::get_id() == ui;
  }
  void OnReset() override {
    std::lock_guard<std::mutex> lk(mu);
    ++resets;
    items.clear();
  }
  void OnHistory(int id, const std::vector<AlertItemPtr>& got) override {
    std::lock_guard<std::mutex> lk(mu);
    answers.push_back({id, got});
    historyOnUi = historyOnUi && std::this_thread::get_id() == ui;
  }
  size_t Items() {
    std::lock_guard<std::mutex> lk(mu);
    return items.size();
  }
  int Resets() {
    std::lock_guard<std::mutex> lk(mu);
    return resets;
  }

  std::mutex mu;
  std::thread::id ui = std::this_thread::get_id();
  std::vector<AlertItemPtr> items;
  std::vector<int> notices;
  int resets = 0;
  std::vector<std::pair<int, std::vector<AlertItemPtr>>> answers;
  bool notifyOnUi = true, historyOnUi = true;
};

std::string Record(const std::string& symbol, int bs, const std::string& price) {
  return R"({"SensorID":"AL000001.TW","SensorName":"創新高","Symbol":")" + symbol + R"(","Time":"20261219-93005",)" +
         R"("Price":)" + price + R"(,"Vol":12,"TotalVol":3400,"BSType":)" + std::to_string(bs) +
         R"(,"Msg":"突破","WS":1,"TriggerTime":"20261219-93004","GIndex":3})";
}

// Runs stop on this thread; false when it had not returned within ten seconds. The push server
// is then stopped, which answers every poll it holds, so that a stop caught waiting on a held
// poll still returns and the test fails in seconds.
bool StopsInTime(sim::PushServer& push, const std::function<void()>& stop) {
  std::mutex mu;
  std::condition_variable cv;
  bool done = false, late = false;
  std::thread watch([&] {
    std::unique_lock<std::mutex> lk(mu);
    if (cv.wait_for(lk, std::chrono::seconds(10), [&] { return done; })) return;
    late = true;
    lk.unlock();
    push.Stop();
  });
  stop();
  {
    std::lock_guard<std::mutex> lk(mu);
    done = true;
  }
  cv.notify_all();
  watch.join();
  return !late;
}

class KelvoAlert : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(peers_.Start()) << peers_.error();
    wnd_ = logintest::NotifyWindow();
    logintest::Seen().clear();
    ASSERT_TRUE(VornLogin(wnd_, "demo", "demo1234", peers_.LoginHost().c_str(), "vornsvr", "", ""));
    ASSERT_EQ(logintest::WaitNotice(0), 0);
    ASSERT_TRUE(InitKelvoSymbolAlertData(nullptr));
    data_ = GetIKelvoSymbolAlertData();
    ASSERT_NE(data_, nullptr);
  }
  void TearDown() override {
    EXPECT_TRUE(StopsInTime(peers_.Push(), [] { FinitKelvoSymbolAlertData(); })) << "the service's end waited on its poll";
    VornFini();
    DestroyWindow(wnd_);
  }
  void Login(const std::string& server) {
    AlertLoginInfo info;
    info.str[0] = server.c_str();
    char key[64] = "";
    ASSERT_TRUE(VornGetLoginInfo(4, key, sizeof key));  // this login's push key
    info.str[4] = key;
    ASSERT_TRUE(LoginKelvoSymbolAlertData(info, "", nullptr));
    ASSERT_TRUE(EnableKelvoSymbolAlertData(TRUE));
  }
  // The history answer to one request, pumped for.
  std::vector<AlertItemPtr> History(Listener& l) {
    const int id = data_->RequestHistory(&l);
    EXPECT_GT(id, 0);
    EXPECT_TRUE(PumpUntil([&] {
      std::lock_guard<std::mutex> lk(l.mu);
      return !l.answers.empty() && l.answers.back().first == id;
    }));
    std::lock_guard<std::mutex> lk(l.mu);
    return l.answers.empty() ? std::vector<AlertItemPtr>() : l.answers.back().second;
  }

  sim::SimPeers peers_;
  HWND wnd_ = nullptr;
  IKelvoSymbolAlertData* data_ = nullptr;
};

TEST_F(KelvoAlert, TheDaysAlertsComeAsHistoryAndLaterOnesAsNewsInOrder) {
  peers_.Push().PublishAlert("demo", "r1", Record("2330.TW", 1, "612.5"));
  peers_.Push().PublishAlert("someone", "r2", Record("2317.TW", 1, "100"));
  Listener l;
  ASSERT_TRUE(data_->AddListener(&l));
  EXPECT_FALSE(data_->AddListener(&l));
  Login("http://" + peers_.PushHost());

  std::vector<AlertItemPtr> history = History(l);
  ASSERT_EQ(history.size(), 1u);  // another user's alert is not the caller's
  const KelvoSymbolAlertCenterDataItem& h = *history[0];
  EXPECT_EQ(h.symbol, "2330.TW");
  EXPECT_EQ(h.recordId, "r1");
  EXPECT_EQ(h.sensorName, ACP("創新高"));
  EXPECT_EQ(h.message, ACP("突破"));
  EXPECT_EQ(h.date, 20261219);
  EXPECT_EQ(h.time, 93005);
  EXPECT_EQ(h.triggerTime, 93004);
  EXPECT_DOUBLE_EQ(h.price, 612.5);
  EXPECT_DOUBLE_EQ(h.bid, kNoAlertNumber);
  EXPECT_EQ(h.side, 1);
  EXPECT_EQ(h.groupIndex, 3);
  EXPECT_EQ(h.wsValue, 1);
  EXPECT_EQ(h.sequence, 1);
  EXPECT_TRUE(l.historyOnUi);
  EXPECT_EQ(l.Items(), 0u);  // history is not news

  // Each alert ends the poll the server held open; the next poll goes over the same connection.
  const int connections = peers_.Push().Connections();
  peers_.Push().PublishAlert("demo", "r3", Record("2330.TW", 2, "600"));
  ASSERT_TRUE(PumpUntil([&] { return l.Items() == 1; }));
  peers_.Push().PublishAlert("demo", "r4", Record("2454.TW", 2, "900"));
  ASSERT_TRUE(PumpUntil([&] { return l.Items() == 2; }));
  EXPECT_EQ(peers_.Push().Connections(), connections);
  {
    std::lock_guard<std::mutex> lk(l.mu);
    EXPECT_EQ(l.items[0]->recordId, "r3");
    EXPECT_EQ(l.items[1]->recordId, "r4");
    EXPECT_EQ(l.items[1]->sequence, 3);
  }
  const CString tsmc("2330.TW");
  struct {
    const CString* symbol;
    int tab, count;
  } counts[] = {{nullptr, 0, 3}, {nullptr, 1, 1}, {nullptr, 2, 2}, {&tsmc, 0, 2}, {&tsmc, 2, 1}};
  for (const auto& c : counts) EXPECT_EQ(data_->GetAlertCount(c.symbol, c.tab), c.count) << c.tab;
  std::vector<AlertItemPtr> mine = data_->GetSymbolAlerts(tsmc);
  ASSERT_EQ(mine.size(), 2u);
  EXPECT_EQ(mine[0]->recordId, "r3");  // newest first
  // The day's records hold one copy of each text they repeat.
  EXPECT_EQ(static_cast<LPCSTR>(mine[0]->symbol), static_cast<LPCSTR>(mine[1]->symbol));
  EXPECT_EQ(static_cast<LPCSTR>(mine[0]->sensorName), static_cast<LPCSTR>(mine[1]->sensorName));
  EXPECT_EQ(static_cast<LPCSTR>(mine[0]->wsText), static_cast<LPCSTR>(mine[1]->wsText));

  // Notices asked for twice before the loop runs come once, on the UI thread.
  data_->RequestNotify(2);
  data_->RequestNotify(2);
  ASSERT_TRUE(PumpUntil([&] {
    std::lock_guard<std::mutex> lk(l.mu);
    return !l.notices.empty();
  }));
  PumpUntil([] { return false; }, 50);
  EXPECT_EQ(l.notices, std::vector<int>{2});
  EXPECT_TRUE(l.notifyOnUi);

  // A cancelled request is never answered; a removed listener hears nothing more.
  const size_t answered = l.answers.size();
  data_->CancelHistory(data_->RequestHistory(&l));
  ASSERT_TRUE(data_->RemoveListener(&l));
  peers_.Push().PublishAlert("demo", "r5", Record("2330.TW", 1, "601"));
  ASSERT_TRUE(PumpUntil([&] { return data_->GetAlertCount(nullptr, 0) == 4; }));
  PumpUntil([] { return false; }, 50);
  EXPECT_EQ(l.answers.size(), answered);
  EXPECT_EQ(l.Items(), 2u);
}

// A poll of this run that holds everything there is waits on the server until an alert comes
// (no answer at once, however often it asks); a poll of another run learns this run at once.
TEST_F(KelvoAlert, APollWithNothingNewIsHeldUntilAnAlertComes) {
  char key[64] = "";
  ASSERT_TRUE(VornGetLoginInfo(4, key, sizeof key));
  sim::PushServer& push = peers_.Push();
  httplib::Client cli("127.0.0.1", push.Port());
  cli.set_keep_alive(true);
  cli.set_read_timeout(20, 0);
  const httplib::Headers headers{{"X-Push-Key", key}};
  auto poll = [&](const std::string& form) {
    auto r = cli.Post("/alert/poll", headers, form, "application/x-www-form-urlencoded");
    return r && r->status == 200 ? r->body : std::string("no answer");
  };
  const int connections = push.Connections();
  const std::string first = poll("after=0&run=0&wait=5000");
  const size_t at = first.find("Run=\"");
  ASSERT_NE(at, std::string::npos) << first;
  const std::string run = first.substr(at + 5, first.find('"', at + 5) - at - 5);
  EXPECT_NE(first.find("Mark=\"1\""), std::string::npos) << first;
  std::string held;
  std::thread waiter([&] { held = poll("after=0&run=" + run + "&wait=5000"); });
  const bool waiting = PumpUntil([&] { return push.HeldPolls() == 1; });
  if (waiting) push.PublishAlert("demo", "h1", Record("2330.TW", 1, "612.5"));
  waiter.join();
  ASSERT_TRUE(waiting) << "the poll was answered at once: " << held;
  EXPECT_NE(held.find("Id=\"h1\""), std::string::npos) << held;
  EXPECT_EQ(push.HeldPolls(), 0);
  EXPECT_EQ(push.Connections(), connections + 1);  // both polls over one kept connection
}

// A poll held for the server's longest hold (wait=-1) ends once its client hangs up: the server
// lets go of it at once rather than hold a thread for nobody.
TEST_F(KelvoAlert, AnUnboundedPollEndsWhenItsClientHangsUp) {
  char key[64] = "";
  ASSERT_TRUE(VornGetLoginInfo(4, key, sizeof key));
  sim::PushServer& push = peers_.Push();
  httplib::Client cli("127.0.0.1", push.Port());
  const httplib::Headers headers{{"X-Push-Key", key}};
  auto first = cli.Post("/alert/poll", headers, "after=0&run=0&wait=0", "application/x-www-form-urlencoded");
  ASSERT_TRUE(first && first->status == 200);
  const size_t at = first->body.find("Run=\"");
  ASSERT_NE(at, std::string::npos) << first->body;
  const std::string run = first->body.substr(at + 5, first->body.find('"', at + 5) - at - 5);
  const int held = push.HeldPolls();
  bool answered = true;
  std::thread waiter([&] {
    answered = static_cast<bool>(cli.Post("/alert/poll", headers, "after=0&run=" + run + "&wait=-1",
                                          "application/x-www-form-urlencoded"));
  });
  const bool waiting = PumpUntil([&] { return push.HeldPolls() == held + 1; });
  cli.stop();
  waiter.join();
  ASSERT_TRUE(waiting) << "the unbounded poll was not held";
  EXPECT_FALSE(answered);
  EXPECT_TRUE(PumpUntil([&] { return push.HeldPolls() == held; })) << "the poll of a client that hung up is still held";
}

// A quiet day holds one poll on the server; a logout ends the service's thread at once (its poll
// cut) and the server lets go of the poll.
TEST_F(KelvoAlert, AQuietDayHoldsOnePollThatALogoutCutsAtOnce) {
  sim::PushServer& push = peers_.Push();
  const int held = push.HeldPolls();
  Listener l;
  ASSERT_TRUE(data_->AddListener(&l));
  Login("http://" + peers_.PushHost());
  History(l);
  ASSERT_TRUE(PumpUntil([&] { return push.HeldPolls() == held + 1; }));
  LogoutKelvoSymbolAlertData();
  EXPECT_TRUE(PumpUntil([&] { return push.HeldPolls() == held; })) << "the server still holds the poll";
  data_->RemoveListener(&l);
}

// A stop ends the service's poll whatever its phase: asked just before the poll goes out, while
// it goes out or while the server holds it. Each round starts the thread again, whose first
// request is then the held poll, and stops it a little later than the round before.
TEST_F(KelvoAlert, AStopEndsThePollWhateverItsPhase) {
  sim::PushServer& push = peers_.Push();
  const int held = push.HeldPolls();
  Listener l;
  ASSERT_TRUE(data_->AddListener(&l));
  Login(peers_.PushHost());
  History(l);
  ASSERT_TRUE(PumpUntil([&] { return push.HeldPolls() == held + 1; }));
  for (int round = 0; round < 1500; ++round) {
    ASSERT_TRUE(StopsInTime(push, [] { EnableKelvoSymbolAlertData(FALSE); })) << "round " << round;
    ASSERT_TRUE(EnableKelvoSymbolAlertData(TRUE));
    const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(round % 100 * 3);
    while (std::chrono::steady_clock::now() < until) {
    }
  }
  EXPECT_TRUE(StopsInTime(push, [] { LogoutKelvoSymbolAlertData(); }));
  EXPECT_TRUE(PumpUntil([&] { return push.HeldPolls() == held; })) << "the server still holds a poll";
  data_->RemoveListener(&l);
}

// A quiet poll is held no longer than the server's longest hold: it is answered with nothing new
// and asked again, so nothing held is reset (the relayed record stays, though the service holds
// nothing of the server's yet) and the next alert still comes.
TEST_F(KelvoAlert, AQuietPollEndsWithNothingNewAndIsAskedAgain) {
  sim::PushServer& push = peers_.Push();
  push.SetAlertHoldLimit(50);
  Listener l;
  ASSERT_TRUE(data_->AddListener(&l));
  Login(peers_.PushHost());
  ASSERT_TRUE(History(l).empty());
  auto relayed = std::make_shared<KelvoSymbolAlertCenterDataItem>();
  relayed->symbol = "2317.TW";
  relayed->recordId = "q1";
  ASSERT_TRUE(GetIKelvoSymbolAlertDataHandle()->AddRecord(relayed));
  const int connections = push.Connections();
  PumpUntil([] { return false; }, 400);  // several holds end meanwhile
  EXPECT_EQ(l.Resets(), 0);
  EXPECT_EQ(data_->GetAlertCount(nullptr, 0), 1);
  EXPECT_EQ(GetKelvoSymbolAlertDataState(), 1);
  push.PublishAlert("demo", "r1", Record("2330.TW", 1, "612.5"));
  EXPECT_TRUE(PumpUntil([&] { return data_->GetSymbolAlerts("2330.TW").size() == 1; }));
  EXPECT_EQ(push.Connections(), connections);  // asked again over the same connection
  data_->RemoveListener(&l);
}

// While the watched market says it has nothing to play for a while (a closed market), the
// sensors do not look at its quotes; a market that cannot tell is looked at twice a second.
TEST_F(KelvoAlert, TheSensorsSleepWhileTheMarketHasNothingToPlay) {
  struct CountingMarket : CHalpTestSource {
    mutable std::atomic<int> looks{0};
    bool GetSnapshot(int sym, QuoteSnapshot& out) const override {
      ++looks;
      return CHalpTestSource::GetSnapshot(sym, out);
    }
  } market;
  market.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, 1, 58500);
  sim::PushServer& push = peers_.Push();
  push.WatchQuotes(&market, [] { return 60000; });
  ASSERT_TRUE(PumpUntil([&] { return market.looks > 0; }));  // the first look learns the quotes
  const int first = market.looks;
  PumpUntil([] { return false; }, 1500);  // three of the sensors' half seconds
  EXPECT_EQ(market.looks, first);
  push.WatchQuotes(&market);  // looked at again at once, then twice a second
  EXPECT_TRUE(PumpUntil([&] { return market.looks > first; }, 5000));
  push.WatchQuotes(nullptr);
}

TEST_F(KelvoAlert, SensorsFireOnTheLiveQuotesForTheUsersWhoWatchThem) {
  CHalpTestSource market;
  const int tsmc = market.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, 1, 58500);
  const int hon = market.AddSymbol("2317.TW", "Hon Hai", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, 1, 10000);
  const int hsbc = market.AddSymbol("0005.hk", "HSBC", QUOTE_EXCH_HK, QUOTE_TYPE_HKSTOCK, 2, 65000);
  market.AddSymbol("TSE.TW", "TAIEX", QUOTE_EXCH_TSE, QUOTE_TYPE_INDEX, 1, 2000000);
  market.Deal(tsmc, 32400, 58600, 10);
  market.Deal(hon, 32400, 10000, 5);
  market.Deal(hsbc, 34200, 65000, 400);
  sim::PushServer& push = peers_.Push();
  push.WatchQuotes(&market);
  push.CheckQuotes();  // the first look only learns where the symbols stand
  push.SetUserSensors("demo", {"AL000001.TW", "AL000002.TW", "AL000003.TW"});
  Listener l;
  data_->AddListener(&l);
  Login(peers_.PushHost());
  EXPECT_TRUE(History(l).empty());

  market.Deal(tsmc, 32460, 58700, 10);  // a new high
  market.Deal(hon, 32460, 9900, 5);     // a new low
  market.Deal(hsbc, 34260, 65500, 400);  // a new high the user does not watch
  push.CheckQuotes();
  ASSERT_TRUE(PumpUntil([&] { return l.Items() == 2; }));
  // A new high within five minutes of the last is quiet; a deal of five times the average is a
  // burst; a new high after the quiet time fires again.
  market.Deal(tsmc, 32500, 58800, 10);
  market.Deal(tsmc, 32510, 58700, 10);
  market.Deal(tsmc, 32520, 58700, 10);
  market.Deal(tsmc, 32530, 58700, 100);
  push.CheckQuotes();
  market.Deal(tsmc, 32760, 58900, 10);
  push.CheckQuotes();
  ASSERT_TRUE(PumpUntil([&] { return l.Items() == 4; }));
  push.WatchQuotes(nullptr);
  PumpUntil([] { return false; }, 50);

  std::lock_guard<std::mutex> lk(l.mu);
  ASSERT_EQ(l.items.size(), 4u);
  struct {
    const char* symbol;
    const char* sensor;
    const char* name;
    int side, time;
    double price, volume;
    const char* message;
  } want[] = {
      {"2330.TW", "AL000001.TW", "創新高", 1, 90100, 587.0, 10, "創新高 587.00"},
      {"2317.TW", "AL000002.TW", "創新低", 2, 90100, 99.0, 5, "創新低 99.00"},
      {"2330.TW", "AL000003.TW", "爆量", 0, 90210, 587.0, 100, "爆量 100"},
      {"2330.TW", "AL000001.TW", "創新高", 1, 90600, 589.0, 10, "創新高 589.00"},
  };
  for (size_t i = 0; i < 4; ++i) {
    const KelvoSymbolAlertCenterDataItem& a = *l.items[i];
    EXPECT_EQ(a.symbol, want[i].symbol) << i;
    EXPECT_EQ(a.sensorId, want[i].sensor) << i;
    EXPECT_EQ(a.sensorName, ACP(want[i].name)) << i;
    EXPECT_EQ(a.side, want[i].side) << i;
    EXPECT_EQ(a.date, 20240603) << i;
    EXPECT_EQ(a.time, want[i].time) << i;
    EXPECT_EQ(a.triggerTime, want[i].time) << i;
    EXPECT_DOUBLE_EQ(a.price, want[i].price) << i;
    EXPECT_DOUBLE_EQ(a.volume, want[i].volume) << i;
    EXPECT_EQ(a.message, ACP(want[i].message)) << i;
    EXPECT_FALSE(a.recordId.IsEmpty()) << i;
  }
  EXPECT_DOUBLE_EQ(l.items[0]->previousClose, 585.0);
  EXPECT_DOUBLE_EQ(l.items[0]->upperLimit, 643.5);
  EXPECT_EQ(l.items[0]->bid, kNoAlertNumber) << "no book, no bid";
}

// The peers with a market of their own (as the program starts them) hand it to the sensors: a
// symbol of the market reaches a new high or low or a burst, and the user hears of it.
TEST(KelvoAlertPeers, TheSensorsWatchThePeersMarket) {
  sim::SimPeersConfig config;
  config.market = "seed=1;speed=600";
  sim::SimPeers peers(config);
  ASSERT_TRUE(peers.Start()) << peers.error();
  HWND wnd = logintest::NotifyWindow();
  ASSERT_TRUE(VornLogin(wnd, "demo", "demo1234", peers.LoginHost().c_str(), "vornsvr", "", ""));
  ASSERT_EQ(logintest::WaitNotice(0), 0);
  ASSERT_TRUE(InitKelvoSymbolAlertData(nullptr));
  Listener l;
  GetIKelvoSymbolAlertData()->AddListener(&l);
  AlertLoginInfo info;
  const std::string host = peers.PushHost();
  info.str[0] = host.c_str();
  char key[64] = "";
  // This login's push key, once the login is done.
  ASSERT_TRUE(PumpUntil([&] { return VornGetLoginInfo(4, key, sizeof key) != FALSE; }));
  info.str[4] = key;
  ASSERT_TRUE(LoginKelvoSymbolAlertData(info, "", nullptr));
  ASSERT_TRUE(EnableKelvoSymbolAlertData(TRUE));
  // The peers play the day so far on their own thread before the sensors see live deals; a
  // sanitizer build beside a parallel test run can take a minute for that.
  ASSERT_TRUE(PumpUntil([&] { return l.Items() > 0; }, 90000));
  {
    std::lock_guard<std::mutex> lk(l.mu);
    const KelvoSymbolAlertCenterDataItem& a = *l.items.front();
    EXPECT_GE(peers.Market()->Find(std::string(a.symbol)), 0) << a.symbol;
    EXPECT_EQ(0, a.sensorId.Find("AL00000")) << a.sensorId;
  }
  GetIKelvoSymbolAlertData()->RemoveListener(&l);
  EXPECT_TRUE(StopsInTime(peers.Push(), [] { FinitKelvoSymbolAlertData(); }));
  VornFini();
  DestroyWindow(wnd);
}

TEST_F(KelvoAlert, TheCatalogueGivesGroupsByTypeAndDefinitionsByMarket) {
  Login(peers_.PushHost());
  ASSERT_TRUE(PumpUntil([&] { return !data_->GetAlertGroups(21).empty(); }));
  std::vector<KelvoAlertGroup> quote = data_->GetAlertGroups(21);
  ASSERT_EQ(quote.size(), 3u);
  EXPECT_EQ(quote[0].name, ACP("台股警示"));
  ASSERT_EQ(quote[0].subs.size(), 2u);
  EXPECT_EQ(quote[0].subs[0].name, ACP("價量"));
  EXPECT_EQ(quote[0].subs[0].ids, (std::vector<CString>{"AL000001.TW", "AL000002.TW"}));
  EXPECT_EQ(data_->GetAlertGroups(12).size(), 3u);
  EXPECT_TRUE(data_->GetAlertGroups(5).empty());
  struct {
    int market;
    size_t count;
  } markets[] = {{1, 6}, {7, 3}, {8, 0}, {-1, 0}};
  for (const auto& m : markets) EXPECT_EQ(data_->GetAlertDefs(m.market).size(), m.count) << m.market;
  std::vector<KelvoAlertDef> tw = data_->GetAlertDefs(1);
  EXPECT_EQ(tw[1].id, "AL000002.TW");
  EXPECT_EQ(tw[1].name, ACP("創新低"));
  EXPECT_EQ(tw[1].displayClass, 1);

  // A changed catalogue is read again on the strategy store's notice.
  peers_.Push().SetAlertCatalogue(R"(<Catalogue><Group Type="12" Name="x"/><Group Type="12" Name="y"/><Group Type="12" Name="z"/><Group Type="12" Name="w"/></Catalogue>)");
  data_->OnStrategyText("<BrylMsg Type=\"3\"/>");
  ASSERT_TRUE(PumpUntil([&] { return data_->GetAlertGroups(12).size() == 4; }));
  EXPECT_TRUE(data_->GetAlertGroups(21).empty());
  EXPECT_TRUE(data_->GetAlertDefs(1).empty());
}

TEST_F(KelvoAlert, RelayedRecordsJoinOnceAndRefreshResetAndLogoutReplaceWhatIsHeld) {
  peers_.Push().PublishAlert("demo", "r1", Record("2330.TW", 1, "612.5"));
  Listener l;
  data_->AddListener(&l);
  Login(peers_.PushHost());
  ASSERT_EQ(History(l).size(), 1u);

  IKelvoSymbolAlertDataHandle* handle = GetIKelvoSymbolAlertDataHandle();
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(handle->ConvertText(" a\tb\r\n"), "a b");
  auto relayed = std::make_shared<KelvoSymbolAlertCenterDataItem>();
  relayed->symbol = "2317.TW";
  relayed->recordId = "r1";  // the server's record, already held
  EXPECT_FALSE(handle->AddRecord(relayed));
  EXPECT_FALSE(handle->AddRecord(nullptr));
  EXPECT_FALSE(handle->AddRecord(std::make_shared<KelvoSymbolAlertCenterDataItem>()));  // no symbol
  relayed->recordId = "q1";
  EXPECT_TRUE(handle->AddRecord(relayed));
  EXPECT_EQ(l.Items(), 1u);
  EXPECT_EQ(data_->GetAlertCount(nullptr, 0), 2);

  // A refresh resets the listeners and gives them the day's alerts of the server again.
  data_->RequestRefresh(0);
  ASSERT_TRUE(PumpUntil([&] { return l.Resets() == 1 && l.Items() == 1; }));
  EXPECT_EQ(data_->GetAlertCount(nullptr, 0), 1);

  handle->Reset();
  EXPECT_EQ(l.Resets(), 2);

  // Logout forgets everything; a request then is answered at once with nothing.
  LogoutKelvoSymbolAlertData();
  EXPECT_EQ(l.Resets(), 3);
  EXPECT_EQ(GetKelvoSymbolAlertDataState(), 0);
  EXPECT_TRUE(data_->GetAlertGroups(21).empty());
  EXPECT_TRUE(History(l).empty());
  // After the next login a listener that asks nothing (an open alert bar) gets the day's alerts
  // as news (it had its history in the session before and was reset at the logout).
  Login(peers_.PushHost());
  ASSERT_TRUE(PumpUntil([&] { return l.Items() == 1; }));
  {
    std::lock_guard<std::mutex> lk(l.mu);
    EXPECT_EQ(l.items[0]->recordId, "r1");
  }
  data_->RemoveListener(&l);
}

TEST_F(KelvoAlert, LoginValuesAndAnUnreachableServer) {
  struct {
    const char* server;
    const char* key;
    BOOL ok;
  } cases[] = {{"", "k", FALSE}, {"127.0.0.1", "k", FALSE}, {"127.0.0.1:0", "k", FALSE},
               {"http://127.0.0.1:99999", "k", FALSE}, {"127.0.0.1:80", "", FALSE}, {"http://127.0.0.1:80/x", "k", TRUE}};
  for (const auto& c : cases) {
    AlertLoginInfo info;
    info.str[0] = c.server;
    info.str[4] = c.key;
    EXPECT_EQ(LoginKelvoSymbolAlertData(info, "", nullptr), c.ok) << c.server;
  }
  // A refused key (no such session) and a server that is gone both read as state 2.
  AlertLoginInfo info;
  info.str[0] = peers_.PushHost().c_str();
  info.str[4] = "not-a-session";
  ASSERT_TRUE(LoginKelvoSymbolAlertData(info, "", nullptr));
  ASSERT_TRUE(EnableKelvoSymbolAlertData(TRUE));
  ASSERT_TRUE(PumpUntil([] { return GetKelvoSymbolAlertDataState() == 2; }));
  EXPECT_TRUE(EnableKelvoSymbolAlertData(FALSE));
  EXPECT_EQ(GetKelvoSymbolAlertDataState(), 0);
  EXPECT_FALSE(InitKelvoSymbolAlertData(nullptr));  // one service at a time
}

// A record nested deeper than the JSON reader takes is left out, and the poll thread that read
// it goes on with the next.
TEST_F(KelvoAlert, ARecordNestedTooDeepIsLeftOutAndThePollGoesOn) {
  Listener l;
  ASSERT_TRUE(data_->AddListener(&l));
  Login("http://" + peers_.PushHost());
  ASSERT_TRUE(History(l).empty());
  peers_.Push().PublishAlert("demo", "deep", std::string(1000, '['));
  peers_.Push().PublishAlert("demo", "deep2", R"({"Symbol":"2330.TW","X":)" + std::string(1000, '[') + "1");
  peers_.Push().PublishAlert("demo", "after", Record("2330.TW", 1, "612.5"));
  ASSERT_TRUE(PumpUntil([&] { return l.Items() == 1; }));
  std::lock_guard<std::mutex> lk(l.mu);
  EXPECT_EQ(l.items[0]->recordId, "after");
}

TEST(KelvoAlertRecord, ServerRecordsAreReadOrRefused) {
  EXPECT_EQ(ReadAlertServerRecord("not json"), nullptr);
  EXPECT_EQ(ReadAlertServerRecord(std::string(1000, '[')), nullptr);
  EXPECT_EQ(ReadAlertServerRecord("[1,2]"), nullptr);
  EXPECT_EQ(ReadAlertServerRecord(R"({"Price":1})"), nullptr);  // no symbol
  struct {
    const char* json;
    int side, date, time, ws, group;
    double price;
  } cases[] = {
      {R"({"Symbol":"A"})", 0, 0, 0, 0, 0, kNoAlertNumber},
      {R"({"Symbol":"A","BSType":2,"Time":"20261219-1","WS":0,"GIndex":"7","Price":"12.5x"})", 2, 20261219, 1, 0, 7, 12.5},
      {R"({"Symbol":"A","BSType":3,"Time":"93000","WS":"","Price":""})", 0, 0, 0, 0, 0, kNoAlertNumber},
      {R"({"Symbol":"A","BSType":1,"WS":true,"Price":1e300,"GIndex":1e20})", 1, 0, 0, 1, kNoAlertInt, 1e300},
  };
  for (const auto& c : cases) {
    AlertItemPtr r = ReadAlertServerRecord(c.json);
    ASSERT_NE(r, nullptr) << c.json;
    EXPECT_EQ(r->side, c.side) << c.json;
    EXPECT_EQ(r->date, c.date) << c.json;
    EXPECT_EQ(r->time, c.time) << c.json;
    EXPECT_EQ(r->wsValue, c.ws) << c.json;
    EXPECT_EQ(r->groupIndex, c.group) << c.json;
    EXPECT_DOUBLE_EQ(r->price, c.price) << c.json;
  }
}

}  // namespace
