// The current transactions with amounts, fees, tax, interest and net.
#pragma once

#include "tsholm/pages/CXMLParser_RecordsPage.h"

// Field 7 is not the server's own text but a number made from the BS code, so the map and OnRowEnd
// have to change together. Rows keep the server's order.
class CXMLParser_RtTrans : public CXMLParser_RecordsPage {
 public:
  std::string GetPageFile() const override { return "eRtTrans.aspx"; }
  BOOL IsTradeRequest() const override { return TRUE; }
  BOOL OnRowEnd(const MSXML2::IXMLDOMElement& row, int context, int rowIndex, CAnswerReader* reader) override;
  const char* GetHandlerName() const override { return "CXMLParser_RtTrans"; }

 protected:
  const TSFieldMapEntry* FieldMap() const override;
};
