// CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>: the framework's hash map, iterated with POSITION values.
//
// Keys are hashed with HashKey<ARG_KEY> and compared with CompareElements, both of which a
// caller may specialise as in the framework. The table starts with 17 buckets (InitHashTable
// sets another size before the first insertion); unlike the framework's fixed table it grows
// when it holds more than two entries per bucket, so look-ups stay short for large maps.
// Iteration visits every entry once, in an order that is unspecified but stays the same as
// long as no entry is added; removing the entry just returned by GetNextAssoc is allowed.
// Entries come from blocks of nBlockSize (CPlex) and are recycled on a free list.
#pragma once
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

#include "platform/mfc/AfxPlex.h"
#include "platform/mfc/CException.h"
#include "platform/mfc/CList.h"

// The hash of a key. The default takes the integral value (or the address) of the key; text
// keys (LPCSTR, LPSTR, const CString&) hash their characters. CMap mixes the result before
// use, so a plain value is a good hash.
template <class ARG_KEY>
inline UINT AFXAPI HashKey(ARG_KEY key) {
  using K = std::remove_cv_t<std::remove_reference_t<ARG_KEY>>;
  if constexpr (std::is_pointer_v<K>) {
    return (UINT)((UINT_PTR)key >> 4) ^ (UINT)((UINT_PTR)key >> 36);
  } else if constexpr (sizeof(K) > sizeof(UINT)) {
    return (UINT)((UINT64)key ^ ((UINT64)key >> 32));
  } else {
    return (UINT)key;
  }
}

class CString;
template <>
UINT AFXAPI HashKey<LPCSTR>(LPCSTR key);
template <>
UINT AFXAPI HashKey<LPSTR>(LPSTR key);
template <>
UINT AFXAPI HashKey<const CString&>(const CString& key);
template <>
UINT AFXAPI HashKey<CString>(CString key);

namespace afx_detail {
// Spreads a hash over all bits so consecutive keys do not share buckets.
inline UINT MixHash(UINT h) {
  h ^= h >> 16;
  h *= 0x7feb352du;
  h ^= h >> 15;
  h *= 0x846ca68bu;
  h ^= h >> 16;
  return h;
}
UINT NextHashTableSize(UINT nAtLeast);
}  // namespace afx_detail

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CMap : public CObject {
 protected:
  struct CAssoc {
    CAssoc* pNext;
    UINT nHashValue;  // the mixed hash, kept so growing and iterating never rehash keys
    KEY key;
    VALUE value;
  };

 public:
  explicit CMap(INT_PTR nBlockSize = 10) : m_nBlockSize(nBlockSize > 0 ? nBlockSize : 10) {}
  ~CMap() override { RemoveAll(); }

  INT_PTR GetCount() const { return m_nCount; }
  INT_PTR GetSize() const { return m_nCount; }
  BOOL IsEmpty() const { return m_nCount == 0; }

  BOOL Lookup(ARG_KEY key, VALUE& rValue) const {
    const CAssoc* pAssoc = GetAssocAt(key);
    if (pAssoc == nullptr) return FALSE;
    rValue = pAssoc->value;
    return TRUE;
  }
  // The value of the key, added default-constructed (zero-filled) when missing.
  VALUE& operator[](ARG_KEY key);
  void SetAt(ARG_KEY key, ARG_VALUE newValue) { (*this)[key] = newValue; }
  BOOL RemoveKey(ARG_KEY key);
  void RemoveAll();

  POSITION GetStartPosition() const { return m_nCount == 0 ? nullptr : BEFORE_START_POSITION; }
  void GetNextAssoc(POSITION& rNextPosition, KEY& rKey, VALUE& rValue) const;

  UINT GetHashTableSize() const { return m_nHashTableSize; }
  void InitHashTable(UINT hashSize, BOOL bAllocNow = TRUE);

 protected:
  CAssoc** m_pHashTable = nullptr;
  UINT m_nHashTableSize = 17;
  INT_PTR m_nCount = 0;
  CAssoc* m_pFreeList = nullptr;
  CPlex* m_pBlocks = nullptr;
  INT_PTR m_nBlockSize;

  CAssoc* GetAssocAt(ARG_KEY key) const {
    if (m_pHashTable == nullptr) return nullptr;
    UINT nHash = afx_detail::MixHash(HashKey<ARG_KEY>(key));
    for (CAssoc* p = m_pHashTable[nHash % m_nHashTableSize]; p != nullptr; p = p->pNext) {
      if (p->nHashValue == nHash && CompareElements(&p->key, &key)) return p;
    }
    return nullptr;
  }

 private:
  void AllocTable(UINT nSize) {
    CAssoc** table = new (std::nothrow) CAssoc*[nSize]();
    if (table == nullptr) AfxThrowMemoryException();
    m_pHashTable = table;
    m_nHashTableSize = nSize;
  }
  void Grow();
  CAssoc* NewAssoc(ARG_KEY key);
  void FreeAssoc(CAssoc* pAssoc);
};

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::InitHashTable(UINT hashSize, BOOL bAllocNow) {
  ASSERT(m_nCount == 0);
  if (m_nCount != 0 || hashSize == 0) return;  // resizing a filled table here would lose entries
  delete[] m_pHashTable;
  m_pHashTable = nullptr;
  m_nHashTableSize = hashSize;
  if (bAllocNow) AllocTable(hashSize);
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::RemoveAll() {
  if (m_pHashTable != nullptr) {
    for (UINT i = 0; i < m_nHashTableSize; ++i) {
      for (CAssoc* p = m_pHashTable[i]; p != nullptr; p = p->pNext) {
        p->value.~VALUE();
        p->key.~KEY();
      }
    }
    delete[] m_pHashTable;
    m_pHashTable = nullptr;
  }
  m_nCount = 0;
  m_pFreeList = nullptr;
  if (m_pBlocks != nullptr) m_pBlocks->FreeDataChain();
  m_pBlocks = nullptr;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
typename CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::CAssoc* CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::NewAssoc(ARG_KEY key) {
  if (m_pFreeList == nullptr) {
    CPlex* pNewBlock;
    try {
      pNewBlock = CPlex::Create(m_pBlocks, (size_t)m_nBlockSize, sizeof(CAssoc));
    } catch (const std::bad_alloc&) {
      AfxThrowMemoryException();
    }
    CAssoc* pAssoc = static_cast<CAssoc*>(pNewBlock->data()) + m_nBlockSize - 1;
    for (INT_PTR i = m_nBlockSize - 1; i >= 0; --i, --pAssoc) {
      pAssoc->pNext = m_pFreeList;
      m_pFreeList = pAssoc;
    }
  }
  CAssoc* pAssoc = m_pFreeList;
  CAssoc* pNextFree = pAssoc->pNext;
  ::new (static_cast<void*>(&pAssoc->key)) KEY(key);
  try {
    // Zero-filled first, as the framework constructs new values.
    std::memset(static_cast<void*>(&pAssoc->value), 0, sizeof(VALUE));
    ::new (static_cast<void*>(&pAssoc->value)) VALUE;
  } catch (...) {
    pAssoc->key.~KEY();
    throw;
  }
  m_pFreeList = pNextFree;
  ++m_nCount;
  return pAssoc;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::FreeAssoc(CAssoc* pAssoc) {
  pAssoc->value.~VALUE();
  pAssoc->key.~KEY();
  pAssoc->pNext = m_pFreeList;
  m_pFreeList = pAssoc;
  --m_nCount;
  if (m_nCount == 0) RemoveAll();
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::Grow() {
  UINT nNewSize = afx_detail::NextHashTableSize(m_nHashTableSize * 2 + 1);
  CAssoc** pNewTable = new (std::nothrow) CAssoc*[nNewSize]();
  if (pNewTable == nullptr) return;  // a crowded table still works
  for (UINT i = 0; i < m_nHashTableSize; ++i) {
    CAssoc* p = m_pHashTable[i];
    while (p != nullptr) {
      CAssoc* pNext = p->pNext;
      CAssoc*& head = pNewTable[p->nHashValue % nNewSize];
      p->pNext = head;
      head = p;
      p = pNext;
    }
  }
  delete[] m_pHashTable;
  m_pHashTable = pNewTable;
  m_nHashTableSize = nNewSize;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
VALUE& CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::operator[](ARG_KEY key) {
  UINT nHash = afx_detail::MixHash(HashKey<ARG_KEY>(key));
  if (m_pHashTable == nullptr) {
    AllocTable(m_nHashTableSize);
  } else {
    for (CAssoc* p = m_pHashTable[nHash % m_nHashTableSize]; p != nullptr; p = p->pNext) {
      if (p->nHashValue == nHash && CompareElements(&p->key, &key)) return p->value;
    }
    if ((UINT_PTR)m_nCount >= (UINT_PTR)m_nHashTableSize * 2) Grow();
  }
  CAssoc* pAssoc = NewAssoc(key);
  pAssoc->nHashValue = nHash;
  CAssoc*& head = m_pHashTable[nHash % m_nHashTableSize];
  pAssoc->pNext = head;
  head = pAssoc;
  return pAssoc->value;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
BOOL CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::RemoveKey(ARG_KEY key) {
  if (m_pHashTable == nullptr) return FALSE;
  UINT nHash = afx_detail::MixHash(HashKey<ARG_KEY>(key));
  CAssoc** ppAssocPrev = &m_pHashTable[nHash % m_nHashTableSize];
  for (CAssoc* p = *ppAssocPrev; p != nullptr; p = p->pNext) {
    if (p->nHashValue == nHash && CompareElements(&p->key, &key)) {
      *ppAssocPrev = p->pNext;
      FreeAssoc(p);
      return TRUE;
    }
    ppAssocPrev = &p->pNext;
  }
  return FALSE;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::GetNextAssoc(POSITION& rNextPosition, KEY& rKey, VALUE& rValue) const {
  if (m_pHashTable == nullptr || rNextPosition == nullptr) {
    ASSERT(FALSE);
    AfxThrowInvalidArgException();
  }
  CAssoc* pAssocRet = reinterpret_cast<CAssoc*>(rNextPosition);
  if (rNextPosition == BEFORE_START_POSITION) {
    pAssocRet = nullptr;
    for (UINT i = 0; i < m_nHashTableSize && pAssocRet == nullptr; ++i) pAssocRet = m_pHashTable[i];
  }
  // The next position is found before the caller sees this entry, so removing it is safe.
  CAssoc* pAssocNext = pAssocRet->pNext;
  if (pAssocNext == nullptr) {
    for (UINT i = pAssocRet->nHashValue % m_nHashTableSize + 1; i < m_nHashTableSize && pAssocNext == nullptr; ++i)
      pAssocNext = m_pHashTable[i];
  }
  rNextPosition = (POSITION)pAssocNext;
  rKey = pAssocRet->key;
  rValue = pAssocRet->value;
}
