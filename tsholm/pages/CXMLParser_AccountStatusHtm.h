// The account's status as the server's own text (HTML), handed back whole in a CDATA section.
#pragma once

#include "tsholm/pages/CXMLParser.h"

class CXMLParser_AccountStatusHtm : public CXMLParser {
 public:
  std::string GetPageFile() const override { return "eAccountStatusHtm.aspx"; }
  BOOL UsesResultParser() const override { return TRUE; }
  BOOL ParsePageData(const MSXML2::IXMLDOMNode& resultNode, CTradeResultWriter* result) override;
  const char* GetHandlerName() const override { return "CXMLParser_AccountStatusHtm"; }
};
