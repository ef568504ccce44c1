// The customer's underwriting orders, one Record per order.
#pragma once

#include "tsholm/pages/CXMLParser_RecordsPage.h"

// Overrides neither SortDirection nor IsSummaryPage, so the rows keep the server's order and
// become Records; the class has no Subrow map either.
class CXMLParser_QueryUnderwriting : public CXMLParser_RecordsPage {
 public:
  std::string GetPageFile() const override { return "eQueryUnderwriting.aspx"; }
  BOOL LogsAnswer() const override { return TRUE; }
  const char* GetHandlerName() const override { return "CXMLParser_QueryUnderwriting"; }

 protected:
  const TSFieldMapEntry* FieldMap() const override;
};
