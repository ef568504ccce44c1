#include "tsholm/pages/CXMLParser_IOrderSet.h"

#include "tsholm/pages/TSCondOrderRecord.h"
#include "tsholm/pages/TSConvert.h"
#include "tsholm/pages/TSPageFunctions.h"
#include "tsholm/xml/CTradeResultWriter.h"

CStringArray* CXMLParser_IOrderSet::TransformRow(CStringArray* row, CPtrArray* accounts, CTradeResultWriter* result) {
  TSStatusBlock* status = result ? result->GetStatusBlock() : nullptr;
  if (RecordListOf(status)) {
    auto* record = new TSCondOrderRecord;
    record->AccountId = FirstAccountId(accounts);
    record->FromDate = Value(*row, 0);
    record->EndDate = Value(*row, 1);
    record->TT = Value(*row, 2);
    record->OT = Value(*row, 3);
    record->BS = Value(*row, 4);
    record->StockID = Value(*row, 5);
    record->Qoriginal = SharesOf(Value(*row, 6), record->TT, record->StockID, status);
    if (TSFieldInt(record->TT) == 5) record->PayType = Value(*row, 11);
    CString* condition[] = {&record->TTime, &record->ReachType, &record->ComparePrice, &record->CompareQty,
                            &record->TQty,  &record->TSec,      &record->Exch};
    for (int i = 0; i < 7; ++i) *condition[i] = Value(*row, 12 + i);
    Cache(status, record);
  }
  Convert(*row, 4, BSNumberToCode);
  return row;
}
