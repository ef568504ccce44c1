// The trade service's answers as its page handlers read them. Input: the handler's class name
// (with " 1" for the handler's construction flag), a new line, then the answer text the server
// sent.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/mfc/CMapStringToPtr.h"
#include "platform/mfc/CPtrArray.h"
#include "clientlibs/TSBoundary/TSRequest.h"
#include "tsholm/net/CTextBuffer.h"
#include "tsholm/net/TSExchange.h"
#include "tsholm/pages/TSRecord.h"
#include "tsholm/service/CommandTable.h"
#include "tsholm/xml/CTradeResultWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string input(reinterpret_cast<const char*>(data), size);
  size_t eol = input.find('\n');
  if (eol == std::string::npos || eol > 64) return 0;
  std::string name = input.substr(0, eol);
  int flag = 0;
  if (name.size() > 2 && name[name.size() - 2] == ' ') {
    flag = name.back() - '0';
    name.resize(name.size() - 2);
  }
  std::unique_ptr<CXMLParser> page = CreatePageHandler(name.c_str(), flag);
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
    exchange.answerText = input.substr(eol + 1);
    page->HandleAnswer(&exchange, &result);
    CTextBuffer buffer(1024, 1024);
    result.WriteXml(buffer);
  }
  for (INT_PTR i = 0; i < records.GetSize(); ++i) delete static_cast<TSRecord*>(records.GetAt(i));
  return 0;
}
