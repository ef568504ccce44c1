/*
 * Holds one program-wide host pointer, with a static default standing in while it is NULL.
 */
#include "miratholm/common/style/PaintHost.h"

namespace {
IPaintHost g_defaultHost;
IPaintHost* g_host = nullptr;
}  // namespace

IPaintHost* GetPaintHost() { return g_host ? g_host : &g_defaultHost; }
void SetPaintHost(IPaintHost* pHost) { g_host = pHost; }
