// Positions with their CR and DB amounts and quantities.
#pragma once

#include "tsholm/pages/CXMLParser_RecordsPage.h"

class CXMLParser_PositionList : public CXMLParser_RecordsPage {
 public:
  std::string GetPageFile() const override { return "ePositionList.aspx"; }
  BOOL IsTradeRequest() const override { return TRUE; }
  const char* GetHandlerName() const override { return "CXMLParser_PositionList"; }

 protected:
  const TSFieldMapEntry* FieldMap() const override;
};
