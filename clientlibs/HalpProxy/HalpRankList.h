// Ranked lists of the quote server (IQuoteDataSource::GetRankList): a list id ("02A.SH") names a
// ranking the server keeps, its rows in the server's order (tick table 1 and, for a list of
// groups, tick table 28). The stock keys of list ids read them (CStockKey).
//
// A window (through its key) adds the lists it shows, counted per id; a change of an added list
// reaches the registered windows as notification 5 (HALPS_SYMBOLTICK) with the list id as the
// symbol text at 0 and series 1 and 28, as a symbol's change does, so a key of the list takes it
// as its own. Ids are compared without regard to case, at most 19 characters.
//
// Called on the UI thread.
#pragma once
#include "clientlibs/HalpProxy/QuoteDataSource.h"
#include "platform/windows.h"

// The tick table of a list's groups' members.
constexpr int HALP_SERIES_RANKMEMBERS = 28;

// FALSE for an id the server keeps no list of (and without a source).
BOOL HalpAddRankList(LPCSTR szListId);
// FALSE for an id that is not added.
BOOL HalpRemoveRankList(LPCSTR szListId);
// The list as the server ranks it now; FALSE (and an empty list) for none.
BOOL HalpGetRankList(LPCSTR szListId, QuoteRankList* pOut);
