// Quote value text: a numeric quote field of a symbol turned into the text its cell shows, with
// the decimals, scale and suffix its symbol type asks for; chart volume labels, axis labels by
// symbol, and the unit words of the volume fields.
//
// The rules are driven by the symbol type and sub type of the symbol (12 is the emerging-board
// stock, whose price formats come from the quote library), the field id and the raw field value
// (an integer of the stock key passed as a double). Unit is the key's multiplier (field 128):
// values are first scaled to v = unit x value. Each writes into a caller-owned CString.
#pragma once

#include "miratholm/common/text/NumberText.h"
#include "platform/mfc/afx.h"

class CStockKey;
class CStockAttr;

// Text of one numeric quote field. A raw value that truncates to the no-value marker, or lies
// outside the int range, leaves out and *number as they were. reference is compared by some
// decimal choices (the key's field 13); flag switches symbol type 2 to magnitude-dependent
// decimals. *number (may be NULL) receives the shown number converted back to the raw scale
// (the text parsed, the branch's scale and K/M suffixes undone, divided by the unit).
void FormatQuoteFieldValue(const CString& symbolId, int symbolType, int subType, CString* out, double value,
                           int fieldId, int reference, int unit, double* number, int flag);
// FormatQuoteFieldValue with the key's id, symbol type, sub type, field 13 as reference and
// field 128 as unit; nothing for a NULL key.
void FormatStockFieldValue(CStockKey* key, CString* out, double value, int fieldId, double* number, int flag);
// The unit the quote panes scale stored field values by: 10000 for symbol types 2, 3, 4 and 11,
// else the key's field 128; the no-value marker for a NULL key.
int GetPriceBase(CStockKey* key);

// Volume label text of the tick charts (v = unit x value; no early return).
void FormatChartVolumeValue(const CString& symbolId, int symbolType, int subType, CString* out, double value,
                            int fieldId, int reference, int unit);

// Axis label of a symbol, the scale form chosen by its symbol type; hi, lo and ref may be NULL
// (their values then count as 0). Nothing for a NULL symbol.
void FormatSymbolScaleValue(CStockAttr* attr, double v, double* hi, double* lo, double* ref, CString* out,
                            BOOL extraDecimal, BOOL noSuffix);
// Scale text of v / divisor; with ref the decimals follow those of ref / divisor.
void FormatScaledScaleValue(CStockAttr* attr, double v, double divisor, double* ref, double* hi, double* lo,
                            CString* out, BOOL extraDecimal, BOOL noSuffix);
// Volume axis label of unit x v (ref scaled the same way). Nothing for a NULL symbol.
void FormatVolumeScaleValue(CStockAttr* attr, double v, double ref, int unit, CString* out);

// The unit word that follows the value of the volume fields 51 and 52 (empty when none).
void GetVolumeUnitText(CStockAttr* attr, CString& out);
// The same chosen by the size of the value as well; a NULL symbol has no word.
void GetVolumeUnitTextByValue(CStockAttr* attr, double value, CString& out);
