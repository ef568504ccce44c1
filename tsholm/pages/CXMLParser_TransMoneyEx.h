// Buy and sell amounts with their dates, gains and a total net.
#pragma once

#include "tsholm/pages/CXMLParser_RecordsPage.h"

class CXMLParser_TransMoneyEx : public CXMLParser_RecordsPage {
 public:
  std::string GetPageFile() const override { return "eTransMoney.aspx"; }
  const char* GetHandlerName() const override { return "CXMLParser_TransMoneyEx"; }

 protected:
  const TSFieldMapEntry* FieldMap() const override;
};
