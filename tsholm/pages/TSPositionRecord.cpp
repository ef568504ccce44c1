/*
 * Gives a position the single key account_symbol, or none while its symbol is empty.
 */
#include "tsholm/pages/TSPositionRecord.h"

BOOL TSPositionRecord::GetKeys(CStringArray* keys) const {
  if (!keys) return FALSE;
  keys->RemoveAll();
  if (StockID.IsEmpty()) return FALSE;
  CString key;
  key.Format("%s_%s", AccountId, StockID);
  keys->Add(key);
  return TRUE;
}
