#include "tsholm/pages/CXMLParser_AnyPage.h"

#include <stdexcept>

#include "tsholm/xml/CTradeResultWriter.h"

bool CXMLParser_AnyPage::IsPlainPageName(const std::string& name) {
  // A page file must fit the longest address the client sends (2047 characters) whole.
  if (name.empty() || name.size() + 5 > 2047) return false;
  for (unsigned char c : name) {
    bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

std::string CXMLParser_AnyPage::GetPageFile() const {
  if (!IsPlainPageName(PageName)) return std::string();
  return PageName + ".aspx";
}

void CXMLParser_AnyPage::ComposeBlockRequest(int pwdLevel, const std::string& server, CPtrArray* accounts,
                                             CPtrArray* rows, CMapStringToPtr* blockMap, CTradeResultWriter* result) {
  // Refused before anything is built: the request cycle turns this into result code 8001.
  if (!IsPlainPageName(PageName)) throw std::invalid_argument("page name");
  CXMLParser::ComposeBlockRequest(pwdLevel, server, accounts, rows, blockMap, result);
}

BOOL CXMLParser_AnyPage::ParsePageData(const MSXML2::IXMLDOMNode& resultNode, CTradeResultWriter* result) {
  MSXML2::IXMLDOMNode data = resultNode.selectSingleNode("Data");
  if (!data) return FALSE;
  std::string xml = data.Getxml();
  if (xml.empty()) return FALSE;
  result->SetInfoXml("<Info>" + xml + "</Info>");
  return TRUE;
}
