// Symbols the quote library relates to a symbol, read from its symbol table and groups: the
// benchmark symbols a chart compares a symbol with, the related symbols of each relation, the
// extended attributes of symbols, and the calls that make the library read a symbol's buffered
// values again.
//
// Relations (HalpGetSymbolRelation, HalpGetSymbolRelationID):
//   1 the underlying (spot) symbol of a warrant, future or option
//   2 the warrants on the symbol
//   3 the futures on the symbol
//   4 the options on the symbol
//   5 the other stocks of the symbol's industry
//   6 the indices that count the symbol among their members
//   7 the symbol's related symbol (an index's near future, a future's index) and the symbols
//     that name it as theirs
// Benchmarks: a stock's indices (relation 6, its market's first), else the underlying of a
// derivative; an index or a symbol without either has none.
//
// Threads: any thread (the table is read under its own lock), except HalpClearBuffer and
// HalpUpdateData, which belong to the UI thread.
#pragma once
#include "clientlibs/HalpProxy/HalpRecords.h"
#include "platform/windows.h"

typedef void* HHALPSYMBOL;

#pragma pack(push, 1)
// One benchmark symbol (HalpGetSymbolBenchmark, 100 bytes): the symbol record and, at byte 96,
// its tag: 1 for the symbol's first benchmark (shown at first), 0 for the others.
struct HalpBenchmarkRecord {
  SymbolInfo info;
  char reserved[2];
  int32_t nTag;
};
static_assert(sizeof(HalpBenchmarkRecord) == 100 && offsetof(HalpBenchmarkRecord, nTag) == 96);

// One extended attribute (HalpGetExtendAttr, 130 bytes): the field, then its text ("" when the
// market has no value for it).
struct HalpExtendAttr {
  int16_t nField;
  char szText[128];
};
static_assert(sizeof(HalpExtendAttr) == 130 && offsetof(HalpExtendAttr, szText) == 2);
#pragma pack(pop)

#define HALP_RELATION_MIN 1
#define HALP_RELATION_MAX 7
#define HALP_RELATION_ID_SIZE 19

// A handle of a known symbol (id or read id, without regard to case; trailing blanks ignored);
// NULL for an unknown one. Give it back with HalpReleaseSymbol.
HHALPSYMBOL HalpGetSymbol(LPCSTR szSymbol);
void HalpReleaseSymbol(HHALPSYMBOL hSymbol);

// The symbol's benchmarks; *ppRecords is freed with delete[]. TRUE also for none (NULL, 0);
// FALSE for a NULL handle or out.
BOOL HalpGetSymbolBenchmark(HHALPSYMBOL hSymbol, HalpBenchmarkRecord** ppRecords, int* pCount);
// The symbols of a relation, in table order; freed with delete[]. TRUE also for none; FALSE for
// a relation outside 1 to 7, a NULL handle or out.
BOOL HalpGetSymbolRelation(HHALPSYMBOL hSymbol, int nRelation, SymbolInfo** ppRecords, int* pCount);
// The same as ids: *ppIDs holds *pCount fields of 19 characters, blank padded (not terminated);
// freed with delete[].
BOOL HalpGetSymbolRelationID(HHALPSYMBOL hSymbol, int nRelation, char** ppIDs, int* pCount);

// One record per known symbol of the comma-separated list, in its order, for an attribute field;
// freed with delete[]. FALSE (NULL, 0) when none of them is known.
BOOL HalpGetExtendAttr(LPCSTR szSymbols, int nField, HalpExtendAttr** ppRecords, int* pCount);

// The listed symbols' buffered values are read again from the market: HalpUpdateData reads
// their quotes and new deals and sends kind 3 for each; HalpClearBuffer empties their series
// first and reads them whole (kind 4). Symbols nothing holds have no buffer and are skipped.
// nMode and szReserved are taken and not used. FALSE when no listed symbol is known.
BOOL HalpUpdateData(LPCSTR szSymbols, int nMode, LPCSTR szReserved);
BOOL HalpClearBuffer(LPCSTR szSymbols, int nMode, LPCSTR szReserved);
