#include "tsholm/pages/CXMLParser_MultiOrder.h"

#include "tsholm/pages/TSConvert.h"
#include "tsholm/pages/TSFieldMap.h"
#include "tsholm/pages/TSOrderRecord.h"
#include "tsholm/pages/TSPageFunctions.h"
#include "tsholm/xml/CTradeResultWriter.h"

const TSFieldMapEntry* CXMLParser_MultiOrder::FieldMap() const {
  static const std::vector<TSFieldMapEntry> map =
      OrderExtras(TSFieldMap().Fields(1, {"ErrCode", "ErrMsg"}).Fields(4, {"OrderNo", "TDate", "OID"})).Build();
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
    // The list page compares the "TT" text itself, where the single order reads it as a number:
    // "05" keeps no promoter or payment type here.
    if (record->TT == "5") {
      record->PromoteBroker = Value(*row, 11);
      record->PayType = Value(*row, 12);
    }
    Cache(status, record);
  }
  Convert(*row, 4, BSNumberToCode);
  return row;
}

bool CXMLParser_MultiOrder::Accepts(TSRecord* record, CAnswerReader* reader) { return AcceptsSymbol(record, reader); }

BOOL CXMLParser_MultiOrder::OnRowEnd(const MSXML2::IXMLDOMElement& row, int context, int rowIndex,
                                     CAnswerReader* reader) {
  auto extra = [reader](int i) -> const std::string& { return reader->GetExtra(i); };
  bool failed = !reader->GetField(1).empty() || !reader->GetField(2).empty();
  reader->SetField(0, failed ? "8200" : "0");
  SetStatusFields(reader, 3, OrderType(reader));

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
  ReadStamp(extra(kCreateTime), false, &order->CreateDate, &order->CreateTime, &order->CreateClock);
  if (TSFieldInt(order->Mode) != 1) return TRUE;
  order->Qmatched = TSText(extra(kQmatched));
  order->Qderived.Format("%lld", static_cast<long long>(TSAtoi(extra(kQoriginal))) - TSAtoi(extra(kQnext)));
  order->Flags = TSText(YBits(extra(kCanCancel), extra(kCanModify), ""));
  ReadPlacedState(order, reader);
  ReadStamp(extra(kUpdateTime), false, &order->UpdateDate, &order->UpdateTime, &order->UpdateClock);
  return TRUE;
}
