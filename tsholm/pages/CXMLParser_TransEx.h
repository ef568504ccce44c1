// Transaction details: the transaction page read with a shorter map.
#pragma once

#include "tsholm/pages/CXMLParser_RecordsPage.h"

class CXMLParser_TransEx : public CXMLParser_RecordsPage {
 public:
  std::string GetPageFile() const override { return "eTrans.aspx"; }
  BOOL IsTradeRequest() const override { return TRUE; }
  const char* GetHandlerName() const override { return "CXMLParser_TransEx"; }

 protected:
  const TSFieldMapEntry* FieldMap() const override;
};
