#include "tsholm/pages/CXMLParser_AccountStatusHtm.h"

#include "tsholm/pages/TSPageFunctions.h"

BOOL CXMLParser_AccountStatusHtm::ParsePageData(const MSXML2::IXMLDOMNode& resultNode, CTradeResultWriter* result) {
  return TextAsRecords(resultNode, result) ? TRUE : FALSE;
}
