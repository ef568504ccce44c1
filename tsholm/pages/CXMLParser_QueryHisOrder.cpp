#include "tsholm/pages/CXMLParser_QueryHisOrder.h"

#include "tsholm/pages/TSConvert.h"
#include "tsholm/pages/TSFieldMap.h"
#include "tsholm/pages/TSPageFunctions.h"

namespace {

enum { kCreateTime, kBS, kQcurrent, kState, kCond };

}  // namespace

const TSFieldMapEntry* CXMLParser_QueryHisOrder::FieldMap() const {
  static const std::vector<TSFieldMapEntry> map =
      TSFieldMap()
          .Fields(0, {"TDate", "TT", "StockID"})
          .Fields(4, {"OT", "PriceType", "Price", "Qoriginal", "OrderNo", "Qmatched"})
          .Field("Source", 11)
          .Fields(15, {"StateMsg", "MatchPrice", "CodeMsg", "Code", "PayType"})
          .Field("ReplaceNo", 21)
          .Extras(0, {"CreateTime", "BS", "Qcurrent", "State", "Cond"})
          .Build();
  return map.data();
}

int CXMLParser_QueryHisOrder::CompareRows(const int* context, const MSXML2::IXMLDOMElement& a,
                                          const MSXML2::IXMLDOMElement& b) {
  return CompareCreateTimes(a, b, true);
}

BOOL CXMLParser_QueryHisOrder::OnRowEnd(const MSXML2::IXMLDOMElement& row, int context, int rowIndex,
                                        CAnswerReader* reader) {
  std::string date, time;
  if (SplitDateTimeMs(reader->GetExtra(kCreateTime), &date, &time)) {
    reader->SetField(12, date);
    reader->SetField(13, time);
  }
  reader->SetField(3, BSCodeToNumber(reader->GetExtra(kBS)));
  const std::string& state = reader->GetExtra(kState);
  reader->SetField(14, OpenStateFlag(state));
  reader->SetField(10, FinalQuantity(reader->GetField(7), reader->GetExtra(kQcurrent), state));
  reader->SetField(20, TSIntText(CondCodeToNumber(reader->GetExtra(kCond))));
  return TRUE;
}
