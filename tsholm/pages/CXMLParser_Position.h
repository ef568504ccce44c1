// The account's position data: the server's Data element, handed back unchanged as the Info block.
#pragma once

#include "tsholm/pages/CXMLParser.h"

class CXMLParser_Position : public CXMLParser {
 public:
  std::string GetPageFile() const override { return "ePosition.aspx"; }
  BOOL UsesResultParser() const override { return TRUE; }
  BOOL ParsePageData(const MSXML2::IXMLDOMNode& resultNode, CTradeResultWriter* result) override;
  const char* GetHandlerName() const override { return "CXMLParser_Position"; }
};
