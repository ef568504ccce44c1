#include "tsholm/pages/CXMLParser_Caveator.h"

#include "tsholm/pages/TSPageFunctions.h"

BOOL CXMLParser_Caveator::ParsePageData(const MSXML2::IXMLDOMNode& resultNode, CTradeResultWriter* result) {
  return CopyDataAsInfo(resultNode, result) ? TRUE : FALSE;
}
