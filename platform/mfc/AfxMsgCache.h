// The per-thread cache of message-map look-ups (private to the framework): shared by the
// look-up itself (CCmdTarget.cpp) and the window procedure, which probes it inline, so that a
// message whose handler was found before costs no call into the search.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/mfc/CCmdTarget.h"

// A direct-mapped cache of look-ups, one per thread (message maps are read-only, so the only
// state is the cache itself, and keeping it per thread needs no lock). A slot remembers a miss
// as well as a hit: most messages a window gets have no handler.
struct AfxMsgLookupSlot {
  const AFX_MSGMAP* map;
  UINT msg;
  UINT code;
  UINT id;
  const AFX_MSGMAP_ENTRY* entry;
};
constexpr size_t kAfxMsgCacheSlots = 1024;  // power of two

// What the window procedure knows of a window class, by the address of its virtual table: its
// message map, when the class keeps CWnd's own OnWndMsg (its map's entries can then be called
// directly), else NULL; and whether it keeps CWnd's WindowProc too (else the class's WindowProc is
// called, and CWnd::WindowProc, when the override calls it, dispatches through the map directly).
struct AfxWndClassSlot {
  const void* vptr;
  const AFX_MSGMAP* map;
  bool keepsProc;
};
constexpr size_t kAfxWndClassSlots = 64;  // power of two

// The window procedure's own memo, by class and message (other than WM_COMMAND and WM_NOTIFY,
// which are routed further): whether the class keeps CWnd's WindowProc and OnWndMsg (`keepsProc`)
// or OnWndMsg alone (`keepsMsg`), and if it keeps OnWndMsg the entry its map has for the message
// (NULL: none, the message goes to DefWindowProc), with the entry's handler in hand where no
// cracking is needed.
struct AfxWndDispatchSlot {
  const void* vptr;
  UINT msg;
  bool keepsProc;
  bool keepsMsg;
  bool direct;  // the entry's handler is LRESULT (WPARAM, LPARAM): `pfn` is called as it is
  const AFX_MSGMAP_ENTRY* entry;
  AFX_PMSG pfn;
};
constexpr size_t kAfxWndDispatchSlots = 512;  // power of two

// The message the window procedure last handed to a class's own WindowProc, with the handler
// the dispatch memo holds for it (a LRESULT (WPARAM, LPARAM) handler of a class keeping CWnd's
// OnWndMsg): CWnd::WindowProc, called back by the override with the same window and message,
// takes the handler from here without probing the memo again. Maps never change, so the note
// stays true for any object of that class (its virtual table) and message.
struct AfxWndOverrideNote {
  const void* obj;
  const void* vptr;
  UINT msg;
  AFX_PMSG pfn;
};

struct AfxMsgLookupCache {
  AfxWndOverrideNote note{};
  AfxMsgLookupSlot slots[kAfxMsgCacheSlots];
  AfxWndClassSlot classes[kAfxWndClassSlots];
  AfxWndDispatchSlot dispatch[kAfxWndDispatchSlots];
  AfxMsgLookupCache() {
    for (AfxMsgLookupSlot& s : slots) s.map = nullptr;
    for (AfxWndClassSlot& c : classes) c.vptr = nullptr;
    for (AfxWndDispatchSlot& d : dispatch) d.vptr = nullptr;
  }
};

// Made by the first look-up of a thread and freed with it; NULL before and while the thread
// ends. Read for every message, so in the initial-exec model (a plain load), as the thread
// state is.
extern __thread AfxMsgLookupCache* afx_t_msgCache __attribute__((tls_model("initial-exec")));

inline size_t AfxMsgSlotOf(const AFX_MSGMAP* map, UINT msg, UINT code, UINT id) {
  uint64_t h = (uint64_t)(uintptr_t)map >> 4;
  h ^= (uint64_t)msg * 0x9E3779B97F4A7C15ull;
  h ^= (uint64_t)code * 0xC2B2AE3D27D4EB4Full;
  h ^= (uint64_t)id * 0x165667B19E3779F9ull;
  h ^= h >> 29;
  return (size_t)h & (kAfxMsgCacheSlots - 1);
}

inline size_t AfxWndClassSlotOf(const void* vptr) {
  uint64_t h = (uint64_t)(uintptr_t)vptr >> 3;
  h ^= h >> 7;
  return (size_t)h & (kAfxWndClassSlots - 1);
}

inline size_t AfxWndDispatchSlotOf(const void* vptr, UINT msg) {
  uint64_t h = (uint64_t)(uintptr_t)vptr >> 3;
  h ^= (uint64_t)msg * 0x9E3779B97F4A7C15ull;
  h ^= h >> 29;
  return (size_t)h & (kAfxWndDispatchSlots - 1);
}

// AfxFindMessageEntry with the cache probed in place.
inline const AFX_MSGMAP_ENTRY* AfxFindMessageEntryCached(const AFX_MSGMAP* map, UINT msg, UINT code, UINT id) {
  if (const AfxMsgLookupCache* c = afx_t_msgCache) {
    const AfxMsgLookupSlot& slot = c->slots[AfxMsgSlotOf(map, msg, code, id)];
    if (slot.map == map && slot.msg == msg && slot.code == code && slot.id == id) return slot.entry;
  }
  return AfxFindMessageEntry(map, msg, code, id);
}
