// Fixed pages and directories of the quote server.
//
// A symbol's fixed pages (numbered from 0) are screens of text the server keeps for it: a Hong
// Kong tele page, a stock's notices. A page has a kind (1 a text page), a layout of rows and
// columns and its bytes as cells of a fixed size. A window adds the pages it shows: each change
// of an added page reaches the registered windows as notification 24 (HALPS_FIXPAGE): the
// symbol at 0, the page as int16 at 20 and, from 22, the changed cells as "start:count" pairs
// separated by "," (empty: read the whole page). The symbols of a page directory need not be in
// the symbol table.
//
// Directories: the groups of a type under a parent ("" the top level) as 72-byte HalpGroupInfo
// records, and the symbols a group lists as 94-byte HalpGroupSymbol records.
//
// Called on the UI thread.
#pragma once
#include <cstdint>

#include "clientlibs/HalpProxy/HalpRecords.h"
#include "platform/windows.h"

#pragma pack(push, 1)
// A page's attributes: its kind and its cells (count x size bytes).
struct HalpFixPageAttr {
  int32_t nKind;
  int32_t nCount;
  int32_t nSize;
};
static_assert(sizeof(HalpFixPageAttr) == 12);

// The screen layout of a page: rows and columns of one-byte cells (0 when it has none).
struct HalpFixPageLayout {
  int32_t nRows;
  int32_t nColumns;
};

// One symbol a directory group lists.
struct HalpGroupSymbol {
  int16_t nType;      // the group's type
  char szSymbol[20];  // 2
  char szName[72];    // 22: code-page text
};
static_assert(sizeof(HalpGroupSymbol) == 94 && offsetof(HalpGroupSymbol, szSymbol) == 2);
#pragma pack(pop)

// Number of fixed pages of a symbol id (0 without a source, for an unknown symbol or NULL).
int HalpGetFixPageCount(LPCSTR szSymbol);
BOOL HalpGetFixPageAttr(LPCSTR szSymbol, int nPage, HalpFixPageAttr* pAttr);
BOOL HalpGetFixPageLayout(LPCSTR szSymbol, int nPage, HalpFixPageLayout* pLayout);
// Cells nStart .. nStart + nCount - 1 of a page (cut at the page's end): *ppBuffer is a new
// array the caller frees with delete[] (NUL-terminated after the bytes); the result is the
// number of bytes, 0 for a range past the end, -1 for a bad symbol, page or argument.
int HalpReadFixPage(LPCSTR szSymbol, int nPage, int nStart, int nCount, char** ppBuffer);
// Adds counted per symbol and page; FALSE for a page the symbol does not have (add) or one not
// added (remove).
BOOL HalpAddFixPage(LPCSTR szSymbol, int nPage);
BOOL HalpRemoveFixPage(LPCSTR szSymbol, int nPage);

BOOL HalpGetSubGroup(int nType, LPCSTR szParent, HalpGroupInfo** ppGroups, int* pCount);
BOOL HalpGetGroupSymbol(int nType, LPCSTR szGroup, HalpGroupSymbol** ppSymbols, int* pCount, int nFlag);

// The groups a symbol belongs to, as 72-byte HalpGroupInfo records: for each group of the
// industry, concept and index-member kinds that lists the symbol, a header record of its kind
// (id "G00020", "G00030" or "G00040", the kind's name, bHasSub 1) followed by an item record of
// the group itself (its id and name, bHasSub 0). szArea and szBranch narrow the look-up on a
// server with regional groups and are taken and not used. The caller frees *ppRecords with
// delete[]. FALSE (and NULL, 0) without a source or for a symbol the table does not know; TRUE
// with no records for a symbol in no group.
BOOL HalpFindSymbolGroup(LPCSTR szSymbol, LPCSTR szArea, LPCSTR szBranch, HalpGroupInfo** ppRecords, int* pCount);
