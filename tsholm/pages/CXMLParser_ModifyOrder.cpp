#include "tsholm/pages/CXMLParser_ModifyOrder.h"

#include "tsholm/net/TSLog.h"
#include "tsholm/pages/TSConvert.h"
#include "tsholm/pages/TSFieldMap.h"
#include "tsholm/pages/TSOrderRecord.h"
#include "tsholm/pages/TSPageFunctions.h"
#include "tsholm/xml/CTradeResultWriter.h"

const TSFieldMapEntry* CXMLParser_ModifyOrder::FieldMap() const {
  static const std::vector<TSFieldMapEntry> map =
      ChangeExtras(TSFieldMap().Fields(1, {"OrderNo", "TDate", "OID"})).Build();
  return map.data();
}

CStringArray* CXMLParser_ModifyOrder::TransformRow(CStringArray* row, CPtrArray* accounts, CTradeResultWriter* result) {
  TSStatusBlock* status = result ? result->GetStatusBlock() : nullptr;
  if (RecordListOf(status)) {
    auto* record = new TSOrderRecord;
    record->AccountId = FirstAccountId(accounts);
    record->TDate = Value(*row, 1);
    record->TT = Value(*row, 2);
    record->OT = Value(*row, 3);
    record->OID = Value(*row, 4);
    record->OrderNo = Value(*row, 5);
    record->StockID = Value(*row, 6);
    record->BS = Value(*row, 7);
    if (Value(*row, 0) == "2") {
      // A change carries its new price, price type and condition; a row cut short keeps what it
      // has, and the log says so.
      CString* targets[] = {&record->Price, &record->PriceType, &record->Cond};
      for (int i = 0; i < 3; ++i) {
        if (13 + i >= row->GetSize()) {
          TSLogWrite(TSLOG_TS, TSLOG_ERROR, "CXMLParser_ModifyOrder::CacheOrder Exception");
          break;
        }
        *targets[i] = row->GetAt(13 + i);
      }
    }
    record->Qoriginal = SharesOf(Value(*row, 8), record->TT, record->StockID, status);
    record->Qcurrent = SharesOf(Value(*row, 9), record->TT, record->StockID, status);
    record->Qmatched = SharesOf(Value(*row, 10), record->TT, record->StockID, status);
    record->Type = Value(*row, 11);
    Cache(status, record);
  }
  Convert(*row, 7, BSNumberToCode);
  if (row->GetSize() >= 16) Convert(*row, 15, CondNumberToCode);
  return row;
}

bool CXMLParser_ModifyOrder::Accepts(TSRecord* record, CAnswerReader* reader) {
  return AcceptsChangedOrder(record, reader, 0);
}

BOOL CXMLParser_ModifyOrder::OnRowEnd(const MSXML2::IXMLDOMElement& row, int context, int rowIndex,
                                      CAnswerReader* reader) {
  auto* order = static_cast<TSOrderRecord*>(RecordForRow(reader, rowIndex));
  const std::string type = ChangeType(reader, order);
  SetStatusFields(reader, 0, type);
  if (order) ReadChange(order, reader, type, true);
  return TRUE;
}
