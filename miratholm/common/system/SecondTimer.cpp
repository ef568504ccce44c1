/*
 * Keeps one unowned host pointer and forwards clients to it; a client added while it is null is
 * dropped, not queued for later.
 */
#include "miratholm/common/system/SecondTimer.h"

namespace {
ISecondTimerHost* g_host = nullptr;
}

void SetSecondTimerHost(ISecondTimerHost* pHost) { g_host = pHost; }

ISecondTimerHost* GetSecondTimerHost() { return g_host; }

void AddSecondTimerClient(ISecondTimerClient* pClient) {
  if (g_host && pClient) g_host->AddSecondTimerClient(pClient);
}

void RemoveSecondTimerClient(ISecondTimerClient* pClient) {
  if (g_host && pClient) g_host->RemoveSecondTimerClient(pClient);
}
