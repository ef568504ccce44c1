#include "clientlibs/VornProxy/VornLocalPeers.h"

#include <cstring>
#include <mutex>
#include <string>

#include "clientlibs/VornProxy/VornProxy.h"
#include "platform/win32/modules.h"

namespace {

typedef int (*StartProc)(int, char*, int, char*, int, char*, int);
typedef void (*StopProc)();

std::mutex g_mu;
HMODULE g_module = nullptr;

}  // namespace

BOOL VornStartLocalPeers(int nPortBase, CString* pstrLogin, CString* pstrBrokerage, CString* pstrPush) {
  std::lock_guard<std::mutex> lock(g_mu);
  if (!g_module) g_module = LoadLibraryA("simpeers.dll");
  if (!g_module) return FALSE;
  auto start = reinterpret_cast<StartProc>(reinterpret_cast<void (*)()>(GetProcAddress(g_module, "SimPeersStart")));
  char login[128] = "", brokerage[128] = "", push[128] = "";
  if (!start || !start(nPortBase, login, sizeof login, brokerage, sizeof brokerage, push, sizeof push)) return FALSE;
  VORN_HOST_INFO entry{};
  std::strcpy(entry.szName, "Local");
  if (!VornAddIP((std::string(login) + "//vornsvr").c_str(), &entry, "", 1)) return FALSE;
  if (pstrLogin) *pstrLogin = login;
  if (pstrBrokerage) *pstrBrokerage = brokerage;
  if (pstrPush) *pstrPush = push;
  return TRUE;
}

void VornStopLocalPeers() {
  std::lock_guard<std::mutex> lock(g_mu);
  if (!g_module) return;
  if (auto stop = reinterpret_cast<StopProc>(reinterpret_cast<void (*)()>(GetProcAddress(g_module, "SimPeersStop")))) stop();
}
