// Sets up one conditional order: the server holds it and sends it to the market when its
// condition is met. The order is kept as a conditional-order record in the caller's record list
// and gets its id and date from the answer.
#pragma once

#include "tsholm/pages/CXMLParser_CondOrderPage.h"

class CXMLParser_IOrderSet : public CXMLParser_CondOrderPage {
 public:
  std::string GetPageFile() const override { return "eIOrderSet.aspx"; }
  std::string GetApiName() const override { return "eIOrderSet"; }
  CStringArray* TransformRow(CStringArray* row, CPtrArray* accounts, CTradeResultWriter* result) override;
  const char* GetHandlerName() const override { return "CXMLParser_IOrderSet"; }
};
