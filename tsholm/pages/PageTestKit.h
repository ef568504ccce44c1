// What the page tests share: a status block with its own record list and key map, the records
// of a result read back by field number, and a page run over an answer text or asked for its
// request body. For tests only.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "platform/xml/msxml.h"
#include "clientlibs/TSBoundary/TSRequest.h"
#include "tsholm/net/CTextBuffer.h"
#include "tsholm/net/CTradeServiceApp.h"
#include "tsholm/net/TSExchange.h"
#include "tsholm/net/TextUtils.h"
#include "tsholm/pages/CXMLParser.h"
#include "tsholm/pages/TSRecord.h"
#include "tsholm/xml/AnswerXml.h"
#include "tsholm/xml/CTradeResultWriter.h"

namespace pagetest {

inline std::string KeyFile() {
  const char* source = std::getenv("GOX_SOURCE_DIR");
  return std::string(source ? source : "../..") + "/resources/tsholm/TSKeys.ini";
}

// A status block that owns what the pages put into it.
struct Status {
  CPtrArray list;
  CMapStringToPtr keys;
  TSStatusBlock block;
  Status() {
    block.RecordList = &list;
    block.KeyMap = &keys;
  }
  ~Status() {
    for (INT_PTR i = 0; i < list.GetSize(); ++i) delete static_cast<TSRecord*>(list.GetAt(i));
  }
  INT_PTR Size() const { return list.GetSize(); }
  template <class R>
  R* At(INT_PTR i) const {
    return i < list.GetSize() ? dynamic_cast<R*>(static_cast<TSRecord*>(list.GetAt(i))) : nullptr;
  }
  TSRecord* Key(const char* key) const {
    void* p = nullptr;
    return keys.Lookup(key, p) ? static_cast<TSRecord*>(p) : nullptr;
  }
};

// One Record of the result: its fields by number, their order, and its Details.
struct Record {
  std::map<int, std::string> f;
  std::vector<int> order;
  std::vector<std::map<int, std::string>> details;
  bool Has(int i) const { return f.count(i) > 0; }
  std::string operator[](int i) const {
    auto it = f.find(i);
    return it == f.end() ? std::string("<absent>") : it->second;
  }
};

struct PageRun {
  BOOL ok = FALSE;
  int code = 0;
  std::string xml;  // the whole result XML
  std::vector<Record> records;
  Record summary;
};

inline std::map<int, std::string> FieldsOf(const MSXML2::IXMLDOMNode& node, std::vector<int>* order) {
  std::map<int, std::string> out;
  MSXML2::IXMLDOMNamedNodeMap attrs = node.Getattributes();
  for (long i = 0; attrs && i < attrs.Getlength(); ++i) {
    MSXML2::IXMLDOMNode a = attrs.Getitem(i);
    std::string name = a.GetnodeName();
    if (name.size() < 2 || name[0] != 'F') continue;
    int n = std::atoi(name.c_str() + 1);
    out[n] = a.GetnodeValue();
    if (order) order->push_back(n);
  }
  return out;
}

// The Records, Summary and Info of a result XML text.
inline void ReadResult(const std::string& xml, PageRun* run) {
  MSXML2::IXMLDOMDocument doc;
  if (!LoadAnswerDocument(xml.c_str(), &doc)) return;
  MSXML2::IXMLDOMNodeList list = doc.selectNodes("/Result/Data/Records/Record");
  for (long i = 0; list && i < list.Getlength(); ++i) {
    Record r;
    MSXML2::IXMLDOMNode node = list.Getitem(i);
    r.f = FieldsOf(node, &r.order);
    MSXML2::IXMLDOMNodeList details = node.selectNodes("Detail");
    for (long j = 0; details && j < details.Getlength(); ++j) r.details.push_back(FieldsOf(details.Getitem(j), nullptr));
    run->records.push_back(r);
  }
  MSXML2::IXMLDOMNode summary = doc.selectSingleNode("/Result/Data/Summary");
  if (summary) run->summary.f = FieldsOf(summary, &run->summary.order);
  MSXML2::IXMLDOMNode code = doc.selectSingleNode("/Result/@Code");
  if (code) run->code = std::atoi(code.GetnodeValue().c_str());
}

inline PageRun RunAnswer(CXMLParser& page, const std::string& answer, TSStatusBlock* status = nullptr) {
  PageRun run;
  CTradeResultWriter result;
  result.SetStatusBlock(status);
  TSExchange exchange;
  exchange.answerText = answer;
  run.ok = page.HandleAnswer(&exchange, &result);
  run.code = result.GetCode();
  CTextBuffer buffer(1024, 1024);
  result.WriteXml(buffer);
  run.xml = buffer.GetText();
  ReadResult(run.xml, &run);
  return run;
}

inline std::string Answer(const std::string& rows) {
  return "<Result ServerTime='20240315 093000'><Data>" + rows + "</Data></Result>";
}

// The decoded parameters of a body, in order.
inline std::vector<std::pair<std::string, std::string>> Params(const std::string& body) {
  std::vector<std::pair<std::string, std::string>> out;
  size_t start = 0;
  while (start < body.size()) {
    size_t amp = body.find('&', start);
    std::string piece = body.substr(start, amp == std::string::npos ? std::string::npos : amp - start);
    size_t eq = piece.find('=');
    out.emplace_back(piece.substr(0, eq), eq == std::string::npos ? "" : UrlUnescape(piece.substr(eq + 1)));
    if (amp == std::string::npos) break;
    start = amp + 1;
  }
  return out;
}

inline std::string Param(const std::string& body, const std::string& name) {
  for (const auto& p : Params(body))
    if (p.first == name) return p.second;
  return "<absent>";
}

// Rows a test builds and frees.
struct Rows {
  CPtrArray rows;
  CStringArray* Add(std::initializer_list<const char*> values) {
    auto* row = new CStringArray;
    for (const char* v : values) row->Add(v);
    rows.Add(row);
    return row;
  }
  CStringArray* Add(const std::vector<std::string>& values) {
    auto* row = new CStringArray;
    for (const std::string& v : values) row->Add(v.c_str());
    rows.Add(row);
    return row;
  }
  ~Rows() {
    for (INT_PTR i = 0; i < rows.GetSize(); ++i) delete static_cast<CStringArray*>(rows.GetAt(i));
  }
};

// One account named A1 (u0), and the request body of a page over rows.
struct Request {
  TSAccount account;
  CPtrArray accounts;
  TSCASign ca;
  Request() {
    account.u0 = "A1";
    account.password = "pw";
    accounts.Add(&account);
  }
  std::string Body(CXMLParser& page, Rows& rows, TSStatusBlock* status, int pwdLevel = 0) {
    CTradeResultWriter result;
    result.SetStatusBlock(status);
    return page.BuildParameters(pwdLevel, &accounts, &ca, &rows.rows, &result, false);
  }
};

}  // namespace pagetest
