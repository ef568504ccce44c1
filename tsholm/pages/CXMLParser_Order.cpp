#include "tsholm/pages/CXMLParser_Order.h"

#include "tsholm/pages/TSConvert.h"
#include "tsholm/pages/TSFieldMap.h"
#include "tsholm/pages/TSOrderRecord.h"
#include "tsholm/pages/TSPageFunctions.h"
#include "tsholm/xml/CTradeResultWriter.h"

const TSFieldMapEntry* CXMLParser_Order::FieldMap() const {
  static const std::vector<TSFieldMapEntry> map =
      OrderExtras(TSFieldMap().Fields(1, {"OrderNo", "TDate", "OID"})).Extras(kCond, {"Cond", "CanHigh"}).Build();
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

bool CXMLParser_Order::Accepts(TSRecord* record, CAnswerReader* reader) { return AcceptsSymbol(record, reader); }

BOOL CXMLParser_Order::OnRowEnd(const MSXML2::IXMLDOMElement& row, int context, int rowIndex, CAnswerReader* reader) {
  auto extra = [reader](int i) -> const std::string& { return reader->GetExtra(i); };
  SetStatusFields(reader, 0, OrderType(reader));

  auto* order = static_cast<TSOrderRecord*>(RecordForRow(reader, rowIndex));
  if (!order) return TRUE;
  order->Mode = TSText(extra(kMode));
  order->Type = TSText(reader->GetField(0));
  order->OrderNo = TSText(reader->GetField(1));
  order->TDate = TSText(reader->GetField(2));
  order->OID = TSText(reader->GetField(3));
  if (ReadStamp(extra(kCreateTime), true, &order->CreateDate, &order->CreateTime, &order->CreateClock)) {
    order->UpdateDate = order->CreateDate;
    order->UpdateTime = order->CreateTime;
    order->UpdateClock = order->CreateClock;
  }
  if (TSFieldInt(order->Mode) != 1) return TRUE;
  order->Qmatched = TSText(extra(kQmatched));
  order->Qderived = TSText(DerivedQuantity(extra(kQoriginal), extra(kQcurrent), extra(kQnext), extra(kState)));
  order->Flags = TSText(YBits(extra(kCanCancel), extra(kCanModify), extra(kCanHigh)));
  ReadPlacedState(order, reader);
  ReadStamp(extra(kUpdateTime), true, &order->UpdateDate, &order->UpdateTime, &order->UpdateClock);
  return TRUE;
}
