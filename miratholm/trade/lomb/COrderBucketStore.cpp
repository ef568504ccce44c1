#include "miratholm/trade/lomb/COrderBucketStore.h"

CString COrderBucketStore::MakeKey(const CString& strId, int nType, const std::vector<CString>& parts) {
  CString key;
  key.Format("%s|%d", strId.GetString(), nType);
  for (const CString& part : parts) key += "|" + part;
  return key;
}

COrderBucket* COrderBucketStore::FindBucket(const CString& strKey) const {
  for (const auto& b : m_buckets)
    if (b->strKey == strKey) return b.get();
  return nullptr;
}

BOOL COrderBucketStore::AddBucket(std::unique_ptr<COrderBucket> bucket) {
  if (!bucket || bucket->strKey.IsEmpty() || FindBucket(bucket->strKey) != nullptr) return FALSE;
  m_buckets.push_back(std::move(bucket));
  return TRUE;
}

void COrderBucketStore::GetBuckets(std::vector<COrderBucket*>* pOut, const CString& strKey) const {
  if (pOut == nullptr) return;
  pOut->clear();
  if (strKey.IsEmpty()) return;
  const CString prefix = strKey + "|";
  for (const auto& b : m_buckets)
    if (b->strKey == strKey || b->strKey.Left(prefix.GetLength()) == prefix) pOut->push_back(b.get());
}
