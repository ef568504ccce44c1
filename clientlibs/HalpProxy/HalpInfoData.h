// Info data of the quote server: by id, the tables the windows look codes up in (industries,
// option products, brokers and the like: rows of fields) and the templates of the fixed pages
// that are shown as HTML (an XML text whose root element's first child is the page's HTML).
//
// A window adds the info data it needs (counted per id) and reads it when it is there; data that
// is still on its way reads as none, and its arrival (or any later change) reaches the
// registered windows as notification 11 (HALPS_INFOCHANGE) with the id as int16 at 0, for ids
// that are added. Texts are in the active code page.
//
// Called on the UI thread.
#pragma once
#include <string>
#include <vector>

#include "platform/windows.h"

// FALSE without a source or for an id the quote server keeps none of.
BOOL HalpAddInfoData(int nID);
// FALSE for an id that is not added.
BOOL HalpRemoveInfoData(int nID);
// The data of an id: TRUE with *ppBuffer a new array of *pLength bytes (NUL-terminated after
// them) that the caller frees with HalpFreeInfoData; TRUE with NULL and 0 while the data is on
// its way; FALSE (NULL, 0) without a source, for an unknown id or a NULL argument.
BOOL HalpGetInfoData(int nID, char** ppBuffer, int* pLength);
void HalpFreeInfoData(char* pBuffer);
// The rows of a table of info data (fields separated by tabs, rows by line ends; empty rows are
// left out). An empty list for data that is not there.
std::vector<std::vector<std::string>> HalpSplitInfoRows(const char* pData, int nLength);
// The page template of a symbol's fixed page: its info data id, -1 when the page has none.
int HalpGetFixPageInfoID(LPCSTR szSymbol, int nPage);
