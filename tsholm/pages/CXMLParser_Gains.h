// Realised gains per trade.
#pragma once

#include "tsholm/pages/CXMLParser_RecordsPage.h"

class CXMLParser_Gains : public CXMLParser_RecordsPage {
 public:
  std::string GetPageFile() const override { return "eGains.aspx"; }
  BOOL OnRowEnd(const MSXML2::IXMLDOMElement& row, int context, int rowIndex, CAnswerReader* reader) override;
  const char* GetHandlerName() const override { return "CXMLParser_Gains"; }

 protected:
  const TSFieldMapEntry* FieldMap() const override;
};
