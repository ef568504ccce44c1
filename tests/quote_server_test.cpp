// The quote library's channels against the simulated quote server: data flows only while the RT
// channel is up, the server's statuses and messages reach the windows, base-data refreshes, and
// the simulated market as the program's in-process quote server.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "clientlibs/HalpProxy/CHalpCore.h"
#include "clientlibs/HalpProxy/HalpConnect.h"
#include "clientlibs/HalpProxy/HalpLocalServer.h"
#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpRefresh.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "sim/market/SimClock.h"
#include "sim/market/SimMarket.h"
#include "sim/market/sim_market_testutil.h"
#include "sim/quote/SimQuoteServer.h"
#include "tests/quote_client_testutil.h"

namespace {

// The program's in-process server (LocalQuoteServer below) plays its market on the wall clock,
// read once per process. It runs from 09:00 of a Monday, so that its market deals at once
// whatever the day and hour the tests run: a closed market (a night, a weekend) deals nothing.
[[maybe_unused]] const bool kMarketFromTheOpening = setenv("GOX_MARKET_CLOCK", "20240603 09:00", 1) == 0;

struct Seen {
  int kind;
  int status;     // kind 0
  std::string text;  // kind 0: at offset 4; kinds 4, 5: the symbol
};
std::vector<Seen> g_seen;

LRESULT CALLBACK NotifyProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_HALP_DATANOTIFY) {
    HalpNotifyRecord rec;
    int kind = -1;
    if (HalpGetNotify(lp, rec.data, &kind)) {
      if (kind == HALPS_STATUS)
        g_seen.push_back({kind, rec.GetInt32(0), reinterpret_cast<const char*>(rec.data + 4)});
      else
        g_seen.push_back({kind, 0, rec.Symbol()});
    }
    return 0;
  }
  return DefWindowProc(h, msg, wp, lp);
}

HWND NotifyWindow() {
  static bool registered = false;
  if (!registered) {
    WNDCLASSA wc;
    std::memset(&wc, 0, sizeof(wc));
    wc.lpfnWndProc = NotifyProc;
    wc.lpszClassName = "QuoteServerTestWnd";
    RegisterClassA(&wc);
    registered = true;
  }
  return CreateWindowExA(0, "QuoteServerTestWnd", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
}

using quotetest::Pump;
using quotetest::PumpUntil;

std::vector<int> Statuses() {
  std::vector<int> out;
  for (const Seen& s : g_seen)
    if (s.kind == HALPS_STATUS) out.push_back(s.status);
  return out;
}

int Deals(const std::string& id) {
  int n = 0;
  for (const Seen& s : g_seen)
    if ((s.kind == HALPS_SYMBOLTICK || s.kind == HALPS_TICKRESET) && s.text == id) n++;
  return n;
}

ConnectionInfo Info(int port, int mode) {
  ConnectionInfo info;
  std::memset(&info, 0, sizeof info);
  std::strcpy(info.szPushHost, "127.0.0.1");
  std::strcpy(info.szPullAddr, "http://127.0.0.1/rtpull/A");
  info.nPort = port;
  info.nDataMode = mode;
  info.nDetectTime = 30;
  return info;
}

std::mutex g_msgMu;
std::vector<std::string> g_messages;

int OnMsgEvent(int event, const void* data, int length) {
  std::lock_guard<std::mutex> lk(g_msgMu);
  g_messages.push_back(std::to_string(event) + ":" + std::string(static_cast<const char*>(data), length));
  return 0;
}

size_t MessageCount() {
  std::lock_guard<std::mutex> lk(g_msgMu);
  return g_messages.size();
}

// The simulated quote server, with a gate that can hold a refresh part on its way to it.
class GatedQuoteServer : public sim::SimQuoteServer {
 public:
  using sim::SimQuoteServer::SimQuoteServer;
  bool RefreshBaseData(int part, int id) override {
    {
      std::unique_lock<std::mutex> lk(gateMu_);
      if (closed_) {
        held_ = true;
        gateCv_.notify_all();
        gateCv_.wait(lk, [this] { return !closed_; });
      }
    }
    return sim::SimQuoteServer::RefreshBaseData(part, id);
  }
  void CloseGate() {
    std::lock_guard<std::mutex> lk(gateMu_);
    closed_ = true;
    held_ = false;
  }
  void OpenGate() {
    std::lock_guard<std::mutex> lk(gateMu_);
    closed_ = false;
    gateCv_.notify_all();
  }
  // Waits until a part is held at the closed gate (false when none came: a hang guard).
  bool WaitHeld() {
    std::unique_lock<std::mutex> lk(gateMu_);
    return gateCv_.wait_for(lk, std::chrono::seconds(20), [this] { return held_; });
  }

 private:
  std::mutex gateMu_;
  std::condition_variable gateCv_;
  bool closed_ = false;
  bool held_ = false;
};

class QuoteServer : public ::testing::Test {
 protected:
  void SetUp() override {
    market.AddSymbol("2330.TW", "2330", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 58500);
    market.AddSymbol("6488.TW", "6488", QUOTE_EXCH_OTC, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 40000);
    wnd = NotifyWindow();
    ASSERT_TRUE(HalpSInit(wnd, 1, "app", "text", 3));
    ASSERT_TRUE(HalpSetAuth("key-1", "1,2", "1", "7"));
    ASSERT_TRUE(HalpSetQuoteServer(&server));
    ASSERT_GT(HalpAddQuote("2330.TW", 0, 0), 0);
    Pump();
  }
  void TearDown() override {
    HalpRTDisconnect();
    HalpDBDisconnect();
    HalpRemoveMsgEvent(OnMsgEvent);
    HalpFini();
    DestroyWindow(wnd);
    g_seen.clear();
    std::lock_guard<std::mutex> lk(g_msgMu);
    g_messages.clear();
  }
  bool Connect(int port = 9301, int mode = 0) {
    ConnectionInfo info = Info(port, mode);
    return HalpRTConnect(&info);
  }
  CHalpTestSource market;
  GatedQuoteServer server{&market};
  HWND wnd = nullptr;
};

TEST_F(QuoteServer, DataFlowsOnlyWhileTheRTChannelIsUp) {
  EXPECT_TRUE(Statuses().empty()) << "a quote server says nothing before its channel connects";
  market.Deal(0, 32400, 58600, 3);
  Pump();
  EXPECT_EQ(Deals("2330.TW"), 0);
  EXPECT_FALSE(HalpIsRTConnected());

  ASSERT_TRUE(Connect());
  EXPECT_TRUE(Statuses().empty()) << "the status comes from the message loop, after the call";
  Pump();
  EXPECT_EQ(Statuses(), std::vector<int>{100});
  EXPECT_TRUE(HalpIsRTConnected());
  EXPECT_EQ(Deals("2330.TW"), 1) << "what was missed is read again when the channel comes up";
  market.Deal(0, 32401, 58700, 2);
  Pump();
  EXPECT_EQ(Deals("2330.TW"), 2);
  market.Deal(1, 32401, 40100, 2);
  Pump();
  EXPECT_EQ(Deals("6488.TW"), 0) << "not subscribed";
  int frames = 0, notices = 0, statuses = 0;
  time_t last = 0;
  ASSERT_TRUE(HalpGetFrameSummary(&frames, &notices, &statuses, &last));
  EXPECT_EQ(frames, 1);
  EXPECT_EQ(statuses, 1);
  EXPECT_GE(notices, 2);
  EXPECT_GT(last, 0);

  ASSERT_TRUE(HalpRTDisconnect());
  market.Deal(0, 32402, 58800, 1);
  Pump();
  EXPECT_EQ(Deals("2330.TW"), 2) << "nothing flows after a disconnect";
  EXPECT_FALSE(server.RTUp());
  ASSERT_TRUE(Connect());
  Pump();
  EXPECT_EQ(Deals("2330.TW"), 3) << "and the reconnect catches up";
  EXPECT_EQ(server.RTConnects(), 2);
}

TEST_F(QuoteServer, TheChannelStartsWithTheStatusOfItsDataModeOrOfItsRefusal) {
  server.SetPortDown(9302, true);
  struct Case {
    int port, mode, status, pull;
  } cases[] = {
      {9301, 0, 100, 0}, {9301, 1, 108, 0}, {9301, 2, 106, 1}, {9301, 3, 100, 0},
      {9302, 0, 101, 0}, {9302, 1, 109, 0}, {9302, 2, 107, 0}, {9302, 3, 101, 0},
  };
  for (const Case& c : cases) {
    g_seen.clear();
    ASSERT_TRUE(Connect(c.port, c.mode));
    Pump();
    EXPECT_EQ(Statuses(), std::vector<int>{c.status}) << c.port << " mode " << c.mode;
    EXPECT_EQ(HalpIsRTConnected(), c.status < 101 || c.status > 109 || c.status % 2 == 0)
        << c.port << " mode " << c.mode;
    EXPECT_EQ(HalpRTGetPullState(), c.pull) << c.port << " mode " << c.mode;
    EXPECT_EQ(server.RTPort(), c.port == 9301 ? c.port : 0);
  }
  server.SetKey("other");
  g_seen.clear();
  ASSERT_TRUE(Connect());
  Pump();
  EXPECT_EQ(Statuses(), std::vector<int>{201});
  EXPECT_FALSE(HalpDBConnect("127.0.0.1")) << "the DB side checks the key too";
  market.Deal(0, 32400, 58600, 3);
  Pump();
  EXPECT_EQ(Deals("2330.TW"), 0) << "a refused channel carries nothing";
}

TEST_F(QuoteServer, ALostLinkStopsTheDataAndTheServersWordReachesTheWindows) {
  ASSERT_TRUE(Connect());
  ASSERT_TRUE(HalpAddMsgEvent(OnMsgEvent));
  Pump();
  ASSERT_TRUE(server.SendStatus(104, "B"));
  ASSERT_TRUE(server.SendMessageEvent(0, "<Msg><Type>1</Type></Msg>"));
  ASSERT_TRUE(PumpUntil([] { return Statuses().size() == 2 && MessageCount() == 1; }));
  EXPECT_EQ(g_seen.back().text, "B") << "the group of a swap order stands at offset 4";
  EXPECT_EQ(g_messages[0], "0:<Msg><Type>1</Type></Msg>");

  ASSERT_TRUE(server.DropLink());
  ASSERT_TRUE(PumpUntil([] { return Statuses().size() == 3; }));
  EXPECT_EQ(Statuses().back(), 101);
  EXPECT_FALSE(HalpIsRTConnected());
  market.Deal(0, 32400, 58600, 3);
  EXPECT_FALSE(server.SendMessageEvent(0, "<Msg/>")) << "no channel, no message";
  Pump();
  EXPECT_EQ(Deals("2330.TW"), 0);

  ASSERT_TRUE(Connect());
  ASSERT_TRUE(PumpUntil([] { return Statuses().back() == 100; }));
  EXPECT_EQ(Deals("2330.TW"), 1) << "the deal made while the link was down is read again";
}

TEST_F(QuoteServer, BaseDataIsRefreshedPartByPartUntilAborted) {
  EXPECT_FALSE(HalpRefreshSetting(0xB0000, nullptr, 1)) << "no refresh open";
  EXPECT_FALSE(HalpRefreshBegin("", "key-1", ""));
  EXPECT_FALSE(HalpRefreshBegin("127.0.0.1", "", ""));
  server.SetKey("key-1");
  EXPECT_FALSE(HalpRefreshBegin("127.0.0.1", "wrong", ""));
  ASSERT_TRUE(HalpRefreshBegin("127.0.0.1", "key-1", ""));
  EXPECT_FALSE(HalpRefreshBegin("127.0.0.1", "key-1", "")) << "one at a time";
  int done = 0;
  EXPECT_TRUE(HalpRefreshSetting(0xB0000, &done, 1));
  EXPECT_EQ(done, 0xB0000);
  CUIntArray ids, got;
  ids.Add(1);
  ids.Add(2);
  EXPECT_TRUE(HalpRefreshSymbol(ids, got, 1, 1));
  ASSERT_EQ(got.GetSize(), 2);
  EXPECT_EQ(got[0], 1u);
  EXPECT_EQ(got[1], 2u);
  EXPECT_TRUE(HalpRefreshGroup(0x800000, &done, 1, "5,10"));
  EXPECT_EQ(done, 0x800000);
  EXPECT_EQ(server.Refreshed(), (std::vector<int>{0x10000, 0x20000, 0x80000, 0x400001, 0x400002, 0x800000}));
  // The server's new symbols reach the windows once the refresh ends.
  market.AddSymbol("2317.TW", "2317", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 10000);
  g_seen.clear();
  ASSERT_TRUE(HalpRefreshEnd());
  EXPECT_FALSE(HalpRefreshEnd());
  Pump();
  bool added = false;
  for (const Seen& s : g_seen) added = added || s.kind == HALPS_EXCHSYMBOLCHANGE;
  EXPECT_TRUE(added);
  HalpBaseAttr* attrs = nullptr;
  int n = 0;
  EXPECT_TRUE(HalpGetBaseAttrs("2317.TW", &attrs, &n, 0));
  delete[] attrs;

  // An abort from another thread while a part is on its way: the parts after it are not asked for.
  ASSERT_TRUE(HalpRefreshBegin("127.0.0.1", "key-1", ""));
  server.CloseGate();
  bool held = false;
  std::thread aborter([&] {
    held = server.WaitHeld();
    HalpRefreshAbort();
    server.OpenGate();
  });
  EXPECT_FALSE(HalpRefreshSetting(0xB0000, &done, 1));
  aborter.join();
  ASSERT_TRUE(held);
  EXPECT_EQ(done, 0) << "the part that came back after the abort does not count";
  EXPECT_FALSE(HalpRefreshSymbol(ids, got, 1, 1));
  EXPECT_EQ(server.Refreshed().size(), 7u);
  EXPECT_TRUE(HalpRefreshEnd());
  server.SetRefreshFails(true);
  ASSERT_TRUE(HalpRefreshBegin("127.0.0.1", "key-1", ""));
  EXPECT_FALSE(HalpRefreshGroup(0x800000, &done, 0, ""));
  EXPECT_EQ(done, 0);
  EXPECT_TRUE(HalpRefreshEnd());
}

// A server whose market still plays the day up to now is one still connecting: the library takes
// its RT channel without a word to the windows and reads nothing; once the market is ready the
// channel comes up and every subscribed symbol reads what a market played at once holds, at any
// time of day (before the open, in the session, near the close, after it).
TEST(LocalQuoteServer, QuotesAfterADeferredStartEqualThoseOfAnImmediateOne) {
  constexpr int32_t kDate = 20240605;
  const char* const ids[] = {"2330.TW", "2317.TW", "TSE.TW", "FITX*1.TF"};
  const struct {
    int hour, minute;
  } times[] = {{8, 50}, {10, 57}, {13, 25}, {16, 0}};
  for (const auto& t : times) {
    const std::string when = std::to_string(t.hour) + ":" + std::to_string(t.minute);
    SimManualClock clock(simtest::At(kDate, t.hour, t.minute));
    SimMarketOptions o;
    o.seed = 3;
    o.clock = &clock;
    o.universe.activityScale = 0.2;
    SimMarket played(o);
    o.deferCatchUp = true;
    SimMarket deferred(o);
    sim::SimQuoteServer server(&deferred, true);
    std::mutex gateMu;
    std::condition_variable gateCv;
    bool open = false;
    // The replay's end is held until the test has connected, so the channel is taken while the
    // market still plays.
    deferred.CatchUpInBackground([&] {
      std::unique_lock<std::mutex> lk(gateMu);
      gateCv.wait(lk, [&] { return open; });
      lk.unlock();
      server.MarketReady();
    });
    HWND wnd = NotifyWindow();
    // However the case ends: the library lets go of the server, and the replay's thread is done
    // before the server and the market go.
    struct Ending {
      std::function<void()> run;
      ~Ending() { run(); }
    } ending{[&] {
      HalpRTDisconnect();
      HalpFini();
      DestroyWindow(wnd);
      g_seen.clear();
      {
        std::lock_guard<std::mutex> lk(gateMu);
        open = true;
      }
      gateCv.notify_all();
      deferred.Stop();
    }};
    ASSERT_TRUE(HalpSInit(wnd, 1, "app", "text", 3));
    ASSERT_TRUE(HalpSetAuth("key-1", "1,2", "1", "7"));
    ASSERT_TRUE(HalpSetQuoteServer(&server));
    ASSERT_GT(HalpAddQuote("2330.TW,2317.TW,TSE.TW,FITX*1.TF", 0, 0), 0);
    ConnectionInfo info = Info(9301, 0);
    ASSERT_TRUE(HalpRTConnect(&info));
    Pump();
    EXPECT_TRUE(Statuses().empty()) << when;
    EXPECT_FALSE(HalpIsRTConnected()) << when;
    EXPECT_TRUE(server.MarketPending()) << when;
    {
      std::lock_guard<std::mutex> lk(gateMu);
      open = true;
    }
    gateCv.notify_all();
    ASSERT_TRUE(PumpUntil([] { return !Statuses().empty(); })) << when;
    EXPECT_EQ(Statuses(), std::vector<int>{100}) << when;
    EXPECT_TRUE(HalpIsRTConnected()) << when;
    EXPECT_TRUE(server.RTUp()) << when;
    CHalpCore& core = CHalpCore::Get();
    for (const char* id : ids) {
      HalpSymbolData* d = core.Acquire(core.Find(id));
      ASSERT_NE(d, nullptr) << id;
      QuoteSnapshot want;
      ASSERT_TRUE(played.GetSnapshot(played.Find(id), want));
      std::vector<QuoteTick> ticks;
      played.GetTicks(played.Find(id), 0, ticks);
      EXPECT_TRUE(d->loaded) << id << " " << when;
      EXPECT_EQ(simtest::HashSnapshot(0, d->snap), simtest::HashSnapshot(0, want)) << id << " " << when;
      ASSERT_EQ(d->ticks.Size(), static_cast<int>(ticks.size())) << id << " " << when;
      if (!ticks.empty()) {
        const HalpTick last = d->ticks[d->ticks.Size() - 1];
        const int32_t price = last.price;
        const int64_t total = last.totalVolume;
        EXPECT_EQ(price, ticks.back().price) << id << " " << when;
        EXPECT_EQ(total, ticks.back().totalVolume) << id << " " << when;
      }
      core.Unref(d);
    }
    EXPECT_EQ(HalpGetServerDate(), kDate) << when;
    // The subscriptions taken while the market played were passed on: its pushes keep the
    // library's entries equal to the other market's.
    played.AdvanceTo(clock.NowMs() + 120000);
    deferred.AdvanceTo(clock.NowMs() + 120000);
    for (const char* id : ids) {
      QuoteSnapshot want;
      ASSERT_TRUE(played.GetSnapshot(played.Find(id), want));
      HalpSymbolData* d = core.Acquire(core.Find(id));
      ASSERT_NE(d, nullptr) << id;
      EXPECT_TRUE(PumpUntil([&] { return simtest::HashSnapshot(0, d->snap) == simtest::HashSnapshot(0, want); }))
          << id << " " << when;
      core.Unref(d);
    }
  }
}

TEST(LocalQuoteServer, TheSimulatedMarketServesTheProgramInProcess) {
  HWND wnd = NotifyWindow();
  ASSERT_TRUE(HalpSInit(wnd, 1, "app", "text", 3));
  EXPECT_FALSE(HalpStartLocalServer("seed=x"));
  EXPECT_FALSE(HalpStartLocalServer("colour=red"));
  ASSERT_TRUE(HalpStartLocalServer("seed=1;speed=600"));
  ASSERT_TRUE(HalpSetAuth("key-1", "1,2", "1", "7"));
  ASSERT_GT(HalpAddQuote("2330.TW,2317.TW,TSE.TW", 0, 0), 0);
  ConnectionInfo info = Info(9301, 0);
  ASSERT_TRUE(HalpRTConnect(&info));
  EXPECT_TRUE(PumpUntil([] { return Deals("2330.TW") + Deals("2317.TW") + Deals("TSE.TW") > 3; }))
      << "a market at 600 times speed deals within seconds";
  EXPECT_EQ(Statuses().front(), 100);
  EXPECT_GT(HalpGetServerDate(), 20200101);
  HalpRTDisconnect();
  HalpStopLocalServer();
  EXPECT_EQ(HalpGetDataSource(), nullptr);
  HalpFini();
  DestroyWindow(wnd);
  g_seen.clear();
}

}  // namespace
