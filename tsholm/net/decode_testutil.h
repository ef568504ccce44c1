// The input the decode mutation loop and the decode fuzz target hand the transport: "Name: value"
// header lines (as the client keeps them), an empty line, then the answer's bytes.
#pragma once

#include <string>
#include <string_view>

#include "tsholm/net/CTradeServiceTransport.h"
#include "tsholm/net/TSExchange.h"

namespace tstest {

// Decoded as the transport does (gzip when the headers say so, then the "M1" cipher by its key
// header) into exchange. A small answer limit (1 MiB) lets a fuzzer reach the limit's edges
// without inflating 64 MiB.
inline void DecodeHeaderedAnswer(std::string_view input, TSExchange* exchange) {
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
  transport.SetLimits(1u << 20, 0);
  exchange->answerBytes.assign(input.substr(start));
  transport.DecodeApiAnswer(*exchange, headers);
}

}  // namespace tstest
