// The issues open for underwriting orders, one Record per issue.
#pragma once

#include "tsholm/pages/CXMLParser_RecordsPage.h"

class CXMLParser_ListUnderwriting : public CXMLParser_RecordsPage {
 public:
  std::string GetPageFile() const override { return "eListUnderwriting.aspx"; }
  BOOL LogsAnswer() const override { return TRUE; }
  const char* GetHandlerName() const override { return "CXMLParser_ListUnderwriting"; }

 protected:
  const TSFieldMapEntry* FieldMap() const override;
};
