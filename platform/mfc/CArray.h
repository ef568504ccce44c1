// CArray<TYPE, ARG_TYPE>: the framework's growable array, on contiguous storage.
//
// Semantics kept from the framework:
//   - new elements made by SetSize/SetAtGrow/InsertAt are zero-filled and then default-
//     constructed, so CArray<int> and arrays of plain structs grow with zeros;
//   - growing reserves m_nGrowBy extra elements, or, when that is 0 (the default), a size/8
//     step bounded to 4..1024 elements;
//   - RemoveAt shifts the following elements down, InsertAt shifts them up;
//   - an index out of range is a programming error: it asserts in debug builds and throws
//     CInvalidArgException* otherwise (as newer versions of MFC do), never reading or writing
//     outside the array.
// Elements that are not trivially copyable are moved with their own constructors when the
// storage moves (the framework moved bytes, which our strings do not allow).
#pragma once
#include <algorithm>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

#include "platform/mfc/CException.h"
#include "platform/mfc/CObject.h"

template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray : public CObject {
 public:
  CArray() = default;
  ~CArray() override { FreeAll(); }

  INT_PTR GetSize() const { return m_nSize; }
  INT_PTR GetCount() const { return m_nSize; }
  BOOL IsEmpty() const { return m_nSize == 0; }
  INT_PTR GetUpperBound() const { return m_nSize - 1; }

  void SetSize(INT_PTR nNewSize, INT_PTR nGrowBy = -1);
  void FreeExtra();
  void RemoveAll() { SetSize(0, -1); }

  const TYPE& GetAt(INT_PTR nIndex) const { return m_pData[Checked(nIndex)]; }
  TYPE& GetAt(INT_PTR nIndex) { return m_pData[Checked(nIndex)]; }
  void SetAt(INT_PTR nIndex, ARG_TYPE newElement) { m_pData[Checked(nIndex)] = newElement; }
  const TYPE& ElementAt(INT_PTR nIndex) const { return m_pData[Checked(nIndex)]; }
  TYPE& ElementAt(INT_PTR nIndex) { return m_pData[Checked(nIndex)]; }
  const TYPE& operator[](INT_PTR nIndex) const { return m_pData[Checked(nIndex)]; }
  TYPE& operator[](INT_PTR nIndex) { return m_pData[Checked(nIndex)]; }

  // Direct access to the elements; NULL for an empty array that never held any.
  const TYPE* GetData() const { return m_pData; }
  TYPE* GetData() { return m_pData; }

  void SetAtGrow(INT_PTR nIndex, ARG_TYPE newElement);
  INT_PTR Add(ARG_TYPE newElement) {
    INT_PTR nIndex = m_nSize;
    SetAtGrow(nIndex, newElement);
    return nIndex;
  }
  // Appends src's elements; returns the index of the first one added.
  INT_PTR Append(const CArray& src);
  void Copy(const CArray& src);

  void InsertAt(INT_PTR nIndex, ARG_TYPE newElement, INT_PTR nCount = 1);
  void InsertAt(INT_PTR nStartIndex, const CArray* pNewArray);
  void RemoveAt(INT_PTR nIndex, INT_PTR nCount = 1);

 protected:
  TYPE* m_pData = nullptr;
  INT_PTR m_nSize = 0;
  INT_PTR m_nMaxSize = 0;
  INT_PTR m_nGrowBy = 0;

 private:
  static constexpr bool kTrivialMove = std::is_trivially_copyable_v<TYPE>;

  INT_PTR Checked(INT_PTR nIndex) const {
    if (nIndex < 0 || nIndex >= m_nSize) [[unlikely]] {
      ASSERT(FALSE);
      AfxThrowInvalidArgException();
    }
    return nIndex;
  }

  static TYPE* Allocate(INT_PTR n) {
    static_assert(alignof(TYPE) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "over-aligned element type");
    if (n <= 0) return nullptr;
    if ((size_t)n > SIZE_MAX / sizeof(TYPE)) AfxThrowMemoryException();
    void* p = ::operator new((size_t)n * sizeof(TYPE), std::nothrow);
    if (p == nullptr) AfxThrowMemoryException();
    return static_cast<TYPE*>(p);
  }
  static void Deallocate(TYPE* p) { ::operator delete(static_cast<void*>(p)); }

  static void Construct(TYPE* p, INT_PTR n) {
    if (n <= 0) return;
    std::memset(static_cast<void*>(p), 0, (size_t)n * sizeof(TYPE));
    if constexpr (!std::is_trivially_default_constructible_v<TYPE>) {
      for (INT_PTR i = 0; i < n; ++i) ::new (static_cast<void*>(p + i)) TYPE;
    }
  }
  static void Destroy(TYPE* p, INT_PTR n) {
    if constexpr (!std::is_trivially_destructible_v<TYPE>) {
      for (INT_PTR i = 0; i < n; ++i) p[i].~TYPE();
    }
  }
  // Moves n elements into uninitialised storage and ends the sources' lifetime.
  static void Relocate(TYPE* dst, TYPE* src, INT_PTR n) {
    if (n <= 0) return;
    if constexpr (kTrivialMove) {
      std::memcpy(static_cast<void*>(dst), static_cast<const void*>(src), (size_t)n * sizeof(TYPE));
    } else {
      for (INT_PTR i = 0; i < n; ++i) {
        ::new (static_cast<void*>(dst + i)) TYPE(std::move(src[i]));
        src[i].~TYPE();
      }
    }
  }

  void FreeAll() {
    Destroy(m_pData, m_nSize);
    Deallocate(m_pData);
    m_pData = nullptr;
    m_nSize = m_nMaxSize = 0;
  }

  // True when ARG_TYPE refers into this array's storage, which a reallocation would free.
  bool PointsInside(const TYPE* p) const {
    return m_pData != nullptr && p >= m_pData && p < m_pData + m_nMaxSize;
  }
};

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::SetSize(INT_PTR nNewSize, INT_PTR nGrowBy) {
  if (nNewSize < 0) {
    ASSERT(FALSE);
    AfxThrowInvalidArgException();
  }
  if (nGrowBy >= 0) m_nGrowBy = nGrowBy;

  if (nNewSize == 0) {
    FreeAll();
    return;
  }
  if (m_pData == nullptr) {
    INT_PTR nAllocSize = nNewSize > m_nGrowBy ? nNewSize : m_nGrowBy;
    m_pData = Allocate(nAllocSize);
    Construct(m_pData, nNewSize);
    m_nSize = nNewSize;
    m_nMaxSize = nAllocSize;
    return;
  }
  if (nNewSize <= m_nMaxSize) {
    if (nNewSize > m_nSize)
      Construct(m_pData + m_nSize, nNewSize - m_nSize);
    else
      Destroy(m_pData + nNewSize, m_nSize - nNewSize);
    m_nSize = nNewSize;
    return;
  }
  INT_PTR nGrow = m_nGrowBy;
  if (nGrow == 0) {
    nGrow = m_nSize / 8;
    nGrow = nGrow < 4 ? 4 : (nGrow > 1024 ? 1024 : nGrow);
  }
  INT_PTR nNewMax = m_nMaxSize + nGrow;
  if (nNewMax < nNewSize) nNewMax = nNewSize;
  TYPE* pNewData = Allocate(nNewMax);
  Relocate(pNewData, m_pData, m_nSize);
  Construct(pNewData + m_nSize, nNewSize - m_nSize);
  Deallocate(m_pData);
  m_pData = pNewData;
  m_nSize = nNewSize;
  m_nMaxSize = nNewMax;
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::FreeExtra() {
  if (m_nSize == m_nMaxSize) return;
  TYPE* pNewData = Allocate(m_nSize);
  Relocate(pNewData, m_pData, m_nSize);
  Deallocate(m_pData);
  m_pData = pNewData;
  m_nMaxSize = m_nSize;
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::SetAtGrow(INT_PTR nIndex, ARG_TYPE newElement) {
  if (nIndex < 0) {
    ASSERT(FALSE);
    AfxThrowInvalidArgException();
  }
  if (nIndex >= m_nSize) {
    if (nIndex >= m_nMaxSize && PointsInside(std::addressof(newElement))) {
      TYPE keep(newElement);  // the growth below frees the storage newElement lives in
      SetSize(nIndex + 1, -1);
      m_pData[nIndex] = std::move(keep);
      return;
    }
    SetSize(nIndex + 1, -1);
  }
  m_pData[nIndex] = newElement;
}

template <class TYPE, class ARG_TYPE>
INT_PTR CArray<TYPE, ARG_TYPE>::Append(const CArray& src) {
  INT_PTR nOldSize = m_nSize;
  INT_PTR nCount = src.m_nSize;
  SetSize(m_nSize + nCount);
  for (INT_PTR i = 0; i < nCount; ++i) m_pData[nOldSize + i] = src.m_pData[i];
  return nOldSize;
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::Copy(const CArray& src) {
  if (this == &src) return;
  SetSize(src.m_nSize);
  for (INT_PTR i = 0; i < m_nSize; ++i) m_pData[i] = src.m_pData[i];
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::InsertAt(INT_PTR nIndex, ARG_TYPE newElement, INT_PTR nCount) {
  if (nIndex < 0 || nCount < 0) {
    ASSERT(FALSE);
    AfxThrowInvalidArgException();
  }
  if (nCount == 0) return;
  if (PointsInside(std::addressof(newElement))) {
    TYPE keep(newElement);  // the element moves (or its storage goes) while the gap opens
    InsertAt(nIndex, static_cast<ARG_TYPE>(keep), nCount);
    return;
  }
  if (nIndex >= m_nSize) {
    SetSize(nIndex + nCount, -1);
  } else {
    INT_PTR nOldSize = m_nSize;
    SetSize(m_nSize + nCount, -1);
    if constexpr (kTrivialMove) {
      std::memmove(static_cast<void*>(m_pData + nIndex + nCount), static_cast<const void*>(m_pData + nIndex),
                   (size_t)(nOldSize - nIndex) * sizeof(TYPE));
    } else {
      std::move_backward(m_pData + nIndex, m_pData + nOldSize, m_pData + nOldSize + nCount);
    }
  }
  for (INT_PTR i = 0; i < nCount; ++i) m_pData[nIndex + i] = newElement;
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::InsertAt(INT_PTR nStartIndex, const CArray* pNewArray) {
  if (pNewArray == nullptr || nStartIndex < 0) {
    ASSERT(FALSE);
    AfxThrowInvalidArgException();
  }
  INT_PTR nCount = pNewArray->GetSize();
  if (nCount == 0) return;
  if (pNewArray == this) {
    CArray copy;
    copy.Copy(*this);
    InsertAt(nStartIndex, &copy);
    return;
  }
  InsertAt(nStartIndex, pNewArray->GetAt(0), nCount);
  for (INT_PTR i = 1; i < nCount; ++i) m_pData[nStartIndex + i] = pNewArray->m_pData[i];
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::RemoveAt(INT_PTR nIndex, INT_PTR nCount) {
  if (nIndex < 0 || nCount < 0 || nIndex + nCount > m_nSize) {
    ASSERT(FALSE);
    AfxThrowInvalidArgException();
  }
  if (nCount == 0) return;
  INT_PTR nMoveCount = m_nSize - (nIndex + nCount);
  if constexpr (kTrivialMove) {
    Destroy(m_pData + nIndex, nCount);
    if (nMoveCount)
      std::memmove(static_cast<void*>(m_pData + nIndex), static_cast<const void*>(m_pData + nIndex + nCount),
                   (size_t)nMoveCount * sizeof(TYPE));
  } else {
    std::move(m_pData + nIndex + nCount, m_pData + m_nSize, m_pData + nIndex);
    Destroy(m_pData + m_nSize - nCount, nCount);
  }
  m_nSize -= nCount;
}
