// Hostile and broken brokerage answers: every mutation of a known answer (cut, flipped, spliced,
// numbers at their extremes, nested deep, bytes that are no Big5) is read by its page handler
// into records or refused, and the result written back, never a crash or an unbounded read.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "clientlibs/TSBoundary/TSRequest.h"
#include "platform/mfc/CMapStringToPtr.h"
#include "platform/mfc/CPtrArray.h"
#include "platform/win32/mutate_testutil.h"
#include "tsholm/net/CTextBuffer.h"
#include "tsholm/net/TSExchange.h"
#include "tsholm/pages/TSRecord.h"
#include "tsholm/service/CommandTable.h"
#include "tsholm/xml/CTradeResultWriter.h"

namespace {

struct Sample {
  std::string handler;
  int flag = 0;
  std::string answer;
};

// The answers the page handlers are known to read: "handler[ flag]\nanswer" files.
std::vector<Sample> Samples() {
  const char* source = std::getenv("GOX_SOURCE_DIR");
  std::vector<Sample> out;
  std::vector<std::filesystem::path> files;
  for (const auto& e : std::filesystem::directory_iterator(std::string(source ? source : "../..") + "/fuzz/corpus/tsanswer"))
    files.push_back(e.path());
  std::sort(files.begin(), files.end());
  for (const auto& p : files) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string text = ss.str();
    size_t eol = text.find('\n');
    if (eol == std::string::npos) continue;
    Sample s;
    s.handler = text.substr(0, eol);
    if (s.handler.size() > 2 && s.handler[s.handler.size() - 2] == ' ') {
      s.flag = s.handler.back() - '0';
      s.handler.resize(s.handler.size() - 2);
    }
    s.answer = text.substr(eol + 1);
    out.push_back(s);
  }
  return out;
}

size_t Read(const Sample& s, const std::string& answer) {
  std::unique_ptr<CXMLParser> page = CreatePageHandler(s.handler.c_str(), s.flag);
  if (!page) return 0;
  CPtrArray records;
  CMapStringToPtr keys;
  TSStatusBlock status;
  status.RecordList = &records;
  status.KeyMap = &keys;
  {
    CTradeResultWriter result;
    result.SetStatusBlock(&status);
    TSExchange exchange;
    exchange.answerText = answer;
    page->HandleAnswer(&exchange, &result);
    CTextBuffer buffer(1024, 1024);
    result.WriteXml(buffer);
  }
  size_t n = static_cast<size_t>(records.GetSize());
  for (INT_PTR i = 0; i < records.GetSize(); ++i) delete static_cast<TSRecord*>(records.GetAt(i));
  return n;
}

TEST(AnswerMutation, EveryHandlerReadsBrokenAnswersOrRefusesThem) {
  const std::vector<Sample> samples = Samples();
  ASSERT_GT(samples.size(), 20u);
  std::vector<std::string> answers;
  for (const Sample& s : samples) answers.push_back(s.answer);
  size_t handled = 0;
  for (size_t i = 0; i < samples.size(); ++i) {
    if (!CreatePageHandler(samples[i].handler.c_str(), samples[i].flag)) continue;
    ++handled;
    gox::test::Mutator m(i + 1);
    for (int k = 0; k < 100; ++k) Read(samples[i], m.Mutate(samples[i].answer, answers));
  }
  EXPECT_GT(handled, 20u);
}

}  // namespace
