// Emerging-board stocks (symbol type 12) quote their prices in formats of their own and trade in
// a unit of their own; the value formatters and account views take both from here.
#pragma once

#include "platform/mfc/afx.h"

class CStockAttr;
class CStockKey;

// The printf format (one floating conversion) the quote library gives for a field and value of
// an emerging-board stock; empty for other symbols and for NULL.
CString* FormatEmergingStockPrice(CString* out, CStockAttr* attr, int fieldId, double value);
// The printf format of one value of an emerging-board stock, for fields the quote library gives
// no format of its own (quantities kept in board lots of single shares): "%.0f" for kind 602;
// for the quantity fields "%.3f" when the value has a fraction within its first three decimals
// (odd shares of a lot), else "%.0f"; "%.2f" for fields 180 and 181; empty for other symbol types
// and other fields. A NULL argument gives the empty format.
CString GetEmergingStockValueFormat(const int* symbolType, const int* kind, const int* fieldId, const double* value);
// The trading-unit word of an emerging-board stock; empty for other symbols and for NULL.
CString* GetEmergingStockUnitText(CString* out, CStockAttr* attr);
// The base price of a key: field 176 for an emerging-board stock, else field 128; the no-value
// marker for NULL.
int GetSymbolBasePrice(CStockKey* key);
