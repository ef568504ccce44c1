// Refreshes of the quote library's base data from the quote server's DB side: the settings
// tables, the symbols of each exchange and the symbol groups (parts QUOTE_REFRESH_* of
// QuoteDataSource.h). A refresh runs between HalpRefreshBegin and HalpRefreshEnd on one thread of
// the caller's (a worker: each part may take the server a while); HalpRefreshAbort may be called
// from any other thread meanwhile and makes the running call and the ones after it stop. When
// the refresh ends, the library reads the table again from the server and tells the windows what
// changed (kinds 2, 13 and 14, from the message loop).
#pragma once
#include "platform/mfc/CPtrArray.h"
#include "platform/windows.h"

// Opens a refresh at the DB address with the session's quote key. FALSE for an empty address or
// key, without a quote server, while another refresh is open, or when the server refuses.
BOOL HalpRefreshBegin(LPCSTR szDBAddress, LPCSTR szKey, LPCSTR szExtra);
// The settings parts of nMask (any of 0x10000, 0x20000, 0x80000), in that order; *pDone gets the
// parts the server sent. nFlag is taken and not used. FALSE outside a refresh, after an abort or
// when a part failed.
BOOL HalpRefreshSetting(int nMask, int* pDone, int nFlag);
// The symbols of each exchange id of ids, in order; each one the server sent is appended to done.
BOOL HalpRefreshSymbol(const CUIntArray& ids, CUIntArray& done, int nFlag1, int nFlag2);
// The symbol groups (nMask 0x800000); szGroups names the group kinds wanted and is kept.
BOOL HalpRefreshGroup(int nMask, int* pDone, int nFlag, LPCSTR szGroups);
// Closes the refresh; FALSE when none is open.
BOOL HalpRefreshEnd();
// Asks the open refresh to stop (any thread); FALSE when none is open.
BOOL HalpRefreshAbort();
