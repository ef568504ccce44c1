// The generic page handler: posts the single row of a request to the page the caller names
// (on the query server) and hands the answer's Data element back whole, as the Info block.
#pragma once

#include "tsholm/pages/CXMLParser.h"

class CXMLParser_AnyPage : public CXMLParser {
 public:
  // The page name followed by ".aspx". A name that is not a plain page name (letters, digits,
  // '_' and '-') gives an empty text: the caller's text must not be able to point the request
  // at another path or add a query.
  std::string GetPageFile() const override;
  BOOL UsesResultParser() const override { return TRUE; }
  BOOL LogsAnswer() const override { return TRUE; }
  void ComposeBlockRequest(int pwdLevel, const std::string& server, CPtrArray* accounts, CPtrArray* rows,
                           CMapStringToPtr* blockMap, CTradeResultWriter* result) override;
  BOOL ParsePageData(const MSXML2::IXMLDOMNode& resultNode, CTradeResultWriter* result) override;
  const char* GetHandlerName() const override { return "CXMLParser_AnyPage"; }

  // Letters, digits, '_' and '-' only, and not empty.
  static bool IsPlainPageName(const std::string& name);
};
