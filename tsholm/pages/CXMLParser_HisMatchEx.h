// Historical matches, the short form: the historical match page read with a shorter map, newest
// first.
#pragma once

#include "tsholm/pages/CXMLParser_RecordsPage.h"

class CXMLParser_HisMatchEx : public CXMLParser_RecordsPage {
 public:
  std::string GetPageFile() const override { return "eHisMatch.aspx"; }
  BOOL IsTradeRequest() const override { return TRUE; }
  BOOL OnRowEnd(const MSXML2::IXMLDOMElement& row, int context, int rowIndex, CAnswerReader* reader) override;
  int CompareRows(const int* context, const MSXML2::IXMLDOMElement& a, const MSXML2::IXMLDOMElement& b) override;
  const char* GetHandlerName() const override { return "CXMLParser_HisMatchEx"; }

 protected:
  const TSFieldMapEntry* FieldMap() const override;
  int SortDirection() const override { return -1; }
};
