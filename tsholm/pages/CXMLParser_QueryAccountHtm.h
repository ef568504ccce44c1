// The account's details as the server's own text (HTML), handed back whole in a CDATA section.
#pragma once

#include "tsholm/pages/CXMLParser.h"

class CXMLParser_QueryAccountHtm : public CXMLParser {
 public:
  std::string GetPageFile() const override { return "eQueryAccountHtm.aspx"; }
  BOOL UsesResultParser() const override { return TRUE; }
  BOOL ParsePageData(const MSXML2::IXMLDOMNode& resultNode, CTradeResultWriter* result) override;
  const char* GetHandlerName() const override { return "CXMLParser_QueryAccountHtm"; }
};
