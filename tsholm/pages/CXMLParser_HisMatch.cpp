#include "tsholm/pages/CXMLParser_HisMatch.h"

#include "tsholm/pages/TSConvert.h"
#include "tsholm/pages/TSFieldMap.h"
#include "tsholm/pages/TSPageFunctions.h"

const TSFieldMapEntry* CXMLParser_HisMatch::FieldMap() const {
  static const std::vector<TSFieldMapEntry> map =
      TSFieldMap()
          .Fields(0, {"TDate", "TT", "StockID"})
          .Fields(4, {"OT", "Price", "Qmatched", "MatchAMT"})
          .Fields(9, {"Source", "CID", "OMID", "OID", "OrderNo", "AID", "StockName", "Fee", "Tax", "Interest",
                      "DBGuarantee", "CRDBAmount", "DBFee", "BuyAMT", "SellAMT", "Net", "Note", "Flag"})
          .Extras(0, {"BS", "MatchTime"})
          .Build();
  return map.data();
}

BOOL CXMLParser_HisMatch::OnRowEnd(const MSXML2::IXMLDOMElement& row, int context, int rowIndex,
                                   CAnswerReader* reader) {
  reader->SetField(3, BSCodeToNumber(reader->GetExtra(0)));
  reader->SetField(8, reader->GetExtra(1));
  return TRUE;
}

int CXMLParser_HisMatch::CompareRows(const int* context, const MSXML2::IXMLDOMElement& a,
                                     const MSXML2::IXMLDOMElement& b) {
  return CompareDateAndTime(a, b, "TDate", "MatchTime");
}
