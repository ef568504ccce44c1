// Checks the state of the customer's certificates: the server's CA elements that name a type come
// back unchanged inside the Info block.
#pragma once

#include "tsholm/pages/CXMLParser.h"

class CXMLParser_CAStatusCheck : public CXMLParser {
 public:
  std::string GetPageFile() const override { return "eCAStatusCheck.aspx"; }
  BOOL SendsCaSignature() const override { return TRUE; }
  BOOL UsesResultParser() const override { return TRUE; }
  BOOL ParsePageData(const MSXML2::IXMLDOMNode& resultNode, CTradeResultWriter* result) override;
  const char* GetHandlerName() const override { return "CXMLParser_CAStatusCheck"; }
};
