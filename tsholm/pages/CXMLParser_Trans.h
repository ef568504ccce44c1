// Transaction details with payment, charge and erasure data. The server names some of its
// attributes by number (F1 ... F13); they are its names, not result fields.
#pragma once

#include "tsholm/pages/CXMLParser_RecordsPage.h"

class CXMLParser_Trans : public CXMLParser_RecordsPage {
 public:
  std::string GetPageFile() const override { return "eTrans.aspx"; }
  BOOL IsTradeRequest() const override { return TRUE; }
  BOOL OnRowEnd(const MSXML2::IXMLDOMElement& row, int context, int rowIndex, CAnswerReader* reader) override;
  const char* GetHandlerName() const override { return "CXMLParser_Trans"; }

 protected:
  const TSFieldMapEntry* FieldMap() const override;
};
