// The brokerage double's requests: HTTP framing, form bodies (plain and "M1"), tokens and the
// pages behind them, with the token and password checks off so that every page is reached.
// Input: the raw bytes a client sends on one connection.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "fuzz/fuzz_socket.h"
#include "sim/brokerage/BrokerageServer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzzsock::AtExit<sim::BrokerageServer> peer{[] {
    sim::BrokerageConfig config;
    config.checkTokens = false;
    config.checkPasswords = false;
    config.gzipAnswers = true;
    config.maxRecordedRequests = 8;
    config.idleTimeoutMs = 3000;
    auto s = std::make_unique<sim::BrokerageServer>(config);
    if (!s->Start()) std::abort();
    s->AddAccount({"A1", "pw", "9A00", "A123456789", "demo"});
    return s;
  }()};
  fuzzsock::Exchange(peer.server->Port(), data, size);
  return 0;
}
