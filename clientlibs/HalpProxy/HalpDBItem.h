// The database items of a symbol: named values the quote server keeps for it beside its quote,
// by item type, with a description of each item name.
//
// Type 2 holds the day's four CDP levels, worked out from the symbol's previous trading day
// (high H, low L, close C; CDP = (H + L + 2C) / 4): "AH" = CDP + (H - L), "NH" = 2 CDP - L,
// "NL" = 2 CDP - H and "AL" = CDP - (H - L), each as a decimal text of the price. A symbol
// without a previous day in the history has none.
//
// Called on the UI thread.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/windows.h"

#define HALP_DBITEM_CDP 2

#pragma pack(push, 1)
// One item: its name and its value as a decimal text.
struct HalpDBItem {
  char szName[16];
  char szValue[32];
};
static_assert(sizeof(HalpDBItem) == 48);

// What an item name stands for: the name to show and a line of description.
struct HalpDBInfo {
  char szName[32];
  char szText[224];
};
static_assert(sizeof(HalpDBInfo) == 256);
#pragma pack(pop)

// The symbol's items of a type; *ppRecords is freed with delete[]. TRUE also for none (NULL, 0);
// FALSE without a source, for NULL outs or a symbol the table does not know, and with
// ERROR_NOT_READY while the source cannot give the history the items come from (ask again).
BOOL HalpGetDBItems(LPCSTR szSymbol, int nType, HalpDBItem** ppRecords, int* pCount);
// The items as they stood on a past trading day nDate (yyyymmdd; 0 or less: today): the CDP
// levels of that day, from the trading day before it.
BOOL HalpGetDBItemsOfDay(LPCSTR szSymbol, int nType, long nDate, HalpDBItem** ppRecords, int* pCount);
// The description of an item name of a type; FALSE (and *pOut emptied) for a name the server
// does not describe.
BOOL HalpGetDBInfo(int nType, LPCSTR szName, HalpDBInfo* pOut);

// A dated database record of a symbol (type 17: a Hong Kong stock's credit rates): its date and
// texts in the program's code page.
struct HalpDBRecord {
  long date = 0;  // yyyymmdd
  std::vector<std::string> texts;
};
// The symbol's records of a type, oldest first (type HALP_DBITEM_CDP from a source that keeps
// none: the price levels of HalpGetDBItems, texts {name, price}); FALSE without a source or for a symbol the table
// does not know (out emptied); TRUE also for none.
BOOL HalpGetDBRecords(LPCSTR szSymbol, int nType, std::vector<HalpDBRecord>* out);
