// Global and local memory blocks. Every block is known to a table, so that a stale or foreign
// handle fails cleanly (ERROR_INVALID_HANDLE) instead of touching memory.
#include "platform/win32/globalmem.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "platform/win32/lasterror.h"

namespace {

struct Block {
  void* data;
  SIZE_T size;
  UINT flags;
  int locks;
};

std::mutex g_memLock;
// Keyed by the handle: the data pointer for fixed blocks (the handle is the pointer, as on
// Windows), the block record for moveable ones.
// Made on first use (and never freed), so that calls from static initialisers and
// destructors of other files find it.
std::unordered_map<void*, Block*>* g_blocks_() {
  static std::unordered_map<void*, Block*>* p = new std::unordered_map<void*, Block*>;
  return p;
}

Block* Find(HGLOBAL h) {
  auto it = g_blocks_()->find(h);
  return it == g_blocks_()->end() ? nullptr : it->second;
}

}  // namespace

HGLOBAL GlobalAlloc(UINT uFlags, SIZE_T dwBytes) {
  auto* b = new Block{nullptr, dwBytes, uFlags, 0};
  b->data = (uFlags & GMEM_ZEROINIT) ? calloc(1, dwBytes ? dwBytes : 1) : malloc(dwBytes ? dwBytes : 1);
  if (!b->data) {
    delete b;
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return NULL;
  }
  void* h = (uFlags & GMEM_MOVEABLE) ? static_cast<void*>(b) : b->data;
  std::lock_guard lk(g_memLock);
  (*g_blocks_())[h] = b;
  return h;
}

HGLOBAL GlobalReAlloc(HGLOBAL hMem, SIZE_T dwBytes, UINT uFlags) {
  std::lock_guard lk(g_memLock);
  Block* b = Find(hMem);
  if (!b) {
    SetLastError(ERROR_INVALID_HANDLE);
    return NULL;
  }
  bool fixed = !(b->flags & GMEM_MOVEABLE);
  if (fixed && !(uFlags & GMEM_MOVEABLE)) {
    // A fixed block keeps its address on Windows unless allowed to move; growing in place is
    // not something realloc promises, so only shrinking is done in place.
    if (dwBytes > b->size) {
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return NULL;
    }
    b->size = dwBytes;
    return hMem;
  }
  void* n = realloc(b->data, dwBytes ? dwBytes : 1);
  if (!n) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return NULL;
  }
  if ((uFlags & GMEM_ZEROINIT) && dwBytes > b->size) memset(static_cast<char*>(n) + b->size, 0, dwBytes - b->size);
  b->size = dwBytes;
  if (fixed) {
    g_blocks_()->erase(hMem);
    b->data = n;
    (*g_blocks_())[n] = b;
    return n;
  }
  b->data = n;
  return hMem;
}

LPVOID GlobalLock(HGLOBAL hMem) {
  std::lock_guard lk(g_memLock);
  Block* b = Find(hMem);
  if (!b) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  if (b->flags & GMEM_MOVEABLE) ++b->locks;
  return b->data;
}

BOOL GlobalUnlock(HGLOBAL hMem) {
  std::lock_guard lk(g_memLock);
  Block* b = Find(hMem);
  if (!b) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (!(b->flags & GMEM_MOVEABLE)) return TRUE;  // a fixed block has no lock count
  if (b->locks == 0) {
    SetLastError(158L /* ERROR_NOT_LOCKED */);
    return FALSE;
  }
  if (--b->locks == 0) {
    SetLastError(NO_ERROR);
    return FALSE;
  }
  return TRUE;
}

SIZE_T GlobalSize(HGLOBAL hMem) {
  std::lock_guard lk(g_memLock);
  Block* b = Find(hMem);
  if (!b) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  return b->size;
}

HGLOBAL GlobalFree(HGLOBAL hMem) {
  if (!hMem) return NULL;
  Block* b;
  {
    std::lock_guard lk(g_memLock);
    b = Find(hMem);
    if (!b) {
      SetLastError(ERROR_INVALID_HANDLE);
      return hMem;
    }
    g_blocks_()->erase(hMem);
  }
  free(b->data);
  delete b;
  return NULL;
}

HGLOBAL GlobalHandle(LPCVOID pMem) {
  std::lock_guard lk(g_memLock);
  for (auto& [h, b] : *g_blocks_())
    if (b->data == pMem) return h;
  SetLastError(ERROR_INVALID_HANDLE);
  return NULL;
}

HLOCAL LocalAlloc(UINT uFlags, SIZE_T uBytes) { return GlobalAlloc(uFlags, uBytes); }
HLOCAL LocalFree(HLOCAL hMem) { return GlobalFree(hMem); }
LPVOID LocalLock(HLOCAL hMem) { return GlobalLock(hMem); }
BOOL LocalUnlock(HLOCAL hMem) { return GlobalUnlock(hMem); }
SIZE_T LocalSize(HLOCAL hMem) { return GlobalSize(hMem); }
