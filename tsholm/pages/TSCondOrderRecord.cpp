/*
 * Deletes fills through their virtual base destructor, then the list; null Details means nothing
 * to free.
 */
#include "tsholm/pages/TSCondOrderRecord.h"

#include "tsholm/pages/TSFillRecord.h"

TSCondOrderRecord::~TSCondOrderRecord() {
  if (!Details) return;
  for (INT_PTR i = 0; i < Details->GetSize(); ++i) delete static_cast<TSFillRecordBase*>(Details->GetAt(i));
  delete Details;
}
