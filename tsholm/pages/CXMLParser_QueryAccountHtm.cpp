#include "tsholm/pages/CXMLParser_QueryAccountHtm.h"

#include "tsholm/pages/TSPageFunctions.h"

BOOL CXMLParser_QueryAccountHtm::ParsePageData(const MSXML2::IXMLDOMNode& resultNode, CTradeResultWriter* result) {
  return TextAsRecords(resultNode, result) ? TRUE : FALSE;
}
