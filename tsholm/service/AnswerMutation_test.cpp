// Hostile and broken brokerage answers: every mutation of a known answer (cut, flipped, spliced,
// numbers at their extremes, nested deep, bytes that are no Big5) is read by its page handler
// into records or refused, and the result written back, never a crash or an unbounded read.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/win32/mutate_testutil.h"
#include "tsholm/service/CommandTable.h"
#include "tsholm/service/answer_testutil.h"

namespace {

// The answers the page handlers are known to read: "handler[ flag]\nanswer" files.
std::vector<tstest::HandlerAnswer> Samples() {
  const char* source = std::getenv("GOX_SOURCE_DIR");
  std::vector<tstest::HandlerAnswer> out;
  std::vector<std::filesystem::path> files;
  for (const auto& e : std::filesystem::directory_iterator(std::string(source ? source : "../..") + "/fuzz/corpus/tsanswer"))
    files.push_back(e.path());
  std::sort(files.begin(), files.end());
  for (const auto& p : files) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    tstest::HandlerAnswer s;
    if (tstest::SplitHandlerAnswer(ss.str(), &s)) out.push_back(s);
  }
  return out;
}

TEST(AnswerMutation, EveryHandlerReadsBrokenAnswersOrRefusesThem) {
  const std::vector<tstest::HandlerAnswer> samples = Samples();
  ASSERT_GT(samples.size(), 20u);
  std::vector<std::string> answers;
  for (const tstest::HandlerAnswer& s : samples) answers.push_back(s.answer);
  size_t handled = 0;
  for (size_t i = 0; i < samples.size(); ++i) {
    if (!CreatePageHandler(samples[i].handler.c_str(), samples[i].flag)) continue;
    ++handled;
    gox::test::Mutator m(i + 1);
    for (int k = 0; k < 100; ++k)
      tstest::ReadWithHandler(samples[i].handler, samples[i].flag, m.Mutate(samples[i].answer, answers));
  }
  EXPECT_GT(handled, 20u);
}

}  // namespace
