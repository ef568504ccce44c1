// Changes or cancels one stock order. The order as the request names it is kept as an order
// record in the caller's record list and completed from the server's answer.
#pragma once

#include "tsholm/pages/CXMLParser_StockOrderPage.h"

class CXMLParser_ModifyOrder : public CXMLParser_StockOrderPage {
 public:
  std::string GetPageFile() const override { return "eModifyOrder.aspx"; }
  std::string GetApiName() const override { return "eModifyOrder"; }
  CStringArray* TransformRow(CStringArray* row, CPtrArray* accounts, CTradeResultWriter* result) override;
  BOOL OnRowEnd(const MSXML2::IXMLDOMElement& row, int context, int rowIndex, CAnswerReader* reader) override;
  const char* GetHandlerName() const override { return "CXMLParser_ModifyOrder"; }

 protected:
  const TSFieldMapEntry* FieldMap() const override;
  bool Accepts(TSRecord* record, CAnswerReader* reader) override;
};
