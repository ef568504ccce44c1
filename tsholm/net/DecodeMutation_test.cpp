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
#include "tsholm/net/TSExchange.h"
#include "tsholm/net/decode_testutil.h"

namespace {

std::string Source() {
  const char* source = std::getenv("GOX_SOURCE_DIR");
  return source ? source : "../..";
}

void Decode(std::string_view input) {
  TSExchange exchange;
  tstest::DecodeHeaderedAnswer(input, &exchange);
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
