// Cancels several stock orders, possibly of several accounts, in one request. Each order the
// request names is kept as an order record in the caller's record list; the server answers per
// order, with an error code and text for an order it could not cancel.
#pragma once

#include "tsholm/pages/CXMLParser_StockOrderPage.h"

class CXMLParser_MultiCancelOrder : public CXMLParser_StockOrderPage {
 public:
  std::string GetPageFile() const override { return "eMultiCancelOrder.aspx"; }
  std::string GetApiName() const override { return "eMultiCancelOrder"; }
  BOOL AcceptsAccountList() const override { return TRUE; }
  BOOL SendsRowList() const override { return TRUE; }
  CStringArray* TransformRow(CStringArray* row, CPtrArray* accounts, CTradeResultWriter* result) override;
  BOOL OnRowEnd(const MSXML2::IXMLDOMElement& row, int context, int rowIndex, CAnswerReader* reader) override;
  const char* GetHandlerName() const override { return "CXMLParser_MultiCancelOrder"; }

 protected:
  const TSFieldMapEntry* FieldMap() const override;
  bool Accepts(TSRecord* record, CAnswerReader* reader) override;
};
