// libsimquote.so: the simulated market with its quote server, started inside the program's
// process. The quote library loads it by name and hands the server to itself.
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "sim/market/SimCalendar.h"
#include "sim/market/SimClock.h"
#include "sim/market/SimMarket.h"
#include "sim/market/SimSharedMarket.h"
#include "sim/quote/SimQuoteServer.h"

namespace {

// GOX_SIM_QUOTE_WARNING "type[,param[,seconds]]": once the RT channel is up the server raises
// that warning, and ends it after the seconds (0 or none: it stays).
struct WarningPlan {
  int type = 0, param = 0, seconds = 0;
};

WarningPlan ReadWarningPlan() {
  WarningPlan plan;
  const char* e = std::getenv("GOX_SIM_QUOTE_WARNING");
  if (!e || !*e) return plan;
  int type = 0, param = 0, seconds = 0;
  const int n = std::sscanf(e, "%d,%d,%d", &type, &param, &seconds);
  if (n < 1 || type < 1 || type > 4 || param < 0 || seconds < 0) {
    std::fprintf(stderr, "simquote: GOX_SIM_QUOTE_WARNING '%s' is not type[,param[,seconds]]\n", e);
    return plan;
  }
  plan.type = type, plan.param = param, plan.seconds = seconds;
  return plan;
}

struct Running {
  std::shared_ptr<SimSharedMarket> market;
  std::unique_ptr<sim::SimQuoteServer> server;
  int played = 0;  // the server's word with the market, taken back first: it calls the server
  std::thread warner;
  std::mutex warnMu;
  std::condition_variable warnCv;
  bool stopping = false;

  void StartWarning(const WarningPlan& plan) {
    if (plan.type == 0) return;
    warner = std::thread([this, plan] {
      std::unique_lock<std::mutex> lk(warnMu);
      auto pause = [&](std::chrono::milliseconds ms) { return !warnCv.wait_for(lk, ms, [this] { return stopping; }); };
      while (!server->SendWarning(plan.type, plan.param, true))
        if (!pause(std::chrono::milliseconds(200))) return;
      if (plan.seconds > 0 && pause(std::chrono::seconds(plan.seconds))) server->SendWarning(plan.type, plan.param, false);
    });
  }
  // The server lets go of the market (it is its sink no more) before the market may go; the
  // market itself goes with its last user (the brokerage double may still trade against it).
  ~Running() {
    {
      std::lock_guard<std::mutex> lk(warnMu);
      stopping = true;
    }
    warnCv.notify_all();
    if (warner.joinable()) warner.join();
    if (market) market->Forget(played);
    server.reset();
  }
};

constexpr int kLivePlayMs = 100;

std::mutex g_mu;
std::unique_ptr<Running> g_running;
std::set<std::string> g_heldQuotes;  // symbols whose quote every server started holds back

// "seed=N;speed=X": false for an unknown key or a bad value.
bool ParseOptions(const std::string& text, uint64_t* seed, double* speed) {
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t end = text.find(';', pos);
    if (end == std::string::npos) end = text.size();
    std::string item = text.substr(pos, end - pos);
    pos = end + 1;
    if (item.empty()) continue;
    size_t eq = item.find('=');
    if (eq == std::string::npos) return false;
    std::string key = item.substr(0, eq), value = item.substr(eq + 1);
    char* stop = nullptr;
    if (key == "seed") {
      unsigned long long v = std::strtoull(value.c_str(), &stop, 10);
      if (value.empty() || *stop) return false;
      *seed = v;
    } else if (key == "speed") {
      double v = std::strtod(value.c_str(), &stop);
      if (value.empty() || *stop || !(v > 0) || v > 100000) return false;
      *speed = v;
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

// Starts the market and its server; returns the server (an IQuoteDataSource*), NULL for bad
// options or a bad GOX_MARKET_CLOCK or GOX_SIM_CLOSE_DELAY (said on stderr). A server already running is stopped first.
extern "C" __attribute__((visibility("default"))) void* SimQuoteStart(const char* options) {
  std::lock_guard<std::mutex> lock(g_mu);
  g_running.reset();
  uint64_t seed = 1;
  double speed = 0;
  if (!ParseOptions(options ? options : "", &seed, &speed)) return nullptr;
  if (*SimMarketClockError()) {
    std::fprintf(stderr, "simquote: %s\n", SimMarketClockError());
    return nullptr;
  }
  if (*SimCloseDelayError()) {
    std::fprintf(stderr, "simquote: %s\n", SimCloseDelayError());
    return nullptr;
  }
  auto r = std::make_unique<Running>();
  // The process's market of these options: the brokerage double started in the same process plays
  // the same one. Its day up to now is played on the market's own thread, so that the program's
  // start (this runs on its UI thread) does not wait for it: meanwhile the server is one still
  // starting, and the client's RT channel comes up when the market is live.
  r->market = SimSharedMarket::Acquire(seed, speed);
  r->server = std::make_unique<sim::SimQuoteServer>(&r->market->Market(), true);
  for (const std::string& held : g_heldQuotes) r->server->HoldQuote(held, true);
  SimMarket* market = &r->market->Market();
  sim::SimQuoteServer* live = r->server.get();
  r->played = r->market->WhenPlayed([market, live] {
    // The live market plays its due events ten times a second: a page of quotes is repainted at
    // that pace, and every play wakes the server's client and its window once, however many
    // deals it brings (each keeps its own time). The brokerage double plays up to the moment
    // itself before each order it matches.
    market->Start(kLivePlayMs);
    live->MarketReady();
  });
  r->market->Play();
  r->StartWarning(ReadWarningPlan());
  IQuoteDataSource* server = r->server.get();
  g_running = std::move(r);
  return server;
}

extern "C" __attribute__((visibility("default"))) void SimQuoteStop(void* server) {
  std::lock_guard<std::mutex> lock(g_mu);
  if (!g_running || static_cast<IQuoteDataSource*>(g_running->server.get()) != server) return;
  g_running.reset();
}

// For tests: holds back one symbol's quote (hold 1) in the running server and in every server
// started later, or lets it go (hold 0), as SimQuoteServer::HoldQuote does. 0 for a symbol the
// running server's table lacks.
extern "C" __attribute__((visibility("default"))) int SimQuoteHoldQuote(const char* symbol, int hold) {
  std::lock_guard<std::mutex> lock(g_mu);
  if (symbol == nullptr || *symbol == 0) return 0;
  if (hold) g_heldQuotes.insert(symbol);
  else g_heldQuotes.erase(symbol);
  return !g_running || g_running->server->HoldQuote(symbol, hold != 0) ? 1 : 0;
}
