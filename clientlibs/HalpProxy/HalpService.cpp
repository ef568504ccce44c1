/*
 * Keeps one process-wide list of function and context pairs under a mutex, and passes each fired
 * notification to them from a copy of the list, with the mutex released during the calls.
 */
#include "clientlibs/HalpProxy/HalpService.h"

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

namespace {

struct Listener {
  HALPSERVICEUIEVENTPROC pfn;
  void* context;
  // The pair is the identity: one function may be registered several times with different
  // contexts, and must be removed with the same context.
  bool operator==(const Listener& o) const { return pfn == o.pfn && context == o.context; }
};

struct Listeners {
  std::mutex mu;
  std::vector<Listener> list;
};

Listeners& L() {
  static Listeners* l = new Listeners;  // outlives static destructors
  return *l;
}

}  // namespace

BOOL goxHalpServiceAddUIEvent(HALPSERVICEUIEVENTPROC pfn, void* pContext) {
  if (pfn == nullptr) return FALSE;
  std::lock_guard<std::mutex> lock(L().mu);
  const Listener l{pfn, pContext};
  if (std::find(L().list.begin(), L().list.end(), l) != L().list.end()) return FALSE;
  L().list.push_back(l);
  return TRUE;
}

BOOL goxHalpServiceRemoveUIEvent(HALPSERVICEUIEVENTPROC pfn, void* pContext) {
  std::lock_guard<std::mutex> lock(L().mu);
  auto it = std::find(L().list.begin(), L().list.end(), Listener{pfn, pContext});
  if (it == L().list.end()) return FALSE;
  L().list.erase(it);
  return TRUE;
}

int goxHalpServiceFireUIEvent(int nKind, const void* pRecord) {
  if (pRecord == nullptr) return 0;
  // The calls are made from a copy because a listener may add or remove listeners, which would
  // lock the mutex again and invalidate the iteration. One added during a round is first called in
  // the next.
  std::vector<Listener> snapshot;
  {
    std::lock_guard<std::mutex> lock(L().mu);
    snapshot = L().list;
  }
  int called = 0;
  for (const Listener& l : snapshot) {
    // One removed by an earlier listener of this round is not called.
    {
      std::lock_guard<std::mutex> lock(L().mu);
      if (std::find(L().list.begin(), L().list.end(), l) == L().list.end()) continue;
    }
    l.pfn(nKind, pRecord, l.context);
    // Counts calls made, not entries copied: if the first of three listeners removes the second,
    // the result is 2.
    ++called;
  }
  return called;
}
