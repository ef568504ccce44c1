// The trade service's answers as its page handlers read them. Input: the handler's class name
// (with " 1" for the handler's construction flag), a new line, then the answer text the server
// sent.
#include <cstddef>
#include <cstdint>
#include <string>

#include "tsholm/service/answer_testutil.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tstest::HandlerAnswer input;
  if (tstest::SplitHandlerAnswer(std::string(reinterpret_cast<const char*>(data), size), &input))
    tstest::ReadWithHandler(input.handler, input.flag, input.answer);
  return 0;
}
