// libsimpeers.so: the simulated peers started inside the program's process. The program loads it
// by name and calls SimPeersStart at start-up; its login host table then points at them.
#include <pthread.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "sim/brokerage/market/BrokerageMarket.h"
#include "sim/market/SimClock.h"
#include "sim/market/SimSharedMarket.h"
#include "sim/peers/SimPeers.h"

namespace {

std::mutex g_mu;
std::unique_ptr<sim::SimPeers> g_peers;
std::string g_error;
// The market the brokerage and the alert server play: the one the program's quote server plays
// (gox.ini [RT] LocalServer), so that fills and alerts keep the quotes' clock.
constexpr const char* kDefaultMarket = "seed=1;speed=1";
std::string g_market = kDefaultMarket;

// The market of the last start's options, held from one start to the next: a start that fails
// (a port another program holds) leaves it built and unplayed, and the start on other ports that
// follows trades against it instead of building it again.
std::mutex g_heldMu;  // guards g_held and g_heldOptions; held while the market is built
std::shared_ptr<SimSharedMarket> g_held;
std::string g_heldOptions;

void HoldMarket(const std::string& options) {
  std::lock_guard<std::mutex> lock(g_heldMu);
  if (g_held && g_heldOptions == options) return;
  g_held.reset();
  unsigned long long seed = 1;
  const std::unique_ptr<ISimClock> clock = sim::BrokerageMarketClock(options, &seed);
  if (!clock) return;
  const auto* scaled = dynamic_cast<const SimScaledClock*>(clock.get());
  g_held = SimSharedMarket::Acquire(seed, scaled ? scaled->Speed() : 0.0);
  g_heldOptions = options;
}

// The market built ahead of the start (SimPeersPrepare) on a thread of its own, while the program
// does the rest of its start; joined once the peers hold the market, at the stop or at the exit.
struct Builder {
  std::thread thread;
  void Join() {
    if (thread.joinable()) thread.join();
  }
  ~Builder() { Join(); }
};
Builder g_builder;

bool Copy(const std::string& text, char* out, int size) {
  if (!out || size <= 0 || text.size() >= static_cast<size_t>(size)) return false;
  std::memcpy(out, text.c_str(), text.size() + 1);
  return true;
}

}  // namespace

// Starts the peers (portBase 0: free ports) and writes where they listen; 0 on failure (nothing
// is left running), 1 on success. Peers already running are stopped first.
extern "C" __attribute__((visibility("default"))) int SimPeersStart(int portBase, char* login, int nLogin,
                                                                    char* brokerage, int nBrokerage, char* push,
                                                                    int nPush) {
  std::lock_guard<std::mutex> lock(g_mu);
  g_peers.reset();
  g_error.clear();
  sim::SimPeersConfig config;
  config.portBase = portBase;
  config.market = g_market;
  // GOX_SIM_DEMO_DAY=1: the demo account starts with a day of trading on its books.
  if (const char* e = std::getenv("GOX_SIM_DEMO_DAY"); e && std::strcmp(e, "1") == 0) config.demoDay = true;
  // The brokerage's books outlive the program: a file under the data root, unless
  // GOX_SIM_BOOKS=memory asks for books of this run only.
  config.ledgerFile = sim::SimPeers::DefaultLedgerFile();
  // A market being built ahead is the one these options play when they are the prepared ones:
  // the peers' own start (books, accounts, servers) runs meanwhile and waits for it only where
  // it needs the market (the first to ask the process's market builds it, the other waits).
  const bool building = g_builder.thread.joinable();
  if (!building) HoldMarket(config.market);
  auto peers = std::make_unique<sim::SimPeers>(config);
  const bool started = peers->Start();
  if (building) {
    g_builder.Join();
    HoldMarket(config.market);
  }
  if (!started) {
    g_error = peers->error();
    return 0;
  }
  if (!Copy(peers->LoginHost(), login, nLogin) || !Copy(peers->BrokerageUrl(), brokerage, nBrokerage) ||
      !Copy(peers->PushHost(), push, nPush)) {
    g_error = "the peers' addresses do not fit the caller's buffers";
    return 0;
  }
  g_peers = std::move(peers);
  return 1;
}

// The market options ("seed=N[;speed=X]") the next SimPeersStart plays; empty or options the
// market does not take give the installation's default.
extern "C" __attribute__((visibility("default"))) void SimPeersSetMarket(const char* options) {
  std::lock_guard<std::mutex> lock(g_mu);
  unsigned long long seed = 1;
  g_market = options && *options && sim::BrokerageMarketClock(options, &seed) ? options : kDefaultMarket;
}

// Sets the market options as SimPeersSetMarket does and starts building that market on a thread
// of its own, so that the SimPeersStart that follows finds it built, or nearly. Once per start: a
// build already under way is left to finish.
extern "C" __attribute__((visibility("default"))) void SimPeersPrepare(const char* options) {
  std::lock_guard<std::mutex> lock(g_mu);
  unsigned long long seed = 1;
  g_market = options && *options && sim::BrokerageMarketClock(options, &seed) ? options : kDefaultMarket;
  if (g_builder.thread.joinable()) return;
  g_builder.thread = std::thread([market = g_market] {
    pthread_setname_np(pthread_self(), "market-build");
    HoldMarket(market);
  });
}

// Why the last SimPeersStart failed (empty after a success), cut to fit; the length written.
extern "C" __attribute__((visibility("default"))) int SimPeersError(char* text, int size) {
  std::lock_guard<std::mutex> lock(g_mu);
  if (!text || size <= 0) return 0;
  size_t n = std::min(g_error.size(), static_cast<size_t>(size - 1));
  std::memcpy(text, g_error.data(), n);
  text[n] = '\0';
  return static_cast<int>(n);
}

extern "C" __attribute__((visibility("default"))) void SimPeersStop() {
  std::lock_guard<std::mutex> lock(g_mu);
  g_peers.reset();
  g_builder.Join();
  std::lock_guard<std::mutex> held(g_heldMu);
  g_held.reset();
}
