#include "tsholm/pages/CXMLParser_CancelUnderwriting.h"

#include "tsholm/pages/TSPageFunctions.h"

BOOL CXMLParser_CancelUnderwriting::ParsePageData(const MSXML2::IXMLDOMNode& resultNode, CTradeResultWriter* result) {
  return TextAsRecords(resultNode, result) ? TRUE : FALSE;
}
