#include "tsholm/pages/CXMLParser_MultiCancelOrder.h"

#include "tsholm/pages/TSConvert.h"
#include "tsholm/pages/TSFieldMap.h"
#include "tsholm/pages/TSOrderRecord.h"
#include "tsholm/pages/TSPageFunctions.h"
#include "tsholm/xml/CTradeResultWriter.h"

const TSFieldMapEntry* CXMLParser_MultiCancelOrder::FieldMap() const {
  static const std::vector<TSFieldMapEntry> map =
      ChangeExtras(TSFieldMap().Fields(1, {"ErrCode", "ErrMsg"}).Fields(4, {"OrderNo", "TDate", "OID"})).Build();
  return map.data();
}

CStringArray* CXMLParser_MultiCancelOrder::TransformRow(CStringArray* row, CPtrArray* accounts,
                                                        CTradeResultWriter* result) {
  TSStatusBlock* status = result ? result->GetStatusBlock() : nullptr;
  if (RecordListOf(status)) {
    auto* record = new TSOrderRecord;
    record->AccountId = Value(*row, 0);
    record->TDate = Value(*row, 1);
    record->TT = Value(*row, 2);
    record->OT = Value(*row, 3);
    record->OID = Value(*row, 4);
    record->OrderNo = Value(*row, 5);
    record->StockID = Value(*row, 6);
    record->BS = Value(*row, 7);
    record->Type = Value(*row, 8);
    Cache(status, record);
  }
  Convert(*row, 7, BSNumberToCode);
  return row;
}

bool CXMLParser_MultiCancelOrder::Accepts(TSRecord* record, CAnswerReader* reader) {
  return AcceptsChangedOrder(record, reader, 3);
}

BOOL CXMLParser_MultiCancelOrder::OnRowEnd(const MSXML2::IXMLDOMElement& row, int context, int rowIndex,
                                           CAnswerReader* reader) {
  auto* order = static_cast<TSOrderRecord*>(RecordForRow(reader, rowIndex));
  bool failed = !reader->GetField(1).empty() || !reader->GetField(2).empty();
  reader->SetField(0, failed ? "8200" : "0");
  const std::string type = ChangeType(reader, order);
  SetStatusFields(reader, 3, type);
  if (!order) return TRUE;

  order->ErrCode = TSText(reader->GetField(1));
  order->ErrMsg = TSText(reader->GetField(2));
  if (!failed) ReadChange(order, reader, type, false);
  return TRUE;
}
