// The quote server's call-back data: a client subscribes ids of a service (service 1: the
// signals of alert ids such as "AL000134.TW"; service 2: the time-and-sales alerts of symbol
// ids, which come back as message event 3, see HalpAddAlertTS) and hears the blocks the server
// sends for them (for service 1 the day's signals so far, then new ones, in numbered batches) through the callbacks
// registered for that service. Callbacks run on a thread of the library's own, one block at a
// time in the order the server sent them; subscriptions are counted per id, so the server is
// asked for an id once and told to stop when the last holder removed it. They outlive a change of
// the data source: a new source is asked for every subscribed id, and when the quote server's
// feed opens again (its RT channel up) the ids' day so far is asked again. Any thread.
#pragma once
#include "clientlibs/HalpProxy/QuoteDataSource.h"
#include "platform/windows.h"

// A block of call-back data: its service and its bytes (the library's, valid during the call).
typedef void (*HALPCALLBACKDATAPROC)(short nService, const void* pData, int nLength);

// A callback is registered once per service; after the removal returns it is not called again
// (a callback must not remove itself). FALSE for a null callback, a repeat or an unknown one.
BOOL HalpAddCallBackDataEvent(short nService, HALPCALLBACKDATAPROC pfn);
BOOL HalpRemoveCallBackDataEvent(short nService, HALPCALLBACKDATAPROC pfn);
// Comma-separated ids (blanks around them ignored) one holder more or less; FALSE when the text
// names none.
BOOL HalpAddCallBackData(short nService, LPCSTR szIds);
BOOL HalpRemoveCallBackData(short nService, LPCSTR szIds);
// The server sends the day so far of the listed ids again (only ids that are subscribed); the
// parameter is not used by any service here. FALSE when none of them is subscribed.
BOOL HalpUpdateData(LPCSTR szIds, short nService, LPCSTR szParam);

// ---- The library's inside (CHalpCore) ----
// The source behind the library changed (NULL: gone): the old one is told to stop every id, the
// new one asked for them; blocks of the old one still waiting are dropped.
void HalpCallBackDataAttach(IQuoteDataSource* pSource);
// The feed opened again after nothing flowed: every subscribed id is asked again.
void HalpCallBackDataRenewAll();
// A block the source sent (its thread): queued for the callbacks of its service.
void HalpCallBackDataPush(int nService, const void* pData, int nLength);
