#include "tsholm/pages/CXMLParser_OrderUnderwriting.h"

#include "tsholm/pages/TSPageFunctions.h"

BOOL CXMLParser_OrderUnderwriting::ParsePageData(const MSXML2::IXMLDOMNode& resultNode, CTradeResultWriter* result) {
  return TextAsRecords(resultNode, result) ? TRUE : FALSE;
}
