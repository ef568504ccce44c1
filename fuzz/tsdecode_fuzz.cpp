// A trade-service answer as the transport decodes it: gzip when the headers say so, then the
// "M1" cipher by its key header. Input: header lines ("Name: value", as the client keeps them),
// an empty line, then the answer's bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "tsholm/net/CTradeServiceApp.h"
#include "tsholm/net/TSExchange.h"
#include "tsholm/net/decode_testutil.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    const char* source = std::getenv("GOX_SOURCE_DIR");
    return CTradeServiceApp::Get().EnsureCryptoReady(std::string(source ? source : ".") +
                                                     "/resources/tsholm/TSKeys.ini") != FALSE;
  }();
  (void)ready;

  TSExchange exchange;
  tstest::DecodeHeaderedAnswer(std::string_view(reinterpret_cast<const char*>(data), size), &exchange);
  return 0;
}
