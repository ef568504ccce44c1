// How the account reports show a price and tell a limit price: in the symbol's own price text.
#pragma once
#include "platform/mfc/CString.h"

class CStockAttr;
class CStockKey;

// A price as the symbol shows it: rounded half away from zero to the symbol's decimals and given
// the symbol's own price text; without the symbol's attributes the value in the format.
CString FormatAttrPrice(double value, const CStockAttr* attr, const char* format);
// Whether the price is the symbol's limit-up (limit-down) price, both in the symbol's price text:
// the limit from the key's quote, else from the symbol table; FALSE without a limit.
BOOL IsUpLimitPrice(const CString& code, double price, const CStockKey* key);
BOOL IsDownLimitPrice(const CString& code, double price, const CStockKey* key);
