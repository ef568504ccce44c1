#include "tsholm/pages/CXMLParser_CaveatorGroup.h"

#include "tsholm/pages/TSPageFunctions.h"

BOOL CXMLParser_CaveatorGroup::ParsePageData(const MSXML2::IXMLDOMNode& resultNode, CTradeResultWriter* result) {
  return CopyDataAsInfo(resultNode, result) ? TRUE : FALSE;
}
