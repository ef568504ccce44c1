// The futures and options account pages that report holdings and trades: fills of today and of
// the past, open positions (three forms), equity, closed positions with the trades they offset,
// past equity, margin calls, covered calls and the bank accounts for payments. All are queries;
// the fills and the first position form also leave typed records in the caller's record list.
#pragma once

#include "tsholm/pages/CXMLParser_RecordsPage.h"

// Today's fills, newest first, each kept as a fill record (stamp and key entered).
class CXMLParser_FutMatch : public CXMLParser_RecordsPage {
 public:
  std::string GetPageFile() const override { return "efMatch.aspx"; }
  BOOL AcceptsAccountList() const override { return TRUE; }
  BOOL LogsAnswer() const override { return TRUE; }
  int CompareRows(const int* context, const MSXML2::IXMLDOMElement& a, const MSXML2::IXMLDOMElement& b) override;
  BOOL OnRowEnd(const MSXML2::IXMLDOMElement& row, int context, int rowIndex, CAnswerReader* reader) override;
  const char* GetHandlerName() const override { return "CXMLParser_FutMatch"; }

 protected:
  const TSFieldMapEntry* FieldMap() const override;
  int SortDirection() const override { return -1; }
};

// Past fills, newest first, with the page's Global element as the result's Info block.
class CXMLParser_FutHisMatch : public CXMLParser_RecordsPage {
 public:
  std::string GetPageFile() const override { return "efHisMatch.aspx"; }
  BOOL LogsAnswer() const override { return TRUE; }
  int CompareRows(const int* context, const MSXML2::IXMLDOMElement& a, const MSXML2::IXMLDOMElement& b) override;
  BOOL OnRowEnd(const MSXML2::IXMLDOMElement& row, int context, int rowIndex, CAnswerReader* reader) override;
  BOOL ParsePageData(const MSXML2::IXMLDOMNode& resultNode, CTradeResultWriter* result) override;
  const char* GetHandlerName() const override { return "CXMLParser_FutHisMatch"; }

 protected:
  const TSFieldMapEntry* FieldMap() const override;
  int SortDirection() const override { return -1; }
};

// Open positions: form 1 writes every field, form 0 only the commodities (the rest reaches the
// caller through the position records); both keep a position record per row. Contracts of
// product types 0 and 3 come first, then 1 and 2, each by commodity, unless the broker keeps the
// server's order.
class CXMLParser_FutPosition : public CXMLParser_RecordsPage {
 public:
  explicit CXMLParser_FutPosition(int form) : form_(form) {}
  std::string GetPageFile() const override { return "efPosition.aspx"; }
  BOOL LogsAnswer() const override { return TRUE; }
  int CompareRows(const int* context, const MSXML2::IXMLDOMElement& a, const MSXML2::IXMLDOMElement& b) override;
  BOOL OnRowEnd(const MSXML2::IXMLDOMElement& row, int context, int rowIndex, CAnswerReader* reader) override;
  const char* GetHandlerName() const override { return "CXMLParser_FutPosition"; }
  int GetForm() const { return form_; }

 protected:
  const TSFieldMapEntry* FieldMap() const override;
  int SortDirection() const override;

 private:
  int form_;
};

// Open positions with the average price, always in the position order; no records.
class CXMLParser_FutPositionEx : public CXMLParser_RecordsPage {
 public:
  std::string GetPageFile() const override { return "efPosition.aspx"; }
  BOOL LogsAnswer() const override { return TRUE; }
  int CompareRows(const int* context, const MSXML2::IXMLDOMElement& a, const MSXML2::IXMLDOMElement& b) override;
  BOOL OnRowEnd(const MSXML2::IXMLDOMElement& row, int context, int rowIndex, CAnswerReader* reader) override;
  const char* GetHandlerName() const override { return "CXMLParser_FutPositionEx"; }

 protected:
  const TSFieldMapEntry* FieldMap() const override;
  int SortDirection() const override { return 1; }
};

// The pages whose answer is the server's text: equity, the merged transactions and the
// transactions of the trade server.
class CXMLParser_FutTextPage : public CXMLParser {
 public:
  CXMLParser_FutTextPage(const char* handlerName, const char* pageFile, bool trade, bool logs)
      : handlerName_(handlerName), pageFile_(pageFile), trade_(trade), logs_(logs) {}
  std::string GetPageFile() const override { return pageFile_; }
  BOOL IsTradeRequest() const override { return trade_; }
  BOOL LogsAnswer() const override { return logs_; }
  BOOL UsesResultParser() const override { return TRUE; }
  BOOL ParsePageData(const MSXML2::IXMLDOMNode& resultNode, CTradeResultWriter* result) override;
  const char* GetHandlerName() const override { return handlerName_; }

 private:
  const char* handlerName_;
  const char* pageFile_;
  bool trade_, logs_;
};

// Closed positions, each with the trades it offset as details.
class CXMLParser_FutClosedPosition : public CXMLParser_RecordsPage {
 public:
  std::string GetPageFile() const override { return "efClosedPosition.aspx"; }
  BOOL OnRowEnd(const MSXML2::IXMLDOMElement& row, int context, int rowIndex, CAnswerReader* reader) override;
  BOOL OnDetailEnd(const MSXML2::IXMLDOMElement& subrow, int context, int rowIndex, int subIndex,
                   CAnswerReader* reader) override;
  const char* GetHandlerName() const override { return "CXMLParser_FutClosedPosition"; }

 protected:
  const TSFieldMapEntry* FieldMap() const override;
  const TSFieldMapEntry* DetailMap() const override;
};

// A query page that writes its field map and nothing else, in the server's order.
struct TSFutTableSpec {
  const char* handlerName;
  const char* pageFile;
  const TSFieldMapEntry* (*map)();
  bool trade, logs;
  bool signs;  // the signature values and the order pages' password rule
};

class CXMLParser_FutTablePage : public CXMLParser_RecordsPage {
 public:
  explicit CXMLParser_FutTablePage(const TSFutTableSpec& spec) : spec_(spec) {}
  std::string GetPageFile() const override { return spec_.pageFile; }
  BOOL IsTradeRequest() const override { return spec_.trade; }
  BOOL LogsAnswer() const override { return spec_.logs; }
  BOOL SendsCaSignature() const override { return spec_.signs; }
  BOOL NeedsPassword(int pwdLevel) const override { return pwdLevel == 1 || (spec_.signs && pwdLevel == 0); }
  const char* GetHandlerName() const override { return spec_.handlerName; }

 protected:
  const TSFieldMapEntry* FieldMap() const override { return spec_.map(); }

 private:
  const TSFutTableSpec& spec_;
};

// The table pages by class name (past equity, margin calls, covered calls, payment bank accounts,
// margins, real-time positions, withdrawable amounts, withdrawal bank accounts, withdrawal
// applications); null for another name.
const TSFutTableSpec* FindFutTableSpec(const char* handlerName);

// Today's or past withdrawal applications.
class CXMLParser_FutQueryWithdraw : public CXMLParser_RecordsPage {
 public:
  explicit CXMLParser_FutQueryWithdraw(bool past) : past_(past) {}
  std::string GetPageFile() const override { return past_ ? "efQueryHisWithdraw.aspx" : "efQueryWithdraw.aspx"; }
  BOOL LogsAnswer() const override { return !past_; }
  BOOL OnRowEnd(const MSXML2::IXMLDOMElement& row, int context, int rowIndex, CAnswerReader* reader) override;
  const char* GetHandlerName() const override {
    return past_ ? "CXMLParser_FutQueryHisWithdraw" : "CXMLParser_FutQueryWithdraw";
  }

 protected:
  const TSFieldMapEntry* FieldMap() const override;

 private:
  bool past_;
};

// The position order of the futures pages over two Row elements.
int CompareFutPositionOrder(const MSXML2::IXMLDOMElement& a, const MSXML2::IXMLDOMElement& b);
// Whether the broker keeps the server's order of the position lists.
bool BrokerKeepsPositionOrder();
