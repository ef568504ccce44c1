#include "tsholm/pages/CXMLParser_QueryAll2.h"

#include <strings.h>

#include "tsholm/pages/TSConvert.h"
#include "tsholm/pages/TSFieldMap.h"
#include "tsholm/pages/TSFillRecord.h"
#include "tsholm/pages/TSOrderRecord.h"
#include "tsholm/pages/TSPageFunctions.h"

namespace {

enum {
  kBS,
  kIsPreOrder,
  kQmatched,
  kQnext,
  kCanCancel,
  kCanModify,
  kCreateTime,
  kState,
  kUpdateTime,
  kClosed,
  kConfirmTime,
  kCanHigh,
  kCond
};

}  // namespace

const TSFieldMapEntry* CXMLParser_QueryAll2::FieldMap() const {
  static const std::vector<TSFieldMapEntry> map =
      TSFieldMap()
          .Fields(0, {"TDate", "TT", "StockID"})
          .Fields(4, {"OT", "PriceType", "Price", "Qoriginal", "OrderNo"})
          .Field("StateMsg", 16)
          .Field("OID", 17)
          .Field("OID", 20)
          .Field("Source", 18)
          .Field("CodeMsg", 19)
          .Fields(21, {"AID", "Qcurrent", "PayType", "AvgPrice"})
          .Fields(27, {"Code", "PromoteBroker", "Amt", "CID"})
          .Field("StockName", 37)
          .Extras(0, {"BS", "IsPreOrder", "Qmatched", "Qnext", "CanCancel", "CanModify", "CreateTime", "State",
                      "UpdateTime", "Closed", "ConfirmTime", "CanHigh", "Cond"})
          .Build();
  return map.data();
}

const TSFieldMapEntry* CXMLParser_QueryAll2::DetailMap() const {
  static const std::vector<TSFieldMapEntry> map =
      TSFieldMap()
          .Extras(0, {"Action",  "CreateTime", "Qcancel", "Qcurrent", "ODID",     "TDate",   "TT",
                      "StockID", "BS",         "OT",      "Price",    "Qmatched", "OrderNo", "MatchTime",
                      "Fee",     "Tax",        "OID",     "OMID",     "CID",      "Source",  "ConfirmTime"})
          .Build();
  return map.data();
}

CStringArray* CXMLParser_QueryAll2::TransformRow(CStringArray* row, CPtrArray* accounts, CTradeResultWriter* result) {
  if (row->GetSize() > 0) row->SetAt(0, TSFieldInt(row->GetAt(0)) == 5 ? "1" : "");
  if (row->GetSize() > 4) {
    int order = TSFieldInt(row->GetAt(4));
    if (order == 0) {
      row->SetAt(4, "");
    } else {
      KeepServerOrder = order;
    }
  }
  return row;
}

int CXMLParser_QueryAll2::CompareRows(const int* context, const MSXML2::IXMLDOMElement& a,
                                      const MSXML2::IXMLDOMElement& b) {
  return CompareCreateTimes(a, b, false);
}

BOOL CXMLParser_QueryAll2::OnRowEnd(const MSXML2::IXMLDOMElement& row, int context, int rowIndex,
                                    CAnswerReader* reader) {
  auto extra = [reader](int i) -> const std::string& { return reader->GetExtra(i); };
  auto f = [reader](int i) -> const std::string& { return reader->GetField(i); };
  std::string bs = BSCodeToNumber(extra(kBS));
  std::string preOrder = strcasecmp(extra(kIsPreOrder).c_str(), "Y") == 0 ? "1" : "0";
  std::string derived = DerivedQuantity(f(7), f(22), extra(kQnext), extra(kState));
  std::string flags = YBits(extra(kCanCancel), extra(kCanModify), extra(kCanHigh));
  std::string stateFlag = OpenStateFlag(extra(kState));
  reader->SetField(3, bs);
  reader->SetField(9, preOrder);
  reader->SetField(10, extra(kQmatched));
  reader->SetField(11, derived);
  reader->SetField(12, flags);
  std::string createDate, createTime, createClock;
  if (SplitDateTimeMs(extra(kCreateTime), &createDate, &createTime)) {
    createClock = createTime.substr(0, 6);
    reader->SetField(13, createDate);
    reader->SetField(14, createClock);
    reader->SetField(34, createTime);
  }
  reader->SetField(15, stateFlag);
  // The state code itself, for views that name the state by the service's own table.
  reader->SetField(38, extra(kState));
  std::string updateDate, updateTime, updateClock;
  if (SplitDateTimeMs(extra(kUpdateTime), &updateDate, &updateTime)) {
    updateClock = updateTime.substr(0, 6);
    reader->SetField(25, updateDate);
    reader->SetField(26, updateClock);
    reader->SetField(35, updateTime);
  } else {
    updateDate = f(0);
    reader->SetField(25, updateDate);
  }
  std::string confirmTime, confirmClock;
  if (TimeWithMs(extra(kConfirmTime), &confirmTime)) confirmClock = confirmTime.substr(0, 6);
  reader->SetField(32, confirmClock);
  reader->SetField(36, confirmTime);
  std::string cond = TSIntText(CondCodeToNumber(extra(kCond)));
  reader->SetField(33, cond);

  TSStatusBlock* status = StatusOf(reader);
  if (!RecordListOf(status)) return TRUE;
  auto* order = new TSOrderRecord;
  order->AccountId = TSText(f(21));
  order->TDate = TSText(f(0));
  order->TT = TSText(f(1));
  order->StockID = TSText(f(2));
  order->BS = TSText(bs);
  order->OT = TSText(f(4));
  order->PriceType = TSText(f(5));
  order->Price = TSText(f(6));
  order->Qoriginal = TSText(f(7));
  order->OrderNo = TSText(f(8));
  order->Type = TSText(preOrder);
  order->Qmatched = TSText(extra(kQmatched));
  order->Qderived = TSText(derived);
  order->Flags = TSText(flags);
  order->CreateDate = TSText(createDate);
  order->CreateClock = TSText(createClock);
  order->StateFlag = TSText(stateFlag);
  order->State = TSText(extra(kState));
  order->StateMsg = TSText(f(16));
  order->OID = TSText(f(17));
  order->Source = TSText(f(18));
  order->CID = TSText(f(30));
  order->Code = TSText(f(27));
  order->CodeMsg = TSText(f(19));
  order->Qcurrent = TSText(f(22));
  order->Qunmatched.Format("%lld", static_cast<long long>(TSFieldInt(order->Qcurrent)) - TSFieldInt(order->Qmatched));
  order->PayType = TSText(f(23));
  order->AvgPrice = TSText(f(24));
  order->UpdateDate = TSText(updateDate);
  order->UpdateClock = TSText(updateClock);
  order->PromoteBroker = TSText(f(28));
  order->Amt = TSText(f(29));
  order->ConfirmClock = TSText(confirmClock);
  order->Cond = TSText(cond);
  order->CreateTime = TSText(createTime);
  order->UpdateTime = TSText(updateTime);
  order->ConfirmTime = TSText(confirmTime);
  AppendRecord(status, order);
  orders_[rowIndex] = order;
  RaiseUpdateStamp(status, TSFieldInt(order->UpdateDate), TSFieldInt(order->UpdateClock));
  EnterRecordKeys(status, order);
  return TRUE;
}

BOOL CXMLParser_QueryAll2::OnDetailEnd(const MSXML2::IXMLDOMElement& subrow, int context, int rowIndex, int subIndex,
                                       CAnswerReader* reader) {
  auto extra = [reader](int i) -> const std::string& { return reader->GetDetailExtra(i); };
  std::string action = ValidFillAction(extra(0));
  reader->SetDetailField(0, action);
  std::string createDate, createTime, createClock;
  if (SplitDateTimeMs(extra(1), &createDate, &createTime)) {
    createClock = createTime.substr(0, 6);
    reader->SetDetailField(1, createDate);
    reader->SetDetailField(2, createClock);
    reader->SetDetailField(11, createTime);
  }
  reader->SetDetailField(3, extra(2));
  reader->SetDetailField(4, extra(3));
  reader->SetDetailField(5, extra(10));
  reader->SetDetailField(6, extra(11));
  reader->SetDetailField(7, extra(18));
  reader->SetDetailField(8, extra(19));
  std::string confirmDate, confirmTime, confirmClock;
  if (SplitDateTimeMs(extra(20), &confirmDate, &confirmTime))
    confirmClock = confirmTime.substr(0, 6);
  else
    confirmTime.clear();
  reader->SetDetailField(9, confirmDate);
  reader->SetDetailField(10, confirmClock);
  reader->SetDetailField(12, confirmTime);
  std::string fillTime = MatchStamp(extra(13));
  reader->SetDetailField(13, fillTime);

  auto found = orders_.find(rowIndex);
  if (found == orders_.end()) return TRUE;
  auto* fill = new TSFillRecord;
  fill->Action = TSText(action);
  std::string date, clock;
  if (SplitDateTime(extra(1), &date, &clock)) {
    fill->CreateDate = TSText(date);
    fill->CreateClock = TSText(clock);
  }
  CString* texts[] = {&fill->Qcancel, &fill->Qcurrent, &fill->ODID,  &fill->TDate,    &fill->TT,      &fill->StockID,
                      &fill->BS,      &fill->OT,       &fill->Price, &fill->Qmatched, &fill->OrderNo, &fill->MatchTime,
                      &fill->Fee,     &fill->Tax,      &fill->OID,   &fill->OMID,     &fill->CID,     &fill->Source};
  for (int i = 0; i < 18; ++i) *texts[i] = TSText(extra(2 + i));
  fill->ConfirmDate = TSText(confirmDate);
  fill->ConfirmClock = TSText(confirmClock);
  fill->CreateTime = TSText(createTime);
  fill->ConfirmTime = TSText(confirmTime);
  fill->FillTime = TSText(fillTime);
  found->second->AddFill(fill);
  return TRUE;
}
