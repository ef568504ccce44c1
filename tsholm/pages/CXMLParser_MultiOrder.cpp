#include "tsholm/pages/CXMLParser_MultiOrder.h"

#include <strings.h>

#include "tsholm/pages/TSConvert.h"
#include "tsholm/pages/TSFieldMap.h"
#include "tsholm/pages/TSOrderRecord.h"
#include "tsholm/pages/TSPageFunctions.h"
#include "tsholm/xml/CTradeResultWriter.h"

namespace {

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
  kCID
};

}  // namespace

const TSFieldMapEntry* CXMLParser_MultiOrder::FieldMap() const {
  static const std::vector<TSFieldMapEntry> map = TSFieldMap()
                                                      .Fields(1, {"ErrCode", "ErrMsg"})
                                                      .Fields(4, {"OrderNo", "TDate", "OID"})
                                                      .Extras(0, {"Mode",      "IsPreOrder",  "UpdateTime",
                                                                  "Type",      "CreateTime",  "TT",
                                                                  "OT",        "Closed",      "BS",
                                                                  "StockID",   "Qoriginal",   "Price",
                                                                  "PriceType", "Qcurrent",    "Qnext",
                                                                  "Qmatched",  "ConfirmTime", "Code",
                                                                  "CodeMsg",   "CanCancel",   "CanModify",
                                                                  "Source",    "PayType",     "AvgPrice",
                                                                  "State",     "StateMsg",    "PromoteBroker",
                                                                  "CID"})
                                                      .Build();
  return map.data();
}

CStringArray* CXMLParser_MultiOrder::TransformRow(CStringArray* row, CPtrArray* accounts, CTradeResultWriter* result) {
  TSStatusBlock* status = result ? result->GetStatusBlock() : nullptr;
  if (RecordListOf(status)) {
    auto* record = new TSOrderRecord;
    record->AccountId = Value(*row, 0);
    record->TT = Value(*row, 2);
    record->OT = Value(*row, 3);
    record->BS = Value(*row, 4);
    record->StockID = Value(*row, 5);
    record->Qoriginal = SharesOf(Value(*row, 6), record->TT, record->StockID, status);
    record->PriceType = Value(*row, 7);
    // The same numeric test as the single order: "05" is "TT" 5 here too.
    if (TSFieldInt(record->TT) == 5) {
      record->PromoteBroker = Value(*row, 11);
      record->PayType = Value(*row, 12);
    }
    Cache(status, record);
  }
  Convert(*row, 4, BSNumberToCode);
  return row;
}

bool CXMLParser_MultiOrder::Accepts(TSRecord* record, CAnswerReader* reader) {
  auto* order = dynamic_cast<TSOrderRecord*>(record);
  if (!order) return false;
  const std::string& symbol = reader->GetExtra(kStockID);
  return symbol.empty() || order->StockID.IsEmpty() || symbol == std::string_view(order->StockID);
}

BOOL CXMLParser_MultiOrder::OnRowEnd(const MSXML2::IXMLDOMElement& row, int context, int rowIndex,
                                     CAnswerReader* reader) {
  auto extra = [reader](int i) -> const std::string& { return reader->GetExtra(i); };
  bool failed = !reader->GetField(1).empty() || !reader->GetField(2).empty();
  reader->SetField(0, failed ? "8200" : "0");
  const std::string& type = extra(kType);
  reader->SetField(3, !type.empty() ? type : strcasecmp(extra(kIsPreOrder).c_str(), "Y") == 0 ? "1" : "0");
  reader->SetField(7, extra(kMode).empty() ? std::string("0") : extra(kMode));
  const std::string& code = extra(kCode);
  reader->SetField(8, !code.empty() && code != "0" ? "0" : "1");
  reader->SetField(9, code);
  reader->SetField(10, extra(kCodeMsg));

  auto* order = static_cast<TSOrderRecord*>(RecordForRow(reader, rowIndex));
  if (!order) return TRUE;
  order->ErrCode = TSText(reader->GetField(1));
  order->ErrMsg = TSText(reader->GetField(2));
  if (failed) return TRUE;
  order->Mode = TSText(extra(kMode));
  order->Type = TSText(reader->GetField(3));
  order->OrderNo = TSText(reader->GetField(4));
  order->TDate = TSText(reader->GetField(5));
  order->OID = TSText(reader->GetField(6));
  std::string date, time;
  auto splitCreate = [&] {
    if (!SplitDateTime(extra(kCreateTime), &date, &time)) return;
    order->CreateDate = TSText(date);
    order->CreateClock = TSText(time);
  };
  splitCreate();
  if (TSFieldInt(order->Mode) != 1) return TRUE;
  order->Qmatched = TSText(extra(kQmatched));
  order->Qderived.Format("%lld", static_cast<long long>(TSAtoi(extra(kQoriginal))) - TSAtoi(extra(kQnext)));
  order->Flags = TSText(YBits(extra(kCanCancel), extra(kCanModify), ""));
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
  if (SplitDateTime(extra(kUpdateTime), &date, &time)) {
    order->UpdateDate = TSText(date);
    order->UpdateClock = TSText(time);
  }
  order->PriceType = TSText(extra(kPriceType));
  order->Price = TSText(extra(kPrice));
  order->CID = TSText(extra(kCID));
  return TRUE;
}
