// A trade-service answer as the transport decodes it: gzip when the headers say so, then the
// "M1" cipher by its key header. Input: header lines ("Name: value", as the client keeps them),
// an empty line, then the answer's bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "tsholm/net/CTradeServiceApp.h"
#include "tsholm/net/CTradeServiceTransport.h"
#include "tsholm/net/TSExchange.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    const char* source = std::getenv("GOX_SOURCE_DIR");
    return CTradeServiceApp::Get().EnsureCryptoReady(std::string(source ? source : ".") +
                                                     "/resources/tsholm/TSKeys.ini") != FALSE;
  }();
  (void)ready;

  std::string_view input(reinterpret_cast<const char*>(data), size);
  TSHeaderList headers;
  size_t start = 0;
  while (start < input.size()) {
    size_t end = input.find('\n', start);
    std::string_view line = input.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    start = end == std::string_view::npos ? input.size() : end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) break;
    size_t colon = line.find(':');
    if (colon != std::string_view::npos && colon > 0 && colon + 1 < line.size() && line[colon + 1] == ' ')
      headers.emplace_back(std::string(line.substr(0, colon)), std::string(line.substr(colon + 2)));
  }

  CTradeServiceTransport transport(TRUE, TRUE, "M1");
  // A small answer limit lets the fuzzer reach the limit's edges without inflating 64 MiB.
  transport.SetLimits(1u << 20, 0);
  TSExchange exchange;
  exchange.answerBytes.assign(input.substr(start));
  transport.DecodeApiAnswer(exchange, headers);
  return 0;
}
