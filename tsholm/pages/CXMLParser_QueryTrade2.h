// The snapshot of an account in one request: its orders with their fills and events, its
// matches, and its positions per symbol. Nothing goes into the result XML beyond the common
// frame; everything becomes typed records in the caller's record list: order records (with their
// fill lists) newest first, match records newest first, position records by symbol.
#pragma once

#include <map>

#include "tsholm/pages/CXMLParser.h"

class TSOrderRecord;

class CXMLParser_QueryTrade2 : public CXMLParser {
 public:
  CXMLParser_QueryTrade2() : CXMLParser_QueryTrade2(false) {}

  std::string GetPageFile() const override { return "eQueryTrade2.aspx"; }
  BOOL LogsAnswer() const override { return TRUE; }
  BOOL UsesResultParser() const override { return TRUE; }
  BOOL ParsePageData(const MSXML2::IXMLDOMNode& resultNode, CTradeResultWriter* result) override;
  BOOL OnRowEnd(const MSXML2::IXMLDOMElement& row, int context, int rowIndex, CAnswerReader* reader) override;
  BOOL OnDetailEnd(const MSXML2::IXMLDOMElement& subrow, int context, int rowIndex, int subIndex,
                   CAnswerReader* reader) override;
  int CompareRows(const int* context, const MSXML2::IXMLDOMElement& a, const MSXML2::IXMLDOMElement& b) override;
  const char* GetHandlerName() const override { return "CXMLParser_QueryTrade2"; }

 protected:
  // The short answer: no "CanHigh", Info6 and "qtyfs", dates with the times of orders and fills,
  // and the positions of group 3 folded into group 0.
  explicit CXMLParser_QueryTrade2(bool shortForm) : short_(shortForm) {}

 private:
  void AddOrder(CAnswerReader* reader, TSStatusBlock* status, int rowIndex);
  void AddMatch(CAnswerReader* reader, TSStatusBlock* status);
  void AddPosition(CAnswerReader* reader, TSStatusBlock* status);
  // A date-time text into date, hhmmss and hhmmss.mmm: split to the millisecond in the full
  // answer, to the second (no stamp) in the short one.
  bool SplitTime(const std::string& text, CString* date, CString* clock, CString* stamp) const;
  static TSStatusBlock* StatusOf(CAnswerReader* reader);

  bool short_;
  // The order record appended for each Row of the current order list: its fills go there and
  // nowhere else, whatever the caller's list held before or the answer's lists came in.
  std::map<int, TSOrderRecord*> orders_;
};
