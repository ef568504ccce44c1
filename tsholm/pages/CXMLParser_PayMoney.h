// Net payment amounts by trade date and payment date.
#pragma once

#include "tsholm/pages/CXMLParser_RecordsPage.h"

class CXMLParser_PayMoney : public CXMLParser_RecordsPage {
 public:
  std::string GetPageFile() const override { return "ePayMoney.aspx"; }
  const char* GetHandlerName() const override { return "CXMLParser_PayMoney"; }

 protected:
  const TSFieldMapEntry* FieldMap() const override;
};
