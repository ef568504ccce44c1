#include "miratholm/common/system/CommonHost.h"

namespace {
ICommonHost* g_host = nullptr;
}  // namespace

ICommonHost* GetCommonHost() {
  if (g_host) return g_host;
  static ICommonHost defaultHost;  // made on first use: safe from static initialisers
  return &defaultHost;
}

void SetCommonHost(ICommonHost* pHost) { g_host = pHost; }
