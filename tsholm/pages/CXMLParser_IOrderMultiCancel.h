// Cancels several conditional orders, possibly of several accounts, in one request. Each
// conditional order the request names is kept as a record (date and id only) in the caller's
// record list; the server answers per order, with an error code and text for a refusal.
#pragma once

#include "tsholm/pages/CXMLParser_OrderPage.h"

class CXMLParser_IOrderMultiCancel : public CXMLParser_OrderPage {
 public:
  std::string GetPageFile() const override { return "eIOrderMultiCancel.aspx"; }
  std::string GetApiName() const override { return "eIOrderMultiCancel"; }
  BOOL AcceptsAccountList() const override { return TRUE; }
  BOOL SendsRowList() const override { return TRUE; }
  CStringArray* TransformRow(CStringArray* row, CPtrArray* accounts, CTradeResultWriter* result) override;
  BOOL OnRowEnd(const MSXML2::IXMLDOMElement& row, int context, int rowIndex, CAnswerReader* reader) override;
  const char* GetHandlerName() const override { return "CXMLParser_IOrderMultiCancel"; }

 protected:
  const TSFieldMapEntry* FieldMap() const override;
};
