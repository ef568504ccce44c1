// Broken encoded answers: every mutation of a gzip, "M1" or plain answer (and of its headers) is
// decoded or refused, within the answer limit, never a crash.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win32/mutate_testutil.h"
#include "tsholm/net/CTradeServiceApp.h"
#include "tsholm/net/CTradeServiceTransport.h"
#include "tsholm/net/TSExchange.h"

namespace {

std::string Source() {
  const char* source = std::getenv("GOX_SOURCE_DIR");
  return source ? source : "../..";
}

// "Name: value" header lines, an empty line, the answer's bytes.
void Decode(std::string_view input) {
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
  TSExchange exchange;
  exchange.answerBytes.assign(input.substr(start));
  transport.DecodeApiAnswer(exchange, headers);
  EXPECT_LE(exchange.answerText.size(), size_t{1} << 21);
}

TEST(DecodeMutation, BrokenEncodedAnswersAreDecodedOrRefused) {
  ASSERT_TRUE(CTradeServiceApp::Get().EnsureCryptoReady(Source() + "/resources/tsholm/TSKeys.ini"));
  std::vector<std::filesystem::path> files;
  for (const auto& e : std::filesystem::directory_iterator(Source() + "/fuzz/corpus/tsdecode")) files.push_back(e.path());
  std::sort(files.begin(), files.end());
  std::vector<std::string> samples;
  for (const auto& p : files) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    samples.push_back(ss.str());
  }
  ASSERT_GE(samples.size(), 5u);
  for (size_t i = 0; i < samples.size(); ++i) {
    gox::test::Mutator m(100 + i);
    for (int k = 0; k < 200; ++k) Decode(m.Mutate(samples[i], samples));
  }
}

}  // namespace
