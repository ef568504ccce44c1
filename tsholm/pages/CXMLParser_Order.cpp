#include "tsholm/pages/CXMLParser_Order.h"

#include <strings.h>

#include "tsholm/pages/TSConvert.h"
#include "tsholm/pages/TSFieldMap.h"
#include "tsholm/pages/TSOrderRecord.h"
#include "tsholm/pages/TSPageFunctions.h"
#include "tsholm/xml/CTradeResultWriter.h"

namespace {

// The extra columns of the answer, in the order of the map.
enum {
  kMode,
  kIsPreOrder,
  kUpdateTime,
  kType,
  kCreateTime,
  kTT,
  kOT,
  kClosed,
  kBS,
  kStockID,
  kQoriginal,
  kPrice,
  kPriceType,
  kQcurrent,
  kQnext,
  kQmatched,
  kConfirmTime,
  kCode,
  kCodeMsg,
  kCanCancel,
  kCanModify,
  kSource,
  kPayType,
  kAvgPrice,
  kState,
  kStateMsg,
  kPromoteBroker,
  kCID,
  kCond,
  kCanHigh
};

}  // namespace

const TSFieldMapEntry* CXMLParser_Order::FieldMap() const {
  static const std::vector<TSFieldMapEntry> map = TSFieldMap()
                                                      .Fields(1, {"OrderNo", "TDate", "OID"})
                                                      .Extras(0, {"Mode",      "IsPreOrder",  "UpdateTime",
                                                                  "Type",      "CreateTime",  "TT",
                                                                  "OT",        "Closed",      "BS",
                                                                  "StockID",   "Qoriginal",   "Price",
                                                                  "PriceType", "Qcurrent",    "Qnext",
                                                                  "Qmatched",  "ConfirmTime", "Code",
                                                                  "CodeMsg",   "CanCancel",   "CanModify",
                                                                  "Source",    "PayType",     "AvgPrice",
                                                                  "State",     "StateMsg",    "PromoteBroker",
                                                                  "CID",       "Cond",        "CanHigh"})
                                                      .Build();
  return map.data();
}

CStringArray* CXMLParser_Order::TransformRow(CStringArray* row, CPtrArray* accounts, CTradeResultWriter* result) {
  TSStatusBlock* status = result ? result->GetStatusBlock() : nullptr;
  if (RecordListOf(status)) {
    auto* record = new TSOrderRecord;
    record->AccountId = FirstAccountId(accounts);
    record->TT = Value(*row, 1);
    record->OT = Value(*row, 2);
    record->BS = Value(*row, 3);
    record->StockID = Value(*row, 4);
    record->Qoriginal = SharesOf(Value(*row, 5), record->TT, record->StockID, status);
    record->PriceType = Value(*row, 6);
    record->Price = Value(*row, 7);
    record->CID = Value(*row, 9);
    if (TSFieldInt(record->TT) == 5) {
      record->PromoteBroker = Value(*row, 10);
      record->PayType = Value(*row, 11);
    }
    if (row->GetSize() >= 13) record->Cond = Value(*row, 12);
    Cache(status, record);
  }
  Convert(*row, 3, BSNumberToCode);
  if (row->GetSize() >= 13) Convert(*row, 12, CondNumberToCode);
  return row;
}

bool CXMLParser_Order::Accepts(TSRecord* record, CAnswerReader* reader) {
  auto* order = dynamic_cast<TSOrderRecord*>(record);
  if (!order) return false;
  const std::string& symbol = reader->GetExtra(kStockID);
  return symbol.empty() || order->StockID.IsEmpty() || symbol == std::string_view(order->StockID);
}

BOOL CXMLParser_Order::OnRowEnd(const MSXML2::IXMLDOMElement& row, int context, int rowIndex, CAnswerReader* reader) {
  auto extra = [reader](int i) -> const std::string& { return reader->GetExtra(i); };
  const std::string& type = extra(kType);
  reader->SetField(0, !type.empty() ? type : strcasecmp(extra(kIsPreOrder).c_str(), "Y") == 0 ? "1" : "0");
  reader->SetField(4, extra(kMode).empty() ? std::string("0") : extra(kMode));
  const std::string& code = extra(kCode);
  reader->SetField(5, !code.empty() && code != "0" ? "0" : "1");
  reader->SetField(6, code);
  reader->SetField(7, extra(kCodeMsg));

  auto* order = static_cast<TSOrderRecord*>(RecordForRow(reader, rowIndex));
  if (!order) return TRUE;
  order->Mode = TSText(extra(kMode));
  order->Type = TSText(reader->GetField(0));
  order->OrderNo = TSText(reader->GetField(1));
  order->TDate = TSText(reader->GetField(2));
  order->OID = TSText(reader->GetField(3));
  std::string date, time;
  auto splitCreate = [&] {
    if (!SplitDateTimeMs(extra(kCreateTime), &date, &time)) return false;
    order->CreateDate = TSText(date);
    order->CreateTime = TSText(time);
    order->CreateClock = TSText(time.substr(0, 6));
    return true;
  };
  if (splitCreate()) {
    order->UpdateDate = order->CreateDate;
    order->UpdateTime = order->CreateTime;
    order->UpdateClock = order->CreateClock;
  }
  if (TSFieldInt(order->Mode) != 1) return TRUE;
  order->Qmatched = TSText(extra(kQmatched));
  order->Qderived = TSText(DerivedQuantity(extra(kQoriginal), extra(kQcurrent), extra(kQnext), extra(kState)));
  order->Flags = TSText(YBits(extra(kCanCancel), extra(kCanModify), extra(kCanHigh)));
  splitCreate();
  order->State = TSText(extra(kState));
  order->StateMsg = TSText(extra(kStateMsg));
  order->StateFlag = TSText(OpenStateFlag(extra(kState)));
  order->Source = TSText(extra(kSource));
  order->Code = TSText(extra(kCode));
  order->CodeMsg = TSText(extra(kCodeMsg));
  order->Qcurrent = TSText(extra(kQcurrent));
  order->Qunmatched.Format("%lld", static_cast<long long>(TSFieldInt(order->Qcurrent)) - TSFieldInt(order->Qmatched));
  order->PayType = TSText(extra(kPayType));
  order->AvgPrice = TSText(extra(kAvgPrice));
  if (SplitDateTimeMs(extra(kUpdateTime), &date, &time)) {
    order->UpdateDate = TSText(date);
    order->UpdateTime = TSText(time);
    order->UpdateClock = TSText(time.substr(0, 6));
  }
  order->PriceType = TSText(extra(kPriceType));
  order->Price = TSText(extra(kPrice));
  order->CID = TSText(extra(kCID));
  return TRUE;
}
