// The service's trade dates: one Row per trading-session record (Kind "T") and per account type
// (Kind "A"), both as plain records in the server's order; the answer's ServerTime says when the
// server wrote them.
#pragma once

#include "tsholm/pages/CXMLParser_RecordsPage.h"

class CXMLParser_TDate : public CXMLParser_RecordsPage {
 public:
  std::string GetPageFile() const override { return "eTDate.aspx"; }
  const char* GetHandlerName() const override { return "CXMLParser_TDate"; }

 protected:
  const TSFieldMapEntry* FieldMap() const override;
};
