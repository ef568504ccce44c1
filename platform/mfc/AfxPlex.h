// The block allocator behind the framework's lists and maps: nodes are carved out of blocks of
// nBlockSize nodes, kept on a free list when released and given back to the heap only when the
// container empties, so adding and removing never touches the heap per element.
#pragma once
#include <cstddef>
#include <cstdlib>
#include <new>

struct CPlex {
  CPlex* pNext;
  // The nodes follow the header, suitably aligned.

  void* data() { return reinterpret_cast<char*>(this) + HeaderSize(); }

  static constexpr size_t HeaderSize() {
    return (sizeof(CPlex) + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) *
           alignof(std::max_align_t);
  }

  // Links a new block of nMax elements of cbElement bytes in front of pHead.
  static CPlex* Create(CPlex*& pHead, size_t nMax, size_t cbElement) {
    void* mem = std::malloc(HeaderSize() + nMax * cbElement);
    if (mem == nullptr) throw std::bad_alloc();
    CPlex* p = static_cast<CPlex*>(mem);
    p->pNext = pHead;
    pHead = p;
    return p;
  }

  // Frees this block and every block after it.
  void FreeDataChain() {
    CPlex* p = this;
    while (p != nullptr) {
      CPlex* next = p->pNext;
      std::free(p);
      p = next;
    }
  }
};
