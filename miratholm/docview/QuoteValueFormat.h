// The quote value texts the common number and quote-field texts (miratholm/common/text) leave
// to the windows: the one-decimal-finer form of detail windows, the text fields of the quote
// grid, the symbol code shown for a symbol id, and fitting a cell's text into its width.
#pragma once
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/mfc/CString.h"

class CDC;
class CFontRef;

// FormatQuoteFieldValue with one decimal more, for detail windows; no early return on the
// no-value marker and no numeric result.
void FormatQuoteFieldValueFine(const CString& symbolId, int symbolType, int subType, CString* out, double value,
                               int fieldId, int reference, int scale);
// The quote fields shown as text rather than numbers.
BOOL IsQuoteTextField(int fieldId);
// The code a symbol id is shown by: trailing blanks off; with the symbol table, its code part,
// else the text before its last '.' (a '.' in front leaves nothing).
void GetSymbolDisplayCode(CString* text, BOOL useSymbolTable);
void GetListSymbolDisplayCode(CString* out, const std::vector<CString>& list, int index, BOOL useSymbolTable);
// A text wider than the cell keeps its end behind "...".
void FitTextWithLeadingEllipsis(CDC* pDC, CFontRef* font, CString* text, RECT cell);
// The draw format of a cell's text (0 left, DT_RIGHT) and the text emptied when the cell is too
// narrow for anything of it.
void FitQuoteCellText(CDC* pDC, CFontRef* font, CString* text, UINT* format, RECT cell, int fieldId);
