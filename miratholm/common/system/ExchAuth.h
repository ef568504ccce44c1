// The exchanges the login authorised: a process-wide set filled from the login parameter
// "EXCHAUTH" and consulted when the quote library's alerts are filtered by exchange. The set is
// rebuilt on the UI thread and read from the quote library's worker: it is guarded.
#pragma once
#include <string>

#include "platform/mfc/CString.h"
#include "platform/win32/wintypes.h"

// FALSE for an empty key (*pOut untouched). Otherwise *pOut is the number that login
// information item 28 (the per-exchange mapping) holds for the key, 0 when none; TRUE when it
// is not 0, that is, when the exchange is mapped to another id.
BOOL GetLoginInfoInt(const CString& strKey, int* pOut);
// Rebuilds the set from "EXCHAUTH" (a comma-separated list of exchange ids): exchange 12 is
// taken only when it is mapped, every other exchange only when it is not.
void LoadExchAuthList();
BOOL IsExchAuthorized(int nExchId);
// The exchange id (0..35) of a symbol from the quote library's base attributes; 0 when the
// library does not know the symbol or gives an id outside that range.
int GetSymbolExchangeId(const std::string& strSymbol);
