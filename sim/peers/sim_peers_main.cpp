// sim-peers: runs the login server, the brokerage double (with --market, trading against the
// simulated market) and the push channel on 127.0.0.1 as a process of their own, prints where they
// listen, and serves until it is ended (SIGTERM, SIGINT).
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "sim/brokerage/market/BrokerageMarket.h"
#include "sim/market/SimClock.h"
#include "sim/peers/SimPeers.h"

namespace {

void Usage(FILE* out) {
  std::fprintf(out,
               "usage: sim-peers [options]\n"
               "  --port-base N     listen on N (login), N+1 (brokerage), N+2 (push); default: free ports\n"
               "  --store FILE      the login server's user store (default: in memory)\n"
               "  --ledger FILE     the brokerage double's books (default: in memory)\n"
               "  --config FILE     the demo user's configuration document\n"
               "  --keys FILE       the brokerage double's key settings (TSKeys.ini)\n"
               "  --market OPTIONS  trade against the simulated market of these quote-server options\n"
               "                    (\"seed=N;speed=X\"); default: no market\n"
               "  --help            print this and exit\n"
               "Prints one line per peer (\"login HOST:PORT\", \"brokerage URL\", \"push HOST:PORT\"),\n"
               "then \"ready\", and serves until SIGTERM or SIGINT.\n");
}

// Exit status 2 marks a bad command line, apart from the 1 that main returns when the peers cannot
// start. As it never returns, callers go on as if the argument were good.
[[noreturn]] void Refuse(const std::string& reason) {
  std::fprintf(stderr, "sim-peers: %s (sim-peers --help shows the options)\n", reason.c_str());
  std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
  sim::SimPeersConfig config;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Takes the following argument and moves the loop's i past it, so it is not read as an option
    // as well. Whatever follows is taken, even text that starts with dashes.
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) Refuse(a + " needs a value");
      return argv[++i];
    };
    if (a == "--help" || a == "-h") {
      Usage(stdout);
      return 0;
    } else if (a == "--port-base") {
      std::string v = value();
      char* end = nullptr;
      long n = std::strtol(v.c_str(), &end, 10);
      // The top is 65533 because push listens on N+2, at most 65535. Text after the digits, as in
      // 8000x, leaves end short of the terminator, and a number too big for long comes back as
      // LONG_MAX, which the range refuses.
      if (v.empty() || *end || n < 1 || n > 65533) Refuse("--port-base takes a port from 1 to 65533, not '" + v + "'");
      config.portBase = static_cast<int>(n);
    } else if (a == "--store") {
      config.storeFile = value();
    } else if (a == "--ledger") {
      config.ledgerFile = value();
    } else if (a == "--config") {
      config.configFile = value();
    } else if (a == "--keys") {
      config.keysFile = value();
    } else if (a == "--market") {
      config.market = value();
      unsigned long long seed = 0;
      // Called only to check the options: the clock and seed are dropped and the text itself goes
      // to the peers.
      if (!sim::BrokerageMarketClock(config.market, &seed)) Refuse("--market takes seed=N;speed=X, not '" + config.market + "'");
    } else {
      Refuse("unknown argument '" + a + "'");
    }
  }
  // Threads inherit the signal mask, so blocking here keeps both signals for the sigwait below.
  // One that arrives during Start stays pending until then.
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGINT);
  pthread_sigmask(SIG_BLOCK, &set, nullptr);  // before the servers' threads start
  sim::SimPeers peers(config);
  if (!peers.Start()) {
    std::fprintf(stderr, "sim-peers: %s\n", peers.error().c_str());
    return 1;
  }
  std::printf("login %s\nbrokerage %s\npush %s\nready\n", peers.LoginHost().c_str(), peers.BrokerageUrl().c_str(),
              peers.PushHost().c_str());
  // Stdout to a pipe is fully buffered, so without the flush a parent waiting for "ready" would
  // see nothing while sigwait blocks.
  std::fflush(stdout);
  int sig = 0;
  sigwait(&set, &sig);
  peers.Stop();
  return 0;
}
