/*
 * Puts the answer's first Data element, markup included, inside an Info element without looking at
 * its contents.
 */
#include "tsholm/pages/CXMLParser_TablePage.h"

#include "tsholm/xml/CTradeResultWriter.h"

BOOL CXMLParser_TablePage::ParsePageData(const MSXML2::IXMLDOMNode& resultNode, CTradeResultWriter* result) {
  MSXML2::IXMLDOMNode data = resultNode.selectSingleNode("Data");
  if (!data) return TRUE;  // a bare /Result: success without records
  result->SetInfoXml("<Info>" + data.Getxml() + "</Info>");
  return TRUE;
}
