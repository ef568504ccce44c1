// Symbol ids turned into display names, labels read from the quote library's information tables,
// and the login server's per-exchange mark.
#pragma once

#include "platform/mfc/afx.h"

// out = the symbol's name from the stock manager's symbol table (field 2 of symbol within
// exchange, which may be empty), the symbol itself when the table does not know it. With
// withCode: "name(code)" with the display form of the id as code, "code(code)" when the symbol
// has no name, empty when it has neither.
void FormatSymbolName(CString* out, const char* symbol, const char* exchange, BOOL withCode);

// The label of an entry of information table infoType (8, 10, 11 and 24; any other type gives
// the code itself): the first entry whose column 2 equals code gives column 3 (for table 8
// column 0 followed by column 3), "Undefined" in place of a missing column 3; empty when no
// entry matches; the code itself when the table is missing.
void GetInfoItemLabel(CString* out, const CString& code, int infoType);
void GetInfoItemLabel8(CString* out, const CString& code);
// Column 2 of the first entry of information table infoType (8, 10, 11, 24); empty otherwise,
// or when the table is missing or empty.
void GetInfoItemText(CString* out, int infoType);
void GetInfoItemText8(CString* out);

// The login server's mark of exchanges 8 and 9 (login information item 28 keyed by the
// exchange id: 68 for exchange 8, 69 for exchange 9). FALSE for every other exchange.
BOOL HasExchangeLoginMark(int exchangeId);

class CWnd;
// ">>" for a window held by a main frame that is not full screen without its toolbar (where the
// mark leads to more); empty otherwise.
void GetMoreMarkText(CString* out, CWnd* window);

class CFontRef;
// The text-face font at the largest size of the font size table (32); NULL when it cannot be made.
CFontRef* GetLargestTextFont();
