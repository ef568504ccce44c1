// Places several stock orders, possibly for several accounts, in one request. Each order is kept
// as an order record in the caller's record list; the server answers per order, with an error
// code and text for an order it refused.
#pragma once

#include "tsholm/pages/CXMLParser_StockOrderPage.h"

class CXMLParser_MultiOrder : public CXMLParser_StockOrderPage {
 public:
  std::string GetPageFile() const override { return "eMultiOrder.aspx"; }
  std::string GetApiName() const override { return "eMultiOrder"; }
  BOOL AcceptsAccountList() const override { return TRUE; }
  BOOL SendsRowList() const override { return TRUE; }
  CStringArray* TransformRow(CStringArray* row, CPtrArray* accounts, CTradeResultWriter* result) override;
  BOOL OnRowEnd(const MSXML2::IXMLDOMElement& row, int context, int rowIndex, CAnswerReader* reader) override;
  const char* GetHandlerName() const override { return "CXMLParser_MultiOrder"; }

 protected:
  const TSFieldMapEntry* FieldMap() const override;
  bool Accepts(TSRecord* record, CAnswerReader* reader) override;
};
