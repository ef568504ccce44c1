// The spreadsheet server library: the program's DDE server name and the three sheets it serves
// a spreadsheet (the quotes, today's one-minute K-line bars and the daily history of the symbols
// the open windows show). There is no DDE on this platform: each call writes its sheet as a CSV
// file (UTF-8 with a byte-order mark, one header row) into the data root's Excel folder,
// "<server>-<sheet>.csv", replaced whole, which any spreadsheet program opens. The sheets hold the symbols the quote
// library keeps live (the ones some window subscribed), in table order. UI thread only.
#pragma once
#include <string>
#include <vector>

#include "platform/win32/wintypes.h"

// The three sheets: the file names' last part.
constexpr const char* kExcelSheetQuote = "Quote";
constexpr const char* kExcelSheetKLine = "KLine";
constexpr const char* kExcelSheetHist = "Hist";
// A window's own choice of symbols and fields (the option chain's contracts and columns).
constexpr const char* kExcelSheetSelection = "Selection";
// Daily bars per symbol on the history sheet.
constexpr int kExcelHistDays = 20;

// Each writes its sheet for the server name; FALSE (the last error says why, nothing written)
// for a server name that is not a plain name of letters, digits, '-', '_' and '.' (at most 64,
// not starting with '.'), without a quote source, or when the file cannot be written. A sheet
// without live symbols is written with its header only.
BOOL DDEQuote(LPCSTR szServerName);
BOOL DDEKLine(LPCSTR szServerName);
BOOL DDEHist(LPCSTR szServerName);

// A sheet of rows a window formatted itself (code-page texts, the first row the titles), each
// field quoted; FALSE as above.
BOOL DDEQuoteRows(LPCSTR szServerName, LPCSTR szSheet, const std::vector<std::vector<std::string>>& rows);

// The file a sheet of a server goes to (POSIX path); empty for a name the calls refuse.
std::string ExcelSheetPath(LPCSTR szServerName, LPCSTR szSheet);
// Whether the calls take the server name.
BOOL IsExcelServerName(LPCSTR szServerName);
