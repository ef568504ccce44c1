// A trade server's raw HTTP answer as the trade-service client takes it in: a local listener
// sends the input's bytes, as they are, to the request of one exchange (status line, head,
// Content-Length or chunked framing, gzip, "M1"), which the WinINet layer and the transport
// read with a small answer limit and a short deadline.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_listener.h"
#include "tsholm/net/CTradeServiceApp.h"
#include "tsholm/net/CTradeServiceTransport.h"
#include "tsholm/net/TSExchange.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzzlisten::Listener* listener = [] {
    const char* source = std::getenv("GOX_SOURCE_DIR");
    CTradeServiceApp::Get().EnsureCryptoReady(std::string(source ? source : ".") + "/resources/tsholm/TSKeys.ini");
    return new fuzzlisten::Listener;
  }();
  listener->SetAnswer(std::string(reinterpret_cast<const char*>(data), size));
  CTradeServiceTransport transport(FALSE, FALSE, "M1");
  transport.SetLimits(1u << 20, 3000);
  TSExchange exchange;
  exchange.url = "http://127.0.0.1:" + std::to_string(listener->Port()) + "/trade/eQueryAll2.aspx";
  exchange.body = "u0=A1&p0=1";
  exchange.timeout = 3;
  transport.Exchange(exchange);
  return 0;
}
