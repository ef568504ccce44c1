// Display texts of trade-API orders, log names of trade commands, and counts of whole volume
// units. Every word is a UI string loaded by id; these functions fix which id stands for which
// code. The parts argument selects which pieces are joined, in bit order: bit 0 (1) the first,
// bit 1 (2) the second, bit 2 (4) the third, bit 3 (8) the fourth piece; a bracketed piece is
// "(" + the string + ")". Each writes into out and returns it.
#pragma once

#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/COrder.h"
#include "platform/mfc/afx.h"

// The procedure name the trade views log around a trade command: "Cancel" for 6901, 6905, 6906
// and 6918; "Modify" for 6902; "ModifyPrice" for 6903; "Order" for 6904, 6907 and 6908;
// "Detail" for 6914; "Unknow Trade" for any other.
CString* GetTradeActionName(CString* out, UINT command);
// Open/close action 0..3 (strings 37276, 37277, 37278, 37369); empty for any other.
CString* GetOrderActionText(CString* out, int action);
// Time-in-force 'F', 'I', 'R' (strings 37282, 37283, 37279); empty for any other.
CString* GetConditionText(CString* out, int condition);

// Order type (OT 5, 6), side, trade type in brackets (TT 1, 2, 9, 11) and, with bit 3 and only
// outside trade simulation, the condition. Empty for a NULL order.
CString* FormatOrderSummary(CString* out, const COrder* order, BYTE parts);
// Order kind (OT 5, 6, else cash), side, trade type in brackets (TT 1, 2, 9; the special session
// of TT 100..199 with PT 5 instead). Empty for a NULL order.
CString* FormatOrderKindText(CString* out, const COrder* order, BYTE parts);
// Order type text (1..9 and 16) and side; two pieces.
CString* FormatOrderTypeText(CString* out, int orderType, int side, BYTE parts);
// Offset (0, 1, 3), the given side, the condition and, when the order is part of a combination,
// the bracketed combination mark. Empty for a NULL order.
CString* FormatOrderTitleText(CString* out, const COrder* order, int side, BYTE parts);

// The combined product text of a two-leg order (the trade API's merge of both legs); its result
// code, 105 for a NULL order (out untouched).
int MergeOrderLegSymbols(COrder* order, CString& out, char& outFlag);

// quantity modulo the unit that counts the order's odd remainder: for TT 1 the unit of trade
// type 0 of the product, for TT 9 the deal manager's lot size, else the order's own unit. A
// unit the trade API reports below 1 counts as 1, so nothing is ever divided by zero. 0 for a
// NULL order.
int GetVolumeUnitRemainder(const COrder* order, int quantity);
// (quantity - remainder) divided by the order's unit (for TT 9 the deal manager's lot size);
// integer division toward zero; a unit below 1 counts as 1. 0 for a NULL order.
int GetWholeVolumeUnits(const COrder* order, int quantity);
