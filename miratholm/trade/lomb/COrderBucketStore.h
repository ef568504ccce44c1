// COrderBucketStore: the order buckets a trade container (the trade desktop, the trade book)
// keeps for its views: named lists of prepared orders, each under a key made of the account's id,
// the account's type and the view's own key parts. A view that is not on a trade desktop finds
// its container's store through the trade book it sits in. Cleared when the service goes.
//
// UI thread only.
#pragma once
#include <memory>
#include <vector>

#include "clientlibs/goxTrade/COrder.h"

struct COrderBucket {
  CString strKey;
  std::vector<COrder> orders;
};

class COrderBucketStore {
 public:
  // "id|type|part|part...": the key of an account's bucket of a view.
  static CString MakeKey(const CString& strId, int nType, const std::vector<CString>& parts = {});
  // The bucket of exactly that key; NULL when the store has none.
  COrderBucket* FindBucket(const CString& strKey) const;
  // Takes the bucket over; FALSE for a null bucket, an empty key or a key already kept (the
  // kept bucket stays).
  BOOL AddBucket(std::unique_ptr<COrderBucket> bucket);
  // The buckets whose key is the given one or begins with it and "|" (an account's buckets of
  // every view for "id|type"), in the order they were added; none for an empty key.
  void GetBuckets(std::vector<COrderBucket*>* pOut, const CString& strKey) const;
  void Clear() { m_buckets.clear(); }
  int GetCount() const { return static_cast<int>(m_buckets.size()); }

 private:
  std::vector<std::unique_ptr<COrderBucket>> m_buckets;
};
