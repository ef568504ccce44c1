// The input the answer mutation loop and the answer fuzz target hand a page handler: the
// handler's class name (with " 1" for its construction flag), a new line, then the answer text
// the server sent.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "clientlibs/TSBoundary/TSRequest.h"
#include "platform/mfc/CMapStringToPtr.h"
#include "platform/mfc/CPtrArray.h"
#include "tsholm/net/CTextBuffer.h"
#include "tsholm/net/TSExchange.h"
#include "tsholm/pages/TSRecord.h"
#include "tsholm/service/CommandTable.h"
#include "tsholm/xml/CTradeResultWriter.h"

namespace tstest {

struct HandlerAnswer {
  std::string handler;
  int flag = 0;
  std::string answer;
};

// False without a new line in the first 65 characters (no handler's name is that long).
inline bool SplitHandlerAnswer(const std::string& text, HandlerAnswer* out) {
  const size_t eol = text.find('\n');
  if (eol == std::string::npos || eol > 64) return false;
  out->handler = text.substr(0, eol);
  out->flag = 0;
  if (out->handler.size() > 2 && out->handler[out->handler.size() - 2] == ' ') {
    out->flag = out->handler.back() - '0';
    out->handler.resize(out->handler.size() - 2);
  }
  out->answer = text.substr(eol + 1);
  return true;
}

// The answer read by a new handler of that name into records and the result written back as
// the page would; the records read (0 without such a handler).
inline size_t ReadWithHandler(const std::string& handler, int flag, const std::string& answer) {
  std::unique_ptr<CXMLParser> page = CreatePageHandler(handler.c_str(), flag);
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
  const size_t n = static_cast<size_t>(records.GetSize());
  for (INT_PTR i = 0; i < records.GetSize(); ++i) delete static_cast<TSRecord*>(records.GetAt(i));
  return n;
}

}  // namespace tstest
