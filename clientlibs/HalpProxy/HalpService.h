// The quote service's UI events: every data notification the program's quote-data module takes
// from the library is fired here, before the module acts on it, to the listeners that asked for
// them (the automation server's clients and the program's own helpers), in the order they
// registered. Everything here runs on the UI thread; the record (HALP_NOTIFY_SIZE bytes) is the
// module's and valid during the call only.
#pragma once

#include "platform/windows.h"

typedef void (*HALPSERVICEUIEVENTPROC)(int nKind, const void* pRecord, void* pContext);

// A listener (function and context) is registered once; FALSE for a null function or one
// already there. After goxHalpServiceRemoveUIEvent returns it is not called again; a listener
// may remove itself or another one while it is called.
BOOL goxHalpServiceAddUIEvent(HALPSERVICEUIEVENTPROC pfn, void* pContext);
BOOL goxHalpServiceRemoveUIEvent(HALPSERVICEUIEVENTPROC pfn, void* pContext);
// Hands the notification to every listener; the number called. A null record calls nobody.
int goxHalpServiceFireUIEvent(int nKind, const void* pRecord);
