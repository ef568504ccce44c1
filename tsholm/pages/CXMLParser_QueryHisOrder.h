// Historical orders, newest first (by creation time to the millisecond). The caller's record list
// is not touched.
#pragma once

#include "tsholm/pages/CXMLParser_RecordsPage.h"

class CXMLParser_QueryHisOrder : public CXMLParser_RecordsPage {
 public:
  std::string GetPageFile() const override { return "eQueryHisOrder.aspx"; }
  BOOL IsTradeRequest() const override { return TRUE; }
  BOOL OnRowEnd(const MSXML2::IXMLDOMElement& row, int context, int rowIndex, CAnswerReader* reader) override;
  int CompareRows(const int* context, const MSXML2::IXMLDOMElement& a, const MSXML2::IXMLDOMElement& b) override;
  const char* GetHandlerName() const override { return "CXMLParser_QueryHisOrder"; }

 protected:
  const TSFieldMapEntry* FieldMap() const override;
  int SortDirection() const override { return -1; }
};
