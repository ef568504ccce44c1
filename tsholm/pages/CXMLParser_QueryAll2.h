// Today's orders with their fills and events. The caller's record list gets one order record per
// order, with one fill record per fill or event; the key map and the latest update stamp follow.
//
// The orders come newest first, unless the request asks the server for an order of its own
// (request value 4, a non-zero number), which is then kept.
#pragma once

#include <map>

#include "tsholm/pages/CXMLParser_RecordsPage.h"

class TSOrderRecord;

class CXMLParser_QueryAll2 : public CXMLParser_RecordsPage {
 public:
  std::string GetPageFile() const override { return "eQueryAll2.aspx"; }
  BOOL AcceptsAccountList() const override { return TRUE; }
  BOOL LogsAnswer() const override { return TRUE; }
  CStringArray* TransformRow(CStringArray* row, CPtrArray* accounts, CTradeResultWriter* result) override;
  BOOL OnRowEnd(const MSXML2::IXMLDOMElement& row, int context, int rowIndex, CAnswerReader* reader) override;
  BOOL OnDetailEnd(const MSXML2::IXMLDOMElement& subrow, int context, int rowIndex, int subIndex,
                   CAnswerReader* reader) override;
  int CompareRows(const int* context, const MSXML2::IXMLDOMElement& a, const MSXML2::IXMLDOMElement& b) override;
  const char* GetHandlerName() const override { return "CXMLParser_QueryAll2"; }

 protected:
  const TSFieldMapEntry* FieldMap() const override;
  const TSFieldMapEntry* DetailMap() const override;
  int SortDirection() const override { return KeepServerOrder == 0 ? -1 : 0; }

 private:
  // The order record this page appended for each answer row: its fills go there and nowhere else.
  std::map<int, TSOrderRecord*> orders_;
};

// One order of the day with its events (eQueryOrderDetail.aspx), read as today's orders are. The
// caller's values (trade day, trade type, refresh flag, serial, order number) go as they are.
class CXMLParser_QueryOrderDetail : public CXMLParser_QueryAll2 {
 public:
  std::string GetPageFile() const override { return "eQueryOrderDetail.aspx"; }
  CStringArray* TransformRow(CStringArray* row, CPtrArray*, CTradeResultWriter*) override { return row; }
  const char* GetHandlerName() const override { return "CXMLParser_QueryOrderDetail"; }
};
