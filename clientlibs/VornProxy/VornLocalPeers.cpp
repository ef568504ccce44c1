/*
 * Runs the simulated peers through exports looked up by name in a module loaded at run time. A
 * start passes the market options, collects the three addresses, points the host table at the
 * login address and only then fills the caller's strings. The module handle is shared and kept, so
 * whichever of start and prepare comes first loads it for the later calls.
 */
#include "clientlibs/VornProxy/VornLocalPeers.h"

#include <cstring>
#include <mutex>
#include <string>

#include "clientlibs/VornProxy/VornProxy.h"
#include "platform/win32/modules.h"

namespace {

typedef int (*StartProc)(int, char*, int, char*, int, char*, int);
typedef int (*ErrorProc)(char*, int);
typedef void (*StopProc)();
typedef void (*MarketProc)(const char*);

// Held for the whole of each entry point, so start, prepare and stop cannot overlap or race on
// g_module.
std::mutex g_mu;
HMODULE g_module = nullptr;

// The table's local host: its first loopback entry, the one whose port the program asks for.
int LocalHostIndex() {
  VORN_HOST_INFO* list = nullptr;
  int count = 0, index = -1;
  if (!VornGetVornInfo(&list, &count)) return -1;
  for (int i = 0; i < count && index < 0; ++i)
    if (std::strncmp(list[i].szHost, "127.0.0.1:", 10) == 0) index = i;
  delete[] list;
  return index;
}

BOOL Fail(CString* pstrError, const char* text) {
  if (pstrError) *pstrError = text;
  return FALSE;
}

}  // namespace

BOOL VornStartLocalPeers(int nPortBase, CString* pstrLogin, CString* pstrBrokerage, CString* pstrPush,
                         CString* pstrError, LPCSTR szMarket) {
  std::lock_guard<std::mutex> lock(g_mu);
  if (pstrError) pstrError->Empty();
  if (!g_module) g_module = LoadLibraryA("simpeers.dll");
  if (!g_module) return Fail(pstrError, "the simulation module libsimpeers.so cannot be loaded");
  auto start = reinterpret_cast<StartProc>(reinterpret_cast<void (*)()>(GetProcAddress(g_module, "SimPeersStart")));
  if (!start) return Fail(pstrError, "the simulation module has no SimPeersStart");
  // Optional, unlike SimPeersStart: a module without this export is still started. The options
  // must be set before the start call below.
  if (auto market = reinterpret_cast<MarketProc>(reinterpret_cast<void (*)()>(GetProcAddress(g_module, "SimPeersSetMarket"))))
    market(szMarket ? szMarket : "");
  char login[128] = "", brokerage[128] = "", push[128] = "";
  if (!start(nPortBase, login, sizeof login, brokerage, sizeof brokerage, push, sizeof push)) {
    char why[512] = "";
    auto error = reinterpret_cast<ErrorProc>(reinterpret_cast<void (*)()>(GetProcAddress(g_module, "SimPeersError")));
    // The general text stands in when the module has no error export or reports no text.
    if (!error || error(why, sizeof why) <= 0) std::strcpy(why, "the simulated peers cannot start");
    return Fail(pstrError, why);
  }
  // Peers on other ports than the table's local host asked for move that host, so the login goes
  // to them and not to a port some other program holds.
  int local = LocalHostIndex();
  if (local >= 0) {
    if (!VornSetIPHost(local, login)) return Fail(pstrError, "the host table's local host cannot be changed");
  } else {
    VORN_HOST_INFO entry{};
    std::strcpy(entry.szName, "Local");
    if (!VornAddIP((std::string(login) + "//vornsvr").c_str(), &entry, "", 1))
      return Fail(pstrError, "the host table is full");
  }
  if (pstrLogin) *pstrLogin = login;
  if (pstrBrokerage) *pstrBrokerage = brokerage;
  if (pstrPush) *pstrPush = push;
  return TRUE;
}

BOOL VornPrepareLocalPeers(LPCSTR szMarket) {
  std::lock_guard<std::mutex> lock(g_mu);
  if (!g_module) g_module = LoadLibraryA("simpeers.dll");
  if (!g_module) return FALSE;
  auto prepare = reinterpret_cast<MarketProc>(reinterpret_cast<void (*)()>(GetProcAddress(g_module, "SimPeersPrepare")));
  if (!prepare) return FALSE;
  prepare(szMarket ? szMarket : "");
  return TRUE;
}

void VornStopLocalPeers() {
  std::lock_guard<std::mutex> lock(g_mu);
  // Stopping never loads the module: without a handle, no start from here has succeeded.
  if (!g_module) return;
  if (auto stop = reinterpret_cast<StopProc>(reinterpret_cast<void (*)()>(GetProcAddress(g_module, "SimPeersStop")))) stop();
}
