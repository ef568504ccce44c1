// The caveats of the account's group: the server's Data element, handed back unchanged as the Info
// block.
#pragma once

#include "tsholm/pages/CXMLParser.h"

class CXMLParser_CaveatorGroup : public CXMLParser {
 public:
  std::string GetPageFile() const override { return "eCaveatorGroup.aspx"; }
  BOOL UsesResultParser() const override { return TRUE; }
  BOOL ParsePageData(const MSXML2::IXMLDOMNode& resultNode, CTradeResultWriter* result) override;
  const char* GetHandlerName() const override { return "CXMLParser_CaveatorGroup"; }
};
