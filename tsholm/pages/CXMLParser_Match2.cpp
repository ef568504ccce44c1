#include "tsholm/pages/CXMLParser_Match2.h"

#include "tsholm/pages/TSConvert.h"
#include "tsholm/pages/TSFieldMap.h"
#include "tsholm/pages/TSMatchRecord.h"
#include "tsholm/pages/TSPageFunctions.h"

const TSFieldMapEntry* CXMLParser_Match2::FieldMap() const {
  static const std::vector<TSFieldMapEntry> map =
      TSFieldMap()
          .Fields(0, {"TDate", "TT", "StockID"})
          .Fields(4, {"OT", "Price", "Qmatched"})
          .Field("OrderNo", 8)
          .Fields(11, {"Fee", "Tax", "AID", "OID", "OMID", "StockName", "Source", "CID"})
          .Extras(0, {"BS", "MatchTime"})
          .Build();
  return map.data();
}

int CXMLParser_Match2::CompareRows(const int* context, const MSXML2::IXMLDOMElement& a,
                                   const MSXML2::IXMLDOMElement& b) {
  return CompareDateAndTime(a, b, "TDate", "MatchTime");
}

BOOL CXMLParser_Match2::OnRowEnd(const MSXML2::IXMLDOMElement& row, int context, int rowIndex, CAnswerReader* reader) {
  const std::string& matchTime = reader->GetExtra(1);
  reader->SetField(3, BSCodeToNumber(reader->GetExtra(0)));
  reader->SetField(7, TSProductText(reader->GetField(5), reader->GetField(6)));
  reader->SetField(9, reader->GetField(0));
  reader->SetField(10, MatchClock(matchTime));
  reader->SetField(19, MatchStamp(matchTime));

  TSStatusBlock* status = StatusOf(reader);
  if (!RecordListOf(status)) return TRUE;
  auto* match = new TSMatchRecord;
  auto f = [reader](int i) { return TSText(reader->GetField(i)); };
  match->AccountId = f(13);
  match->TDate = f(0);
  match->TT = f(1);
  match->StockID = f(2);
  match->StockName = f(16);
  match->BS = f(3);
  match->OT = f(4);
  match->Price = f(5);
  match->Qmatched = f(6);
  match->Amount = f(7);
  match->OrderNo = f(8);
  match->MatchDate = f(9);
  match->MatchClock = f(10);
  match->Fee = f(11);
  match->Tax = f(12);
  match->OID = f(14);
  match->OMID = f(15);
  match->Source = f(17);
  match->CID = f(18);
  match->MatchTime = f(19);
  AppendRecord(status, match);
  RaiseUpdateStamp(status, TSFieldInt(match->MatchDate), TSFieldInt(match->MatchClock));
  EnterRecordKeys(status, match);
  return TRUE;
}
