// HTML data of the quote server: the pieces the pages of the browser views fill themselves with,
// each addressed by three texts: a symbol id (at most 19 characters), the name of the data (at
// most 16) and a parameter (at most 256), taken as they are. The simulated quote server keeps
// "Profile" (the symbol's facts), "Quote" (its price, change, volume and time of the last deal,
// renewed as the market moves) and "History" (its last N day bars, N the parameter, 1-250, 20
// when empty).
//
// A window adds the pieces it shows (counted per key); a change of an added piece reaches the
// registered windows as notification 39 (HALPS_HTMLDATA) with the three texts at 0, 20 and 37,
// after the library's copy of it is dropped, so that the next read fetches the new content.
// Texts are in the active code page.
//
// Called on the UI thread.
#pragma once
#include "platform/windows.h"

// FALSE without a source, for a NULL or empty symbol or name, a text that does not fit its field,
// or a piece the quote server keeps none of. nFlags is taken and not used.
BOOL HalpAddHtmlData(LPCSTR szSymbol, LPCSTR szName, LPCSTR szParam, int nFlags);
// FALSE for a key that is not added. The last remove lets go of the library's copy.
BOOL HalpRemoveHtmlData(LPCSTR szSymbol, LPCSTR szName, LPCSTR szParam);
// Lets go of the library's copy of an added piece (the next read asks the server); the
// subscription stays. FALSE when there was no copy.
BOOL HalpClearHtmlData(LPCSTR szSymbol, LPCSTR szName, LPCSTR szParam);
// A piece's content: TRUE with *ppBuffer a new array of *pLength bytes (NUL-terminated after them)
// that the caller frees with HalpFreeHtmlData; TRUE with NULL and 0 while it is on its way; FALSE
// (NULL, 0) as HalpAddHtmlData refuses. Added pieces are read from the library's copy when it
// has one. szDataSet (the data set stock keys are set up with) is taken and not used.
BOOL HalpGetHtmlData(LPCSTR szSymbol, LPCSTR szName, LPCSTR szParam, char** ppBuffer, int* pLength, LPCSTR szDataSet);
void HalpFreeHtmlData(char* pBuffer);
