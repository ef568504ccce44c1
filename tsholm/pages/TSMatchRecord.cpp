#include "tsholm/pages/TSMatchRecord.h"

BOOL TSMatchRecord::GetKeys(CStringArray* keys) const {
  if (!keys) return FALSE;
  keys->RemoveAll();
  if (OrderNo.IsEmpty() || OMID.IsEmpty()) return FALSE;
  CString key;
  key.Format("%s_%s_%s_%s_%s_%s", AccountId, TT, StockID, OrderNo, OMID, TDate);
  keys->Add(key);
  return TRUE;
}
