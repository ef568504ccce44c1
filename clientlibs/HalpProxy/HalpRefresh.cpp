#include "clientlibs/HalpProxy/HalpRefresh.h"

#include <atomic>
#include <mutex>
#include <string>

#include "clientlibs/HalpProxy/CHalpCore.h"

namespace {

struct RefreshState {
  std::mutex mu;
  bool open = false;
  bool changed = false;
  // The server the refresh was opened on, called only through a use of it (HalpSourceUse): a
  // refresh outlives a server taken away meanwhile without calling it.
  unsigned long long server = 0;
  std::atomic<bool> abort{false};
};

RefreshState& R() {
  static RefreshState r;
  return r;
}

// The server behind an open refresh that has not been asked to stop (0 none).
unsigned long long Running() {
  RefreshState& r = R();
  std::lock_guard<std::mutex> lk(r.mu);
  if (!r.open || r.abort) return 0;
  return r.server;
}

bool Part(unsigned long long server, int part, int id) {
  {
    HalpSourceUse src(server);
    if (!src || !src->RefreshBaseData(part, id)) return false;
  }
  std::lock_guard<std::mutex> lk(R().mu);
  R().changed = true;
  return !R().abort;  // a part that came back after an abort does not count
}

BOOL Masked(int nMask, int* pDone, const int* parts, int n) {
  if (pDone) *pDone = 0;
  const unsigned long long server = Running();
  if (!server) return FALSE;
  bool all = true;
  for (int i = 0; i < n; i++) {
    if (!(nMask & parts[i])) continue;
    if (!Running()) return FALSE;
    if (Part(server, parts[i], 0)) {
      if (pDone) *pDone |= parts[i];
    } else {
      all = false;
    }
  }
  return all && Running() ? TRUE : FALSE;
}

}  // namespace

BOOL HalpRefreshBegin(LPCSTR szDBAddress, LPCSTR szKey, LPCSTR) {
  HalpSourceUse server;
  if (!szDBAddress || !*szDBAddress || !szKey || !*szKey || !server) return FALSE;
  RefreshState& r = R();
  {
    std::lock_guard<std::mutex> lk(r.mu);
    if (r.open) return FALSE;
  }
  if (server->OpenChannel(QUOTE_CHANNEL_DB, szDBAddress, 0, 0, szKey) != QUOTE_LINK_OK) return FALSE;
  std::lock_guard<std::mutex> lk(r.mu);
  r.open = true;
  r.changed = false;
  r.abort = false;
  r.server = server.Generation();
  return TRUE;
}

BOOL HalpRefreshSetting(int nMask, int* pDone, int) {
  static const int kParts[] = {QUOTE_REFRESH_SETTING1, QUOTE_REFRESH_SETTING2, QUOTE_REFRESH_SETTING3};
  return Masked(nMask, pDone, kParts, 3);
}

BOOL HalpRefreshGroup(int nMask, int* pDone, int, LPCSTR) {
  static const int kParts[] = {QUOTE_REFRESH_GROUPS};
  return Masked(nMask, pDone, kParts, 1);
}

BOOL HalpRefreshSymbol(const CUIntArray& ids, CUIntArray& done, int, int) {
  const unsigned long long server = Running();
  if (!server) return FALSE;
  bool all = true;
  for (INT_PTR i = 0; i < ids.GetSize(); i++) {
    if (!Running()) return FALSE;
    UINT id = ids[i];
    if (id > 0 && id <= 32767 && Part(server, QUOTE_REFRESH_SYMBOLS, static_cast<int>(id))) done.Add(id);
    else all = false;
  }
  return all && Running() ? TRUE : FALSE;
}

BOOL HalpRefreshEnd() {
  RefreshState& r = R();
  bool changed = false;
  unsigned long long server = 0;
  {
    std::lock_guard<std::mutex> lk(r.mu);
    if (!r.open) return FALSE;
    r.open = false;
    changed = r.changed;
    server = r.server;
    r.server = 0;
  }
  // What the server sent is read again from the message loop (the table belongs to the UI
  // thread), as when the market tells a table change; not when that server went meanwhile.
  if (changed && HalpSourceUse(server)) CHalpCore::Get().OnMarketEvent(QUOTE_EVENT_TABLE, 0, 0);
  return TRUE;
}

BOOL HalpRefreshAbort() {
  RefreshState& r = R();
  std::lock_guard<std::mutex> lk(r.mu);
  if (!r.open) return FALSE;
  r.abort = true;
  return TRUE;
}
