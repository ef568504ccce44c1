// Positions with their rents, fees, interest, margin and maturity dates.
#pragma once

#include "tsholm/pages/CXMLParser_RecordsPage.h"

class CXMLParser_PositionListRent : public CXMLParser_RecordsPage {
 public:
  std::string GetPageFile() const override { return "ePositionlist.aspx"; }
  BOOL IsTradeRequest() const override { return TRUE; }
  const char* GetHandlerName() const override { return "CXMLParser_PositionListRent"; }

 protected:
  const TSFieldMapEntry* FieldMap() const override;
};
