// libsimpeers.so: the simulated peers started inside the program's process. The program loads it
// by name and calls SimPeersStart at start-up; its login host table then points at them.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>

#include "sim/peers/SimPeers.h"

namespace {

std::mutex g_mu;
std::unique_ptr<sim::SimPeers> g_peers;
std::string g_error;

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
  // The brokerage trades against the market the program's own quote server plays by default
  // (gox.ini [RT] LocalServer of the installation).
  config.market = "seed=1;speed=1";
  // GOX_SIM_DEMO_DAY=1: the demo account starts with a day of trading on its books.
  if (const char* e = std::getenv("GOX_SIM_DEMO_DAY"); e && std::strcmp(e, "1") == 0) config.demoDay = true;
  auto peers = std::make_unique<sim::SimPeers>(config);
  if (!peers->Start()) {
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
}
