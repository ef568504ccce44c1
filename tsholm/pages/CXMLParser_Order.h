// Places one stock order. The order is kept as an order record in the caller's record list and
// completed from the server's answer: order number, status and quantities.
#pragma once

#include "tsholm/pages/CXMLParser_StockOrderPage.h"

class CXMLParser_Order : public CXMLParser_StockOrderPage {
 public:
  std::string GetPageFile() const override { return "eOrder.aspx"; }
  std::string GetApiName() const override { return "eOrder"; }
  CStringArray* TransformRow(CStringArray* row, CPtrArray* accounts, CTradeResultWriter* result) override;
  BOOL OnRowEnd(const MSXML2::IXMLDOMElement& row, int context, int rowIndex, CAnswerReader* reader) override;
  const char* GetHandlerName() const override { return "CXMLParser_Order"; }

 protected:
  const TSFieldMapEntry* FieldMap() const override;
  bool Accepts(TSRecord* record, CAnswerReader* reader) override;
};
