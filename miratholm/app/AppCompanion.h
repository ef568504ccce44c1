// The session's bridge to the companion program for US markets (miratholm/companion): made as
// the session window's last start-up step (the bridge window, id 26077, under it), closed when
// the session window closes. It reads the login's user id, quote key and application id and the
// exchanges' real-time rights from the login library, the companion's path and key from the
// registry key named by UI string 61331.
#pragma once

#include "platform/win32/wintypes.h"

class CCompanionBridge;

void InitSessionCompanion(HWND session);
void CloseSessionCompanion();
CCompanionBridge* GetSessionCompanion();
