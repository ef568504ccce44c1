#include "tsholm/pages/TSOrderRecord.h"

#include "tsholm/pages/TSFillRecord.h"

TSOrderRecord::~TSOrderRecord() {
  if (!Fills) return;
  for (INT_PTR i = 0; i < Fills->GetSize(); ++i) delete static_cast<TSFillRecordBase*>(Fills->GetAt(i));
  delete Fills;
}

BOOL TSOrderRecord::GetKeys(CStringArray* keys) const {
  if (!keys) return FALSE;
  keys->RemoveAll();
  CString key;
  if (!OrderNo.IsEmpty()) {
    key.Format("%s_%s_%s_%s_%s", AccountId, TT, StockID, OrderNo, TDate);
    keys->Add(key);
  }
  if (!OID.IsEmpty()) {
    key.Format("%s_%s_%s_%s_%s", AccountId, TT, StockID, OID, TDate);
    keys->Add(key);
  }
  return keys->GetSize() > 0;
}

void TSOrderRecord::AddFill(TSFillRecordBase* fill) {
  if (!fill) return;
  if (!Fills) Fills = new CPtrArray;
  Fills->Add(fill);
}
