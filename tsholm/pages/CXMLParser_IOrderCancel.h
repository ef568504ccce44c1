// Cancels one conditional order. Nothing is kept in the caller's record list.
#pragma once

#include "tsholm/pages/CXMLParser_OrderPage.h"

class CXMLParser_IOrderCancel : public CXMLParser_OrderPage {
 public:
  std::string GetPageFile() const override { return "eIOrderCancel.aspx"; }
  std::string GetApiName() const override { return "eIOrderCancel"; }
  CStringArray* TransformRow(CStringArray* row, CPtrArray* accounts, CTradeResultWriter* result) override;
  BOOL OnRowEnd(const MSXML2::IXMLDOMElement& row, int context, int rowIndex, CAnswerReader* reader) override;
  const char* GetHandlerName() const override { return "CXMLParser_IOrderCancel"; }

 protected:
  const TSFieldMapEntry* FieldMap() const override;
};
