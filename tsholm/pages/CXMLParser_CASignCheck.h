// Checks the customer's certificate signature. The request is its own: the customer id, u6 and
// the five signature texts, with no account block and no tokens; the server's Data element comes
// back unchanged as the Info block.
#pragma once

#include "tsholm/pages/CXMLParser.h"

class CXMLParser_CASignCheck : public CXMLParser {
 public:
  std::string GetPageFile() const override { return "eCASignCheck.aspx"; }
  BOOL SendsCaSignature() const override { return TRUE; }
  BOOL UsesResultParser() const override { return TRUE; }
  std::string BuildParameters(int pwdLevel, CPtrArray* accounts, TSCASign* caSign, CPtrArray* rows,
                              CTradeResultWriter* result, bool apiMode) override;
  BOOL ParsePageData(const MSXML2::IXMLDOMNode& resultNode, CTradeResultWriter* result) override;
  const char* GetHandlerName() const override { return "CXMLParser_CASignCheck"; }
};
