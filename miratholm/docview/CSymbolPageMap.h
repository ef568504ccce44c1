// Which page opens for a symbol, keyed by "exchange,ST,SST" (the exchange id and two symbol-table
// categories), and the special system pages, read from the configuration document's
// DefaultPageMap and SpPage elements.
#pragma once
#include <map>

#include "platform/mfc/CString.h"
#include "platform/xml/msxml.h"

class CSymbolPageMap {
 public:
  // Reads DefaultPageMap, then SpPage; FALSE when DefaultPageMap is missing, an ExchID has no
  // ID, or a Page has no Name (what was read before stays).
  BOOL Load(const MSXML2::IXMLDOMElement& root);
  CString LookUpPage(const CString& strKey) const;
  // An address holding the resource-file macro whose name after it is a special page.
  BOOL IsSpecialPage(const CString& strAddress) const;
  void Clear();
  int GetPageCount() const { return (int)m_pages.size(); }

 private:
  std::map<std::string, CString> m_pages;
  std::map<std::string, CString> m_special;
};
