#include "tsholm/pages/CXMLParser_Position.h"

#include "tsholm/pages/TSPageFunctions.h"

BOOL CXMLParser_Position::ParsePageData(const MSXML2::IXMLDOMNode& resultNode, CTradeResultWriter* result) {
  return CopyDataAsInfo(resultNode, result) ? TRUE : FALSE;
}
