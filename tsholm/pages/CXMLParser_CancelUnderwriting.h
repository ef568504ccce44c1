// Cancels an underwriting order; the server answers with a text, handed back whole in a CDATA
// section.
#pragma once

#include "tsholm/pages/CXMLParser.h"

class CXMLParser_CancelUnderwriting : public CXMLParser {
 public:
  std::string GetPageFile() const override { return "eCancelUnderwriting.aspx"; }
  std::string GetApiName() const override { return "eCancelUnderwriting"; }
  BOOL NeedsPassword(int pwdLevel) const override { return pwdLevel == 0 || pwdLevel == 1; }
  BOOL SendsCaSignature() const override { return TRUE; }
  BOOL IsTradeRequest() const override { return TRUE; }
  BOOL UsesResultParser() const override { return TRUE; }
  BOOL ParsePageData(const MSXML2::IXMLDOMNode& resultNode, CTradeResultWriter* result) override;
  const char* GetHandlerName() const override { return "CXMLParser_CancelUnderwriting"; }
};
