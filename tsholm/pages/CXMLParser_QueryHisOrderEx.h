// Historical orders with their fills and events, newest first. The caller's record list is not
// touched.
#pragma once

#include "tsholm/pages/CXMLParser_RecordsPage.h"

class CXMLParser_QueryHisOrderEx : public CXMLParser_RecordsPage {
 public:
  std::string GetPageFile() const override { return "eQueryHisOrder.aspx"; }
  BOOL IsTradeRequest() const override { return TRUE; }
  BOOL OnRowEnd(const MSXML2::IXMLDOMElement& row, int context, int rowIndex, CAnswerReader* reader) override;
  BOOL OnDetailEnd(const MSXML2::IXMLDOMElement& subrow, int context, int rowIndex, int subIndex,
                   CAnswerReader* reader) override;
  int CompareRows(const int* context, const MSXML2::IXMLDOMElement& a, const MSXML2::IXMLDOMElement& b) override;
  const char* GetHandlerName() const override { return "CXMLParser_QueryHisOrderEx"; }

 protected:
  const TSFieldMapEntry* FieldMap() const override;
  const TSFieldMapEntry* DetailMap() const override;
  int SortDirection() const override { return -1; }
};
