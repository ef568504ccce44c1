// The account's credit figures: the one Row of the answer as the Summary block.
#pragma once

#include "tsholm/pages/CXMLParser_RecordsPage.h"

class CXMLParser_Credit : public CXMLParser_RecordsPage {
 public:
  std::string GetPageFile() const override { return "eCredit.aspx"; }
  BOOL IsTradeRequest() const override { return TRUE; }
  const char* GetHandlerName() const override { return "CXMLParser_Credit"; }

 protected:
  const TSFieldMapEntry* FieldMap() const override;
  bool IsSummaryPage() const override { return true; }
};
