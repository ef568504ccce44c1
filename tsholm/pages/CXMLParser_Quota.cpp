/*
 * Hands the answer's data on through CopyDataAsInfo and reports its outcome as TRUE or FALSE.
 */
#include "tsholm/pages/CXMLParser_Quota.h"

#include "tsholm/pages/TSPageFunctions.h"

BOOL CXMLParser_Quota::ParsePageData(const MSXML2::IXMLDOMNode& resultNode, CTradeResultWriter* result) {
  return CopyDataAsInfo(resultNode, result) ? TRUE : FALSE;
}
