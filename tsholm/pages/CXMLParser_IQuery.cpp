#include "tsholm/pages/CXMLParser_IQuery.h"

#include <strings.h>

#include "tsholm/pages/TSCondOrderRecord.h"
#include "tsholm/pages/TSConvert.h"
#include "tsholm/pages/TSFieldMap.h"
#include "tsholm/pages/TSPageFunctions.h"

namespace {

enum {
  kBS = 0,
  kQmatched = 2,
  kQnext,
  kCanCancel,
  kCanExecute,
  kCreateTime,
  kState,
  kUpdateTime,
  kClosed,
  kConfirmTime,
  kCanSuspend,
  kReachType = 13
};

}  // namespace

const TSFieldMapEntry* CXMLParser_IQuery::FieldMap() const {
  static const std::vector<TSFieldMapEntry> map =
      TSFieldMap()
          .Fields(0, {"EndDate", "TT", "StockID"})
          .Fields(4, {"OT", "PriceType", "Price", "Qoriginal", "IOID"})
          .Field("IOID", 17)
          .Field("IOID", 20)
          .Field("FromDate", 9)
          .Field("Qcancel", 11)
          .Field("StateMsg", 16)
          .Field("Source", 18)
          .Field("CodeMsg", 19)
          .Fields(21, {"AID", "Qcurrent", "PayType", "AvgPrice", "UpdateDate", "UpdateTime"})
          .Extra("UpdateTime", kUpdateTime)
          .Fields(27, {"Code", "PromoteBroker", "TTime"})
          .Fields(31, {"ComparePrice", "CompareQty", "TQty", "TSec", "Exch", "Date", "Qfail", "State"})
          .Extra("State", kState)
          .Field("TargetTime", 39)
          .Extra("BS", kBS)
          .Extras(kQmatched, {"Qmatched", "Qnext", "CanCancel", "CanExecute", "CreateTime"})
          .Extras(kClosed, {"Closed", "ConfirmTime", "CanSuspend"})
          .Extra("ReachType", kReachType)
          .Build();
  return map.data();
}

const TSFieldMapEntry* CXMLParser_IQuery::DetailMap() const {
  static const std::vector<TSFieldMapEntry> map =
      TSFieldMap()
          .Extras(0, {"Action", "CreateTime", "Qcancel", "Qcurrent", "ODID", "TDate", "TT", "StockID", "BS", "OT",
                      "Price", "Qmatched", "IOID", "MatchTime", "Fee", "Tax", "OID", "OMID"})
          .Build();
  return map.data();
}

int CXMLParser_IQuery::CompareRows(const int* context, const MSXML2::IXMLDOMElement& a,
                                   const MSXML2::IXMLDOMElement& b) {
  return CompareCreateTimes(a, b, false);
}

BOOL CXMLParser_IQuery::OnRowEnd(const MSXML2::IXMLDOMElement& row, int context, int rowIndex, CAnswerReader* reader) {
  auto extra = [reader](int i) -> const std::string& { return reader->GetExtra(i); };
  auto f = [reader](int i) { return TSText(reader->GetField(i)); };
  std::string bs = BSCodeToNumber(extra(kBS));
  std::string flags = YBits(extra(kCanCancel), extra(kCanExecute), extra(kCanSuspend));
  std::string pending = PendingStateFlag(extra(kState));
  std::string reach = strcasecmp(extra(kReachType).c_str(), "10") == 0 ? "1" : "0";
  reader->SetField(3, bs);
  reader->SetField(10, extra(kQmatched));
  reader->SetField(12, flags);
  std::string date, time;
  if (SplitDateTime(extra(kCreateTime), &date, &time)) {
    reader->SetField(13, date);
    reader->SetField(14, time);
  }
  reader->SetField(15, pending);
  reader->SetField(30, reach);

  TSStatusBlock* status = StatusOf(reader);
  if (!RecordListOf(status)) return TRUE;
  auto* cond = new TSCondOrderRecord;
  cond->AccountId = f(21);
  cond->Date = f(36);
  cond->FromDate = f(9);
  cond->EndDate = f(0);
  cond->TT = f(1);
  cond->StockID = f(2);
  cond->BS = TSText(bs);
  cond->OT = f(4);
  cond->PriceType = f(5);
  cond->Price = f(6);
  cond->Qoriginal = f(7);
  cond->IOID = f(8);
  cond->Qmatched = TSText(extra(kQmatched));
  cond->Qfail = f(37);
  cond->Qcancel = f(11);
  cond->Flags = TSText(flags);
  cond->CreateDate = TSText(date);
  cond->CreateClock = TSText(time);
  cond->PendingFlag = TSText(pending);
  cond->State = TSText(extra(kState));
  cond->StateMsg = f(16);
  cond->IOID2 = f(17);
  cond->Source = f(18);
  cond->Code = f(27);
  cond->CodeMsg = f(19);
  cond->Qcurrent = f(22);
  cond->Qunmatched.Format("%lld", static_cast<long long>(TSFieldInt(cond->Qcurrent)) - TSFieldInt(cond->Qmatched));
  cond->PayType = f(23);
  cond->AvgPrice = f(24);
  cond->UpdateDate = f(25);
  cond->UpdateTime = f(26);
  cond->TargetTime = f(39);
  cond->PromoteBroker = f(28);
  cond->TTime = f(29);
  cond->ReachType = TSText(reach);
  cond->ComparePrice = f(31);
  cond->CompareQty = f(32);
  cond->TQty = f(33);
  cond->TSec = f(34);
  cond->Exch = f(35);
  cond->State2 = f(38);
  AppendRecord(status, cond);
  return TRUE;
}

BOOL CXMLParser_IQuery::OnDetailEnd(const MSXML2::IXMLDOMElement& subrow, int context, int rowIndex, int subIndex,
                                    CAnswerReader* reader) {
  auto extra = [reader](int i) -> const std::string& { return reader->GetDetailExtra(i); };
  reader->SetDetailField(0, ValidCondAction(extra(0)));
  std::string date, time;
  if (SplitDateTime(extra(1), &date, &time)) {
    reader->SetDetailField(1, date);
    reader->SetDetailField(2, time);
  }
  reader->SetDetailField(3, extra(2));
  reader->SetDetailField(4, extra(3));
  reader->SetDetailField(5, extra(10));
  reader->SetDetailField(6, extra(11));
  return TRUE;
}
