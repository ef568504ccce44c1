#include "tsholm/pages/CXMLParser_CASignCheck.h"

#include "tsholm/net/CFormParamList.h"
#include "tsholm/net/TSTextConvert.h"
#include "tsholm/pages/TSPageFunctions.h"

std::string CXMLParser_CASignCheck::BuildParameters(int pwdLevel, CPtrArray* accounts, TSCASign* caSign,
                                                    CPtrArray* rows, CTradeResultWriter* result, bool apiMode) {
  CFormParamList params(ContextText, CaList1, CaList2, CaText);
  if (rows && rows->GetSize() > 0 && rows->GetAt(0)) {
    const CStringArray* row = static_cast<const CStringArray*>(rows->GetAt(0));
    if (row->GetSize() > 0) params.AddParam("u1", TSView(row->GetAt(0)), true);
  }
  params.AddParam("u6", "5", false);
  // The five texts go out even when empty: the check is about the signature.
  TSCASign empty;
  const TSCASign& ca = caSign ? *caSign : empty;
  params.AddParam("ca0", TSView(ca.CA0), true);
  params.AddParam("ca1", TSView(ca.CA1), true);
  params.AddParam("ca2", TSView(ca.CA2), true);
  params.AddParam("ca3", TSView(ca.CA3), true);
  params.AddParam("ca5", TSView(ca.CA5), true);
  return params.GetText();
}

BOOL CXMLParser_CASignCheck::ParsePageData(const MSXML2::IXMLDOMNode& resultNode, CTradeResultWriter* result) {
  return CopyDataAsInfo(resultNode, result) ? TRUE : FALSE;
}
