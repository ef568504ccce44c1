// The bank balance history, with the creation time split into date and time.
#pragma once

#include "tsholm/pages/CXMLParser_RecordsPage.h"

class CXMLParser_BankBalance : public CXMLParser_RecordsPage {
 public:
  std::string GetPageFile() const override { return "eBankBalance.aspx"; }
  BOOL OnRowEnd(const MSXML2::IXMLDOMElement& row, int context, int rowIndex, CAnswerReader* reader) override;
  const char* GetHandlerName() const override { return "CXMLParser_BankBalance"; }

 protected:
  const TSFieldMapEntry* FieldMap() const override;
};
