// CList<TYPE, ARG_TYPE>: the framework's doubly linked list, iterated with POSITION values.
//
// A POSITION names one node; it stays valid until that node is removed, so a caller may remove
// the element it just stepped over:
//   POSITION pos = list.GetHeadPosition();
//   while (pos) { POSITION cur = pos; if (Unwanted(list.GetNext(pos))) list.RemoveAt(cur); }
// Nodes come from blocks of nBlockSize nodes (CPlex) and are recycled on a free list; all
// blocks are freed when the list becomes empty. Getting the head or tail of an empty list, or
// using a NULL POSITION, asserts in debug builds and throws CInvalidArgException* otherwise.
#pragma once
#include <new>
#include <utility>

#include "platform/mfc/AfxPlex.h"
#include "platform/mfc/CException.h"
#include "platform/mfc/CObject.h"

struct __POSITION {};
typedef __POSITION* POSITION;

#ifndef BEFORE_START_POSITION
#define BEFORE_START_POSITION ((POSITION)-1L)
#endif

// Element comparison used by CList::Find and CMap look-ups; specialise it for types whose
// equality the framework should see differently.
template <class TYPE, class ARG_TYPE>
inline BOOL AFXAPI CompareElements(const TYPE* pElement1, const ARG_TYPE* pElement2) {
  return *pElement1 == *pElement2;
}

template <class TYPE, class ARG_TYPE = const TYPE&>
class CList : public CObject {
 protected:
  struct CNode {
    CNode* pNext;
    CNode* pPrev;
    TYPE data;
  };

 public:
  explicit CList(INT_PTR nBlockSize = 10) : m_nBlockSize(nBlockSize > 0 ? nBlockSize : 10) {}
  ~CList() override { RemoveAll(); }

  INT_PTR GetCount() const { return m_nCount; }
  INT_PTR GetSize() const { return m_nCount; }
  BOOL IsEmpty() const { return m_nCount == 0; }

  TYPE& GetHead() { return NonEmpty(m_pNodeHead)->data; }
  const TYPE& GetHead() const { return NonEmpty(m_pNodeHead)->data; }
  TYPE& GetTail() { return NonEmpty(m_pNodeTail)->data; }
  const TYPE& GetTail() const { return NonEmpty(m_pNodeTail)->data; }

  TYPE RemoveHead();
  TYPE RemoveTail();

  POSITION AddHead(ARG_TYPE newElement);
  POSITION AddTail(ARG_TYPE newElement);
  void AddHead(const CList* pNewList);
  void AddTail(const CList* pNewList);

  void RemoveAll();

  POSITION GetHeadPosition() const { return (POSITION)m_pNodeHead; }
  POSITION GetTailPosition() const { return (POSITION)m_pNodeTail; }
  // The element at rPosition; rPosition moves to the next (previous) node, NULL at the end.
  TYPE& GetNext(POSITION& rPosition) { return Step(rPosition, true)->data; }
  const TYPE& GetNext(POSITION& rPosition) const { return Step(rPosition, true)->data; }
  TYPE& GetPrev(POSITION& rPosition) { return Step(rPosition, false)->data; }
  const TYPE& GetPrev(POSITION& rPosition) const { return Step(rPosition, false)->data; }

  TYPE& GetAt(POSITION position) { return Node(position)->data; }
  const TYPE& GetAt(POSITION position) const { return Node(position)->data; }
  void SetAt(POSITION pos, ARG_TYPE newElement) { Node(pos)->data = newElement; }
  void RemoveAt(POSITION position);

  POSITION InsertBefore(POSITION position, ARG_TYPE newElement);
  POSITION InsertAfter(POSITION position, ARG_TYPE newElement);

  // The first node after startAfter (from the head when NULL) whose element equals the
  // value, by CompareElements; NULL when none.
  POSITION Find(ARG_TYPE searchValue, POSITION startAfter = nullptr) const;
  // The node at a zero-based index; NULL when out of range.
  POSITION FindIndex(INT_PTR nIndex) const;

 protected:
  CNode* m_pNodeHead = nullptr;
  CNode* m_pNodeTail = nullptr;
  INT_PTR m_nCount = 0;
  CNode* m_pNodeFree = nullptr;
  CPlex* m_pBlocks = nullptr;
  INT_PTR m_nBlockSize;

  CNode* NewNode(CNode* pPrev, CNode* pNext, ARG_TYPE value);
  void FreeNode(CNode* pNode);

 private:
  static CNode* NonEmpty(CNode* p) {
    if (p == nullptr) [[unlikely]] {
      ASSERT(FALSE);
      AfxThrowInvalidArgException();
    }
    return p;
  }
  static CNode* Node(POSITION pos) { return NonEmpty(reinterpret_cast<CNode*>(pos)); }
  static CNode* Step(POSITION& rPosition, bool forward) {
    CNode* pNode = Node(rPosition);
    rPosition = (POSITION)(forward ? pNode->pNext : pNode->pPrev);
    return pNode;
  }
};

template <class TYPE, class ARG_TYPE>
typename CList<TYPE, ARG_TYPE>::CNode* CList<TYPE, ARG_TYPE>::NewNode(CNode* pPrev, CNode* pNext, ARG_TYPE value) {
  if (m_pNodeFree == nullptr) {
    CPlex* pNewBlock;
    try {
      pNewBlock = CPlex::Create(m_pBlocks, (size_t)m_nBlockSize, sizeof(CNode));
    } catch (const std::bad_alloc&) {
      AfxThrowMemoryException();
    }
    // Chain the new nodes onto the free list, last first so the first one is used first.
    CNode* pNode = static_cast<CNode*>(pNewBlock->data()) + m_nBlockSize - 1;
    for (INT_PTR i = m_nBlockSize - 1; i >= 0; --i, --pNode) {
      pNode->pNext = m_pNodeFree;
      m_pNodeFree = pNode;
    }
  }
  CNode* pNode = m_pNodeFree;
  CNode* pNextFree = pNode->pNext;
  ::new (static_cast<void*>(&pNode->data)) TYPE(value);  // may throw: the node stays free
  m_pNodeFree = pNextFree;
  pNode->pPrev = pPrev;
  pNode->pNext = pNext;
  ++m_nCount;
  return pNode;
}

template <class TYPE, class ARG_TYPE>
void CList<TYPE, ARG_TYPE>::FreeNode(CNode* pNode) {
  pNode->data.~TYPE();
  pNode->pNext = m_pNodeFree;
  m_pNodeFree = pNode;
  --m_nCount;
  if (m_nCount == 0) RemoveAll();
}

template <class TYPE, class ARG_TYPE>
void CList<TYPE, ARG_TYPE>::RemoveAll() {
  for (CNode* pNode = m_pNodeHead; pNode != nullptr; pNode = pNode->pNext) pNode->data.~TYPE();
  m_nCount = 0;
  m_pNodeHead = m_pNodeTail = m_pNodeFree = nullptr;
  if (m_pBlocks != nullptr) m_pBlocks->FreeDataChain();
  m_pBlocks = nullptr;
}

template <class TYPE, class ARG_TYPE>
POSITION CList<TYPE, ARG_TYPE>::AddHead(ARG_TYPE newElement) {
  CNode* pNewNode = NewNode(nullptr, m_pNodeHead, newElement);
  if (m_pNodeHead != nullptr)
    m_pNodeHead->pPrev = pNewNode;
  else
    m_pNodeTail = pNewNode;
  m_pNodeHead = pNewNode;
  return (POSITION)pNewNode;
}

template <class TYPE, class ARG_TYPE>
POSITION CList<TYPE, ARG_TYPE>::AddTail(ARG_TYPE newElement) {
  CNode* pNewNode = NewNode(m_pNodeTail, nullptr, newElement);
  if (m_pNodeTail != nullptr)
    m_pNodeTail->pNext = pNewNode;
  else
    m_pNodeHead = pNewNode;
  m_pNodeTail = pNewNode;
  return (POSITION)pNewNode;
}

template <class TYPE, class ARG_TYPE>
void CList<TYPE, ARG_TYPE>::AddHead(const CList* pNewList) {
  if (pNewList == nullptr) return;
  // Walking from the tail keeps the other list's order at our head; a list added to itself
  // is walked over its original nodes only.
  INT_PTR n = pNewList->m_nCount;
  CNode* pNode = pNewList->m_pNodeTail;
  for (INT_PTR i = 0; i < n; ++i, pNode = pNode->pPrev) AddHead(pNode->data);
}

template <class TYPE, class ARG_TYPE>
void CList<TYPE, ARG_TYPE>::AddTail(const CList* pNewList) {
  if (pNewList == nullptr) return;
  INT_PTR n = pNewList->m_nCount;
  CNode* pNode = pNewList->m_pNodeHead;
  for (INT_PTR i = 0; i < n; ++i, pNode = pNode->pNext) AddTail(pNode->data);
}

template <class TYPE, class ARG_TYPE>
TYPE CList<TYPE, ARG_TYPE>::RemoveHead() {
  CNode* pOldNode = NonEmpty(m_pNodeHead);
  TYPE returnValue(std::move(pOldNode->data));
  m_pNodeHead = pOldNode->pNext;
  if (m_pNodeHead != nullptr)
    m_pNodeHead->pPrev = nullptr;
  else
    m_pNodeTail = nullptr;
  FreeNode(pOldNode);
  return returnValue;
}

template <class TYPE, class ARG_TYPE>
TYPE CList<TYPE, ARG_TYPE>::RemoveTail() {
  CNode* pOldNode = NonEmpty(m_pNodeTail);
  TYPE returnValue(std::move(pOldNode->data));
  m_pNodeTail = pOldNode->pPrev;
  if (m_pNodeTail != nullptr)
    m_pNodeTail->pNext = nullptr;
  else
    m_pNodeHead = nullptr;
  FreeNode(pOldNode);
  return returnValue;
}

template <class TYPE, class ARG_TYPE>
void CList<TYPE, ARG_TYPE>::RemoveAt(POSITION position) {
  CNode* pOldNode = Node(position);
  if (pOldNode == m_pNodeHead)
    m_pNodeHead = pOldNode->pNext;
  else
    pOldNode->pPrev->pNext = pOldNode->pNext;
  if (pOldNode == m_pNodeTail)
    m_pNodeTail = pOldNode->pPrev;
  else
    pOldNode->pNext->pPrev = pOldNode->pPrev;
  FreeNode(pOldNode);
}

template <class TYPE, class ARG_TYPE>
POSITION CList<TYPE, ARG_TYPE>::InsertBefore(POSITION position, ARG_TYPE newElement) {
  if (position == nullptr) return AddHead(newElement);
  CNode* pOldNode = Node(position);
  CNode* pNewNode = NewNode(pOldNode->pPrev, pOldNode, newElement);
  if (pOldNode->pPrev != nullptr)
    pOldNode->pPrev->pNext = pNewNode;
  else
    m_pNodeHead = pNewNode;
  pOldNode->pPrev = pNewNode;
  return (POSITION)pNewNode;
}

template <class TYPE, class ARG_TYPE>
POSITION CList<TYPE, ARG_TYPE>::InsertAfter(POSITION position, ARG_TYPE newElement) {
  if (position == nullptr) return AddTail(newElement);
  CNode* pOldNode = Node(position);
  CNode* pNewNode = NewNode(pOldNode, pOldNode->pNext, newElement);
  if (pOldNode->pNext != nullptr)
    pOldNode->pNext->pPrev = pNewNode;
  else
    m_pNodeTail = pNewNode;
  pOldNode->pNext = pNewNode;
  return (POSITION)pNewNode;
}

template <class TYPE, class ARG_TYPE>
POSITION CList<TYPE, ARG_TYPE>::Find(ARG_TYPE searchValue, POSITION startAfter) const {
  CNode* pNode = reinterpret_cast<CNode*>(startAfter);
  pNode = pNode == nullptr ? m_pNodeHead : pNode->pNext;
  for (; pNode != nullptr; pNode = pNode->pNext) {
    if (CompareElements<TYPE, std::remove_cv_t<std::remove_reference_t<ARG_TYPE>>>(&pNode->data, &searchValue))
      return (POSITION)pNode;
  }
  return nullptr;
}

template <class TYPE, class ARG_TYPE>
POSITION CList<TYPE, ARG_TYPE>::FindIndex(INT_PTR nIndex) const {
  if (nIndex < 0 || nIndex >= m_nCount) return nullptr;
  CNode* pNode = m_pNodeHead;
  while (nIndex--) pNode = pNode->pNext;
  return (POSITION)pNode;
}
