/*
 * Loads the simulation module on first use, starts its server and installs the returned pointer as
 * the library's quote source; the module handle is kept for later starts.
 */
#include "clientlibs/HalpProxy/HalpLocalServer.h"

#include "clientlibs/HalpProxy/CHalpCore.h"
#include "clientlibs/HalpProxy/HalpConnect.h"
#include "platform/win32/modules.h"

namespace {

typedef void* (*StartProc)(const char*);
typedef void (*StopProc)(void*);

HMODULE g_module = nullptr;
void* g_server = nullptr;

template <typename T>
T Proc(const char* name) {
  return reinterpret_cast<T>(reinterpret_cast<void (*)()>(GetProcAddress(g_module, name)));
}

}  // namespace

BOOL HalpStartLocalServer(LPCSTR szOptions) {
  HalpStopLocalServer();
  if (!g_module) g_module = LoadLibraryA("simquote.dll");
  if (!g_module) return FALSE;
  auto start = Proc<StartProc>("SimQuoteStart");
  if (!start) return FALSE;
  g_server = start(szOptions ? szOptions : "");
  if (!g_server) return FALSE;
  if (!HalpSetQuoteServer(static_cast<IQuoteDataSource*>(g_server))) {
    HalpStopLocalServer();
    return FALSE;
  }
  return TRUE;
}

void HalpStopLocalServer() {
  if (!g_server) return;
  // Detaches only this server, leaving a source set by others in place. It must precede the stop
  // call, or the library would keep pointing at a stopped server.
  if (CHalpCore::Get().Source() == static_cast<IQuoteDataSource*>(g_server)) HalpSetQuoteServer(nullptr);
  if (auto stop = Proc<StopProc>("SimQuoteStop")) stop(g_server);
  g_server = nullptr;
}
