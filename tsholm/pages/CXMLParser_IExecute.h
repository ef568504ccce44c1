// Triggers one conditional order at once. The conditional order the request names is kept as a
// record in the caller's record list and completed from the answer.
#pragma once

#include "tsholm/pages/CXMLParser_CondOrderPage.h"

class CXMLParser_IExecute : public CXMLParser_CondOrderPage {
 public:
  std::string GetPageFile() const override { return "eIExecute.aspx"; }
  std::string GetApiName() const override { return "eIExecute"; }
  CStringArray* TransformRow(CStringArray* row, CPtrArray* accounts, CTradeResultWriter* result) override;
  const char* GetHandlerName() const override { return "CXMLParser_IExecute"; }
};
