// Buy and sell amounts, fees, tax and nets.
#pragma once

#include "tsholm/pages/CXMLParser_RecordsPage.h"

class CXMLParser_TransMoney : public CXMLParser_RecordsPage {
 public:
  std::string GetPageFile() const override { return "eTransMoney.aspx"; }
  const char* GetHandlerName() const override { return "CXMLParser_TransMoney"; }

 protected:
  const TSFieldMapEntry* FieldMap() const override;
};
