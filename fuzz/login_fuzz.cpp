// The login server's requests: HTTP framing, form bodies and every page (login, logout,
// notify, group, passwd, update) over its store. Input: the raw bytes a client sends on one
// connection.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "fuzz/fuzz_socket.h"
#include "sim/login/LoginServer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzzsock::AtExit<sim::LoginServer> peer{[] {
    sim::LoginServerConfig config;
    config.hashIterations = 1;  // the store's hashing is not what is tried here
    auto s = std::make_unique<sim::LoginServer>(config);
    if (!s->Start()) std::abort();
    return s;
  }()};
  fuzzsock::Exchange(peer.server->Port(), data, size);
  return 0;
}
