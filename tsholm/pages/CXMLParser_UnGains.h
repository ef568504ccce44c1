// Unrealised gains per holding.
#pragma once

#include "tsholm/pages/CXMLParser_RecordsPage.h"

// Reads one Row per holding in the server's order. Field 5 comes from OnRowEnd and not from the
// map, so moving it means changing both methods.
class CXMLParser_UnGains : public CXMLParser_RecordsPage {
 public:
  std::string GetPageFile() const override { return "eUnGains.aspx"; }
  BOOL LogsAnswer() const override { return TRUE; }
  BOOL OnRowEnd(const MSXML2::IXMLDOMElement& row, int context, int rowIndex, CAnswerReader* reader) override;
  const char* GetHandlerName() const override { return "CXMLParser_UnGains"; }

 protected:
  const TSFieldMapEntry* FieldMap() const override;
};
