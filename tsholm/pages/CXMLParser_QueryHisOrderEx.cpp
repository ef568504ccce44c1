#include "tsholm/pages/CXMLParser_QueryHisOrderEx.h"

#include "tsholm/pages/TSConvert.h"
#include "tsholm/pages/TSFieldMap.h"
#include "tsholm/pages/TSPageFunctions.h"

namespace {

enum { kCreateTime, kBS, kQcurrent, kState, kUpdateTime, kConfirmTime };

}  // namespace

const TSFieldMapEntry* CXMLParser_QueryHisOrderEx::FieldMap() const {
  static const std::vector<TSFieldMapEntry> map =
      TSFieldMap()
          .Fields(0, {"OID", "AID", "TDate"})
          .Fields(5, {"TT", "OT"})
          .Fields(8, {"StockID", "Qoriginal", "Price", "PriceType", "OrderNo"})
          .Fields(14, {"Qmatched", "MatchPrice"})
          .Fields(18, {"Code", "CodeMsg"})
          .Fields(21, {"StateMsg", "Source", "PayType", "StockName"})
          .Field("CID", 27)
          .Extras(0, {"CreateTime", "BS", "Qcurrent", "State", "UpdateTime", "ConfirmTime"})
          .Build();
  return map.data();
}

const TSFieldMapEntry* CXMLParser_QueryHisOrderEx::DetailMap() const {
  static const std::vector<TSFieldMapEntry> map =
      TSFieldMap()
          .Extras(0, {"Action",  "CreateTime", "Qcancel", "Qcurrent", "ODID",     "TDate",   "TT",
                      "StockID", "BS",         "OT",      "Price",    "Qmatched", "OrderNo", "MatchTime",
                      "Fee",     "Tax",        "OID",     "OMID",     "CID",      "Source",  "ConfirmTime"})
          .Build();
  return map.data();
}

int CXMLParser_QueryHisOrderEx::CompareRows(const int* context, const MSXML2::IXMLDOMElement& a,
                                            const MSXML2::IXMLDOMElement& b) {
  return CompareCreateTimes(a, b, false);
}

BOOL CXMLParser_QueryHisOrderEx::OnRowEnd(const MSXML2::IXMLDOMElement& row, int context, int rowIndex,
                                          CAnswerReader* reader) {
  std::string date, time;
  if (SplitDateTime(reader->GetExtra(kCreateTime), &date, &time)) {
    reader->SetField(3, date);
    reader->SetField(4, time);
  }
  reader->SetField(7, BSCodeToNumber(reader->GetExtra(kBS)));
  const std::string& state = reader->GetExtra(kState);
  reader->SetField(20, OpenStateFlag(state));
  reader->SetField(13, FinalQuantity(reader->GetField(9), reader->GetExtra(kQcurrent), state));
  if (SplitDateTime(reader->GetExtra(kUpdateTime), &date, &time)) {
    reader->SetField(25, date);
    reader->SetField(26, time);
  }
  date.clear();
  time.clear();
  SplitDateTime(reader->GetExtra(kConfirmTime), &date, &time);
  reader->SetField(16, date);
  reader->SetField(17, time);
  return TRUE;
}

BOOL CXMLParser_QueryHisOrderEx::OnDetailEnd(const MSXML2::IXMLDOMElement& subrow, int context, int rowIndex,
                                             int subIndex, CAnswerReader* reader) {
  auto extra = [reader](int i) -> const std::string& { return reader->GetDetailExtra(i); };
  reader->SetDetailField(0, ValidFillAction(extra(0)));
  std::string date, time;
  if (SplitDateTime(extra(1), &date, &time)) {
    reader->SetDetailField(1, date);
    reader->SetDetailField(2, time);
  }
  reader->SetDetailField(3, extra(2));
  reader->SetDetailField(4, extra(3));
  reader->SetDetailField(5, extra(10));
  reader->SetDetailField(6, extra(11));
  reader->SetDetailField(7, extra(18));
  reader->SetDetailField(8, extra(19));
  date.clear();
  time.clear();
  SplitDateTime(extra(20), &date, &time);
  reader->SetDetailField(9, date);
  reader->SetDetailField(10, time);
  return TRUE;
}
