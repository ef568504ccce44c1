// The futures and options query pages on orders: today's orders with their changes and fills
// (kept as order records with detail records), past orders, conditional orders (kept as
// conditional-order records), the transactions page in rows, and the account snapshot that loads
// orders, fills, position lots and position summaries into the caller's record list at once.
#pragma once

#include "tsholm/pages/CXMLParser_RecordsPage.h"

class TSRecord;

class CXMLParser_FutQueryAll : public CXMLParser_RecordsPage {
 public:
  std::string GetPageFile() const override { return "efQueryAll.aspx"; }
  BOOL AcceptsAccountList() const override { return TRUE; }
  BOOL LogsAnswer() const override { return TRUE; }
  // The caller's first value is its own: it is taken out of the row before sending.
  CStringArray* TransformRow(CStringArray* row, CPtrArray* accounts, CTradeResultWriter* result) override;
  int CompareRows(const int* context, const MSXML2::IXMLDOMElement& a, const MSXML2::IXMLDOMElement& b) override;
  BOOL OnRowEnd(const MSXML2::IXMLDOMElement& row, int context, int rowIndex, CAnswerReader* reader) override;
  BOOL OnDetailEnd(const MSXML2::IXMLDOMElement& subrow, int context, int rowIndex, int subIndex,
                   CAnswerReader* reader) override;
  const char* GetHandlerName() const override { return "CXMLParser_FutQueryAll"; }

 protected:
  const TSFieldMapEntry* FieldMap() const override;
  const TSFieldMapEntry* DetailMap() const override;
  int SortDirection() const override { return -1; }

 private:
  // The record the answer row lastRow_ appended: its changes go to it, not to whatever record
  // stands at the row's index of a list that held records before the request.
  TSRecord* lastRecord_ = nullptr;
  int lastRow_ = -1;
};

// One futures or options order of the day with its events (efQueryOrderDetail.aspx), read as
// today's orders are. The caller's values (1, trade type, refresh flag, serial, order number) go
// as they are.
class CXMLParser_FutQueryOrderDetail : public CXMLParser_FutQueryAll {
 public:
  std::string GetPageFile() const override { return "efQueryOrderDetail.aspx"; }
  CStringArray* TransformRow(CStringArray* row, CPtrArray*, CTradeResultWriter*) override { return row; }
  const char* GetHandlerName() const override { return "CXMLParser_FutQueryOrderDetail"; }
};

// Past orders; the Ex form adds certificate, currency and original-price fields and the details.
class CXMLParser_FutQueryHisOrder : public CXMLParser_RecordsPage {
 public:
  explicit CXMLParser_FutQueryHisOrder(bool extended = false) : extended_(extended) {}
  std::string GetPageFile() const override { return "efQueryHisOrder.aspx"; }
  int CompareRows(const int* context, const MSXML2::IXMLDOMElement& a, const MSXML2::IXMLDOMElement& b) override;
  BOOL OnRowEnd(const MSXML2::IXMLDOMElement& row, int context, int rowIndex, CAnswerReader* reader) override;
  BOOL OnDetailEnd(const MSXML2::IXMLDOMElement& subrow, int context, int rowIndex, int subIndex,
                   CAnswerReader* reader) override;
  const char* GetHandlerName() const override {
    return extended_ ? "CXMLParser_FutQueryHisOrderEx" : "CXMLParser_FutQueryHisOrder";
  }

 protected:
  const TSFieldMapEntry* FieldMap() const override;
  const TSFieldMapEntry* DetailMap() const override;
  int SortDirection() const override { return -1; }

 private:
  bool extended_;
};

class CXMLParser_FutIQuery : public CXMLParser_RecordsPage {
 public:
  std::string GetPageFile() const override { return "efIQuery.aspx"; }
  BOOL AcceptsAccountList() const override { return TRUE; }
  BOOL LogsAnswer() const override { return TRUE; }
  int CompareRows(const int* context, const MSXML2::IXMLDOMElement& a, const MSXML2::IXMLDOMElement& b) override;
  BOOL OnRowEnd(const MSXML2::IXMLDOMElement& row, int context, int rowIndex, CAnswerReader* reader) override;
  BOOL OnDetailEnd(const MSXML2::IXMLDOMElement& subrow, int context, int rowIndex, int subIndex,
                   CAnswerReader* reader) override;
  const char* GetHandlerName() const override { return "CXMLParser_FutIQuery"; }

 protected:
  const TSFieldMapEntry* FieldMap() const override;
  const TSFieldMapEntry* DetailMap() const override;
  int SortDirection() const override { return -1; }
};

class CXMLParser_FutTransEx : public CXMLParser_RecordsPage {
 public:
  std::string GetPageFile() const override { return "efTrans.aspx"; }
  BOOL LogsAnswer() const override { return TRUE; }
  BOOL OnRowEnd(const MSXML2::IXMLDOMElement& row, int context, int rowIndex, CAnswerReader* reader) override;
  const char* GetHandlerName() const override { return "CXMLParser_FutTransEx"; }

 protected:
  const TSFieldMapEntry* FieldMap() const override;
};

// The snapshot: each /Result/Data element is a section by its Type (0 orders with their changes,
// 1 fills, 2 position lots, 3 position summaries; others are skipped), and every row becomes a
// record of the caller's list. The result itself carries no rows.
class CXMLParser_FutQueryTrade : public CXMLParser {
 public:
  std::string GetPageFile() const override { return "efQueryTrade.aspx"; }
  BOOL LogsAnswer() const override { return TRUE; }
  BOOL UsesResultParser() const override { return TRUE; }
  BOOL ParsePageData(const MSXML2::IXMLDOMNode& resultNode, CTradeResultWriter* result) override;
  int CompareRows(const int* context, const MSXML2::IXMLDOMElement& a, const MSXML2::IXMLDOMElement& b) override;
  BOOL OnRowEnd(const MSXML2::IXMLDOMElement& row, int context, int rowIndex, CAnswerReader* reader) override;
  BOOL OnDetailEnd(const MSXML2::IXMLDOMElement& subrow, int context, int rowIndex, int subIndex,
                   CAnswerReader* reader) override;
  const char* GetHandlerName() const override { return "CXMLParser_FutQueryTrade"; }

 private:
  // The order record the answer row lastRow_ appended (see CXMLParser_FutQueryAll).
  TSRecord* lastRecord_ = nullptr;
  int lastRow_ = -1;
};

// "CreateTime" of both rows split into (date, time), one that does not split being (0, 0).
int CompareFutCreateTimes(const MSXML2::IXMLDOMElement& a, const MSXML2::IXMLDOMElement& b);
