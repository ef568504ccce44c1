#include "tsholm/pages/CXMLParser_HisMatchEx.h"

#include "tsholm/pages/TSConvert.h"
#include "tsholm/pages/TSFieldMap.h"
#include "tsholm/pages/TSPageFunctions.h"

const TSFieldMapEntry* CXMLParser_HisMatchEx::FieldMap() const {
  static const std::vector<TSFieldMapEntry> map = TSFieldMap()
                                                      .Fields(0, {"TDate", "TT", "StockID"})
                                                      .Fields(4, {"OT", "Price", "Qmatched"})
                                                      .Fields(9, {"Source", "CID", "OMID", "OID", "OrderNo", "AID"})
                                                      .Extras(0, {"BS", "MatchTime"})
                                                      .Build();
  return map.data();
}

BOOL CXMLParser_HisMatchEx::OnRowEnd(const MSXML2::IXMLDOMElement& row, int context, int rowIndex,
                                     CAnswerReader* reader) {
  reader->SetField(3, BSCodeToNumber(reader->GetExtra(0)));
  reader->SetField(8, MatchClock(reader->GetExtra(1)));
  reader->SetField(7, TSProductText(reader->GetField(5), reader->GetField(6)));
  return TRUE;
}

int CXMLParser_HisMatchEx::CompareRows(const int* context, const MSXML2::IXMLDOMElement& a,
                                       const MSXML2::IXMLDOMElement& b) {
  return CompareDateAndTime(a, b, "TDate", "MatchTime");
}
