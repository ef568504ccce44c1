// The simulated peers inside the program's process: the login server, the brokerage double and the
// push channel of the simulation module (libsimpeers.so, beside the program or in its library
// folder), started on loopback at program start-up. The host table's first loopback entry is
// pointed at the login server; without one the login server becomes an entry of its own ("Local",
// primary).
#pragma once

#include "platform/mfc/CString.h"
#include "platform/win32/wintypes.h"

// nPortBase 0 takes free ports. Fills the addresses ("127.0.0.1:PORT", "http://127.0.0.1:PORT",
// "127.0.0.1:PORT"). FALSE when the module is missing or a peer cannot start; *pstrError then
// says why. szMarket: the market options the peers play (those of the local quote server, so
// that fills and alerts keep the quotes' clock); empty or NULL, the module's default.
BOOL VornStartLocalPeers(int nPortBase, CString* pstrLogin, CString* pstrBrokerage, CString* pstrPush,
                         CString* pstrError = nullptr, LPCSTR szMarket = nullptr);
// Starts building the market of szMarket ahead of VornStartLocalPeers, on a thread of the
// simulation module's own, so that the program's start goes on meanwhile. FALSE when the module is
// missing (the start then says so).
BOOL VornPrepareLocalPeers(LPCSTR szMarket);
void VornStopLocalPeers();
